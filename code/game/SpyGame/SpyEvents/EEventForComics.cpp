/*
 * Registers the EventForComics kind; reading takes the required comic name, then optional music
 * that defaults to an empty string.
 */
#include "game/SpyGame/SpyEvents/EEventForComics.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EEventForComics::ms_registered = EEventForComics::RegisterClass();

void EEventForComics::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_comicsName = ReadStringKey(ini, "ComicsName", ModeRequired, "");
  m_comicsMusic = ReadStringKey(ini, "ComicsMusic", ModeOptional, "");
}

}  // namespace SpyEvents
