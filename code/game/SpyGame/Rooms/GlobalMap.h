// The global map (room class "GlobalMap"): the room from which the player travels between the
// locations of an investigation. It is an ordinary room folder; its locations are its items of class
// "Door", each leading to the location's room named by its UseRoom, and a location is offered to a
// personage while that personage's script says "ONESELF" first in its UseTo for the location item.
// The inventory is not shown on the map.
// Held here so far: finding the locations by room name and taking one away from the current
// personage. Life cycle as any room; the rooms manager owns it. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/RoomBase.h"

class CGlobalMap : public CRoomBase {
 public:
  // A room without inventory.
  CGlobalMap();
  ~CGlobalMap() override;

  static const char* GetClassStaticName() { return "GlobalMap"; }
  static std::shared_ptr<CRoomBase> Create();
  // Registers "GlobalMap" (done during static initialisation); false when the name was taken.
  static bool RegisterClass();
  static const bool ms_registered;

  std::string GetClassName() const override { return GetClassStaticName(); }

  // The first item, in creation order, of class "Door" whose UseRoom is the name; none when there is
  // none (no message).
  CSpyItem* GetLocation(const std::string& roomName) const;
  // A location leads to that room. IsLocation is the name the investigation uses.
  bool HasLocation(const std::string& roomName) const { return GetLocation(roomName) != nullptr; }
  bool IsLocation(const std::string& roomName) const { return HasLocation(roomName); }
  // Only when the map is entered or in state 4: the current personage's UseTo for the location becomes
  // "NONE" (hide false: shown locked until the next update takes it off) or empty (hide true). An
  // unknown location logs "CGlobalMap::DisableLocationForCurrPersonage(). Not exist location with
  // name '%s'" and changes nothing; without a current personage nothing changes.
  void DisableLocationForCurrPersonage(const std::string& roomName, bool hide);
};
