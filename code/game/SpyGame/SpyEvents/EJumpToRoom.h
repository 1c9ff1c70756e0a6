// "JumpToRoom": the investigation goes to JumpRoomName, as a close-up over the current room with
// CloseUpMode; BackDisable empties the back stack, MapDisable forbids map jumps. Values only.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EJumpToRoom : public EventKind<EJumpToRoom> {
 public:
  static const char* GetClassStaticName() { return "JumpToRoom"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetJumpRoomName() const { return m_jumpRoomName; }
  bool IsCloseUpMode() const { return m_closeUpMode; }
  bool IsBackDisable() const { return m_backDisable; }
  bool IsMapDisable() const { return m_mapDisable; }

 private:
  std::string m_jumpRoomName;
  bool m_closeUpMode = false;
  bool m_backDisable = false;
  bool m_mapDisable = false;
};

}  // namespace SpyEvents
