// A room's save block: what comes back after a round trip, what a changed room drops, and saved counts
// that the data cannot hold.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/RoomsManager.h"
#include "memory_room_fixture.h"
#include "spy_fixture.h"

using memory_room::OpenRoom;

namespace {

// The room's unit as the rooms manager writes it, read back into a unit left in loading mode.
std::unique_ptr<aSerialize::aSerializeUnit> saveRoom(CRoomBase& room) {
  // The manager here holds no rooms; SerializeRoomObject is handed the room itself, so nothing has
  // to be registered first.
  CRoomsManager rooms;
  return spy_test::saved([&](aSerialize::aSerializeUnit& root) { rooms.SerializeRoomObject(root, room); });
}

// The same call as in saveRoom: the unit is in loading mode, so SerializeRoomObject now reads the
// block back into the room.
void loadRoom(aSerialize::aSerializeUnit& unit, CRoomBase& room) {
  CRoomsManager rooms;
  rooms.SerializeRoomObject(unit, room);
}

}  // namespace

// Items are stored by reference, so the loading room first adds items with the same names, at the
// origin. Each restored pointer must then be the new room's own item with that name, not the old
// pointer.
TEST(RoomSave, ARoundTripRestoresThePlayState) {
  OpenRoom before;
  CSpyItem* key = before.add("Key", {1.0f, 2.0f});
  CSpyItem* lens = before.add("Lens", {3.0f, 4.0f});
  CSpyItem* coin = before.add("Coin", {5.0f, 6.0f});
  before.m_state = RoomPlaying;
  before.m_flags.badClickPictures = false;
  before.m_roomSize = {800.0f, 600.0f};
  before.SetPos({10.0f, 20.0f});
  before.SetItemsAlpha(0.25f);
  before.m_pickedItem = key;
  before.m_cursorItem = lens;
  before.m_entryItem = coin;
  before.m_hotSpot = std::make_shared<plat::Vec2>(plat::Vec2{7.0f, 9.0f});
  before.m_runningHints[coin] = 1.5f;
  before.m_hintedNames = {"Coin", "Lens"};
  before.m_flyingItems.push_back({lens, 2.25f});
  before.m_skipCounter = 3;
  before.m_clicked = true;
  coin->SetVisible(false);
  auto unit = saveRoom(before);

  OpenRoom after;
  for (const char* name : {"Key", "Lens", "Coin"}) after.add(name, {0.0f, 0.0f});
  // The state starts at RoomReady so that the check below shows the saved RoomPlaying overwrote
  // it.
  after.m_state = RoomReady;
  loadRoom(*unit, after);
  EXPECT_EQ(after.GetState(), RoomPlaying);
  EXPECT_FALSE(after.m_flags.badClickPictures);
  EXPECT_TRUE(after.m_flags.enabled);
  EXPECT_FLOAT_EQ(after.GetPos().x, 10.0f);
  EXPECT_FLOAT_EQ(after.GetItemsAlpha(), 0.25f);
  // Position (10, 20) together with the 800 by 600 room size gives this viewport, the way SetPos
  // builds it.
  EXPECT_EQ(after.GetViewport(), aRect(10, 20, 800, 600));
  EXPECT_EQ(after.GetPickedItem(), after.item("Key"));
  EXPECT_EQ(after.m_cursorItem, after.item("Lens"));
  EXPECT_EQ(after.GetEntryItem(), after.item("Coin"));
  ASSERT_NE(after.m_hotSpot, nullptr);
  EXPECT_FLOAT_EQ(after.m_hotSpot->x, 7.0f);
  EXPECT_FLOAT_EQ(after.m_hotSpot->y, 9.0f);
  ASSERT_EQ(after.m_runningHints.size(), 1u);
  EXPECT_FLOAT_EQ(after.m_runningHints.at(after.item("Coin")), 1.5f);
  EXPECT_EQ(after.m_hintedNames, (std::set<std::string>{"Coin", "Lens"}));
  ASSERT_EQ(after.m_flyingItems.size(), 1u);
  EXPECT_EQ(after.m_flyingItems.front().item, after.item("Lens"));
  EXPECT_FLOAT_EQ(after.m_flyingItems.front().time, 2.25f);
  EXPECT_EQ(after.GetSkipCounter(), 3);
  EXPECT_TRUE(after.TakeClickedFlag());
  EXPECT_FALSE(after.item("Coin")->IsVisible());  // the items' own blocks
  // The room comes back in play, so its hints are rebuilt, and only once.
  EXPECT_EQ(after.rebuilds, 1);
}

// The loading room has Key but no Lens. Every saved reference to Lens is therefore dropped: the
// picked item becomes null, and Lens's running hint and flying entry are gone. The entries for Key
// are kept.
TEST(RoomSave, WhatTheRoomNoLongerHasIsDropped) {
  OpenRoom before;
  CSpyItem* lens = before.add("Lens", {0.0f, 0.0f});
  CSpyItem* key = before.add("Key", {0.0f, 0.0f});
  before.m_state = RoomPlaying;
  before.m_pickedItem = lens;
  before.m_runningHints[lens] = 1.0f;
  before.m_runningHints[key] = 2.0f;
  before.m_flyingItems = {{lens, 1.5f}, {key, 1.75f}};
  auto unit = saveRoom(before);

  OpenRoom after;
  after.add("Key", {0.0f, 0.0f});
  // A hot spot that exists before loading shows that a save without one clears it to null, rather
  // than leaving the old value in place.
  after.m_hotSpot = std::make_shared<plat::Vec2>();
  loadRoom(*unit, after);
  EXPECT_EQ(after.GetPickedItem(), nullptr);
  EXPECT_EQ(after.m_hotSpot, nullptr);
  ASSERT_EQ(after.m_runningHints.size(), 1u);
  // The hint that is left is Key's, at 2.0. The 1.0 belonged to Lens.
  EXPECT_FLOAT_EQ(after.m_runningHints.begin()->second, 2.0f);
  ASSERT_EQ(after.m_flyingItems.size(), 1u);
  EXPECT_EQ(after.m_flyingItems.front().item, after.item("Key"));
}

// Rooms saved in RoomReady or RoomBuilt come back in that state without a rebuild. Both quest
// states come back as RoomPlaying. Every entered state rebuilds its hints once.
TEST(RoomSave, OnlyAnEnteredRoomRebuildsItsHints) {
  struct Case {
    RoomState saved;
    RoomState loaded;
    int rebuilds;
  };
  // The collected quest item is not saved: a room on its way to put one away plays on without it.
  for (const Case& c : {Case{RoomReady, RoomReady, 0}, Case{RoomBuilt, RoomBuilt, 0},
                        Case{RoomDoorClicked, RoomDoorClicked, 1}, Case{RoomQuestFlying, RoomPlaying, 1},
                        Case{RoomQuestCollected, RoomPlaying, 1}, Case{RoomPlaying, RoomPlaying, 1}}) {
    OpenRoom before;
    CSpyItem* key = before.add("Key", {4.0f, 5.0f});
    before.m_state = c.saved;
    auto unit = saveRoom(before);
    OpenRoom after;
    after.add("Key", {4.0f, 5.0f});
    loadRoom(*unit, after);
    // Streaming c.saved labels a failure with the case it came from.
    EXPECT_EQ(after.GetState(), c.loaded) << c.saved;
    EXPECT_EQ(after.GetCollectedSpecialItem(), nullptr) << c.saved;
    EXPECT_EQ(after.rebuilds, c.rebuilds) << c.saved;
    // Both sides place Key at (4, 5), so loading and any rebuild must leave its position as it
    // was.
    EXPECT_FLOAT_EQ(after.item("Key")->GetPos().x, key->GetPos().x) << c.saved;
  }
}

// Each case writes one very large count and ends the data right after it. Loading must fail with
// ErrNoData instead of reserving room for that many entries.
TEST(RoomSave, CountsLargerThanTheDataFailTheLoad) {
  // The block up to the running hints as a room at rest writes it, then the three counts.
  auto write = [](aSerialize::aSerializeUnit& root, uint32_t hints, uint32_t names, uint32_t flying) {
    // An object holding five single bytes: the first is 0 and the other four are 1.
    auto flags = root.beginObject(std::string(), 0);
    for (int i = 0; i < 5; ++i) {
      uint8_t byte = i == 0 ? 0 : 1;
      flags->serializeBytes(&byte, 1);
    }
    flags->endOperation();
    int32_t state = RoomPlaying;
    aSerialize::serializeValue(root, state);
    float floats[5] = {0.0f, 0.0f, 1.0f, 1.0f, 1.0f};
    root.serializeBytes(floats, sizeof floats);
    uint8_t zeros[8 + 2] = {};
    root.serializeBytes(zeros, sizeof zeros);
    for (int i = 0; i < 3; ++i) {
      std::string none;
      root.serializeString(none);
    }
    uint8_t rest[4 + 1 + 1] = {};
    root.serializeBytes(rest, sizeof rest);
    root.serializeSize(hints);
    // The write stops after the first nonzero count, so the unit holds nothing that count could
    // describe.
    if (hints != 0) return;
    root.serializeSize(names);
    if (names != 0) return;
    root.serializeSize(flying);
  };
  struct Case {
    uint32_t hints, names, flying;
  };
  for (const Case& c : {Case{0x10000000, 0, 0}, Case{0, 0x40000000, 0}, Case{0, 0, 0x7FFFFFFF}}) {
    auto unit = spy_test::saved([&](aSerialize::aSerializeUnit& root) { write(root, c.hints, c.names, c.flying); });
    OpenRoom room;
    try {
      // Serialize is called on the room directly with 0 as its second argument, instead of going
      // through the rooms manager.
      room.Serialize(*unit, 0);
      ADD_FAILURE() << "no error for " << c.hints << " " << c.names << " " << c.flying;
    } catch (const aSerialize::aSerializeException& e) {
      EXPECT_EQ(e.getCode(), aSerialize::ErrNoData);
    }
    // The failed load leaves no half-read list of flying items behind.
    EXPECT_TRUE(room.m_flyingItems.empty());
  }
}

// State 10 is written as a raw value. On reading it must be rejected with ErrBadData.
TEST(RoomSave, ABadStateFailsTheLoad) {
  OpenRoom before;
  before.m_state = static_cast<RoomState>(10);
  auto unit = saveRoom(before);
  OpenRoom after;
  try {
    loadRoom(*unit, after);
    FAIL() << "no error";
  } catch (const aSerialize::aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrBadData);
  }
  // A fresh OpenRoom starts in RoomConstructed, and the refused state is not stored in it.
  EXPECT_EQ(after.GetState(), RoomConstructed);
}
