/*
 * Registers the AddISpyToTask kind at static start-up and reads its required count after the
 * shared event keys.
 */
#include "game/SpyGame/SpyEvents/EAddISpyToTask.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EAddISpyToTask::ms_registered = EAddISpyToTask::RegisterClass();

void EAddISpyToTask::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_iSpyCount = ReadIntKey(ini, "ISpyCount", ModeRequired, 0);
}

}  // namespace SpyEvents
