// "SearchFinish": the search-finished dialog shows TextId; when it closes, IsGoToMap goes to the global
// map. Location is required and NotInCloseUp not used. Values only; the investigation waits for the
// dialog.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class ESearchFinish : public EventKind<ESearchFinish> {
 public:
  static const char* GetClassStaticName() { return "SearchFinish"; }
  static const bool ms_registered;

  // Owner and manager, then the base keys' modes: Location 2, NotInCloseUp 0.
  void Init(CInvestigation* owner, CSpyEventsManager* manager) override;
  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetTextId() const { return m_textId; }
  bool IsGoToMap() const { return m_isGoToMap; }

 private:
  std::string m_textId;
  bool m_isGoToMap = false;
};

}  // namespace SpyEvents
