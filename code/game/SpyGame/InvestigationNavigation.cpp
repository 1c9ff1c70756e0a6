// Moving between the rooms of an investigation: doors, close-ups with their back stack, the global
// map, the evidence box, the cards room and its card dialog, and the choice of the current personage.
#include <algorithm>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/GlobalMap.h"
#include "game/SpyGame/Rooms/InvCards.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "ox2k/core/a_log.h"

// Returns false without touching the current room when there is no rooms manager, no room of that
// name, or the room is already current; HandleRoomResult relies on that false to enter again the
// room that gave the target. The name "_BACK" is not a room: it zooms out and always counts as a
// jump.
bool CInvestigation::JumpToRoom(const std::string& name, bool zoom) {
  if (name == "_BACK") {
    ZoomOut();
    return true;
  }
  if (!m_roomsManager) return false;
  CRoomBase* room = m_roomsManager->GetRoom(name);
  if (!room || room == m_currentRoom) return false;

  // The old room leaves before the new one enters, so at no point are two rooms entered at once.
  CRoomBase* old = m_currentRoom;
  if (old) old->Leave();
  if (m_dialogs) m_dialogs->GetDialogMessage().Hide();
  m_currentRoom = room;
  // Every room's enter parameter is 0: the new room enters without an entry item.
  room->Enter(nullptr);

  CDialogSpyGamePanel* panel = GetPanel();
  // A close-up pushes the old room onto the back stack and starts the zoom from 0 with the panel
  // blocked. The zoom-in sound plays only when the room has no entry sound of its own.
  if (zoom) {
    if (room == m_globalMap)
      a_log("%s: %s %s", "CInvestigation::JumpToRoom", "currRoom != globalMap", a_sourcePos(__FILE__, __LINE__));
    if (panel) panel->SetControlEnabled(CDialogSpyGamePanel::Map, false);
    if (old) m_backStack.push_back(old);
    if (!room->GetSoundOnEntry()) PlaySound(m_soundZoomIn);
    m_zoomFactor = 0.0f;
    ApplyZoomFactor();
    BlockPanel(true);
    m_state = InvZoomIn;
  } else {
    UpdatePanelButtons();
    // Leaving the map through a location: that room becomes the last location and play resumes
    // unpaused. The map button is re-enabled only when the map is allowed and a map exists.
    if (m_state == InvOnMap) {
      m_lastLocation = room->GetName();
      if (panel && m_mapAllowed && m_globalMap) panel->SetControlEnabled(CDialogSpyGamePanel::Map, true);
      m_state = InvPlaying;
      if (panel) panel->SetPause(false);
    } else {
      if (panel) panel->ResetBonusLogo();
      // If m_globalMap is not a CGlobalMap the cast gives null and the last location stays
      // unchanged; otherwise it changes only for rooms the map lists as locations.
      auto* map = dynamic_cast<CGlobalMap*>(m_globalMap);
      if (map && map->IsLocation(room->GetName())) m_lastLocation = room->GetName();
    }
  }
  RunNextEvent();
  return true;
}

void CInvestigation::ZoomOut() {
  // Without a global map an empty back stack has nowhere to go: the room stays as it is.
  if (m_backStack.empty() && !m_globalMap) return;
  if (m_dialogs) m_dialogs->GetDialogMessage().Hide();
  CRoomBase* room = m_currentRoom;
  if (room) {
    room->Leave();
    PlaySound(room->GetSoundOnBack() ? room->GetSoundOnBack() : m_soundZoomOut);
  } else {
    PlaySound(m_soundZoomOut);
  }
  if (m_backStack.empty()) {
    GoToGlobalMap();
    return;
  }
  // The evidence box and the cards room are no close-ups: the room below returns at the next frame.
  const bool special = room && (room == m_cardsRoom || room == m_evidenceBox);
  // The zoom starts at 1 and runs back toward the room below. The evidence box and the cards room
  // start at 0 instead.
  m_zoomFactor = special ? 0.0f : 1.0f;
  ApplyZoomFactor();
  BlockPanel(true);
  CDialogSpyGamePanel* panel = GetPanel();
  // With a single entry left on the stack the back button is hidden before the zoom-out runs.
  if (panel && m_backStack.size() == 1) panel->SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, false);
  m_state = InvZoomOut;
}

// The back stack is cleared, so UpdatePanelButtons hides the back button. The map is entered
// paused, with the evidence and clue buttons enabled when those rooms exist.
void CInvestigation::GoToGlobalMap() {
  if (!m_globalMap) return;
  m_backStack.clear();
  if (m_currentRoom) m_currentRoom->Leave();
  m_currentRoom = m_globalMap;
  m_globalMap->Enter(nullptr);
  UpdatePanelButtons();
  if (m_dialogs) m_dialogs->GetDialogMessage().Hide();
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetControlEnabled(CDialogSpyGamePanel::Map, false);
    if (m_evidenceBox) panel->SetControlEnabled(CDialogSpyGamePanel::Evidences, true);
    if (m_cardsRoom) panel->SetControlEnabled(CDialogSpyGamePanel::Clues, true);
    panel->SetPause(true);
  }
  m_state = InvOnMap;
}

// Only the playing and map states push the room they leave. Switching between the evidence box and
// the cards room therefore replaces the top without stacking, and one zoom-out returns to the room
// opened before either of them.
bool CInvestigation::OpenDocketsRoom() {
  if (!m_evidenceBox) return false;
  if (m_state != InvPlaying && m_state != InvOnMap && m_state != InvReset && m_state != InvInCards) return false;
  if ((m_state == InvPlaying || m_state == InvOnMap) && m_currentRoom) m_backStack.push_back(m_currentRoom);
  if (m_currentRoom) m_currentRoom->Leave();
  m_currentRoom = m_evidenceBox;
  m_evidenceBox->Enter(nullptr);
  UpdatePanelButtons();
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetControlEnabled(CDialogSpyGamePanel::Evidences, false);
    if (m_cardsRoom) panel->SetControlEnabled(CDialogSpyGamePanel::Clues, true);
  }
  m_state = InvInDockets;
  return true;
}

// Mirrors OpenDocketsRoom with the roles swapped. The cards room also pauses the panel, and it
// re-enables the evidence button.
bool CInvestigation::OpenInvCards() {
  if (!m_cardsRoom) return false;
  if (m_state != InvPlaying && m_state != InvOnMap && m_state != InvReset && m_state != InvInDockets) return false;
  if ((m_state == InvPlaying || m_state == InvOnMap) && m_currentRoom) m_backStack.push_back(m_currentRoom);
  if (m_currentRoom) m_currentRoom->Leave();
  m_currentRoom = m_cardsRoom;
  m_cardsRoom->Enter(nullptr);
  UpdatePanelButtons();
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    if (m_evidenceBox) panel->SetControlEnabled(CDialogSpyGamePanel::Evidences, true);
    panel->SetPause(true);
  }
  m_state = InvInCards;
  return true;
}

// Fails, and logs, when the cards room is not a CInvCards or has no image for the name. On that
// false the caller puts the item straight into the inventory.
bool CInvestigation::ShowInvCard(const std::string& name) {
  auto* cards = dynamic_cast<CInvCards*>(m_cardsRoom);
  aImage* image = cards ? cards->GetCardImage(name) : nullptr;
  if (!image || !m_dialogs) {
    a_log("CInvestigation:ShowInvCard(). Not find investigation card '%s'.", name.c_str());
    return false;
  }
  BlockPanel(true);
  CDialogInvCard& dialog = m_dialogs->GetInvCard();
  dialog.SetImage(image);
  dialog.Show();
  m_savedState = m_state;
  m_state = InvCardDialog;
  return true;
}

// A name missing from the active list is only logged, and the selection stays as it was. Otherwise
// the panel and the message dialog are rebound to the new personage's inventory, tasks and icon.
void CInvestigation::SelectPersonage(const std::string& name) {
  const std::vector<std::string>* active = m_personagesManager ? &m_personagesManager->GetActivePersonages() : nullptr;
  if (!active || std::find(active->begin(), active->end(), name) == active->end()) {
    a_log("CInvestigation:SelectPersonage: not find '%s' in active personages list!", name.c_str());
    return;
  }
  m_personagesManager->SelectPersonage(name);
  CPersonage* personage = GetCurrentPersonage();
  if (!personage) return;
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetPersonage(name);
    panel->SetInventory(&personage->GetInventory());
    panel->SetPersonageTasks(personage->GetInvTaskText(), &personage->GetInvTasks(), m_name);
  }
  if (m_dialogs) m_dialogs->GetDialogMessage().SetPersonageIcon(name);
}

// The back button is visible exactly when the stack is non-empty. Solve and the photos appear only
// in puzzle rooms. The debug outline is cleared and the zoom is reset to 1, so a caller that wants
// a zoom must set the factor afterwards, as JumpToRoom's close-up path does.
void CInvestigation::UpdatePanelButtons() {
  if (CDialogSpyGamePanel* panel = GetPanel()) {
    panel->SetControlVisible(CDialogSpyGamePanel::BackBtnPanel, !m_backStack.empty());
    const bool solvable = m_currentRoom && m_currentRoom->IsEnabled().isPuzzle;
    panel->SetControlVisible(CDialogSpyGamePanel::Solve, solvable);
    panel->SetControlVisible(CDialogSpyGamePanel::PersonagesFotos, solvable);
    panel->SetPause(false);
  }
  m_debugOutline.clear();
  m_zoomFactor = 1.0f;
  ApplyZoomFactor();
}
