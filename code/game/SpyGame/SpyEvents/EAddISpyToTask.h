// "AddISpyToTask": the current personage draws ISpyCount further hidden-object tasks for the current
// room, which then updates for the personage. Values only; the investigation carries the event out.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EAddISpyToTask : public EventKind<EAddISpyToTask> {
 public:
  static const char* GetClassStaticName() { return "AddISpyToTask"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  int32_t GetISpyCount() const { return m_iSpyCount; }

 private:
  int32_t m_iSpyCount = 0;
};

}  // namespace SpyEvents
