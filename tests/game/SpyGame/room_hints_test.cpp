// Room hints and Solve: the candidate lists, the hint cycle, the ring of stars, and Solve's passes.
#include <gtest/gtest.h>

#include <cmath>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/HintStars.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_random.h"
#include "room_play_fixture.h"

namespace room_play_test {
namespace {

using Names = std::vector<std::string>;
using spy_test::id;
using testing_support::LogCapture;

// Click areas of 10 × 10 in a row, one per lower-case name.
std::vector<std::string> row(const Names& names) {
  std::vector<std::string> areas;
  // Each area is the lower-cased name, then x, y, width and height; x steps by 10, so {"Apple",
  // "Lamp"} gives "apple 0 0 10 10" and "lamp 10 0 10 10".
  int x = 0;
  for (const std::string& name : names) {
    std::string lower = name;
    // The cast to unsigned char keeps std::tolower defined for bytes above 127, which a plain
    // signed char would pass as negative.
    for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    areas.push_back(lower + " " + std::to_string(x) + " 0 10 10");
    x += 10;
  }
  return areas;
}

class RoomHintsTest : public PlayRoomTest {
 protected:
  const Names& list(PlayRoom& r, HintCandidateLists::Index index) { return r.GetHintLists().lists[index]; }
};

TEST_F(RoomHintsTest, CandidatesComeFromTasksItemsAndExits) {
  PlayRoom& r = makeRoom(row({"Apple", "Lamp", "Chest", "Key", "Door", "Gate"}),
                         "[Apple]\nIsQuestItem=Inventory\n[Lamp]\n[Chest]\nUsedItem=Key\n[Key]\nIsQuestItem=Inventory\n"
                         "[Door]\nClass=Door\nUseRoom=Yard\nMagicStars=1\n[Gate]\nClass=Door\nUseRoom=Yard\n",
                         "[ROOM]\nMustClickItems=Lamp\n"
                         "[Apple]\nUseTo=NONE\n[Lamp]\nUseTo=ONESELF\n[Key]\nUseTo=Hall:Chest\n"
                         "[Door]\nUseTo=ONESELF\n[Gate]\nUseTo=ONESELF\n");
  // With the key in Anna's inventory, the chest, whose UsedItem is Key, joins the use list; the
  // key itself is no quest candidate here, so the quest list holds Apple alone.
  anna().GetInventory().AddItem(r.GetItem("Key"));
  r.RebuildHintList();
  EXPECT_EQ(list(r, HintCandidateLists::Quest), (Names{"Apple"}));
  // The lamp's click task, the lamp used on itself, the chest the key opens: the two lamps are
  // neighbours and become one.
  EXPECT_EQ(list(r, HintCandidateLists::Use), (Names{"Lamp", "Chest"}));
  EXPECT_EQ(list(r, HintCandidateLists::Exits), (Names{"Door"}));  // the gate shows no stars

  // With these three switches off, Apple and the starred door drop out, while the lamp stays
  // because its UseTo=ONESELF still names it once its click task is switched off.
  r.hintSwitches().questItems = false;
  r.hintSwitches().magicStarsDoors = false;
  r.hintSwitches().roomTaskClickItems = false;
  r.RebuildHintList();
  EXPECT_EQ(list(r, HintCandidateLists::Quest), Names{});
  EXPECT_EQ(list(r, HintCandidateLists::Use), (Names{"Lamp", "Chest"}));
  EXPECT_EQ(list(r, HintCandidateLists::Exits), Names{});
}

TEST_F(RoomHintsTest, OnlyNeighbouringDuplicatesMerge) {
  PlayRoom& r = makeRoom(row({"Lamp", "Vase"}), "[Lamp]\n[Vase]\n", "[Lamp]\n[Vase]\n");
  // Lamp, Vase, Vase, Lamp becomes Lamp, Vase, Lamp: the two Vases touch and merge, the two Lamps
  // are apart and both stay.
  r.oneClickItems() = {"Lamp", "Vase", "Vase", "Lamp"};
  r.RebuildHintList();
  EXPECT_EQ(list(r, HintCandidateLists::Use), (Names{"Lamp", "Vase", "Lamp"}));
}

TEST_F(RoomHintsTest, OneClickItemsAndExclusionsByPersonage) {
  struct Case {
    Names oneClick;
    Names exclude;
    Names expected;
  };
  // A "Name:Item" entry counts only when Name is the current personage, Anna, so Anna:Vase takes
  // effect while Bob:Cup and Bob:Lamp are ignored; bare names always count, and names the room
  // lacks, like Ghost, drop out.
  const Case cases[] = {
      {{"Lamp", "Anna:Vase", "Bob:Cup"}, {}, {"Lamp", "Vase"}},
      {{"Lamp", "Vase", "Cup"}, {"Bob:Lamp", "Anna:Vase"}, {"Lamp", "Cup"}},
      {{"Lamp", "Vase", "Cup"}, {"Lamp"}, {"Vase", "Cup"}},
      {{"Lamp", "Ghost"}, {}, {"Lamp"}},  // the room has no Ghost
  };
  for (const Case& c : cases) {
    PlayRoom& r = makeRoom(row({"Lamp", "Vase", "Cup"}), "[Lamp]\n[Vase]\n[Cup]\n", "[Lamp]\n[Vase]\n[Cup]\n",
                           "Anna, Bob");
    r.oneClickItems() = c.oneClick;
    r.excludeItems() = c.exclude;
    r.RebuildHintList();
    EXPECT_EQ(list(r, HintCandidateLists::Use), c.expected);
  }
  // A one-click item once clicked is no candidate any more.
  PlayRoom& r = makeRoom(row({"Lamp"}), "[Lamp]\n", "[Lamp]\n");
  r.oneClickItems() = {"Lamp"};
  // Anna thinking about the lamp is what counts as its click here, taking it off the one-click
  // candidates.
  anna().GetThinkAboutItem(id(kRoom, "Lamp"));
  r.RebuildHintList();
  EXPECT_EQ(list(r, HintCandidateLists::Use), Names{});
}

TEST_F(RoomHintsTest, HintsGoRoundTheCandidates) {
  PlayRoom& r = makeRoom(row({"A", "B"}), "[A]\nIsQuestItem=Inventory\n[B]\nIsQuestItem=Inventory\n",
                         "[A]\nUseTo=NONE\n[B]\nUseTo=NONE\n");
  aSound* hint = sound("show_hint");
  ASSERT_NE(hint, nullptr);
  ASSERT_EQ(list(r, HintCandidateLists::Quest), (Names{"A", "B"}));
  EXPECT_TRUE(r.CanShowHint());
  // With A already in the history, an empty name makes UseHint choose B, the one candidate not yet
  // hinted, start its hint, play show_hint and add B to the history.
  r.hintedNames() = {"A"};
  r.UseHint("");
  EXPECT_EQ(r.GetRunningHints().count(r.GetItem("B")), 1u);
  EXPECT_EQ(r.GetHintedNames(), (std::set<std::string>{"A", "B"}));
  EXPECT_TRUE(hint->IsPlaying());
  EXPECT_FALSE(r.CanShowHint());

  std::set<std::string> chosen;
  // Once every candidate has been hinted, the history is emptied and holds only the new pick; over
  // eight fixed seeds both A and B come up, so the pick is random rather than always the first
  // candidate.
  for (uint32_t seed = 1; seed <= 8; ++seed) {
    a_srand(seed);
    r.hintedNames() = {"A", "B"};
    r.UseHint("");
    ASSERT_EQ(r.GetHintedNames().size(), 1u);  // the history starts again
    chosen.insert(*r.GetHintedNames().begin());
  }
  EXPECT_EQ(chosen, (std::set<std::string>{"A", "B"}));
}

TEST_F(RoomHintsTest, AHintRunsFourSecondsOnAnItemOfThisRoom) {
  PlayRoom& r = makeRoom(row({"A"}), "[A]\n", "");
  CSpyItem* a = r.GetItem("A");
  LogCapture log;
  // An unknown name is reported by the item manager's lookup and a null item by StopHintForItem;
  // neither leaves a hint running.
  r.ShowHintForItem("Nothing");
  EXPECT_TRUE(log.hasLine("CSpyItemManager::GetItem(). Cannot find item: Nothing"));
  r.StopHintForItem(nullptr);
  EXPECT_TRUE(log.contains("CRoomBase::StopHintForItem: item "));
  EXPECT_TRUE(r.GetRunningHints().empty());

  // In RoomReady a hint request is ignored; it takes RoomPlaying to start one.
  r.setState(RoomReady);
  r.ShowHintForItem("A");
  EXPECT_TRUE(r.GetRunningHints().empty());
  r.setState(RoomPlaying);
  r.ShowHintForItem("A");
  ASSERT_EQ(r.GetRunningHints().count(a), 1u);
  // Frames of 3.5 s and then 0.5 s: the hint still runs at 3.5 s and has ended at 4 s in all, with
  // A kept in the history.
  frame(r, 200, 150, false, 3.5f);
  EXPECT_EQ(r.GetRunningHints().count(a), 1u);
  frame(r, 200, 150, false, 0.5f);
  EXPECT_TRUE(r.GetRunningHints().empty());
  EXPECT_EQ(r.GetHintedNames(), (std::set<std::string>{"A"}));
}

TEST_F(RoomHintsTest, TheRingOfStarsFollowsTheItemsSize) {
  struct Case {
    float size;
    float radius;
    int stars;
  };
  // The radius is half the item's diagonal, √(50² + 50²) ≈ 70.71 for 100 × 100, with 60 as the
  // floor the 20 × 20 item gets instead of 14.14; the star count rises with the radius: 9, 10, 17.
  const Case cases[] = {{100.0f, 70.71f, 10}, {20.0f, 60.0f, 9}, {200.0f, 141.42f, 17}};
  for (const Case& c : cases) {
    const HintStarRing ring = HintStarRing::For({c.size / 2, c.size / 2}, c.size, c.size, 1.0f);
    EXPECT_NEAR(ring.radius, c.radius, 0.01f) << c.size;
    EXPECT_EQ(ring.count, c.stars) << c.size;
  }
}

TEST_F(RoomHintsTest, TheRingFadesInAndOut) {
  struct Case {
    float t;
    uint32_t alpha;
  };
  // The ring fades in over the first 0.4 s (alpha 128 at 0.2 s), stays opaque until 3.6 s and is
  // gone at 4 s, the hint's length; the colour stays white throughout.
  const Case cases[] = {{0.0f, 0}, {0.2f, 128}, {0.4f, 255}, {2.0f, 255}, {3.6f, 255}, {3.8f, 128}, {4.0f, 0}};
  for (const Case& c : cases) {
    const HintStarRing ring = HintStarRing::For({5, 5}, 10, 10, c.t);
    EXPECT_EQ(ring.color >> 24, c.alpha) << c.t;
    EXPECT_EQ(ring.color & 0xFFFFFFu, 0xFFFFFFu);
  }
}

TEST_F(RoomHintsTest, SolveAppliesALockedItemInTheFirstPassAndStopsInTheSecond) {
  PlayRoom& r = makeRoom(row({"Chest", "Key"}), "[Chest]\nUsedItem=Key\n[Key]\nIsQuestItem=Inventory\nNotVanishOnApply=1\n",
                         "[Key]\nUseTo=Hall:Chest\n");
  CSpyItem* key = r.GetItem("Key");
  // The key is flagged as in the inventory and placed in Anna's, the two states a put-away quest
  // item ends in.
  key->SetInInventory(true);
  anna().GetInventory().AddItem(key);
  r.Solve();
  EXPECT_TRUE(r.GetItem("Chest")->IsUsedItemApplied());
  EXPECT_FALSE(r.GetItem("Chest")->IsLocked());  // the second pass stepped it open
  EXPECT_EQ(anna().GetUseCount(id(kRoom, "Chest")), 1);
  EXPECT_TRUE(anna().GetInventory().HasItem("Key"));  // not used up
  // The skip counter stays 0 because this room is no puzzle.
  EXPECT_EQ(r.GetSkipCounter(), 0);
}

TEST_F(RoomHintsTest, SolveCollectsQuestItemsWithoutFlying) {
  PlayRoom& r = makeRoom(row({"Key", "Cup"}), "[Key]\nIsQuestItem=Inventory\n[Cup]\nIsQuestItem=Inventory\nDisableCheat=1\n",
                         "[Key]\nUseTo=Hall:Chest\n[Cup]\nUseTo=Hall:Chest\n");
  // Solve puts the key away at once, hidden and in Anna's inventory, with nothing in flight;
  // DisableCheat=1 keeps the cup out of Solve.
  r.Solve();
  EXPECT_EQ(r.GetState(), RoomPlaying);
  EXPECT_TRUE(r.GetFlyingItems().empty());
  EXPECT_TRUE(anna().GetInventory().HasItem("Key"));
  EXPECT_FALSE(r.GetItem("Key")->IsVisible());
  EXPECT_FALSE(anna().GetInventory().HasItem("Cup"));  // left alone
  EXPECT_TRUE(r.GetItem("Cup")->IsVisible());
}

TEST_F(RoomHintsTest, SolveMakesAtMostSixteenPasses) {
  Names lamps;
  std::string items, script;
  for (int i = 1; i <= 20; ++i) {
    lamps.push_back("L" + std::to_string(i));
    items += "[L" + std::to_string(i) + "]\n";
    script += "[L" + std::to_string(i) + "]\nUseTo=ONESELF\n";
  }
  PlayRoom& r = makeRoom(row(lamps), items, script);
  // Each lamp needs one use on itself; 16 uses, L1 to L16 in row order, match one use per pass, so
  // L17 to L20 are never reached.
  r.Solve();
  int used = 0;
  for (const std::string& name : lamps) used += anna().GetUseCount(id(kRoom, name));
  EXPECT_EQ(used, 16);
  EXPECT_EQ(anna().GetUseCount(id(kRoom, "L16")), 1);
  EXPECT_EQ(anna().GetUseCount(id(kRoom, "L17")), 0);
}

TEST_F(RoomHintsTest, SolvingAPuzzleStopsItsScore) {
  // Solve adds one to the skip counter only in a puzzle room, and a second Solve outside
  // RoomPlaying changes nothing, so the count stays at 1 or 0.
  for (const bool puzzle : {false, true}) {
    PlayRoom& r = makeRoom(row({"Lamp"}), "[Lamp]\n", "[Lamp]\nUseTo=ONESELF\n");
    r.flags().isPuzzle = puzzle;
    r.Solve();
    EXPECT_EQ(r.GetSkipCounter(), puzzle ? 1 : 0);
    r.setState(RoomReady);
    r.Solve();  // only in play
    EXPECT_EQ(r.GetSkipCounter(), puzzle ? 1 : 0);
  }
}

}  // namespace
}  // namespace room_play_test
