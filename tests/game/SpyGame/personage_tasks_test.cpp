#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "ox2k/util/a_random.h"
#include "spy_fixture.h"

using spy_test::addRoom;
using spy_test::id;
using spy_test::iSpyItems;
using spy_test::names;
using spy_test::World;
using testing_support::LogCapture;

namespace {

const char* const Scarce = "CPersonage::GenISpyTaskInRoom(). Room: Hall. Warning, scarce ISpy items!";

// A seed whose first draw picks the level wanted at difficulty 5 (level table {0, 1, 1, 2, 2, 2}).
uint32_t seedForLevel(int level) {
  const int table[6] = {0, 1, 1, 2, 2, 2};
  for (uint32_t seed = 1;; ++seed) {
    a_srand(seed);
    if (table[a_rand() % 6] == level) return seed;
  }
}

}  // namespace

TEST(PersonageTasks, RoomListResolvesNamesAgainstTheRoom) {
  World w;
  addRoom(w.rooms, "Hall",
          "[Key]\nIsQuestItem=Inventory\n[Cup1]\nISpyGroup=Cups\n[Plate]\n[Cup2]\nISpyGroup=Cups\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nMustPickItems=*Key, Cups, Ghost, Coin[2]\nMustClickItems=Plate\n");
  LogCapture log;
  w.manager.Reset(false);

  const PersonageRoomInfo* hall = w.get("Anna").GetRoomInfoConst("Hall");
  ASSERT_EQ(hall->taskList.size(), 5u);
  // An item: one entry, the name cleared so that the item names the task.
  EXPECT_EQ(hall->taskList[0].GetRawName(), "");
  EXPECT_EQ(hall->taskList[0].GetName(), "Key");
  EXPECT_FALSE(hall->taskList[0].IsVisible());
  // A hidden-object group: its items in group order; the name stays.
  EXPECT_EQ(hall->taskList[1].GetRawName(), "Cups");
  ASSERT_EQ(hall->taskList[1].GetItems().size(), 2u);
  EXPECT_EQ(hall->taskList[1].GetItems()[1].name, "Cup2");
  EXPECT_EQ(hall->taskList[1].GetOpenCount(), 2);
  // Neither: two lines, and the task never completes.
  EXPECT_TRUE(hall->taskList[2].GetItems().empty());
  EXPECT_TRUE(log.hasLine(
      "CPersonage::GenItemsListToFind(). Room 'Hall', task 'Ghost' - not found required item or ISpy group!"));
  EXPECT_TRUE(log.hasLine("CPersonage::GenItemsListToFind(). Not found ISpy group 'Ghost' in room 'Hall'!"));
  // Already listed entries are kept as they are.
  EXPECT_EQ(hall->taskList[3].GetItems().size(), 2u);
  EXPECT_EQ(hall->taskList[4].GetItems()[0].kind, TaskClick);
  // The configured tasks stay unresolved for the next build.
  EXPECT_EQ(hall->configuredTasks[0].GetRawName(), "Key");
  EXPECT_TRUE(hall->configuredTasks[0].GetItems().empty());
}

TEST(PersonageTasks, UnknownRoomKeepsItsTasksUnresolved) {
  World w;
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Nowhere", "[ROOM]\nMustPickItems=Key\nISpyItemsCount=2\n");
  LogCapture log;
  w.manager.Reset(false);
  const PersonageRoomInfo* room = w.get("Anna").GetRoomInfoConst("Nowhere");
  ASSERT_EQ(room->taskList.size(), 1u);
  EXPECT_TRUE(room->taskList[0].GetItems().empty());
  EXPECT_TRUE(room->iSpyTasks.empty());
  EXPECT_TRUE(log.hasLine("CRoomManager::GetRoom(). Cannot find room: Nowhere"));
  EXPECT_FALSE(log.contains("not found required item"));
}

TEST(PersonageTasks, DrawFollowsTheGeneratorStepByStep) {
  // One level-0 list T1..T5 at difficulty 0: per task one value for the level and one for the index,
  // then the forward shuffle of what was drawn.
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("T", 5, 0));
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=0\nISpyDiffLevel=0\n");
  for (uint32_t seed : {1u, 7u, 12345u}) {
    w.manager.RebuildISpyPools(true);
    a_srand(seed);
    std::vector<std::string> pool = {"T1", "T2", "T3", "T4", "T5"}, expected;
    for (int i = 0; i < 3; ++i) {
      a_rand();  // level: rand() % 1
      const size_t index = size_t(a_rand()) % pool.size();
      expected.push_back(pool[index]);
      pool.erase(pool.begin() + ptrdiff_t(index));
    }
    for (size_t k = 1; k < expected.size(); ++k) std::swap(expected[k], expected[size_t(a_rand()) % (k + 1)]);

    CPersonage& anna = w.get("Anna");
    const size_t before = anna.GetRoomInfoConst("Hall")->iSpyTasks.size();
    a_srand(seed);
    anna.GenISpyTaskInRoom("Hall", 3);
    const PersonageRoomInfo* hall = anna.GetRoomInfoConst("Hall");
    const std::vector<std::string> all = names(hall->iSpyTasks);
    const std::vector<std::string> drawn(all.begin() + ptrdiff_t(before), all.end());
    EXPECT_EQ(drawn, expected) << seed;
    // The drawn tasks left the pool.
    EXPECT_EQ(w.manager.GetISpyPool("Hall")->at(0).size(), 2u);
  }
}

TEST(PersonageTasks, LevelsAndProbeOrder) {
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("Zero", 3, 0) + iSpyItems("One", 3, 1) + iSpyItems("Three", 2, 3));
  ASSERT_TRUE(w.create("Anna, Bob", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=3\nISpyDiffLevel=0\n");
  w.script("Bob", "Hall", "[ROOM]\nISpyItemsCount=4\nISpyDiffLevel=0\n");
  LogCapture log;
  a_srand(99);
  w.manager.Reset(false);

  // Difficulty 0 draws from level 0 while it has tasks.
  std::vector<std::string> anna = names(w.get("Anna").GetRoomInfoConst("Hall")->iSpyTasks);
  std::sort(anna.begin(), anna.end());
  EXPECT_EQ(anna, (std::vector<std::string>{"Zero1", "Zero2", "Zero3"}));

  // Bob, reset later, finds level 0 used up: 0, 0, then 1; when 1 is used up too the pool is refilled
  // without the tasks Bob holds, and level 0 serves again. Level 3 is never drawn.
  std::vector<std::string> bob = names(w.get("Bob").GetRoomInfoConst("Hall")->iSpyTasks);
  ASSERT_EQ(bob.size(), 4u);
  std::set<std::string> ones, zeros;
  for (const std::string& name : bob) (name.rfind("One", 0) == 0 ? ones : zeros).insert(name);
  EXPECT_EQ(ones, (std::set<std::string>{"One1", "One2", "One3"}));
  EXPECT_EQ(zeros.size(), 1u);
  EXPECT_EQ(zeros.begin()->rfind("Zero", 0), 0u);
  EXPECT_EQ(log.countLines(Scarce), 0u);
  // The hidden-object tasks are also the end of the room's task list.
  EXPECT_EQ(names(w.get("Bob").GetRoomInfoConst("Hall")->taskList), names(w.get("Bob").GetRoomInfoConst("Hall")->iSpyTasks));

  // Starting at level 2, an empty level 2 is followed by level 1 before level 0.
  World p;
  addRoom(p.rooms, "Hall", iSpyItems("Low", 1, 0) + iSpyItems("Mid", 1, 1));
  ASSERT_TRUE(p.create("Anna", "Anna"));
  p.script("Anna", "Hall", "[ROOM]\nISpyDiffLevel=5\n");
  for (int level : {2, 1, 0}) {
    p.manager.RebuildISpyPools(true);
    p.manager.Reset(true);
    a_srand(seedForLevel(level));
    p.get("Anna").GenISpyTaskInRoom("Hall", 1);
    EXPECT_EQ(names(p.get("Anna").GetRoomInfoConst("Hall")->iSpyTasks),
              std::vector<std::string>{level == 0 ? "Low1" : "Mid1"})
        << level;
  }
}

TEST(PersonageTasks, ScarcePoolIsRefilledOnceWithoutTheTasksInUse) {
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("T", 3, 1) + iSpyItems("Hard", 1, 3));
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=2\nISpyDiffLevel=2\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  ASSERT_EQ(anna.GetRoomInfoConst("Hall")->iSpyTasks.size(), 2u);

  // Two more asked, one left: it is drawn, the refill gives back only what the personage does not hold,
  // which is nothing, and the warning comes once.
  LogCapture log;
  anna.GenISpyTaskInRoom("Hall", 2);
  std::vector<std::string> all = names(anna.GetRoomInfoConst("Hall")->iSpyTasks);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(all, (std::vector<std::string>{"T1", "T2", "T3"}));
  EXPECT_EQ(log.countLines(Scarce), 1u);
  EXPECT_EQ(anna.GetRoomInfoConst("Hall")->taskList.size(), 3u);
  // The refilled pool is left without the tasks in use; the level-3 task is still there.
  const ISpyPool* pool = w.manager.GetISpyPool("Hall");
  ASSERT_NE(pool, nullptr);
  EXPECT_TRUE(pool->at(1).empty());
  EXPECT_EQ(pool->at(3).size(), 1u);
}

TEST(PersonageTasks, RefillThatRemovesThePoolStopsTheDraw) {
  // The room's hidden objects are gone by the time the pool runs out: rebuilding the pool removes the
  // room's entry, and the draw ends with the warning instead of using the removed pool.
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("T", 1, 0));
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=1\nISpyDiffLevel=0\n");
  w.manager.Reset(false);
  ASSERT_NE(w.manager.GetISpyPool("Hall"), nullptr);
  w.rooms.GetRooms()["Hall"]->GetItemManager().Clear();

  LogCapture log;
  w.get("Anna").GenISpyTaskInRoom("Hall", 2);
  EXPECT_EQ(w.manager.GetISpyPool("Hall"), nullptr);
  EXPECT_EQ(log.countLines(Scarce), 1u);
  EXPECT_EQ(w.get("Anna").GetRoomInfoConst("Hall")->iSpyTasks.size(), 1u);
}

TEST(PersonageTasks, ShuffledTaskList) {
  World w;
  addRoom(w.rooms, "Hall", "[A]\n[B]\n[C]\n[D]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nMustClickItems=A B C D\nShuffleTasks=1\n");
  a_srand(4242);
  std::vector<std::string> expected = {"A", "B", "C", "D"};
  for (size_t k = 1; k < expected.size(); ++k) std::swap(expected[k], expected[size_t(a_rand()) % (k + 1)]);
  a_srand(4242);
  w.manager.Reset(false);
  EXPECT_EQ(names(w.get("Anna").GetRoomInfoConst("Hall")->taskList), expected);
}

TEST(PersonageTasks, MarkingWalksEachListFromTheLastTask) {
  World w;
  addRoom(w.rooms, "Hall", "[Vase]\n[Bell]\n[Cup]\nIsISpyItem=1\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall",
           "[ROOM]\nMustPickItems=Vase, Vase\nMustClickItems=Bell\nMustPickItems=Bell, Cup\n"
           "ISpyItemsCount=1\n");
  testing_support::writeFile(w.dir.file("Anna.ai"), "[INVESTIGATION]\nMustUseItems=Cup\n");
  w.get("Anna").LoadRoomAiData(w.dir.path(), "Case");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  auto task = [&](size_t i) { return anna.GetRoomInfoConst("Hall")->taskList[i]; };

  // Two tasks with the same entry: the later one first, the earlier one at the next pick.
  anna.SetItemPicked(id("Hall", "Vase"));
  EXPECT_FALSE(task(0).IsComplete());
  EXPECT_TRUE(task(1).IsComplete());
  anna.SetItemPicked(id("Hall", "Vase"));
  EXPECT_TRUE(task(0).IsComplete());

  // An entry of another kind gets the flag and the walk goes on to the earlier task.
  anna.SetItemClicked(id("Hall", "Bell"));
  EXPECT_TRUE(task(2).IsComplete());
  EXPECT_FALSE(task(3).IsComplete());
  EXPECT_EQ(task(3).GetItems()[0].clicked, 1);

  // Use and apply do not walk the hidden-object tasks; pick and click walk all three lists.
  anna.SetItemUsed(id("Hall", "Cup"));
  EXPECT_TRUE(anna.GetInvTasks()[0].IsComplete());
  EXPECT_EQ(anna.GetRoomInfoConst("Hall")->iSpyTasks[0].GetItems()[0].used, 0);
  EXPECT_EQ(task(5).GetItems()[0].used, 1);  // the drawn copy at the end of the task list
  anna.SetItemPicked(id("Hall", "Cup"));
  EXPECT_TRUE(anna.GetRoomInfoConst("Hall")->iSpyTasks[0].IsComplete());
  EXPECT_TRUE(task(5).IsComplete());
  EXPECT_FALSE(task(4).IsComplete());  // the walk stopped at the later task

  // Missing records: picking logs the lookup, clicking looks silently; no room part marks only the
  // investigation tasks.
  LogCapture log;
  anna.SetItemClicked(id("Yard", "Cup"));
  EXPECT_EQ(log.text(), "");
  anna.SetItemPicked(id("Yard", "Cup"));
  EXPECT_TRUE(log.hasLine("CPersonage::GetRoomInfoConst(): Error, personage 'Anna', info for room 'Yard' not exist!"));
  anna.SetItemPicked(id("", "Bell"));
  EXPECT_FALSE(task(3).IsComplete());
}

TEST(PersonageTasks, CompletionQueries) {
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("T", 2, 0) + "[Key]\n");
  addRoom(w.rooms, "Yard", "");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=2\nISpyDiffLevel=0\nMustApplyItems=Key\n");
  w.script("Anna", "Yard", "[ROOM]\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");

  EXPECT_TRUE(anna.IsISpyDoneCount("Yard", -1));  // no hidden-object tasks: all of them are done
  EXPECT_FALSE(anna.HasISpyTasks("Yard"));
  EXPECT_TRUE(anna.IsISpyListComplete("Yard"));
  EXPECT_TRUE(anna.HasISpyTasks("Hall"));
  EXPECT_TRUE(anna.IsISpyDoneCount("Hall", 0));
  EXPECT_FALSE(anna.IsISpyDoneCount("Hall", -1));

  anna.SetItemPicked(id("Hall", "T1"));
  EXPECT_TRUE(anna.IsISpyDoneCount("Hall", 1));
  EXPECT_FALSE(anna.IsISpyDoneCount("Hall", 2));
  anna.SetItemPicked(id("Hall", "T2"));
  EXPECT_TRUE(anna.IsISpyDoneCount("Hall", -1));
  EXPECT_TRUE(anna.IsISpyDoneCount("Hall", 2));
  EXPECT_FALSE(anna.IsISpyListComplete("Hall"));  // the Key task of the task list is still open
  anna.SetItemApplied(id("Hall", "Key"));
  EXPECT_TRUE(anna.IsISpyListComplete("Hall"));

  LogCapture log;
  EXPECT_TRUE(anna.IsISpyDoneCount("Cellar", 3));
  EXPECT_TRUE(anna.IsISpyListComplete("Cellar"));
  EXPECT_FALSE(anna.HasISpyTasks("Cellar"));
  EXPECT_EQ(log.countLines("CPersonage::GetRoomInfoConst(): Error, personage 'Anna', info for room 'Cellar' not exist!"),
            2u);
}

TEST(PersonageTasks, ShowingTasks) {
  World w;
  addRoom(w.rooms, "Hall", "[A]\n[B]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  testing_support::writeFile(w.dir.file("Anna.ai"), "[INVESTIGATION]\nMustClickItems=*Call, Note, *Call, Map\n");
  w.get("Anna").LoadRoomAiData(w.dir.path(), "Case");
  w.script("Anna", "Hall", "[ROOM]\nMustClickItems=*A, B, *A\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");

  anna.ShowInvTask("Call", true, true);
  EXPECT_EQ(names(anna.GetInvTasks()), (std::vector<std::string>{"Note", "Map", "Call", "Call"}));
  for (const RoomTask& task : anna.GetInvTasks()) EXPECT_TRUE(task.IsVisible());
  anna.ShowInvTask("Note", false, true);
  EXPECT_FALSE(anna.GetInvTasks()[0].IsVisible());

  // In a room's task list only the last task of the name changes.
  anna.ShowISpyTask("Hall", "A", true, true);
  const RoomTaskList& list = anna.GetRoomInfoConst("Hall")->taskList;
  EXPECT_EQ(names(list), (std::vector<std::string>{"A", "B", "A"}));
  EXPECT_FALSE(list[0].IsVisible());
  EXPECT_TRUE(list[2].IsVisible());
  anna.ShowISpyTask("Hall", "A", false, false);
  EXPECT_FALSE(list[2].IsVisible());
  EXPECT_FALSE(list[0].IsVisible());
}

TEST(PersonageTasks, ResetTasksRestoresEveryRecord) {
  World w;
  addRoom(w.rooms, "Hall", "[Lamp]\n[Box]\nIsQuestItem=Inventory\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall",
           "[ROOM]\nFirstEnter=first\nEnterToRoom=enter\nMustUseItems=Lamp\n"
           "[Lamp]\nUseTo=ONESELF\nAbout=lamp\nChangeItemInfoAtUse=About:lamp_on, $ROOM:EnterToRoom:lit\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  anna.EnterToRoom("Hall");
  anna.SetFocusedItem("Lamp");
  anna.OnClickAtFocusedItem(id("Hall", "Lamp"));
  anna.GetInventory().AddItem(w.rooms.GetItem("Hall", "Box"));
  ASSERT_EQ(anna.GetItemInfos().at(id("Hall", "Lamp")).about, "lamp_on");
  ASSERT_TRUE(anna.IsISpyListComplete("Hall"));

  anna.ResetTasks(true);
  const PersonageItemInfo& lamp = anna.GetItemInfos().at(id("Hall", "Lamp"));
  EXPECT_EQ(lamp.about, "lamp");
  EXPECT_EQ(lamp.useCount, 0);
  EXPECT_EQ(lamp.reactionCount, 0);
  const PersonageRoomInfo* hall = anna.GetRoomInfoConst("Hall");
  EXPECT_EQ(hall->enterCount, 0);
  EXPECT_EQ(hall->curEnterEvent, "enter");
  EXPECT_FALSE(anna.IsISpyListComplete("Hall"));
  EXPECT_TRUE(anna.GetInventory().GetItems().empty());
}

// A task list written field by field as the save layout has it reads back into the same task.
TEST(RoomTaskSave, LayoutFieldByField) {
  auto root = spy_test::saved([](aSerialize::aSerializeUnit& unit) {
    uint32_t tasks = 1, entries = 1;
    unit.serializeSize(tasks);
    auto task = unit.beginObject("", 0);
    aSerialize::serializeVersion(*task, 0);
    std::string name = "Find";
    aSerialize::serializeStdString(*task, name);
    uint16_t open = 1;
    uint8_t visible = 0;
    aSerialize::serializeValue(*task, open);
    aSerialize::serializeValue(*task, visible);
    task->serializeSize(entries);
    auto entry = task->beginObject("", 0);
    aSerialize::serializeVersion(*entry, 0);
    std::string item = "Clock";
    int32_t kind = TaskClick;
    uint8_t flags[4] = {1, 0, 1, 0};
    aSerialize::serializeStdString(*entry, item);
    aSerialize::serializeValue(*entry, kind);
    for (uint8_t& f : flags) aSerialize::serializeValue(*entry, f);
    entry->endOperation();
    task->endOperation();
  });
  std::vector<RoomTask> list;
  RoomTask::SerializeList(*root, list);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].GetName(), "Find");
  EXPECT_EQ(list[0].GetOpenCount(), 1);
  EXPECT_FALSE(list[0].IsVisible());
  ASSERT_EQ(list[0].GetItems().size(), 1u);
  const RoomTaskItem& e = list[0].GetItems()[0];
  EXPECT_EQ(e.name, "Clock");
  EXPECT_EQ(e.kind, TaskClick);
  EXPECT_EQ(std::vector<int>({e.picked, e.clicked, e.used, e.applied}), std::vector<int>({1, 0, 1, 0}));
}
