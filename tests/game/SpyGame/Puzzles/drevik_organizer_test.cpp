// The banquet organizer room: the opening walk and its messages, clicks at cells, the tasks from
// fetching a guest to the win, Solve and hints, data it cannot play, and the save block.
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Rooms/RoomClassRegistry.h"
#include "organizer_fixture.h"
#include "ox2k/core/a_serialize.h"

namespace {

using organizer_test::Banquet;
using testing_support::LogCapture;

// Adds walking and quieting helpers to the organizer fixture, which supplies open(), start(),
// frame(), clickCell() and a default Banquet room.
class DrevikOrganizerTest : public organizer_test::OrganizerTest {
 protected:
  // Drevik walks to the cell and the guest follows; frames until both stand.
  void walkTo(CDrevikOrganizer& room, int col, int row) {
    // walk() runs until Drevik stands. The guest trails one cell behind him, so up to 100 more
    // frames let her arrive too.
    clickCell(room, col, row);
    walk(room);
    for (int i = 0; i < 100 && room.GetPlayer().ledGuest &&
                    room.GetPlayer().ledGuest->state == cMoveUnit::Walking;
         ++i)
      frame(room);
  }
  // The bad guys stay out of the way: standing, catching nobody.
  void calm(CDrevikOrganizer& room) {
    // A long wait and a long no-catch time keep each bad guy still and harmless for the rest of a
    // test. The second call after a task is needed because a finished task can wake one.
    for (cBadGuyUnit& bad : room.GetBadGuys()) {
      bad.state = cMoveUnit::Standing;
      bad.subState = cManMoveUnit::Waiting;
      bad.waitTimer = 1000.0f;
      bad.StartNoCatch(1000.0f);
    }
  }
};

TEST_F(DrevikOrganizerTest, IsARegisteredPhotographingPuzzleRoom) {
  // The room is also a CMirt1Room.
  std::shared_ptr<CRoomBase> room = CreateRoomOfClass("DrevikOrganizer");
  ASSERT_NE(dynamic_cast<CDrevikOrganizer*>(room.get()), nullptr);
  EXPECT_NE(dynamic_cast<CMirt1Room*>(room.get()), nullptr);
  EXPECT_EQ(room->GetClassName(), "DrevikOrganizer");
  EXPECT_TRUE(room->IsEnabled().isPuzzle);
}

TEST_F(DrevikOrganizerTest, TheOpeningWalkStartsWhenMsg1IsClosedAndEndsWithMsg2) {
  // MSG1 shows first. Until it is answered, clicks on cells leave Drevik standing.
  CDrevikOrganizer& room = open(Banquet());
  EXPECT_TRUE(instructions().IsVisible());
  EXPECT_TRUE(instructions().IsBeginVisible());
  EXPECT_EQ(roomTask(), "MSG1");
  EXPECT_TRUE(item(room, "START")->IsVisible());
  clickCell(room, 6, 6);  // clicks do nothing while the instructions show
  EXPECT_EQ(room.GetPlayer().state, cMoveUnit::Standing);

  // Closing MSG1 starts the opening walk on the next frame.
  answer();
  frame(room);
  EXPECT_FALSE(instructions().IsVisible());
  EXPECT_EQ(room.GetPlayer().state, cMoveUnit::Walking);
  clickCell(room, 8, 7);  // nor during the opening walk
  walk(room);
  // (3, 5) is the cell before the first guest, who stands one cell right of and below it.
  EXPECT_EQ((room.GetPlayer().GetCell()), (OrganizerCell{3, 5}));
  // The start stays pending for one frame after he arrives. The next frame makes him lead her,
  // shows MSG2 and PLACE1, and hides START.
  EXPECT_TRUE(room.IsStartPending());
  frame(room);
  EXPECT_FALSE(room.IsStartPending());
  EXPECT_TRUE(room.GetPlayer().leading);
  EXPECT_TRUE(instructions().IsVisible());
  EXPECT_TRUE(instructions().IsContinueVisible());
  EXPECT_EQ(roomTask(), "MSG2");
  EXPECT_FALSE(item(room, "START")->IsVisible());
  EXPECT_TRUE(item(room, "PLACE1")->IsVisible());
  EXPECT_TRUE(sounds["banquet_meet_guest"]->IsPlaying());
}

TEST_F(DrevikOrganizerTest, TheOpeningWalkSearchesFromDrevikToTheCellBeforeTheGuest) {
  // With these walls and costs a search from the guest's side back to Drevik would take another way,
  // through (5, 5); the search from Drevik goes through (7, 6).
  Banquet b;
  // Nine rows of twelve cells. '#' cells are walls and digits give cell costs, which make the two
  // search directions differ.
  b.map = {"############", "#.3..#.....#", "#..........#", "#...7.5....#", "#3.6.38..8.#",
           "#.......####", "#....7.....#", "#...4.2.6..#", "############"};
  // set() returns the ini, so settings chain.
  b.ext.set("Guest1", "StartPos", "10 7").set("Guest2", "StartPos", "2 6");
  CDrevikOrganizer& room = open(b);
  answer();
  frame(room);
  const cDrevikUnit& drevik = room.GetPlayer();
  ASSERT_EQ(drevik.state, cMoveUnit::Walking);
  // Point 0 is Drevik's own position, so the walked list starts from point 1.
  const auto& points = drevik.path.generatedPoints();
  std::vector<std::pair<int32_t, int32_t>> walked;
  for (size_t i = 1; i < points.size(); ++i) walked.emplace_back(int32_t(points[i].x), int32_t(points[i].y));
  EXPECT_EQ(walked, (std::vector<std::pair<int32_t, int32_t>>{drevik.CellToPoint(7, 6), drevik.CellToPoint(9, 6)}));
  walk(room);
  EXPECT_EQ((drevik.GetCell()), (OrganizerCell{9, 6}));
}

TEST_F(DrevikOrganizerTest, AClickSendsDrevikAndTheGuestOneCellBehind) {
  CDrevikOrganizer& room = open(Banquet());
  start(room);
  calm(room);
  walkTo(room, 7, 6);
  EXPECT_EQ((room.GetPlayer().GetCell()), (OrganizerCell{7, 6}));
  // (8, 7) is one cell right of and below (7, 6).
  EXPECT_EQ((room.GetGuests()[0].GetCell()), (OrganizerCell{8, 7}));

  // A click on his own cell starts no walk.
  clickCell(room, 7, 6);  // his own cell
  EXPECT_EQ(room.GetPlayer().state, cMoveUnit::Standing);
  // 250, 190 lies past the 12 × 9 map of 20-pixel cells (240 × 180).
  frame(room, 0.02f, 250, 190, true);  // outside the map
  EXPECT_EQ(room.GetPlayer().state, cMoveUnit::Standing);
}

TEST_F(DrevikOrganizerTest, AClickOnAWallTakesTheFirstNearestFreeNeighbour) {
  struct Case {
    OrganizerCell from;
    OrganizerCell wall;
    OrganizerCell to;
  };
  // The wall (5, 3) seen from (5, 1): (5, 2) above; from (3, 3): (4, 3) replaces the first one found,
  // (5, 2), as nearer; from (5, 7): (6, 4) and (4, 4) lie equally near, (6, 4) comes first. The border
  // cell (0, 7) from (5, 7): (1, 7).
  int n = 0;
  for (const Case c : {Case{{5, 1}, {5, 3}, {5, 2}}, Case{{3, 3}, {5, 3}, {4, 3}}, Case{{5, 7}, {5, 3}, {6, 4}},
                       Case{{5, 6}, {5, 4}, {5, 5}}, Case{{5, 7}, {0, 7}, {1, 7}}}) {
    // Each case opens a room of its own name, and clearing the rooms at the end lets the next case
    // start fresh.
    CDrevikOrganizer& room = open(Banquet(), true, "Wall" + std::to_string(++n));
    start(room);
    calm(room);
    // Without a guest to lead, only Drevik's move is checked. MoveToCell sets his start cell
    // directly.
    room.GetPlayer().leading = false;
    room.GetPlayer().MoveToCell(c.from.col, c.from.row);
    walkTo(room, c.wall.col, c.wall.row);
    EXPECT_EQ((room.GetPlayer().GetCell()), (c.to)) << c.wall.col << "," << c.wall.row;
    rooms.GetRooms().clear();
  }
}

TEST_F(DrevikOrganizerTest, AWallClickWithoutAFreeNeighbourLeavesDrevikWhereHeIs) {
  Banquet b;
  // Columns 4 to 6 of rows 3 to 5 become walls. The clicked (5, 4) is the centre of that block, so
  // all eight neighbours are walls.
  b.map[3] = "#...###....#";
  b.map[4] = "#...###....#";
  b.map[5] = "#...###....#";
  CDrevikOrganizer& room = open(b);
  start(room);
  calm(room);
  const OrganizerCell before = room.GetPlayer().GetCell();
  clickCell(room, 5, 4);
  EXPECT_EQ(room.GetPlayer().state, cMoveUnit::Standing);
  EXPECT_EQ((room.GetPlayer().GetCell()), (before));
}

TEST_F(DrevikOrganizerTest, TheTasksRunFromPlacingTheGuestToTheWin) {
  CDrevikOrganizer& room = open(Banquet());
  start(room);
  calm(room);
  CDialogSpyGamePanel& panel = dialogs->GetPanel();
  // Hints are taken here to check the +1 of the win. The Solve button is shown so its hiding at
  // the end can be seen.
  const uint32_t hints = panel.GetHintsCount();
  panel.SetControlVisible(CDialogSpyGamePanel::Solve, true);
  // Hints wait for the end, and the second bad guy sleeps until the first task is done.
  EXPECT_FALSE(room.CanShowHint());
  ASSERT_EQ(room.GetBadGuys()[1].mode, cBadGuyUnit::Inactive);

  // Her item touches the place but her centre stays outside: not placed.
  walkTo(room, 6, 1);
  EXPECT_EQ((room.GetGuests()[0].GetCell()), (OrganizerCell{7, 2}));
  EXPECT_EQ(room.GetTasks().GetCurrent(), 0);

  // From (7, 1) she stands at (8, 2), whose centre at 170 is inside.
  walkTo(room, 7, 1);
  ASSERT_EQ(room.GetTasks().GetCurrent(), 1);
  EXPECT_TRUE(room.GetTasks().GetTasks()[0].done);
  EXPECT_FALSE(item(room, "PLACE1")->IsVisible());
  EXPECT_EQ(room.GetGuests()[0].state, cMoveUnit::Stopped);
  // AfterDoneAddBadGuy = 2 wakes the second bad guy, still hidden.
  EXPECT_EQ(room.GetBadGuys()[1].mode, cBadGuyUnit::Patrolling);
  EXPECT_FALSE(room.GetBadGuys()[1].noCatch);
  EXPECT_FALSE(room.GetBadGuys()[0].mode == cBadGuyUnit::Inactive);
  // The seated guest waits for Drevik at her sit item; the task's message shows.
  EXPECT_EQ(room.GetPlayer().ledGuest, &room.GetGuests()[1]);
  EXPECT_FALSE(room.GetPlayer().leading);
  EXPECT_TRUE(item(room, "START")->IsVisible());
  EXPECT_EQ(item(room, "START")->GetPos().x, 200.0f);
  EXPECT_EQ(roomTask(), "MSG_T2");
  EXPECT_TRUE(instructions().IsVisible());
  EXPECT_TRUE(sounds["banquet_new_guest"]->IsPlaying());
  // The task's message must be answered before play goes on. Quieting the bad guys again covers
  // the one just woken.
  answer();
  frame(room);
  calm(room);

  // Reaching the second guest makes Drevik lead her: her walking picture shows, and her place is
  // marked.
  walkTo(room, 10, 7);
  EXPECT_TRUE(room.GetPlayer().leading);
  EXPECT_TRUE(room.GetGuests()[1].currentItem->IsVisible());
  EXPECT_FALSE(item(room, "SIT2")->IsVisible());
  EXPECT_TRUE(item(room, "PLACE2")->IsVisible());

  // At (2, 4) she stands one cell right of and below him, on PLACE2, which finishes the last task.
  walkTo(room, 2, 4);
  EXPECT_TRUE(room.IsFinished());
  EXPECT_EQ(room.GetTasks().GetCurrent(), 2);
  EXPECT_TRUE(item(room, "PUZZLE_WIN")->IsVisible());
  EXPECT_TRUE(item(room, "HUMAN_COMPLETED")->IsVisible());
  EXPECT_TRUE(item(room, "SIT2")->IsVisible());
  EXPECT_FALSE(room.GetGuests()[1].currentItem->IsVisible());  // she sits: only her seated picture shows
  EXPECT_EQ(panel.GetHintsCount(), hints + 1);
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
  EXPECT_FALSE(panel.IsControlVisible(CDialogSpyGamePanel::Solve));
  EXPECT_TRUE(room.CanShowHint());
  EXPECT_TRUE(sounds["banquet_finished"]->IsPlaying());
  // The path is kept so the test can show that a click after the end starts no new one.
  const std::vector<aCurve::Point> path = room.GetPlayer().path.generatedPoints();
  clickCell(room, 6, 6);  // after the end clicks do nothing
  EXPECT_EQ(room.GetPlayer().path.generatedPoints(), path);
}

// Pictures larger than a cell, as the demo's, overlap between Drevik and the guest one cell behind him.
TEST_F(DrevikOrganizerTest, DrevikIsDrawnOverTheGuestHeLeads) {
  Banquet b;
  // Drevik's and the first guest's pictures grow to 40 × 40. Each of their eight pictures is
  // filled red for him and green for her, so the overlap shows who is drawn on top.
  for (auto& [name, size] : b.pictures)
    if (name.rfind("D", 0) == 0 || name.rfind("G1_", 0) == 0) size = {40, 40};
  for (int i = 0; i < 8; ++i) {
    b.colours["D" + std::to_string(i)] = 0xFFFF0000;
    b.colours["G1_" + std::to_string(i)] = 0xFF00FF00;
  }
  CDrevikOrganizer& room = open(b);
  start(room);
  ASSERT_EQ((room.GetPlayer().GetCell()), (OrganizerCell{3, 5}));
  ASSERT_EQ((room.GetGuests()[0].GetCell()), (OrganizerCell{4, 6}));
  drawRoom(room);
  // Drevik covers x 50 to 90, y 90 to 130; the guest x 70 to 110, y 110 to 150.
  EXPECT_EQ(pixel(80, 120), 0xFFFF0000u);
  EXPECT_EQ(pixel(100, 140), 0xFF00FF00u);
  EXPECT_EQ(pixel(60, 100), 0xFFFF0000u);
}

TEST_F(DrevikOrganizerTest, AGuestIsPlacedOnlyWithHerCentreInsideThePlace) {
  CDrevikOrganizer& room = open(Banquet());
  start(room);
  cGuestUnit& guest = room.GetGuests()[0];
  // PLACE1 spans x 160 to 200; her item is 20 pixels wide. Centre at 159: overlapping, not placed.
  guest.MoveToPos(159.0f, 60.0f);
  // Updating the tasks directly checks the placement rule alone, with no walking involved.
  room.GetTasks().Update(0.02f);
  EXPECT_EQ(room.GetTasks().GetCurrent(), 0);
  guest.MoveToPos(161.0f, 60.0f);
  room.GetTasks().Update(0.02f);
  EXPECT_EQ(room.GetTasks().GetCurrent(), 1);
}

// The guest walks one cell right of and below Drevik: with him on her place she is brought there too, and
// sits at once. While a troublemaker holds her (the chase, the kiss, the penalty walk) nobody sits.
TEST_F(DrevikOrganizerTest, AGuestSitsWhenSheOrDrevikLeadingHerIsOnHerPlaceButNotWhileCaught) {
  struct Case {
    const char* what;
    // Each case places both units, sets whether he leads and the phase, runs one task update and
    // checks whether she sits.
    float guestX, guestY, playerX, playerY;  // centres; PLACE1 spans x 160 to 200, y 40 to 80
    bool leading;
    CDrevikOrganizer::Phase phase;
    bool seated;
  };
  int n = 0;
  for (const Case c : {Case{"she is on it", 170, 70, 50, 90, true, CDrevikOrganizer::Play, true},
                       Case{"he stands on it with her", 210, 90, 190, 70, true, CDrevikOrganizer::Play, true},
                       Case{"he stands on it alone", 50, 90, 190, 70, false, CDrevikOrganizer::Play, false},
                       Case{"beside it both", 210, 90, 150, 70, true, CDrevikOrganizer::Play, false},
                       Case{"kissed on it", 170, 70, 190, 70, true, CDrevikOrganizer::Kiss, false},
                       Case{"sent back from it", 170, 70, 190, 70, true, CDrevikOrganizer::Penalty, false}}) {
    SCOPED_TRACE(c.what);
    ++n;
    Banquet b;
    // Guest 1 gets a 20 × 20 sit picture at (170, 50), hidden at the start.
    b.pictures.push_back({"SIT1", {20, 20}});
    b.places["SIT1"] = {170, 50};
    b.ext.set("Guest1", "Sit", "SIT1");
    CDrevikOrganizer& room = open(b, true, "Banquet" + std::to_string(n));
    start(room);
    item(room, "SIT1")->SetVisible(false);
    cGuestUnit& guest = room.GetGuests()[0];
    guest.MoveToPos(c.guestX, c.guestY);
    room.GetPlayer().MoveToPos(c.playerX, c.playerY);
    room.GetPlayer().leading = c.leading;
    // The phase is set directly: Kiss and Penalty must block seating even with her centre on the
    // place.
    room.SetBanquetPhase(c.phase);
    room.GetTasks().Update(0.02f);
    EXPECT_EQ(room.GetTasks().GetCurrent(), c.seated ? 1 : 0);
    EXPECT_EQ(item(room, "SIT1")->IsVisible(), c.seated);
    EXPECT_EQ(guest.currentItem->IsVisible(), !c.seated);
  }
}

// Caught on the edge of her place, the guest is not seated while she is kissed: she goes back with Drevik
// by the penalty, and the message after the catch says both were sent back.
TEST_F(DrevikOrganizerTest, AGuestKissedOnHerPlaceIsSentBackWithDrevik) {
  CDrevikOrganizer& room = open(Banquet());
  start(room);
  calm(room);
  cGuestUnit& guest = room.GetGuests()[0];
  // Both stand on PLACE1: Drevik at (8, 2), centre (170, 50), and she at (9, 3), centre (190, 70).
  // The task must stay undone on every frame of the kiss.
  room.GetPlayer().MoveToCell(8, 2);
  guest.MoveToCell(9, 3);
  room.SetBanquetPhase(CDrevikOrganizer::Kiss);
  room.KissTimer() = 0.5f;
  for (int i = 0; i < 400 && !instructions().IsVisible(); ++i) {
    frame(room);
    ASSERT_EQ(room.GetTasks().GetCurrent(), 0) << i;
  }
  ASSERT_TRUE(instructions().IsVisible());
  EXPECT_EQ(roomTask(), "MSG3");
  EXPECT_TRUE(room.GetPlayer().leading);
  // A penalty of −3 0 moves him from column 8 to 5, and her from 9 to 6.
  EXPECT_EQ((room.GetPlayer().GetCell()), (OrganizerCell{5, 2}));  // penalty -3 0
  for (int i = 0; i < 100 && guest.state == cMoveUnit::Walking; ++i) frame(room);
  EXPECT_EQ((guest.GetCell()), (OrganizerCell{6, 3}));
  EXPECT_EQ(room.GetTasks().GetCurrent(), 0);
  EXPECT_TRUE(item(room, "PLACE1")->IsVisible());
}

TEST_F(DrevikOrganizerTest, ATaskWithAnEmptyMessageShowsNoDialog) {
  Banquet b;
  // An empty message for task 2 means finishing task 1 shows no dialog and leaves RoomTask empty.
  b.ext.set("Task2", "msg", "");
  CDrevikOrganizer& room = open(b);
  start(room);
  calm(room);
  walkTo(room, 7, 1);
  ASSERT_EQ(room.GetTasks().GetCurrent(), 1);
  EXPECT_EQ(roomTask(), "");
  EXPECT_FALSE(instructions().IsVisible());
}

TEST_F(DrevikOrganizerTest, Msg3ShowsAfterTheFirstPenaltyWalkOnly) {
  CDrevikOrganizer& room = open(Banquet());
  start(room);
  calm(room);
  for (int round = 0; round < 2; ++round) {
    room.SetBanquetPhase(CDrevikOrganizer::Kiss);
    // With a kiss timer of 0, the next frame turns the phase to Penalty.
    room.KissTimer() = 0.0f;
    frame(room);
    ASSERT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Penalty);
    walk(room);
    frame(room);
    EXPECT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Play) << round;
    EXPECT_EQ(instructions().IsVisible(), round == 0) << round;
    EXPECT_EQ(roomTask(), round == 0 ? "MSG3" : "other") << round;
    if (round == 0) {
      answer();
      frame(room);
      // After the first round, RoomTask is set to "other", so a second MSG3 would show as an
      // overwrite.
      personages.GetCurrentPersonage()->SetRoomEventName("Banquet", "RoomTask", "other");
    }
  }
}

TEST_F(DrevikOrganizerTest, SolveShowsTheWinOnceAndHintsWaitForTheEnd) {
  CDrevikOrganizer& room = open(Banquet());
  start(room);
  const uint32_t hints = dialogs->GetPanel().GetHintsCount();
  EXPECT_FALSE(room.CanShowHint());
  EXPECT_FALSE(item(room, "PUZZLE_WIN")->IsVisible());
  EXPECT_FALSE(item(room, "HUMAN_COMPLETED")->IsVisible());
  // Solve finishes the banquet: the win shows and hints open. It adds no hint, and a second Solve
  // shows no win again.
  room.Solve();
  EXPECT_TRUE(room.IsFinished());
  EXPECT_TRUE(item(room, "PUZZLE_WIN")->IsVisible());
  // Everyone shown stands; the second guest waiting seated and the bad guy asleep stay hidden.
  EXPECT_TRUE(room.GetGuests()[0].currentItem->IsVisible());
  EXPECT_FALSE(room.GetGuests()[1].currentItem->IsVisible());
  EXPECT_FALSE(room.GetBadGuys()[1].currentItem->IsVisible());
  EXPECT_FALSE(room.IsEnabled().isPuzzle);
  EXPECT_TRUE(room.CanShowHint());
  item(room, "PUZZLE_WIN")->SetVisible(false);
  room.Solve();
  EXPECT_FALSE(item(room, "PUZZLE_WIN")->IsVisible());
  EXPECT_EQ(dialogs->GetPanel().GetHintsCount(), hints);
}

TEST_F(DrevikOrganizerTest, DataTheRoomCannotPlayIsLoggedAndOnlySolveEndsIt) {
  struct Case {
    const char* what;
    void (*change)(Banquet&);
    const char* line;
  };
  const Case cases[] = {
      {"no guest", [](Banquet& b) { b.ext.set("Units", "Guests", "0"); }, "[Units] Guests is 0"},
      {"no task", [](Banquet& b) { b.ext.erase("Task1").erase("Task2"); }, "no [Task1] in room_ext.ini"},
      {"guest index", [](Banquet& b) { b.ext.set("Task2", "IndexGuest", "2"); }, "[Task2] IndexGuest 2 names no guest"},
      {"bad guy index", [](Banquet& b) { b.ext.set("Task1", "AfterDoneAddBadGuy", "3"); },
       "[Task1] AfterDoneAddBadGuy 3 names no bad guy"},
      {"cell size", [](Banquet& b) { b.room.set("Path", "CellSize", "0"); }, "[Path] CellSize is not positive"},
      // Damaged counts and sizes are refused before anything is allocated for them.
      {"huge map", [](Banquet& b) { b.room.set("Path", "MapSize", "60000 60000"); },
       "[Path] MapSize 60000 60000 of 20-pixel cells is larger than the room (256 x 192)"},
      {"map past the room", [](Banquet& b) { b.room.set("Path", "MapSize", "14 9"); },
       "[Path] MapSize 14 9 of 20-pixel cells is larger than the room (256 x 192)"},
      {"negative map", [](Banquet& b) { b.room.set("Path", "MapSize", "-1 9"); },
       "[Path] MapSize -1 9 of 20-pixel cells is larger than the room (256 x 192)"},
      {"guest count", [](Banquet& b) { b.ext.set("Units", "Guests", "2000000000"); },
       "[Units] Guests is 2000000000, more than 4096"},
      {"bad guy count", [](Banquet& b) { b.ext.set("Units", "BadGuys", "4097"); }, "[Units] BadGuys is 4097, more than 4096"},
      {"route points", [](Banquet& b) { b.room.set("BadGuyRoute2", "WayPoints", "2147483647"); },
       "[BadGuyRoute2] WayPoints is more than 4096"},
  };
  int n = 0;
  for (const Case& c : cases) {
    Banquet b;
    c.change(b);
    LogCapture log;
    // A distinct room name per case lets the log line be matched exactly, and clearing the rooms
    // at the end lets the next case start fresh.
    CDrevikOrganizer& room = open(b, true, "Bad" + std::to_string(++n));
    EXPECT_TRUE(log.hasLine("CDrevikOrganizer::Reset(). Room 'Bad" + std::to_string(n) + "', " + c.line +
                            "; the banquet cannot be played"))
        << c.what;
    EXPECT_FALSE(room.IsPlayable()) << c.what;
    EXPECT_FALSE(instructions().IsVisible()) << c.what;
    frame(room);
    clickCell(room, 6, 6);
    frame(room);
    EXPECT_NE(room.GetPlayer().state, cMoveUnit::Walking) << c.what;
    room.Solve();
    EXPECT_TRUE(room.IsFinished()) << c.what;
    EXPECT_TRUE(item(room, "PUZZLE_WIN")->IsVisible()) << c.what;
    rooms.GetRooms().clear();
  }
}

TEST_F(DrevikOrganizerTest, TheSaveBlockRoundTripsWithAndWithoutTheManAway) {
  // The man away adds one block to the save: 9 instead of 8.
  for (const bool manAway : {false, true}) {
    Banquet b;
    if (manAway) b.withManAway();
    const std::string name = manAway ? "Away" : "Plain";
    CDrevikOrganizer& room = open(b, true, name);
    start(room);
    calm(room);
    walkTo(room, 6, 6);
    const OrganizerCell player = room.GetPlayer().GetCell();
    // The phase and the hidden PLACE1 are set just before saving, so the load must restore the
    // phase. PLACE1 shows again because he leads her.
    room.SetBanquetPhase(CDrevikOrganizer::AwayLeading);
    item(room, "PLACE1")->SetVisible(false);
    auto saved = save(room);
    EXPECT_EQ(saved->childrenLeft(), manAway ? 9u : 8u) << name;

    room.Reset();
    room.Enter(nullptr);
    ASSERT_EQ(load(room, *saved), -1) << name;
    EXPECT_EQ((room.GetPlayer().GetCell()), (player)) << name;
    EXPECT_TRUE(room.GetPlayer().leading) << name;
    EXPECT_EQ(room.GetPlayer().ledGuest, &room.GetGuests()[0]) << name;
    EXPECT_FALSE(room.IsStartPending()) << name;
    EXPECT_EQ(room.GetTasks().GetCurrent(), 0) << name;
    EXPECT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::AwayLeading) << name;
    EXPECT_TRUE(item(room, "PLACE1")->IsVisible()) << name;  // shown again: he leads her
    rooms.GetRooms().clear();
  }
}

TEST_F(DrevikOrganizerTest, ASaveWithIndicesTheRoomCannotHoldIsRefused) {
  Banquet b;
  b.withManAway();
  CDrevikOrganizer& room = open(b);
  start(room);
  struct Case {
    const char* what;
    void (*change)(CDrevikOrganizer&);
  };
  const Case cases[] = {
      {"player's guest", [](CDrevikOrganizer& r) { r.GetGuests()[0].index = 7; }},
      {"man away's guest",
       [](CDrevikOrganizer& r) {
         // The man away leads the second guest, whose index is set out of range.
         r.GetManAway().ledGuest = &r.GetGuests()[1];
         r.GetGuests()[1].index = -4;
       }},
      {"phase", [](CDrevikOrganizer& r) { r.SetBanquetPhase(9); }},
  };
  for (const Case& c : cases) {
    c.change(room);
    auto saved = save(room);
    // The valid state is put back before Reset, so only the saved block carries the bad index or
    // phase.
    room.GetGuests()[0].index = 0;
    room.GetGuests()[1].index = 1;
    room.GetManAway().ledGuest = nullptr;
    room.SetBanquetPhase(CDrevikOrganizer::Play);
    room.Reset();
    EXPECT_EQ(load(room, *saved), aSerialize::ErrBadData) << c.what;
  }
}

TEST_F(DrevikOrganizerTest, ASavedCurrentTaskTheRoomDoesNotHaveIsRefused) {
  CDrevikOrganizer& room = open(Banquet(), true, "Saved");
  start(room);
  // (170, 60) lies inside PLACE1 (x 160 to 200, y 40 to 80).
  room.GetGuests()[0].MoveToPos(170.0f, 60.0f);  // inside PLACE1: the first task is done
  room.GetTasks().Update(0.02f);
  ASSERT_EQ(room.GetTasks().GetCurrent(), 1);
  auto saved = save(room);
  rooms.GetRooms().clear();
  Banquet other;  // the same room, its tasks gone from its files
  other.ext.erase("Task1").erase("Task2");
  // The same room name as the saved block, but this room has no tasks, so a saved current task of
  // 1 is refused.
  CDrevikOrganizer& without = open(other, true, "Saved");
  EXPECT_EQ(load(without, *saved), aSerialize::ErrBadData);
}

TEST_F(DrevikOrganizerTest, WithoutItsMapFileTheRoomWalksOnTheBlankMapOfItsSize) {
  Banquet b;
  // Without the map file the room builds a map of its MapSize: 12 columns, walled only on the
  // border ring, so the table at (5, 3) is free.
  b.map.clear();
  LogCapture log;
  CDrevikOrganizer& room = open(b);
  EXPECT_TRUE(log.contains("aPathfindMap: Map with name"));
  EXPECT_EQ(room.MapWidth(), 12);
  EXPECT_TRUE(room.IsWall(0, 4));   // the ring
  EXPECT_FALSE(room.IsWall(5, 3));  // no table walls without the file
  start(room);
  calm(room);
  walkTo(room, 5, 4);
  EXPECT_EQ((room.GetPlayer().GetCell()), (OrganizerCell{5, 4}));
}

}  // namespace
