// Room input: what a click does with an empty cursor and with an item on it, collecting, the sounds
// and comments of each route, putting a quest item away, exits and items back in their places.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/InvCards.h"

#include "game/SpyGame/Personage.h"
#include "ox2k/sound/a_sound.h"
#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "room_play_fixture.h"
#include "memory_room_fixture.h"

namespace room_play_test {
namespace {

using spy_test::id;
using testing_support::LogCapture;

// Items in a row of 20 × 20 areas: Chest (locked until the key is applied), Vase (a plain item), Lamp
// (used on itself), Coin (a hidden object), Key (a quest item), Door (to the Yard).
const std::vector<std::string> kAreas = {"chest 0 0 20 20", "vase 20 0 20 20", "lamp 40 0 20 20",
                                         "coin 60 0 20 20", "key 80 0 20 20",  "door 100 0 20 20"};
// Click points are each area's centre x, its left edge plus 10, used with y = 5, inside the 0–20
// height.
constexpr int kChest = 10, kVase = 30, kLamp = 50, kCoin = 70, kKey = 90, kDoor = 110;

const char* const kItems =
    "[Chest]\nUsedItem=Key\n[Vase]\n[Lamp]\n[Coin]\nIsISpyItem=1\nDiffLevel=0\n[Key]\nIsQuestItem=Inventory\n"
    "[Door]\nClass=Door\nUseRoom=Yard\n";
// ISpyItemsCount=1 lets the coin alone fill the hidden-object list; the key's UseTo gives Anna a
// use for it, which makes it takeable, and the door's UseTo=ONESELF lets a click use it.
const char* const kScript =
    "[ROOM]\nISpyItemsCount=1\nISpyDiffLevel=0\n"
    "[Vase]\nAbout=vase_about\n[Lamp]\nUseTo=ONESELF\nClickUse=lamp_on\n[Key]\nUseTo=Hall:Chest\n"
    "[Door]\nUseTo=ONESELF\n";

class RoomInputTest : public PlayRoomTest {
 protected:
  // Each sound slot gets a sound of its own, so playing() can tell which route fired; tests may
  // pass other item or script texts.
  PlayRoom& room(const std::string& items = kItems, const std::string& script = kScript) {
    PlayRoom& made = makeRoom(kAreas, items, script);
    made.badClickSound() = sound("object_click_bad");
    made.clickGoodSound() = sound("object_click_good");
    made.pickQuestSound() = sound("pick_quest_item");
    made.pickOnCursorSound() = sound("pick_item_on_cursor");
    made.foundClueSound() = sound("found_clue");
    made.foundCardSound() = sound("found_inv_card");
    made.messageSound() = sound("message_appear");
    return made;
  }
  // The names of the room's sounds that are playing.
  std::vector<std::string> playing(PlayRoom& r) {
    const std::pair<const char*, aSound*> sounds[] = {
        {"object_click_bad", r.badClickSound()},  {"object_click_good", r.clickGoodSound()},
        {"pick_quest_item", r.pickQuestSound()},  {"pick_item_on_cursor", r.pickOnCursorSound()},
        {"found_clue", r.foundClueSound()},       {"found_inv_card", r.foundCardSound()},
        {"message_appear", r.messageSound()}};
    std::vector<std::string> names;
    // Unset slots are skipped, and names come out in this table's order, which is why expected
    // lists put object_click_bad before message_appear.
    for (const auto& [name, s] : sounds)
      if (s && s->IsPlaying()) names.push_back(name);
    return names;
  }
};

TEST_F(RoomInputTest, TheTopmostVisibleItemUnderTheMouseIsFocused) {
  PlayRoom& r = room();
  frame(r, kVase, 5, false);
  EXPECT_EQ(r.GetFocusedItem(), r.GetItem("Vase"));
  frame(r, 200, 100, false);
  EXPECT_EQ(r.GetFocusedItem(), nullptr);
  r.GetItem("Vase")->SetVisible(false);
  frame(r, kVase, 5, false);
  EXPECT_EQ(r.GetFocusedItem(), nullptr);
  // Outside RoomPlaying nothing counts as under the cursor, even over the lamp.
  r.setState(RoomReady);
  frame(r, kLamp, 5, false);
  EXPECT_EQ(r.GetItemUnderCursor(), nullptr);
}

TEST_F(RoomInputTest, AClickOnALockedItemWithoutBadUseTextPlaysOnlyTheFailureSound) {
  PlayRoom& r = room();
  ASSERT_TRUE(r.GetItem("Chest")->IsLocked());
  // frame returns the room state after the click; a locked item with no text for a bad click
  // leaves the room in play, with no message, no success flag and nothing flying.
  EXPECT_EQ(frame(r, kChest, 5), RoomPlaying);
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_bad"}));
  EXPECT_EQ(message(), "");
  EXPECT_FALSE(r.TakeClickedFlag());
  EXPECT_TRUE(r.GetFlyingItems().empty());
}

TEST_F(RoomInputTest, AClickOnAnItemNobodyNeedsShowsItsAboutTextAndStopsItsHint) {
  PlayRoom& r = room();
  // A hint started by name runs on the vase, so the click can be seen to stop it.
  r.UseHint("Vase");
  ASSERT_EQ(r.GetRunningHints().count(r.GetItem("Vase")), 1u);
  frame(r, kVase, 5);
  EXPECT_EQ(message(), "vase_about");
  EXPECT_EQ(anna().GetReactionCount(id(kRoom, "Vase")), 1);  // the comment was asked for
  EXPECT_TRUE(r.GetRunningHints().empty());
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_bad"}));
  EXPECT_FALSE(r.TakeClickedFlag());
}

TEST_F(RoomInputTest, AQuestItemNotYetTakeableGivesThePersonagesCommentOnIt) {
  // The key is another personage's to take: Anna has no UseTo for it and no search lists it, only a word.
  PlayRoom& r = room(kItems, "[Vase]\nAbout=vase_about\n[Key]\nAbout=key_later\n");
  ASSERT_FALSE(anna().CanTakeItem(id(kRoom, "Key")));
  EXPECT_EQ(frame(r, kKey, 5), RoomPlaying);
  EXPECT_EQ(message(), "key_later");
  EXPECT_TRUE(r.GetItem("Key")->IsVisible());
  EXPECT_TRUE(r.GetFlyingItems().empty());
  EXPECT_FALSE(r.TakeClickedFlag());
}

TEST_F(RoomInputTest, FailedClicksAreSilentWhileAMessageAppears) {
  PlayRoom& r = room();
  // While message_appear plays, the item failure sound is held back for both the locked chest and
  // the vase.
  r.messageSound()->Play(false, false);
  frame(r, kChest, 5);
  frame(r, kVase, 5);
  EXPECT_EQ(playing(r), (std::vector<std::string>{"message_appear"}));
  // A click beside every item is no failure of an item and sounds anyway.
  frame(r, 200, 100);
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_bad", "message_appear"}));
}

TEST_F(RoomInputTest, AnItemsOwnFailureSoundStandsForTheRooms) {
  aSound* own = sound("own_bad");
  PlayRoom& r = room("[Chest]\nUsedItem=Key\nSoundOnBadClickUse=own_bad\n", kScript);
  ASSERT_EQ(r.GetItem("Chest")->GetSoundOnBadClickUse(), own);
  // The item's SoundOnBadClickUse plays in place of the room's failure sound, so none of the
  // room's own slots plays.
  frame(r, kChest, 5);
  EXPECT_TRUE(own->IsPlaying());
  EXPECT_EQ(playing(r), std::vector<std::string>{});
}

TEST_F(RoomInputTest, AClickOnAnItemUsedOnItselfSucceedsWithoutASound) {
  PlayRoom& r = room();
  frame(r, kLamp, 5);
  // TakeClickedFlag reports the success once and clears it, so the second call returns false.
  EXPECT_TRUE(r.TakeClickedFlag());
  EXPECT_FALSE(r.TakeClickedFlag());
  EXPECT_EQ(anna().GetUseCount(id(kRoom, "Lamp")), 1);
  EXPECT_EQ(message(), "lamp_on");
  EXPECT_EQ(playing(r), std::vector<std::string>{});
}

TEST_F(RoomInputTest, AHiddenObjectFliesAwayAndLandsInTheInventoryDisplay) {
  PlayRoom& r = room();
  // The coin flies with its animation locked; only FlushCollectedItems lands it, hidden in the
  // inventory display, which completes the one-item hidden-object list.
  frame(r, kCoin, 5);
  CSpyItem* coin = r.GetItem("Coin");
  ASSERT_EQ(r.GetFlyingItems().size(), 1u);
  EXPECT_TRUE(coin->IsAnimLocked());
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_good"}));
  EXPECT_TRUE(r.TakeClickedFlag());
  EXPECT_EQ(r.GetState(), RoomPlaying);
  r.FlushCollectedItems();
  EXPECT_TRUE(r.GetFlyingItems().empty());
  EXPECT_TRUE(coin->IsInInventory());
  EXPECT_FALSE(coin->IsVisible());
  EXPECT_TRUE(anna().IsISpyListComplete(kRoom));
}

// The route and the feedback of a quest item by the kind its ClickUse text names.
TEST_F(RoomInputTest, AQuestItemsKindChoosesItsSoundAndComment) {
  struct Case {
    const char* clickUse;
    const char* sound;
    bool comment;
    RoomState state;
  };
  // EVIDENCE and INVCARD choose their own sounds and show the about text, the _WT form drops the
  // text, COMMENT keeps the quest sound with the text, and an empty ClickUse keeps the quest
  // sound, shows no text and leaves the room in RoomQuestFlying.
  const Case cases[] = {
      {"EVIDENCE", "found_clue", true, RoomPlaying},    {"EVIDENCE_WT", "found_clue", false, RoomPlaying},
      {"INVCARD", "found_inv_card", true, RoomPlaying}, {"COMMENT", "pick_quest_item", true, RoomPlaying},
      {"", "pick_quest_item", false, RoomQuestFlying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clickUse);
    PlayRoom& r = room(kItems, std::string("[Key]\nUseTo=NONE\nAbout=key_about\nClickUse=") + c.clickUse + "\n");
    EXPECT_EQ(frame(r, kKey, 5), c.state);
    EXPECT_EQ(playing(r), (std::vector<std::string>{c.sound}));
    EXPECT_EQ(message(), c.comment ? "key_about" : "");
    ASSERT_EQ(r.GetFlyingItems().size(), 1u);
    // Landing the flight returns the room to play whatever the kind.
    r.FlushCollectedItems();
    EXPECT_EQ(r.GetState(), RoomPlaying);
    // Put away at once: hidden, in the inventory display, not in the inventory (its use is NONE).
    EXPECT_TRUE(r.GetItem("Key")->IsInInventory());
    EXPECT_FALSE(anna().GetInventory().HasItem("Key"));
  }
}

// A card put away goes into the album, or nowhere when the album cannot open it.
TEST_F(RoomInputTest, ACardOpensInTheAlbumInsteadOfTheInventory) {
  struct Album : memory_room::Open<CInvCards> {
    // The album is an open room named InvCards holding one card, ICO_Key, for the item Key.
    Album() : Open("InvCards") {}
    using CInvCards::m_state;
  };
  for (const bool openable : {true, false}) {
    SCOPED_TRACE(openable);
    Album album;
    album.add("ICO_Key", {0, 0});
    // RoomReady lets the album open the card; with RoomInitialised the put-away logs the failure
    // and the card stays untouched.
    album.m_state = openable ? RoomReady : RoomInitialised;
    PlayRoom& r = room(kItems, "[Key]\nUseTo=ONESELF\nClickUse=INVCARD\n");
    r.cardsRoom() = &album;
    testing_support::LogCapture log;
    CSpyItem* key = r.GetItem("Key");
    // ClickUse=INVCARD sends the key to the album instead of Anna's inventory; an opened card
    // carries the investigation's name as its user data.
    ASSERT_TRUE(r.CollectItem(key, false));
    r.PutPickedItemToInventory();
    EXPECT_EQ(r.GetState(), RoomPlaying);
    EXPECT_FALSE(anna().GetInventory().HasItem("Key"));
    EXPECT_EQ(album.item("ICO_Key")->GetUserData(), openable ? r.GetInvestigationName() : "");
    EXPECT_EQ(log.contains("CRoomBase::PutPickedItemToInventory(). Not open investigation card 'Key'."), !openable)
        << log.text();
    // The album is destroyed at the end of each pass, so the room is unhooked from it first.
    r.cardsRoom() = nullptr;
  }
}

TEST_F(RoomInputTest, AQuestItemCollectedWithoutFlyingWaitsInStateEight) {
  PlayRoom& r = room();
  CSpyItem* key = r.GetItem("Key");
  // Collecting with false means no flight: the key stays visible as the collected special item
  // until PutPickedItemToInventory hides and stores it.
  ASSERT_TRUE(r.CollectItem(key, false));
  EXPECT_EQ(r.GetState(), RoomQuestCollected);
  EXPECT_TRUE(r.GetFlyingItems().empty());
  EXPECT_EQ(r.GetCollectedSpecialItem(), key);
  EXPECT_TRUE(key->IsVisible());
  EXPECT_FALSE(r.CollectItem(r.GetItem("Coin"), true));  // only in state 9

  r.PutPickedItemToInventory();
  EXPECT_EQ(r.GetState(), RoomPlaying);
  EXPECT_EQ(r.GetCollectedSpecialItem(), nullptr);
  EXPECT_FALSE(key->IsVisible());
  EXPECT_TRUE(key->IsInInventory());
  EXPECT_TRUE(anna().GetInventory().HasItem("Key"));
  EXPECT_FALSE(r.CollectItem(r.GetItem("Vase"), true));  // neither a quest item nor a hidden object
}

TEST_F(RoomInputTest, TheKeyAppliedToTheChestOpensIt) {
  PlayRoom& r = room();
  frame(r, kKey, 5);
  r.FlushCollectedItems();
  r.pickQuestSound()->Stop();
  ASSERT_TRUE(anna().GetInventory().HasItem("Key"));
  // Taking the key out of Anna's inventory and setting it as picked puts it on the cursor for the
  // clicks below.
  CSpyItem* key = anna().GetInventory().RemoveItem("Key");
  r.SetPickedItem(key, nullptr, nullptr);
  ASSERT_EQ(r.GetPickedItem(), key);

  // A miss beside every item: the failure sound and a bad-click picture at the mouse.
  frame(r, 200, 100);
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_bad"}));
  EXPECT_EQ(r.GetBadClickPictures().size(), 1u);
  EXPECT_EQ(r.GetPickedItem(), key);
  // The key on an item it does not open.
  r.badClickSound()->Stop();
  frame(r, kVase, 5);
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_bad"}));
  EXPECT_EQ(r.GetPickedItem(), key);

  // On the chest the key is applied and consumed, since the chest names it as UsedItem and the key
  // has no NotVanishOnApply; the next frame steps the chest unlocked, as Solve's second pass does.
  frame(r, kChest, 5);
  EXPECT_EQ(r.GetPickedItem(), nullptr);
  EXPECT_TRUE(r.GetItem("Chest")->IsUsedItemApplied());
  EXPECT_FALSE(anna().GetInventory().HasItem("Key"));  // used up
  EXPECT_EQ(anna().GetUseCount(id(kRoom, "Chest")), 1);
  frame(r, kChest, 5, false);
  EXPECT_FALSE(r.GetItem("Chest")->IsLocked());
}

TEST_F(RoomInputTest, PickingAndApplyingScoreUnlessTheRoomHasBeenSolved) {
  struct Case {
    int32_t skipCounter;
    int32_t score;
  };
  // With skipCounter 0, picking scores 5 and applying 7, 12 in all; a solved room, skipCounter 1,
  // scores 0 yet still lists Key as found.
  for (const Case& c : {Case{0, 12}, Case{1, 0}}) {
    PlayRoom& r = room(kItems, "[Key]\nUseTo=Hall:Chest\nAddScoreOnPick=5\nAddScoreOnApplyItem=7\n");
    r.skipCounter() = c.skipCounter;
    frame(r, kKey, 5);
    EXPECT_EQ(dialogs->GetPanel().GetFoundNames(), (std::list<std::string>{"Key"}));
    r.FlushCollectedItems();
    r.SetPickedItem(anna().GetInventory().RemoveItem("Key"), nullptr, nullptr);
    frame(r, kChest, 5);
    ASSERT_EQ(r.GetPickedItem(), nullptr);
    EXPECT_EQ(dialogs->GetPanel().GetScore(), c.score) << c.skipCounter;
  }
}

TEST_F(RoomInputTest, ACollectedQuestItemShowsInTheEvidenceBox) {
  // The evidence box is an open room named EvidenceBox with hidden cards for Key and Cup;
  // RoomReady lets it show them.
  memory_room::Open<CInvDockets> box("EvidenceBox");
  box.add("Key", {0.0f, 0.0f})->SetVisible(false);
  box.add("Cup", {20.0f, 0.0f})->SetVisible(false);
  box.m_state = RoomReady;
  PlayRoom& r = room();
  r.evidenceBox() = &box;
  ASSERT_TRUE(r.CollectItem(r.GetItem("Key"), false));
  r.PutPickedItemToInventory();
  // Putting the key away shows only its own card and marks the box as having new evidence.
  EXPECT_TRUE(box.item("Key")->IsVisible());
  EXPECT_FALSE(box.item("Cup")->IsVisible());
  EXPECT_TRUE(box.HasNewEvidence());
  EXPECT_TRUE(anna().GetInventory().HasItem("Key"));
}

TEST_F(RoomInputTest, BadClickPicturesCanBeSwitchedOff) {
  PlayRoom& r = room();
  r.flags().badClickPictures = false;
  // The key is picked straight from the room, then a click beside every item misses.
  r.SetPickedItem(r.GetItem("Key"), nullptr, nullptr);
  frame(r, 200, 100);
  EXPECT_EQ(playing(r), (std::vector<std::string>{"object_click_bad"}));
  EXPECT_TRUE(r.GetBadClickPictures().empty());
}

TEST_F(RoomInputTest, ACursorItemIsTakenOntoTheCursor) {
  PlayRoom& r = room("[Key]\nIsQuestItem=OnlyCursor\nCursorHotSpot=4 6\n", kScript);
  frame(r, kKey, 5);
  CSpyItem* key = r.GetItem("Key");
  EXPECT_EQ(r.GetPickedItem(), key);
  EXPECT_FALSE(key->IsVisible());
  EXPECT_EQ(playing(r), (std::vector<std::string>{"pick_item_on_cursor"}));
  EXPECT_TRUE(r.TakeClickedFlag());
  // The picked item follows the mouse less its hot spot: (150, 120) − (4, 6) = (146, 114).
  frame(r, 150, 120, false);
  EXPECT_EQ(key->GetPos().x, 146.0f);
  EXPECT_EQ(key->GetPos().y, 114.0f);
}

TEST_F(RoomInputTest, ABigCursorItemStandsForThePickedItemInsideTheRoom) {
  PlayRoom& r = room("[Key]\nIsQuestItem=Inventory\n[Chest]\nCursorHotSpot=2 3\n",
                     "[Key]\nUseTo=Hall:Door\nCursorBigItem=Chest\nHideCursorInRoom=1\n");
  CSpyItem* key = r.GetItem("Key");
  CSpyItem* big = r.GetItem("Chest");
  frame(r, 150, 120, false);
  // With CursorBigItem the chest stands in for the key as the cursor item, and HideCursorInRoom
  // hides the cursor inside the room.
  r.SetPickedItem(key, nullptr, nullptr);
  EXPECT_EQ(r.cursorItem(), big);
  EXPECT_FALSE(r.cursorShownInside());
  EXPECT_FALSE(big->IsVisible());
  EXPECT_EQ(big->GetPos().x, 148.0f);
  EXPECT_EQ(big->GetPos().y, 117.0f);
  const plat::Vec2 spot{-5.0f, -5.0f};
  // A spot passed in replaces the hot spot: with (−5, −5), x becomes 150 + (−5) = 145.
  r.SetPickedItem(key, big, &spot);
  EXPECT_EQ(big->GetPos().x, 145.0f);
  r.SetPickedItem(nullptr, nullptr, nullptr);
  EXPECT_EQ(r.cursorItem(), nullptr);
  EXPECT_TRUE(r.cursorShownInside());
}

TEST_F(RoomInputTest, ADoorHandsOverItsRoomOnlyInStateFive) {
  PlayRoom& r = room();
  EXPECT_EQ(r.TakeDoorTarget(), "");
  EXPECT_EQ(r.GetState(), RoomPlaying);
  // Before any click TakeDoorTarget gives an empty name; the door's click leaves the room in
  // RoomDoorClicked with no close-up target, and TakeDoorTarget then hands over Yard and returns
  // the room to RoomReady.
  EXPECT_EQ(frame(r, kDoor, 5), RoomDoorClicked);
  EXPECT_EQ(r.TakeCloseUpTarget(), "");
  EXPECT_EQ(r.GetState(), RoomDoorClicked);
  EXPECT_EQ(r.TakeDoorTarget(), "Yard");
  EXPECT_EQ(r.GetState(), RoomReady);
}

TEST_F(RoomInputTest, ItemsFoundInTheirPlacesFollowTheRoomsPosition) {
  PlayRoom& r = room("[Chest]\nGroup=Set\n[Vase]\nGroup=Set\n", kScript);
  // The room is moved 10 to the right, so an item is in its place only at its start position plus
  // that offset.
  r.setPos({10.0f, 0.0f});
  EXPECT_FALSE(r.CheckItemsFoundInOrigPlace("Set"));
  for (const char* name : {"Chest", "Vase"}) {
    CSpyItem* item = r.GetItem(name);
    item->SetPos({item->GetStartPos().x + 10.0f, item->GetStartPos().y}, true);
  }
  EXPECT_TRUE(r.CheckItemsFoundInOrigPlace("Set"));
  // Moving the vase to y = 1 takes it out of place, and one item out is enough to fail the group.
  r.GetItem("Vase")->SetPos({r.GetItem("Vase")->GetStartPos().x + 10.0f, 1.0f}, true);
  EXPECT_FALSE(r.CheckItemsFoundInOrigPlace("Set"));

  LogCapture log;
  // An unknown group is logged and counts as not found.
  EXPECT_FALSE(r.CheckItemsFoundInOrigPlace("Nothing"));
  EXPECT_TRUE(log.contains("CRoomBase::CheckItemsFoundInOrigPlace: &listItems != NULL"));
}

}  // namespace
}  // namespace room_play_test
