#include "game/SpyGame/SpyEvents/EJumpToRoom.h"

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EJumpToRoom::ms_registered = EJumpToRoom::RegisterClass();

void EJumpToRoom::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_jumpRoomName = ReadStringKey(ini, "JumpRoomName", ModeRequired, "");
  m_closeUpMode = ReadIntKey(ini, "CloseUpMode", ModeOptional, 0) != 0;
  m_backDisable = ReadIntKey(ini, "BackDisable", ModeOptional, 0) != 0;
  m_mapDisable = ReadIntKey(ini, "MapDisable", ModeOptional, 0) != 0;
  // A close-up keeps the way back that BackDisable takes away; both stay as written.
  if (m_closeUpMode && m_backDisable)
    a_log("%s. Warning, parameter 'CloseUpMode' conflict with 'BackDisable'!",
          "SpyEvents::EJumpToRoom::ReadFromIniFile");
}

}  // namespace SpyEvents
