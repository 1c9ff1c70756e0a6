// "LocationFinish": the location-finished dialog shows TextId; the current location is disabled
// (DisableOnMap) or hidden (HideOnMap) on the global map. Values only; the investigation waits for the
// dialog.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class ELocationFinish : public EventKind<ELocationFinish> {
 public:
  static const char* GetClassStaticName() { return "LocationFinish"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetTextId() const { return m_textId; }
  bool IsDisableOnMap() const { return m_disableOnMap; }
  bool IsHideOnMap() const { return m_hideOnMap; }

 private:
  std::string m_textId;
  bool m_disableOnMap = true;
  bool m_hideOnMap = false;
};

}  // namespace SpyEvents
