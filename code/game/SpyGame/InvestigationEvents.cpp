// Scripted events of the investigation: taking the next due event and carrying it out by its class.
//
// An event is set done as soon as it is taken, so one that fails to start (a conversation, a Flash
// movie) is not retried. Events that open a modal state stay the current event: the state reads it
// again when it ends. Missing items, personages, sounds and pictures are logged by their look-ups (or
// here, where the lines below say so) and the step is skipped.
#include <string>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/InvDockets.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/SpyEvents/EAddISpyToTask.h"
#include "game/SpyGame/SpyEvents/EAddScore.h"
#include "game/SpyGame/SpyEvents/EChangePersonageInfo.h"
#include "game/SpyGame/SpyEvents/EChangePersonages.h"
#include "game/SpyGame/SpyEvents/EChangeVisibleTasks.h"
#include "game/SpyGame/SpyEvents/EDelFromInventory.h"
#include "game/SpyGame/SpyEvents/EEventForComics.h"
#include "game/SpyGame/SpyEvents/EEventForItem.h"
#include "game/SpyGame/SpyEvents/EInvestigationClose.h"
#include "game/SpyGame/SpyEvents/EInvestigationWin.h"
#include "game/SpyGame/SpyEvents/EJumpToRoom.h"
#include "game/SpyGame/SpyEvents/ELocationFinish.h"
#include "game/SpyGame/SpyEvents/EMagicStarsChanger.h"
#include "game/SpyGame/SpyEvents/ENpcItemIdent.h"
#include "game/SpyGame/SpyEvents/EPersonagesDialog.h"
#include "game/SpyGame/SpyEvents/EPlayClip.h"
#include "game/SpyGame/SpyEvents/EPlayFlash.h"
#include "game/SpyGame/SpyEvents/ESearchFinish.h"
#include "game/SpyGame/SpyEvents/ESetTaskCompleted.h"
#include "game/SpyGame/SpyEvents/EShowMessage.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"

using namespace SpyEvents;

namespace {

// Comics pages are read from this folder.
const char* const ComicsFolder = "language:Comics/";

// A music named "group:name", split like an item identifier: the part before the first colon is the
// group, the rest the track; without a colon the whole text is the track of the empty group.
struct MusicRef {
  std::string name;
  std::string group;
};
MusicRef splitMusic(const std::string& text) {
  const ItemIdent ident = ItemIdent::ItemIdentFromText(text);
  return {ident.item, ident.room};
}

}  // namespace

// The event kinds' handlers. Each gets the event already checked to be of its kind and the text group,
// and answers what ProcessEvent answers; a kind that needs a dialog answers false without the dialog set.
struct InvestigationEventKinds {
  using Handler = bool (*)(CInvestigation&, CSpyEventBase&, const std::string&);
  struct Entry {
    const char* name;
    Handler handler;
  };

  // Calls handle with the event as Kind; false when the event is not of that class after all.
  template <class Kind, bool (*handle)(CInvestigation&, const Kind&, const std::string&)>
  static bool As(CInvestigation& inv, CSpyEventBase& event, const std::string& group) {
    const Kind* kind = dynamic_cast<const Kind*>(&event);
    return kind && handle(inv, *kind, group);
  }

  // ---- Shared steps ----

  // Saved state := state, then the new state.
  static void Wait(CInvestigation& inv, int32_t state) {
    inv.m_savedState = inv.m_state;
    inv.m_state = state;
  }
  static void LeaveRoom(CInvestigation& inv) {
    if (inv.m_currentRoom) inv.m_currentRoom->Leave();
  }
  static void UpdateRoom(CInvestigation& inv) {
    if (inv.m_currentRoom) inv.m_currentRoom->UpdateForPersonage();
  }
  static void HidePanel(CInvestigation& inv) {
    if (CDialogSpyGamePanel* panel = inv.GetPanel()) panel->Hide();
  }
  // A comic, film or clip covers the whole window: the panel hides and its clock stands until it ends.
  static void CoverWithPlayer(CInvestigation& inv) {
    inv.BlockPanel(true);
    HidePanel(inv);
  }
  static std::string CurrentPersonageName(const CInvestigation& inv) {
    const CPersonage* personage = inv.GetCurrentPersonage();
    return personage ? personage->GetName() : std::string();
  }
  // The image of the empty group; none (logged by the image manager) when it is not loaded.
  static aImage* Picture(const CInvestigation& inv, const std::string& name) {
    const CResManager* rm = inv.m_resManager ? inv.m_resManager : CResManager::getSingleton();
    aImageManager* images = rm ? rm->GetImageManager() : nullptr;
    return images && !name.empty() ? images->GetImage(name, "") : nullptr;
  }
  // The item named by a "room:item" text; none for an empty text or a missing room or item (logged by
  // the rooms manager).
  static CSpyItem* ItemByText(const CInvestigation& inv, const std::string& text) {
    if (text.empty() || !inv.m_roomsManager) return nullptr;
    return inv.m_roomsManager->GetItemByIdentText(text);
  }
  // The dialog's text: the id in the group, or an empty text for an empty id.
  template <class Dialog>
  static void SetOptionalText(Dialog& dialog, const std::string& textId, const std::string& group) {
    if (textId.empty())
      dialog.SetText(std::wstring());
    else
      dialog.SetText(textId, group);
  }

  // ---- The kinds, in the order ProcessEvent tries them ----

  static bool ChangePersonages(CInvestigation& inv, const EChangePersonages& event, const std::string& group) {
    inv.m_savedState = inv.m_state;
    if (!event.GetTextIdPrefix().empty() && inv.m_dialogs &&
        inv.m_dialogs->GetPhoneRing().StartPhoneSpeak(event.GetTextIdPrefix(), group, CurrentPersonageName(inv),
                                                      event.GetNewPersonages())) {
      inv.BlockPanel(true);
      if (!event.GetRingtone().empty()) CInvestigation::PlaySound(inv.FindSound(event.GetRingtone()));
      inv.m_state = InvPhoneCall;
      return true;
    }
    inv.OnEventChangePersonages();
    return true;
  }

  static bool NpcItemIdent(CInvestigation& inv, const ENpcItemIdent& event, const std::string& group) {
    if (!inv.m_dialogs) return false;
    CDialogItemIdent& dialog = inv.m_dialogs->GetItemIdent();
    inv.BlockPanel(true);
    dialog.SetText(event.GetTextId(), group);
    dialog.SetNpcImage(Picture(inv, event.GetNpcImage()));
    if (event.IsDelItem())
      if (CPersonage* personage = inv.GetCurrentPersonage())
        personage->GetInventory().RemoveItem(event.GetItemToRemove());
    inv.m_identifiedItem = ItemByText(inv, event.GetShowItem());
    dialog.Show();
    CInvestigation::PlaySound(inv.m_soundDialogShow);
    Wait(inv, InvItemIdent);
    return true;
  }

  static bool ChangePersonageInfo(CInvestigation& inv, const EChangePersonageInfo& event, const std::string&) {
    CPersonage* personage = nullptr;
    if (event.GetForPersonage().empty())
      personage = inv.GetCurrentPersonage();
    else if (inv.m_personagesManager)
      personage = inv.m_personagesManager->GetPersonage(event.GetForPersonage());
    if (!personage) return true;
    // A room is named "room:ROOM" or "ROOM:room"; anything else names an item.
    const ItemIdent ident = ItemIdent::ItemIdentFromText(event.GetItem());
    std::string room = ident.room;
    if (ident.item == "ROOM") {
      personage->SetRoomEventName(room, event.GetTypeInfo(), event.GetNewInfo());
    } else if (ident.room == "ROOM") {
      room = ident.item;
      personage->SetRoomEventName(room, event.GetTypeInfo(), event.GetNewInfo());
    } else {
      personage->SetItemInfo(ident, event.GetTypeInfo(), event.GetNewInfo());
    }
    if (inv.m_currentRoom && inv.m_currentRoom->GetName() == room) inv.m_currentRoom->UpdateForPersonage();
    return true;
  }

  static bool PersonagesDialog(CInvestigation& inv, const EPersonagesDialog& event, const std::string& group) {
    if (!inv.m_dialogs || !inv.m_dialogs->GetSpeakPersonages().StartPersonagesDialog(
                              event.GetTextIdPrefix(), group, CurrentPersonageName(inv),
                              event.GetDialogWithPersonages()))
      return false;
    inv.BlockPanel(true);
    Wait(inv, InvPersonagesDialog);
    return true;
  }

  static bool ShowMessage(CInvestigation& inv, const EShowMessage& event, const std::string& group) {
    if (inv.m_dialogs) inv.m_dialogs->ShowMessage(event.GetTextId(), group, true);
    inv.AddScore(event.GetAddScore());
    return true;
  }

  static bool EventForItem(CInvestigation& inv, const EEventForItem& event, const std::string& group) {
    if (event.GetNpcImage().empty()) {
      inv.ApplyEventResult();
      return true;
    }
    if (!inv.m_dialogs) return false;
    CDialogEventForItem& dialog = inv.m_dialogs->GetEventForItem();
    inv.BlockPanel(true);
    dialog.SetText(event.GetTextId(), group);
    dialog.SetNpcImage(Picture(inv, event.GetNpcImage()));
    dialog.Show();
    CInvestigation::PlaySound(inv.m_soundDialogShow);
    Wait(inv, InvEventForItem);
    return true;
  }

  static bool EventForComics(CInvestigation& inv, const EEventForComics& event, const std::string&) {
    if (!inv.m_dialogs) return false;
    LeaveRoom(inv);
    const MusicRef music = splitMusic(event.GetComicsMusic());
    inv.m_dialogs->GetScenePlayer().PlayScene(ComicsFolder, event.GetComicsName(), true, music.name, music.group);
    CoverWithPlayer(inv);
    Wait(inv, InvComics);
    return true;
  }

  static bool PlayFlash(CInvestigation& inv, const EPlayFlash& event, const std::string&) {
    const MusicRef music = splitMusic(event.GetMusicName());
    if (!inv.m_dialogs || !inv.m_dialogs->GetFlashPlayer().PlayFlash(event.GetFlashFile(), music.name, music.group))
      return false;
    LeaveRoom(inv);
    CoverWithPlayer(inv);
    Wait(inv, InvFlash);
    return true;
  }

  static bool PlayClip(CInvestigation& inv, const EPlayClip& event, const std::string&) {
    if (!inv.m_dialogs) return false;
    CDlgClipsPlayer& player = inv.m_dialogs->GetClipsPlayer();
    const MusicRef music = splitMusic(event.GetMusicName());
    if (!event.GetAnimFile().empty())
      player.PlayAdvAnim(event.GetAnimFile(), event.GetPauseBeforePlayAnim(), event.GetAnimZoom());
    if (event.IsStopMusicAtStart()) {
      const CResManager* rm = inv.m_resManager ? inv.m_resManager : CResManager::getSingleton();
      if (aMusicManager* musicManager = rm ? rm->GetMusicManager() : nullptr) musicManager->Stop(true);
    }
    player.PlayClip(event.GetClipFile(), music.name, music.group, event.GetLocalMusicVolume(),
                    event.IsRestoreMusicAtEnd());
    LeaveRoom(inv);
    CoverWithPlayer(inv);
    Wait(inv, InvClip);
    return true;
  }

  static bool MagicStarsChanger(CInvestigation& inv, const EMagicStarsChanger& event, const std::string&) {
    for (const std::string& text : event.GetItems())
      if (CSpyItem* item = ItemByText(inv, text)) item->SetMagicStars(event.IsShowStars());
    inv.AddScore(event.GetAddScore());
    return true;
  }

  static bool AddScore(CInvestigation& inv, const EAddScore& event, const std::string&) {
    inv.AddScore(event.GetAddScore());
    return true;
  }

  static bool DelFromInventory(CInvestigation& inv, const EDelFromInventory& event, const std::string&) {
    if (CPersonage* personage = inv.GetCurrentPersonage())
      for (const std::string& name : event.GetDelItems()) personage->GetInventory().RemoveItem(name);
    return true;
  }

  static bool SetTaskCompleted(CInvestigation& inv, const ESetTaskCompleted& event, const std::string&) {
    const ItemIdent ident = ItemIdent::ItemIdentFromText(event.GetTaskItem());
    if (CPersonage* personage = inv.GetCurrentPersonage()) {
      const std::string& action = event.GetActionType();
      if (action == "Click")
        personage->SetItemClicked(ident);
      else if (action == "Use")
        personage->SetItemUsed(ident);
      else if (action == "Pick")
        personage->SetItemPicked(ident);
    }
    UpdateRoom(inv);
    if (!event.GetSound().empty()) CInvestigation::PlaySound(inv.FindSound(event.GetSound()));
    inv.AddScore(event.GetAddScore());
    return true;
  }

  static bool ChangeVisibleTasks(CInvestigation& inv, const EChangeVisibleTasks& event, const std::string&) {
    if (CPersonage* personage = inv.GetCurrentPersonage()) {
      const bool toBottom = event.IsMoveShowTaskToBottom();
      for (const std::string& name : event.GetHideInvTasks()) personage->ShowInvTask(name, false, toBottom);
      for (const std::string& name : event.GetShowInvTasks()) personage->ShowInvTask(name, true, toBottom);
      for (const std::string& text : event.GetHideRoomTasks()) {
        const ItemIdent task = ItemIdent::ItemIdentFromText(text);
        personage->ShowISpyTask(task.room, task.item, false, toBottom);
      }
      for (const std::string& text : event.GetShowRoomTasks()) {
        const ItemIdent task = ItemIdent::ItemIdentFromText(text);
        personage->ShowISpyTask(task.room, task.item, true, toBottom);
      }
    }
    UpdateRoom(inv);
    return true;
  }

  static bool AddISpyToTask(CInvestigation& inv, const EAddISpyToTask& event, const std::string&) {
    CPersonage* personage = inv.GetCurrentPersonage();
    // A negative count draws nothing rather than wrapping round to a huge one.
    if (personage && inv.m_currentRoom && event.GetISpyCount() > 0)
      personage->GenISpyTaskInRoom(inv.m_currentRoom->GetName(), static_cast<uint32_t>(event.GetISpyCount()));
    UpdateRoom(inv);
    return true;
  }

  // Handled whether or not the jump is made, so that the events due after it still run.
  static bool JumpToRoom(CInvestigation& inv, const EJumpToRoom& event, const std::string&) {
    if (!inv.JumpToRoom(event.GetJumpRoomName(), event.IsCloseUpMode())) return true;
    inv.m_mapAllowed = !event.IsMapDisable();
    CDialogSpyGamePanel* panel = inv.GetPanel();
    if (event.IsBackDisable()) {
      inv.m_backStack.clear();
      if (panel) panel->SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, false);
    }
    if (panel && inv.m_globalMap && inv.m_mapAllowed) panel->SetControlEnabled(CDialogSpyGamePanel::Map, true);
    return true;
  }

  static bool SearchFinish(CInvestigation& inv, const ESearchFinish& event, const std::string& group) {
    if (!inv.m_dialogs) return false;
    CDialogSearchFinish& dialog = inv.m_dialogs->GetSearchFinish();
    SetOptionalText(dialog, event.GetTextId(), group);
    dialog.Show();
    inv.BlockPanel(true);
    CInvestigation::PlaySound(inv.m_soundDialogShow);
    Wait(inv, InvSearchFinished);
    return true;
  }

  static bool LocationFinish(CInvestigation& inv, const ELocationFinish& event, const std::string& group) {
    if (!inv.m_dialogs) return false;
    CDialogLocFinish& dialog = inv.m_dialogs->GetLocFinish();
    SetOptionalText(dialog, event.GetTextId(), group);
    // Disabling and hiding are the same switch of the map; hiding, asked after, wins.
    if (auto* map = dynamic_cast<CGlobalMap*>(inv.m_globalMap)) {
      if (event.IsDisableOnMap()) map->DisableLocationForCurrPersonage(inv.m_lastLocation, false);
      if (event.IsHideOnMap()) map->DisableLocationForCurrPersonage(inv.m_lastLocation, true);
    }
    dialog.Show();
    CInvestigation::PlaySound(inv.FindSound("location_completed"));
    inv.BlockPanel(true);
    CInvestigation::PlaySound(inv.m_soundDialogShow);
    Wait(inv, InvLocationFinished);
    return true;
  }

  // Without a global map IsGoToMap is taken as off: the room is left as for a win in place.
  static bool InvestigationWin(CInvestigation& inv, const EInvestigationWin& event, const std::string&) {
    if (!inv.m_dialogs) return false;
    if (event.IsGoToMap() && inv.m_globalMap)
      inv.GoToGlobalMap();
    else
      LeaveRoom(inv);
    inv.BlockPanel(true);
    inv.m_dialogs->GetCompleteEffect().Start(event.IsEndGame());
    Wait(inv, InvCompleteEffect);
    return true;
  }

  static bool InvestigationClose(CInvestigation& inv, const EInvestigationClose&, const std::string&) {
    if (const auto* box = dynamic_cast<const CInvDockets*>(inv.m_evidenceBox)) {
      const int unopened = box->CountUnopenedItems();
      if (unopened > 0)
        a_log("Warning, remain not opened '%u' items in evidence box!", static_cast<unsigned>(unopened));
    }
    inv.Exit();
    inv.m_state = InvClosed;
    return true;
  }

  // The kinds by class name, in the order they are tried.
  static const Entry Table[];
};

const InvestigationEventKinds::Entry InvestigationEventKinds::Table[] = {
    {EChangePersonages::GetClassStaticName(), &As<EChangePersonages, &ChangePersonages>},
    {ENpcItemIdent::GetClassStaticName(), &As<ENpcItemIdent, &NpcItemIdent>},
    {EChangePersonageInfo::GetClassStaticName(), &As<EChangePersonageInfo, &ChangePersonageInfo>},
    {EPersonagesDialog::GetClassStaticName(), &As<EPersonagesDialog, &PersonagesDialog>},
    {EShowMessage::GetClassStaticName(), &As<EShowMessage, &ShowMessage>},
    {EEventForItem::GetClassStaticName(), &As<EEventForItem, &EventForItem>},
    {EEventForComics::GetClassStaticName(), &As<EEventForComics, &EventForComics>},
    {EPlayFlash::GetClassStaticName(), &As<EPlayFlash, &PlayFlash>},
    {EPlayClip::GetClassStaticName(), &As<EPlayClip, &PlayClip>},
    {EMagicStarsChanger::GetClassStaticName(), &As<EMagicStarsChanger, &MagicStarsChanger>},
    {EAddScore::GetClassStaticName(), &As<EAddScore, &AddScore>},
    {EDelFromInventory::GetClassStaticName(), &As<EDelFromInventory, &DelFromInventory>},
    {ESetTaskCompleted::GetClassStaticName(), &As<ESetTaskCompleted, &SetTaskCompleted>},
    {EChangeVisibleTasks::GetClassStaticName(), &As<EChangeVisibleTasks, &ChangeVisibleTasks>},
    {EAddISpyToTask::GetClassStaticName(), &As<EAddISpyToTask, &AddISpyToTask>},
    {EJumpToRoom::GetClassStaticName(), &As<EJumpToRoom, &JumpToRoom>},
    {ESearchFinish::GetClassStaticName(), &As<ESearchFinish, &SearchFinish>},
    {ELocationFinish::GetClassStaticName(), &As<ELocationFinish, &LocationFinish>},
    {EInvestigationWin::GetClassStaticName(), &As<EInvestigationWin, &InvestigationWin>},
    {EInvestigationClose::GetClassStaticName(), &As<EInvestigationClose, &InvestigationClose>},
};

bool CInvestigation::RunNextEvent() {
  CSpyEventBase* event = m_currentRoom ? m_currentRoom->GetEventsManager().GetNextEvent() : nullptr;
  const bool roomEvent = event != nullptr;
  if (!event) event = m_eventsManager.GetNextEvent();
  if (!event) return false;
  KeepCaseBeforeEvent();
  m_currentEvent = event;
  event->SetDone();
  ++m_eventDepth;
  const bool handled = ProcessEvent(event, roomEvent ? m_currentRoom->GetName() : m_name);
  --m_eventDepth;
  return handled;
}

void CInvestigation::KeepCaseBeforeEvent() {
  if (!m_caseKeeper || m_eventDepth > 0 || m_afterPassage) return;
  const int32_t state = m_state;
  if (state != InvPlaying && state != InvZoomIn && state != InvInDockets && state != InvInCards && state != InvOnMap) {
    m_caseKeeper(false);
    return;
  }
  // As the in-game menu stands over that state: loading the save closes it again.
  const int32_t saved = m_savedState;
  m_savedState = state;
  m_state = InvMenu;
  m_caseKeeper(true);
  m_state = state;
  m_savedState = saved;
}

bool CInvestigation::ProcessEvent(CSpyEventBase* event, const std::string& group) {
  if (!event) return false;
  // The modal states and the event results read the event being carried out.
  m_currentEvent = event;
  const std::string kind = event->GetClassName();
  for (const InvestigationEventKinds::Entry& entry : InvestigationEventKinds::Table)
    if (kind == entry.name) return entry.handler(*this, *event, group);
  return false;
}

void CInvestigation::ApplyEventResult() {
  const auto* event = dynamic_cast<const EEventForItem*>(m_currentEvent);
  if (!event) return;
  if (CSpyItem* item = InvestigationEventKinds::ItemByText(*this, event->GetHideItem())) {
    item->SetVisible(false);
    InvestigationEventKinds::UpdateRoom(*this);
  }
  if (CSpyItem* item = InvestigationEventKinds::ItemByText(*this, event->GetShowItem())) {
    item->SetVisible(true);
    InvestigationEventKinds::UpdateRoom(*this);
  }
  AddScore(event->GetAddScore());
}

void CInvestigation::OnEventChangePersonages() {
  const auto* event = dynamic_cast<const EChangePersonages*>(m_currentEvent);
  if (!event) return;
  InvestigationEventKinds::LeaveRoom(*this);

  CPersonagesManager* personages = m_personagesManager;
  if (personages) {
    for (const std::string& name : event->GetQuitPersonages()) personages->DeactivatePersonage(name);
    for (const std::string& name : event->GetNewPersonages()) personages->ActivatePersonage(name);
  }
  auto find = [personages](const std::string& name) -> CPersonage* {
    CPersonage* personage = personages ? personages->GetPersonage(name) : nullptr;
    if (!personage) a_log("CInvestigation::OnEventChangePersonages(). Personage '%s' not exist!", name.c_str());
    return personage;
  };

  for (const EChangePersonages::ItemTransfer& transfer : event->GetSendItems()) {
    CPersonage* from = find(transfer.fromPersonage);
    CPersonage* to = find(transfer.toPersonage);
    if (!from || !to) continue;
    if (CSpyItem* item = from->GetInventory().RemoveItem(transfer.item))
      to->GetInventory().AddItem(item);
    else
      a_log("CInvestigation::FrameMove(). Change personage event, item '%s' not exist!", transfer.item.c_str());
  }

  // Entries "personage:task", split like an item identifier.
  for (const std::string& text : event->GetSendFinishedTasks()) {
    const ItemIdent entry = ItemIdent::ItemIdentFromText(text);
    CPersonage* personage = find(entry.room);
    if (personage && !personage->CompleteInvTask(entry.item))
      a_log("CInvestigation::OnEventChangePersonages(). Personage '%s', task '%s' not exist!", entry.room.c_str(),
            entry.item.c_str());
  }

  if (!event->GetRingtone().empty())
    if (aSound* ringtone = FindSound(event->GetRingtone())) ringtone->Stop();

  // Without new personages the current one stays.
  if (!event->GetNewPersonages().empty()) SelectPersonage(event->GetNewPersonages().front());

  // Without a global map the room is entered again, as with IsGoToMap off.
  if (event->IsGoToMap() && m_globalMap) {
    GoToGlobalMap();
    return;
  }
  if (m_currentRoom) m_currentRoom->Enter(nullptr);
  BlockPanel(false);
  m_state = m_savedState;
}

void CInvestigation::ShowPanelText(const std::string& textId) {
  if (!textId.empty() && m_dialogs) m_dialogs->ShowMessage(textId, m_name, true);
}

void CInvestigation::AddScore(int32_t n) {
  if (m_currentRoom && m_currentRoom->GetSkipCounter() != 0) return;
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetScore(panel->GetScore() + n);
}
