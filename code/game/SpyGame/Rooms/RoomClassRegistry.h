// Room classes made by name: the process-wide map from a room class name (exact text, as room.ini's
// [Room] Class gives it) to a factory of new rooms of that class, owned by the caller. Every room class
// registers itself during static initialisation under its static class name ("RoomBase",
// "EvidenceBox", ...); looking classes up through the two functions below links every room class into
// the program. Main thread only after start-up.
#pragma once
#include <memory>
#include <string>

#include "ox2k/util/a_classRegistry.h"

class CRoomBase;

using RoomClassRegistry = aClassRegistry<CRoomBase>;

// True when a room class of that name is registered.
bool IsRoomClassRegistered(const std::string& className);
// A new, constructed room of that class; null when the class is not registered or its factory made none.
std::shared_ptr<CRoomBase> CreateRoomOfClass(const std::string& className);
