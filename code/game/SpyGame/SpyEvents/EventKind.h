// What every scripted event kind shares: the registry factory, the registration under the kind's
// registry name (the section name in _events.ini) and the class name the event reports.
//
// A kind derives EventKind<Kind>, names itself in GetClassStaticName and defines its own ms_registered
// flag in its .cpp as Kind::RegisterClass(), so it registers during static initialisation; the events
// manager reads the flags so that a static link keeps every kind. Kinds only read and hold values:
// the investigation carries an event out by its class name when it takes it. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/SpyEvents/SpyEventBase.h"

namespace SpyEvents {

template <class Kind>
class EventKind : public CSpyEventBase {
 public:
  // The registry factory: a constructed event of the kind.
  static std::shared_ptr<CSpyEventBase> Create() { return std::make_shared<Kind>(); }
  // Registers the factory under the kind's name; false (nothing changed) when the name was taken.
  static bool RegisterClass() { return EventClassRegistry::Get().Register(Kind::GetClassStaticName(), &Create); }

  std::string GetClassName() const override { return Kind::GetClassStaticName(); }
};

}  // namespace SpyEvents
