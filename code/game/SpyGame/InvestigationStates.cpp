// CInvestigation: the per-frame step of every state, the play update, the pause and the return from
// the in-game menu and the help.
#include <algorithm>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/Puzzles/Mirt1Room.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/SpyEvents/ENpcItemIdent.h"
#include "game/SpyGame/SpyEvents/ESearchFinish.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/player/Profile.h"
#include "ox2k/sound/a_sound.h"

namespace {

// Dialog states of the dialog protocol.
constexpr int32_t DialogHidden = 1;
constexpr int32_t DialogYes = 3;  // the first button: Yes, OK, Timed
constexpr int32_t DialogNo = 4;   // the second button: No, Carefree

// The photographing room ("Mirt1Room") shows no tips while its photo sequence runs (phase not 0).
bool IsPhotographing(const CRoomBase& room) {
  if (room.GetClassName() != CMirt1Room::GetClassStaticName()) return false;
  const auto* photoRoom = dynamic_cast<const CMirt1Room*>(&room);
  return photoRoom && photoRoom->GetPhase() != CMirt1Room::PhasePlay;
}

// A clip, film or comic runs: its event has left the room, which it enters again when it ends.
bool IsPlayerState(int32_t state) { return state == InvComics || state == InvFlash || state == InvClip; }

// The panel's result is read once.
void takeResult(CDialogSpyGamePanel& panel) { panel.SetResult(panel.IsVisible() ? PanelShown : 1); }

}  // namespace

int32_t CInvestigation::FrameMove(float dt) {
  if (m_state < InvPlaying || !m_dialogs) return m_state;
  CInGameDialogs& dialogs = *m_dialogs;
  CDialogSpyGamePanel* panel = GetPanel();
  // The room behind a modal dialog animates but takes no input.
  auto roomUpdate = [this, dt](bool input) {
    if (m_currentRoom) m_currentRoom->FrameMove(dt, !input);
  };
  auto modalUpdate = [&] {
    dialogs.Update(dt);
    roomUpdate(false);
  };
  auto returnToSaved = [this] { m_state = m_savedState; };
  // The dialog reports OK (or, with hiddenToo, has been hidden): it is hidden and the panel unblocked.
  auto closed = [&](CDialogBase& dialog, bool hiddenToo = false) {
    const int32_t state = dialog.GetState();
    if (state != DialogYes && !(hiddenToo && state == DialogHidden)) return false;
    dialog.Hide();
    BlockPanel(false);
    return true;
  };
  // The collected item or evidence dialog closed (hidden or OK): the item goes to the inventory.
  auto closeCollected = [&](CDialogBase& dialog) {
    if (!closed(dialog, true)) return;
    if (m_currentRoom) m_currentRoom->PutPickedItemToInventory();
    returnToSaved();
  };

  switch (m_state) {
    case InvPlaying:
      if (HasISpyTasks(m_currentRoom) && panel && panel->GetRemainingTime() <= 0.0f && !Profile::Current().carefree) {
        dialogs.GetTimeIsOver().Show();
        BlockPanel(true);
        m_savedState = InvPlaying;
        m_state = InvTimeIsOver;
      } else {
        UpdatePlaying(dt);
      }
      break;

    case InvInDockets:
    case InvInCards:
    case InvOnMap:
      UpdatePlaying(dt);
      break;

    case InvZoomIn:
      dialogs.Update(dt);
      m_zoomFactor = std::min(1.0f, m_zoomFactor + ZoomSpeed * dt);
      ApplyZoomFactor();
      if (m_zoomFactor == 1.0f) {
        UpdatePanelButtons();
        BlockPanel(false);
        m_state = InvPlaying;
      }
      break;

    case InvZoomOut:
      dialogs.Update(dt);
      m_zoomFactor = std::max(0.0f, m_zoomFactor - ZoomSpeed * dt);
      ApplyZoomFactor();
      if (m_zoomFactor == 0.0f) FinishZoomOut();
      break;

    case InvPhoneCall:
      modalUpdate();
      if (dialogs.GetPhoneRing().GetState() == DialogHidden) {
        // The change of personages sets the state itself.
        OnEventChangePersonages();
        BlockPanel(false);
      }
      break;

    case InvCollectedItem:
      modalUpdate();
      if (m_collectedItem) m_collectedItem->FrameMove(dt);
      closeCollected(dialogs.GetPickItem());
      break;

    case InvCollectedEvidence:
      modalUpdate();
      closeCollected(dialogs.GetPickEvidence());
      break;

    case InvCardDialog:
      modalUpdate();
      if (closed(dialogs.GetInvCard())) {
        if (m_collectedItem && m_currentRoom) m_currentRoom->PutPickedItemToInventory();
        returnToSaved();
      }
      break;

    case InvItemIdent:
      modalUpdate();
      if (closed(dialogs.GetItemIdent())) {
        auto* ident = dynamic_cast<SpyEvents::ENpcItemIdent*>(m_currentEvent);
        if (ident && !ident->GetOpenItem().empty() && m_roomsManager) {
          if (CSpyItem* item = m_roomsManager->GetItemByIdentText(ident->GetOpenItem())) item->SetVisible(true);
        }
        returnToSaved();
      }
      break;

    case InvEventForItem:
      modalUpdate();
      if (closed(dialogs.GetEventForItem())) {
        ApplyEventResult();
        returnToSaved();
      }
      break;

    case InvPersonagesDialog:
      modalUpdate();
      if (dialogs.GetSpeakPersonages().GetState() == DialogHidden) {
        BlockPanel(false);
        returnToSaved();
      }
      break;

    case InvComics:
    case InvFlash:
    case InvClip: {
      dialogs.Update(dt);
      bool running = false;
      if (m_state == InvComics)
        running = dialogs.GetScenePlayer().IsPlaying();
      else if (m_state == InvFlash)
        running = dialogs.GetFlashPlayer().IsVisible();
      else
        running = dialogs.GetClipsPlayer().IsVisible();
      if (!running) {
        BlockPanel(false);
        if (panel) panel->Show();
        returnToSaved();
        CRoomBase* remembered = m_currentRoom;
        RunDueEventsAfterModal();
        if (!IsPlayerState(m_state) && remembered && m_currentRoom == remembered) remembered->Enter(nullptr);
      }
      break;
    }

    case InvTip:
      // Until the balloon is fully shown the player cannot have seen it: play goes on under it.
      if (dialogs.GetTipManager().IsShown() && !dialogs.GetTipManager().HoldsScreen()) {
        PlayUnderTip(dt);
        break;
      }
      modalUpdate();
      if (!dialogs.GetTipManager().IsShown()) {
        BlockPanel(false);
        returnToSaved();
      }
      break;

    case InvSearchFinished:
      modalUpdate();
      if (closed(dialogs.GetSearchFinish())) {
        // Without a global map there is nowhere to go: play returns to the room instead of waiting here.
        auto* finish = dynamic_cast<SpyEvents::ESearchFinish*>(m_currentEvent);
        if (finish && finish->IsGoToMap() && m_globalMap)
          GoToGlobalMap();
        else
          returnToSaved();
      }
      break;

    case InvLocationFinished:
      modalUpdate();
      if (closed(dialogs.GetLocFinish())) {
        returnToSaved();
        if (m_globalMap) GoToGlobalMap();
        RunNextEvent();
      }
      break;

    case InvSolveConfirm: {
      modalUpdate();
      const int32_t answer = dialogs.GetYesNo().GetState();
      if (answer == DialogYes && m_currentRoom) {
        m_currentRoom->Solve();
        if (!m_currentRoom->IsEnabled().isPuzzle && panel) panel->SetControlVisible(CDialogSpyGamePanel::Solve, false);
      }
      if (answer == DialogYes || answer == DialogNo) {
        BlockPanel(false);
        dialogs.GetYesNo().Hide();
        returnToSaved();
      }
      break;
    }

    case InvCompleteEffect: {
      modalUpdate();
      if (!dialogs.GetCompleteEffect().IsPlaying()) {
        if (panel) panel->Show();
        returnToSaved();
        CRoomBase* remembered = m_currentRoom;
        const bool playOn = RunDueEventsAfterModal();
        // A clip, film or comic that follows has hidden and blocked the panel and left the room, and a
        // closed case is left: each stays so. Under a dialog an event opened the room is entered again
        // and the panel stays blocked by the dialog until it closes.
        if (!IsPlayerState(m_state) && m_state != InvClosed && remembered && m_currentRoom == remembered) {
          if (playOn) {
            BlockPanel(false);
            if (panel) panel->Show();
          }
          m_currentRoom->Enter(nullptr);
        }
      }
      break;
    }

    case InvMenu:
      roomUpdate(false);
      break;

    case InvClickWarning:
      modalUpdate();
      if (closed(dialogs.GetWarningMessage())) {
        returnToSaved();
      }
      break;

    case InvTimeIsOver: {
      modalUpdate();
      const int32_t answer = dialogs.GetTimeIsOver().GetState();
      if (answer == DialogYes) {
        dialogs.GetTimeIsOver().Hide();
        dialogs.GetChooseMode().Show();
        m_state = InvChooseMode;
      } else if (answer == DialogNo) {
        dialogs.GetTimeIsOver().Hide();
        dialogs.GetYesNo().ShowText("time_is_over_confirm_quit", "");
        m_state = InvQuitConfirm;
      }
      break;
    }

    case InvChooseMode: {
      modalUpdate();
      const int32_t answer = dialogs.GetChooseMode().GetState();
      if (answer != DialogYes && answer != DialogNo) break;
      if (answer == DialogNo) {
        // Carefree for good: the profile keeps the mode and the clock no longer counts.
        Profile::Current().carefree = true;
        if (panel) panel->SetTime(0.0f);
      }
      if (panel) {
        panel->SetHintsCount(5);
        panel->StopClockWarning();
      }
      dialogs.GetChooseMode().Hide();
      if (m_currentRoom) m_currentRoom->Leave();
      m_state = InvReplay;
      break;
    }

    case InvHintTargeting: {
      dialogs.Update(dt);
      // The room keeps its input while the player picks a task entry in the panel.
      roomUpdate(true);
      const int32_t result = panel ? panel->GetState() : 0;
      if (result != PanelHintTargetChosen && result != PanelHintTargetingEnded) break;
      takeResult(*panel);
      // The tip that explained the targeting goes with it.
      CTipManager& tips = dialogs.GetTipManager();
      if (tips.GetCurrentTip() && tips.GetCurrentTip()->name == TipNames::HintTargeting) tips.HideBalloon();
      if (result == PanelHintTargetChosen && m_currentRoom)
        m_currentRoom->UseHint(ItemIdent::ItemIdentFromText(panel->GetChosenHintTarget()).item);
      returnToSaved();
      break;
    }

    case InvQuitConfirm: {
      modalUpdate();
      const int32_t answer = dialogs.GetYesNo().GetState();
      if (answer == DialogYes) {
        dialogs.GetYesNo().Hide();
        if (m_currentRoom) m_currentRoom->Leave();
        m_state = InvQuit;
      } else if (answer == DialogNo) {
        dialogs.GetYesNo().Hide();
        dialogs.GetTimeIsOver().Show();
        m_state = InvTimeIsOver;
      }
      break;
    }

    default:  // 25, 26, 27, 33, 36 and unknown values wait for the game object
      break;
  }
  return m_state;
}

void CInvestigation::FinishZoomOut() {
  if (!m_backStack.empty()) {
    const std::string name = m_backStack.back()->GetName();
    m_currentRoom = m_roomsManager ? m_roomsManager->GetRoom(name) : m_backStack.back();
    m_backStack.pop_back();
  }
  BlockPanel(false);
  if (m_currentRoom && m_currentRoom == m_globalMap) {
    GoToGlobalMap();
    return;
  }
  if (m_currentRoom) m_currentRoom->Enter(nullptr);
  UpdatePanelButtons();
  if (m_backStack.empty()) {
    CDialogSpyGamePanel* panel = GetPanel();
    if (panel && m_mapAllowed && m_globalMap) panel->SetControlEnabled(CDialogSpyGamePanel::Map, true);
  } else {
    // The room now shown is a close-up itself.
    m_zoomFactor = 1.0f;
    ApplyZoomFactor();
  }
  m_state = InvPlaying;
}

void CInvestigation::UpdatePlaying(float dt) {
  CDialogSpyGamePanel* panel = GetPanel();
  CRoomBase* room = m_currentRoom;

  // 1. Hints are allowed while nothing is on the cursor and the room has a candidate.
  if (panel) panel->SetHintsEnabled(room && !room->GetPickedItem() && room->CanShowHint());

  // 2. Dialogs and the current personage's inventory.
  if (m_dialogs) m_dialogs->Update(dt);
  if (CPersonage* personage = GetCurrentPersonage()) personage->GetInventory().FrameMove(dt);

  // 3. The blink of the debug outline.
  if (m_debugBlinkPhase != -1.0f) {
    m_debugBlinkPhase += 3.0f * dt;
    if (m_debugBlinkPhase > 1.0f) m_debugBlinkPhase = 0.0f;
  }

  // 4. Due scripted events, not in the evidence box, the cards room or while a found item flies.
  const bool eventsWait =
      room && (room == m_evidenceBox || room == m_cardsRoom || room->GetState() == RoomQuestFlying);
  if (!eventsWait) {
    const int32_t before = m_state;
    while (RunNextEvent()) {
      if (m_state != before) return;
    }
    if (m_state != before) return;
  }

  // 5. The panel's button.
  if (!HandlePanelButtons()) return;

  // 6. The room with its input, its result and the wrong-click accounting.
  room = m_currentRoom;
  if (!room) return;
  // The accounting reads the room's useful-click flag and sets the tips' inaction time back to 0.
  if (!HandleRoomResult(room->FrameMove(dt, false), dt)) return;

  // 7. Inventory drag and drop.
  room = m_currentRoom;
  if (!room) return;
  if (room->IsEnabled().hasInventory && room->GetState() != RoomQuestFlying) HandleInventoryDragDrop();

  // 8. No tips during the photo sequence.
  if (m_currentRoom && IsPhotographing(*m_currentRoom)) return;

  // 9. Tips; none while a balloon play waits for is still up.
  CTipManager* tips = m_dialogs ? &m_dialogs->GetTipManager() : nullptr;
  if (tips && tips->IsModal()) return;
  if (m_tipEvents.OnEvent(dt)) {
    // Play waits for the balloon: once fully shown, it keeps the whole screen until it closes.
    if (tips) tips->SetModal(true);
    m_savedState = m_state;
    m_state = InvTip;
  }
}

void CInvestigation::PlayUnderTip(float dt) {
  CTipManager& tips = m_dialogs->GetTipManager();
  const int32_t back = m_savedState;
  CRoomBase* room = m_currentRoom;
  m_state = back;
  UpdatePlaying(dt);
  // Another balloon (one a panel button raised) has taken the place of the one waited for.
  if (!tips.IsModal()) return;
  // A press that took play elsewhere (a dialog, another room or screen) leaves the balloon behind with
  // the screen it was raised on; one that answers the tip (a useful click for the idle player's) makes
  // it moot. Either way it goes as it came, taking no press.
  if (m_state != back || m_currentRoom != room || m_tipEvents.IsTipMoot()) {
    tips.Close();
    return;
  }
  m_state = InvTip;
  if (tips.HoldsScreen()) BlockPanel(true);
}

bool CInvestigation::HasISpyTasks(CRoomBase* room) const {
  if (!room) return false;
  const CPersonage* personage = GetCurrentPersonage();
  return personage && personage->HasISpyTasks(room->GetName());
}

void CInvestigation::SetPause(bool paused) {
  if (paused == (m_state == InvPaused)) return;
  if (m_dialogs && m_dialogs->GetCompleteEffect().IsPlaying()) return;
  if (paused) {
    m_pauseSavedState = m_state;
    m_state = InvPaused;
  } else {
    m_state = m_pauseSavedState;
  }
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetPause(paused);
  if (m_dialogs) m_dialogs->ShowPauseWindow(paused);
  aSound::ms_Engine.SetGlobalPause(paused);
}

void CInvestigation::OpenMenu() {
  if (m_state != InvPlaying && m_state != InvInDockets && m_state != InvInCards && m_state != InvOnMap) return;
  m_savedState = m_state;
  m_state = InvMenu;
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetPause(true);
  BlockPanel(true);
}

void CInvestigation::CloseModal() {
  if (m_state != InvMenu && m_state != InvHelp) return;
  if (m_savedState == InvPlaying) {
    if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetPause(false);
    BlockPanel(false);
  }
  m_state = m_savedState;
}

void CInvestigation::BlockPanel(bool blocked) {
  CDialogSpyGamePanel* panel = GetPanel();
  if (!panel) return;
  panel->ShowBlockWidget(blocked);
  panel->SetBlockPause(blocked);
}

void CInvestigation::ApplyZoomFactor() {
  if (m_currentRoom) m_currentRoom->SetItemsAlpha(m_zoomFactor);
}

bool CInvestigation::RunDueEventsAfterModal() {
  const int32_t back = m_state;
  // The room may still be left: what the case keeper kept before the passage stays the save of it.
  m_afterPassage = true;
  while (m_state == back && RunNextEvent()) {
  }
  m_afterPassage = false;
  return m_state == back;
}

bool CInvestigation::IsPassageState(int32_t state) {
  return state == InvPhoneCall || state == InvPersonagesDialog || state == InvComics || state == InvFlash ||
         state == InvClip || state == InvCompleteEffect;
}

bool CInvestigation::BringToMenuForClose() {
  if (!m_dialogs) return m_state == InvMenu;
  CInGameDialogs& dialogs = *m_dialogs;
  // The dialog answered as by the player, and the answer taken as FrameMove takes it.
  auto answer = [this](CDialogBase& dialog, int32_t result) {
    dialog.SetResult(result);
    FrameMove(0.0f);
  };
  // Each step closes one window the way its answer does in FrameMove; a dialog may return to another.
  for (int step = 0; step < 32 && m_state != InvMenu; ++step) {
    const int32_t before = m_state;
    switch (m_state) {
      case InvPlaying:
      case InvInDockets:
      case InvInCards:
      case InvOnMap:
        OpenMenu();
        break;
      case InvPaused:
        SetPause(false);
        break;
      case InvHelp:
        CloseModal();
        break;
      case InvZoomIn:
        m_zoomFactor = 1.0f;
        FrameMove(0.0f);
        break;
      case InvZoomOut:
        m_zoomFactor = 0.0f;
        FrameMove(0.0f);
        break;
      case InvCollectedItem:
        answer(dialogs.GetPickItem(), DialogHidden);
        break;
      case InvCollectedEvidence:
        answer(dialogs.GetPickEvidence(), DialogHidden);
        break;
      case InvCardDialog:
        answer(dialogs.GetInvCard(), DialogYes);
        break;
      case InvItemIdent:
        answer(dialogs.GetItemIdent(), DialogYes);
        break;
      case InvEventForItem:
        answer(dialogs.GetEventForItem(), DialogYes);
        break;
      case InvSearchFinished:
        answer(dialogs.GetSearchFinish(), DialogYes);
        break;
      case InvLocationFinished:
        answer(dialogs.GetLocFinish(), DialogYes);
        break;
      case InvSolveConfirm:
        answer(dialogs.GetYesNo(), DialogNo);
        break;
      case InvClickWarning:
        answer(dialogs.GetWarningMessage(), DialogYes);
        break;
      case InvTip:
        dialogs.GetTipManager().HideBalloon();
        FrameMove(0.0f);
        break;
      case InvHintTargeting:
        if (CDialogSpyGamePanel* panel = GetPanel()) {
          panel->SetHintTargeting(false);
          panel->SetResult(PanelHintTargetingEnded);
        }
        FrameMove(0.0f);
        break;
      case InvTimeIsOver:
      case InvChooseMode:
      case InvQuitConfirm:
        // Back to play with the clock run out: continuing asks again.
        dialogs.GetTimeIsOver().Hide();
        dialogs.GetChooseMode().Hide();
        dialogs.GetYesNo().Hide();
        BlockPanel(false);
        m_state = m_savedState;
        break;
      default:  // a passage, the end of the case, or a state of the life cycle
        return false;
    }
    if (m_state == before) return false;
  }
  return m_state == InvMenu;
}
