/*
 * Registers the MagicStarsChanger kind. Init switches off three shared keys, and reading takes the
 * required Items list, then an optional show flag and score.
 */
#include "game/SpyGame/SpyEvents/EMagicStarsChanger.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EMagicStarsChanger::ms_registered = EMagicStarsChanger::RegisterClass();

void EMagicStarsChanger::Init(CInvestigation* owner, CSpyEventsManager* manager) {
  CSpyEventBase::Init(owner, manager);
  SetKeyMode(KeyLocation, ModeNotUsed);
  SetKeyMode(KeyNotInCloseUp, ModeNotUsed);
  SetKeyMode(KeyWaitCloseMessage, ModeNotUsed);
}

void EMagicStarsChanger::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  if (!m_owner) return;
  ReadListKey(ini, "Items", ModeRequired, m_items);
  m_showStars = ReadIntKey(ini, "ShowStars", ModeOptional, 0) != 0;
  // AddScore defaults to 0, so a missing key adds no score.
  m_addScore = ReadIntKey(ini, "AddScore", ModeOptional, 0);
}

}  // namespace SpyEvents
