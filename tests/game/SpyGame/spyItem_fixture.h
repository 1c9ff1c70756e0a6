// Items of one room "study" on the resource manager: scene objects made directly in an object manager,
// items made through the item class registry from an items.ini text, bound and reset as the room does.
#pragma once
#include <memory>
#include <string>

#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemClassRegistry.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/SpyGame/items/objects/SpyObjManager.h"
#include "objects_fixture.h"
#include "ox2k/core/a_optionsFile.h"

namespace items_test {

// A room whose screen position and zoom the test sets.
class PlacedRoom : public CRoomBase {
 public:
  explicit PlacedRoom(const std::string& name) { m_roomName = name; }
  void Place(const plat::Vec2& pos, const plat::Vec2& zoom) {
    m_pos = pos;
    m_zoom = zoom;
  }
};

// An object whose animation the test starts and stops.
class StubAnim : public CSpyObject {
 public:
  void Play() override {
    ++plays;
    playing = true;
  }
  bool IsPlaying() const override { return playing; }
  bool playing = false;
  int plays = 0;
};

class ItemTest : public objects_test::ObjectsTest {
 protected:
  static constexpr const char* kRoom = "study";

  void SetUp() override {
    ObjectsTest::SetUp();
    room = std::make_shared<PlacedRoom>(kRoom);
    rooms.GetRooms()[kRoom] = room;
  }
  void TearDown() override {
    rooms.GetRooms().clear();
    room.reset();
    ObjectsTest::TearDown();
  }

  // A click area of the room (an empty object: hit in its whole rectangle).
  CSpyObject* area(const std::string& name, float x, float y, uint32_t w, uint32_t h) {
    return objects.CreateEmptyObject(name, kRoom, {x, y}, w, h).get();
  }
  // One item per section, of its Class, read from the text and added; then every item is bound.
  void build(const std::string& itemsIni) {
    aOptionsFile ini;
    ini.LoadMemory(itemsIni.data(), itemsIni.size(), "items.ini");
    CSpyItemManager& items = room->GetItemManager();
    for (ini.First(); !ini.IsEnd(); ini.Next()) {
      std::unique_ptr<CSpyItem> item = SpyItemClassRegistry::Get().Create(ini.GetString("Class", "Item"));
      ASSERT_NE(item, nullptr) << ini.GetSectionName();
      item->Init(ItemIdent::ItemIdentFromNames(kRoom, ini.GetSectionName()), &rooms, &items, &objects);
      item->OneTimeInit(ini);
      ASSERT_TRUE(items.AddItem(item.get()));
      item.release();
    }
    for (CSpyItem* item : items.GetItems()) item->BindObjects();
    items.BuildGroupLists();
  }
  // The room's reset of its items: every item reset, then every item tried for unlocking.
  void resetAll() {
    for (CSpyItem* item : room->GetItemManager().GetItems()) item->Reset();
    for (CSpyItem* item : room->GetItemManager().GetItems()) item->TryUnlock();
  }
  void frameAll(float dt) {
    for (CSpyItem* item : room->GetItemManager().GetItems()) item->FrameMove(dt);
  }
  // The item's save block in a unit left idle.
  static std::unique_ptr<aSerialize::aSerializeUnit> saveBlock(CSpyItem& item) {
    auto unit = std::make_unique<aSerialize::aSerializeUnit>();
    unit->beginSave(true, false);
    item.Serialize(*unit, 0);
    unit->endOperation();
    return unit;
  }
  CSpyItem* item(const std::string& name) { return room->GetItemManager().GetItem(name); }

  CSpyObjManager objects;  // outlives the items, which point at its objects
  CRoomsManager rooms;
  std::shared_ptr<PlacedRoom> room;
};

}  // namespace items_test
