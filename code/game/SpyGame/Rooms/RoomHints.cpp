// The hint button's candidates, running hints with their stars, and Solve.
#include "game/SpyGame/Rooms/RoomBase.h"

void CRoomBase::Solve() {}

void CRoomBase::UseHint(const std::string&) {}

bool CRoomBase::CanShowHint() { return m_runningHints.empty() && !m_hintLists.IsEmpty(); }

void CRoomBase::ShowHintForItem(const std::string&) {}

void CRoomBase::StopHintForItem(CSpyItem* item) { m_runningHints.erase(item); }

void CRoomBase::RebuildHintList() { m_hintLists.Clear(); }

void CRoomBase::CollectHintItems(const RoomTaskList&, bool, bool, bool) {}

void CRoomBase::RenderHintStars() {}
