// A room's save block.
#include "game/SpyGame/Rooms/RoomBase.h"

void CRoomBase::Serialize(aSerialize::aSerializeUnit&, uint8_t) {}

void CRoomBase::SerializeBase(aSerialize::aSerializeUnit&, uint8_t) {}

void CRoomBase::SerializeFlags(aSerialize::aSerializeUnit&) {}

void CRoomBase::SerializeItemManager(aSerialize::aSerializeUnit&) {}

void CRoomBase::SerializeHintedNames(aSerialize::aSerializeUnit&) {}
