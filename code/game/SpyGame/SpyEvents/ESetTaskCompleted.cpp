/*
 * Reads SetTaskCompleted: the base conditions, then TaskItem and ActionType (each logged when
 * missing and left empty), the optional Sound, and AddScore, which defaults to 0.
 */
#include "game/SpyGame/SpyEvents/ESetTaskCompleted.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool ESetTaskCompleted::ms_registered = ESetTaskCompleted::RegisterClass();

void ESetTaskCompleted::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_taskItem = ReadStringKey(ini, "TaskItem", ModeRequired, "");
  m_actionType = ReadStringKey(ini, "ActionType", ModeRequired, "");
  m_sound = ReadStringKey(ini, "Sound", ModeOptional, "");
  m_addScore = ReadIntKey(ini, "AddScore", ModeOptional, 0);
}

}  // namespace SpyEvents
