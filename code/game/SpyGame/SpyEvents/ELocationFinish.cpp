/*
 * Registers the LocationFinish kind; reads an optional text id and two optional map flags after
 * the base keys.
 */
#include "game/SpyGame/SpyEvents/ELocationFinish.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool ELocationFinish::ms_registered = ELocationFinish::RegisterClass();

void ELocationFinish::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_textId = ReadStringKey(ini, "TextId", ModeOptional, "");
  // DisableOnMap defaults to on; only an explicit 0 keeps the location enabled.
  m_disableOnMap = ReadIntKey(ini, "DisableOnMap", ModeOptional, 1) != 0;
  m_hideOnMap = ReadIntKey(ini, "HideOnMap", ModeOptional, 0) != 0;
}

}  // namespace SpyEvents
