// "DelFromInventory": each item named in DelItems leaves the current personage's inventory. Values
// only; the investigation carries the event out.
#pragma once
#include <string>
#include <vector>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EDelFromInventory : public EventKind<EDelFromInventory> {
 public:
  static const char* GetClassStaticName() { return "DelFromInventory"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::vector<std::string>& GetDelItems() const { return m_delItems; }

 private:
  std::vector<std::string> m_delItems;
};

}  // namespace SpyEvents
