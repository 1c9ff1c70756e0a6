// "AddScore": the game panel's score grows by AddScore (not in a room without score). Values only; the
// investigation carries the event out.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EAddScore : public EventKind<EAddScore> {
 public:
  static const char* GetClassStaticName() { return "AddScore"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  int32_t GetAddScore() const { return m_addScore; }

 private:
  int32_t m_addScore = 0;
};

}  // namespace SpyEvents
