// The game panel's dialog state, controls, hints, score, clock and hint targeting.
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cwchar>
#include <cwctype>

#include "game/SpyGame/Inventory.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/resources/ParticleManager.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "ox2k/gui/a_imageButton.h"
#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/sound/a_sound.h"

namespace {

// Returns an empty string when there is no resource manager.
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

// The mouse position and whether the left button went down in this update (and no window over the
// panel took the press); false without input.
bool leftPressed(int& x, int& y) {
  const PlayMouse mouse = PlayMouse::Read();
  x = mouse.x;
  y = mouse.y;
  return mouse.clicked;
}

// Half-open: a point on the right or bottom edge is outside.
bool inside(const aRect& area, int x, int y) {
  return x >= area.left() && x < area.right() && y >= area.top() && y < area.bottom();
}

// The mouse position; (0, 0) without input.
void mousePos(int& x, int& y) {
  x = y = 0;
  const aApplication* app = aApplication::get();
  if (const aInputServer* input = app ? app->inputServer() : nullptr) input->getMousePos(x, y);
}

// The loaded particle system of that name (no group); none when absent (the manager logs it).
aParticleSystem* commonParticles(const std::string& name) {
  CResManager* rm = CResManager::getSingleton();
  return rm ? rm->GetParticle(name, "") : nullptr;
}

// HasImage is checked first, so an absent name yields null without calling GetImage.
aImage* image(const std::string& name, const std::string& group) {
  CResManager* rm = CResManager::getSingleton();
  aImageManager* images = rm ? rm->GetImageManager() : nullptr;
  return images && images->HasImage(name, group) ? images->GetImage(name, group) : nullptr;
}

// A system counts as active while it is still emitting or has live particles.
bool isActive(const aParticleSystem& p) { return p.isEmitting() || p.liveCount() > 0; }

// The names of the controls' widgets, in Control order ("Back" lies under "BackBtnPanel" and
// "HintsCount" under "Hints").
constexpr const char* kControlNames[CDialogSpyGamePanel::ControlCount] = {
    "GamePanel", "BlockWidget", "BackBtnPanel", "Back",      "Map",        "Clues",           "Evidences", "Solve",
    "Hints",     "HintsCount",  "ArrowLeft",    "ArrowRight", "PersonagesFotos", "ItemsToFind", "InventoryArea"};

// Button results by "Click".
struct ButtonResult {
  CDialogSpyGamePanel::Control control;
  int32_t result;
};
// Each of these controls' "Click" sets the paired result through SubscribeWidget.
constexpr ButtonResult kButtonResults[] = {
    {CDialogSpyGamePanel::Back, PanelBack},           {CDialogSpyGamePanel::Map, PanelMap},
    {CDialogSpyGamePanel::ArrowLeft, PanelArrowLeft}, {CDialogSpyGamePanel::ArrowRight, PanelArrowRight},
    {CDialogSpyGamePanel::Clues, PanelClues},         {CDialogSpyGamePanel::Evidences, PanelEvidences},
    {CDialogSpyGamePanel::Solve, PanelSolve},
};

// The phase of the clock's warning pulse, shared by every panel; wraps at 720 s.
float s_warningPhase = 0.0f;
// "clock_warning" of the group "GamePanel", fetched on first use.
aImage* s_clockWarning = nullptr;
// Shared by every panel and retried on each clock render until the image is found.
bool s_clockWarningFetched = false;

}  // namespace

// ---- binding ----

void CDialogSpyGamePanel::BindWidgets(GUI::Widget* window) {
  // Back and HintsCount are skipped here because they are nested. They are looked up under their
  // parents below.
  for (size_t c = 0; c < ControlCount; ++c) {
    if (c == Back || c == HintsCount) continue;
    m_controlWidgets[c] = FindControl(kControlNames[c]);
  }
  if (m_controlWidgets[BackBtnPanel]) m_controlWidgets[Back] = m_controlWidgets[BackBtnPanel]->GetChild("Back", true);
  if (m_controlWidgets[Hints]) m_controlWidgets[HintsCount] = m_controlWidgets[Hints]->GetChild("HintsCount", true);
  m_photos = m_controlWidgets[PersonagesFotos];
  m_titles = FindControl("PersonagesTitles");
  m_notepads = FindControl("PersonagesNotepads");
  m_blockInventory = FindControl("BlockInventory");
  m_levelNumber = FindControl("LevelNumber");
  m_gameScore = FindControl("GameScore");
  m_clock = FindControl("clock");
  m_clockTextWidget = FindControl("clock_text");
  m_roomName = FindControl("RoomName");
  // HintText is searched from the window rather than through FindControl.
  m_hintText = window->GetChild("HintText", true);

  // These widgets need render notifications so that their EndRender and BeginRender handlers run.
  for (GUI::Widget* notified : {m_controlWidgets[Back], m_controlWidgets[Evidences], m_controlWidgets[Clues], m_clockTextWidget})
    if (notified) notified->SetNotifyRender(true);
  SubscribeWidgetHandler(window, "EndRender", GUI::MemberBinder(this, &CDialogSpyGamePanel::OnEndRender));
  for (const ButtonResult& button : kButtonResults) SubscribeWidget(m_controlWidgets[button.control], "Click", button.result);
  SubscribeWidget(FindControl("Menu"), "Click", PanelMenu);
  SubscribeWidget(FindControl("Help"), "Click", PanelHelp);
  SubscribeWidget(m_clock, "Click", PanelClock);
  SubscribeWidgetHandler(m_controlWidgets[Back], "EndRender", GUI::MemberBinder(this, &CDialogSpyGamePanel::OnBackEndRender));
  SubscribeWidgetHandler(m_controlWidgets[Clues], "EndRender", GUI::MemberBinder(this, &CDialogSpyGamePanel::OnCluesEndRender));
  SubscribeWidgetHandler(m_controlWidgets[Evidences], "EndRender",
                         GUI::MemberBinder(this, &CDialogSpyGamePanel::OnEvidencesEndRender));
  SubscribeWidgetHandler(m_controlWidgets[Hints], "Click", GUI::MemberBinder(this, &CDialogSpyGamePanel::OnHintsClicked));
  SubscribeWidgetHandler(m_controlWidgets[HintsCount], "Click", GUI::MemberBinder(this, &CDialogSpyGamePanel::OnHintsClicked));
  SubscribeWidgetHandler(m_clockTextWidget, "BeginRender", GUI::MemberBinder(this, &CDialogSpyGamePanel::OnClockBeginRender));
}

// Without a widget, the cached state set by SetControlVisible or SetControlEnabled is returned.
// With a widget, its screen rectangle and visible and enabled states are read live.
CDialogSpyGamePanel::ControlState CDialogSpyGamePanel::GetControl(Control control) const {
  const GUI::Widget* widget = m_controlWidgets[control];
  if (!widget) return m_controls[control];
  return ControlState{widget->GetScreenRect(), widget->IsVisible(true), widget->IsEnabled(true)};
}

// The cache keeps the flag even when the widget is missing, so GetControl still reports it.
void CDialogSpyGamePanel::SetControlVisible(Control control, bool visible) {
  m_controls[control].visible = visible;
  if (GUI::Widget* widget = m_controlWidgets[control]) widget->SetVisible(visible);
}

void CDialogSpyGamePanel::SetControlEnabled(Control control, bool enabled) {
  m_controls[control].enabled = enabled;
  if (GUI::Widget* widget = m_controlWidgets[control]) widget->SetEnabled(enabled);
}

void CDialogSpyGamePanel::SetWidgetText(GUI::Widget* widget, const std::wstring& value) {
  if (!widget) return;
  widget->SetText(value);
  widget->UpdateSelf(0.0f);
}

void CDialogSpyGamePanel::SetClockText(const std::wstring& value) {
  m_clockText = value;
  SetWidgetText(m_clockTextWidget, value);
}

void CDialogSpyGamePanel::ShowClockChildren(bool pause, bool carefree) {
  if (!m_clock) return;
  if (GUI::Widget* w = m_clock->GetChild("clock_text_pause", true)) w->SetVisible(pause);
  if (GUI::Widget* w = m_clock->GetChild("clock_text_carefree", true)) w->SetVisible(carefree);
}

// Centre of the HintsCount widget. For example, x 100 and width 30 give 115.
void CDialogSpyGamePanel::HintsCountCentre(float& x, float& y) const {
  const aRect area = GetControl(HintsCount).area;
  x = float(area.x) + float(area.width) / 2.0f;
  y = float(area.y) + float(area.height) / 2.0f;
}

CDialogSpyGamePanel::CDialogSpyGamePanel() : aSerializeEntity("<SpyGameInterface>") {}

void CDialogSpyGamePanel::Init() {
  // Only the first call on a state of 0 initialises.
  if (m_state != 0) return;
  GUI::Widget* window = GetGuiRoot() ? BindWindow("CDialogSpyGamePanel", PlayMouse::PlayScreenWindow) : nullptr;
  if (window) BindWidgets(window);
  m_taskEffects.clear();
  if (CResManager* rm = CResManager::getSingleton()) {
    CParticleManager* particles = rm->GetParticleManager();
    // Loads "Show_task_1", "Show_task_2" and so on, stopping at the first number that is not
    // loaded, so a gap ends the list.
    for (unsigned n = 1; particles && particles->IsParticleLoaded("Show_task_" + std::to_string(n), ""); ++n) {
      aParticleSystem* effect = particles->GetParticle("Show_task_" + std::to_string(n), "");
      effect->reset();
      m_taskEffects.push_back(effect);
    }
  }
  m_soundHintMinus = commonSound("hint_minus");
  m_soundHintPlus = commonSound("hint_plus");
  m_soundLowTime = commonSound("low_time");
  m_loseHint = commonParticles("Lose_hint");
  m_remainingTime = 0.0f;
  m_lowTime = false;
  m_lastFrameTime = 0.0f;
  m_searchPause = true;
  m_clockWarning = false;
  m_clockWarningTime = 0.0f;
  // The timer starts at 5, so the strict "> 5" test in UpdateClock first passes after one more
  // frame of low time.
  m_lowTimeSoundTimer = 5.0f;
  m_blockPause = false;
  m_blinkPhase = 0.0f;
  m_hintTargeting = false;
  m_findsPending = false;
  m_personageList = m_roomList = nullptr;
  m_hintsAllowed = true;
  m_evidencesBlink = m_cluesBlink = false;
  m_inventory = nullptr;
  // A separate StaticText named "ItemTasks", 256 pixels high, owned by the panel.
  m_itemTasks = std::make_shared<GUI::StaticText>("ItemTasks");
  m_itemTasks->InitializeOnce();
  m_itemTasks->SetHeight(256);
  m_bonusLogo.Init(window);
  // The base Init runs before the score, block widget and hints are applied to the widgets.
  CDialogBase::Init();
  SetScore(0);
  ShowBlockWidget(false);
  m_hints = 0;
  UpdateHintsButton();
  SetBlockPause(false);
}

bool CDialogSpyGamePanel::IsPointOverPanel(int x, int y) const {
  if (!IsVisible()) return false;
  if (inside(GetControl(GamePanel).area, x, y)) return true;
  for (const Control c : {BackBtnPanel, Solve}) {
    const ControlState state = GetControl(c);
    if (state.visible && inside(state.area, x, y)) return true;
  }
  // While a hint target is being chosen, every point counts as over the panel.
  return m_hintTargeting;
}

void CDialogSpyGamePanel::ShowPausedClock() {
  // In carefree mode the clock text is left unchanged.
  if (isCarefree()) return;
  SetClockText(text("pause"));
  ShowClockChildren(false, false);
}

void CDialogSpyGamePanel::SetPause(bool paused) {
  // The pause is forced on while no search is active.
  m_searchPause = paused || !m_searchActive;
  if (m_searchPause) ShowPausedClock();
}

void CDialogSpyGamePanel::SetBlockPause(bool blocked) {
  // The block pause applies only during an active search.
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
  SetWidgetText(m_controlWidgets[HintsCount], std::to_wstring(hints));
  // Uses "hint_text" for exactly one hint and "hints_text" for any other count, including 0.
  if (m_hintText) SetWidgetText(m_hintText, text(hints == 1 ? "hint_text" : "hints_text"));
}

void CDialogSpyGamePanel::UseHint() {
  // With no hints left, the call does nothing: no count change, effect or sound.
  if (m_hints == 0) return;
  SetHintsCount(m_hints - 1);
  if (m_loseHint) {
    float x = 0.0f, y = 0.0f;
    HintsCountCentre(x, y);
    m_loseHint->reset();
    m_loseHint->startAt(x, y);
  }
  play(m_soundHintMinus);
}

bool CDialogSpyGamePanel::OnHintsClicked(GUI::EventArgs&) {
  OnHintsClick();
  return true;
}

void CDialogSpyGamePanel::SetScore(int32_t score) {
  m_score = score;
  if (m_gameScore) SetWidgetText(m_gameScore, FormatScore(text("game_score"), score));
}

// Example: "Score: %05d %%" with 42 gives "Score: 00042 %". "%ld" is printed as "%d". "%d/%d" with
// 7 gives "7/%d", because only the first integer conversion is filled.
std::wstring CDialogSpyGamePanel::FormatScore(const std::wstring& format, int32_t score) {
  // Only the first integer conversion takes the score: the data text is never trusted as a format.
  std::wstring out;
  bool used = false;
  for (size_t i = 0; i < format.size(); ++i) {
    if (format[i] != L'%') {
      out += format[i];
      continue;
    }
    if (i + 1 < format.size() && format[i + 1] == L'%') {
      out += L'%';
      ++i;
      continue;
    }
    // A conversion: flags, width, precision, length, then its letter.
    size_t end = i + 1;
    while (end < format.size() && std::wcschr(L"-+ #0", format[end])) ++end;
    while (end < format.size() && std::iswdigit(format[end])) ++end;
    if (end < format.size() && format[end] == L'.') {
      ++end;
      while (end < format.size() && std::iswdigit(format[end])) ++end;
    }
    while (end < format.size() && std::wcschr(L"hlLqjzt", format[end])) ++end;
    // Conversions other than d, i and u, such as "%s", and any integer conversion after the first,
    // are copied literally.
    const bool integer = end < format.size() && std::wcschr(L"diu", format[end]) && !used;
    if (!integer) {
      out += format[i];  // shown as written, from its '%' on
      continue;
    }
    // Flags, width and precision are kept; the length is the score's own.
    std::wstring spec = format.substr(i, end - i);
    while (!spec.empty() && std::wcschr(L"hlLqjzt", spec.back())) spec.pop_back();
    spec += format[end];
    wchar_t buffer[64];
    // For %u the score is converted to unsigned, so with a 32-bit unsigned, -1 prints as
    // 4294967295.
    const int written = format[end] == L'u' ? std::swprintf(buffer, 64, spec.c_str(), static_cast<unsigned>(score))
                                            : std::swprintf(buffer, 64, spec.c_str(), score);
    // If swprintf fails, for example because the output exceeds 63 characters, nothing is
    // appended, but the conversion still counts as used.
    if (written >= 0) out += buffer;
    used = true;
    i = end;
  }
  return out;
}

void CDialogSpyGamePanel::OnHintsClick() {
  // A click while targeting cancels targeting. Otherwise PanelHint is raised only when there are
  // targets or no search is active.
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
  // The time is clamped at zero, and low time is set from the clamped value.
  if (m_remainingTime < 0.0f) m_remainingTime = 0.0f;
  m_lowTime = m_remainingTime < LowTimeLimit;
}

void CDialogSpyGamePanel::StartClockWarning(float seconds) {
  // A warning is not started while low time is already shown.
  if (m_lowTime) return;
  m_clockWarning = true;
  m_clockWarningTime = seconds;
}

const HintTarget* CDialogSpyGamePanel::HintTargetAt(int x, int y) const {
  // Targets are tested in list order, so the first one containing the point wins where targets
  // overlap.
  for (const HintTarget& target : m_hintTargets) {
    if (inside(target.area, x, y)) return &target;
  }
  return nullptr;
}

void CDialogSpyGamePanel::Update(float dt) {
  // Task list, bonus logo and effects keep updating even while the panel is blocked.
  UpdateTaskList();
  UpdateBonusLogo(dt);
  for (aParticleSystem* effect : m_taskEffects) effect->update(dt);
  if (m_loseHint) m_loseHint->update(dt);
  // A visible block widget freezes the warning timer, the clock, the blink and input handling.
  if (IsBlockWidgetVisible()) return;
  if (m_clockWarning) {
    m_clockWarningTime -= dt;
    if (m_clockWarningTime <= 0.0f) {
      m_clockWarningTime = 0.0f;
      m_clockWarning = false;
    }
  }
  if (m_searchActive && !isCarefree()) UpdateClock(dt);
  // The blink phase runs from 0 to 2 at 0.7 per second, one cycle about every 2.9 s.
  m_blinkPhase += 0.7f * dt;
  if (m_blinkPhase >= 2.0f) m_blinkPhase = 0.0f;

  int x = 0, y = 0;
  const bool pressed = leftPressed(x, y);
  // While targeting, a press on a target chooses it. A press on the Hints button is left to its
  // own click handler. A press anywhere else ends targeting.
  if (m_hintTargeting) {
    if (!pressed) {
      UpdateNotepadVisibility();
      return;
    }
    if (const HintTarget* target = HintTargetAt(x, y)) {
      SetResult(PanelHintTargetChosen);
      m_hintTargeting = false;
      // The hint count decreases but never goes below zero.
      SetHintsCount(m_hints > 0 ? m_hints - 1 : 0);
      m_chosenHintTarget = target->item;
      return;
    }
    if (inside(GetControl(Hints).area, x, y)) return;
    m_hintTargeting = false;
    SetResult(PanelHintTargetingEnded);
    return;
  }
  const ControlState hints = GetControl(Hints);
  // A press on a disabled Hints button is reported so the owner can react to it.
  if (pressed && !hints.enabled && inside(hints.area, x, y)) SetResult(PanelHintsDisabledPress);
  UpdateNotepadVisibility();
}

void CDialogSpyGamePanel::UpdateBonusLogo(float dt) {
  float x = 0.0f, y = 0.0f;
  HintsCountCentre(x, y);
  // Update returning true means a hint is earned. The effect starts at the hint counter's centre
  // and the count goes up by one.
  if (m_bonusLogo.Update(dt)) {
    // The first symbol of a completed set arrived: one hint more.
    m_bonusLogo.StartAddHintEffect(x, y);
    play(m_soundHintPlus);
    SetHintsCount(m_hints + 1);
  }
  // Once every bonus symbol has been collected, the logo flies to the hint counter.
  if (m_bonusLogo.AllCollectedOnce()) m_bonusLogo.FlyToTarget(x, y);
}

void CDialogSpyGamePanel::UpdateClock(float dt) {
  // While paused, the time does not run and "pause" is shown instead of the time.
  m_pauseShown = m_searchPause || m_blockPause;
  if (m_pauseShown) {
    SetClockText(text("pause"));
    ShowClockChildren(false, false);
    return;
  }
  m_lastFrameTime = dt;
  m_remainingTime -= dt;
  if (m_remainingTime < 0.0f) m_remainingTime = 0.0f;
  // Truncated to whole seconds: 125.7 s shows "02:05".
  const int s = static_cast<int>(m_remainingTime);
  wchar_t buffer[16];
  std::swprintf(buffer, 16, L"%02d:%02d", s / 60, s % 60);
  SetClockText(buffer);
  ShowClockChildren(true, false);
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
  // One routine both saves and loads: the order of the serializeValue calls is the stream format
  // and must stay the same in both directions.
  const bool loading = unit.getMode() == aSerialize::aSerializeUnit::Loading;
  if (loading) ClearTasks();
  bool visible = IsVisible();
  // Saved inverted, as "not blocked".
  bool notBlocked = !IsControlVisible(BlockWidget);
  bool backVisible = IsControlVisible(Back);
  bool solveVisible = IsControlVisible(Solve);
  bool mapEnabled = IsControlEnabled(Map);
  bool cluesEnabled = IsControlEnabled(Clues);
  bool evidencesEnabled = IsControlEnabled(Evidences);
  bool leftVisible = IsControlVisible(ArrowLeft);
  bool rightVisible = IsControlVisible(ArrowRight);
  // On save, these flags come from the current widget state. On load, they are overwritten and
  // applied at the end.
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
  // The bonus logo lives in its own nested object at version 0.
  if (aSerialize::aSerializeUnitPtr child = unit.beginObject(std::string(), 0)) {
    aSerialize::serializeVersion(*child, 0);
    m_bonusLogo.Serialize(*child);
    child->endOperation();
  }
  bool photosVisible = IsControlVisible(PersonagesFotos);
  serializeValue(unit, photosVisible);
  serializeValue(unit, m_taskEffectStarted);
  // Saving ends here; the rest applies the loaded values to the widgets.
  if (!loading) return;
  SetHintsCount(hints);
  SetScore(score);
  if (visible) {
    Show();
  } else {
    Hide();
  }
  // One saved flag drives both the block widget and the block pause.
  ShowBlockWidget(!notBlocked);
  SetBlockPause(!notBlocked);
  SetControlVisible(Back, backVisible);
  SetControlVisible(Solve, solveVisible);
  SetControlEnabled(Map, mapEnabled);
  SetControlEnabled(Clues, cluesEnabled);
  SetControlEnabled(Evidences, evidencesEnabled);
  SetControlVisible(ArrowLeft, leftVisible);
  SetControlVisible(ArrowRight, rightVisible);
  SetControlVisible(PersonagesFotos, photosVisible);
}

void CDialogSpyGamePanel::SetLevelNumber(int32_t n) {
  const CResManager* rm = CResManager::getSingleton();
  if (!rm) return;
  // Level 0 is the prologue. Any other number shows the "investigation" text followed by the
  // number.
  m_levelText = n == 0 ? rm->GetString("prologue") : rm->GetString("investigation") + L" " + std::to_wstring(n);
  SetWidgetText(m_levelNumber, m_levelText);
}

void CDialogSpyGamePanel::SetPersonage(const std::string& personageName) {
  // Without a window, the name is only remembered.
  if (!GetWindow()) {
    m_currentPersonage = personageName;
    return;
  }
  // Shows the child named after the personage; false when there is none.
  auto select = [&](GUI::Widget* parent) {
    bool matched = false;
    if (!parent) return matched;
    for (GUI::Widget* child : parent->GetChildren()) {
      const bool mine = child->GetName() == personageName;
      child->SetVisible(mine);
      matched = matched || mine;
    }
    return matched;
  };
  if (!select(m_photos))
    a_log("CDialogSpyGamePanel::SetPersonage(). Foto for personage '%s' not exist", personageName.c_str());
  if (!select(m_titles))
    a_log("CDialogSpyGamePanel::SetPersonage(). Title for personage '%s' not exist", personageName.c_str());
  // A missing notepad leaves the current personage unchanged. Missing photos or titles are only
  // logged.
  if (!select(m_notepads)) {
    a_log("CDialogSpyGamePanel::SetPersonage(). Notepad for personage '%s' not exist", personageName.c_str());
    return;
  }
  m_currentPersonage = personageName;
}

// ---- drawing ----

uint8_t CDialogSpyGamePanel::BlinkAlpha(float phase) {
  // A triangle wave over the phase: 0.5 gives 127, 1 gives 255, 1.5 gives 127.
  return static_cast<uint8_t>(255.0f * (phase < 1.0f ? phase : 2.0f - phase));
}

void CDialogSpyGamePanel::DrawBlink(GUI::Widget* widget, int offsetX, int offsetY) {
  if (!widget || !widget->IsEnabled()) return;
  int x = 0, y = 0;
  mousePos(x, y);
  aRect area = widget->GetAreaRect();
  area.x = int16_t(area.x + offsetX);
  area.y = int16_t(area.y + offsetY);
  // A hovered button does not blink unless the panel is blocked.
  if (!IsBlockWidgetVisible() && inside(area, x, y)) return;
  const auto* button = dynamic_cast<const GUI::ImageButton*>(widget);
  aImage* picture = button ? image(button->Get("image"), "") : nullptr;
  if (!picture) return;
  // Draws the bottom fifth of the button image. For a height of 250 that is rows 200 to 249.
  const uint16_t fifth = uint16_t(picture->getHeight() / 5);
  const aRect source(0, int16_t(fifth * 4), picture->getWidth(), fifth);
  // Alpha goes in the top byte and the colour is white.
  const uint32_t color = uint32_t(BlinkAlpha(m_blinkPhase)) << 24 | 0xFFFFFFu;
  picture->drawInt(int16_t(offsetX + widget->GetAreaRect().x), int16_t(offsetY + widget->GetAreaRect().y), &source, color);
}

bool CDialogSpyGamePanel::OnBackEndRender(GUI::EventArgs&) {
  const GUI::Widget* backPanel = m_controlWidgets[BackBtnPanel];
  // Back's area is relative to BackBtnPanel, so the panel's position is passed as the offset.
  DrawBlink(m_controlWidgets[Back], backPanel ? backPanel->GetAreaRect().x : 0, backPanel ? backPanel->GetAreaRect().y : 0);
  return true;
}

bool CDialogSpyGamePanel::OnCluesEndRender(GUI::EventArgs&) {
  if (m_cluesBlink) DrawBlink(m_controlWidgets[Clues], 0, 0);
  return true;
}

bool CDialogSpyGamePanel::OnEvidencesEndRender(GUI::EventArgs&) {
  if (m_evidencesBlink) DrawBlink(m_controlWidgets[Evidences], 0, 0);
  return true;
}

bool CDialogSpyGamePanel::OnClockBeginRender(GUI::EventArgs&) {
  if (!s_clockWarningFetched) {
    s_clockWarning = image("clock_warning", "GamePanel");
    s_clockWarningFetched = s_clockWarning != nullptr;
  }
  // The phase advances by the last clock frame's time, so it stands still while the clock is
  // paused.
  if (!IsBlockWidgetVisible() && m_state != PanelClock) {
    s_warningPhase += m_lastFrameTime;
    if (s_warningPhase >= 720.0f) s_warningPhase -= 720.0f;
  }
  if (!s_clockWarning || IsBlockWidgetVisible() || !(m_lowTime || m_clockWarning) || !m_clock) return true;
  // Example: a warning with 10 s left out of 20 at phase 0 gives 0.3 × 0.5 = 0.15, so alpha is 38.
  // The sine term repeats every 1/3 s.
  const float limit = m_lowTime ? LowTimeLimit : 20.0f;
  const float left = m_lowTime ? m_remainingTime : m_clockWarningTime;
  float alpha = 0.4f * std::sin(6.0f * float(M_PI) * s_warningPhase) + 0.3f * (limit - left) / limit;
  alpha = std::clamp(alpha, 0.0f, 1.0f);
  const uint32_t a = uint32_t(std::lround(alpha * 255.0f));
  // Drawn 20 pixels right of and below the clock's absolute position.
  s_clockWarning->drawInt(int16_t(m_clock->GetAbsoluteX() + 20), int16_t(m_clock->GetAbsoluteY() + 20), nullptr,
                          a << 24 | 0xFFFFFFu);
  return true;
}

bool CDialogSpyGamePanel::OnEndRender(GUI::EventArgs&) {
  // Every end render of the window marks the panel as shown.
  m_state = PanelShown;
  for (aParticleSystem* effect : m_taskEffects) effect->render();
  // Both lists run from the room start point of the current personage.
  const auto start = m_roomStart.find(m_currentPersonage);
  // A personage with no stored start point uses the zero point.
  plat::Vec2 point = start != m_roomStart.end() ? start->second : plat::Vec2{};
  if (m_personageText) DrawTaskList(m_personageText, m_personageGroup, m_personageList, point);
  if (m_roomText) DrawTaskList(m_roomText, m_roomGroup, m_roomList, point);
  if (m_inventory) m_inventory->Draw();
  // BlockInventory is drawn in this pass only: it is shown, drawn and hidden again.
  if (!m_inventoryActive && m_blockInventory) {
    m_blockInventory->SetVisible(true);
    m_blockInventory->DrawSelf();
    m_blockInventory->SetVisible(false);
  }
  m_bonusLogo.Render();
  if (m_loseHint && isActive(*m_loseHint)) m_loseHint->render();
  return true;
}
