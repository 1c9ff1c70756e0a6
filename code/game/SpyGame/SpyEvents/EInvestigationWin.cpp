/*
 * Registers the InvestigationWin kind. Init switches off the same three shared keys as
 * InvestigationClose, and reading adds two optional flags that default to off.
 */
#include "game/SpyGame/SpyEvents/EInvestigationWin.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EInvestigationWin::ms_registered = EInvestigationWin::RegisterClass();

void EInvestigationWin::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  CSpyEventBase::Init(owner, manager);
  SetKeyMode(KeyLocation, ModeNotUsed);
  SetKeyMode(KeyNotInCloseUp, ModeNotUsed);
  SetKeyMode(KeyPersonage, ModeNotUsed);
}

void EInvestigationWin::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  // Any nonzero integer counts as true for either flag.
  m_isEndGame = ReadIntKey(ini, "IsEndGame", ModeOptional, 0) != 0;
  m_isGoToMap = ReadIntKey(ini, "IsGoToMap", ModeOptional, 0) != 0;
}

}  // namespace SpyEvents
