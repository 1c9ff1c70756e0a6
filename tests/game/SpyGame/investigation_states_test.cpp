/*
 * Drives the investigation's per-frame state machine one state at a time. StateRoom is a room that
 * records how it is driven: it logs whether input was on in each FrameMove and counts its enters,
 * leaves, solves, hints and put-aways. Probe queues the due events as lambdas and counts personage
 * changes, event results and map visits. Most StatesTest cases enter play with play(), open a
 * modal state with modal(), and then alternate FrameMove with dialog answers, where 3 answers yes
 * and 4 answers no. StatesPlayTest plays the loaded standard case instead. Profile's carefree flag
 * is process-wide, so both fixtures save it and restore it afterwards.
 */
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/SpyEvents/SpyEventBase.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/player/Profile.h"
#include "investigation_fixture.h"
#include "ox2k/core/a_optionsFile.h"
#include "spy_fixture.h"

using spy_test::addItems;
using spy_test::iSpyItems;

namespace {

// A room that reports how the investigation drives it instead of playing.
class StateRoom : public CRoomBase {
 public:
  // Starts Ready. Enter switches the room to Playing and Leave switches it back, so GetState shows
  // whether the investigation has left the room.
  explicit StateRoom(const std::string& name) {
    m_roomName = name;
    m_state = RoomReady;
  }
  // Logs skipInput, where false means input is on. The state is returned unchanged, so the
  // investigation sees exactly what the test set.
  RoomState FrameMove(float, bool skipInput) override {
    frames.push_back(skipInput);
    // A click the room takes as useful, when its input is on.
    if (!skipInput && clickNext) {
      // clickNext is used up by one frame with input on, so one press counts as one useful click.
      m_clicked = true;
      clickNext = false;
    }
    return m_state;
  }
  bool CanShowHint() override { return hintable; }
  void Enter(CSpyItem*) override {
    ++entered;
    m_state = RoomPlaying;
  }
  void Leave() override {
    ++left;
    m_state = RoomReady;
  }
  void UseHint(const std::string& itemName) override { hints.push_back(itemName); }
  // Setting isPuzzle from puzzleAfterSolve lets a test choose whether the room is still a puzzle
  // once solved.
  void Solve() override {
    ++solved;
    m_flags.isPuzzle = puzzleAfterSolve;
  }
  void PutPickedItemToInventory() override { ++putAway; }

  void setState(RoomState state) { m_state = state; }
  RoomFlags& flags() { return m_flags; }

  std::vector<bool> frames;  // skipInput of each FrameMove
  std::vector<std::string> hints;
  int entered = 0;
  int left = 0;
  int solved = 0;
  int putAway = 0;
  bool puzzleAfterSolve = false;
  bool clickNext = false;
  bool hintable = false;
};

// The investigation with its state open to the tests and its neighbours' operations recorded.
class Probe : public CInvestigation {
 public:
  using CInvestigation::m_backStack;
  using CInvestigation::m_currentEvent;
  using CInvestigation::m_globalMap;
  using CInvestigation::m_mapAllowed;
  using CInvestigation::m_savedState;
  using CInvestigation::m_state;
  using CInvestigation::m_zoomFactor;

  // Due events, each run by one RunNextEvent.
  std::deque<std::function<void()>> due;
  int eventsRun = 0;
  int personageChanges = 0;
  int mapVisits = 0;
  int eventResults = 0;

  // Returns false once the queue is empty, which ends the investigation's run of due events. An
  // event lambda can change m_state to stop the run early.
  bool RunNextEvent() override {
    if (due.empty()) return false;
    auto event = due.front();
    due.pop_front();
    ++eventsRun;
    event();
    return true;
  }
  // Going back to the saved state is how a finished phone call returns to play.
  void OnEventChangePersonages() override {
    ++personageChanges;
    m_state = m_savedState;
  }
  void ApplyEventResult() override { ++eventResults; }
  // Empties the back stack and moves to the map room without calling Enter on it. This lets a test
  // tell a map visit apart from an Enter done by the zoom fade.
  void GoToGlobalMap() override {
    ++mapVisits;
    m_backStack.clear();
    m_currentRoom = m_globalMap;
    m_state = InvOnMap;
  }
};

struct StatesTest : ::testing::Test {
  spy_test::World world;
  CInGameDialogs dialogs;
  Probe inv;
  aOptionsFile eventIni;
  std::shared_ptr<CSpyEventBase> event;
  // Read when the fixture is constructed, before SetUp changes it, so TearDown restores the value
  // from before the test.
  bool carefree = Profile::Current().carefree;

  // Hall gets three T items, and Anna's script asks for two of them at difficulty 2, which gives
  // Hall hidden-object tasks. Study has none. The assertion guards that precondition for the timer
  // tests, and the 600-second clock keeps time from running out by accident.
  void SetUp() override {
    Profile::Current().carefree = false;
    dialogs.InitAll();
    dialogs.GetPanel().Show();
    inv.SetName("Lighthouse");
    inv.SetInGameDialogs(&dialogs);
    inv.SetRoomsManager(&world.rooms);
    inv.SetPersonagesManager(&world.manager);
    // Anna has a hidden-object search in Hall; Study is a room without one.
    room("Hall");
    room("Study");
    addItems(world.rooms, "Hall", iSpyItems("T", 3, 1));
    ASSERT_TRUE(world.create("Anna", "Anna"));
    world.script("Anna", "Hall", "[ROOM]\nISpyItemsCount=2\nISpyDiffLevel=2\n");
    world.manager.Reset(false);
    ASSERT_TRUE(inv.HasISpyTasks(&room("Hall")));
    panel().SetTime(600.0f);
  }
  void TearDown() override { Profile::Current().carefree = carefree; }

  // Creates a StateRoom the first time a name is used. The static_cast relies on every room in
  // this world having been made here.
  StateRoom& room(const std::string& name) {
    auto& slot = world.rooms.GetRooms()[name];
    if (!slot) slot = std::make_shared<StateRoom>(name);
    return static_cast<StateRoom&>(*slot);
  }
  CDialogSpyGamePanel& panel() { return dialogs.GetPanel(); }
  // Playing in the room (entered), state 5.
  void play(const std::string& name) {
    StateRoom& r = room(name);
    r.Enter(nullptr);
    inv.SetCurrentRoom(&r);
    inv.m_state = InvPlaying;
  }
  // The current event: one section of an events file, read with the investigation as owner.
  void currentEvent(const std::string& section, const std::string& keys) {
    const std::string text = "[" + section + "]\n" + keys;
    eventIni.LoadMemory(text.data(), text.size(), "_events.ini");
    event = EventClassRegistry::Get().Create(section);
    ASSERT_NE(event, nullptr);
    event->Init(&inv, nullptr);
    event->ReadFromIniFile(eventIni);
    inv.m_currentEvent = event.get();
  }
  // A modal state entered from play the way its openers do: panel blocked, saved state 5.
  void modal(int32_t state) {
    panel().ShowBlockWidget(true);
    panel().SetBlockPause(true);
    inv.m_savedState = InvPlaying;
    inv.m_state = state;
  }
};

}  // namespace

// Only timed play in a room with hidden-object tasks and an empty clock ends play. When it does,
// the time-over dialog appears, the panel is blocked and InvPlaying is saved to return to. Each
// case hides the dialog and the block first, so results do not leak into the next case.
TEST_F(StatesTest, TimeRunsOutOnlyInTimedPlayInASearchRoom) {
  struct Case {
    bool carefree;
    const char* room;
    int32_t state;
    float time;
    int32_t expected;
  };
  const Case cases[] = {
      {false, "Hall", InvPlaying, 0.0f, InvTimeIsOver},   // Timed, search room, clock out
      {false, "Hall", InvPlaying, 5.0f, InvPlaying},      // time left
      {true, "Hall", InvPlaying, 0.0f, InvPlaying},       // Carefree never ends play
      {false, "Study", InvPlaying, 0.0f, InvPlaying},     // no hidden-object tasks here
      {false, "Hall", InvInDockets, 0.0f, InvInDockets},  // only state 5 checks the clock
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " state " + std::to_string(c.state));
    Profile::Current().carefree = c.carefree;
    dialogs.GetTimeIsOver().Hide();
    panel().ShowBlockWidget(false);
    play(c.room);
    inv.m_state = c.state;
    panel().SetTime(c.time);
    EXPECT_EQ(inv.FrameMove(0.02f), c.expected);
    const bool over = c.expected == InvTimeIsOver;
    EXPECT_EQ(dialogs.GetTimeIsOver().IsVisible(), over);
    EXPECT_EQ(panel().IsBlockWidgetVisible(), over);
    if (over) {
      EXPECT_EQ(inv.GetSavedState(), InvPlaying);
    }
  }
}

// Whichever mode is chosen, the hints go from 1 to 5, the pulsing clock warning stops and the room
// is left once. The state then stays InvReplay until the game object acts.
TEST_F(StatesTest, ChoosingTheModeAfterTheTimeRanOutReplaysWithFiveHints) {
  for (const bool chooseCarefree : {false, true}) {
    SCOPED_TRACE(chooseCarefree ? "Carefree" : "Timed");
    Profile::Current().carefree = false;
    play("Hall");
    const int leftBefore = room("Hall").left;
    panel().SetHintsCount(1);
    panel().SetTime(0.0f);
    ASSERT_EQ(inv.FrameMove(0.02f), InvTimeIsOver);

    dialogs.GetTimeIsOver().SetResult(3);  // Yes: play on
    EXPECT_EQ(inv.FrameMove(0.02f), InvChooseMode);
    EXPECT_FALSE(dialogs.GetTimeIsOver().IsVisible());
    EXPECT_TRUE(dialogs.GetChooseMode().IsVisible());

    panel().SetTime(500.0f);
    // The warning is started with time on the clock. The clock is then set to 42, so the Timed
    // branch is shown to keep the displayed time rather than reset it.
    panel().StartClockWarning(5.0f);  // a wrong-click penalty still pulsing
    ASSERT_TRUE(panel().IsClockWarning());
    panel().SetTime(42.0f);  // what the clock shows when Timed is chosen stays
    dialogs.GetChooseMode().SetResult(chooseCarefree ? 4 : 3);
    EXPECT_EQ(inv.FrameMove(0.02f), InvReplay);
    EXPECT_EQ(Profile::Current().carefree, chooseCarefree);
    EXPECT_EQ(panel().GetRemainingTime(), chooseCarefree ? 0.0f : 42.0f);
    EXPECT_EQ(panel().GetHintsCount(), 5u);
    EXPECT_FALSE(panel().IsClockWarning());
    EXPECT_EQ(panel().GetClockWarningTime(), 0.0f);
    EXPECT_FALSE(dialogs.GetChooseMode().IsVisible());
    EXPECT_EQ(room("Hall").left, leftBefore + 1);
    // The replay is the game object's: the state waits.
    EXPECT_EQ(inv.FrameMove(0.02f), InvReplay);
  }
}

// Answering No opens a quit confirmation. Declining the quit returns to the time-over question,
// and confirming it quits with the room left Ready.
TEST_F(StatesTest, QuittingAfterTheTimeRanOutAsksFirst) {
  play("Hall");
  panel().SetTime(0.0f);
  ASSERT_EQ(inv.FrameMove(0.02f), InvTimeIsOver);

  dialogs.GetTimeIsOver().SetResult(4);  // No
  EXPECT_EQ(inv.FrameMove(0.02f), InvQuitConfirm);
  EXPECT_TRUE(dialogs.GetYesNo().IsVisible());
  EXPECT_FALSE(dialogs.GetTimeIsOver().IsVisible());

  dialogs.GetYesNo().SetResult(4);  // not quitting after all: back to the question
  EXPECT_EQ(inv.FrameMove(0.02f), InvTimeIsOver);
  EXPECT_TRUE(dialogs.GetTimeIsOver().IsVisible());
  EXPECT_FALSE(dialogs.GetYesNo().IsVisible());

  dialogs.GetTimeIsOver().SetResult(4);
  inv.FrameMove(0.02f);
  dialogs.GetYesNo().SetResult(3);
  EXPECT_EQ(inv.FrameMove(0.02f), InvQuit);
  EXPECT_EQ(room("Hall").GetState(), RoomReady);
}

// The factor rises by 4 per second: 0.125 s takes it from 0 to 0.5. The next 0.2 s would reach
// 1.3, which is clamped to 1, and that ends the fade back in the saved state with the panel
// unblocked.
TEST_F(StatesTest, ZoomInFadeTakesAQuarterSecond) {
  play("Hall");
  modal(InvZoomIn);
  inv.m_zoomFactor = 0.0f;
  EXPECT_EQ(inv.FrameMove(0.125f), InvZoomIn);
  EXPECT_FLOAT_EQ(inv.GetZoomFactor(), 0.5f);
  EXPECT_FLOAT_EQ(room("Hall").GetItemsAlpha(), 0.5f);
  EXPECT_TRUE(panel().IsBlockWidgetVisible());
  EXPECT_EQ(inv.FrameMove(0.2f), InvPlaying);  // clamped at 1
  EXPECT_EQ(inv.GetZoomFactor(), 1.0f);
  EXPECT_EQ(room("Hall").GetItemsAlpha(), 1.0f);
  EXPECT_FALSE(panel().IsBlockWidgetVisible());
}

// The factor falls by 4 per second: 0.125 s gives 0.5, and another 0.125 s gives 0. The fade then
// pops Drawer from the stack, enters it and resets the factor to 1. Hall is still below Drawer, so
// the Map button stays off.
TEST_F(StatesTest, ZoomOutToACloseUpKeepsTheFactorAndTheMapButton) {
  room("Door");
  room("Drawer");
  inv.m_backStack = {&room("Hall"), &room("Drawer")};
  inv.m_mapAllowed = true;
  inv.m_globalMap = &room("Study");
  panel().SetControlEnabled(CDialogSpyGamePanel::Map, false);
  inv.SetCurrentRoom(&room("Door"));
  modal(InvZoomOut);
  inv.m_zoomFactor = 1.0f;

  EXPECT_EQ(inv.FrameMove(0.125f), InvZoomOut);
  EXPECT_FLOAT_EQ(room("Door").GetItemsAlpha(), 0.5f);
  EXPECT_EQ(inv.FrameMove(0.125f), InvPlaying);
  EXPECT_EQ(inv.GetCurrentRoom(), &room("Drawer"));
  EXPECT_EQ(room("Drawer").entered, 1);
  ASSERT_EQ(inv.GetBackStack().size(), 1u);
  EXPECT_EQ(inv.GetBackStack().back(), &room("Hall"));
  EXPECT_EQ(inv.GetZoomFactor(), 1.0f);
  EXPECT_EQ(room("Drawer").GetItemsAlpha(), 1.0f);
  EXPECT_FALSE(panel().IsControlEnabled(CDialogSpyGamePanel::Map));
  EXPECT_FALSE(panel().IsBlockWidgetVisible());
}

// After 0.1 s the factor is 0.6, and the next 0.2 s takes it past zero. Popping Hall empties the
// stack, and only then can the Map button come on, and only if the map is both allowed and
// present.
TEST_F(StatesTest, ZoomOutToTheBottomEnablesTheMapOnlyWhenAllowed) {
  struct Case {
    bool allowed;
    bool map;
    bool enabled;
  };
  for (const Case c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(std::to_string(c.allowed) + " " + std::to_string(c.map));
    room("Drawer");
    inv.m_backStack = {&room("Hall")};
    inv.m_mapAllowed = c.allowed;
    inv.m_globalMap = c.map ? &room("Study") : nullptr;
    panel().SetControlEnabled(CDialogSpyGamePanel::Map, false);
    inv.SetCurrentRoom(&room("Drawer"));
    modal(InvZoomOut);
    inv.m_zoomFactor = 1.0f;
    inv.FrameMove(0.1f);
    EXPECT_EQ(inv.FrameMove(0.2f), InvPlaying);
    EXPECT_EQ(inv.GetCurrentRoom(), &room("Hall"));
    EXPECT_TRUE(inv.GetBackStack().empty());
    EXPECT_EQ(panel().IsControlEnabled(CDialogSpyGamePanel::Map), c.enabled);
  }
}

// Here the stack's only entry is the global map. The fade from 0.1 ends within one 0.1 s frame and
// calls GoToGlobalMap instead of entering Study.
TEST_F(StatesTest, ZoomOutToTheGlobalMapGoesToTheMap) {
  inv.m_globalMap = &room("Study");
  inv.m_backStack = {&room("Study")};
  inv.SetCurrentRoom(&room("Hall"));
  modal(InvZoomOut);
  inv.m_zoomFactor = 0.1f;
  EXPECT_EQ(inv.FrameMove(0.1f), InvOnMap);
  EXPECT_EQ(inv.mapVisits, 1);
  EXPECT_EQ(room("Study").entered, 0);  // the map is entered by GoToGlobalMap, not by the fade
  EXPECT_FALSE(panel().IsBlockWidgetVisible());
}

// The pause stores the dialog state in its own saved slot, leaving m_savedState (InvPlaying)
// untouched. Unpausing therefore returns to the dialog, not to play.
TEST_F(StatesTest, PauseInADialogReturnsToTheDialog) {
  play("Hall");
  modal(InvClickWarning);
  inv.SetPause(true);
  EXPECT_EQ(inv.GetState(), InvPaused);
  EXPECT_EQ(inv.GetPauseSavedState(), InvClickWarning);
  EXPECT_TRUE(dialogs.IsPauseWindowShown());
  // A second pause changes nothing; nothing happens while paused.
  inv.SetPause(true);
  EXPECT_EQ(inv.GetPauseSavedState(), InvClickWarning);
  EXPECT_EQ(inv.FrameMove(0.5f), InvPaused);

  inv.SetPause(false);
  EXPECT_EQ(inv.GetState(), InvClickWarning);
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
  EXPECT_EQ(inv.GetSavedState(), InvPlaying);
  // Resuming outside the pause changes nothing either.
  inv.SetPause(false);
  EXPECT_EQ(inv.GetState(), InvClickWarning);
}

// Giving the panel a task list makes its search pause something the test can observe.
TEST_F(StatesTest, PauseSetsThePanelPauseFlag) {
  static const RoomTaskList none;
  panel().SetRoomTasks("", &none, "Hall", true);
  panel().SetPause(false);
  play("Hall");
  inv.SetPause(true);
  EXPECT_TRUE(panel().IsSearchPause());
  inv.SetPause(false);
  EXPECT_FALSE(panel().IsSearchPause());
  EXPECT_EQ(inv.GetState(), InvPlaying);
}

// While the complete effect is running, SetPause is ignored: the state stays in play and no pause
// window appears.
TEST_F(StatesTest, NoPauseWhileTheCompleteEffectRuns) {
  play("Hall");
  dialogs.GetCompleteEffect().Start(false);
  ASSERT_NE(dialogs.GetCompleteEffect().GetState(), 0);
  ASSERT_NE(dialogs.GetCompleteEffect().GetState(), 5);
  inv.SetPause(true);
  EXPECT_EQ(inv.GetState(), InvPlaying);
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
}

// Both results return to play and leave the panel back in PanelShown. Only PanelHintTargetChosen
// calls UseHint, so after both passes exactly one hint has been asked for.
TEST_F(StatesTest, HintTargetingKeepsTheRoomInputOnUntilAnEntryIsChosen) {
  play("Hall");
  for (const int32_t result : {PanelHintTargetingEnded, PanelHintTargetChosen}) {
    SCOPED_TRACE(result);
    inv.m_savedState = InvPlaying;
    inv.m_state = InvHintTargeting;
    room("Hall").frames.clear();
    EXPECT_EQ(inv.FrameMove(0.02f), InvHintTargeting);
    EXPECT_EQ(room("Hall").frames, std::vector<bool>{false});  // input on

    panel().SetResult(result);
    EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
    EXPECT_EQ(panel().GetState(), PanelShown);  // the result is taken once
  }
  // Only the chosen entry hints, with the item the panel holds (none chosen by the mouse here).
  EXPECT_EQ(room("Hall").hints, std::vector<std::string>{""});
}

// Each of these states drives the room exactly once per frame, with input off.
TEST_F(StatesTest, ModalStatesKeepTheRoomInputOff) {
  play("Hall");
  for (const int32_t state : {InvCollectedItem, InvTip, InvClickWarning, InvSolveConfirm, InvMenu}) {
    room("Hall").frames.clear();
    modal(state);
    inv.FrameMove(0.02f);
    EXPECT_EQ(room("Hall").frames, std::vector<bool>{true}) << state;
  }
}

// A single frame after a comics, flash or clip ending runs all three due events, shows and
// unblocks the panel, and enters again the room that the player's event had left.
TEST_F(StatesTest, APlayerEndingRunsEveryDueEvent) {
  for (const int32_t state : {InvComics, InvFlash, InvClip}) {
    SCOPED_TRACE(state);
    play("Hall");
    room("Hall").Leave();  // the player's event made the room leave
    const int enteredBefore = room("Hall").entered;
    panel().Hide();
    modal(state);
    inv.eventsRun = 0;
    inv.due = {[] {}, [] {}, [] {}};
    EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
    EXPECT_EQ(inv.eventsRun, 3);
    EXPECT_TRUE(panel().IsVisible());
    EXPECT_FALSE(panel().IsBlockWidgetVisible());
    EXPECT_EQ(room("Hall").entered, enteredBefore + 1);
  }
}

// The second event opens an item identification, so the run stops with one event still queued. The
// room is entered again under that dialog. When an event opens another clip instead, the room
// stays left.
TEST_F(StatesTest, AnEventOpeningAModalStateStopsTheRunAfterAPlayer) {
  play("Hall");
  room("Hall").Leave();  // the player's event made the room leave
  int entered = room("Hall").entered;
  modal(InvClip);
  inv.due = {[] {}, [this] { inv.m_state = InvItemIdent; }, [] {}};
  EXPECT_EQ(inv.FrameMove(0.02f), InvItemIdent);
  EXPECT_EQ(inv.eventsRun, 2);
  EXPECT_EQ(inv.due.size(), 1u);
  EXPECT_EQ(room("Hall").entered, entered + 1);  // live again under the dialog

  // Another player after this one keeps the room left.
  room("Hall").Leave();
  entered = room("Hall").entered;
  modal(InvComics);
  inv.due = {[this] { inv.m_state = InvClip; }};
  EXPECT_EQ(inv.FrameMove(0.02f), InvClip);
  EXPECT_EQ(room("Hall").entered, entered);
}

// In play, due events run before the room's own FrameMove, and the run stops at the first state
// change. While the room reports RoomQuestFlying, no event runs at all.
TEST_F(StatesTest, PlayUpdateRunsDueEventsUntilTheStateChanges) {
  play("Hall");
  inv.due = {[] {}, [this] { inv.m_state = InvSearchFinished; }, [] {}};
  EXPECT_EQ(inv.FrameMove(0.02f), InvSearchFinished);
  EXPECT_EQ(inv.due.size(), 1u);
  EXPECT_TRUE(room("Hall").frames.empty());  // the update ended before the room's

  // While a found item flies to the panel no event runs.
  inv.m_state = InvPlaying;
  inv.due = {[] {}};
  room("Hall").setState(RoomQuestFlying);
  inv.FrameMove(0.02f);
  EXPECT_EQ(inv.due.size(), 1u);
}

// The call waits while the ring dialog is visible. Once it hides, exactly one personage change
// restores play and unblocks the panel.
TEST_F(StatesTest, PhoneConversationEndsWithThePersonageChange) {
  play("Hall");
  modal(InvPhoneCall);
  dialogs.GetPhoneRing().Show();
  EXPECT_EQ(inv.FrameMove(0.02f), InvPhoneCall);
  EXPECT_EQ(inv.personageChanges, 0);
  dialogs.GetPhoneRing().Hide();
  EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
  EXPECT_EQ(inv.personageChanges, 1);
  EXPECT_FALSE(panel().IsBlockWidgetVisible());
}

// The pick dialog's yes puts the item away exactly once, hides the dialog and unblocks the panel.
TEST_F(StatesTest, CollectedItemDialogPutsTheItemAway) {
  play("Hall");
  modal(InvCollectedItem);
  dialogs.GetPickItem().Show();
  EXPECT_EQ(inv.FrameMove(0.02f), InvCollectedItem);
  EXPECT_EQ(room("Hall").putAway, 0);
  dialogs.GetPickItem().SetResult(3);
  EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
  EXPECT_EQ(room("Hall").putAway, 1);
  EXPECT_FALSE(dialogs.GetPickItem().IsVisible());
  EXPECT_FALSE(panel().IsBlockWidgetVisible());
}

// A confirmed solve hides the Solve button only when the room has stopped being a puzzle.
// Answering no leaves the room unsolved and keeps the button. Every case returns to play.
TEST_F(StatesTest, SolveConfirmedSolvesTheRoomAndHidesTheButton) {
  struct Case {
    int32_t answer;
    bool puzzleAfter;
    int solved;
    bool solveShown;
  };
  for (const Case c : {Case{3, false, 1, false}, Case{3, true, 1, true}, Case{4, false, 0, true}}) {
    SCOPED_TRACE(std::to_string(c.answer) + " " + std::to_string(c.puzzleAfter));
    play("Hall");
    room("Hall").solved = 0;
    room("Hall").flags().isPuzzle = true;
    room("Hall").puzzleAfterSolve = c.puzzleAfter;
    panel().SetControlVisible(CDialogSpyGamePanel::Solve, true);
    modal(InvSolveConfirm);
    dialogs.GetYesNo().ShowText("solve_confirm", "");
    dialogs.GetYesNo().SetResult(c.answer);
    EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
    EXPECT_EQ(room("Hall").solved, c.solved);
    EXPECT_EQ(panel().IsControlVisible(CDialogSpyGamePanel::Solve), c.solveShown);
    EXPECT_FALSE(dialogs.GetYesNo().IsVisible());
    EXPECT_FALSE(panel().IsBlockWidgetVisible());
  }
}

// CloseModal does nothing in other modal states. From the menu or help it returns to the saved
// state, lifts the panel's search pause and removes the block. When the saved state is the map,
// the search pause stays.
TEST_F(StatesTest, CloseModalOnlyFromTheMenuOrTheHelp) {
  static const RoomTaskList none;
  panel().SetRoomTasks("", &none, "Hall", true);
  play("Hall");
  modal(InvClickWarning);
  inv.CloseModal();
  EXPECT_EQ(inv.GetState(), InvClickWarning);

  for (const int32_t state : {InvMenu, InvHelp}) {
    panel().SetPause(true);
    modal(state);
    inv.CloseModal();
    EXPECT_EQ(inv.GetState(), InvPlaying);
    EXPECT_FALSE(panel().IsSearchPause());
    EXPECT_FALSE(panel().IsBlockWidgetVisible());
  }
  // From the map the panel keeps its pause.
  panel().SetPause(true);
  modal(InvMenu);
  inv.m_savedState = InvOnMap;
  inv.CloseModal();
  EXPECT_EQ(inv.GetState(), InvOnMap);
  EXPECT_TRUE(panel().IsSearchPause());
}

TEST_F(StatesTest, NoRoomHasNoHiddenObjectTasks) {
  EXPECT_FALSE(inv.HasISpyTasks(nullptr));
  EXPECT_FALSE(inv.HasISpyTasks(&room("Study")));
}

// Each dialog state holds, with the panel blocked, until its dialog is answered, and then returns
// to play unblocked. The totals after the loop show that the seven cases together put away exactly
// one item and applied exactly one event result.
TEST_F(StatesTest, EachDialogStateWaitsForItsAnswerAndReturns) {
  struct Case {
    int32_t state;
    std::function<void()> open;
    std::function<void()> answer;
  };
  const Case cases[] = {
      {InvCollectedEvidence, [&] { dialogs.GetPickEvidence().Show(); }, [&] { dialogs.GetPickEvidence().SetResult(3); }},
      {InvCardDialog, [&] { dialogs.GetInvCard().Show(); }, [&] { dialogs.GetInvCard().SetResult(3); }},
      {InvItemIdent, [&] { dialogs.GetItemIdent().Show(); }, [&] { dialogs.GetItemIdent().SetResult(3); }},
      {InvEventForItem, [&] { dialogs.GetEventForItem().Show(); }, [&] { dialogs.GetEventForItem().SetResult(3); }},
      {InvPersonagesDialog, [&] { dialogs.GetSpeakPersonages().Show(); }, [&] { dialogs.GetSpeakPersonages().Hide(); }},
      {InvClickWarning, [&] { dialogs.GetWarningMessage().Show(); }, [&] { dialogs.GetWarningMessage().SetResult(3); }},
      {InvSearchFinished, [&] { dialogs.GetSearchFinish().Show(); }, [&] { dialogs.GetSearchFinish().SetResult(3); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.state);
    play("Hall");
    modal(c.state);
    c.open();
    EXPECT_EQ(inv.FrameMove(0.02f), c.state);
    EXPECT_TRUE(panel().IsBlockWidgetVisible());
    c.answer();
    EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
    EXPECT_FALSE(panel().IsBlockWidgetVisible());
  }
  // The evidence goes to the inventory; the card has no collected item to put away.
  EXPECT_EQ(room("Hall").putAway, 1);
  EXPECT_EQ(inv.eventResults, 1);
  EXPECT_FALSE(dialogs.GetEventForItem().IsVisible());
  EXPECT_FALSE(dialogs.GetWarningMessage().IsVisible());
}

// With no tip on screen, the tip state goes straight back to play.
TEST_F(StatesTest, TipStateEndsWhenNoTipIsShown) {
  play("Hall");
  modal(InvTip);
  EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
  EXPECT_FALSE(panel().IsBlockWidgetVisible());
}

// The idle player's tip comes after ten seconds in Hall; play goes on under it until the balloon is fully
// shown (0.4 s): the room keeps its input and the panel its buttons. A press in that time that takes play
// elsewhere (Solve) or answers the tip (a useful click) is the player's and the balloon goes; otherwise,
// once shown, the balloon holds the screen: the room's input off and the panel blocked until it closes.
TEST_F(StatesTest, PlayGoesOnUnderATipItWaitsForUntilTheBalloonIsFullyShown) {
  CTipManager& tips = dialogs.GetTipManager();
  tips.AddTip("30_sec_inaction");
  // The first time is the 0.4 s the balloon takes to show fully.
  tips.SetTimes(0.4f, 1.5f);
  inv.GetTipEvents().Init(&dialogs, &inv);
  Profile::Current().showTips = true;
  struct Case {
    const char* what;
    std::function<void()> press;
    int32_t state;  // after the press
    bool waits;     // for the balloon, once shown
  };
  const Case cases[] = {
      {"no press", [] {}, InvTip, true},
      {"a useful click", [&] { room("Hall").clickNext = true; }, InvPlaying, false},
      {"the Solve button", [&] { panel().SetResult(PanelSolve); }, InvSolveConfirm, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tips.ResetLevelCounters(true);
    inv.GetTipEvents().Reset();
    play("Hall");
    room("Hall").hintable = true;
    // Frames of one second each, up to twelve, stopping as soon as the state leaves play. The idle
    // tip is expected after ten.
    for (int i = 0; i < 12 && inv.m_state == InvPlaying; ++i) inv.FrameMove(1.0f);
    ASSERT_EQ(inv.m_state, InvTip);
    ASSERT_TRUE(tips.IsShown() && tips.IsModal());
    room("Hall").frames.clear();
    // 0.1 s into the balloon's showing, the room keeps its input and the panel stays unblocked.
    inv.FrameMove(0.1f);
    EXPECT_EQ(room("Hall").frames, std::vector<bool>{false});  // input on
    EXPECT_FALSE(panel().IsBlockWidgetVisible());
    EXPECT_FALSE(tips.HoldsScreen());
    c.press();
    inv.FrameMove(0.1f);
    EXPECT_EQ(inv.m_state, c.state);
    // Five more frames take the total past 0.4 s. Only the case without a press then holds the
    // screen.
    for (int i = 0; i < 5; ++i) inv.FrameMove(0.1f);
    EXPECT_EQ(inv.m_state, c.state);
    EXPECT_EQ(tips.HoldsScreen(), c.waits);
    EXPECT_EQ(tips.IsShown(), c.waits);
    if (c.waits) {
      EXPECT_TRUE(room("Hall").frames.back());  // input off
      EXPECT_TRUE(panel().IsBlockWidgetVisible());
    }
    // Closes whatever the case left open, so the next case starts from plain play.
    tips.HideBalloon();
    dialogs.GetYesNo().Hide();
    panel().ShowBlockWidget(false);
    panel().SetBlockPause(false);
  }
}

// The event's OpenItem names Hall's hidden Drawer. The drawer stays hidden while the dialog is
// open and becomes visible only once the dialog is answered.
TEST_F(StatesTest, ItemIdentificationOpensItsItem) {
  addItems(world.rooms, "Hall", "[Drawer]\nVisible=0\n");
  CSpyItem* drawer = room("Hall").GetItemManager().GetItem("Drawer");
  ASSERT_NE(drawer, nullptr);
  ASSERT_FALSE(drawer->IsVisible());
  play("Hall");
  currentEvent("NpcItemIdent", "NPC_Image = face\nTextId = look\nShowItem = Hall:T1\nOpenItem = Hall:Drawer\n");
  modal(InvItemIdent);
  dialogs.GetItemIdent().Show();
  inv.FrameMove(0.02f);
  EXPECT_FALSE(drawer->IsVisible());
  dialogs.GetItemIdent().SetResult(3);
  EXPECT_EQ(inv.FrameMove(0.02f), InvPlaying);
  EXPECT_TRUE(drawer->IsVisible());
}

// IsGoToMap leads to the map only when a global map exists; otherwise the search's end returns to
// play. Without the key, it always returns to play.
TEST_F(StatesTest, SearchFinishedGoesToTheMapOnlyWhenThereIsOne) {
  struct Case {
    const char* keys;
    bool map;
    int32_t expected;
  };
  const Case cases[] = {
      {"Location = Hall\nIsGoToMap = 1\n", true, InvOnMap},
      {"Location = Hall\nIsGoToMap = 1\n", false, InvPlaying},  // no map: back to play, not stuck in 21
      {"Location = Hall\n", true, InvPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.keys) + (c.map ? "map" : "no map"));
    play("Hall");
    inv.m_globalMap = c.map ? &room("Study") : nullptr;
    currentEvent("SearchFinish", c.keys);
    modal(InvSearchFinished);
    dialogs.GetSearchFinish().Show();
    dialogs.GetSearchFinish().SetResult(3);
    EXPECT_EQ(inv.FrameMove(0.02f), c.expected);
    EXPECT_FALSE(dialogs.GetSearchFinish().IsVisible());
  }
}

// While the dialog is open no due event runs. Answering it runs exactly one of the two, and goes
// to the map only when there is one.
TEST_F(StatesTest, LocationFinishedGoesToTheMapAndRunsOneEvent) {
  for (const bool map : {true, false}) {
    SCOPED_TRACE(map);
    play("Hall");
    inv.m_globalMap = map ? &room("Study") : nullptr;
    inv.mapVisits = 0;
    inv.due = {[] {}, [] {}};
    modal(InvLocationFinished);
    dialogs.GetLocFinish().Show();
    EXPECT_EQ(inv.FrameMove(0.02f), InvLocationFinished);
    EXPECT_EQ(inv.due.size(), 2u);
    dialogs.GetLocFinish().SetResult(3);
    EXPECT_EQ(inv.FrameMove(0.02f), map ? InvOnMap : InvPlaying);
    EXPECT_EQ(inv.mapVisits, map ? 1 : 0);
    EXPECT_EQ(inv.due.size(), 1u);
    EXPECT_FALSE(panel().IsBlockWidgetVisible());
  }
}

// After the complete effect the room is entered again, also under a dialog a due event opens (the panel
// stays blocked by the dialog); a clip that follows keeps it left, as does the closed case.
TEST_F(StatesTest, CompleteEffectEndsInTheClosedInvestigationOrBackInTheRoom) {
  struct Case {
    const char* what;
    int32_t eventState;  // the state a due event opens; 0: no event
    bool entered;
    bool blocked;
  };
  const Case cases[] = {
      {"no event", 0, true, false},
      {"the case closed", InvClosed, false, true},
      {"a personage dialogue", InvPersonagesDialog, true, true},
      {"an item identification", InvItemIdent, true, true},
      {"a search's end", InvSearchFinished, true, true},
      {"a clip", InvClip, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    play("Hall");
    room("Hall").Leave();  // the win event made the room leave
    const int enteredBefore = room("Hall").entered;
    modal(InvCompleteEffect);
    dialogs.GetCompleteEffect().Start(false);
    inv.due.clear();
    if (c.eventState) inv.due.push_back([this, &c] { inv.m_state = c.eventState; });
    EXPECT_EQ(inv.FrameMove(0.02f), InvCompleteEffect);  // still playing

    dialogs.GetCompleteEffect().Stop();
    EXPECT_EQ(inv.FrameMove(0.02f), c.eventState ? c.eventState : InvPlaying);
    EXPECT_TRUE(panel().IsVisible());
    // The room is entered again unless the due event closes the case or starts a clip. A dialog
    // opened by the event keeps the panel blocked.
    EXPECT_EQ(room("Hall").entered, enteredBefore + (c.entered ? 1 : 0));
    EXPECT_EQ(panel().IsBlockWidgetVisible(), c.blocked);
  }
}

namespace {

// The standard case played in earnest, with a hidden-object search for Anna in Hall.
struct StatesPlayTest : investigation_test::InvestigationTest {
  bool carefree = Profile::Current().carefree;

  // Anna's Hall script is replaced with one that has a task header, a single hidden item and a
  // ToYard section, so the clock runs in Hall.
  void SetUp() override {
    InvestigationTest::SetUp();
    Profile::Current().carefree = false;
    investigation_test::CaseSpec c = investigation_test::standardCase();
    c.scripts["Hall/Anna"] = "[ROOM]\nRoomTask = hall_task\nISpyItemsCount = 1\n\n[ToYard]\nUseTo = ONESELF\n";
    write(c);
    LoadAll();
    Start();
  }
  void TearDown() override {
    Profile::Current().carefree = carefree;
    InvestigationTest::TearDown();
  }
};

}  // namespace

// Running out of time, answering yes, then choosing Carefree (4) ends in a replay with Hall not
// entered. After Start, Carefree play goes on even though the clock reads zero.
TEST_F(StatesPlayTest, RunningOutOfTimeThenChoosingCarefreeReplaysWithoutAClock) {
  ASSERT_EQ(investigation.GetState(), InvPlaying);
  ASSERT_TRUE(investigation.HasISpyTasks(Room("Hall")));
  EXPECT_EQ(Run(1.0f), InvPlaying);
  EXPECT_LT(Panel().GetRemainingTime(), CInvestigation::StartTime);  // the Timed clock runs

  Panel().SetTime(0.0f);
  EXPECT_EQ(Frame(), InvTimeIsOver);
  dialogs.GetTimeIsOver().SetResult(3);
  EXPECT_EQ(Frame(), InvChooseMode);
  dialogs.GetChooseMode().SetResult(4);
  EXPECT_EQ(Frame(), InvReplay);
  EXPECT_TRUE(Profile::Current().carefree);
  EXPECT_FALSE(Room("Hall")->IsEntered());

  // The game object replays: Carefree play goes on with the clock at zero.
  Start();
  ASSERT_EQ(investigation.GetState(), InvPlaying);
  Panel().SetTime(0.0f);
  EXPECT_EQ(Run(1.0f), InvPlaying);
}

// While paused, a second of frames changes neither the state nor the remaining time. Resuming goes
// back to play and hides the pause window.
TEST_F(StatesPlayTest, PauseHoldsPlayAndTheClock) {
  ASSERT_EQ(Frame(), InvPlaying);
  const float time = Panel().GetRemainingTime();
  investigation.SetPause(true);
  EXPECT_EQ(Run(1.0f), InvPaused);
  EXPECT_EQ(Panel().GetRemainingTime(), time);
  EXPECT_TRUE(dialogs.IsPauseWindowShown());
  investigation.SetPause(false);
  EXPECT_EQ(investigation.GetState(), InvPlaying);
  EXPECT_FALSE(dialogs.IsPauseWindowShown());
}
