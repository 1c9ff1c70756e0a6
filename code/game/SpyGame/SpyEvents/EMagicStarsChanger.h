// "MagicStarsChanger": the magic stars of each item of Items (room ":" item) are shown or hidden
// (ShowStars); the score grows by AddScore. Location, NotInCloseUp and WaitCloseMessage are not used.
// Values only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EMagicStarsChanger : public EventKind<EMagicStarsChanger> {
 public:
  static const char* GetClassStaticName() { return "MagicStarsChanger"; }
  static const bool ms_registered;

  // Owner and manager, then the base keys' modes: Location 0, NotInCloseUp 0, WaitCloseMessage 0.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override;
  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::vector<std::string>& GetItems() const { return m_items; }
  bool IsShowStars() const { return m_showStars; }
  int32_t GetAddScore() const { return m_addScore; }

 private:
  std::vector<std::string> m_items;
  bool m_showStars = false;
  int32_t m_addScore = 0;
};

}  // namespace SpyEvents
