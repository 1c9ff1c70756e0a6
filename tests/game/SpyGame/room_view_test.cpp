// Where a room is drawn: moving and zooming the room moves and zooms its items with it; the viewport
// and the scaled sizes.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/ScrAdapter.h"
#include "memory_room_fixture.h"

using memory_room::OpenRoom;

namespace {

// Failures are labelled with the item's name, so a loop over several items shows which one is off.
void expectAt(const CSpyItem* item, float x, float y) {
  EXPECT_FLOAT_EQ(item->GetPos().x, x) << item->GetName();
  EXPECT_FLOAT_EQ(item->GetPos().y, y) << item->GetName();
}

void expectZoom(const CSpyItem* item, float x, float y) {
  EXPECT_FLOAT_EQ(item->GetZoom().x, x) << item->GetName();
  EXPECT_FLOAT_EQ(item->GetZoom().y, y) << item->GetName();
}

}  // namespace

// Each axis is held at 0.01 on its own: 0, -3 and 0.005 all become 0.01, while 2.0 is kept.
TEST(RoomView, ZoomStopsAtOneHundredthPerAxis) {
  OpenRoom room;
  room.SetZoom({0.0f, 2.0f}, false);
  EXPECT_FLOAT_EQ(room.GetZoom().x, 0.01f);
  EXPECT_FLOAT_EQ(room.GetZoom().y, 2.0f);
  room.SetZoom({-3.0f, 0.005f}, false);
  EXPECT_FLOAT_EQ(room.GetZoom().x, 0.01f);
  EXPECT_FLOAT_EQ(room.GetZoom().y, 0.01f);
}

// Zooming by 2 about the centre of a 1024 by 768 room moves the room to 512 - 512 * 2 = -512 and
// 384 - 384 * 2 = -384. The centre item stays at (512, 384), and the corner item moves with the
// room's origin.
TEST(RoomView, ZoomAboutTheCentreKeepsTheCentreInPlace) {
  OpenRoom room;
  room.m_roomSize = {1024.0f, 768.0f};
  CSpyItem* centre = room.add("Centre", {512.0f, 384.0f});
  CSpyItem* corner = room.add("Corner", {0.0f, 0.0f});
  room.SetZoom({2.0f, 2.0f}, true);
  EXPECT_FLOAT_EQ(room.GetPos().x, -512.0f);
  EXPECT_FLOAT_EQ(room.GetPos().y, -384.0f);
  expectAt(centre, 512.0f, 384.0f);
  expectAt(corner, -512.0f, -384.0f);
  expectZoom(centre, 2.0f, 2.0f);
  // The viewport is left to SetPos.
  EXPECT_EQ(room.GetViewport(), aRect());
}

// An item's shown zoom is its own zoom times the room's zoom: 0.5 * 2 = 1 for Small, 1 * 2 = 2 for
// Plain.
TEST(RoomView, ItemsScaleByTheRatioOfTheZooms) {
  OpenRoom room;
  room.m_roomSize = {800.0f, 600.0f};
  CSpyItem* small = room.add("Small", {100.0f, 100.0f});
  small->SetZoom({0.5f, 0.5f}, false, false);
  CSpyItem* plain = room.add("Plain", {10.0f, 20.0f});
  room.SetZoom({2.0f, 2.0f}, false);
  expectZoom(small, 1.0f, 1.0f);
  expectZoom(plain, 2.0f, 2.0f);
  // Zooming back gives every item its own zoom again; none is lost on the way below 1.
  room.SetZoom({0.5f, 0.5f}, false);
  room.SetZoom({1.0f, 1.0f}, false);
  expectZoom(small, 0.5f, 0.5f);
  expectZoom(plain, 1.0f, 1.0f);
  // After the zoom returns to 1, positions come back to their unzoomed values as well.
  expectAt(small, 100.0f, 100.0f);
}

// SetPos places each item at the room position plus the item's own offset, so Lamp goes to 10 +
// 100 = 110 and 20 + 50 = 70. Inventory items stay where they are.
TEST(RoomView, SetPosMovesTheItemsAndSetsTheViewport) {
  OpenRoom room;
  room.m_roomSize = {800.0f, 600.0f};
  CSpyItem* lamp = room.add("Lamp", {10.0f, 20.0f});
  CSpyItem* key = room.add("Key", {30.0f, 40.0f});
  key->SetInInventory(true);
  room.SetPos({100.0f, 50.0f});
  EXPECT_EQ(room.GetViewport(), aRect(100, 50, 800, 600));
  expectAt(lamp, 110.0f, 70.0f);
  expectAt(key, 30.0f, 40.0f);

  const aRect given(5, 6, 7, 8);
  // Passing a rect makes that rect the viewport. Lamp goes to 10 + 90.5, so its offset is applied
  // again from the new position, not added on top of the previous move.
  room.SetPos({90.5f, 40.9f}, &given);
  EXPECT_EQ(room.GetViewport(), given);
  expectAt(lamp, 100.5f, 60.9f);

  room.SetPos({-3.7f, 2.9f});
  // The viewport corner is truncated toward zero: -3.7 becomes -3 and 2.9 becomes 2.
  EXPECT_EQ(room.GetViewport(), aRect(-3, 2, 800, 600));
}

TEST(RoomView, InventoryItemsKeepTheirPlaceButTakeTheZoom) {
  OpenRoom room;
  room.m_roomSize = {800.0f, 600.0f};
  CSpyItem* key = room.add("Key", {30.0f, 40.0f});
  key->SetInInventory(true);
  room.SetZoom({2.0f, 3.0f}, true);
  expectAt(key, 30.0f, 40.0f);
  expectZoom(key, 2.0f, 3.0f);
}

// 1023.5 rounds up to 1024, 100 * 1.5 gives 150, and 1023.4 rounds down to 1023.
TEST(RoomView, ScaledSizesRoundHalfUp) {
  OpenRoom room;
  room.m_roomSize = {1023.5f, 100.0f};
  EXPECT_EQ(room.GetScaledWidth(), 1024);
  room.SetZoom({1.0f, 1.5f}, false);
  EXPECT_EQ(room.GetScaledHeight(), 150);
  room.m_roomSize = {1023.4f, 0.0f};
  EXPECT_EQ(room.GetScaledWidth(), 1023);
  EXPECT_EQ(room.GetScaledHeight(), 0);
}

TEST(RoomView, TheScriptAdapterPlacesItemsInRoomCoordinates) {
  OpenRoom room;
  CSpyItem* lamp = room.add("Lamp", {0.0f, 0.0f});
  room.SetPos({100.0f, 50.0f});
  room.SetZoom({2.0f, 3.0f}, false);
  // The adapter receives only the zoom's x, so both axes scale by 2. Lamp lands at 100 + 10 * 2 =
  // 120 and at 50 + 10 * 2 = 70, not at 50 + 10 * 3 = 80.
  CScrAdapter adapter(&room.GetPosRef(), &room.GetZoomRef().x, lamp);
  adapter.SetPos({10.0f, 10.0f});
  expectAt(lamp, 120.0f, 70.0f);
}
