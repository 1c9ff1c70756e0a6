// The tip events.
#include "game/SpyGame/TipEvents.h"

#include <string>
#include <utility>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/player/Profile.h"
#include "ox2k/gui/a_widget.h"

namespace {

// The room where the bonus symbols are introduced, and the mask of the whole set of four.
constexpr const char* kAboutSymbolsRoom = "Photo_of_Three_Girls";
constexpr uint32_t kAllSymbols = 15;

// More tasks of the personage's list for its current room are complete than open.
bool MoreTasksComplete(const CPersonage* personage) {
  if (!personage) return false;
  const auto& rooms = personage->GetRoomInfos();
  const auto info = rooms.find(personage->GetCurrentRoomName());
  if (info == rooms.end()) return false;
  size_t complete = 0;
  size_t open = 0;
  for (const RoomTask& task : info->second.taskList) ++(task.IsComplete() ? complete : open);
  return complete > open;
}

}  // namespace

CTipEvents::CTipEvents() : aSerializeEntity("<TipEvents>", 0) {}

void CTipEvents::Init(CInGameDialogs* dialogs, CInvestigation* investigation) {
  m_dialogs = dialogs;
  m_investigation = investigation;
  m_bound = true;
}

void CTipEvents::Reset() {
  m_inactionTime = 0.0f;
  m_stateByte = 0;
  m_inactionTipShown = m_aboutTipShown = m_firstTipShown = m_allTipShown = false;
  m_playerActed = false;
}

bool CTipEvents::IsTipMoot() const {
  if (!m_dialogs || !m_playerActed) return false;
  const TipRecord* tip = m_dialogs->GetTipManager().GetCurrentTip();
  return tip && tip->name == TipNames::Inaction;
}

bool CTipEvents::DialogUp() const {
  if (!m_dialogs) return false;
  CInGameDialogs& d = *m_dialogs;
  // The photo room's framing panel and check are what its tips explain: they do not hold the tips back.
  const CDialogBase* dialogs[] = {&d.GetDialogMessage(), &d.GetWarningMessage(), &d.GetSpeakPersonages(),
                                  &d.GetPhoneRing(),     &d.GetYesNo(),          &d.GetItemIdent(),
                                  &d.GetPickItem(),      &d.GetPickEvidence(),   &d.GetInvCard(),
                                  &d.GetEventForItem(),  &d.GetInGameMenu(),     &d.GetConfirmSaveExit(),
                                  &d.GetSearchFinish(),  &d.GetLocFinish(),      &d.GetTimeIsOver(),
                                  &d.GetChooseMode(),    &d.GetOrganInst(),      &d.GetFlashPlayer(),
                                  &d.GetClipsPlayer()};
  for (const CDialogBase* dialog : dialogs)
    if (dialog->IsVisible()) return true;
  return d.GetScenePlayer().IsPlaying();
}

void CTipEvents::UpdateKeepClear() {
  if (!m_bound || !m_dialogs || !m_investigation) return;
  const aRect area = m_investigation->GetPlayArea();
  std::vector<aRect> things;
  if (const CRoomBase* room = m_investigation->GetCurrentRoom()) {
    const aRect seen = room->GetViewport().Intersect(area);
    for (const CSpyItem* item : room->GetItemManager().GetItems()) {
      if (!item->IsVisible()) continue;
      const aRect rect = item->GetRect().Intersect(seen);
      // The background fills the whole view.
      if (rect.width > 0 && rect.height > 0 && !(rect == seen)) things.push_back(rect);
    }
  }
  // The panel's captions over the room (its own strip lies left of the area).
  if (GUI::Widget* panel = m_dialogs->GetPanel().GetWindow(); panel && panel->IsVisible(true))
    for (GUI::Widget* part : panel->GetChildren())
      if (part->IsVisible(true)) things.push_back(part->GetScreenRect());
  // The photo room's panels, which tips show beside.
  const CDialogBase* const panels[] = {&m_dialogs->GetPhotoCrop(), &m_dialogs->GetPhotoAnalysing()};
  for (const CDialogBase* dialog : panels)
    if (dialog->IsVisible() && dialog->GetWindow()) things.push_back(dialog->GetWindow()->GetScreenRect());
  m_dialogs->GetTipManager().SetKeepClear(area, std::move(things));
}

bool CTipEvents::OnEvent(float dt) {
  if (!m_bound || !m_dialogs || !m_investigation || !Profile::Current().showTips) return false;
  // No tip opens over a message or a dialog: it waits until that closes, and the time spent reading it
  // is not idle time.
  if (DialogUp()) return false;
  // What a balloon opening in this frame keeps clear of (only while one can open).
  UpdateKeepClear();
  CTipManager& tips = m_dialogs->GetTipManager();
  const auto show = [this, &tips](const char* name) {
    const bool shown = tips.ShowTip(name, -1, -1, std::wstring());
    if (shown) m_playerActed = false;
    return shown;
  };
  // A tip shown once per reset: its flag is set only when the tip manager showed it.
  const auto showOnce = [&show](const char* name, bool& shown) { return shown = show(name); };

  // Without a room: no name, no class, no Solve button, no hidden-object tasks.
  CRoomBase* room = m_investigation->GetCurrentRoom();
  const std::string roomName = room ? room->GetName() : std::string();
  const std::string roomClass = room ? room->GetClassName() : std::string();
  const bool solveOffered = room && room->IsEnabled().isPuzzle;
  CDialogSpyGamePanel& panel = m_dialogs->GetPanel();
  const uint32_t symbols = panel.GetBonusLogo().GetCollectedMask();
  const CPersonagesManager* personages = m_investigation->GetPersonagesManager();
  const CPersonage* personage = personages ? personages->GetCurrentPersonage() : nullptr;

  if (!m_aboutTipShown && roomName == kAboutSymbolsRoom && symbols == 0 && MoreTasksComplete(personage) &&
      showOnce(TipNames::AboutSymbols, m_aboutTipShown))
    return true;
  if (!m_firstTipShown && symbols != 0 && showOnce(TipNames::FirstSymbol, m_firstTipShown)) return true;
  if (!m_allTipShown && symbols == kAllSymbols && showOnce(TipNames::AllSymbols, m_allTipShown)) return true;

  if (!m_inactionTipShown && panel.AreHintsAllowed() && personage && room && personage->HasISpyTasks(roomName)) {
    m_inactionTime += dt;
    if (m_inactionTime > InactionSeconds && showOnce(TipNames::Inaction, m_inactionTipShown)) return true;
  }

  if (panel.GetState() == PanelHintsDisabledPress && solveOffered && show(TipNames::DisabledHints)) return true;

  if (roomClass == "PhotoCropping") {
    if (show(TipNames::PhotoStart)) return true;
    if (m_dialogs->GetPhotoCrop().IsVisible() && show(TipNames::PhotoCrop)) return true;
    const CDialogPhotoAnalysing& analysing = m_dialogs->GetPhotoAnalysing();
    const char* check = analysing.IsContinueVisible() ? TipNames::PhotoDone : TipNames::PhotoBad;
    if (analysing.IsVisible() && show(check)) return true;
  } else if (roomClass == "CakeDecorating") {
    for (const char* name : {TipNames::CakeTools, TipNames::CakeColors, TipNames::CakeSpatula})
      if (show(name)) return true;
  } else if (roomClass == "FlowerArranging") {
    if (show(TipNames::FlowerStart)) return true;
  }

  return solveOffered && show(TipNames::SolveButton);
}

void CTipEvents::Serialize(aSerialize::aSerializeUnit& unit) {
  aSerialize::serializeValue(unit, m_stateByte);
  // A case continued starts its idle time afresh: the time idled before it was left is not counted again.
  if (unit.getMode() == aSerialize::aSerializeUnit::Loading) m_inactionTime = 0.0f;
}
