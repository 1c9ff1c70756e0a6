/*
 * Exercises a personage's reactions through the World fixture, which creates personages, attaches
 * per-room scripts and resets them through the manager before any state is read. Each test drives
 * one CPersonage through room entry, focus, clicks, item applications, comments and taking. It
 * then reads the counters, texts and task flags that result. The ChangeItemInfoAt* scripts are
 * checked for how they reach the current personage, other personages and item names given as
 * patterns. LogCapture matches the exact log line written for each refused input.
 */
#include <gtest/gtest.h>

#include "spy_fixture.h"

using spy_test::addRoom;
using spy_test::id;
using spy_test::iSpyItems;
using spy_test::World;
using testing_support::LogCapture;

TEST(PersonageReactions, FocusAndRoomEntry) {
  World w;
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall",
           "[ROOM]\nFirstEnter=hall_first\nEnterToRoom=hall_enter\n"
           "[Clock]\nChangeItemInfoAtPick=$ROOM:EnterToRoom:hall_later\n");
  w.script("Anna", "Yard", "[ROOM]\nEnterToRoom=yard_enter\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");

  EXPECT_EQ(anna.GetRoomEnterEvent(), "");  // no current room yet
  anna.EnterToRoom("Hall");
  EXPECT_EQ(anna.GetCurrentRoomName(), "Hall");
  // The first entry into Hall answers with FirstEnter, not with EnterToRoom.
  EXPECT_EQ(anna.GetRoomEnterEvent(), "hall_first");
  EXPECT_TRUE(anna.SetFocusedItem("Clock"));
  // SetFocusedItem returns false for Chair, which the script never names, yet the focus still
  // moves to Hall:Chair.
  EXPECT_FALSE(anna.SetFocusedItem("Chair"));
  EXPECT_EQ(anna.GetFocus(), id("Hall", "Chair"));

  // A change of ROOM's EnterToRoom answers on the next entries; the first entry after a reset still
  // gets the first-enter event.
  anna.SetFocusedItem("Clock");
  // Picking the Clock runs its ChangeItemInfoAtPick script, whose $ROOM target rewrites Hall's
  // EnterToRoom event to hall_later.
  anna.OnPickItem();
  anna.EnterToRoom("Hall");
  EXPECT_EQ(anna.GetRoomEnterEvent(), "hall_later");
  anna.ResetTasks(false);
  anna.EnterToRoom("Hall");
  EXPECT_EQ(anna.GetRoomEnterEvent(), "hall_first");

  anna.EnterToRoom("Yard");
  EXPECT_EQ(anna.GetRoomEnterEvent(), "yard_enter");
  anna.SetRoomEventName("Yard", "EnterToRoom", "yard_2");
  anna.SetRoomEventName("Yard", "Music", "x");
  // Cellar has no script, yet after this call it has a room record holding the task event.
  anna.SetRoomEventName("Cellar", "RoomTask", "cellar_task");
  // The change to Yard, the current room, shows at once without entering the room again.
  EXPECT_EQ(anna.GetRoomEnterEvent(), "yard_2");
  EXPECT_EQ(anna.GetRoomInfoConst("Cellar")->curRoomTaskEvent, "cellar_task");

  LogCapture log;
  // Yard was entered once, so an enter count still at 1 shows that the empty entry was refused and
  // not counted.
  anna.EnterToRoom("");
  EXPECT_TRUE(log.hasLine("CPersonage::EnterToRoom(). Error enter to empty room!"));
  EXPECT_EQ(anna.GetCurrentRoomName(), "Yard");
  EXPECT_EQ(anna.GetRoomInfoConst("Yard")->enterCount, 1);
  anna.ClearCurrentRoom();
  EXPECT_EQ(anna.GetCurrentRoomName(), "");
}

TEST(PersonageReactions, ItemUsedOnItself) {
  World w;
  addRoom(w.rooms, "Hall", "[Lamp]\n[Chair]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  // Lamp must be both used and clicked; UseTo=ONESELF turns a click on Lamp into a use, and its
  // ChangeItemInfoAtUse sets the ClickUse text.
  w.script("Anna", "Hall",
           "[ROOM]\nMustUseItems=Lamp\nMustClickItems=Lamp\n"
           "[Lamp]\nUseTo=ONESELF\nChangeItemInfoAtUse=ClickUse:lamp_on\n[Chair]\nUseTo=Hall:Table\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  anna.EnterToRoom("Hall");
  anna.SetFocusedItem("Lamp");
  const ItemIdent lamp = id("Hall", "Lamp");
  // An item used on itself can't be taken.
  EXPECT_FALSE(anna.CanTakeItem(lamp));

  // One click counts one use and one reaction, runs the change script and marks both the use task
  // and the click task.
  anna.OnClickAtFocusedItem(lamp);
  EXPECT_EQ(anna.GetUseCount(lamp), 1);
  EXPECT_EQ(anna.GetReactionCount(lamp), 1);
  EXPECT_EQ(anna.GetClickUseText(lamp), "lamp_on");
  EXPECT_TRUE(anna.IsISpyListComplete("Hall"));  // used and clicked
  anna.OnClickAtFocusedItem(lamp);
  EXPECT_EQ(anna.GetUseCount(lamp), 2);
  EXPECT_EQ(anna.GetReactionCount(lamp), 2);
  EXPECT_TRUE(anna.IsISpyListComplete("Hall"));

  LogCapture log;
  // Chair's UseTo names another item, so clicking it on its own is refused with a log line and
  // counts nothing.
  anna.OnClickAtFocusedItem(id("Hall", "Chair"));
  EXPECT_TRUE(log.hasLine("CPersonage::OnClickAtFocusedItem(). [Anna] Not specification use item 'Hall:Chair'"));
  EXPECT_EQ(anna.GetUseCount(id("Hall", "Chair")), 0);
  EXPECT_EQ(anna.GetReactionCount(id("Hall", "Chair")), 0);
}

TEST(PersonageReactions, ApplyingAnItem) {
  World w;
  addRoom(w.rooms, "Hall", "[Door]\n[Key]\nIsQuestItem=Inventory\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  // Records of Key in two rooms: "Attic" sorts before "Hall" and is the one used.
  w.script("Anna", "Attic", "[Key]\nUseTo=Hall:Door\nChangeItemInfoAtUse=#Hall:$Door:About:door_open\n");
  w.script("Anna", "Hall",
           "[ROOM]\nMustClickItems=Door\nMustApplyItems=Key\n"
           "[Key]\nUseTo=Hall:Chest\nChangeItemInfoAtUse=#Hall:$Door:About:wrong\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  const ItemIdent door = id("Hall", "Door");

  EXPECT_TRUE(anna.CanApplyItemTo("Key", door));
  // Chest fails although Hall's own Key record lists it, because only the Attic record is
  // consulted.
  EXPECT_FALSE(anna.CanApplyItemTo("Key", id("Hall", "Chest")));
  EXPECT_FALSE(anna.CanApplyItemTo("Key", id("", "Door")));
  EXPECT_FALSE(anna.CanApplyItemTo("Crowbar", door));
  // Key is a quest item with a use target, so it can be taken.
  EXPECT_TRUE(anna.CanTakeItem(id("Hall", "Key")));

  anna.EnterToRoom("Hall");
  anna.SetFocusedItem("Door");
  // Applying Key to the focused Door runs the Attic record's change script, which sets Door's
  // About text in Hall; the use counts on the door, and a reaction counts on both the door and the
  // Attic key.
  anna.OnApplyItemToFocusedItem("Key");
  EXPECT_EQ(anna.GetItemInfos().at(door).about, "door_open");
  EXPECT_EQ(anna.GetUseCount(door), 1);
  EXPECT_EQ(anna.GetReactionCount(door), 1);
  EXPECT_EQ(anna.GetReactionCount(id("Attic", "Key")), 1);
  EXPECT_EQ(anna.GetReactionCount(id("Hall", "Key")), 0);
  const RoomTaskList& tasks = anna.GetRoomInfoConst("Hall")->taskList;
  EXPECT_TRUE(tasks[0].IsComplete());  // the door was clicked
  // The key applied is the Attic record, and Attic has no task list: the Hall task stays open.
  EXPECT_FALSE(tasks[1].IsComplete());
  EXPECT_EQ(tasks[1].GetItems()[0].applied, 0);

  LogCapture log;
  // Crowbar has no record, so the apply is logged and the door's use count stays at 1.
  anna.OnApplyItemToFocusedItem("Crowbar");
  EXPECT_TRUE(log.hasLine("CPersonage::OnApplyItemToFocusedItem(). [Anna] Not specification use item 'Crowbar' to 'Door'"));
  EXPECT_EQ(anna.GetUseCount(door), 1);
}

TEST(PersonageReactions, CommentsInsertRecords) {
  World w;
  addRoom(w.rooms, "Hall", "[Cup]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall", "[ROOM]\nMustClickItems=Cup\n[Vase]\nAbout=vase_about\nBadUse=vase_bad\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");

  // Each comment getter counts a reaction on the item, so these two calls on Vase give 2.
  EXPECT_EQ(anna.GetThinkAboutItem(id("Hall", "Vase")), "vase_about");
  EXPECT_EQ(anna.GetSayAtBadClickUseItem(id("Hall", "Vase")), "vase_bad");
  EXPECT_EQ(anna.GetReactionCount(id("Hall", "Vase")), 2);

  // An item the script never mentioned gets an empty record, and the comment counts as a click.
  EXPECT_EQ(anna.GetThinkAboutItem(id("Hall", "Cup")), "");
  EXPECT_EQ(anna.GetItemInfos().count(id("Hall", "Cup")), 1u);
  EXPECT_EQ(anna.GetReactionCount(id("Hall", "Cup")), 1);
  EXPECT_TRUE(anna.IsISpyListComplete("Hall"));

  LogCapture log;
  // An empty room or item part returns empty text and logs, and it counts no reaction: Vase stays
  // at 2.
  EXPECT_EQ(anna.GetThinkAboutItem(id("", "Vase")), "");
  EXPECT_EQ(anna.GetSayAtBadClickUseItem(id("Hall", "")), "");
  EXPECT_TRUE(log.hasLine("CPersonage::GetThinkAboutItem(). Room or item parameter is empty!"));
  EXPECT_TRUE(log.hasLine("CPersonage::GetSayAtBadClickUseItem(). Room or item parameter is empty!"));
  EXPECT_EQ(anna.GetReactionCount(id("Hall", "Vase")), 2);
}

TEST(PersonageReactions, TakingItems) {
  World w;
  addRoom(w.rooms, "Hall", iSpyItems("Coin", 1, 0) + "[Rope]\n[Stone]\n");
  ASSERT_TRUE(w.create("Anna", "Anna"));
  w.script("Anna", "Hall",
           "[ROOM]\nISpyItemsCount=1\nISpyDiffLevel=0\n"
           "[Rope]\nUseTo=Hall:Hook\n[Stone]\nUseTo=NONE\n[Coin1]\nUseTo=ONESELF\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  EXPECT_TRUE(anna.CanTakeItem(id("Hall", "Rope")));
  EXPECT_TRUE(anna.CanTakeItem(id("Hall", "Stone")));    // NONE is still a use target
  EXPECT_FALSE(anna.CanTakeItem(id("Hall", "Coin1")));   // used on itself, whatever the tasks say
  // Chair has no record in Hall, so it can't be taken.
  EXPECT_FALSE(anna.CanTakeItem(id("Hall", "Chair")));

  // A use list emptied by a script leaves only the hidden-object tasks.
  anna.SetItemInfo(id("Hall", "Rope"), "UseTo", "");
  EXPECT_FALSE(anna.CanTakeItem(id("Hall", "Rope")));
  anna.SetItemInfo(id("Hall", "Coin1"), "UseTo", "");
  EXPECT_TRUE(anna.CanTakeItem(id("Hall", "Coin1")));
  // The same item name in another room has no record and no task there.
  EXPECT_FALSE(anna.CanTakeItem(id("Yard", "Coin1")));

  // Setting UseTo parses the new target list, so Rope can now be applied to Yard:Well.
  anna.SetItemInfo(id("Hall", "Rope"), "UseTo", "Yard:Well");
  EXPECT_TRUE(anna.CanApplyItemTo("Rope", id("Yard", "Well")));
  // An unknown field name leaves the record's use list as it was.
  anna.SetItemInfo(id("Hall", "Rope"), "Colour", "red");
  EXPECT_EQ(anna.GetItemInfos().at(id("Hall", "Rope")).useTo.size(), 1u);
}

TEST(PersonageReactions, ChangeScriptsOnOtherPersonagesAndPatterns) {
  World w;
  ASSERT_TRUE(w.create("Anna, Bob", "Anna"));
  // One use of Lever runs five changes: a patterned item name in the current room, Bob's record,
  // every personage's Yard:Well, an unknown personage Carl, and Bob's Hall first-enter event.
  w.script("Anna", "Hall",
           "[Lever]\nUseTo=ONESELF\n"
           "ChangeItemInfoAtUse=$Door_?:About:open, @Bob:About:anna_pulled, @ALL:#Yard:$Well:BadUse:dry, "
           "@Carl:About:x, @Bob:$ROOM:FirstEnter:bob_first\n"
           "[Door_1]\n[Door_2]\n[Door_10]\n[DoorX1]\n");
  w.script("Anna", "Yard", "[Door_1]\n");
  w.script("Bob", "Hall", "[Door_1]\n");
  w.manager.Reset(false);
  CPersonage& anna = w.get("Anna");
  CPersonage& bob = w.get("Bob");
  anna.EnterToRoom("Hall");
  anna.SetFocusedItem("Lever");

  LogCapture log;
  anna.OnClickAtFocusedItem(id("Hall", "Lever"));
  // The pattern: same length, same characters where it has none of "?", in the current room only.
  EXPECT_EQ(anna.GetItemInfos().at(id("Hall", "Door_1")).about, "open");
  EXPECT_EQ(anna.GetItemInfos().at(id("Hall", "Door_2")).about, "open");
  // Door_10 is one character longer than Door_?, and DoorX1 differs at the fixed underscore, so
  // neither matches.
  EXPECT_EQ(anna.GetItemInfos().at(id("Hall", "Door_10")).about, "");
  EXPECT_EQ(anna.GetItemInfos().at(id("Hall", "DoorX1")).about, "");
  // Yard's Door_1 matches the pattern but lies outside the current room.
  EXPECT_EQ(anna.GetItemInfos().at(id("Yard", "Door_1")).about, "");
  // Bob's record of Anna's focused item in Anna's current room.
  EXPECT_EQ(bob.GetItemInfos().at(id("Hall", "Lever")).about, "anna_pulled");
  // Bob's own Door_1 is untouched, because the pattern change carried no personage.
  EXPECT_EQ(bob.GetItemInfos().at(id("Hall", "Door_1")).about, "");
  // ALL reaches every personage.
  EXPECT_EQ(anna.GetItemInfos().at(id("Yard", "Well")).badUse, "dry");
  EXPECT_EQ(bob.GetItemInfos().at(id("Yard", "Well")).badUse, "dry");
  // Carl does not exist, so that change only logs, with an empty dest item name.
  EXPECT_TRUE(log.hasLine("CPersonage::ApplyItemScripts(). [Anna] Not found dest item '' for personage 'Carl'"));
  // A $ROOM target with a personage changes that personage's record for Anna's current room.
  EXPECT_EQ(bob.GetRoomInfoConst("Hall")->curFirstEnterEvent, "bob_first");
}
