/*
 * Registers the ChangePersonageInfo kind. Init switches off the shared WaitCloseMessage key, and
 * reading takes one optional personage plus three required strings after the base keys.
 */
#include "game/SpyGame/SpyEvents/EChangePersonageInfo.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EChangePersonageInfo::ms_registered = EChangePersonageInfo::RegisterClass();

void EChangePersonageInfo::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  CSpyEventBase::Init(owner, manager);
  SetKeyMode(KeyWaitCloseMessage, ModeNotUsed);
}

void EChangePersonageInfo::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  // A missing ForPersonage stays empty, which means the current personage.
  m_forPersonage = ReadStringKey(ini, "ForPersonage", ModeOptional, "");
  m_item = ReadStringKey(ini, "Item", ModeRequired, "");
  m_typeInfo = ReadStringKey(ini, "TypeInfo", ModeRequired, "");
  m_newInfo = ReadStringKey(ini, "NewInfo", ModeRequired, "");
}

}  // namespace SpyEvents
