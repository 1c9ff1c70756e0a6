// The global map (room class "GlobalMap"): the room from which the player travels between the
// locations of an investigation. It is an ordinary room folder; its locations are its items of class
// "Door", each leading to the location's room named by its UseRoom, and a location is offered to a
// personage while that personage's script says "ONESELF" first in its UseTo for the location item.
// The inventory is not shown on the map.
// The map's background pictures are the items whose user data is "BACKGROUND": only those of the
// group of the last location shown are visible ("GLOBAL" when no location is shown or it has no
// group). While the map is entered the panel's "Map" button is off. Resting the mouse on a location
// plays the map's hover sound once and opens the hint with the location's name: the text whose id is
// the location item's name in the map room's text group (no text, no hint). Life cycle as any room;
// the rooms manager owns it. Main thread only.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/RoomBase.h"

class aSound;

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
  // Only in state 2 with the resources loaded: the base, then the hover sound "cursor_hover_icon" of
  // the map room's group (the sound manager logs it missing; then the map stays silent).
  void AfterLoadInit(CInvDockets* evidenceBox, CInvCards* cardsRoom) override;
  // Only when entered or ready: the base Enter; the panel's "Map" off and its "BackBtnPanel" hidden;
  // the next location under the mouse plays the hover sound again.
  void Enter(CSpyItem* entryItem) override;
  // Only when entered: the base Leave; the hover hint hidden; "Map" on again.
  void Leave() override;
  // The base, then per item in creation order: the personage focuses it; a location shows while its
  // room is part of the investigation and the personage's UseTo for it begins with "ONESELF", and is
  // locked while that UseTo begins with "NONE". The last location shown chooses the background group.
  void UpdateForPersonage() override;
  // The base input (a click on a shown, unlocked location travels as any door); then, while the mouse
  // is over a location, the hover sound once for the whole stay over the locations (moving from one
  // to the next plays it no more), and the hint with the location's name at the mouse once it rests
  // there, at least 100 pixels wide.
  void HandleInput(float dt) override;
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

  // The hint's least width over a location.
  static constexpr int32_t HintMinWidth = 100;

 protected:
  bool m_hoverSoundPlayed = false;  // for this stay of the mouse over the locations
  aSound* m_hoverSound = nullptr;   // "cursor_hover_icon" of the map's group, or none
};
