// The game panel's dialog state, controls, hints, score, clock and hint targeting.
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"

#include <cstdio>

#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/sound/a_sound.h"

namespace {

std::wstring text(const std::string& id) {
  const CResManager* rm = CResManager::getSingleton();
  return rm ? rm->GetString(id) : std::wstring();
}

// The sound of no group; none, without a log line, when it is not loaded.
aSound* commonSound(const char* name) {
  const CResManager* rm = CResManager::getSingleton();
  return rm ? rm->FindSound(name) : nullptr;
}

void play(aSound* sound) {
  if (sound) sound->Play(false, false);
}

bool isCarefree() { return Profile::Current().carefree; }

// The mouse position and whether the left button went down in this update; false without input.
bool leftPressed(int& x, int& y) {
  const aApplication* app = aApplication::get();
  const aInputServer* input = app ? app->inputServer() : nullptr;
  if (!input) return false;
  input->getMousePos(x, y);
  return input->getButtonState(0) == aInputServer::Pressed;
}

bool inside(const aRect& area, int x, int y) {
  return x >= area.left() && x < area.right() && y >= area.top() && y < area.bottom();
}

}  // namespace

CDialogSpyGamePanel::CDialogSpyGamePanel() : aSerializeEntity("<SpyGameInterface>") {}

void CDialogSpyGamePanel::Init() {
  if (m_state != 0) return;
  m_soundHintMinus = commonSound("hint_minus");
  m_soundLowTime = commonSound("low_time");
  m_remainingTime = 0.0f;
  m_lowTime = false;
  m_lastFrameTime = 0.0f;
  m_searchPause = true;
  m_clockWarning = false;
  m_clockWarningTime = 0.0f;
  m_lowTimeSoundTimer = 5.0f;
  m_blockPause = false;
  m_blinkPhase = 0.0f;
  m_hintTargeting = false;
  m_findsPending = false;
  m_personageList = m_roomList = nullptr;
  m_hintsAllowed = true;
  m_evidencesBlink = m_cluesBlink = false;
  m_inventory = nullptr;
  m_state = 1;
  Hide();
  SetScore(0);
  ShowBlockWidget(false);
  m_hints = 0;
  UpdateHintsButton();
  SetBlockPause(false);
}

void CDialogSpyGamePanel::Show() {
  if (m_state == 0) return;
  m_visible = true;
  m_state = PanelShown;
}

void CDialogSpyGamePanel::Hide() {
  if (m_state == 0) return;
  m_visible = false;
  m_state = 1;
}

void CDialogSpyGamePanel::SetResult(int32_t result) {
  if (m_state != 0) m_state = result;
}

bool CDialogSpyGamePanel::IsPointOverPanel(int x, int y) const {
  if (!m_visible) return false;
  if (inside(m_controls[GamePanel].area, x, y)) return true;
  for (const Control c : {BackBtnPanel, Solve}) {
    if (m_controls[c].visible && inside(m_controls[c].area, x, y)) return true;
  }
  return m_hintTargeting;
}

void CDialogSpyGamePanel::ShowPausedClock() {
  if (isCarefree()) return;
  m_clockText = text("pause");
}

void CDialogSpyGamePanel::SetPause(bool paused) {
  m_searchPause = paused || !m_searchActive;
  if (m_searchPause) ShowPausedClock();
}

void CDialogSpyGamePanel::SetBlockPause(bool blocked) {
  m_blockPause = blocked && m_searchActive;
  if (m_blockPause) ShowPausedClock();
}

void CDialogSpyGamePanel::SetHintsEnabled(bool allowed) {
  m_hintsAllowed = allowed;
  UpdateHintsButton();
}

void CDialogSpyGamePanel::SetHintsCount(uint32_t hints) {
  m_hints = hints;
  UpdateHintsButton();
}

void CDialogSpyGamePanel::UseHint() {
  if (m_hints == 0) return;
  SetHintsCount(m_hints - 1);
  play(m_soundHintMinus);
}

void CDialogSpyGamePanel::OnHintsClick() {
  if (m_hintTargeting) {
    m_hintTargeting = false;
    SetResult(PanelHintTargetingEnded);
  } else if (!m_hintTargets.empty() || !m_searchActive) {
    SetResult(PanelHint);
  }
}

void CDialogSpyGamePanel::SetTime(float seconds) {
  m_remainingTime = seconds;
  m_lowTime = seconds < LowTimeLimit && !isCarefree();
}

void CDialogSpyGamePanel::AddTime(float seconds) {
  m_remainingTime += seconds;
  if (m_remainingTime < 0.0f) m_remainingTime = 0.0f;
  m_lowTime = m_remainingTime < LowTimeLimit;
}

void CDialogSpyGamePanel::StartClockWarning(float seconds) {
  if (m_lowTime) return;
  m_clockWarning = true;
  m_clockWarningTime = seconds;
}

const HintTarget* CDialogSpyGamePanel::HintTargetAt(int x, int y) const {
  for (const HintTarget& target : m_hintTargets) {
    if (inside(target.area, x, y)) return &target;
  }
  return nullptr;
}

void CDialogSpyGamePanel::Update(float dt) {
  UpdateTaskList();
  if (IsBlockWidgetVisible()) return;
  if (m_clockWarning) {
    m_clockWarningTime -= dt;
    if (m_clockWarningTime <= 0.0f) {
      m_clockWarningTime = 0.0f;
      m_clockWarning = false;
    }
  }
  if (m_searchActive && !isCarefree()) UpdateClock(dt);
  m_blinkPhase += 0.7f * dt;
  if (m_blinkPhase >= 2.0f) m_blinkPhase = 0.0f;

  int x = 0, y = 0;
  const bool pressed = leftPressed(x, y);
  if (m_hintTargeting) {
    if (!pressed) return;
    if (const HintTarget* target = HintTargetAt(x, y)) {
      SetResult(PanelHintTargetChosen);
      m_hintTargeting = false;
      SetHintsCount(m_hints > 0 ? m_hints - 1 : 0);
      m_chosenHintTarget = target->item;
      return;
    }
    if (inside(m_controls[Hints].area, x, y)) return;
    m_hintTargeting = false;
    SetResult(PanelHintTargetingEnded);
    return;
  }
  if (pressed && !m_controls[Hints].enabled && inside(m_controls[Hints].area, x, y)) SetResult(PanelHintsDisabledPress);
}

void CDialogSpyGamePanel::UpdateClock(float dt) {
  m_pauseShown = m_searchPause || m_blockPause;
  if (m_pauseShown) {
    m_clockText = text("pause");
    return;
  }
  m_lastFrameTime = dt;
  m_remainingTime -= dt;
  if (m_remainingTime < 0.0f) m_remainingTime = 0.0f;
  const int s = static_cast<int>(m_remainingTime);
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d:%02d", s / 60, s % 60);
  m_clockText = buffer;
  if (m_lowTime) {
    // The low-time sound is due every 5 s, the first time on the frame after low time begins.
    if (m_soundLowTime) {
      if (m_lowTimeSoundTimer > 5.0f) {
        m_soundLowTime->Play(false, false);
        m_lowTimeSoundTimer = 0.0f;
      }
      m_lowTimeSoundTimer += dt;
    }
  } else if (s <= static_cast<int>(LowTimeLimit) && !isCarefree()) {
    m_lowTime = true;
  }
}

void CDialogSpyGamePanel::Serialize(aSerialize::aSerializeUnit& unit, uint8_t) {
  using aSerialize::serializeValue;
  const bool loading = unit.getMode() == aSerialize::aSerializeUnit::Loading;
  if (loading) ClearTasks();
  bool visible = m_visible;
  bool notBlocked = !m_controls[BlockWidget].visible;
  bool backVisible = m_controls[Back].visible;
  bool solveVisible = m_controls[Solve].visible;
  bool mapEnabled = m_controls[Map].enabled;
  bool cluesEnabled = m_controls[Clues].enabled;
  bool evidencesEnabled = m_controls[Evidences].enabled;
  bool leftVisible = m_controls[ArrowLeft].visible;
  bool rightVisible = m_controls[ArrowRight].visible;
  for (bool* flag : {&visible, &notBlocked, &backVisible, &solveVisible, &mapEnabled, &cluesEnabled,
                     &evidencesEnabled, &leftVisible, &rightVisible})
    serializeValue(unit, *flag);
  uint32_t hints = m_hints;
  int32_t score = m_score;
  serializeValue(unit, m_blinkPhase);
  serializeValue(unit, hints);
  serializeValue(unit, m_hintsAllowed);
  serializeValue(unit, m_inventoryActive);
  serializeValue(unit, m_evidencesBlink);
  serializeValue(unit, m_cluesBlink);
  serializeValue(unit, score);
  serializeValue(unit, m_reserved);
  serializeValue(unit, m_pauseShown);
  serializeValue(unit, m_searchPause);
  serializeValue(unit, m_lastFrameTime);
  serializeValue(unit, m_lowTime);
  serializeValue(unit, m_remainingTime);
  if (aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*child, 0);
    m_bonusLogo.Serialize(*child);
    child->endOperation();
  }
  bool photosVisible = m_controls[PersonagesFotos].visible;
  serializeValue(unit, photosVisible);
  serializeValue(unit, m_taskEffectStarted);
  if (!loading) return;
  SetHintsCount(hints);
  SetScore(score);
  if (visible) {
    Show();
  } else {
    Hide();
  }
  m_controls[BlockWidget].visible = !notBlocked;
  SetBlockPause(!notBlocked);
  m_controls[Back].visible = backVisible;
  m_controls[Solve].visible = solveVisible;
  m_controls[Map].enabled = mapEnabled;
  m_controls[Clues].enabled = cluesEnabled;
  m_controls[Evidences].enabled = evidencesEnabled;
  m_controls[ArrowLeft].visible = leftVisible;
  m_controls[ArrowRight].visible = rightVisible;
  m_controls[PersonagesFotos].visible = photosVisible;
}

void CDialogSpyGamePanel::SetLevelNumber(int32_t n) {
  const CResManager* rm = CResManager::getSingleton();
  if (!rm) return;
  m_levelText = n == 0 ? rm->GetString("prologue") : rm->GetString("investigation") + L" " + std::to_wstring(n);
}
