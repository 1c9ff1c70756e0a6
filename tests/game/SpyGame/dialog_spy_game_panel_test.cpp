/*
 * Exercises CDialogSpyGamePanel, the in-game panel that holds the hint counter, the score, the
 * search clock and the room's task lines. Most tests start from an initialised, shown panel in
 * timed mode, and search() puts it into a running search with a set time. Found items go through
 * MarkItemFound and take effect on the task lines at the next Update. The last tests save the
 * panel's state through aSerialize and read it back into a second panel.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/player/Profile.h"

namespace {

// A panel initialised and shown, with the game mode of the current profile restored afterwards.
struct PanelTest : ::testing::Test {
  CDialogSpyGamePanel panel;
  // Holds the profile's mode from before the test so TearDown can put it back, because several
  // tests switch the shared profile into carefree mode.
  bool carefree = Profile::Current().carefree;

  void SetUp() override {
    // Timed mode is forced first, since low time behaves differently in a carefree game.
    Profile::Current().carefree = false;
    panel.Init();
    panel.Show();
  }
  void TearDown() override { Profile::Current().carefree = carefree; }
  // A room with a running search and that many seconds on the clock.
  void search(float seconds) {
    // An empty task list, kept static so the panel's pointer to it outlives the call.
    static const RoomTaskList none;
    // The last argument starts a search, which unpauses the clock together with SetPause(false).
    panel.SetRoomTasks("", &none, "Hall", true);
    panel.SetPause(false);
    panel.SetTime(seconds);
  }
};

// A task named N holding three items, as the personages build them.
RoomTask named(const std::string& name, std::initializer_list<const char*> items) {
  // The item count is what the task's text id carries, as in "CUPS_3".
  RoomTask task;
  task.SetName(name);
  for (const char* item : items) task.AddItem(item, TaskPick);
  return task;
}

}  // namespace

// Show and SetResult before Init are ignored and the state stays 0. Init brings the state to 1
// with a zero score and no hints, which also disables the Hints button, and with the search
// paused.
TEST(GamePanel, OperationsBeforeInitLeaveTheDialogUninitialised) {
  CDialogSpyGamePanel panel;
  panel.Show();
  panel.SetResult(PanelMap);
  EXPECT_EQ(panel.GetState(), 0);
  EXPECT_FALSE(panel.IsVisible());
  panel.Init();
  EXPECT_EQ(panel.GetState(), 1);
  EXPECT_EQ(panel.GetScore(), 0);
  EXPECT_EQ(panel.GetHintsCount(), 0u);
  EXPECT_FALSE(panel.IsControlEnabled(CDialogSpyGamePanel::Hints));
  EXPECT_FALSE(panel.IsBlockWidgetVisible());
  EXPECT_TRUE(panel.IsSearchPause());
}

TEST_F(PanelTest, HintsButtonIsEnabledOnlyWithHintsLeftAndAllowed) {
  struct Case { uint32_t hints; bool allowed; bool enabled; };
  // The button is enabled only when hints are allowed and at least one is left, so case 2 stays
  // disabled although hints remain.
  for (const Case c : {Case{0, true, false}, Case{1, true, true}, Case{2, false, false}, Case{3, true, true}}) {
    panel.SetHintsEnabled(c.allowed);
    panel.SetHintsCount(c.hints);
    EXPECT_EQ(panel.IsControlEnabled(CDialogSpyGamePanel::Hints), c.enabled) << c.hints << " " << c.allowed;
  }
  panel.SetHintsEnabled(true);
  panel.SetHintsCount(1);
  panel.UseHint();
  // The second use, with none left, keeps the count at 0 rather than wrapping the unsigned
  // counter.
  panel.UseHint();
  EXPECT_EQ(panel.GetHintsCount(), 0u);
  EXPECT_FALSE(panel.IsControlEnabled(CDialogSpyGamePanel::Hints));
}

// A point counts as over the panel when it is inside the GamePanel area or inside a visible
// control. While hint targeting is on, every point counts, and a hidden panel claims none.
TEST_F(PanelTest, PointOverPanelCountsVisibleButtonsAndHintTargeting) {
  panel.SetControlArea(CDialogSpyGamePanel::GamePanel, aRect(0, 600, 1024, 168));
  panel.SetControlArea(CDialogSpyGamePanel::Solve, aRect(900, 10, 100, 40));
  panel.SetControlVisible(CDialogSpyGamePanel::Solve, false);
  EXPECT_TRUE(panel.IsPointOverPanel(10, 610));
  // (910, 20) lies only in Solve's area, so it counts only once Solve is visible again.
  EXPECT_FALSE(panel.IsPointOverPanel(910, 20));
  panel.SetControlVisible(CDialogSpyGamePanel::Solve, true);
  EXPECT_TRUE(panel.IsPointOverPanel(910, 20));
  EXPECT_FALSE(panel.IsPointOverPanel(500, 300));
  panel.SetHintTargeting(true);
  EXPECT_TRUE(panel.IsPointOverPanel(500, 300));
  panel.Hide();
  EXPECT_FALSE(panel.IsPointOverPanel(10, 610));
}

// The clock shows whole seconds, so 125.4 s is 02:05. Low time starts once 121 s minus the 0.1 s
// update leaves 120.9 s. Added time switches it both ways: 150 − 60 = 90 s is low and 100 + 60 =
// 160 s is not. A large negative AddTime clamps the clock at 0.
TEST_F(PanelTest, ClockCountsDownAndEntersLowTimeAtTwoMinutes) {
  search(125.4f);
  panel.Update(0.0f);
  EXPECT_EQ(panel.GetClockText(), L"02:05");
  EXPECT_FALSE(panel.IsLowTime());
  panel.SetTime(121.0f);
  panel.Update(0.1f);  // 120.9 s shows 02:00
  EXPECT_EQ(panel.GetClockText(), L"02:00");
  EXPECT_TRUE(panel.IsLowTime());

  panel.SetTime(150.0f);
  panel.AddTime(-60.0f);
  EXPECT_TRUE(panel.IsLowTime());
  panel.SetTime(100.0f);
  panel.AddTime(60.0f);
  EXPECT_FALSE(panel.IsLowTime());
  panel.AddTime(-1000.0f);
  EXPECT_EQ(panel.GetRemainingTime(), 0.0f);
}

// In a carefree game a set time of 30 s does not count as low. Only an AddTime that leaves little
// time does: 110 − 60 = 50 s.
TEST_F(PanelTest, CarefreeGameEntersLowTimeOnlyByAddedTime) {
  Profile::Current().carefree = true;
  panel.SetTime(30.0f);
  EXPECT_FALSE(panel.IsLowTime());
  panel.SetTime(110.0f);
  panel.AddTime(-60.0f);
  EXPECT_TRUE(panel.IsLowTime());
}

// While both the block widget and the block pause are on, Update moves neither the clock nor the
// blink phase. Hiding the widget alone still keeps the clock paused and shown as paused. Only
// clearing the block pause lets a second run off, 200 → 199, and the blink phase then reads 1.4.
TEST_F(PanelTest, BlockedPanelStopsTheClockAndTheBlink) {
  search(200.0f);
  panel.ShowBlockWidget(true);
  panel.SetBlockPause(true);
  EXPECT_TRUE(panel.IsBlockPause());
  panel.Update(1.0f);
  EXPECT_EQ(panel.GetRemainingTime(), 200.0f);
  EXPECT_EQ(panel.GetBlinkPhase(), 0.0f);

  panel.ShowBlockWidget(false);
  panel.Update(1.0f);  // the block pause still shows the paused clock
  EXPECT_EQ(panel.GetRemainingTime(), 200.0f);
  EXPECT_TRUE(panel.IsPauseShown());
  panel.SetBlockPause(false);
  panel.Update(1.0f);
  EXPECT_EQ(panel.GetRemainingTime(), 199.0f);
  EXPECT_NEAR(panel.GetBlinkPhase(), 1.4f, 1e-6);

  // Without a search the block pause never holds.
  static const RoomTaskList none;
  // A room set without a search leaves the search paused and refuses the block pause.
  panel.SetRoomTasks("", &none, "Hall", false);
  panel.SetBlockPause(true);
  EXPECT_FALSE(panel.IsBlockPause());
  EXPECT_TRUE(panel.IsSearchPause());
}

// Without a search a Hints click asks for a hint, state PanelHint. During a search with no task
// line to target it leaves the panel shown. While targeting is on, it ends targeting instead.
TEST_F(PanelTest, HintsClickEndsTargetingOrAsksForAHintWithoutASearch) {
  panel.OnHintsClick();  // no search: a hint
  EXPECT_EQ(panel.GetState(), PanelHint);
  search(300.0f);
  panel.Show();
  panel.OnHintsClick();  // a search and no task line to target
  EXPECT_EQ(panel.GetState(), PanelShown);
  panel.SetHintTargeting(true);
  panel.OnHintsClick();
  EXPECT_EQ(panel.GetState(), PanelHintTargetingEnded);
  EXPECT_FALSE(panel.IsHintTargeting());
}

// FormatScore fills in only the first %d or %ld, zero padding included, and turns %% into %. Later
// integer conversions, other conversions, a starred width, a lone trailing % and an empty format
// are all copied unchanged.
TEST(GamePanelScore, GameScoreFormatsOnlyItsFirstIntegerConversion) {
  struct Case {
    const wchar_t* format;
    int32_t score;
    const wchar_t* shown;
  };
  const Case cases[] = {
      {L"Score: %d", 120, L"Score: 120"},
      {L"%05d pts", 42, L"00042 pts"},
      {L"%ld", -7, L"-7"},
      {L"100%% and %d", 3, L"100% and 3"},
      {L"%d then %d", 1, L"1 then %d"},
      {L"%s %d", 5, L"%s 5"},
      {L"%n%d", 9, L"%n9"},
      {L"%*d", 4, L"%*d"},
      {L"%x", 255, L"%x"},
      {L"end %", 1, L"end %"},
      {L"", 10, L""},
  };
  for (const Case& c : cases) EXPECT_EQ(CDialogSpyGamePanel::FormatScore(c.format, c.score), c.shown) << c.format;
}

// The task's text id is its name with the count of items still to find: CUPS_3, then CUPS_2 after
// one cup. After all three it reads CUPS_1, never going below 1. The line is Changing after the
// first find and Done after the last.
TEST_F(PanelTest, NamedTaskCountsDownAndIsDoneWithItsLastItem) {
  RoomTaskList tasks{named("CUPS", {"Cup1", "Cup2", "Cup3"})};
  panel.SetRoomTasks("room_task", &tasks, "Hall", true);
  ASSERT_EQ(panel.GetTaskLineRecords().size(), 1u);
  const TaskLineRecord& line = panel.GetTaskLineRecords().front();
  EXPECT_EQ(line.textId, "CUPS_3");
  EXPECT_EQ(line.state, TaskLineRecord::Open);
  EXPECT_EQ(CDialogSpyGamePanel::TaskTextId(tasks[0]), "CUPS_3");

  // The task is marked picked before the panel hears of the find, and the panel reads the task's
  // state on the next Update.
  tasks[0].SetPicked(ItemIdent::ItemIdentFromNames("Hall", "Cup2"));
  panel.MarkItemFound("Cup2");
  panel.Update(0.0f);
  EXPECT_EQ(line.state, TaskLineRecord::Changing);
  EXPECT_EQ(CDialogSpyGamePanel::TaskTextId(tasks[0]), "CUPS_2");
  // The update consumed the found name, so none is left waiting.
  EXPECT_TRUE(panel.GetFoundNames().empty());

  for (const char* cup : {"Cup1", "Cup3"}) {
    tasks[0].SetPicked(ItemIdent::ItemIdentFromNames("Hall", cup));
    panel.MarkItemFound(cup);
    panel.Update(0.0f);
  }
  EXPECT_EQ(line.state, TaskLineRecord::Done);
  EXPECT_EQ(CDialogSpyGamePanel::TaskTextId(tasks[0]), "CUPS_1");
}

// For a one-item task, MarkItemFound sets the line to Changing at once and leaves finds pending.
// The next Update makes it Done and clears the pending flag, and the other task's line stays Open.
TEST_F(PanelTest, SingleItemTaskChangesOnMarkAndIsDoneOnTheNextUpdate) {
  RoomTaskList tasks{RoomTask::RoomTaskFromItem("Lamp", TaskPick, 1), RoomTask::RoomTaskFromItem("Vase", TaskPick, 1)};
  panel.SetRoomTasks("", &tasks, "Hall", true);
  tasks[0].SetPicked(ItemIdent::ItemIdentFromNames("Hall", "Lamp"));
  panel.MarkItemFound("Lamp");
  EXPECT_EQ(panel.GetTaskLineRecords().front().state, TaskLineRecord::Changing);
  EXPECT_TRUE(panel.IsFindsPending());
  panel.Update(0.0f);
  EXPECT_EQ(panel.GetTaskLineRecords().front().state, TaskLineRecord::Done);
  EXPECT_EQ(panel.GetTaskLineRecords().back().state, TaskLineRecord::Open);
  EXPECT_FALSE(panel.IsFindsPending());

  // A found name no task holds waits until the next room list.
  panel.MarkItemFound("Stranger");
  // No line holds "Stranger", so the update keeps the name waiting until SetRoomTasks replaces the
  // room list.
  panel.Update(0.0f);
  EXPECT_EQ(panel.GetFoundNames().size(), 1u);
  panel.SetRoomTasks("", &tasks, "Hall", true);
  EXPECT_TRUE(panel.GetFoundNames().empty());
}

// ClearTasks drops both task lists and the task lines, stops the search, both blinks and the clock
// warning, and hides the ItemsToFind control.
TEST_F(PanelTest, ClearTasksDropsListsBlinksAndSearch) {
  RoomTaskList tasks{RoomTask::RoomTaskFromItem("Lamp", TaskPick, 1)};
  panel.SetPersonage("Anna");
  panel.SetRoomTasks("", &tasks, "Hall", true);
  panel.SetPersonageTasks("inv_task", &tasks, "Lighthouse");
  panel.SetEvidencesBlink(true);
  panel.SetCluesBlink(true);
  panel.StartClockWarning(5.0f);
  panel.ClearTasks();
  EXPECT_EQ(panel.GetRoomTasks(), nullptr);
  EXPECT_EQ(panel.GetPersonageTasks(), nullptr);
  EXPECT_FALSE(panel.IsEvidencesBlink());
  EXPECT_FALSE(panel.IsCluesBlink());
  EXPECT_FALSE(panel.IsSearchActive());
  EXPECT_FALSE(panel.IsClockWarning());
  EXPECT_TRUE(panel.GetTaskLineRecords().empty());
  EXPECT_FALSE(panel.IsControlVisible(CDialogSpyGamePanel::ItemsToFind));
}

TEST_F(PanelTest, SaveBlockRestoresCountersClockAndControls) {
  search(500.0f);
  panel.SetHintsCount(3);
  panel.SetScore(120);
  panel.ShowBlockWidget(true);
  panel.SetBlockPause(true);
  panel.SetControlEnabled(CDialogSpyGamePanel::Map, false);
  panel.SetControlVisible(CDialogSpyGamePanel::Solve, false);
  panel.SetControlVisible(CDialogSpyGamePanel::ArrowRight, false);
  panel.SetEvidencesBlink(true);
  // A Saving root collects the panel's block. The entity unit and then the root must each be ended
  // before the data is read back.
  aSerialize::aSerializeUnit root(aSerialize::aSerializeUnit::Saving);
  {
    auto unit = panel.beginEntityObject(root);
    panel.Serialize(*unit, 0);
    unit->endOperation();
  }
  root.endOperation();

  CDialogSpyGamePanel loaded;
  loaded.Init();
  static const RoomTaskList none;
  // A search set before loading does not survive the load: the room list ends up null.
  loaded.SetRoomTasks("", &none, "Hall", true);  // a search set before loading: the lists are cleared
  // Reads the saved data back into the second panel. The hints, score, clock, block widget,
  // changed controls and evidence blink all return, while controls left alone, such as ArrowLeft,
  // keep their default visibility.
  root.beginLoad(false);
  auto unit = loaded.beginEntityObject(root);
  ASSERT_TRUE(unit);
  loaded.Serialize(*unit, 0);
  unit->endOperation();
  EXPECT_EQ(loaded.GetRoomTasks(), nullptr);
  EXPECT_TRUE(loaded.IsVisible());
  EXPECT_EQ(loaded.GetHintsCount(), 3u);
  // Three restored hints, with hints allowed after Init, enable the button again.
  EXPECT_TRUE(loaded.IsControlEnabled(CDialogSpyGamePanel::Hints));
  EXPECT_EQ(loaded.GetScore(), 120);
  EXPECT_EQ(loaded.GetRemainingTime(), 500.0f);
  EXPECT_TRUE(loaded.IsBlockWidgetVisible());
  EXPECT_FALSE(loaded.IsControlEnabled(CDialogSpyGamePanel::Map));
  EXPECT_FALSE(loaded.IsControlVisible(CDialogSpyGamePanel::Solve));
  EXPECT_FALSE(loaded.IsControlVisible(CDialogSpyGamePanel::ArrowRight));
  EXPECT_TRUE(loaded.IsControlVisible(CDialogSpyGamePanel::ArrowLeft));
  EXPECT_TRUE(loaded.IsEvidencesBlink());
}

// A block under "<SpyGameInterface>" holds a single bool. Reading the panel's full record from it
// runs out of data and throws aSerializeException.
TEST_F(PanelTest, SaveBlockCutShortFails) {
  aSerialize::aSerializeUnit root(aSerialize::aSerializeUnit::Saving);
  {
    auto unit = root.beginObject("<SpyGameInterface>", 0);
    bool flag = true;
    aSerialize::serializeValue(*unit, flag);
    unit->endOperation();
  }
  root.endOperation();
  root.beginLoad(false);
  auto unit = panel.beginEntityObject(root);
  EXPECT_THROW(panel.Serialize(*unit, 0), aSerialize::aSerializeException);
}
