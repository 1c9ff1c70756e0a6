// A close-up entrance (class "ZoomRoom"): opens the close-up room named by its required UseRoom key, which
// the rooms read directly. It always highlights under the cursor and sparkles, whatever its section says.
// UseRoom is definition data, not saved. A missing UseRoom is the options file's log line and an empty
// name.
#pragma once
#include <string>

#include "game/SpyGame/items/SpyItem.h"

class CSpyItemZoomRoom : public CSpyItem {
 public:
  CSpyItemZoomRoom() = default;
  ~CSpyItemZoomRoom() override = default;

  static const char* GetClassStaticName() { return "ZoomRoom"; }
  static std::unique_ptr<CSpyItem> Create();
  // Registers "ZoomRoom" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }
  // The plain keys, then UseRoom (required) and the forced flags.
  void OneTimeInit(const aOptionsFile& options) override;

  const std::string& GetUseRoom() const { return m_useRoom; }

 private:
  std::string m_useRoom;
};
