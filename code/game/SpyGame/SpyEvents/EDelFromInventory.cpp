/*
 * Registers the DelFromInventory kind; after the base event keys it reads the required DelItems
 * list of item names.
 */
#include "game/SpyGame/SpyEvents/EDelFromInventory.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EDelFromInventory::ms_registered = EDelFromInventory::RegisterClass();

void EDelFromInventory::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  ReadListKey(ini, "DelItems", ModeRequired, m_delItems);
}

}  // namespace SpyEvents
