// The flower arranging room: stem attachment columns, the spread over the garden, dragging, swaps,
// dropping on the best-covered place, taking wrong flowers out, the win, Solve and the save block.
#include <gtest/gtest.h>

#include "game/SpyGame/Rooms/Puzzles/FlowerArranging.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "game/resources/ParticleManager.h"
#include "ox2k/gfx/a_particleSystem.h"
#include "puzzle_fixture.h"
#include "support/test_support.h"

namespace {

using room_test::RoomFiles;
using testing_support::LogCapture;
using Piece = CFlowerArranging::CPiece;

// Makes the base member m_pickedItem public so the tests can check which item the room holds on
// the cursor; it adds nothing else.
class Stall : public CFlowerArranging {
 public:
  using CFlowerArranging::m_pickedItem;
};

// A stem of 14 × 40 whose top row is opaque in columns 4 to 7 only: flowers sit at column 6.
plat::Image stemPicture() {
  // Every pixel starts opaque; the loop only touches indices 0 to 13, which is the top row of this
  // 14-wide image, so the rows below stay fully opaque.
  plat::Image image{14, 40, std::vector<uint32_t>(14 * 40, 0xFF00A000u)};
  for (uint32_t x = 0; x < 14; ++x)
    if (x < 4 || x > 7) image.pixels[x] = 0;
  return image;
}

// Two places side by side in the bouquet (FLOWER_1 with a landing point), two distractors, and the
// garden's stems 22 pixels apart.
RoomFiles stallFiles(int gardenStems = 6, int distractors = 2) {
  RoomFiles files;
  // The room is 256 × 192, the same screen size the win test passes to pointMouse.
  files.roomIni = "[Room]\nRoomSize = 256 192\n";
  // Each part gets one layout line and one picture under the same name, so layout order and
  // picture order always agree.
  const auto add = [&](const std::string& name, int x, int y, const plat::Image& image) {
    files.layout += name + " {X=" + std::to_string(x) + ", Y=" + std::to_string(y) + "}\n";
    files.pictures.emplace_back(name, image);
  };
  // The bouquet covers x and y 10 to 110; the garden SAD covers x 116 to 256 and y 100 to 190,
  // which the drops and clicks below rely on.
  add("BUKET_AREA", 10, 10, room_test::RoomTest::solid(100, 100, 0xFF202020));
  add("SAD", 116, 100, room_test::RoomTest::solid(140, 90, 0xFF203020));
  // With attach column 6, the stems' flowers attach at x 35 and 55, which are the burst position
  // and the drop points used below.
  add("STEBEL_1", 29, 57, stemPicture());
  add("STEBEL_2", 49, 60, stemPicture());
  add("FLOWER_1", 25, 40, room_test::RoomTest::solid(20, 20, 0xFFFF0000));
  // The landing point's centre (35, 57) lies at (10, 17) of FLOWER_1 at (25, 40), the offset the
  // reset test checks.
  add("FLOWER_1_LP", 33, 55, room_test::RoomTest::solid(4, 4, 0x01FFFFFF));
  add("FLOWER_2", 45, 40, room_test::RoomTest::solid(20, 20, 0xFFFFFF00));
  // Six garden stems at x 120, 142, … 230 serve four flowers; passing 3 leaves fewer stems than
  // flowers.
  for (int k = 1; k <= gardenStems; ++k) add("N_STEBEL_" + std::to_string(k), 120 + 22 * (k - 1), 140, stemPicture());
  // All distractors start at (0, 170), outside both areas; the reset test shows each one being
  // moved onto its own garden stem.
  for (int k = 1; k <= distractors; ++k)
    add("N_FLOWER_" + std::to_string(k), 0, 170, room_test::RoomTest::solid(20, 20, 0xFF0000FF));
  return files;
}

class FlowerTest : public puzzle_test::PuzzleTest<Stall> {
 protected:
  void SetUp() override {
    PuzzleTest::SetUp();
    listenTo({"flower_put_correct", "flower_taken", "flower_back", "flower_put", "puzzle_win"});
    // The placement burst's particle file is written and loaded before any room opens, so the room
    // can fetch "Flower_right_put_1" when a right flower is put.
    text("Flower_right_put_1.psys", "fps 30\nemit_per_sec 20 20\nparticle_life 2 2\nemitter_life -1 -1\n");
    res->GetParticleManager()->AddFileToTask(dir.path(), "Flower_right_put_1", "", "");
    res->GetParticleManager()->LoadAllTasks();
  }

  // Every test opens the room under the name "Stall", with the default files unless it passes its
  // own.
  Stall& stall(const RoomFiles& files = stallFiles()) { return enter("Stall", files); }
  // Right pieces are searched before other pieces; the result points into the room's own lists, or
  // is nullptr when no flower has that name.
  Piece* piece(Stall& room, const std::string& flower) {
    for (Piece& p : room.GetBouquet().GetRightPieces())
      if (p.GetFlower()->GetName() == flower) return &p;
    for (Piece& p : room.GetOtherPieces())
      if (p.GetFlower()->GetName() == flower) return &p;
    return nullptr;
  }

  void clickFlower(Stall& room, const std::string& flower) { click(room, flower); }
  // The flower taken from the garden and dropped with its centre at (x, y).
  void drop(Stall& room, const std::string& flower, int x, int y) {
    // The click picks the flower up, the unpressed frame carries it under the cursor, and the
    // pressed frame puts it down there.
    clickFlower(room, flower);
    frameAt(room, x, y, false);
    frameAt(room, x, y);
  }

};

// The class registry builds the room from its class name alone, with the puzzle flag on and no
// inventory.
TEST(FlowerArranging, IsARegisteredPuzzleRoomWithoutInventory) {
  std::shared_ptr<CRoomBase> room = CreateRoomOfClass("FlowerArranging");
  ASSERT_NE(dynamic_cast<CFlowerArranging*>(room.get()), nullptr);
  EXPECT_EQ(room->GetClassName(), "FlowerArranging");
  EXPECT_TRUE(room->IsEnabled().isPuzzle);
  EXPECT_FALSE(room->IsEnabled().hasInventory);
}

TEST(FlowerArranging, AFlowerSitsInTheMiddleOfTheFirstOpaqueRunOfTheStemsTopRow) {
  // Builds a row of alphas of the given width where each run, inclusive at both ends, is fully
  // opaque.
  const auto row = [](std::initializer_list<std::pair<int, int>> runs, int width = 30) {
    std::vector<uint8_t> alphas(size_t(width), 0);
    for (auto [from, to] : runs)
      for (int x = from; x <= to; ++x) alphas[size_t(x)] = 255;
    return alphas;
  };
  struct Case {
    std::vector<uint8_t> alphas;
    int32_t column;
  };
  // Only the first run counts; a single opaque pixel at 10 gives 11, a run reaching the last
  // column gives its own first column (25), and a row with no run gives 0.
  for (const Case& c : {Case{row({{10, 13}}), 12}, Case{row({{10, 13}, {20, 25}}), 12}, Case{row({{4, 7}}), 6},
                        Case{row({{10, 10}}), 11}, Case{row({{25, 29}}), 25}, Case{row({}), 0}})
    EXPECT_EQ(CFlowerArranging::CStebel::AttachColumn(c.alphas), c.column);
}

TEST_F(FlowerTest, LoadFindsThePartsAndLogsAStemWithoutCentre) {
  // The capture starts before the room loads so the load's log lines are caught.
  LogCapture log;
  Stall& room = stall();
  EXPECT_EQ(room.GetBouquet().GetStems().size(), 2u);
  ASSERT_EQ(room.GetBouquet().GetRightPieces().size(), 2u);
  // The second right piece is tied to the second bouquet stem, in layout order.
  EXPECT_EQ(room.GetBouquet().GetRightPieces()[1].GetRightStem(), &room.GetBouquet().GetStems()[1]);
  EXPECT_EQ(room.GetGardenStems().size(), 6u);
  EXPECT_EQ(room.GetGardenStems()[0].GetAttachX(), 6);
  EXPECT_EQ(room.GetOtherPieces().size(), 2u);
  EXPECT_TRUE(room.IsPlayable());
  EXPECT_FALSE(log.contains("Not found center"));

  // A picture opaque across its whole top row has no closed run, so the constructor falls back to
  // column 0 and logs the missing centre with the item's name.
  CFlowerArranging::CStebel solid(item(room, "SAD"));  // opaque to the edge: column 0
  EXPECT_TRUE(log.hasLine("CFlowerArranging::CStebel::CStebel. Not found center in stebel 'SAD'!"));
}

TEST_F(FlowerTest, AResetPutsEveryFlowerOnItsOwnGardenStem) {
  Stall& room = stall();
  // Three rounds check that Reset followed by Enter gives the same layout every time.
  for (int round = 0; round < 3; ++round) {
    room.Reset();
    room.Enter(nullptr);
    int shownStems = 0;
    for (CFlowerArranging::CStebel& stem : room.GetGardenStems()) shownStems += stem.GetItem()->IsVisible();
    // Only four of the six garden stems are shown: one each for the two right flowers and the two
    // distractors.
    EXPECT_EQ(shownStems, 4);
    EXPECT_EQ(room.GetGarden().GetPieces().size(), 4u);
    for (Piece* p : room.GetGarden().GetPieces()) {
      ASSERT_NE(p->GetCurrentStem(), nullptr);
      EXPECT_EQ(p->GetCurrentStem(), p->GetHomeStem());
      EXPECT_TRUE(p->GetCurrentStem()->GetItem()->IsVisible());
      EXPECT_TRUE(p->GetFlower()->IsVisible());
    }
  }
  // Without a landing point the flower's centre sits on the stem's column 6; FLOWER_1's point lies at
  // (10, 17) of the flower.
  for (const auto& [name, landing] :
       std::vector<std::pair<std::string, plat::Vec2>>{{"FLOWER_2", {10, 10}}, {"FLOWER_1", {10, 17}}}) {
    Piece* p = piece(room, name);
    const plat::Vec2 stem = p->GetCurrentStem()->GetItem()->GetPos();
    const plat::Vec2 flower = p->GetFlower()->GetPos();
    // Flower position plus landing offset puts the landing point on the stem's column 6 and its
    // top row.
    EXPECT_FLOAT_EQ(flower.x + landing.x, stem.x + 6.0f) << name;
    EXPECT_FLOAT_EQ(flower.y + landing.y, stem.y) << name;
  }
}

TEST_F(FlowerTest, ADropTakesTheBetterCoveredPlaceAndAMissStaysOnTheCursor) {
  Stall& room = stall();
  clickFlower(room, "FLOWER_1");
  EXPECT_EQ(room.GetDragged(), piece(room, "FLOWER_1"));
  EXPECT_EQ(room.m_pickedItem, item(room, "FLOWER_1"));
  EXPECT_TRUE(playing("flower_taken"));
  frameAt(room, 100, 100, false);
  // The held flower is centred on the cursor: 100 − 10 = 90 for a 20-pixel flower.
  EXPECT_FLOAT_EQ(item(room, "FLOWER_1")->GetPos().x, 90.0f);  // held by its centre

  // A press inside the bouquet but over no place keeps the flower on the cursor.
  frameAt(room, 100, 100);  // inside the bouquet, over no place
  EXPECT_EQ(room.GetDragged(), piece(room, "FLOWER_1"));

  // Flower at x 32..52: 13 of place 1's 20 columns, 7 of place 2's.
  frameAt(room, 42, 50, false);
  frameAt(room, 42, 50);
  EXPECT_EQ(room.GetDragged(), nullptr);
  EXPECT_EQ(room.m_pickedItem, nullptr);
  EXPECT_TRUE(piece(room, "FLOWER_1")->IsOnRightStem());
  EXPECT_TRUE(playing("flower_put_correct"));
  EXPECT_TRUE(item(room, "STEBEL_1")->IsVisible());
  // A right flower on its stem stands where the artist put it.
  EXPECT_FLOAT_EQ(item(room, "FLOWER_1")->GetPos().x, 25.0f);
  EXPECT_FLOAT_EQ(item(room, "FLOWER_1")->GetPos().y, 40.0f);
  ASSERT_FALSE(room.GetBouquet().GetRightPieces().empty());
  aParticleSystem* burst = res->GetParticleManager()->GetParticle("Flower_right_put_1", "");
  // The burst sits at x 35, stem STEBEL_1's x of 29 plus attach column 6.
  EXPECT_FLOAT_EQ(burst->position().x, 35.0f);

  // A right flower cannot be taken out again.
  frameAt(room, 35, 50);
  EXPECT_EQ(room.GetDragged(), nullptr);
}

TEST_F(FlowerTest, AWrongFlowerComesOutAgainOnItsHomeStem) {
  Stall& room = stall();
  Piece* wrong = piece(room, "N_FLOWER_1");
  CFlowerArranging::CStebel* home = wrong->GetHomeStem();
  // Centred at 58 the flower spans x 48 to 68: 17 columns of place 2 and none of place 1, so it
  // lands on the second bouquet stem.
  drop(room, "N_FLOWER_1", 58, 50);
  EXPECT_EQ(wrong->GetCurrentStem(), &room.GetBouquet().GetStems()[1]);
  EXPECT_TRUE(playing("flower_put"));
  // The garden stem is hidden while its flower stands in the bouquet.
  EXPECT_FALSE(home->GetItem()->IsVisible());

  clickFlower(room, "N_FLOWER_1");
  EXPECT_EQ(room.GetDragged(), wrong);
  // Picking a wrong flower out sets its current stem back to its home stem at once, even while it
  // is still on the cursor.
  EXPECT_EQ(wrong->GetCurrentStem(), home);
  EXPECT_TRUE(playing("flower_taken"));
  EXPECT_TRUE(room.GetBouquet().GetPlaced().empty());
  // The bouquet stem is hidden again once its wrong flower is taken away.
  EXPECT_FALSE(item(room, "STEBEL_2")->IsVisible());
}

TEST_F(FlowerTest, AGardenClickWhileDraggingSwapsAndAnEmptySpotTakesItBack) {
  Stall& room = stall();
  Piece* first = piece(room, "N_FLOWER_1");
  Piece* second = piece(room, "N_FLOWER_2");
  clickFlower(room, "N_FLOWER_1");
  const aRect target = second->GetFlower()->GetRect();
  // Presses at the centre of the second distractor, so the swap is tested on a garden flower and
  // not on empty garden.
  const int x = target.x + target.width / 2, y = target.y + target.height / 2;
  frameAt(room, x, y, false);
  frameAt(room, x, y);
  EXPECT_EQ(room.GetDragged(), second);
  EXPECT_TRUE(playing("flower_taken"));
  const auto& garden = room.GetGarden().GetPieces();
  EXPECT_NE(std::find(garden.begin(), garden.end(), first), garden.end());
  EXPECT_TRUE(first->GetFlower()->IsVisible());
  // The first flower is left centred where the press was, 10 pixels left of x.
  EXPECT_FLOAT_EQ(first->GetFlower()->GetPos().x, float(x) - 10.0f);  // where it was released

  // Over the garden where no flower stands: back into the garden.
  frameAt(room, 250, 110, false);
  frameAt(room, 250, 110);
  EXPECT_EQ(room.GetDragged(), nullptr);
  EXPECT_TRUE(playing("flower_back"));
  // The garden again holds all four of its flowers.
  EXPECT_EQ(garden.size(), 4u);
}

TEST_F(FlowerTest, TheWinComesTheFrameAfterTheLastRightFlower) {
  Stall& room = stall();
  // Starting from one hint shows the win adds one.
  dialogs->GetPanel().SetHintsCount(1);
  drop(room, "FLOWER_1", 35, 50);
  drop(room, "FLOWER_2", 55, 50);
  EXPECT_TRUE(playing("flower_put_correct"));
  EXPECT_FALSE(room.IsWon());
  // The win is only checked on the frame after the last right flower is put.
  frameAt(room, 0, 0, false);
  EXPECT_TRUE(room.IsWon());
  EXPECT_TRUE(sounds["puzzle_win"]->IsPlaying());
  EXPECT_TRUE(item(room, "HUMAN_COMPLETED")->IsVisible());
  EXPECT_EQ(dialogs->GetPanel().GetHintsCount(), 2u);
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
  EXPECT_FALSE(item(room, "PUZZLE_WIN")->IsVisible());
  // PUZZLE_WIN is shown only after the win sound has stopped and another frame has run.
  sounds["puzzle_win"]->Stop();
  testing_support::pointMouse(*input, 0, 0, false, 256, 192);
  room.FrameMove(0.016f, false);
  EXPECT_TRUE(item(room, "PUZZLE_WIN")->IsVisible());
  // Nothing is taken any more.
  clickFlower(room, "N_FLOWER_1");
  EXPECT_EQ(room.GetDragged(), nullptr);
}

TEST_F(FlowerTest, SolvePutsTheRightFlowersInPlaceWithoutAHint) {
  Stall& room = stall();
  dialogs->GetPanel().SetHintsCount(1);
  // Solve is called with a distractor in the bouquet and another on the cursor, to show it clears
  // both.
  drop(room, "N_FLOWER_1", 35, 50);
  clickFlower(room, "N_FLOWER_2");
  room.Solve();
  EXPECT_TRUE(room.IsWon());
  EXPECT_EQ(room.GetDragged(), nullptr);
  EXPECT_EQ(room.GetBouquet().GetPlaced().size(), 2u);
  EXPECT_TRUE(room.GetBouquet().IsComplete());
  EXPECT_FLOAT_EQ(item(room, "FLOWER_2")->GetPos().x, 45.0f);
  EXPECT_TRUE(item(room, "FLOWER_2")->IsVisible());
  // The distractors stand in the garden again.
  for (const char* name : {"N_FLOWER_1", "N_FLOWER_2"}) {
    Piece* p = piece(room, name);
    EXPECT_EQ(p->GetCurrentStem(), p->GetHomeStem()) << name;
    EXPECT_TRUE(p->GetFlower()->IsVisible()) << name;
  }
  // Only the two distractors remain in the garden; the right flowers are in the bouquet.
  EXPECT_EQ(room.GetGarden().GetPieces().size(), 2u);
  // Unlike the played win, Solve leaves the hint count unchanged.
  EXPECT_EQ(dialogs->GetPanel().GetHintsCount(), 1u);
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
}

TEST_F(FlowerTest, FewerGardenStemsThanFlowersLeaveOnlySolve) {
  LogCapture log;
  // Three garden stems for four flowers: the room logs it and never lays the garden out.
  Stall& room = stall(stallFiles(3));
  EXPECT_TRUE(log.contains("Fewer garden stems than flowers"));
  EXPECT_FALSE(room.IsPlayable());
  EXPECT_TRUE(room.GetGarden().GetPieces().empty());
  // With the garden empty, a press over it picks nothing.
  frameAt(room, 150, 150);
  EXPECT_EQ(room.GetDragged(), nullptr);
  room.Solve();
  EXPECT_TRUE(room.IsWon());
}

TEST_F(FlowerTest, TheSaveRoundTripsGardenBouquetAndCursor) {
  Stall& room = stall();
  // Order matters: N_FLOWER_1 is placed first on stem 2 and FLOWER_1 second on stem 1, and the
  // load must keep that order.
  drop(room, "N_FLOWER_1", 58, 50);
  drop(room, "FLOWER_1", 35, 50);
  clickFlower(room, "N_FLOWER_2");
  Piece* wrong = piece(room, "N_FLOWER_1");
  CFlowerArranging::CStebel* home = wrong->GetHomeStem();

  const auto saved = save(room);
  room.Reset();
  room.Enter(nullptr);
  // The state is cleared by Reset and Enter before loading, so everything checked afterwards comes
  // from the save; -1 is what this load returns on success.
  ASSERT_EQ(load(room, *saved), -1);
  EXPECT_EQ(room.GetBouquet().GetPlaced(), (std::vector<Piece*>{wrong, piece(room, "FLOWER_1")}));
  EXPECT_EQ(wrong->GetCurrentStem(), &room.GetBouquet().GetStems()[1]);
  EXPECT_EQ(wrong->GetHomeStem(), home);
  EXPECT_EQ(room.GetDragged(), piece(room, "N_FLOWER_2"));
  // Only FLOWER_2 is left in the garden.
  EXPECT_EQ(room.GetGarden().GetPieces().size(), 1u);
}

TEST_F(FlowerTest, ASaveWithMoreFlowersThanTheRoomHasIsRefused) {
  // The save is written by a room with three distractors and loaded into the default room, which
  // has two.
  const auto saved = save(stall(stallFiles(6, 3)));
  // Keeps a share of the first room while stall() opens the room again under the same name.
  const std::shared_ptr<CRoomBase> keep = rooms.GetRooms()["Stall"];
  EXPECT_EQ(load(stall(), *saved), aSerialize::ErrBadData);
}

}  // namespace
