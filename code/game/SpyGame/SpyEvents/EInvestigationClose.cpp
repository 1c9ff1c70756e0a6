/*
 * Registers the InvestigationClose kind; its Init only switches three shared keys off after the
 * base Init, and it reads no keys of its own.
 */
#include "game/SpyGame/SpyEvents/EInvestigationClose.h"

namespace SpyEvents {

const bool EInvestigationClose::ms_registered = EInvestigationClose::RegisterClass();

void EInvestigationClose::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  CSpyEventBase::Init(owner, manager);
  SetKeyMode(KeyLocation, ModeNotUsed);
  SetKeyMode(KeyNotInCloseUp, ModeNotUsed);
  SetKeyMode(KeyPersonage, ModeNotUsed);
}

}  // namespace SpyEvents
