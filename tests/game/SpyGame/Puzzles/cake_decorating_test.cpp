// The cake decorating room: tiers, variants and the sample from a room folder, the reset, choosing
// decorations and colours, placing and removing them, judging tools and the cake, the win, Solve and
// the save block.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/Puzzles/CakeDecorating.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "puzzle_fixture.h"
#include "support/test_support.h"

namespace {

using namespace CakeDecorating;
using room_test::RoomFiles;
using testing_support::LogCapture;

constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kWhite = 0xFFFFFFFF;

// Opens up protected state of CCakeDecorating so the tests can check it: the picked item, the two
// cursor flags and the bad-click sound.
class Bakery : public CCakeDecorating {
 public:
  using CCakeDecorating::m_cursorInside;
  using CCakeDecorating::m_cursorOutside;
  using CCakeDecorating::m_pickedItem;
  using CCakeDecorating::m_soundBadClick;
};

// One layout entry and its solid PNG: a name, a top-left corner, the picture's size and the colour
// it is filled with.
struct Picture {
  const char* name;
  int x, y, w, h;
  uint32_t color;
};

// Two tiers (CAKE3 lies past the gap), the tools CREAM (colours, no selection frame) and BERRY (with
// one), a palette of red and blue, the spatula and its zone, and the sample area far to the right.
const Picture kPictures[] = {
    {"CAKE0", 20, 130, 80, 30, kWhite},          {"CAKE1", 30, 100, 60, 30, kWhite},
    {"CAKE3", 0, 0, 4, 4, kWhite},               {"CAKE0_CREAM_T0", 20, 125, 80, 10, kWhite},
    {"CAKE0_CREAM_T1", 20, 125, 80, 10, kWhite}, {"CAKE1_CREAM_T0", 30, 95, 60, 10, kWhite},
    {"CAKE1_CREAM_T1", 30, 95, 60, 10, kWhite},  {"CAKE0_BERRY_T", 0, 10, 4, 4, kWhite},
    {"CAKE0_BERRY_T0", 40, 140, 10, 10, kWhite}, {"CAKE1_BERRY_T0", 50, 105, 10, 10, kWhite},
    {"CAKE1_BERRY_T1", 50, 105, 10, 10, kWhite}, {"CREAM", 110, 5, 10, 10, kWhite},
    {"CREAM_PANEL", 110, 30, 60, 20, kWhite},    {"CREAM_TITTLE", 110, 20, 30, 6, kWhite},
    {"CREAM_WIN", 130, 5, 8, 8, kWhite},         {"CREAM_T0", 112, 34, 8, 8, kWhite},
    {"CREAM_T1", 124, 34, 8, 8, kWhite},         {"BERRY", 150, 5, 10, 10, kWhite},
    {"BERRY_PANEL", 110, 60, 60, 20, kWhite},    {"BERRY_TITTLE", 110, 52, 30, 6, kWhite},
    {"BERRY_SEL", 111, 63, 10, 10, kWhite},      {"BERRY_T0", 112, 64, 8, 8, kWhite},
    {"BERRY_T1", 124, 64, 8, 8, kWhite},         {"COLOR_PANEL", 110, 90, 60, 20, kWhite},
    {"COLOR_TITTLE", 110, 84, 30, 5, kWhite},
    {"COLOR_SEL", 111, 93, 10, 10, kWhite},    {"COLOR_DISABLE", 176, 90, 6, 6, kWhite},
    {"COLOR_T0", 112, 94, 8, 8, kRed},           {"COLOR_T1", 124, 94, 8, 8, kBlue},
    {"CLEANER_TOOL", 4, 40, 10, 10, kWhite},     {"CLEANER_ZONE", 2, 60, 14, 14, kWhite},
    {"SAMPLE_AREA", 190, 120, 60, 60, kWhite},
};

// The true cake: blue cream on the lower tier; any cream T0 and the berry T1 on the upper one.
const char* const kTruth =
    "[TrueDecorations_CAKE0]\nCAKE0_CREAM_T1 = COLOR_T1\n"
    "[TrueDecorations_CAKE1]\nCAKE1_CREAM_T0 =\nCAKE1_BERRY_T1 =\n";

// Builds a room folder that is 256 × 192. It has one "NAME {X=.., Y=..}" layout line and one solid
// picture per entry of kPictures, with the spatula as its only item. The two parameters let a test
// empty the truth or the tool list, as WithoutTruthOrToolsOnlySolveEndsThePuzzle does.
RoomFiles bakeryFiles(const std::string& truth = kTruth, const std::string& tools = "CREAM, BERRY") {
  RoomFiles files;
  // Only CREAM takes colours. So BERRY decorations stay white, and the colour tool is inactive
  // while BERRY is the visible tool.
  files.roomIni = "[Room]\nRoomSize = 256 192\n[Game]\nToolsList = " + tools + "\nEnableColorsInTools = CREAM\n";
  for (const Picture& p : kPictures) {
    files.layout += std::string(p.name) + " {X=" + std::to_string(p.x) + ", Y=" + std::to_string(p.y) + "}\n";
    files.pictures.emplace_back(p.name, room_test::RoomTest::solid(p.w, p.h, p.color));
  }
  // The spatula is a cursor-only quest item with its hot spot at its top-left corner.
  files.items = "[CLEANER_TOOL]\nObject = CLEANER_TOOL\nIsQuestItem = OnlyCursor\nCursorHotSpot = 0 0\n";
  files.ext = truth;
  return files;
}

// Each test enters the room through bakery(). It checks play through clicks on named items and
// clicks at pixels, and it listens for the room's sounds.
class CakeTest : public puzzle_test::PuzzleTest<Bakery> {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    // These are the sounds the tests later ask about through playing().
    listenTo({"cake_item_set", "object_click_bad", "cake_sublevel_finished", "puzzle_win"});
  }

  // Enters the room named "Bakery" with the given files and returns it. Calling it again with
  // other files gives the refused-load test a second room to load into.
  Bakery& bakery(const RoomFiles& files = bakeryFiles()) { return enter("Bakery", files); }
  // A click at room pixels, as opposed to click(), which takes an item's name.
  void clickAt(Bakery& room, int x, int y) { frameAt(room, x, y); }

  // The names of the room's visible items among those given.
  std::vector<std::string> shown(Bakery& room, const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const std::string& name : names)
      if (item(room, name)->IsVisible()) out.push_back(name);
    return out;
  }

  // The cream tool's true work by play: blue cream T1 on tier 0, cream T0 on tier 1.
  void creamTruly(Bakery& room) {
    // The swatch comes first because only later placements take its colour. (60, 150) lies in
    // CAKE0 (x 20 to 100, y 130 to 160). (60, 120) lies in CAKE1 (x 30 to 90, y 100 to 130).
    click(room, "COLOR_T1");
    click(room, "CREAM_T1");
    clickAt(room, 60, 150);
    click(room, "CREAM_T0");
    clickAt(room, 60, 120);
  }
  // The whole true cake by play: the cream, then berry T1 on tier 1.
  void decorateTruly(Bakery& room) {
    creamTruly(room);
    // Once CREAM is done, BERRY is the visible tool, so its variants can be clicked.
    click(room, "BERRY_T1");
    clickAt(room, 60, 120);
  }

};

TEST(CakeDecorating, IsARegisteredPuzzleRoom) {
  std::shared_ptr<CRoomBase> room = CreateRoomOfClass("CakeDecorating");
  ASSERT_NE(dynamic_cast<CCakeDecorating*>(room.get()), nullptr);
  EXPECT_EQ(room->GetClassName(), "CakeDecorating");
  EXPECT_TRUE(room->IsEnabled().isPuzzle);
}

TEST(CakeDecorating, KeysNameTheirToolsAndTheSampleFitsItsArea) {
  // The tool name is what lies between the tier prefix and the variant suffix. "X" is one letter
  // and "T10" is a two-digit variant, so neither length is fixed.
  EXPECT_EQ(CTrueDecoration::ToolOfKey("CAKE1_X_T2"), "X");
  EXPECT_EQ(CTrueDecoration::ToolOfKey("CAKE0_CREAM_T10"), "CREAM");
  struct Case {
    aRect sample, box;
    float scale;
    plat::Vec2 offset;
  };
  // FitScale is the smaller of sample/box over width and height. For 200 × 100 into 400 × 100 that
  // is min(0.5, 1) = 0.5, and the 200 × 50 result is centred with y offset (100 − 50) / 2 = 25.
  // For 50 × 50 into 100 × 200 it is 2, with y offset (200 − 100) / 2 = 50. An empty box gives
  // scale 1 and sits at the sample's centre (50, 50).
  for (const Case& c : {Case{{0, 0, 200, 100}, {0, 0, 400, 100}, 0.5f, {0.0f, 25.0f}},
                        Case{{0, 0, 100, 200}, {5, 5, 50, 50}, 2.0f, {0.0f, 50.0f}},
                        Case{{0, 0, 100, 100}, {0, 0, 0, 0}, 1.0f, {50.0f, 50.0f}}}) {
    EXPECT_FLOAT_EQ(CCake::FitScale(c.sample, c.box), c.scale);
    const plat::Vec2 offset = CCake::FitOffset(c.sample, c.box, c.scale);
    EXPECT_FLOAT_EQ(offset.x, c.offset.x);
    EXPECT_FLOAT_EQ(offset.y, c.offset.y);
  }
}

TEST_F(CakeTest, LoadFindsTiersVariantsTruthAndClonesTheSample) {
  Bakery& room = bakery();
  CCake& cake = room.GetCake();
  // Tiers are counted from CAKE0 upward and stop at the first missing index. CAKE2 is absent, so
  // CAKE3 is not a tier.
  ASSERT_EQ(cake.GetTiers().size(), 2u);  // CAKE3 lies past the gap
  CCakeTier& lower = cake.GetTiers()[0];
  ASSERT_EQ(lower.GetDecorations().size(), 2u);
  EXPECT_EQ(lower.GetDecorations()[0].variants.size(), 2u);
  // A key ending in "_T" with no number is not a variant, so BERRY has only T0 on the lower tier.
  ASSERT_EQ(lower.GetDecorations()[1].variants.size(), 1u);  // CAKE0_BERRY_T is none
  EXPECT_EQ(lower.GetDecorations()[1].variants[0]->GetName(), "CAKE0_BERRY_T0");
  // The upper tier's truth keeps the order of room_ext.ini: the cream entry first, then BERRY.
  ASSERT_EQ(cake.GetTiers()[1].GetTrueDecorations().size(), 2u);
  EXPECT_EQ(cake.GetTiers()[1].GetTrueDecorations()[1].toolName, "BERRY");

  // Box (20, 95)-(100, 160): 80 × 65 into 60 × 60 gives 0.75 and offsets (0, 5.625).
  EXPECT_FLOAT_EQ(cake.GetSampleScale().x, 0.75f);
  // The sample clones each cake picture under its name with "_cl" appended.
  CSpyItem* clone = item(room, "CAKE0_cl");
  ASSERT_NE(clone, nullptr);
  // The area's left edge, 190, plus an x offset of 0, since the width fixes the scale.
  EXPECT_FLOAT_EQ(clone->GetPos().x, 190.0f);
  // 35 × 0.75 = 26.25 below the area top 120, plus the centring offset: 151.875.
  EXPECT_FLOAT_EQ(clone->GetPos().y, (130.0f - 95.0f) * 0.75f + 120.0f + 5.625f);
  EXPECT_FLOAT_EQ(clone->GetZoom().x, 0.75f);
  // The sample's coloured decoration takes its swatch's colour; the others keep theirs.
  EXPECT_EQ(item(room, "CAKE0_CREAM_T1_cl")->GetColor(), kBlue);
  EXPECT_EQ(item(room, "CAKE1_BERRY_T1_cl")->GetColor(), kWhite);
}

TEST_F(CakeTest, AResetShowsTheFirstToolAndThePaletteOnly) {
  Bakery& room = bakery();
  // These are the tool panels, the win marks, two placed decorations, the palette and the end
  // pictures. shown() keeps this order, so the expected list follows it.
  const std::vector<std::string> parts = {"CREAM_PANEL", "CREAM_TITTLE", "CREAM_T0", "CREAM_T1", "BERRY_PANEL",
                                          "BERRY_TITTLE", "BERRY_SEL", "BERRY_T0", "CREAM_WIN", "CAKE0_CREAM_T0",
                                          "CAKE1_BERRY_T1", "COLOR_PANEL", "COLOR_T0", "COLOR_T1", "COLOR_DISABLE",
                                          "PUZZLE_WIN", "HUMAN_COMPLETED"};
  // BERRY's parts, CREAM_WIN, every placed decoration and both end pictures stay hidden after a
  // reset.
  const std::vector<std::string> expected = {"CREAM_PANEL", "CREAM_TITTLE", "CREAM_T0", "CREAM_T1",
                                             "COLOR_PANEL", "COLOR_T0",     "COLOR_T1", "COLOR_DISABLE"};
  EXPECT_EQ(shown(room, parts), expected);
  // The first tool in ToolsList is the visible one.
  EXPECT_EQ(room.GetTools().GetVisibleTool()->GetName(), "CREAM");
  EXPECT_TRUE(room.GetColorTool().IsActive());  // CREAM takes colours
  // The panel never takes clicks.
  EXPECT_FALSE(item(room, "CREAM_PANEL")->HitTest(160, 45));
}

TEST_F(CakeTest, WithoutASelectionItemTwoGreenOutlinesFrameTheCurrentDecoration) {
  // CREAM has no CREAM_SEL item, so the room draws outlines of its own around the current variant.
  Bakery& room = bakery();
  frame([&] { room.RenderItems(); });
  // CREAM_T0 at (112, 34), 8 × 8: outlines at 4 and 3 pixels outside it, none 5 outside.
  EXPECT_EQ(pixel(108, 38), 0xFF00FF00u);
  EXPECT_EQ(pixel(109, 38), 0xFF00FF00u);
  EXPECT_NE(pixel(107, 38), 0xFF00FF00u);
}

TEST_F(CakeTest, ASwatchRecoloursTheColourToolAndLaterPlacementsOnly) {
  Bakery& room = bakery();
  // The swatch tints CREAM's variants and records its name in their user data. BERRY takes no
  // colours and is left alone.
  click(room, "COLOR_T0");
  EXPECT_EQ(item(room, "CREAM_T0")->GetColor(), kRed);
  EXPECT_EQ(item(room, "CREAM_T1")->GetUserData(), "COLOR_T0");
  EXPECT_EQ(item(room, "BERRY_T0")->GetColor(), kWhite);  // no colours for BERRY
  // CREAM_T0 is current after a reset, so a click on tier 0 places CAKE0_CREAM_T0 in red.
  clickAt(room, 60, 150);
  CSpyItem* placed = item(room, "CAKE0_CREAM_T0");
  EXPECT_TRUE(placed->IsVisible());
  EXPECT_EQ(placed->GetColor(), kRed);
  EXPECT_EQ(placed->GetUserData(), "COLOR_T0");
  EXPECT_TRUE(playing("cake_item_set"));

  // A new swatch retints the tool, but not a decoration placed before it.
  click(room, "COLOR_T1");
  EXPECT_EQ(item(room, "CREAM_T0")->GetColor(), kBlue);
  EXPECT_EQ(placed->GetColor(), kRed);  // placed before: keeps its colour
  EXPECT_EQ(placed->GetUserData(), "COLOR_T0");
}

TEST_F(CakeTest, ASecondDecorationOfAToolReplacesTheFirst) {
  // Each tier holds one decoration per tool. Placing CREAM_T1 hides T0, and `shown` now points at
  // the new variant.
  Bakery& room = bakery();
  clickAt(room, 60, 150);
  click(room, "CREAM_T1");
  clickAt(room, 60, 150);
  EXPECT_FALSE(item(room, "CAKE0_CREAM_T0")->IsVisible());
  EXPECT_TRUE(item(room, "CAKE0_CREAM_T1")->IsVisible());
  EXPECT_EQ(room.GetCake().GetTiers()[0].GetDecorations()[0].shown, item(room, "CAKE0_CREAM_T1"));
}

TEST_F(CakeTest, AWrongDecorationBlocksTheToolUntilTheSpatulaRemovesIt) {
  // creamTruly finishes CREAM: its win mark shows and BERRY takes over, which disables the
  // palette.
  Bakery& room = bakery();
  creamTruly(room);
  ASSERT_TRUE(room.GetTools().GetTools()[0].IsDone());
  EXPECT_EQ(room.GetTools().GetVisibleTool()->GetName(), "BERRY");
  EXPECT_TRUE(item(room, "CREAM_WIN")->IsVisible());
  EXPECT_FALSE(room.GetColorTool().IsActive());  // BERRY takes no colours
  EXPECT_FALSE(item(room, "COLOR_DISABLE")->IsVisible());

  // The berry on the lower tier, which must stay without one, and the right one on top.
  clickAt(room, 45, 155);
  ASSERT_TRUE(item(room, "CAKE0_BERRY_T0")->IsVisible());
  click(room, "BERRY_T1");
  clickAt(room, 60, 120);
  EXPECT_FALSE(room.GetTools().GetTools()[1].IsDone());
  EXPECT_FALSE(room.IsWon());

  // The spatula: on an empty spot of the cake's tier 0 for BERRY there is the wrong berry.
  click(room, "CLEANER_TOOL");
  ASSERT_EQ(room.m_pickedItem, item(room, "CLEANER_TOOL"));
  EXPECT_FALSE(room.m_cursorInside);
  // (45, 145) is on tier 0, which holds the wrong berry, so the spatula removes it. That completes
  // BERRY, and the win follows at once.
  clickAt(room, 45, 145);
  EXPECT_FALSE(item(room, "CAKE0_BERRY_T0")->IsVisible());
  EXPECT_TRUE(room.GetTools().GetTools()[1].IsDone());
  EXPECT_TRUE(room.IsWon());
  EXPECT_EQ(room.m_pickedItem, nullptr);  // the win puts the spatula back
  EXPECT_TRUE(room.m_cursorInside);
}

TEST_F(CakeTest, TheSpatulaOnAnEmptyTierOrItsZone) {
  // Tier 0 has no BERRY decoration, so the spatula click plays the bad sound and the spatula stays
  // in hand.
  Bakery& room = bakery();
  click(room, "CLEANER_TOOL");
  clickAt(room, 60, 150);
  EXPECT_TRUE(playing("object_click_bad"));
  EXPECT_EQ(room.m_pickedItem, item(room, "CLEANER_TOOL"));

  // A sound is set here so the test can check that the zone click plays it.
  room.m_soundBadClick = commonSound("bad_click_room");
  // The zone puts the spatula back at its layout x of 4 and frees both cursors.
  click(room, "CLEANER_ZONE");
  EXPECT_EQ(room.m_pickedItem, nullptr);
  EXPECT_TRUE(room.m_cursorInside && room.m_cursorOutside);
  EXPECT_TRUE(item(room, "CLEANER_TOOL")->IsVisible());
  EXPECT_EQ(item(room, "CLEANER_TOOL")->GetPos().x, 4.0f);
  EXPECT_TRUE(room.m_soundBadClick->IsPlaying());
}

TEST_F(CakeTest, TheLastToolsClickWinsAndThenClicksNoLongerReachTheRoom) {
  // The hint count rises by one on a win by hand: 2 becomes 3.
  Bakery& room = bakery();
  CDialogSpyGamePanel& panel = dialogs->GetPanel();
  panel.SetHintsCount(2);
  decorateTruly(room);
  EXPECT_TRUE(room.GetTools().GetTools()[1].IsDone());
  EXPECT_TRUE(playing("cake_sublevel_finished"));
  EXPECT_TRUE(room.IsWon());
  EXPECT_TRUE(sounds["puzzle_win"]->IsPlaying());
  EXPECT_TRUE(item(room, "HUMAN_COMPLETED")->IsVisible());
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
  EXPECT_EQ(panel.GetHintsCount(), 3u);

  // Behind another screen (input skipped) a click does not leave it.
  testing_support::pointMouse(*input, 4 + 5, 40 + 5, true, 256, 192);
  room.FrameMove(0.016f, true);
  EXPECT_FALSE(item(room, "PUZZLE_WIN")->IsVisible());
  EXPECT_TRUE(sounds["puzzle_win"]->IsPlaying());
  // A release, with input now read: the won puzzle still stays.
  testing_support::pointMouse(*input, 4 + 5, 40 + 5, false, 256, 192);
  room.FrameMove(0.016f, false);
  EXPECT_FALSE(item(room, "PUZZLE_WIN")->IsVisible());

  // A click leaves the won puzzle; the room base takes no click any more.
  testing_support::pointMouse(*input, 4 + 5, 40 + 5, true, 256, 192);
  room.FrameMove(0.016f, false);
  EXPECT_TRUE(item(room, "PUZZLE_WIN")->IsVisible());
  EXPECT_FALSE(sounds["puzzle_win"]->IsPlaying());
  EXPECT_EQ(room.m_pickedItem, nullptr);  // the spatula was not picked
}

TEST_F(CakeTest, SolveShowsExactlyTheTruthAndAddsNoHint) {
  Bakery& room = bakery();
  dialogs->GetPanel().SetHintsCount(2);
  // A wrong cream on the upper tier, which Solve must replace.
  click(room, "CREAM_T1");
  clickAt(room, 60, 120);  // a wrong cream on top
  // Solve shows exactly the truth: the blue cream below, and T0 cream plus the T1 berry on top. It
  // adds no hint and does not show HUMAN_COMPLETED, which only a win by hand shows.
  room.Solve();
  const std::vector<std::string> variants = {"CAKE0_CREAM_T0", "CAKE0_CREAM_T1", "CAKE1_CREAM_T0", "CAKE1_CREAM_T1",
                                             "CAKE0_BERRY_T0", "CAKE1_BERRY_T0", "CAKE1_BERRY_T1"};
  const std::vector<std::string> truth = {"CAKE0_CREAM_T1", "CAKE1_CREAM_T0", "CAKE1_BERRY_T1"};
  EXPECT_EQ(shown(room, variants), truth);
  EXPECT_EQ(item(room, "CAKE0_CREAM_T1")->GetColor(), kBlue);
  EXPECT_EQ(item(room, "CAKE1_CREAM_T0")->GetColor(), kWhite);
  EXPECT_TRUE(room.IsWon());
  EXPECT_FALSE(item(room, "HUMAN_COMPLETED")->IsVisible());
  EXPECT_EQ(dialogs->GetPanel().GetHintsCount(), 2u);
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
}

TEST_F(CakeTest, WithoutTruthOrToolsOnlySolveEndsThePuzzle) {
  struct Case {
    std::string truth, tools, line;
  };
  // An empty truth and an empty tool list each log their own line. Clicks then never win, but
  // Solve still does.
  for (const Case& c : {Case{"", "CREAM, BERRY", "No true decorations"}, Case{kTruth, "", "No tools"}}) {
    LogCapture log;
    Bakery& room = bakery(bakeryFiles(c.truth, c.tools));
    EXPECT_TRUE(log.contains(c.line)) << c.line;
    clickAt(room, 60, 150);
    click(room, "CLEANER_TOOL");
    clickAt(room, 60, 150);
    EXPECT_FALSE(room.IsWon()) << c.line;
    room.Solve();
    EXPECT_TRUE(room.IsWon()) << c.line;
  }
}

TEST_F(CakeTest, TheSaveRoundTripsTheCakeAndTools) {
  Bakery& room = bakery();
  creamTruly(room);

  // load() returns −1 on success. Reset and Enter in between clear the placed decorations first,
  // so the load alone must bring them back.
  const auto saved = save(room);
  room.Reset();
  room.Enter(nullptr);
  // The same room object; the load goes back into it.
  Bakery& other = room;
  ASSERT_EQ(other.GetCake().GetTiers()[0].GetDecorations()[0].shown, nullptr);
  ASSERT_EQ(load(other, *saved), -1);
  // Tier 0's cream and the CREAM tool come back done. The tool's current variant is the last one
  // picked (T0), and the swatch is COLOR_T1.
  EXPECT_EQ(other.GetCake().GetTiers()[0].GetDecorations()[0].shown, item(other, "CAKE0_CREAM_T1"));
  // Tier 1's BERRY was never placed, so it stays empty.
  EXPECT_EQ(other.GetCake().GetTiers()[1].GetDecorations()[1].shown, nullptr);
  EXPECT_TRUE(other.GetTools().GetTools()[0].IsDone());
  EXPECT_EQ(other.GetTools().GetTools()[0].GetCurrent(), item(other, "CREAM_T0"));
  EXPECT_EQ(other.GetColorTool().GetCurrent(), item(other, "COLOR_T1"));
  EXPECT_EQ(other.GetTools().GetVisibleTool()->GetName(), "BERRY");
}

TEST_F(CakeTest, ASaveWithAnotherTierCountIsRefused) {
  RoomFiles files = bakeryFiles();
  // Adding CAKE2 closes the gap, so CAKE0 to CAKE3 make four tiers. The default room has two, so
  // the block must be refused.
  files.layout += "CAKE2 {X=40, Y=90}\n";
  files.pictures.emplace_back("CAKE2", solid(20, 10, kWhite));
  const auto saved = save(bakery(files));
  const std::shared_ptr<CRoomBase> keep = rooms.GetRooms()["Bakery"];
  EXPECT_EQ(load(bakery(), *saved), aSerialize::ErrBadData);
}

}  // namespace
