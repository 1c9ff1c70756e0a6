/*
 * Checks how CPersonage reads its .ai script files and parses script values, with no world around
 * it. Each test writes files into a TempDir and calls LoadRoomAiData with a directory and a room
 * or investigation name. It then reads the records that call built. [ROOM] and [INVESTIGATION]
 * sections fill room infos and task lists, and other sections fill per-item records keyed by room
 * and item. The change-list parsers split script values into personage, room, item, type and
 * value, and log lines are matched word for word to check what is refused or cut.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Personage.h"
#include "support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {
// Builds an item identity from separate room and item names, the key the item records use.
ItemIdent id(const std::string& room, const std::string& item) { return ItemIdent::ItemIdentFromNames(room, item); }
}  // namespace

TEST(PersonageScript, RoomSection) {
  TempDir dir;
  // *Key asks for a task that starts hidden, and Coin[2] asks for one task with two entries.
  writeFile(dir.file("Hall/Anna.ai"),
            "[ROOM]\nFirstEnter=hall_first\nEnterToRoom=hall_enter\nRoomTask=hall_task\n"
            "MustPickItems=*Key, Coin[2]\nMustClickItems=Bell\nMustUseItems=Lamp\nMustApplyItems=Hook\n"
            "ISpyItemsCount=4\nISpyDiffLevel=9\nShuffleTasks=1\nisPyDiffLevel=0\n");
  // A count with trailing letters reads as its leading number, 3.
  writeFile(dir.file("Cellar/Anna.ai"), "[ROOM]\nISpyItemsCount=3x\n");
  CPersonage anna("Anna");
  EXPECT_EQ(anna.getEntityName(), "<Personage:Anna>");
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path() + "Hall/", "Hall"));
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path() + "Cellar/", "Cellar"));

  const PersonageRoomInfo* hall = anna.GetRoomInfoConst("Hall");
  ASSERT_NE(hall, nullptr);
  EXPECT_EQ(hall->firstEnterEvent, "hall_first");
  EXPECT_EQ(hall->enterEvent, "hall_enter");
  EXPECT_EQ(hall->roomTaskEvent, "hall_task");
  EXPECT_EQ(hall->iSpyCount, 4u);
  EXPECT_EQ(hall->diffLevel, 5u);  // at most 5; the lower-case key is another key
  EXPECT_TRUE(hall->shuffle);
  // Five keys give five tasks in key order: two picks, then one click, one use and one apply.
  ASSERT_EQ(hall->configuredTasks.size(), 5u);
  const int32_t kinds[] = {TaskPick, TaskPick, TaskClick, TaskUse, TaskApply};
  for (size_t i = 0; i < 5; ++i) EXPECT_EQ(hall->configuredTasks[i].GetKind(), kinds[i]) << i;
  EXPECT_EQ(hall->configuredTasks[0].GetInitialVisible(), 0);
  EXPECT_EQ(hall->configuredTasks[1].GetItems().size(), 2u);

  const PersonageRoomInfo* cellar = anna.GetRoomInfoConst("Cellar");
  ASSERT_NE(cellar, nullptr);
  // Cellar's script has no ISpyDiffLevel, and its difficulty comes out as 2.
  EXPECT_EQ(cellar->diffLevel, 2u);
  EXPECT_EQ(cellar->iSpyCount, 3u);
  EXPECT_FALSE(cellar->shuffle);
}

TEST(PersonageScript, InvestigationSection) {
  TempDir dir;
  // InvTask set twice keeps the last value, Other is an unknown key, and Clock is an item section
  // in the investigation's file.
  writeFile(dir.file("Anna.ai"),
            "[INVESTIGATION]\nInvTask=first\nMustPickItems=Letter, Coin[2]\nMustApplyItems=*Key\nInvTask=last\n"
            "Other=1\n[Clock]\nAbout=clock_about\n");
  CPersonage anna("Anna");
  // The investigation reads Anna.ai from the directory itself, with no room subdirectory.
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path(), "Case1"));
  EXPECT_EQ(anna.GetInvTaskText(), "last");
  ASSERT_EQ(anna.GetInvTasks().size(), 3u);
  // A task made from one item name has an empty raw name and takes its name from the item.
  EXPECT_EQ(anna.GetInvTasks()[0].GetRawName(), "");
  EXPECT_EQ(anna.GetInvTasks()[0].GetName(), "Letter");
  EXPECT_EQ(anna.GetInvTasks()[1].GetName(), "Coin");
  EXPECT_EQ(anna.GetInvTasks()[2].GetItems()[0].kind, TaskApply);
  EXPECT_FALSE(anna.GetInvTasks()[2].IsVisible());
  // Item sections of the investigation's own file are keyed by the investigation's name.
  EXPECT_EQ(anna.GetItemInfos().count(id("Case1", "Clock")), 1u);
  // Loading an investigation makes no room record.
  EXPECT_TRUE(anna.GetRoomInfos().empty());

  // A finished task whose entry is found afterwards stays finished.
  ASSERT_TRUE(anna.CompleteInvTask("Coin"));
  anna.SetItemPicked(ItemIdent::ItemIdentFromText("Coin_1"));
  EXPECT_EQ(anna.GetInvTasks()[1].GetOpenCount(), 0);
  // An unknown task name returns false.
  EXPECT_FALSE(anna.CompleteInvTask("Nothing"));
}

// Sums the entries over all tasks of a list, the total that the 65535 cap counts.
size_t entriesOf(const RoomTaskList& list) {
  size_t n = 0;
  for (const RoomTask& task : list) n += task.GetItems().size();
  return n;
}

TEST(PersonageScript, TaskListsHoldAtMost65535EntriesInAll) {
  TempDir dir;
  // A few bytes of script ask for millions of entries: the room's list stops at 65535, with one line.
  writeFile(dir.file("Hall/Anna.ai"),
            "[ROOM]\nMustPickItems=A[40000], B[40000], C[9], Plain\nMustClickItems=D[70000], E[1]\n");
  writeFile(dir.file("Anna.ai"), "[INVESTIGATION]\nMustPickItems=Coin[3]\nMustUseItems=Sand[99999999999], Map\n");
  LogCapture log;
  CPersonage anna("Anna");
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path() + "Hall/", "Hall"));
  const RoomTaskList& hall = anna.GetRoomInfoConst("Hall")->configuredTasks;
  // A[40000] fits whole, but B[40000] would pass the cap, so only 25535 of its entries are kept
  // (40000 + 25535 = 65535); C, Plain and the click key add no task.
  ASSERT_EQ(hall.size(), 2u);
  EXPECT_EQ(hall[0].GetItems().size(), 40000u);
  EXPECT_EQ(hall[1].GetItems().size(), 25535u);
  EXPECT_EQ(hall[1].GetOpenCount(), 25535);
  // Entries are numbered from 1 after an underscore, so the last one kept is B_25535.
  EXPECT_EQ(hall[1].GetItems().back().name, "B_25535");
  // The cut is logged once, naming only the key that hit the limit.
  EXPECT_EQ(log.countLines("CPersonage::RoomTaskListParse(). [Anna] Task list of room 'Hall' cut at 65535 entries by "
                           "key 'MustPickItems'"),
            1u);
  EXPECT_FALSE(log.contains("MustClickItems"));

  // The investigation's list: earlier tasks count, a single huge token is cut too.
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path(), "Case1"));
  // Coin[3] takes 3 entries, so Sand keeps 65532 (3 + 65532 = 65535) and Map is dropped.
  ASSERT_EQ(anna.GetInvTasks().size(), 2u);
  EXPECT_EQ(entriesOf(anna.GetInvTasks()), 65535u);
  EXPECT_EQ(anna.GetInvTasks()[1].GetOpenCount(), 65532);
  EXPECT_TRUE(log.hasLine("CPersonage::RoomTaskListParse(). [Anna] Task list of room 'Case1' cut at 65535 entries by "
                          "key 'MustUseItems'"));
}

TEST(PersonageScript, ItemSections) {
  TempDir dir;
  // AddScoreOnPick=12abc reads as 12, HideCursorInRoom=2 reads as true, and Box without a room
  // part gives an identity with an empty room.
  writeFile(dir.file("Hall/Anna.ai"),
            "[Clock]\nAbout=clock_about\nClickUse=clock_click\nSuccessApply=clock_ok\nBadUse=clock_bad\n"
            "UseTo=Hall:Door, Box\nCursorBigItem=Hall:BigClock\nHideCursorInRoom=2\nAddScoreOnPick=12abc\n"
            "AddScoreOnApplyItem=-5\n"
            "[Lamp]\nUseTo=ONESELF\n"
            "[Rope]\nUseTo=ONESELF Hall:Hook\n"
            "[Stone]\nUseTo=NONE\n"
            "[Vase]\nAbout=vase_1\n[Vase]\nBadUse=vase_2\n");
  writeFile(dir.file("Yard/Anna.ai"), "[Clock]\nAbout=yard_clock\n");
  LogCapture log;
  CPersonage anna("Anna");
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path() + "Hall/", "Hall"));
  ASSERT_TRUE(anna.LoadRoomAiData(dir.path() + "Yard/", "Yard"));

  const ItemIdent clock = id("Hall", "Clock");
  const PersonageItemInfo& info = anna.GetItemInfos().at(clock);
  EXPECT_EQ(info.about, "clock_about");
  // aboutInit holds the About text as loaded, next to the current about.
  EXPECT_EQ(info.aboutInit, "clock_about");
  EXPECT_EQ(anna.GetClickUseText(clock), "clock_click");
  // GetSuccessApplyText takes the item as Room:Item text, not as an identity.
  EXPECT_EQ(anna.GetSuccessApplyText("Hall:Clock"), "clock_ok");
  EXPECT_EQ(anna.GetBadUseText(clock), "clock_bad");
  ASSERT_EQ(info.useTo.size(), 2u);
  EXPECT_EQ(info.useTo[0], id("Hall", "Door"));
  EXPECT_EQ(info.useTo[1], id("", "Box"));
  EXPECT_EQ(anna.GetCursorBigItem(clock), id("Hall", "BigClock"));
  EXPECT_TRUE(anna.IsHideCursorInRoom(clock));
  EXPECT_EQ(anna.GetAddScoreOnPick(clock), 12);
  EXPECT_EQ(anna.GetAddScoreOnApplyItem(clock), -5);
  EXPECT_EQ(anna.GetUseCount(clock), 0);
  EXPECT_EQ(anna.GetReactionCount(clock), 0);

  // The same section in two rooms' files gives two records.
  EXPECT_EQ(anna.GetItemInfos().at(id("Yard", "Clock")).about, "yard_clock");

  EXPECT_TRUE(anna.IsUseToOneself(id("Hall", "Lamp")));
  EXPECT_FALSE(anna.IsUseToNone(id("Hall", "Lamp")));
  EXPECT_TRUE(anna.IsUseToNone(id("Hall", "Stone")));
  // ONESELF with a second entry: logged, both kept, still used on itself.
  EXPECT_TRUE(log.hasLine("CPersonage::LoadRoomAiData(). Error in expression: ONESELF Hall:Hook"));
  EXPECT_EQ(anna.GetItemInfos().at(id("Hall", "Rope")).useTo.size(), 2u);
  EXPECT_TRUE(anna.IsUseToOneself(id("Hall", "Rope")));
  // A lone ONESELF or NONE is not an error.
  EXPECT_FALSE(log.contains("Error in expression: ONESELF\n"));
  EXPECT_FALSE(log.contains("Error in expression: NONE"));

  // The same section twice in one file: the second record replaces the first.
  const PersonageItemInfo& vase = anna.GetItemInfos().at(id("Hall", "Vase"));
  EXPECT_EQ(vase.about, "");
  EXPECT_EQ(vase.badUse, "vase_2");

  // Getters of a missing record give their defaults and insert nothing.
  const ItemIdent none = id("Hall", "Nothing");
  EXPECT_EQ(anna.GetUseCount(none), 0);
  EXPECT_EQ(anna.GetClickUseText(none), "");
  EXPECT_TRUE(anna.GetCursorBigItem(none).IsEmpty());
  EXPECT_FALSE(anna.IsHideCursorInRoom(none));
  EXPECT_FALSE(anna.IsUseToOneself(none));
  EXPECT_EQ(anna.GetItemInfos().count(none), 0u);
}

TEST(PersonageScript, ChangeLists) {
  LogCapture log;
  CPersonage anna("Anna");
  struct Case { const char* entry; const char* personage; const char* room; const char* item; const char* type;
                const char* value; };
  // @ marks a personage, # a room and $ an item; the next part is the type, and everything after
  // it is the value, colons included, as in Hall:Key. CLS alone empties the value, while CLSX is
  // kept as it is.
  const Case cases[] = {
      {"@PersonA:#Hall:$Clock:About:clock_2", "PersonA", "Hall", "Clock", "About", "clock_2"},
      {"About:CLS", "", "", "", "About", ""},
      {"$Door_?:UseTo:Hall:Key", "", "", "Door_?", "UseTo", "Hall:Key"},
      {"#Hall:$ROOM:EnterToRoom:ev_2", "", "Hall", "ROOM", "EnterToRoom", "ev_2"},
      {"@ALL:ClickUse:x", "ALL", "", "", "ClickUse", "x"},
      {"x@B:About:y", "B", "", "", "About", "y"},   // the personage part starts at the first "@"
      {"About:CLSX", "", "", "", "About", "CLSX"},
  };
  for (const Case& c : cases) {
    std::vector<ItemInfoChange> list;
    anna.ParseKey_ChangeItemInfo(c.entry, list);
    ASSERT_EQ(list.size(), 1u) << c.entry;
    EXPECT_EQ(list[0].personage, c.personage) << c.entry;
    EXPECT_EQ(list[0].ident.room, c.room) << c.entry;
    EXPECT_EQ(list[0].ident.item, c.item) << c.entry;
    EXPECT_EQ(list[0].type, c.type) << c.entry;
    EXPECT_EQ(list[0].value, c.value) << c.entry;
  }
  EXPECT_FALSE(log.contains("Not found type"));

  // Runs of separators make no empty entries; a blank splits a value.
  std::vector<ItemInfoChange> list;
  // The empty part between the commas yields no entry.
  anna.ParseKey_ChangeItemInfo("About:a, , About:b", list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[1].value, "b");
  list.clear();
  // The blank ends the value at 'new'; 'text' becomes a second entry with no type, and that is
  // logged.
  anna.ParseKey_ChangeItemInfo("About:new text", list);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].value, "new");
  EXPECT_EQ(list[1].type, "");
  EXPECT_EQ(list[1].value, "text");
  EXPECT_TRUE(log.hasLine("CPersonage::ParseKey_ChangeItemInfo(). [Anna] Not found type in script 'text'"));

  std::vector<PersonageStateChange> states;
  // State changes split the same way but have no room or item parts; sleep has no type, so it is
  // logged and still kept.
  anna.ChangeState("@PersonB:Mood:happy, sleep, Mood:CLS", states);
  ASSERT_EQ(states.size(), 3u);
  EXPECT_EQ(states[0].personage, "PersonB");
  EXPECT_EQ(states[0].type, "Mood");
  EXPECT_EQ(states[0].value, "happy");
  EXPECT_EQ(states[1].type, "");
  EXPECT_EQ(states[1].value, "sleep");
  EXPECT_EQ(states[2].value, "CLS");  // no CLS in state changes
  EXPECT_TRUE(log.hasLine("CPersonage::ChangeState(). [Anna] Not found type in script 'sleep'"));
}

TEST(PersonageScript, FilesThatAreNotRead) {
  TempDir dir;
  // A nameless personage refuses to load even though a file named .ai exists.
  writeFile(dir.file(".ai"), "[ROOM]\nISpyItemsCount=1\n");
  LogCapture log;
  CPersonage nameless("");
  EXPECT_FALSE(nameless.LoadRoomAiData(dir.path(), "Hall"));
  EXPECT_TRUE(nameless.GetRoomInfos().empty());

  CPersonage anna("Anna");
  // Anna.ai is absent, so loading fails without writing a log line.
  EXPECT_FALSE(anna.LoadRoomAiData(dir.path(), "Hall"));
  EXPECT_EQ(log.text(), "");

  // Asking for a missing room record returns null and logs.
  EXPECT_EQ(anna.GetRoomInfoConst("Hall"), nullptr);
  EXPECT_TRUE(log.hasLine("CPersonage::GetRoomInfoConst(): Error, personage 'Anna', info for room 'Hall' not exist!"));
}
