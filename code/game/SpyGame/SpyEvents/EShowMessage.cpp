/*
 * Reads ShowMessage: the base conditions, then the required TextId (logged and left empty when
 * missing) and AddScore, which is 0 when absent.
 */
#include "game/SpyGame/SpyEvents/EShowMessage.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EShowMessage::ms_registered = EShowMessage::RegisterClass();

void EShowMessage::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_textId = ReadStringKey(ini, "TextId", ModeRequired, "");
  m_addScore = ReadIntKey(ini, "AddScore", ModeOptional, 0);
}

}  // namespace SpyEvents
