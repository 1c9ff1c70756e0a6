/*
 * Reads the PlayFlash event's section: the base conditions, then FlashFile (logged when missing
 * and left empty) and the optional MusicName.
 */
#include "game/SpyGame/SpyEvents/EPlayFlash.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EPlayFlash::ms_registered = EPlayFlash::RegisterClass();

void EPlayFlash::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_flashFile = ReadStringKey(ini, "FlashFile", ModeRequired, "");
  m_musicName = ReadStringKey(ini, "MusicName", ModeOptional, "");
}

}  // namespace SpyEvents
