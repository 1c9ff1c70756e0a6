// "SetTaskCompleted": the current personage sets TaskItem clicked, used or picked in its tasks
// (ActionType "Click", "Use" or "Pick", exact; other texts set nothing), Sound plays and the score
// grows by AddScore. ActionType is kept as written. Values only.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class ESetTaskCompleted : public EventKind<ESetTaskCompleted> {
 public:
  static const char* GetClassStaticName() { return "SetTaskCompleted"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetTaskItem() const { return m_taskItem; }
  const std::string& GetActionType() const { return m_actionType; }
  const std::string& GetSound() const { return m_sound; }
  int32_t GetAddScore() const { return m_addScore; }

 private:
  std::string m_taskItem;
  std::string m_actionType;
  std::string m_sound;
  int32_t m_addScore = 0;
};

}  // namespace SpyEvents
