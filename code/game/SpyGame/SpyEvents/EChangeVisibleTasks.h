// "ChangeVisibleTasks": the current personage hides and shows investigation tasks (by name) and
// hidden-object tasks (room ":" task, kept as written), in the order hide and show investigation tasks,
// hide and show room tasks; shown tasks move to the bottom with MoveShowTaskToBottom. Values only.
#pragma once
#include <string>
#include <vector>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EChangeVisibleTasks : public EventKind<EChangeVisibleTasks> {
 public:
  static const char* GetClassStaticName() { return "ChangeVisibleTasks"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::vector<std::string>& GetHideRoomTasks() const { return m_hideRoomTasks; }
  const std::vector<std::string>& GetShowRoomTasks() const { return m_showRoomTasks; }
  const std::vector<std::string>& GetHideInvTasks() const { return m_hideInvTasks; }
  const std::vector<std::string>& GetShowInvTasks() const { return m_showInvTasks; }
  bool IsMoveShowTaskToBottom() const { return m_moveShowTaskToBottom; }

 private:
  std::vector<std::string> m_hideRoomTasks;
  std::vector<std::string> m_showRoomTasks;
  std::vector<std::string> m_hideInvTasks;
  std::vector<std::string> m_showInvTasks;
  bool m_moveShowTaskToBottom = false;
};

}  // namespace SpyEvents
