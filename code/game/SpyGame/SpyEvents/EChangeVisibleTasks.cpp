/*
 * Registers the ChangeVisibleTasks kind. Reading takes four optional task-name lists and one
 * optional flag after the base event keys, so an event may hide or show nothing.
 */
#include "game/SpyGame/SpyEvents/EChangeVisibleTasks.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EChangeVisibleTasks::ms_registered = EChangeVisibleTasks::RegisterClass();

void EChangeVisibleTasks::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  ReadListKey(ini, "HideRoomTasks", ModeOptional, m_hideRoomTasks);
  ReadListKey(ini, "ShowRoomTasks", ModeOptional, m_showRoomTasks);
  ReadListKey(ini, "HideInvTasks", ModeOptional, m_hideInvTasks);
  ReadListKey(ini, "ShowInvTasks", ModeOptional, m_showInvTasks);
  // Any nonzero value turns the flag on; the default is off.
  m_moveShowTaskToBottom = ReadIntKey(ini, "MoveShowTaskToBottom", ModeOptional, 0) != 0;
}

}  // namespace SpyEvents
