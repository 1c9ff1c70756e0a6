// What the play update does with the player's actions: the game panel's buttons, the result of the
// room's frame (a door, a close-up, a special item collected), wrong clicks in a search room, dragging
// items between the cursor and the inventory strip, and the debug command channel.
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Inventory.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PlayMouse.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/TipNames.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/player/GameIni.h"
#include "game/player/Profile.h"
#include "ox2k/core/a_localeServer.h"

namespace {

// The message the debug channel arrives with: the first number free for the program's own messages.
constexpr uint32_t DebugMessage = 1024;
// Penalties of ten wrong clicks: seconds off the Timed clock and the length of the clock's pulse.
constexpr float WrongClickTimePenalty = -60.0f;
constexpr float WrongClickClockWarning = 5.0f;
// The collected evidence's box is this much larger than the item.
constexpr int EvidenceBoxMargin = 12;

// The item's rounded size centred in the rectangle, each half truncated toward zero.
void placeCentred(CSpyItem& item, const aRect& rect) {
  const int x = rect.x + rect.width / 2 - item.GetWidthRounded() / 2;
  const int y = rect.y + rect.height / 2 - item.GetHeightRounded() / 2;
  item.SetPos({float(x), float(y)}, true);
}

}  // namespace

// ---- Panel buttons ----

bool CInvestigation::HandlePanelButtons() {
  CDialogSpyGamePanel* panel = GetPanel();
  if (!panel) return true;
  const int32_t result = panel->GetState();
  if (result < PanelBack) return true;
  // A result is read once: the window's next drawing would set the state back as well.
  panel->SetResult(panel->IsVisible() ? PanelShown : 1);

  switch (result) {
    case PanelBack:
      ZoomOut();
      break;
    case PanelMap:
      GoToGlobalMap();
      break;
    case PanelMenu:
      OpenMenu();
      return false;
    case PanelClues:
      OpenInvCards();
      break;
    case PanelEvidences:
      OpenDocketsRoom();
      break;
    case PanelHintTargetChosen:
      if (m_currentRoom) m_currentRoom->UseHint(std::string());
      break;
    case PanelSolve:
      BlockPanel(true);
      if (m_dialogs) m_dialogs->GetYesNo().ShowText("solve_confirm", "");
      m_savedState = m_state;
      m_state = InvSolveConfirm;
      break;
    case PanelClock:
      SetPause(true);
      break;
    case PanelHint:
      if (HasISpyTasks(m_currentRoom)) {
        panel->SetHintTargeting(true);
        m_savedState = m_state;
        m_state = InvHintTargeting;
        // The first targeting says what the eye is for: a line of the list is to be clicked.
        if (m_dialogs) m_dialogs->GetTipManager().ShowTip(TipNames::HintTargeting, -1, -1, std::wstring());
      } else {
        if (m_currentRoom) m_currentRoom->UseHint(std::string());
        const uint32_t hints = panel->GetHintsCount();
        panel->SetHintsCount(hints > 0 ? hints - 1 : 0);
      }
      return false;
    case PanelHelp:
      m_savedState = m_state;
      m_state = InvHelp;
      panel->SetPause(true);
      BlockPanel(true);
      break;
    default:  // the arrows belong to the inventory; 11 and 15 need nothing here
      break;
  }
  return true;
}

// ---- Room results ----

bool CInvestigation::HandleRoomResult(int32_t roomState, float dt) {
  CRoomBase* room = m_currentRoom;
  if (!room) return true;
  if (roomState == RoomDoorClicked || roomState == RoomCloseUpClicked) {
    const bool zoom = roomState == RoomCloseUpClicked;
    const std::string target = zoom ? room->TakeCloseUpTarget() : room->TakeDoorTarget();
    // The room left when it gave its target: a jump that fails enters it again, so play goes on.
    if (!JumpToRoom(target, zoom) && m_currentRoom == room && !room->IsEntered()) room->Enter(nullptr);
    return false;
  }
  if (roomState == RoomQuestCollected) {
    OnSpecialItemCollected();
    return false;
  }
  if (HasISpyTasks(room)) CountWrongClick(dt);
  return true;
}

void CInvestigation::OnSpecialItemCollected() {
  CRoomBase* room = m_currentRoom;
  if (!room) return;
  m_badClicks.clear();
  m_collectedItem = room->GetCollectedSpecialItem();
  CSpyItem* item = m_collectedItem;
  if (!item || !m_dialogs) {
    room->PutPickedItemToInventory();
    return;
  }
  const std::string name = item->GetName();
  std::string thinkId;
  std::string kind;
  if (CPersonage* personage = GetCurrentPersonage()) {
    personage->SetFocusedItem(name);
    thinkId = personage->GetThinkAboutItem(personage->GetFocus());
    kind = personage->GetClickUseText(personage->GetFocus());
  }
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->CollectBonusSymbol(name);

  if (room == m_cardsRoom || kind == "INVCARD") {
    // Without its card the item goes away at once rather than waiting in the room for ever.
    if (!ShowInvCard(name)) room->PutPickedItemToInventory();
    return;
  }
  if (kind == "EVIDENCE" || kind == "EVIDENCE_WT") {
    BlockPanel(true);
    CDialogPickEvidence& dialog = m_dialogs->GetPickEvidence();
    dialog.Show();
    std::wstring text;
    const aLocaleServer* locale = aLocaleServer::get();
    if (kind == "EVIDENCE_WT" && locale) {
      if (const std::wstring* found = locale->findString(thinkId, room->GetName())) text = *found;
    }
    dialog.SetContent(text, item->GetWidthRounded() + EvidenceBoxMargin, item->GetHeightRounded() + EvidenceBoxMargin);
    item->SetZoom(item->GetStartZoom(), false, true);
    placeCentred(*item, dialog.GetItemBoxRect());
    m_savedState = m_state;
    m_state = InvCollectedEvidence;
    return;
  }
  if (thinkId.empty() || kind == "COMMENT") {
    room->PutPickedItemToInventory();
    return;
  }
  CDialogPickItem& dialog = m_dialogs->GetPickItem();
  dialog.SetText(thinkId, room->GetName());
  BlockPanel(true);
  dialog.Show();
  placeCentred(*item, dialog.GetWindowRect());
  // The dialog draws the item itself.
  item->SetVisible(false);
  m_savedState = m_state;
  m_state = InvCollectedItem;
}

// ---- Wrong clicks ----

void CInvestigation::CountWrongClick(float dt) {
  for (float& age : m_badClicks) age += dt;
  m_badClicks.remove_if([](float age) { return age >= BadClickAge; });

  CRoomBase* room = m_currentRoom;
  const bool useful = room && room->TakeClickedFlag();
  if (useful || (room && room->GetPickedItem())) {
    m_badClicks.clear();
    m_tipEvents.ResetInactionTime();
    return;
  }
  const PlayMouse mouse = PlayMouse::Read();
  if (!mouse.clicked) return;
  CDialogSpyGamePanel* panel = GetPanel();
  if (panel && panel->IsPointOverPanel(mouse.x, mouse.y)) return;
  m_badClicks.push_back(0.0f);

  const bool carefree = Profile::Current().carefree;
  const uint32_t hints = panel ? panel->GetHintsCount() : 0;
  if (!m_clickWarningShown && m_badClicks.size() >= BadClickWarning) {
    const char* textId = nullptr;
    if (carefree)
      textId = "many_clicks_text_careefree";
    else if (hints != 0)
      textId = "many_clicks_text";
    if (textId && m_dialogs) {
      m_clickWarningShown = true;
      m_savedState = m_state;
      BlockPanel(true);
      CDialogWarningMessage& dialog = m_dialogs->GetWarningMessage();
      dialog.SetText(textId, "");
      dialog.Show();
      PlaySound(m_soundMultiClick);
      m_badClicks.clear();
      m_state = InvClickWarning;
    }
  }
  if (m_badClicks.size() >= BadClickPenalty) {
    if (panel && !carefree) {
      panel->AddTime(WrongClickTimePenalty);
      panel->StartClockWarning(WrongClickClockWarning);
    } else if (panel && hints != 0) {
      panel->UseHint();
    }
    PlaySound(m_soundMultiClick);
    m_badClicks.clear();
  }
}

// ---- Inventory drag and drop ----

void CInvestigation::HandleInventoryDragDrop() {
  CRoomBase* room = m_currentRoom;
  CPersonage* personage = GetCurrentPersonage();
  if (!room || !personage || !room->IsEnabled().hasInventory || room->GetState() == RoomQuestFlying) return;
  const PlayMouse mouse = PlayMouse::Read();
  if (!mouse.clicked) return;
  CInventory& inventory = personage->GetInventory();
  if (CSpyItem* picked = room->GetPickedItem()) {
    if (!picked->IsInventoryItem() || !inventory.IsPointInArea(mouse.x, mouse.y)) return;
    // A refused insertion leaves the item on the cursor rather than losing it.
    if (inventory.InsertItem(mouse.x, mouse.y, picked)) room->SetPickedItem(nullptr, nullptr, nullptr);
    return;
  }
  if (CSpyItem* taken = inventory.TakeItemAt(mouse.x, mouse.y)) room->SetPickedItem(taken, nullptr, nullptr);
}

// ---- Debug commands ----

int32_t CInvestigation::OnWindowMessage(uint32_t message, uintptr_t type, intptr_t character) {
  if (m_state != InvPlaying || message != DebugMessage) return 0;
  const CGameIni* gameIni = CGameIni::getSingleton();
  if (!gameIni || !gameIni->EnableCheatKeys) return 0;
  std::string& command = DebugCommand();
  switch (type) {
    case 0:
      command.clear();
      break;
    case 1:
      command.push_back(static_cast<char>(character));
      break;
    case 2:
      RunDebugCommand(command);
      break;
    default:
      break;
  }
  return 0;
}

void CInvestigation::RunDebugCommand(const std::string& command) {
  const size_t dot = command.find('.');
  const std::string roomName = command.substr(0, dot);
  const std::string itemName = dot == std::string::npos ? std::string() : command.substr(dot + 1);

  if (m_roomsManager && m_roomsManager->HasRoom(roomName)) {
    CRoomBase* room = m_roomsManager->GetRoom(roomName);
    CRoomBase* before = m_currentRoom;
    if (room != m_currentRoom) {
      if (room == m_globalMap)
        GoToGlobalMap();
      else if (room == m_evidenceBox)
        OpenDocketsRoom();
      else if (room == m_cardsRoom)
        OpenInvCards();
    }
    // Any other room opens as a close-up does, without the fade.
    if (m_currentRoom == before && room != m_currentRoom) {
      if (before) {
        m_backStack.push_back(before);
        before->Leave();
      }
      m_currentRoom = room;
      room->Enter(nullptr);
      UpdatePanelButtons();
    }
  }

  m_debugOutline.clear();
  if (!m_currentRoom) return;
  CSpyItemManager& items = m_currentRoom->GetItemManager();
  if (items.HasItem(itemName)) {
    m_debugOutline.push_back(items.GetItem(itemName));
    return;
  }
  if (const CSpyItemManager::ItemList* group = items.GetGroupItems(itemName))
    m_debugOutline.insert(m_debugOutline.end(), group->begin(), group->end());
  if (m_debugBlinkPhase == -1.0f) m_debugBlinkPhase = 0.0f;
}
