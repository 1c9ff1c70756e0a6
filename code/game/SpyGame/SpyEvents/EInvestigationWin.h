// "InvestigationWin": the investigation is won: the investigation-complete effect plays (the final
// picture with IsEndGame), after going to the global map with IsGoToMap. Location, NotInCloseUp and
// Personage are not used, so it runs in any room. Values only.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EInvestigationWin : public EventKind<EInvestigationWin> {
 public:
  static const char* GetClassStaticName() { return "InvestigationWin"; }
  static const bool ms_registered;

  // Owner and manager, then the base keys' modes: Location 0, NotInCloseUp 0, Personage 0.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override;
  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  bool IsEndGame() const { return m_isEndGame; }
  bool IsGoToMap() const { return m_isGoToMap; }

 private:
  bool m_isEndGame = false;
  bool m_isGoToMap = false;
};

}  // namespace SpyEvents
