// "ShowMessage": the message dialog shows TextId (in the event's text group) and closes itself; the
// score grows by AddScore. Values only; the investigation carries the event out.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EShowMessage : public EventKind<EShowMessage> {
 public:
  static const char* GetClassStaticName() { return "ShowMessage"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetTextId() const { return m_textId; }
  int32_t GetAddScore() const { return m_addScore; }

 private:
  std::string m_textId;
  int32_t m_addScore = 0;
};

}  // namespace SpyEvents
