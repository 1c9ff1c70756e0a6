/*
 * Sets up and reads the SearchFinish event. Init changes two base key modes, and the base read
 * then enforces those modes; after that the kind's two optional keys are read.
 */
#include "game/SpyGame/SpyEvents/ESearchFinish.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool ESearchFinish::ms_registered = ESearchFinish::RegisterClass();

void ESearchFinish::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  CSpyEventBase::Init(owner, manager);
  // Must happen before ReadFromIniFile, because the base read takes each key's mode from
  // m_keyModes. A NotInCloseUp key in the section is then logged and read, but never tested.
  SetKeyMode(KeyLocation, ModeRequired);
  SetKeyMode(KeyNotInCloseUp, ModeNotUsed);
}

void ESearchFinish::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  m_textId = ReadStringKey(ini, "TextId", ModeOptional, "");
  // Any nonzero integer turns the map jump on; an absent key gives 0.
  m_isGoToMap = ReadIntKey(ini, "IsGoToMap", ModeOptional, 0) != 0;
}

}  // namespace SpyEvents
