// "PersonagesDialog": a conversation TextIdPrefix between the current personage and those of
// DialogWithPersonages. Values only; the investigation waits while it runs.
#pragma once
#include <string>
#include <vector>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EPersonagesDialog : public EventKind<EPersonagesDialog> {
 public:
  static const char* GetClassStaticName() { return "PersonagesDialog"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::vector<std::string>& GetDialogWithPersonages() const { return m_dialogWithPersonages; }
  const std::string& GetTextIdPrefix() const { return m_textIdPrefix; }

 private:
  std::vector<std::string> m_dialogWithPersonages;
  std::string m_textIdPrefix;
};

}  // namespace SpyEvents
