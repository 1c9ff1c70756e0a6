// A door item (class "Door"): leads to the room named by its required UseRoom key, which the rooms read
// directly. It always highlights under the cursor, whatever its section says.
// UseRoom is definition data, not saved. A missing UseRoom is the options file's log line and an empty
// name.
#pragma once
#include <string>

#include "game/SpyGame/items/SpyItem.h"

class CSpyItemDoor : public CSpyItem {
 public:
  CSpyItemDoor() = default;
  ~CSpyItemDoor() override = default;

  static const char* GetClassStaticName() { return "Door"; }
  static std::unique_ptr<CSpyItem> Create();
  // Registers "Door" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // The plain keys, then UseRoom (required) and the forced flags.
  void OneTimeInit(const aOptionsFile& options) override;

  const std::string& GetUseRoom() const { return m_useRoom; }

 protected:
  std::string m_useRoom;
};
