// What a room asks of the game panel and the message dialog of the in-game dialog set.
#include "game/SpyGame/Rooms/RoomBase.h"

bool CRoomBase::IsPointOverPanel(int, int) const { return false; }

bool CRoomBase::IsPointInShownMessage(int, int) const { return false; }

bool CRoomBase::IsPanelHintTargeting() const { return false; }

void CRoomBase::SetPanelBlocked(bool) {}

void CRoomBase::SetPanelRoomTasks(const std::string&, const RoomTaskList&, bool) {}
