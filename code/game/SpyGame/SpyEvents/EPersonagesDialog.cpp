/*
 * Registers the PersonagesDialog kind and, after the base event keys, reads the required
 * DialogWithPersonages list and the required TextIdPrefix string.
 */
#include "game/SpyGame/SpyEvents/EPersonagesDialog.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EPersonagesDialog::ms_registered = EPersonagesDialog::RegisterClass();

void EPersonagesDialog::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  ReadListKey(ini, "DialogWithPersonages", ModeRequired, m_dialogWithPersonages);
  m_textIdPrefix = ReadStringKey(ini, "TextIdPrefix", ModeRequired, "");
}

}  // namespace SpyEvents
