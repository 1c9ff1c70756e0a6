/*
 * Tests item identifiers and room tasks. ItemIdent is read from "room:item" text, ordered by room
 * and then by item, and written to and read back from an archive. A RoomTask holds entries that
 * each expect one kind of action, and it counts the entries still open. A personage parses a
 * comma-separated task list into tasks, using "*" for a hidden task and "[n]" for a task with n
 * numbered entries. Task lists and single tasks go through the archive, and counts larger than the
 * saved data are refused before anything is resized.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/RoomTask.h"
#include "spy_fixture.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using spy_test::names;
using spy_test::saved;

// The text splits at the first colon only, so "Hall:Door:2" keeps "Door:2" as the item. Text with
// no colon, or with a leading colon, gives an empty room.
TEST(ItemIdent, TextFormOrderAndArchive) {
  struct Case { const char* text; const char* room; const char* item; };
  for (const Case& c : {Case{"Hall:Clock", "Hall", "Clock"}, Case{"Clock", "", "Clock"},
                        Case{"Hall:Door:2", "Hall", "Door:2"}, Case{":Clock", "", "Clock"},
                        Case{"Hall:", "Hall", ""}}) {
    const ItemIdent ident = ItemIdent::ItemIdentFromText(c.text);
    EXPECT_EQ(ident.room, c.room) << c.text;
    EXPECT_EQ(ident.item, c.item) << c.text;
  }
  // ToString joins room and item with a colon, the same form that ItemIdentFromText reads.
  EXPECT_EQ(ItemIdent::ItemIdentFromNames("Hall", "Clock").ToString(), "Hall:Clock");

  // Room first, then item, as bytes: "B:a" < "a:Z" because the rooms decide.
  EXPECT_LT(ItemIdent::ItemIdentFromNames("B", "a"), ItemIdent::ItemIdentFromNames("a", "Z"));
  // The rooms are equal, so the items decide: "A" comes before "B".
  EXPECT_LT(ItemIdent::ItemIdentFromNames("a", "A"), ItemIdent::ItemIdentFromNames("a", "B"));
  // The order is strict: an identifier is never less than an equal one.
  EXPECT_FALSE(ItemIdent::ItemIdentFromNames("a", "B") < ItemIdent::ItemIdentFromNames("a", "B"));

  ItemIdent original = ItemIdent::ItemIdentFromNames("Hall", "Clock");
  // saved() writes the ident and returns the unit in loading mode, so the same Serialize call
  // below reads it back.
  auto root = saved([&](aSerializeUnit& unit) { original.Serialize(unit); });
  ItemIdent loaded;
  loaded.Serialize(*root);
  root->endOperation();
  EXPECT_EQ(loaded, original);
}

// An empty task counts as complete because it has no open entries. Its initial visibility is still
// 1.
TEST(RoomTask, RecordsAndDisplayName) {
  RoomTask empty;
  EXPECT_EQ(empty.GetName(), "");
  EXPECT_EQ(empty.GetOpenCount(), 0);
  EXPECT_TRUE(empty.IsComplete());
  EXPECT_EQ(empty.GetInitialVisible(), 1);

  // A task made from one item takes the item's name and holds one entry of the given kind, which
  // leaves one entry open.
  RoomTask single = RoomTask::RoomTaskFromItem("Key", TaskApply, 0);
  EXPECT_EQ(single.GetName(), "Key");
  EXPECT_EQ(single.GetOpenCount(), 1);
  EXPECT_EQ(single.GetKind(), TaskApply);
  EXPECT_EQ(single.GetItems()[0].kind, TaskApply);

  RoomTask named;
  named.SetName("Coins");
  named.AddItem("Coin_1", TaskPick);
  EXPECT_EQ(named.GetName(), "Coins");
  EXPECT_TRUE(named.IsSameName(named));
  EXPECT_FALSE(named.IsSameName(single));
  // ContainsItem returns the matching entry, or null when no entry has that name.
  ASSERT_NE(named.ContainsItem("Coin_1"), nullptr);
  EXPECT_EQ(named.ContainsItem("Coin_2"), nullptr);
}

TEST(RoomTask, MarkingByKind) {
  // Each setter completes only an entry of its own kind; another kind gets its flag and stays open.
  struct Case { int32_t kind; bool (RoomTask::*setter)(const ItemIdent&); bool completes; };
  const Case cases[] = {
      {TaskPick, &RoomTask::SetPicked, true},   {TaskPick, &RoomTask::SetClicked, false},
      {TaskClick, &RoomTask::SetClicked, true}, {TaskClick, &RoomTask::SetUsed, false},
      {TaskUse, &RoomTask::SetUsed, true},      {TaskUse, &RoomTask::SetApplied, false},
      {TaskApply, &RoomTask::SetApplied, true}, {TaskApply, &RoomTask::SetPicked, false},
      {3, &RoomTask::SetPicked, false},  // an unknown kind is never done
  };
  const ItemIdent vase = ItemIdent::ItemIdentFromNames("Hall", "Vase");
  for (const Case& c : cases) {
    RoomTask task = RoomTask::RoomTaskFromItem("Vase", c.kind, 1);
    // The first mark returns true only if it closed the task's last open entry.
    EXPECT_EQ((task.*c.setter)(vase), c.completes) << c.kind;
    EXPECT_EQ(task.IsComplete(), c.completes) << c.kind;
    EXPECT_FALSE((task.*c.setter)(vase)) << "a second mark changes nothing";
  }

  RoomTask pick = RoomTask::RoomTaskFromItem("Vase", TaskPick, 1);
  // Clicking a pick entry sets its clicked flag to 1 but does not close the entry, so the call
  // returns false.
  EXPECT_FALSE(pick.SetClicked(vase));
  EXPECT_EQ(pick.GetItems()[0].clicked, 1);
  // A mark for another item finds no entry, leaves the task open and returns false.
  EXPECT_FALSE(pick.SetPicked(ItemIdent::ItemIdentFromNames("Hall", "Other")));
  EXPECT_TRUE(pick.SetPicked(vase));

  // Reset reopens every entry, clears the per-entry flags, and makes the task visible again even
  // after SetVisible(false).
  pick.SetVisible(false);
  pick.Reset();
  EXPECT_EQ(pick.GetOpenCount(), 1);
  EXPECT_EQ(pick.GetItems()[0].picked + pick.GetItems()[0].clicked, 0);
  EXPECT_TRUE(pick.IsVisible());
}

TEST(RoomTask, ListSyntax) {
  CPersonage personage("Anna");
  RoomTaskList room;
  // "*Key" gives a hidden named task with no entries. "Coin[2]" gives entries Coin_1 and Coin_2
  // with two open. "Vase" is a plain named task. Each of them takes the kind passed in.
  personage.RoomTaskListParse("*Key, Coin[2], Vase", room, TaskPick, false);
  ASSERT_EQ(room.size(), 3u);
  EXPECT_EQ(room[0].GetRawName(), "Key");
  EXPECT_EQ(room[0].GetInitialVisible(), 0);
  EXPECT_FALSE(room[0].IsVisible());
  EXPECT_TRUE(room[0].GetItems().empty());
  EXPECT_EQ(room[1].GetRawName(), "Coin");
  ASSERT_EQ(room[1].GetItems().size(), 2u);
  EXPECT_EQ(room[1].GetItems()[0].name, "Coin_1");
  EXPECT_EQ(room[1].GetItems()[1].name, "Coin_2");
  EXPECT_EQ(room[1].GetOpenCount(), 2);
  EXPECT_EQ(room[2].GetRawName(), "Vase");
  for (const RoomTask& task : room) EXPECT_EQ(task.GetKind(), TaskPick);

  struct Case { const char* value; bool investigation; std::vector<std::string> tasks; size_t entries; };
  const Case cases[] = {
      {"Coin[0]", false, {}, 0},
      {"Coin[2", false, {"Coin[2"}, 0},           // no closing bracket: a plain token
      {"Coin[2x]", false, {"Coin"}, 2},           // the number's leading digits
      {"a[b[3]", false, {"a[b"}, 3},              // the number after the last "["
      {",, Box ,Ball,,", true, {"Box", "Ball"}, 1},
      {"*Map", true, {"Map"}, 1},
  };
  for (const Case& c : cases) {
    RoomTaskList list;
    personage.RoomTaskListParse(c.value, list, TaskUse, c.investigation);
    // Empty tokens between commas are skipped and spaces around names are trimmed, so ",, Box
    // ,Ball,," gives two tasks.
    EXPECT_EQ(names(list), c.tasks) << c.value;
    if (!list.empty()) {
      EXPECT_EQ(list[0].GetItems().size(), c.entries) << c.value;
      if (c.entries) {
        // Entries take the kind given to the parse, here TaskUse, not a kind from the text.
        EXPECT_EQ(list[0].GetItems()[0].kind, TaskUse) << c.value;
      }
    }
  }
  // At investigation level a plain token is an unnamed task with that single entry.
  RoomTaskList inv;
  personage.RoomTaskListParse("*Map", inv, TaskClick, true);
  EXPECT_EQ(inv[0].GetRawName(), "");
  EXPECT_FALSE(inv[0].IsVisible());
  EXPECT_EQ(inv[0].GetOpenCount(), 1);

  // A task cannot count more entries than its 16-bit open count holds.
  RoomTaskList huge;
  // 99999999999 does not fit in 16 bits. The count is held at 0xFFFF (65535) instead of wrapping,
  // and the number of entries is held with it.
  personage.RoomTaskListParse("Sand[99999999999]", huge, TaskPick, false);
  ASSERT_EQ(huge.size(), 1u);
  EXPECT_EQ(huge[0].GetItems().size(), 0xFFFFu);
  EXPECT_EQ(huge[0].GetOpenCount(), 0xFFFF);
}

// Saving must keep a task's raw name, its visibility, its open count, and each entry's kind and
// picked flag.
TEST(RoomTask, ArchiveRoundTrip) {
  RoomTaskList list;
  RoomTask named;
  named.SetName("Coins");
  named.AddItem("Coin_1", TaskPick);
  named.AddItem("Coin_2", TaskClick);
  // An identifier read from "Coin_1" has an empty room, yet it still marks the entry named Coin_1.
  named.SetPicked(ItemIdent::ItemIdentFromText("Coin_1"));
  named.SetVisible(false);
  list.push_back(named);
  list.push_back(RoomTask::RoomTaskFromItem("Key", TaskApply, 1));

  auto root = saved([&](aSerializeUnit& unit) { RoomTask::SerializeList(unit, list); });
  RoomTaskList loaded(5);  // resized to the saved count
  RoomTask::SerializeList(*root, loaded);
  root->endOperation();
  ASSERT_EQ(loaded.size(), 2u);
  EXPECT_EQ(loaded[0].GetRawName(), "Coins");
  // After Coin_1 is picked, one of the two entries is still open, and the saved count keeps that.
  EXPECT_EQ(loaded[0].GetOpenCount(), 1);
  EXPECT_FALSE(loaded[0].IsVisible());
  ASSERT_EQ(loaded[0].GetItems().size(), 2u);
  EXPECT_EQ(loaded[0].GetItems()[0].picked, 1);
  EXPECT_EQ(loaded[0].GetItems()[1].kind, TaskClick);
  EXPECT_EQ(loaded[1].GetName(), "Key");
  EXPECT_EQ(loaded[1].GetItems()[0].kind, TaskApply);
}

// In both cases the damaged count is checked against the objects actually saved, before any vector
// is resized, so the target stays empty.
TEST(RoomTask, DamagedCountsAreRefusedBeforeResizing) {
  // A list count beyond the saved task objects.
  auto root = saved([](aSerializeUnit& unit) {
    uint32_t count = 0x7FFFFFFF;
    // Only the count is written, with no task objects after it, so the read fails with ErrNoChild.
    unit.serializeSize(count);
  });
  RoomTaskList list;
  try {
    RoomTask::SerializeList(*root, list);
    FAIL() << "no exception";
  } catch (const aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoChild);
  }
  EXPECT_TRUE(list.empty());

  // An entry count beyond the saved entry objects.
  root = saved([](aSerializeUnit& unit) {
    // The task object is written field by field so that the read reaches the entry count, which
    // promises a million entries with none present.
    auto task = unit.beginObject(std::string(), 0);
    aSerialize::serializeVersion(*task, 0);
    std::string name = "T";
    aSerialize::serializeStdString(*task, name);
    uint16_t open = 1;
    aSerialize::serializeValue(*task, open);
    uint8_t visible = 1;
    aSerialize::serializeValue(*task, visible);
    uint32_t entries = 1000000;
    task->serializeSize(entries);
    task->endOperation();
  });
  RoomTask task;
  EXPECT_THROW(task.Serialize(*root), aSerializeException);
  EXPECT_TRUE(task.GetItems().empty());
}
