// The personage and personages-manager save blocks pinned byte by byte: an archive written field by
// field as the layout has it loads into the right fields, and saving again gives the same bytes.
#include <gtest/gtest.h>

#include <array>

#include "spy_fixture.h"

using aSerialize::aSerializeUnit;
using spy_test::addRoom;
using spy_test::id;
using spy_test::World;

namespace {

// Every block built here starts with a single version byte of value 0, written ahead of the
// block's fields.
void version(aSerializeUnit& unit) {
  uint8_t v = 0;
  aSerialize::serializeValue(unit, v);
}
// Copies the value into a named variable, so literals such as uint32_t(1) or 0.0f can go straight
// to serializeValue.
template <class T>
void put(aSerializeUnit& unit, T value) {
  aSerialize::serializeValue(unit, value);
}
// Writes a list or map length; each list below is a count followed by exactly that many entries.
void putSize(aSerializeUnit& unit, uint32_t count) { unit.serializeSize(count); }
// Taken by copy so string literals can be passed in.
void putString(aSerializeUnit& unit, std::string text) { aSerialize::serializeStdString(unit, text); }

// An item ident is its own nested object: version, then room name, then item name. endOperation
// closes the child before the parent writes on.
void putIdent(aSerializeUnit& parent, const std::string& room, const std::string& item) {
  auto unit = parent.beginObject("", 0);
  version(*unit);
  putString(*unit, room);
  putString(*unit, item);
  unit->endOperation();
}

// A task list of one task with one entry; flags picked, clicked, used, applied.
void putTaskList(aSerializeUnit& parent, const std::string& name, uint16_t open, uint8_t visible,
                 const std::string& item, int32_t kind, std::array<uint8_t, 4> flags) {
  // The count of 1 comes before the task object. The task holds its name, a 16-bit open value and
  // an 8-bit visible value, then an entry count and one entry object.
  putSize(parent, 1);
  auto task = parent.beginObject("", 0);
  version(*task);
  putString(*task, name);
  put(*task, open);
  put(*task, visible);
  putSize(*task, 1);
  auto entry = task->beginObject("", 0);
  version(*entry);
  putString(*entry, item);
  put(*entry, kind);
  // The four flag bytes go out in array order, so {1, 0, 0, 0} sets only the first flag.
  for (uint8_t f : flags) put(*entry, f);
  // Inner objects close before their parent: the entry first, then the task.
  entry->endOperation();
  task->endOperation();
}

// Anna's block with every field holding a value of its own.
void putAnna(aSerializeUnit& parent) {
  // The field order inside "<Personage:Anna>" is the pinned layout: focus, current texts, task
  // block, inventory, item records, room records.
  auto p = parent.beginObject("<Personage:Anna>", 0);
  version(*p);
  putIdent(*p, "Hall", "Lamp");  // focus
  putSize(*p, 1);                // current texts
  // One map entry is written as its key and then its value.
  putString(*p, "greeting");
  putString(*p, "hello");
  {
    // The inventory task list sits in its own unnamed child object, with a version byte ahead of
    // the list.
    auto tasks = p->beginObject("", 0);
    version(*tasks);
    putTaskList(*tasks, "Coins", 1, 1, "Coin_1", TaskPick, {0, 0, 0, 0});
    tasks->endOperation();
  }
  {
    auto inventory = p->beginObject("<Inventory: Anna>", 0);
    version(*inventory);
    // A 32-bit count of 1 before the single ident, then a second 32-bit value and a float, both
    // zero here.
    put(*inventory, uint32_t(1));
    putIdent(*inventory, "Hall", "Box");
    put(*inventory, uint32_t(0));
    put(*inventory, 0.0f);
    inventory->endOperation();
  }
  putSize(*p, 1);  // item records
  // Each item record is keyed by an ident written just before its record object.
  putIdent(*p, "Hall", "Lamp");
  {
    auto record = p->beginObject("", 0);
    version(*record);
    put(*record, int32_t(3));  // use count
    put(*record, int32_t(4));  // reaction count
    putString(*record, "about_now");
    putString(*record, "click_now");
    // The useTo list holds one ident.
    putSize(*record, 1);
    putIdent(*record, "Hall", "Box");
    putString(*record, "success_now");
    putString(*record, "bad_now");
    record->endOperation();
  }
  putSize(*p, 1);  // room records
  // Room records are keyed by the plain room name string.
  putString(*p, "Hall");
  {
    auto record = p->beginObject("", 0);
    version(*record);
    put(*record, int32_t(2));  // enter count
    putString(*record, "first_now");
    putString(*record, "enter_now");
    putString(*record, "task_now");
    putTaskList(*record, "", 0, 1, "Box", TaskPick, {1, 0, 0, 0});      // hidden-object tasks
    putTaskList(*record, "Lamps", 1, 0, "Lamp", TaskClick, {0, 0, 0, 0});  // task list
    record->endOperation();
  }
  p->endOperation();
}

// The archive bytes of what save writes into a fresh root.
template <class Save>
std::vector<uint8_t> bytesOf(Save save) {
  // Puts a fresh root in save mode and ends the save before makeFileImage turns it into bytes.
  // Comparing these vectors is what makes the checks byte by byte.
  aSerializeUnit root;
  root.beginSave(true, false);
  save(root);
  root.endOperation();
  return aSerialize::makeFileImage(root);
}

std::unique_ptr<aSerializeUnit> loadable(const std::vector<uint8_t>& bytes) {
  auto root = std::make_unique<aSerializeUnit>();
  // The loaded root is then handed to Serialize, which reads from it instead of writing.
  aSerialize::loadFileImage(*root, bytes.data(), bytes.size(), "test.save");
  return root;
}

// Room Hall holds Lamp and Box, with Box marked as an inventory quest item.
void addHall(World& w) { addRoom(w.rooms, "Hall", "[Lamp]\n[Box]\nIsQuestItem=Inventory\n"); }

}  // namespace

TEST(SaveLayout, PersonageByteByByte) {
  World w;
  addHall(w);
  ASSERT_TRUE(w.create("Anna", "Anna"));
  const std::vector<uint8_t> pinned = bytesOf(putAnna);

  CPersonage& anna = w.get("Anna");
  auto root = loadable(pinned);
  // The same Serialize call reads here because the root came from loadFileImage.
  anna.Serialize(*root);
  EXPECT_EQ(anna.GetFocus(), id("Hall", "Lamp"));
  EXPECT_EQ(anna.GetCurrentTexts().at("greeting"), "hello");
  ASSERT_EQ(anna.GetInvTasks().size(), 1u);
  EXPECT_EQ(anna.GetInvTasks()[0].GetName(), "Coins");
  ASSERT_EQ(anna.GetInventory().GetItems().size(), 1u);
  EXPECT_EQ(anna.GetInventory().GetItems()[0]->GetName(), "Box");
  const PersonageItemInfo& lamp = anna.GetItemInfos().at(id("Hall", "Lamp"));
  EXPECT_EQ(lamp.useCount, 3);
  EXPECT_EQ(lamp.reactionCount, 4);
  EXPECT_EQ(lamp.about, "about_now");
  EXPECT_EQ(lamp.clickUse, "click_now");
  EXPECT_EQ(lamp.useTo, std::vector<ItemIdent>{id("Hall", "Box")});
  EXPECT_EQ(lamp.successApply, "success_now");
  EXPECT_EQ(lamp.badUse, "bad_now");
  const PersonageRoomInfo& hall = anna.GetRoomInfos().at("Hall");
  EXPECT_EQ(hall.enterCount, 2);
  EXPECT_EQ(hall.curFirstEnterEvent, "first_now");
  EXPECT_EQ(hall.curEnterEvent, "enter_now");
  EXPECT_EQ(hall.curRoomTaskEvent, "task_now");
  ASSERT_EQ(hall.iSpyTasks.size(), 1u);
  EXPECT_EQ(hall.iSpyTasks[0].GetItems()[0].name, "Box");
  ASSERT_EQ(hall.taskList.size(), 1u);
  EXPECT_EQ(hall.taskList[0].GetName(), "Lamps");

  // Saving again must reproduce the pinned bytes, so any reordered field or changed width fails
  // here.
  EXPECT_EQ(bytesOf([&](aSerializeUnit& unit) { anna.Serialize(unit); }), pinned);
}

TEST(SaveLayout, PersonagesManagerByteByByte) {
  World w;
  addHall(w);
  ASSERT_TRUE(w.create("Anna", "Anna"));
  const std::vector<uint8_t> pinned = bytesOf([](aSerializeUnit& parent) {
    auto m = parent.beginObject("<PersonagesManager>", 0);
    version(*m);
    // "Ghost" was never created in the world, yet the active list keeps it as a name.
    putSize(*m, 2);  // active personages
    putString(*m, "Anna");
    putString(*m, "Ghost");
    putSize(*m, 1);  // pools
    putString(*m, "Hall");
    // The pool for Hall holds one entry, keyed by the int32 value 2 and holding a task list.
    putSize(*m, 1);
    put(*m, int32_t(2));
    putTaskList(*m, "", 1, 1, "Box", TaskPick, {0, 0, 0, 0});
    // A whole personage block nested inside the manager, with the same bytes as in the first test.
    putAnna(*m);
    putString(*m, "Anna");  // current
    m->endOperation();
  });

  auto root = loadable(pinned);
  w.manager.Serialize(*root);
  EXPECT_EQ(w.manager.GetActivePersonages(), (std::vector<std::string>{"Anna", "Ghost"}));
  const ISpyPool* pool = w.manager.GetISpyPool("Hall");
  ASSERT_NE(pool, nullptr);
  ASSERT_EQ(pool->size(), 1u);
  // at(2) reaches the entry written under key 2 above.
  EXPECT_EQ(pool->at(2)[0].GetItems()[0].name, "Box");
  // The current name "Anna" resolves to the personage the world created.
  EXPECT_EQ(w.manager.GetCurrentPersonage(), &w.get("Anna"));
  EXPECT_EQ(w.get("Anna").GetItemInfos().at(id("Hall", "Lamp")).about, "about_now");

  EXPECT_EQ(bytesOf([&](aSerializeUnit& unit) { w.manager.Serialize(unit); }), pinned);
}
