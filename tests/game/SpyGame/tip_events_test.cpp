// The tip events: the checks in their order over a minimal investigation (dialog set, personages, one
// room in memory), the once-only tips, the inaction time, tips switched off, and the saved state byte.
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Investigation.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "game/SpyGame/TipEvents.h"
#include "game/player/Profile.h"
#include "memory_room_fixture.h"
#include "spy_fixture.h"

namespace {

using spy_test::id;

// Every tip the events ask for.
const char* const kTips[] = {"about_zemp",  "first_zemp",  "all_zemp",   "30_sec_inaction", "click_disabled_hints",
                             "photo_start", "photo_crop",  "photo_done", "photo_bad",       "cake_tools",
                             "cake_colors", "cake_spatula", "flower_start", "solve_btn"};

// A room in memory whose class name the test chooses.
class Room : public memory_room::OpenRoom {
 public:
  explicit Room(const std::string& name) : memory_room::OpenRoom(name) {}
  std::string GetClassName() const override { return className; }
  std::string className = "RoomBase";
};

class TipEventsTest : public testing::Test {
 protected:
  void SetUp() override {
    Profile::Current().showTips = true;
    dialogs.GetPanel().Init();
    dialogs.GetPhotoCrop().Init();
    dialogs.GetPhotoAnalysing().Init();
    dialogs.GetBonusLogo().Init({"LOGO1", "LOGO1_F", "LOGO2", "LOGO3", "LOGO4", "Score"});
    for (const char* name : kTips) tips().AddTip(name);
    tips().ResetLevelCounters(true);  // no limits
    investigation.SetName("Harbour");
    investigation.SetInGameDialogs(&dialogs);
    investigation.SetPersonagesManager(&world.manager);
    investigation.SetRoomsManager(&world.rooms);
    events.Init(&dialogs, &investigation);
  }
  void TearDown() override { Profile::Current().showTips = true; }

  // The current room of the investigation, where Anna has the given script; its items as items.ini.
  Room& enter(const std::string& name, const std::string& items, const std::string& script) {
    auto made = std::make_shared<Room>(name);
    world.rooms.GetRooms()[name] = made;
    spy_test::addItems(world.rooms, name, items);
    EXPECT_TRUE(world.create("Anna", "Anna"));
    world.script("Anna", name, script);
    world.manager.Reset(false);
    anna().EnterToRoom(name);
    investigation.SetCurrentRoom(made.get());
    return *made;
  }
  // A hall where Anna has two hidden objects to find.
  Room& hall() { return enter("Hall", spy_test::iSpyItems("Coin", 4, 0), "[ROOM]\nISpyItemsCount=2\nISpyDiffLevel=0\n"); }

  CTipManager& tips() { return dialogs.GetTipManager(); }
  CPersonage& anna() { return world.get("Anna"); }
  // The tip manager no longer shows the tip (its shows for this level are used up), or shows it again.
  void refuse(const std::string& name) { tips().FindTip(name)->showsLeft = 0; }
  void allow(const std::string& name) { tips().FindTip(name)->showsLeft = -1; }

  // One frame: the tip shown in it ("" for none); the balloon is closed again.
  std::string frame(float dt = 0.1f) {
    const bool shown = events.OnEvent(dt);
    const TipRecord* tip = tips().GetCurrentTip();
    EXPECT_EQ(shown, tip != nullptr);
    const std::string name = tip ? tip->name : std::string();
    tips().HideBalloon();
    return name;
  }
  void collect(const char* symbol) { dialogs.GetPanel().CollectBonusSymbol(std::string(symbol) + "_bonus"); }

  CInGameDialogs dialogs;
  spy_test::World world;
  CInvestigation investigation;
  CTipEvents events;
};

TEST(TipEvents, NothingIsShownBeforeItIsBound) {
  CTipEvents events;
  EXPECT_FALSE(events.IsBound());
  EXPECT_FALSE(events.OnEvent(20.0f));
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
}

TEST_F(TipEventsTest, WithTipsSwitchedOffNothingShowsAndInactionDoesNotGrow) {
  Room& room = hall();
  room.m_flags.isPuzzle = true;
  room.className = "PhotoCropping";
  collect("LOGO1");
  dialogs.GetPanel().SetResult(PanelHintsDisabledPress);
  Profile::Current().showTips = false;
  for (int i = 0; i < 30; ++i) EXPECT_EQ(frame(1.0f), "");
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
  EXPECT_FALSE(events.IsFirstTipShown());
  // Nothing was counted down either: switched on again, the tips come in their order.
  Profile::Current().showTips = true;
  EXPECT_EQ(frame(), "first_zemp");
  EXPECT_EQ(frame(), "click_disabled_hints");
}

TEST_F(TipEventsTest, InactionShowsPastTenSecondsOnceAndARefusedTipIsRetried) {
  hall();
  ASSERT_TRUE(anna().HasISpyTasks("Hall"));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(frame(2.5f), "");
  EXPECT_EQ(events.GetInactionTime(), 10.0f);  // 10 s is not past the threshold
  refuse("30_sec_inaction");
  EXPECT_EQ(frame(2.5f), "");
  EXPECT_FALSE(events.IsInactionTipShown());
  EXPECT_EQ(events.GetInactionTime(), 12.5f);
  allow("30_sec_inaction");
  EXPECT_EQ(frame(0.5f), "30_sec_inaction");
  EXPECT_TRUE(events.IsInactionTipShown());
  EXPECT_EQ(events.GetInactionTime(), 13.0f);
  // Once per reset: the time stops and the tip does not come back.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(frame(5.0f), "");
  EXPECT_EQ(events.GetInactionTime(), 13.0f);

  events.Reset();
  EXPECT_FALSE(events.IsInactionTipShown());
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
  EXPECT_EQ(frame(11.0f), "30_sec_inaction");
}

TEST_F(TipEventsTest, InactionGrowsOnlyWithHintsAllowedAndHiddenObjectsToFind) {
  hall();
  dialogs.GetPanel().SetHintsEnabled(false);
  EXPECT_EQ(frame(20.0f), "");
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
  dialogs.GetPanel().SetHintsEnabled(true);
  EXPECT_EQ(frame(4.0f), "");
  EXPECT_EQ(events.GetInactionTime(), 4.0f);
  // The investigation sets it back on a useful click.
  events.ResetInactionTime();
  EXPECT_EQ(events.GetInactionTime(), 0.0f);

  // A room where Anna has nothing hidden to find.
  enter("Cellar", "[Barrel]\n", "[ROOM]\nMustPickItems=Barrel\n");
  ASSERT_FALSE(anna().HasISpyTasks("Cellar"));
  EXPECT_EQ(frame(20.0f), "");
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
}

TEST_F(TipEventsTest, BonusSymbolTipsShowOnceEach) {
  hall();
  refuse("30_sec_inaction");
  EXPECT_EQ(frame(), "");
  collect("LOGO2");
  ASSERT_NE(dialogs.GetBonusLogo().GetCollectedMask(), 0u);
  refuse("first_zemp");
  EXPECT_EQ(frame(), "");  // refused: offered again later
  allow("first_zemp");
  EXPECT_EQ(frame(), "first_zemp");
  EXPECT_EQ(frame(), "");
  collect("LOGO1");
  collect("LOGO3");
  EXPECT_EQ(frame(), "");  // three of four
  collect("LOGO4");
  ASSERT_EQ(dialogs.GetBonusLogo().GetCollectedMask(), 15u);
  EXPECT_EQ(frame(), "all_zemp");
  EXPECT_EQ(frame(), "");
  EXPECT_TRUE(events.IsFirstTipShown());
  EXPECT_TRUE(events.IsAllTipShown());
}

TEST_F(TipEventsTest, AllSymbolsAtOnceShowFirstThenAll) {
  hall();
  for (const char* symbol : {"LOGO1", "LOGO2", "LOGO3", "LOGO4"}) collect(symbol);
  EXPECT_EQ(frame(), "first_zemp");
  EXPECT_EQ(frame(), "all_zemp");
}

// Anna's three pick tasks in the room where the symbols are introduced, `done` of them complete.
class AboutSymbolsTest : public TipEventsTest {
 protected:
  void play(int done) {
    enter("Photo_of_Three_Girls", "[Cup]\n[Pen]\n[Hat]\n", "[ROOM]\nMustPickItems=Cup, Pen, Hat\n");
    const char* items[] = {"Cup", "Pen", "Hat"};
    for (int i = 0; i < done; ++i) anna().SetItemPicked(id("Photo_of_Three_Girls", items[i]));
  }
};

TEST_F(AboutSymbolsTest, ShowsOnceMoreTasksAreCompleteThanOpen) {
  play(1);
  EXPECT_EQ(frame(), "");
  anna().SetItemPicked(id("Photo_of_Three_Girls", "Pen"));
  EXPECT_EQ(frame(), "about_zemp");
  EXPECT_TRUE(events.IsAboutTipShown());
  EXPECT_EQ(frame(), "");
}

TEST_F(AboutSymbolsTest, ACollectedSymbolBlocksIt) {
  play(3);
  collect("LOGO1");
  EXPECT_EQ(frame(), "first_zemp");
  EXPECT_EQ(frame(), "");
  EXPECT_FALSE(events.IsAboutTipShown());
}

TEST_F(AboutSymbolsTest, OnlyInItsOwnRoom) {
  enter("Hall", "[Cup]\n", "[ROOM]\nMustPickItems=Cup\n");
  anna().SetItemPicked(id("Hall", "Cup"));
  EXPECT_EQ(frame(), "");
}

TEST_F(TipEventsTest, TheDisabledHintButtonAndTheSolveButton) {
  Room& room = hall();
  refuse("30_sec_inaction");
  dialogs.GetPanel().SetResult(PanelHintsDisabledPress);
  EXPECT_EQ(frame(), "");  // the room offers no Solve button
  room.m_flags.isPuzzle = true;
  // No once-only flags: offered on every frame.
  EXPECT_EQ(frame(), "click_disabled_hints");
  EXPECT_EQ(frame(), "click_disabled_hints");
  refuse("click_disabled_hints");
  EXPECT_EQ(frame(), "solve_btn");
  allow("click_disabled_hints");
  dialogs.GetPanel().SetResult(PanelHint);
  EXPECT_EQ(frame(), "solve_btn");
  EXPECT_EQ(frame(), "solve_btn");
}

TEST_F(TipEventsTest, RoomClassTipsComeInTheirOrder) {
  struct Case {
    const char* roomClass;
    std::vector<const char*> refused;
    bool cropShown;
    bool analysingShown;
    bool passed;
    bool solve;
    const char* tip;
  };
  const Case cases[] = {
      {"PhotoCropping", {}, true, true, true, false, "photo_start"},
      {"PhotoCropping", {"photo_start"}, false, false, false, false, ""},
      {"PhotoCropping", {"photo_start"}, true, true, true, false, "photo_crop"},
      {"PhotoCropping", {"photo_start", "photo_crop"}, true, true, true, false, "photo_done"},
      {"PhotoCropping", {"photo_start"}, false, true, false, false, "photo_bad"},
      {"PhotoCropping", {"photo_start", "photo_bad"}, false, true, false, true, "solve_btn"},
      {"PhotoCropping", {"photo_start", "photo_done"}, false, true, true, false, ""},
      {"CakeDecorating", {}, false, false, false, false, "cake_tools"},
      {"CakeDecorating", {"cake_tools"}, false, false, false, false, "cake_colors"},
      {"CakeDecorating", {"cake_tools", "cake_colors"}, false, false, false, false, "cake_spatula"},
      {"CakeDecorating", {"cake_tools", "cake_colors", "cake_spatula"}, false, false, false, true, "solve_btn"},
      {"FlowerArranging", {}, false, false, false, true, "flower_start"},
      {"FlowerArranging", {"flower_start"}, false, false, false, false, ""},
      // The photo dialogs matter only in the photo room.
      {"RoomBase", {}, true, true, true, false, ""},
  };
  Room& room = hall();
  // A photo taken without conditions passes; one not taken does not.
  PhotoCropping::CPhotoTask passedTask, failedTask;
  passedTask.GetPhoto().SetRoom(&room);
  passedTask.GetPhoto().Shot({0, 0, 10, 10});
  for (const Case& c : cases) {
    const std::string label = std::string(c.roomClass) + " -> " + c.tip;
    room.className = c.roomClass;
    room.m_flags.isPuzzle = c.solve;
    for (const char* name : kTips) allow(name);
    refuse("30_sec_inaction");
    for (const char* name : c.refused) refuse(name);
    c.cropShown ? dialogs.GetPhotoCrop().Show() : dialogs.GetPhotoCrop().Hide();
    c.analysingShown ? dialogs.GetPhotoAnalysing().Show() : dialogs.GetPhotoAnalysing().Hide();
    dialogs.GetPhotoAnalysing().SetPhoto(c.passed ? &passedTask : &failedTask);
    EXPECT_EQ(frame(), c.tip) << label;
    EXPECT_EQ(frame(), c.tip) << label << ", the next frame";  // no once-only flag
  }
}

TEST_F(TipEventsTest, WithoutARoomOnlyTheSymbolTipsRemain) {
  investigation.SetCurrentRoom(nullptr);
  ASSERT_TRUE(world.create("Anna", "Anna"));
  world.manager.Reset(false);
  dialogs.GetPanel().SetResult(PanelHintsDisabledPress);
  EXPECT_EQ(frame(20.0f), "");
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
  collect("LOGO3");
  EXPECT_EQ(frame(), "first_zemp");
}

TEST_F(TipEventsTest, ResetClearsTheFlagsAndOnlyTheStateByteIsSaved) {
  hall();
  for (const char* symbol : {"LOGO1", "LOGO2", "LOGO3", "LOGO4"}) collect(symbol);
  EXPECT_EQ(frame(), "first_zemp");
  EXPECT_EQ(frame(), "all_zemp");
  EXPECT_EQ(frame(11.0f), "30_sec_inaction");

  // The state byte is the whole block: one byte in, read back by itself.
  auto loaded = spy_test::saved([](aSerialize::aSerializeUnit& root) {
    uint8_t state = 7;
    aSerialize::serializeValue(root, state);
  });
  events.Serialize(*loaded);
  EXPECT_EQ(events.GetStateByte(), 7);
  EXPECT_TRUE(events.IsFirstTipShown());  // loading leaves the flags to the reset before it

  events.Reset();
  EXPECT_EQ(events.GetStateByte(), 0);
  EXPECT_FALSE(events.IsFirstTipShown());
  EXPECT_FALSE(events.IsAllTipShown());
  EXPECT_FALSE(events.IsInactionTipShown());
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
  EXPECT_EQ(frame(), "first_zemp");

  auto written = spy_test::saved([&](aSerialize::aSerializeUnit& root) { events.Serialize(root); });
  uint8_t state = 9;
  aSerialize::serializeValue(*written, state);
  EXPECT_EQ(state, 0);
}

// No tip opens over a message or a dialog: it waits until that closes, and the time the player spends
// reading it is not idle time.
TEST_F(TipEventsTest, AMessageOrADialogHoldsTheTipsBackUntilItCloses) {
  hall();
  collect("LOGO1");
  CDialogBase* const held[] = {&dialogs.GetDialogMessage(), &dialogs.GetYesNo(), &dialogs.GetSpeakPersonages(),
                               &dialogs.GetWarningMessage()};
  for (CDialogBase* dialog : held) {
    dialog->Init();
    dialog->Show();
    ASSERT_TRUE(dialog->IsVisible());
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(5.0f), "");
    EXPECT_EQ(events.GetInactionTime(), 0.0f);
    dialogs.GetDialogMessage().Update(5.0f);  // the message has slid in before it is closed
    dialog->Hide();
  }
  EXPECT_EQ(frame(), "first_zemp");  // the tip that waited comes once the dialogs have closed
  EXPECT_EQ(frame(9.0f), "");
  EXPECT_EQ(frame(2.0f), "30_sec_inaction");
}

// A case continued counts its idle time afresh: time idled before it was left does not bring the tip at
// once.
TEST_F(TipEventsTest, AContinuedCaseCountsItsIdleTimeAfresh) {
  hall();
  EXPECT_EQ(frame(9.0f), "");
  auto written = spy_test::saved([&](aSerialize::aSerializeUnit& root) { events.Serialize(root); });
  events.Serialize(*written);
  EXPECT_EQ(events.GetInactionTime(), 0.0f);
  EXPECT_EQ(frame(2.0f), "");
  EXPECT_EQ(frame(9.0f), "30_sec_inaction");
}

}  // namespace
