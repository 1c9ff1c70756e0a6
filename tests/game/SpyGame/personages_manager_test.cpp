/*
 * Tests for the personages manager, driven through the World fixture. A test first calls create
 * with a comma list of personages and a start list, then calls Reset, which picks the current
 * personage and builds or draws from the hidden-object pools. Further tests cover the order in
 * which AI scripts are loaded and how pools are rebuilt. The save tests call Serialize once to
 * write into a unit from saved, then call it again on that unit to read the state back. Other save
 * tests build damaged records by hand and check that they are refused.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "ox2k/util/a_random.h"
#include "spy_fixture.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;
using spy_test::addRoom;
using spy_test::id;
using spy_test::iSpyItems;
using spy_test::names;
using spy_test::saved;
using spy_test::World;
using testing_support::LogCapture;
using testing_support::writeFile;

TEST(PersonagesManager, CreateActivateSelect) {
  World w;
  ASSERT_TRUE(w.create("PersonA, PersonB", "PersonB"));
  EXPECT_EQ(w.manager.getEntityName(), "<PersonagesManager>");
  EXPECT_EQ(w.manager.GetPersonageNames(), (std::vector<std::string>{"PersonA", "PersonB"}));
  ASSERT_EQ(w.manager.GetPersonages().size(), 2u);
  EXPECT_EQ(w.get("PersonA").GetManager(), &w.manager);
  EXPECT_EQ(w.get("PersonA").GetInventory().getEntityName(), "<Inventory: PersonA>");
  EXPECT_EQ(w.manager.GetPersonage("Nobody"), nullptr);
  EXPECT_EQ(w.manager.GetCurrentPersonage(), nullptr);

  // Before Reset no personage is current. Reset(false) makes the start personage current and the
  // only active one, and returns it.
  EXPECT_EQ(w.manager.Reset(false), &w.get("PersonB"));
  EXPECT_EQ(w.manager.GetActivePersonages(), std::vector<std::string>{"PersonB"});

  EXPECT_TRUE(w.manager.ActivatePersonage("PersonA"));
  // Activating an already active personage still returns true and adds no duplicate. Activation
  // appends, so the active order is PersonB, then PersonA.
  EXPECT_TRUE(w.manager.ActivatePersonage("PersonA"));
  EXPECT_FALSE(w.manager.ActivatePersonage("Nobody"));
  EXPECT_EQ(w.manager.GetActivePersonages(), (std::vector<std::string>{"PersonB", "PersonA"}));
  EXPECT_EQ(w.manager.GetCurrentPersonageName(), "PersonB");

  // Deactivating the current personage leaves it current, but it can no longer be selected.
  EXPECT_TRUE(w.manager.DeactivatePersonage("PersonB"));
  // The second call returns false because PersonB is no longer active.
  EXPECT_FALSE(w.manager.DeactivatePersonage("PersonB"));
  EXPECT_EQ(w.manager.GetCurrentPersonageName(), "PersonB");
  w.manager.SelectPersonage("PersonA");
  EXPECT_EQ(w.manager.GetCurrentPersonageName(), "PersonA");
  w.manager.SelectPersonage("PersonB");
  // An inactive name (PersonB) and an unknown name are both ignored by SelectPersonage, so PersonA
  // stays current.
  w.manager.SelectPersonage("Nobody");
  EXPECT_EQ(w.manager.GetCurrentPersonageName(), "PersonA");

  // Unload empties the personage list and the active list, and clears the current pointer.
  w.manager.Unload();
  EXPECT_TRUE(w.manager.GetPersonages().empty());
  EXPECT_TRUE(w.manager.GetActivePersonages().empty());
  EXPECT_EQ(w.manager.GetCurrentPersonage(), nullptr);
}

// Each case leaves one list empty. create fails and logs the given line, no personage is made, and
// a later Reset has nothing to make current.
TEST(PersonagesManager, InvestigationWithoutPersonagesIsRefused) {
  struct Case { const char* personages; const char* start; const char* line; };
  for (const Case& c : {Case{"", "PersonA", "CPersonagesManager::CreatePersonages(). Error, personages list is empty!"},
                        Case{"PersonA", "", "CPersonagesManager::CreatePersonages(). Error, start personages list is empty!"}}) {
    World w;
    LogCapture log;
    EXPECT_FALSE(w.create(c.personages, c.start));
    EXPECT_TRUE(log.hasLine(c.line)) << c.line;
    EXPECT_TRUE(w.manager.GetPersonages().empty());
    EXPECT_EQ(w.manager.Reset(false), nullptr);
  }
  // A start name that names no personage leaves no current personage.
  World w;
  // create only rejects empty lists, so an unknown start name is accepted here. It shows up later,
  // when Reset finds no personage to return.
  ASSERT_TRUE(w.create("PersonA", "Ghost"));
  EXPECT_EQ(w.manager.Reset(false), nullptr);
}

TEST(PersonagesManager, ScriptLoadOrder) {
  World w;
  ASSERT_TRUE(w.create("Anna, Bob", "Anna"));
  const std::string folder = w.dir.path();
  // The rooms list mixes CRLF and LF line ends. Yard's scripts only load if both room names are
  // split out cleanly.
  writeFile(folder + "_rooms.list", "Hall\r\nYard\n");
  writeFile(folder + "GlobalMap.AI/Anna.ai", "[INVESTIGATION]\nInvTask=from_map\n[ROOM]\nEnterToRoom=map\n");
  writeFile(folder + "Hall/Anna.ai", "[INVESTIGATION]\nInvTask=from_hall\n[ROOM]\nEnterToRoom=hall\n");
  writeFile(folder + "Yard/Anna.ai", "[INVESTIGATION]\nInvTask=from_yard\n[Well]\nAbout=well\n");
  writeFile(folder + "Anna.ai", "[INVESTIGATION]\nInvTask=from_case\n[Clock]\nAbout=clock\n");
  writeFile(folder + "Yard/Bob.ai", "[INVESTIGATION]\nInvTask=bob_yard\n");

  // The global map's [ROOM] section is stored under the room name passed in, "GlobalMap".
  w.manager.LoadGlobalMapAiData(folder + "GlobalMap.AI/", "GlobalMap");
  EXPECT_EQ(w.get("Anna").GetInvTaskText(), "from_map");
  // Rooms are read in list order (Hall, then Yard), and the investigation's own Anna.ai is read
  // last. Each later [INVESTIGATION] section overrides InvTask, so Anna ends with from_case. Bob
  // has only a Yard file.
  w.manager.LoadRoomsAiData(folder, "Case1");
  EXPECT_EQ(w.get("Anna").GetInvTaskText(), "from_case");  // the investigation's own file comes last
  EXPECT_EQ(w.get("Bob").GetInvTaskText(), "bob_yard");
  EXPECT_EQ(w.get("Anna").GetRoomInfoConst("GlobalMap")->enterEvent, "map");
  EXPECT_EQ(w.get("Anna").GetRoomInfoConst("Hall")->enterEvent, "hall");
  // Item sections are keyed by the room whose folder they came from. Items in the investigation
  // file are keyed by the investigation name, Case1.
  EXPECT_EQ(w.get("Anna").GetItemInfos().count(id("Yard", "Well")), 1u);
  EXPECT_EQ(w.get("Anna").GetItemInfos().count(id("Case1", "Clock")), 1u);
}

// Only IsISpyItem items that are not inventory quest items enter a pool. Items sharing an
// ISpyGroup become one task, placed at the mean DiffLevel rounded up. An ungrouped item becomes
// its own task, named after the item.
TEST(PersonagesManager, PoolsFromTheRoomsItems) {
  World w;
  addRoom(w.rooms, "Hall",
          "[Cup1]\nIsISpyItem=1\nISpyGroup=Cups\nDiffLevel=1\n"
          "[Cup2]\nIsISpyItem=1\nISpyGroup=Cups\nDiffLevel=2\n"
          "[Cup3]\nISpyGroup=Cups\nDiffLevel=5\n"                     // not a hidden object
          "[Pen1]\nIsISpyItem=1\nISpyGroup=Pens\nDiffLevel=1\n"
          "[Pen2]\nIsISpyItem=1\nISpyGroup=Pens\nDiffLevel=0\n"      // mean 0.5 rounds up to 1
          "[Key]\nIsISpyItem=1\nIsQuestItem=Inventory\n"              // inventory items stay out
          "[Ring]\nIsISpyItem=1\nDiffLevel=7\n"
          "[Box]\nIsISpyItem=1\n");
  addRoom(w.rooms, "Yard", "[Tree]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.manager.Reset(false);

  const ISpyPool* pool = w.manager.GetISpyPool("Hall");
  ASSERT_NE(pool, nullptr);
  // Pens, with a mean of 0.5, lands at level 1 next to Box, which has no DiffLevel.
  EXPECT_EQ(names(pool->at(1)), (std::vector<std::string>{"Pens", "Box"}));
  EXPECT_EQ(pool->at(1)[0].GetItems().size(), 2u);
  ASSERT_EQ(names(pool->at(2)), std::vector<std::string>{"Cups"});  // (1 + 2) / 2 = 1.5 rounds up
  EXPECT_EQ(pool->at(2)[0].GetItems().size(), 2u);
  // Items inside a group task are pick tasks.
  EXPECT_EQ(pool->at(2)[0].GetItems()[0].kind, TaskPick);
  EXPECT_EQ(names(pool->at(7)), std::vector<std::string>{"Ring"});
  // Only levels 1, 2 and 7 exist. Cup3 lacks IsISpyItem and Key is an inventory item, so neither
  // adds a level.
  EXPECT_EQ(pool->size(), 3u);
  // A room without hidden objects has no pool.
  EXPECT_EQ(w.manager.GetISpyPool("Yard"), nullptr);
}

TEST(PersonagesManager, ANameWithoutARoomIsAbsentEverywhereAndPassedOverQuietly) {
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("H", 2, 0));
  // A map entry with a null room checks that every lookup treats it as absent.
  w.rooms.GetRooms()["Attic"] = nullptr;
  ASSERT_TRUE(w.create("Anna", "Anna"));
  LogCapture log;
  EXPECT_TRUE(w.rooms.HasRoom("Hall"));
  EXPECT_FALSE(w.rooms.HasRoom("Attic"));
  EXPECT_FALSE(w.rooms.HasRoom("Cellar"));
  EXPECT_FALSE(w.rooms.HasItem("Attic", "H1"));
  EXPECT_TRUE(w.rooms.HasItem("Hall", "H1"));
  // HasRoom and HasItem report the null entry as missing without logging.
  EXPECT_EQ(log.text(), "");
  EXPECT_EQ(w.rooms.GetRoom("Attic"), nullptr);
  EXPECT_EQ(log.countLines("CRoomManager::GetRoom(). Cannot find room: Attic"), 1u);

  // Resets rebuild the pools of the real rooms and say nothing of the empty entry.
  for (bool keep : {false, true, false}) w.manager.Reset(keep);
  EXPECT_NE(w.manager.GetISpyPool("Hall"), nullptr);
  EXPECT_EQ(w.manager.GetISpyPool("Attic"), nullptr);
  EXPECT_EQ(log.countLines("CRoomManager::GetRoom(). Cannot find room: Attic"), 1u);
}

TEST(PersonagesManager, PoolsSurviveUnlessRebuilt) {
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("H", 3, 0));
  addRoom(w.rooms, "Attic", iSpyItems("A", 3, 0), true);  // EveryFullReset
  ASSERT_TRUE(w.create("Anna", "Anna"));
  // Each Reset draws one level-0 task from the room's pool.
  w.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=1\nISpyDiffLevel=0\n");
  w.script("Anna", "Attic", "[ROOM]\nISpyItemsCount=1\nISpyDiffLevel=0\n");
  w.manager.Reset(false);
  // After one draw, two tasks remain at level 0 in each room.
  EXPECT_EQ(w.manager.GetISpyPool("Hall")->at(0).size(), 2u);
  EXPECT_EQ(w.manager.GetISpyPool("Attic")->at(0).size(), 2u);

  // Keeping the pools: Hall keeps its earlier draw removed, Attic is rebuilt before drawing.
  w.manager.Reset(true);
  EXPECT_EQ(w.manager.GetISpyPool("Hall")->at(0).size(), 1u);
  EXPECT_EQ(w.manager.GetISpyPool("Attic")->at(0).size(), 2u);
  // Without keeping, every pool is rebuilt.
  w.manager.Reset(false);
  EXPECT_EQ(w.manager.GetISpyPool("Hall")->at(0).size(), 2u);

  // Unloading keeps the pools too.
  w.manager.Unload();
  EXPECT_NE(w.manager.GetISpyPool("Hall"), nullptr);
}

namespace {

// Two personages over two rooms, played a little: tasks drawn and marked, a room entered, an item
// commented on, a script run, an item in the inventory.
void play(World& w) {
  // Hall gets four level-0 hidden items plus the inventory Key and the Door. Yard gets two items.
  addRoom(w.rooms, "Hall", iSpyItems("T", 4, 0) + "[Key]\nIsQuestItem=Inventory\n[Door]\n");
  addRoom(w.rooms, "Yard", iSpyItems("Y", 2, 1));
  ASSERT_TRUE(w.create("PersonA, PersonB", "PersonB"));
  w.script("PersonA", "Hall",
           "[ROOM]\nISpyItemsCount=2\nISpyDiffLevel=0\nMustApplyItems=Key\nEnterToRoom=a_enter\n"
           "[Key]\nUseTo=Hall:Door\nChangeItemInfoAtUse=$ROOM:EnterToRoom:a_after\n[Door]\nAbout=door\n");
  w.script("PersonB", "Yard", "[ROOM]\nISpyItemsCount=1\nISpyDiffLevel=2\n");
  // The investigation file makes clicking Door an investigation task for PersonA.
  testing_support::writeFile(w.dir.file("PersonA.ai"), "[INVESTIGATION]\nMustClickItems=Door\n");
  w.get("PersonA").LoadRoomAiData(w.dir.path(), "Case");
  // A fixed seed makes the tasks drawn by the next Reset the same on every run.
  a_srand(5);
  w.manager.Reset(false);

  CPersonage& a = w.get("PersonA");
  // This plays PersonA: picks the first drawn task, focuses and thinks about Door, and applies Key
  // to Door. Through ChangeItemInfoAtUse, that apply switches Hall's enter event to a_after. Key
  // is then put in the inventory.
  a.EnterToRoom("Hall");
  a.SetFocusedItem(w.get("PersonA").GetRoomInfoConst("Hall")->iSpyTasks[0].GetName());
  a.OnPickItem();
  a.SetFocusedItem("Door");
  a.GetThinkAboutItem(id("Hall", "Door"));
  a.OnApplyItemToFocusedItem("Key");
  a.GetInventory().AddItem(w.rooms.GetItem("Hall", "Key"));
  // PersonA is activated and selected so the save holds a current personage other than the start
  // one.
  ASSERT_TRUE(w.manager.ActivatePersonage("PersonA"));
  w.manager.SelectPersonage("PersonA");
}

}  // namespace

// State is snapshotted, saved, disturbed by Reset and ClearCurrentRoom, then loaded back and
// compared field by field.
TEST(PersonagesManager, SaveAndLoadRestoreTheCurrentPersonage) {
  World w;
  play(w);
  CPersonage& a = w.get("PersonA");
  const PersonageRoomInfo before = *a.GetRoomInfoConst("Hall");
  const PersonageItemInfo doorBefore = a.GetItemInfos().at(id("Hall", "Door"));
  const auto poolsBefore = w.manager.GetISpyPools();
  const auto invTasksBefore = a.GetInvTasks();
  ASSERT_EQ(w.manager.GetCurrentPersonageName(), "PersonA");

  auto root = saved([&](aSerializeUnit& unit) { w.manager.Serialize(unit); });

  // A reset puts PersonB back in charge and clears what was played.
  w.manager.Reset(false);
  a.ClearCurrentRoom();
  ASSERT_EQ(w.manager.GetCurrentPersonageName(), "PersonB");
  ASSERT_TRUE(a.GetInventory().GetItems().empty());

  // Calling Serialize on the unit that was written reads the saved state back into the manager.
  w.manager.Serialize(*root);
  root->endOperation();
  EXPECT_EQ(w.manager.GetCurrentPersonage(), &a);
  EXPECT_EQ(w.manager.GetActivePersonages(), (std::vector<std::string>{"PersonB", "PersonA"}));
  EXPECT_EQ(a.GetFocus(), id("Hall", "Door"));

  const PersonageRoomInfo* after = a.GetRoomInfoConst("Hall");
  EXPECT_EQ(after->enterCount, before.enterCount);
  // a_after comes from applying Key, so loading restores the changed enter event, not the scripted
  // a_enter.
  EXPECT_EQ(after->curEnterEvent, "a_after");
  EXPECT_EQ(names(after->iSpyTasks), names(before.iSpyTasks));
  EXPECT_EQ(names(after->taskList), names(before.taskList));
  for (size_t i = 0; i < before.taskList.size(); ++i) {
    EXPECT_EQ(after->taskList[i].GetOpenCount(), before.taskList[i].GetOpenCount()) << i;
    EXPECT_EQ(after->taskList[i].GetItems()[0].picked, before.taskList[i].GetItems()[0].picked) << i;
    EXPECT_EQ(after->taskList[i].GetItems()[0].applied, before.taskList[i].GetItems()[0].applied) << i;
  }
  // The first task in Hall's task list is the MustApplyItems task, which is complete once Key has
  // been applied.
  EXPECT_TRUE(after->taskList[0].IsComplete());  // the key was applied
  ASSERT_EQ(a.GetInvTasks().size(), 1u);
  EXPECT_EQ(a.GetInvTasks()[0].IsComplete(), invTasksBefore[0].IsComplete());
  EXPECT_TRUE(a.GetInvTasks()[0].IsComplete());

  const PersonageItemInfo& door = a.GetItemInfos().at(id("Hall", "Door"));
  EXPECT_EQ(door.useCount, doorBefore.useCount);
  EXPECT_EQ(door.reactionCount, 2);
  EXPECT_EQ(door.about, "door");
  EXPECT_EQ(a.GetItemInfos().at(id("Hall", "Key")).useTo, std::vector<ItemIdent>{id("Hall", "Door")});

  ASSERT_EQ(a.GetInventory().GetItems().size(), 1u);
  // The inventory entry resolves back to the room manager's own Key item.
  EXPECT_EQ(a.GetInventory().GetItems()[0], w.rooms.GetItem("Hall", "Key"));

  ASSERT_EQ(w.manager.GetISpyPools().size(), poolsBefore.size());
  for (const auto& [room, pool] : poolsBefore) {
    const ISpyPool& loaded = w.manager.GetISpyPools().at(room);
    ASSERT_EQ(loaded.size(), pool.size()) << room;
    for (const auto& [level, tasks] : pool) EXPECT_EQ(names(loaded.at(level)), names(tasks)) << room << level;
  }
}

// The hand-written record has zero active names, zero pools, PersonA's own record and a current
// name of Ghost. Loading it leaves no current personage and no active ones.
TEST(PersonagesManager, LoadingWithoutACurrentPersonageOrTheSavedOne) {
  World w;
  ASSERT_TRUE(w.create("PersonA", "PersonA"));
  w.manager.Reset(false);
  auto root = saved([&](aSerializeUnit& unit) {
    // A manager of the same personages whose current personage is gone from the investigation.
    auto object = unit.beginObject("<PersonagesManager>", 0);
    aSerialize::serializeVersion(*object, 0);
    // The first size is the count of active names and the second is the count of pools, matching
    // the order used in the damaged-count test.
    uint32_t zero = 0;
    object->serializeSize(zero);
    object->serializeSize(zero);
    w.get("PersonA").Serialize(*object);
    std::string current = "Ghost";
    aSerialize::serializeStdString(*object, current);
    object->endOperation();
  });
  w.manager.Serialize(*root);
  EXPECT_EQ(w.manager.GetCurrentPersonage(), nullptr);
  EXPECT_TRUE(w.manager.GetActivePersonages().empty());
}

TEST(PersonagesManager, DamagedCountsAreRefusedBeforeResizing) {
  // Each pass writes the manager's object up to one damaged count: the active names, the levels.
  World w;
  ASSERT_TRUE(w.create("PersonA", "PersonA"));
  w.manager.Reset(false);
  // Pass 0 damages the active-name count. Pass 1 writes zero active names and one pool, Hall, with
  // a level count of 0x40000000.
  for (int damaged = 0; damaged < 2; ++damaged) {
    auto root = saved([&](aSerializeUnit& unit) {
      auto object = unit.beginObject("<PersonagesManager>", 0);
      aSerialize::serializeVersion(*object, 0);
      // This count far exceeds what the object holds, so Serialize must throw before sizing any
      // container from it.
      uint32_t count = damaged == 0 ? 0xFFFFFF00u : 0;
      object->serializeSize(count);
      if (damaged == 1) {
        uint32_t pools = 1;
        object->serializeSize(pools);
        std::string room = "Hall";
        aSerialize::serializeStdString(*object, room);
        uint32_t levels = 0x40000000;
        object->serializeSize(levels);
      }
      object->endOperation();
    });
    EXPECT_THROW(w.manager.Serialize(*root), aSerializeException) << damaged;
    // Neither damaged pass may leave two or more active names behind.
    EXPECT_LT(w.manager.GetActivePersonages().size(), 2u) << damaged;
  }

  // The personage's own counts: item records beyond the objects saved.
  CPersonage& a = w.get("PersonA");
  // The personage record holds an empty focus, zero texts and an empty task object. Its inventory
  // claims 0x10000000 items but has no child objects, so loading fails with ErrNoChild and the
  // inventory stays empty.
  auto root = saved([&](aSerializeUnit& unit) {
    auto object = unit.beginObject(a.getEntityName(), 0);
    aSerialize::serializeVersion(*object, 0);
    ItemIdent focus;
    focus.Serialize(*object);
    uint32_t texts = 0;
    object->serializeSize(texts);
    auto tasks = object->beginObject(std::string(), 0);
    aSerialize::serializeVersion(*tasks, 0);
    uint32_t none = 0;
    tasks->serializeSize(none);
    tasks->endOperation();
    auto inventory = object->beginObject(a.GetInventory().getEntityName(), 0);
    aSerialize::serializeVersion(*inventory, 0);
    uint32_t items = 0x10000000;  // the inventory's raw count
    aSerialize::serializeValue(*inventory, items);
    inventory->endOperation();
    object->endOperation();
  });
  try {
    a.Serialize(*root);
    FAIL() << "no exception";
  } catch (const aSerializeException& e) {
    EXPECT_EQ(e.getCode(), aSerialize::ErrNoChild);
  }
  EXPECT_TRUE(a.GetInventory().GetItems().empty());
}
