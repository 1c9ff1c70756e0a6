// "InvestigationClose": the investigation exits its room (noting evidence-box items left unopened).
// No keys of its own; Location, NotInCloseUp and Personage are not used, so it runs in any room.
#pragma once
#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EInvestigationClose : public EventKind<EInvestigationClose> {
 public:
  static const char* GetClassStaticName() { return "InvestigationClose"; }
  static const bool ms_registered;

  // Owner and manager, then the base keys' modes: Location 0, NotInCloseUp 0, Personage 0.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override;
};

}  // namespace SpyEvents
