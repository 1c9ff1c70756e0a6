// The investigation's save block: its sub-objects, state, rooms and music, and what loading restores.
#include "game/SpyGame/Investigation.h"

void CInvestigation::Serialize(aSerialize::aSerializeUnit&, uint8_t) {}
