// The banquet organizer's units: headings to animations, cells and paths, the stop on a wall, the
// placements, and the catch areas, patrols and penalty walks of the troublemakers.
#include <gtest/gtest.h>

#include <numbers>

#include "organizer_fixture.h"

namespace {

using organizer_test::Banquet;
using testing_support::LogCapture;

// Angles in these tests are floats, so π is taken as a float to compare against `angle` without a
// conversion.
constexpr float kPi = std::numbers::pi_v<float>;

// With screen y pointing down, −π/2 is up and π/2 is down, and each case fixes which animation
// index `GetDirection` returns for a direction count and heading.
TEST(OrganizerUnits, TheHeadingPicksTheWalkingAnimationOfItsSector) {
  struct Case {
    int32_t directions;
    float angle;  // heading, screen y down
    int32_t index;
  };
  // With four directions, up gives 0, right 1, down 2 and left 3 (both π and −π); 0.74π and 0.76π
  // put the down/left boundary at 0.75π. With eight, straight left still gives 3 and the diagonals
  // take 8 to 11. A count of six at angle 0 gives 0, and 3.5, just past π, gives 16.
  for (const Case c : {Case{4, kPi, 3}, Case{4, 0.0f, 1}, Case{4, -kPi / 2, 0}, Case{4, kPi / 2, 2}, Case{4, -kPi, 3},
                       Case{4, kPi * 0.74f, 2}, Case{4, kPi * 0.76f, 3}, Case{8, kPi, 3}, Case{8, -kPi * 0.75f, 11},
                       Case{8, -kPi / 4, 8}, Case{8, kPi / 4, 9}, Case{8, kPi * 0.75f, 10}, Case{6, 0.0f, 0},
                       Case{4, 3.5f, 16}}) {
    // A fresh unit for each case, so nothing from the previous case carries over.
    cMoveUnit unit;
    unit.directionCount = c.directions;
    unit.angle = c.angle;
    EXPECT_EQ(unit.GetDirection(), c.index) << c.directions << " directions at " << c.angle;
  }
}

class OrganizerUnitsTest : public organizer_test::OrganizerTest {};

// Walking left uses animation 3 and standing left uses 7, four higher, with the item D3 shown only
// while walking.
TEST_F(OrganizerUnitsTest, AUnitWalkingStraightLeftWalksOnIndexThreeAndStopsOnSeven) {
  CDrevikOrganizer& room = open(Banquet());
  cDrevikUnit& player = room.GetPlayer();
  player.MoveToCell(6, 1);
  ASSERT_EQ(player.directionCount, 4);
  // Two cells left of (6, 1), so the heading is straight left and `angle` comes out as ±π.
  player.WalkThrough({{5, 1}, {4, 1}});
  room.RefreshWalkers();
  EXPECT_FLOAT_EQ(std::abs(player.angle), kPi);
  // One tiny step is enough to switch the unit to its walking animation and item.
  player.Move(0.01f);
  EXPECT_EQ(player.animIndex, 3);
  EXPECT_EQ(player.currentItem, item(room, "D3"));
  EXPECT_TRUE(item(room, "D3")->IsVisible());
  // The step count is capped at 100, so a unit that never stops fails the test instead of hanging
  // it.
  for (int i = 0; i < 100 && player.state == cMoveUnit::Walking; ++i) {
    player.Move(0.05f);
    room.RefreshWalkers();
  }
  EXPECT_EQ(player.state, cMoveUnit::Standing);
  EXPECT_EQ(player.animIndex, 7);
  EXPECT_EQ((player.GetCell()), (OrganizerCell{4, 1}));
  // Once standing, the walking item D3 is hidden again.
  EXPECT_FALSE(item(room, "D3")->IsVisible());
}

TEST_F(OrganizerUnitsTest, PlacementPutsEveryUnitOnItsCellWithItsStandingItem) {
  CDrevikOrganizer& room = open(Banquet(), false);
  cDrevikUnit& player = room.GetPlayer();
  EXPECT_EQ((player.GetCell()), (OrganizerCell{1, 1}));
  EXPECT_EQ(player.currentItem, item(room, "D5"));  // standing, facing right
  EXPECT_EQ(item(room, "D5")->GetPos().x, 20.0f);
  // The banquet places two guests: the first is led from the start, the second is already seated.
  ASSERT_EQ(room.GetGuests().size(), 2u);
  cGuestUnit& first = room.GetGuests()[0];
  cGuestUnit& second = room.GetGuests()[1];
  EXPECT_EQ((first.GetCell()), (OrganizerCell{4, 6}));
  EXPECT_EQ(first.currentItem, item(room, "G1_4"));
  EXPECT_TRUE(first.currentItem->IsVisible());  // guest 0 is led and shown from the start
  EXPECT_EQ(player.ledGuest, &first);
  EXPECT_FALSE(second.currentItem->IsVisible());
  // The second guest starts seated on SIT2, and only her sit item is meant to show, not her own.
  EXPECT_TRUE(second.seated);
  EXPECT_EQ(second.sitItem, item(room, "SIT2"));
  ASSERT_EQ(room.GetBadGuys().size(), 2u);
  cBadGuyUnit& bad = room.GetBadGuys()[0];
  EXPECT_EQ((bad.GetCell()), (OrganizerCell{10, 1}));
  EXPECT_EQ(bad.currentItem, item(room, "B1_6"));
  EXPECT_FALSE(bad.currentItem->IsVisible());  // fades in at his first stop
  EXPECT_EQ(bad.mode, cBadGuyUnit::Patrolling);
  // The second bad guy starts inactive and cannot catch anyone.
  EXPECT_EQ(room.GetBadGuys()[1].mode, cBadGuyUnit::Inactive);
  EXPECT_TRUE(room.GetBadGuys()[1].noCatch);
}

// A Sit key naming a missing item leaves `sitItem` null, yet the guest still starts seated.
TEST_F(OrganizerUnitsTest, AGuestWithoutHerSitItemStillCountsAsSeated) {
  Banquet b;
  b.ext.set("Guest2", "Sit", "NO_SUCH_ITEM");
  CDrevikOrganizer& room = open(b, false);
  EXPECT_TRUE(room.GetGuests()[1].seated);
  EXPECT_EQ(room.GetGuests()[1].sitItem, nullptr);
}

TEST_F(OrganizerUnitsTest, AUnitStoppedOnAWallMovesByPixelsToTheFirstFreeCell) {
  CDrevikOrganizer& room = open(Banquet());
  cDrevikUnit& player = room.GetPlayer();
  // Centre 4 pixels left of the wall cell (5, 3)'s right edge: 5 pixels right reaches column 6.
  player.MoveToPos(116.0f, 70.0f);
  ASSERT_EQ((player.GetCell()), (OrganizerCell{5, 3}));
  // The log is captured so the test can check that a good snap logs no error line.
  LogCapture log;
  player.SnapToFreeCell();
  EXPECT_EQ((player.GetCell()), (OrganizerCell{6, 3}));
  EXPECT_FLOAT_EQ(player.GetCenter().first, 120.0f);
  EXPECT_FALSE(log.contains("Wrong point"));

  // In the corner every trial within 14 pixels (the wall value 15 less one) is wall or outside.
  player.MoveToCell(0, 0);
  player.SnapToFreeCell();
  EXPECT_TRUE(log.hasLine("Wrong point for Drevik stop!!!"));
  // Column −2 lies off the map, so the snap fails earlier and logs the map-coordinate error
  // instead.
  player.MoveToCell(-2, 3);
  player.SnapToFreeCell();
  EXPECT_TRUE(log.hasLine("Wrong point from GetMapCoord!!!"));
}

// The unit stands at (10, 10) and a rect is x, y, width, height. Facing up covers columns 9 to 11
// and rows 7 to 11; right covers columns 8 to 12; down covers rows 8 to 12; left covers columns 7
// to 11. An index and the same index plus four give one rect, while 8 and above give an empty
// rect.
TEST_F(OrganizerUnitsTest, CatchAreasLieInFrontOfTheFacingAndNeverDiagonal) {
  CDrevikOrganizer& room = open(Banquet(), false);
  room.SetCatchArea(5, 3);  // length 5, breadth 3
  struct Case {
    int32_t anim;
    aRect area;
  };
  for (const Case c : {Case{0, {9, 7, 3, 5}}, Case{4, {9, 7, 3, 5}}, Case{1, {8, 9, 5, 3}}, Case{5, {8, 9, 5, 3}},
                       Case{2, {9, 8, 3, 5}}, Case{6, {9, 8, 3, 5}}, Case{3, {7, 9, 5, 3}}, Case{7, {7, 9, 5, 3}},
                       Case{8, {}}, Case{13, {}}, Case{16, {}}})
    EXPECT_EQ(room.GetCatchArea(c.anim, 10, 10), c.area) << c.anim;
}

// The led guest on (8, 6), a bad guy on (10, 6) facing left, waiting; his area (length 4, breadth 3)
// reaches columns 8 to 11.
class CatchTest : public OrganizerUnitsTest {
 protected:
  // A catch width of 4 in the room data is what gives the bad guy his length-4 area.
  CDrevikOrganizer& setUp(Banquet b = Banquet()) {
    b.room.set("Catch", "width", "4");
    CDrevikOrganizer& room = open(b);
    start(room);
    room.GetPlayer().MoveToCell(7, 5);
    room.GetGuests()[0].MoveToCell(8, 6);
    cBadGuyUnit& bad = room.GetBadGuys()[0];
    bad.MoveToCell(10, 6);
    // Standing and waiting on a long timer keeps him from moving away during the checks.
    bad.state = cMoveUnit::Standing;
    bad.subState = cManMoveUnit::Waiting;
    bad.waitTimer = 100.0f;
    // Animation 7 makes him stand facing left, toward the guest on (8, 6).
    bad.SetAnimation(7);
    // Cleared because the placement may leave `noCatch` set.
    bad.noCatch = false;
    return room;
  }
};

TEST_F(CatchTest, ABadGuyCatchesTheLedGuestInFrontOfHimOnly) {
  CDrevikOrganizer& room = setUp();
  EXPECT_TRUE(room.CheckCatch());
  EXPECT_EQ(room.GetBadGuys()[0].mode, cBadGuyUnit::Caught);
  EXPECT_TRUE(room.IsCaught());

  for (int32_t anim : {4, 6, 9, 12}) {  // facing up or down, or diagonally
    // A caught mode from the previous check is reset, so each facing is tried afresh.
    room.GetBadGuys()[0].mode = cBadGuyUnit::Patrolling;
    room.GetBadGuys()[0].SetAnimation(anim);
    EXPECT_FALSE(room.CheckCatch()) << anim;
  }
  room.GetBadGuys()[0].SetAnimation(7);
  // A zero length or a zero breadth gives an empty area, so nobody can be caught.
  for (const auto& [length, breadth] : {std::pair{0, 3}, std::pair{3, 0}}) {
    room.SetCatchArea(uint16_t(length), uint16_t(breadth));
    EXPECT_FALSE(room.CheckCatch()) << length << " " << breadth;
  }
}

// With time_after_rotate at 1.0, choosing the next route point starts a one-second spell in which
// he catches nobody.
TEST_F(CatchTest, ABadGuyWhoJustChoseHisNextPointCatchesNobodyForTimeAfterRotate) {
  Banquet b;
  b.room.set("Catch", "time_after_rotate", "1.0");
  CDrevikOrganizer& room = setUp(b);
  cBadGuyUnit& bad = room.GetBadGuys()[0];
  bad.routePoint = 0;
  bad.subState = cManMoveUnit::Choosing;
  bad.Patrol(0.0f);
  EXPECT_TRUE(bad.noCatch);
  EXPECT_FLOAT_EQ(bad.noCatchTimer, 1.0f);
  bad.state = cMoveUnit::Stopped;  // keep him where he stands, facing left
  bad.SetAnimation(7);
  EXPECT_FALSE(room.CheckCatch());
  bad.subState = cManMoveUnit::Waiting;
  bad.waitTimer = 100.0f;
  // Four steps of 0.25 use up the 1.0 seconds, yet `noCatch` still holds; it clears only on the
  // fifth step.
  for (int i = 0; i < 4; ++i) bad.Patrol(0.25f);
  EXPECT_TRUE(bad.noCatch);
  bad.Patrol(0.25f);
  EXPECT_FALSE(bad.noCatch);
  EXPECT_TRUE(room.CheckCatch());
}

// MSG2 was up while the bad guy waited in reach: no catch until a click sets Drevik walking.
TEST_F(CatchTest, AfterAMessageNobodyIsCaughtBeforeDreviksFirstStep) {
  CDrevikOrganizer& room = setUp();
  // The setup leaves the room waiting for Drevik's first step before any catch.
  ASSERT_TRUE(room.CatchWaitsForStep());
  // Fifty frames with the guest in reach still bring no catch and keep the room in Play.
  for (int i = 0; i < 50; ++i) frame(room);
  EXPECT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Play);
  EXPECT_EQ(room.GetBadGuys()[0].mode, cBadGuyUnit::Patrolling);
  // The click sets Drevik walking, which ends the wait.
  clickCell(room, 7, 4);
  EXPECT_FALSE(room.CatchWaitsForStep());
  // The very next frame catches, and the room moves to Chase.
  frame(room);
  EXPECT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Chase);
  EXPECT_EQ(room.GetBadGuys()[0].mode, cBadGuyUnit::Caught);
}

TEST_F(CatchTest, TheKissPushesDrevikBackAndTheBadGuyReturnsToHisRoute) {
  CDrevikOrganizer& room = setUp();
  cDrevikUnit& player = room.GetPlayer();
  cBadGuyUnit& bad = room.GetBadGuys()[0];
  bad.routePoint = 1;  // (10, 2)
  clickCell(room, 7, 4);  // his first step, the guest still in reach
  // The loops are bounded so a room that never reaches Kiss or Penalty fails instead of spinning.
  for (int i = 0; i < 400 && room.GetBanquetPhase() != CDrevikOrganizer::Kiss; ++i) frame(room);
  ASSERT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Kiss);
  EXPECT_EQ(bad.mode, cBadGuyUnit::Kissing);
  // During the kiss he moves at speed 100.
  EXPECT_FLOAT_EQ(bad.speed, 100.0f);
  for (int i = 0; i < 400 && room.GetBanquetPhase() != CDrevikOrganizer::Penalty; ++i) frame(room);
  ASSERT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Penalty);
  walk(room);
  frame(room);
  EXPECT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Play);
  EXPECT_EQ((player.GetCell()), (OrganizerCell{4, 5}));  // penalty −3 0
  EXPECT_EQ(bad.mode, cBadGuyUnit::Patrolling);
  // Back on his route he cannot catch at once.
  EXPECT_TRUE(bad.noCatch);
  EXPECT_TRUE(room.IsMsg3Shown());
  EXPECT_EQ(roomTask(), "MSG3");
  // Closing MSG3 gives a fair start again.
  answer();
  frame(room);
  // After MSG3 closes, the room again waits for Drevik's first step before any catch.
  EXPECT_TRUE(room.CatchWaitsForStep());
}

TEST_F(CatchTest, TheManAwayCatchesOnlyHisGuestAndOnlyWhileDrevikLeadsHer) {
  Banquet b;
  b.withManAway();
  CDrevikOrganizer& room = setUp(b);
  room.GetBadGuys()[0].SetAnimation(4);  // the bad guy looks away
  cManAwayUnit& away = room.GetManAway();
  away.MoveToCell(10, 6);
  away.SetAnimation(7);
  away.noCatch = false;
  struct Case {
    int32_t target;
    bool leading;
    bool caught;
  };
  // Only a man away aimed at guest 0, the led one, catches, and only while Drevik is leading; any
  // other target or no leading leaves him patrolling.
  for (const Case c : {Case{0, true, true}, Case{1, true, false}, Case{0, false, false}}) {
    // The mode is reset each round so one case's catch cannot leak into the next.
    away.mode = cManAwayUnit::Patrolling;
    away.targetGuest = c.target;
    room.GetPlayer().leading = c.leading;
    EXPECT_EQ(room.CheckCatch(), c.caught) << c.target << " " << c.leading;
    EXPECT_EQ(away.mode, c.caught ? cManAwayUnit::Caught : cManAwayUnit::Patrolling);
  }
}

TEST_F(OrganizerUnitsTest, ASeatedGuestTakenBackByTheManAwaySitsAgainAndWaitsToBeFetched) {
  Banquet b;
  b.withManAway();
  CDrevikOrganizer& room = open(b);
  cManAwayUnit& away = room.GetManAway();
  cGuestUnit& seated = room.GetGuests()[1];
  // These lines set the state as if the man away had taken the seated guest: her own item shown,
  // SIT2 and START hidden, and Drevik leading nobody.
  seated.currentItem->SetVisible(true);
  item(room, "SIT2")->SetVisible(false);
  item(room, "START")->SetVisible(false);
  room.GetPlayer().ledGuest = nullptr;
  room.SetBanquetPhase(CDrevikOrganizer::AwayLeading);
  away.mode = cManAwayUnit::LeadingBack;
  away.ledGuest = &seated;
  away.leading = true;
  away.state = cMoveUnit::Standing;  // he has brought her back
  // Once the man away stands, a single update seats her again, returns him to patrol and hands her
  // back to Drevik as the led guest.
  away.Update(0.02f);
  EXPECT_EQ(away.mode, cManAwayUnit::Patrolling);
  EXPECT_EQ(away.ledGuest, nullptr);
  EXPECT_TRUE(away.noCatch);
  EXPECT_EQ(room.GetBanquetPhase(), CDrevikOrganizer::Play);
  EXPECT_EQ(room.GetPlayer().ledGuest, &seated);
  EXPECT_EQ(seated.state, cMoveUnit::Stopped);
  EXPECT_FALSE(seated.currentItem->IsVisible());
  EXPECT_TRUE(item(room, "SIT2")->IsVisible());
  EXPECT_TRUE(item(room, "START")->IsVisible());
}

TEST_F(OrganizerUnitsTest, APenaltyOffsetOffTheMapOnOneAxisMovesOnTheOtherOnly) {
  struct Case {
    const char* penalty;
    OrganizerCell from;
    OrganizerCell to;
  };
  // Each case opens a room under its own name, built from the counter.
  int n = 0;
  // A target on a wall takes the first reachable cell around it: (5, 3) gives (6, 3).
  for (const Case c : {Case{"-4 2", {4, 2}, {4, 4}}, Case{"3 -5", {4, 2}, {7, 2}}, Case{"20 20", {4, 2}, {4, 2}},
                       Case{"-4 -2", {4, 2}, {4, 2}}, Case{"2 3", {4, 2}, {6, 5}}, Case{"1 1", {4, 2}, {6, 3}}}) {
    Banquet b;
    b.ext.set("Task1", "penalty", c.penalty);
    CDrevikOrganizer& room = open(b, true, "Banquet" + std::to_string(++n));
    start(room);
    cDrevikUnit& player = room.GetPlayer();
    player.MoveToCell(c.from.col, c.from.row);
    room.PenaltyWalk();
    for (int i = 0; i < 300 && player.state == cMoveUnit::Walking; ++i) {
      player.Move(0.02f);
      room.RefreshWalkers();
    }
    EXPECT_EQ((player.GetCell()), (c.to)) << c.penalty;
    // The rooms are cleared so the next case starts from a fresh banquet.
    rooms.GetRooms().clear();
  }
}

TEST_F(OrganizerUnitsTest, ARouteWithOneSuccessorAlwaysLeadsToIt) {
  CDrevikOrganizer& room = open(Banquet());
  cBadGuyUnit& bad = room.GetBadGuys()[0];
  std::vector<int32_t> visited;
  // The loop is capped at 3000 updates and stops after four route changes.
  for (int i = 0; i < 3000 && visited.size() < 4; ++i) {
    const int32_t before = bad.routePoint;
    bad.Update(0.02f);
    room.RefreshWalkers();
    if (bad.routePoint != before) visited.push_back(bad.routePoint);
  }
  // With only one successor per point, his route alternates between points 1 and 0.
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 0, 1, 0}));
  EXPECT_TRUE(bad.currentItem->IsVisible());  // faded in at his first stop
}

}  // namespace
