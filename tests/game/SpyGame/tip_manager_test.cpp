/*
 * Exercises the tip manager on its own: registering tips, the per-level show and level counters,
 * the balloon's quadrant and area, the fade timer and its clicks, the don't-show toggle, and
 * saving the counters. Each test builds its tips with the fixture's helpers and calls
 * ResetLevelCounters(true) before the first show, because a new record starts with no shows and no
 * levels left. The profile's showTips flag is global, so the fixture sets it on before and after
 * every test.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/SpyGame/Dialogs/TipManager.h"
#include "game/player/Profile.h"
#include "spy_fixture.h"

namespace {

struct TipManagerTest : ::testing::Test {
  testing_support::LogCapture log;
  CTipManager tips;

  // Tests below switch the global flag off, so it is restored on both sides of each test to keep
  // them from affecting one another.
  void SetUp() override { Profile::Current().showTips = true; }
  void TearDown() override { Profile::Current().showTips = true; }

  // Returns a reference into the manager's own record; callers keep it across ResetLevelCounters
  // and show calls and read or change the record through it.
  TipRecord& tip(const std::string& name, int32_t timesPerLevel, int32_t levelsCount) {
    TipRecord& record = tips.AddTip(name);
    record.timesPerLevel = timesPerLevel;
    record.levelsCount = levelsCount;
    return record;
  }
  // Passing −1, −1 places the balloon at the tip's own X and Y instead of a given point.
  bool show(const std::string& name) { return tips.ShowTip(name, -1, -1, L"text"); }
};

}  // namespace

TEST_F(TipManagerTest, NoTipIsKnownUntilOneIsRegistered) {
  tips.Init("gamedata:tips.ini");
  EXPECT_EQ(tips.GetPath(), "gamedata:tips.ini");
  EXPECT_TRUE(tips.GetTips().empty());
  EXPECT_FALSE(show("about_zemp"));
  EXPECT_FALSE(show("about_zemp"));  // asked every frame: logged once
  // countLines counts exact lines, so a second "not defined" message for the repeated ask would
  // fail the test; the log text is printed on failure.
  EXPECT_EQ(log.countLines("CTipManager::FindTip - tip 'about_zemp' not defined"), 1u) << log.text();
  EXPECT_FALSE(tips.IsShown());
}

TEST_F(TipManagerTest, ANewRecordHasTheDefaults) {
  tips.GetTemplate().defaultWidth = 220;
  const TipRecord& record = tips.AddTip("t");
  EXPECT_EQ(record.name, "t");
  EXPECT_EQ(record.enabled, 1);
  EXPECT_EQ(record.quarter, -1);
  EXPECT_EQ(record.width, 220);
  EXPECT_EQ(record.levelsCount, -1);
  EXPECT_EQ(record.timesPerLevel, -1);
  EXPECT_EQ(record.levelsLeft, 0);
  EXPECT_EQ(record.showsLeft, 0);
  EXPECT_EQ(&tips.AddTip("t"), &record);  // the same record again
}

TEST_F(TipManagerTest, TwiceAPerLevelForOneLevelThenNeverAgain) {
  tip("t", 2, 1);
  // With timesPerLevel 2 and levelsCount 1 the reset gives two shows in one level; the third ask
  // in that level fails.
  tips.ResetLevelCounters(true);
  EXPECT_TRUE(show("t"));
  EXPECT_TRUE(tips.IsShown());
  EXPECT_TRUE(show("t"));
  EXPECT_FALSE(show("t"));
  tips.Hide();  // the investigation ends
  EXPECT_FALSE(tips.IsShown());
  EXPECT_EQ(tips.GetTips().at("t").levelsLeft, 0);
  // A further level start finds no levels left, so the tip stays unavailable.
  tips.ResetLevelCounters(false);
  EXPECT_FALSE(show("t"));
}

TEST_F(TipManagerTest, ATipNeverAskedForKeepsItsLevels) {
  tip("asked", 1, 3);
  tip("quiet", 1, 3);
  tips.ResetLevelCounters(true);
  EXPECT_TRUE(show("asked"));
  tips.Hide();
  // After one show and the end of the level: levelsLeft 3 → 2 and showsLeft back to one. "quiet"
  // was never asked, so its three levels stay untouched.
  EXPECT_EQ(tips.GetTips().at("asked").levelsLeft, 2);
  EXPECT_EQ(tips.GetTips().at("asked").showsLeft, 1);
  EXPECT_EQ(tips.GetTips().at("quiet").levelsLeft, 3);
}

TEST_F(TipManagerTest, NegativeLimitsNeverRunOut) {
  tip("t", -1, -1);
  tips.ResetLevelCounters(true);
  for (int i = 0; i < 50; ++i) ASSERT_TRUE(show("t"));
  tips.Hide();
  tips.ResetLevelCounters(false);
  EXPECT_TRUE(show("t"));
}

// The refusals still count as shows: 2 → 1 with tips off, 1 → 0 with the record disabled.
TEST_F(TipManagerTest, WithTipsOffOrTheTipDisabledAShowIsStillUsedUp) {
  TipRecord& record = tip("t", 2, 1);
  tips.ResetLevelCounters(true);
  Profile::Current().showTips = false;
  EXPECT_FALSE(show("t"));
  EXPECT_EQ(record.showsLeft, 1);
  Profile::Current().showTips = true;
  record.enabled = 0;
  EXPECT_FALSE(show("t"));
  EXPECT_EQ(record.showsLeft, 0);
  EXPECT_FALSE(tips.IsShown());
  tips.ResetLevelCounters(true);  // a new game enables it again
  EXPECT_EQ(record.enabled, 1);
  EXPECT_TRUE(show("t"));
}

// Traced: at (600, 500) in quadrant 3, x = 600 + 20 − 200 = 420 and y = 500 − 80 = 420. At (100,
// 384) in quadrant 0, x = 100 − 20 = 80 and y = 384. With quarter 2 at the tip's own (300, 200), x
// = 300 − 20 = 280 and y = 200 − 80 = 120.
TEST_F(TipManagerTest, TheQuadrantComesFromThePointUnlessTheTipFixesIt) {
  tips.GetTemplate().defaultWidth = 200;
  tips.GetTemplate().minHeight = 80;
  tips.GetTemplate().anchorOffset = 20;
  TipRecord& record = tip("t", -1, -1);
  tips.ResetLevelCounters(true);
  ASSERT_TRUE(tips.ShowTip("t", 600, 500, L"x"));
  EXPECT_EQ(tips.GetBalloon().quadrant, 3);  // above and left of the point
  EXPECT_EQ(tips.GetBalloon().area.x, 600 + 20 - 200);
  EXPECT_EQ(tips.GetBalloon().area.y, 500 - 80);
  ASSERT_TRUE(tips.ShowTip("t", 100, 384, L"x"));
  EXPECT_EQ(tips.GetBalloon().quadrant, 0);
  EXPECT_EQ(tips.GetBalloon().area.x, 80);
  EXPECT_EQ(tips.GetBalloon().area.y, 384);
  record.quarter = 2;
  record.x = 300;
  record.y = 200;
  ASSERT_TRUE(show("t"));  // −1, −1: the tip's own point
  EXPECT_EQ(tips.GetBalloon().quadrant, 2);
  EXPECT_EQ(tips.GetBalloon().area.x, 280);
  EXPECT_EQ(tips.GetBalloon().area.y, 120);
  EXPECT_EQ(tips.GetBalloon().text, L"text");
}

TEST_F(TipManagerTest, TheBalloonFadesInAndClosesOnlyWhenAllowed) {
  tips.SetTimes(0.5f, 2.0f);
  tip("t", -1, -1);
  tips.ResetLevelCounters(true);
  ASSERT_TRUE(show("t"));
  // A quarter of a second into a 0.5 s fade-in gives alpha 0.25 / 0.5 = 0.5, read after a further
  // zero-length step.
  tips.Update(0.25f);
  tips.Update(0.0f);
  EXPECT_FLOAT_EQ(tips.GetBalloon().alpha, 0.5f);
  tips.OnClick(false);  // the balloon before FadeTime + CloseAnywhereTime: ignored
  EXPECT_GE(tips.GetTimer(), 0.0f);
  tips.OnClick(true);  // the close button while fading in: fades out from the alpha reached
  EXPECT_FLOAT_EQ(tips.GetTimer(), -0.25f);
  // The timer goes from −0.25 to −0.15, so alpha is 0.15 / 0.5 = 0.3. The next 0.2 s carries it
  // past zero and the balloon hides.
  tips.Update(0.1f);
  EXPECT_NEAR(tips.GetBalloon().alpha, 0.3f, 1e-5f);
  tips.Update(0.2f);
  EXPECT_FALSE(tips.IsShown());
}

TEST_F(TipManagerTest, AClickAnywhereClosesOnceTheCloseAnywhereTimeIsOver) {
  tips.SetTimes(0.5f, 2.0f);
  tip("t", -1, -1);
  tips.ResetLevelCounters(true);
  ASSERT_TRUE(show("t"));
  // Five seconds of steps, but the timer stops at 0.5 + 2.
  for (int i = 0; i < 10; ++i) tips.Update(0.5f);
  EXPECT_FLOAT_EQ(tips.GetTimer(), 2.5f);  // the timer stops at FadeTime + CloseAnywhereTime
  tips.OnClick(false);
  EXPECT_FLOAT_EQ(tips.GetTimer(), -0.5f);
  // The negated timer of −0.5 needs 0.5 s to run out; six steps of 0.1 s pass it.
  for (int i = 0; i < 6; ++i) tips.Update(0.1f);
  EXPECT_FALSE(tips.IsShown());
}

TEST_F(TipManagerTest, TheDontShowBoxTogglesTheSettingAndItsTick) {
  tips.SetTimes(0.5f, 2.0f);
  tip("t", -1, -1);
  tips.ResetLevelCounters(true);
  ASSERT_TRUE(show("t"));
  // The box only acts once the timer is above zero; after one 0.1 s step each click flips both the
  // setting and the tick.
  tips.OnDontShowClicked();  // t = 0: not yet
  EXPECT_TRUE(Profile::Current().showTips);
  tips.Update(0.1f);
  tips.OnDontShowClicked();
  EXPECT_FALSE(Profile::Current().showTips);
  EXPECT_TRUE(tips.GetBalloon().tickShown);
  tips.OnDontShowClicked();
  EXPECT_TRUE(Profile::Current().showTips);
  EXPECT_FALSE(tips.GetBalloon().tickShown);
}

TEST_F(TipManagerTest, TheCountersAreSavedAndUnknownTipsOfASaveAreDropped) {
  tip("kept", 3, 4);
  tip("gone", 1, 1);
  tips.ResetLevelCounters(true);
  ASSERT_TRUE(show("kept"));
  // The first manager writes its state into a unit. A second manager with a different set of
  // records then reads it: "kept" takes the saved 3 − 1 = 2 shows and 4 levels, "other" is absent
  // from the save and keeps its 7, and "gone" is never created.
  auto root = spy_test::saved([&](aSerialize::aSerializeUnit& unit) {
    auto object = tips.beginEntityObject(unit);
    tips.Serialize(*object, 0);
    object->endOperation();
  });
  CTipManager later;
  TipRecord& kept = later.AddTip("kept");
  TipRecord& other = later.AddTip("other");
  other.showsLeft = 7;
  auto object = later.beginEntityObject(*root);
  later.Serialize(*object, 0);
  object->endOperation();
  EXPECT_EQ(kept.showsLeft, 2);
  EXPECT_EQ(kept.levelsLeft, 4);
  EXPECT_EQ(other.showsLeft, 7);
  EXPECT_EQ(later.GetTips().count("gone"), 0u);
}
