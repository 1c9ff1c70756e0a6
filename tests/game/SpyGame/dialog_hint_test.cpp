/*
 * Tests CDialogHint on the fixture's screen with a 100 × 60 window and an 8-pixel text margin.
 * rest() feeds mouse updates in 0.1 s steps at a fixed point. The tests cover where ShowAt places
 * the window, including clamping to the screen and width handling, and the timing from the resting
 * mouse to showing, fading in and closing.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/DialogHint.h"
#include "game/resources/res_fixture.h"

namespace {

// The screen of the fixture is 256 × 192.
struct HintTest : res_test::ResTest {
  CDialogHint hint;

  void SetUp() override {
    ResTest::SetUp();
    hint.SetWindowArea(aRect(0, 0, 100, 60));
    hint.SetTextMargin(8);
    hint.Init();
  }
  void rest(float seconds, int x, int y) {
    // The 1e-4 slack stops rounding in the float sum from adding a step, so rest(0.4f) makes
    // exactly four updates of 0.1 s.
    for (float t = 0.0f; t < seconds - 1e-4f; t += 0.1f) hint.UpdateWithMouse(0.1f, x, y, false);
  }
};

}  // namespace

TEST_F(HintTest, OpensAboveTheCursorOrBelowItNearTheTop) {
  hint.ShowAt(128, 150, 0, "loc", "");
  EXPECT_TRUE(hint.IsVisible());
  // The window's bottom sits 2 pixels above the cursor: 150 - 60 - 2 = 88.
  EXPECT_EQ(hint.GetPosition().y, 150 - 60 - 2);
  // The window is centred on the cursor: 128 - 100 / 2 = 78.
  EXPECT_EQ(hint.GetPosition().x, 78);
  // No text was loaded, so the locale server returns its not-found text for the id.
  EXPECT_EQ(hint.GetText(), L"String 'loc' not found!");
  hint.ShowAt(128, 10, 0, "loc", "");
  // At y 10 there is no room above the cursor (10 - 62 < 0), so the window opens below it instead.
  EXPECT_EQ(hint.GetPosition().y, 34);
}

TEST_F(HintTest, StaysInsideTheScreenAndKeepsTheScriptWidthAsAMinimum) {
  hint.ShowAt(250, 150, 40, "loc", "");
  EXPECT_EQ(hint.GetPosition().width, 100);
  // Centring at 250 would run past 256, so x is clamped to 256 - 100 = 156.
  EXPECT_EQ(hint.GetPosition().x, 156);  // ends at the screen width
  // A requested width of 120 exceeds the script's 100 and is used. Centring at 5 would give a
  // negative x (5 - 60), so x is clamped to 0.
  hint.ShowAt(5, 150, 120, "loc", "");
  EXPECT_EQ(hint.GetPosition().width, 120);
  EXPECT_EQ(hint.GetPosition().x, 0);
}

TEST_F(HintTest, AppearsAfterHalfASecondOfRestAndNotAgainAtTheSamePlace) {
  rest(0.4f, 50, 50);
  EXPECT_FALSE(hint.ShouldShow(50, 50));
  rest(0.2f, 50, 50);
  ASSERT_TRUE(hint.ShouldShow(50, 50));
  hint.ShowAt(50, 50, 0, "loc", "");
  rest(0.1f, 50, 50);
  // After 0.1 s of being shown, the alpha is halfway into the fade-in.
  EXPECT_FLOAT_EQ(hint.GetAlpha(), 0.5f);
  hint.UpdateWithMouse(0.1f, 51, 50, false);  // the mouse moves: closes at once
  EXPECT_FALSE(hint.IsVisible());
  rest(1.0f, 50, 50);
  // A hint already closed at this point is not offered again, while a point 10 pixels away is.
  EXPECT_FALSE(hint.ShouldShow(50, 50));
  EXPECT_TRUE(hint.ShouldShow(60, 50));
}

TEST_F(HintTest, ClosesOnAButtonOrAfterTwentySeconds) {
  rest(0.6f, 50, 50);
  hint.ShowAt(50, 50, 0, "loc", "");
  hint.UpdateWithMouse(0.1f, 50, 50, true);
  EXPECT_FALSE(hint.IsVisible());
  hint.ShowAt(60, 60, 0, "loc", "");
  // Without mouse movement or a button press, the hint stays visible at 19.9 s and is gone after
  // 20.1 s.
  rest(19.9f, 50, 50);
  EXPECT_TRUE(hint.IsVisible());
  rest(0.2f, 50, 50);
  EXPECT_FALSE(hint.IsVisible());
}
