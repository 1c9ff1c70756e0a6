// Room classes made by name.
#include "game/SpyGame/Rooms/RoomBase.h"

bool CRoomBase::RegisterClass() { return false; }
