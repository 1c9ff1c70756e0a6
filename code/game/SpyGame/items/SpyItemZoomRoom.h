// A close-up entrance (class "ZoomRoom"): a door whose UseRoom names the close-up room it opens. It
// highlights under the cursor and sparkles, whatever its section says. Rooms tell it from a door by its
// class name.
#pragma once
#include "game/SpyGame/items/SpyItemDoor.h"

class CSpyItemZoomRoom : public CSpyItemDoor {
 public:
  CSpyItemZoomRoom() = default;
  ~CSpyItemZoomRoom() override = default;

  static const char* GetClassStaticName() { return "ZoomRoom"; }
  static std::unique_ptr<CSpyItem> Create();
  // Registers "ZoomRoom" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // The door's keys, then MagicStars forced on.
  void OneTimeInit(const aOptionsFile& options) override;
};
