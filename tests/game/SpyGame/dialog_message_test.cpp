/*
 * Tests CDialogMessage as a member of CInGameDialogs. The fixture sets the window to x 100, y 600,
 * 800 × 120 and calls InitAll, and run() steps Update in 0.05 s ticks. A message slides up from
 * the screen's bottom edge in a third of a second, and a timed message slides out after 30 s. The
 * tests also cover repeats of the same text, hiding while sliding, save and load mid-slide, and
 * the difference between HideAll and HideAllWithPanel.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "spy_fixture.h"

namespace {

struct MessageTest : ::testing::Test {
  CInGameDialogs dialogs;
  // This is a reference into dialogs, so it must be declared after dialogs to bind to a
  // constructed object.
  CDialogMessage& message = dialogs.GetDialogMessage();

  void SetUp() override {
    // The window area must be set before InitAll.
    message.SetWindowArea(aRect(100, 600, 800, 120));
    dialogs.InitAll();
  }
  void run(float seconds, float dt = 0.05f) {
    // The 1e-4 slack keeps the float sum from adding an extra tick.
    for (float t = 0.0f; t < seconds - 1e-4f; t += dt) dialogs.Update(dt);
  }
};

}  // namespace

TEST(MessageDialog, ShowAndHideBeforeInitDoNothing) {
  CDialogMessage message;
  // Before Init, ShowMessage is ignored, so the dialog stays hidden and in state 0.
  message.ShowMessage("hello", "Hall");
  EXPECT_FALSE(message.IsVisible());
  EXPECT_EQ(message.GetState(), 0);
}

TEST_F(MessageTest, SlidesUpFromBelowTheScreenInAThirdOfASecond) {
  dialogs.ShowMessage("hello", "Hall", false);
  EXPECT_EQ(message.GetState(), 2);
  EXPECT_EQ(message.GetTextId(), "hello");
  EXPECT_EQ(message.GetGroup(), "Hall");
  EXPECT_EQ(message.GetText(), L"String 'hello' not found!");
  // 1/6 s is half the slide, so y is halfway between the bottom edge 720 (600 + 120) and 600,
  // giving 660.
  dialogs.Update(1.0f / 6.0f);
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideIn);
  EXPECT_EQ(message.GetWindowY(), 660);  // halfway between the bottom edge 720 and 600
  // The extra 0.01 s makes sure the slide completes despite float rounding.
  dialogs.Update(1.0f / 6.0f + 0.01f);
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideStill);
  EXPECT_EQ(message.GetWindowY(), 600);
  // 150 lies inside x 100..900, while 50 lies outside it.
  EXPECT_TRUE(dialogs.IsPointInShownMessage(150, 650));
  EXPECT_FALSE(dialogs.IsPointInShownMessage(50, 650));
}

TEST_F(MessageTest, TheSameTextAgainNeitherResetsTheTextNorRestartsTheSlide) {
  dialogs.ShowMessage("hello", "Hall", false);
  run(0.2f);
  const float progress = message.GetSlideProgress();
  // The same id with a different group is ignored: neither the group nor the slide changes.
  dialogs.ShowMessage("hello", "Other", false);
  EXPECT_EQ(message.GetSlideProgress(), progress);
  EXPECT_EQ(message.GetGroup(), "Hall");
  // A different id restarts the slide from 0.
  dialogs.ShowMessage("other", "Hall", false);
  EXPECT_EQ(message.GetSlideProgress(), 0.0f);
}

TEST_F(MessageTest, TimedMessageSlidesOutAfterThirtySecondsAndTheSameIdOnlyRestartsTheTimer) {
  dialogs.ShowMessage("hello", "Hall", true);
  run(20.0f);
  // Repeating a timed message resets its auto-close time to 30 s without sliding it in again.
  dialogs.ShowMessage("hello", "Hall", true);
  EXPECT_FLOAT_EQ(message.GetAutoCloseTime(), 30.0f);
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideStill);
  run(29.9f);
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideStill);
  // 29.9 + 0.15 passes the 30 s mark, so the message starts sliding out while still visible. Once
  // the slide-out finishes it is hidden and the state is 1.
  run(0.15f);
  EXPECT_EQ(message.GetSlideMode(), CDialogMessage::SlideOut);
  EXPECT_TRUE(message.IsVisible());
  run(0.35f);
  EXPECT_FALSE(message.IsVisible());
  EXPECT_EQ(message.GetState(), 1);
  EXPECT_FALSE(dialogs.IsPointInShownMessage(150, 650));
}

TEST_F(MessageTest, ClickedAwayWhileSlidingInStillCountsAsVisible) {
  dialogs.ShowMessage("hello", "Hall", false);
  // Hide during the slide-in does not take effect at once; the message is still reported visible
  // until the slide completes.
  message.Hide();
  EXPECT_TRUE(message.IsVisible());
  run(0.4f);
  EXPECT_FALSE(message.IsVisible());
}

TEST_F(MessageTest, SavedWhileSlidingResumesTheSlide) {
  dialogs.ShowMessage("hello", "Hall", true);
  run(0.1f);
  // The message is saved 0.1 s into its slide and read back into a second dialog set that was set
  // up the same way.
  auto root = spy_test::saved([&](aSerialize::aSerializeUnit& unit) { message.Serialize(unit, 0); });

  CInGameDialogs other;
  other.GetDialogMessage().SetWindowArea(aRect(100, 600, 800, 120));
  other.InitAll();
  CDialogMessage& loaded = other.GetDialogMessage();
  loaded.Serialize(*root, 0);
  root->endOperation();
  EXPECT_EQ(loaded.GetState(), 2);
  EXPECT_EQ(loaded.GetTextId(), "hello");
  EXPECT_EQ(loaded.GetText(), L"String 'hello' not found!");
  EXPECT_EQ(loaded.GetSlideMode(), CDialogMessage::SlideIn);
  EXPECT_FLOAT_EQ(loaded.GetSlideProgress(), message.GetSlideProgress());
  EXPECT_TRUE(loaded.IsAutoCloseOn());
  // 0.3 s covers the remaining part of the third-second slide, so the message ends still at y 600.
  other.Update(0.3f);
  EXPECT_EQ(loaded.GetSlideMode(), CDialogMessage::SlideStill);
  EXPECT_EQ(loaded.GetWindowY(), 600);
}

TEST_F(MessageTest, HideAllLeavesThePanelAndHideAllWithPanelHidesIt) {
  dialogs.GetPanel().Show();
  dialogs.ShowMessage("hello", "Hall", false);
  run(0.4f);
  // HideAll hides the message but leaves the panel shown; HideAllWithPanel hides the panel as
  // well.
  dialogs.HideAll();
  EXPECT_FALSE(message.IsVisible());
  EXPECT_TRUE(dialogs.GetPanel().IsVisible());
  dialogs.HideAllWithPanel();
  EXPECT_FALSE(dialogs.GetPanel().IsVisible());
}
