// The global map (room class "GlobalMap"): the room from which the player travels between the
// locations of an investigation. It is an ordinary room folder; its locations are its items of class
// "Door", each leading to the location's room named by its UseRoom, and a location is offered to a
// personage while that personage's script says "ONESELF" first in its UseTo for the location item.
// The inventory is not shown on the map.
// The map's background pictures are the items whose user data is "BACKGROUND": only those of the
// group of the last location shown are visible ("GLOBAL" when no location is shown or it has no
// group). While the map is entered the panel's "Map" button is off. Life cycle as any room; the rooms
// manager owns it. Main thread only.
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
  // Only when entered or ready: the base Enter; the panel's "Map" off and its "BackBtnPanel" hidden.
  void Enter(CSpyItem* entryItem) override;
  // Only when entered: the base Leave; the hover hint hidden; "Map" on again.
  void Leave() override;
  // The base, then per item in creation order: the personage focuses it; a location shows while its
  // room is part of the investigation and the personage's UseTo for it begins with "ONESELF", and is
  // locked while that UseTo begins with "NONE". The last location shown chooses the background group.
  void UpdateForPersonage() override;
  // The "BACKGROUND" items of the group shown, the others hidden; every item's children follow it.
  void ShowGroupBackground(const std::string& group);

  // The first item, in creation order, of class "Door" whose UseRoom is the name; none when there is
  // none (no message).
  CSpyItem* GetLocation(const std::string& roomName) const;
  // A location leads to that room. IsLocation is the name the investigation uses.
  bool HasLocation(const std::string& roomName) const { return GetLocation(roomName) != nullptr; }
  bool IsLocation(const std::string& roomName) const { return HasLocation(roomName); }
  // Only when the map is entered or in state 4: the current personage's UseTo for the location becomes
  // "NONE" (hide false: disabled, locked) or empty (hide true: hidden); either way it no longer begins
  // with "ONESELF", so the location is no longer offered to that personage. An unknown location logs "CGlobalMap::DisableLocationForCurrPersonage(). Not exist location with
  // name '%s'" and changes nothing; without a current personage nothing changes.
  void DisableLocationForCurrPersonage(const std::string& roomName, bool hide);
};
