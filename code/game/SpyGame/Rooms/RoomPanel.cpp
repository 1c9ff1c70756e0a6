// What a room asks of the game panel and the message dialog of the in-game dialog set.
#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Rooms/RoomBase.h"

// The panel is reached through the dialog set, so a room without one gets null here, and each
// panel method below then returns false or does nothing.
CDialogSpyGamePanel* CRoomBase::GetPanel() const { return m_dialogs ? &m_dialogs->GetPanel() : nullptr; }

bool CRoomBase::IsPointOverPanel(int x, int y) const {
  const CDialogSpyGamePanel* panel = GetPanel();
  return panel && panel->IsPointOverPanel(x, y);
}

bool CRoomBase::IsPointInShownMessage(int x, int y) const {
  return m_dialogs && m_dialogs->IsPointInShownMessage(x, y);
}

bool CRoomBase::IsPanelHintTargeting() const {
  const CDialogSpyGamePanel* panel = GetPanel();
  return panel && panel->IsHintTargeting();
}

// The block widget and the block pause follow the same flag, so they are always switched on and
// off together.
void CRoomBase::SetPanelBlocked(bool blocked) {
  CDialogSpyGamePanel* panel = GetPanel();
  if (!panel) return;
  panel->ShowBlockWidget(blocked);
  panel->SetBlockPause(blocked);
}

void CRoomBase::SetPanelRoomTasks(const std::string& roomTaskText, const RoomTaskList& tasks, bool hasTasks) {
  // The room adds its own name to the call, and the panel receives the task list by address.
  if (CDialogSpyGamePanel* panel = GetPanel()) panel->SetRoomTasks(roomTaskText, &tasks, m_roomName, hasTasks);
}
