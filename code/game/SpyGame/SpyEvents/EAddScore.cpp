/*
 * Registers the AddScore kind at static start-up and reads its required score increment after the
 * shared event keys.
 */
#include "game/SpyGame/SpyEvents/EAddScore.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EAddScore::ms_registered = EAddScore::RegisterClass();

void EAddScore::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_addScore = ReadIntKey(ini, "AddScore", ModeRequired, 0);
}

}  // namespace SpyEvents
