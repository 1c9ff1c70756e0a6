/*
 * Tests the start-new-game question and the main menu's yes/no question on real windows loaded
 * from a script. Clicks on Timed or Carefree set the profile's carefree mode and answer with state
 * 3, while No answers with state 4 and leaves the mode alone. The remaining tests check the
 * missing-text line, the blink phase and how a highlighted button blends its fifth, glow frame
 * over its face. The result is read back as pixels from a rendered frame.
 */
#include <gtest/gtest.h>

// The fixture adds texts through the locale server.
#include "ox2k/core/a_localeServer.h"
// clang-format off
#include "dialog_window_fixture.h"
// clang-format on
#include "game/SpyGame/Dialogs/DialogStartNewGame.h"
#include "game/SpyGame/Dialogs/MainMenuYesNo.h"
#include "game/player/Profile.h"
#include "ox2k/gfx/a_imageManager.h"

namespace {

using testing_support::hex;
using testing_support::near;

// The button picture: five 20 × 10 frames stacked (normal blue, pushed red, hover green, disabled grey,
// glow white), as the image button slices its state glyphs.
constexpr uint32_t kNormal = 0xFF0000FF, kDisabled = 0xFF404040, kHover = 0xFF00FF00, kPushed = 0xFFFF0000,
                   kGlow = 0xFFFFFFFF;

// Timed at (10, 10), Carefree at (40, 10), No at (70, 10), all 20 × 10.
const char* kQuestion = R"(
window StartNewGame
{
 AreaRect 0 0 256 192
 imagebutton Timed
 {
  AreaRect 10 10 20 10
  Image frames
  GlyphCount 5
 }
 imagebutton Carefree
 {
  AreaRect 40 10 20 10
  Image frames
  GlyphCount 5
 }
 widget No
 {
  AreaRect 70 10 20 10
 }
 statictext text
 {
  AreaRect 10 40 200 20
 }
}
window MainMenuYesNo
{
 AreaRect 0 0 256 192
 widget Yes
 {
  AreaRect 10 100 20 10
 }
 widget No
 {
  AreaRect 40 100 20 10
 }
 statictext text
 {
  AreaRect 10 140 200 20
 }
}
)";

// Every test starts from a fresh "Player" profile and gets it back on teardown, because the dialog
// writes the carefree flag into the shared current profile.
class StartNewGameTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    Profile::Current() = Profile("Player");
    const uint32_t colours[] = {kNormal, kPushed, kHover, kDisabled, kGlow};
    // A 20 × 50 picture in which each 10-row band takes its frame's colour through y / 10, in the
    // order of the GlyphCount 5 slices.
    png("frames.png", picture(20, 50, [&](uint32_t, uint32_t y) { return colours[y / 10]; }));
    res->GetImageManager()->AddFileToTask(dir.path(), "frames.png 8888 8888", "", "");
    res->GetImageManager()->LoadAllTasks();
    loadScript(kQuestion);
  }
  void TearDown() override {
    Profile::Current() = Profile("Player");
    DialogWindowTest::TearDown();
  }

  // Each call makes a new, initialised and shown dialog that lives until dropOwned or the end of
  // the test.
  CDialogStartNewGame& shown() {
    auto& dlg = own<CDialogStartNewGame>();
    dlg.Init();
    dlg.Show();
    return dlg;
  }
  // The middle of the Timed button after a drawing with the mouse at (x, y).
  uint32_t timedAfterDrawing(int x, int y) {
    // Pixel (20, 15) is the middle of Timed, which spans (10..30, 10..20).
    step(x, y);
    render();
    return pixel(20, 15);
  }
};

TEST_F(StartNewGameTest, TimedAndCarefreeSetTheModeAndAnswerStart) {
  struct Case {
    int x;
    bool carefreeBefore, carefreeAfter;
    int32_t state;
  } cases[] = {{20, true, false, 3}, {50, false, true, 3}, {80, true, true, 4}, {80, false, false, 4}};
  for (const Case& c : cases) {
    Profile::Current().carefree = c.carefreeBefore;
    CDialogStartNewGame& dlg = shown();
    click(c.x, 15);
    EXPECT_EQ(dlg.GetState(), c.state) << c.x;
    EXPECT_EQ(Profile::Current().carefree, c.carefreeAfter) << c.x;
    // The dialog is destroyed after each case so the next case's clicks reach a single fresh
    // dialog.
    dropOwned();
  }
}

TEST_F(StartNewGameTest, TheQuestionShowsItsTextOrTheMissingTextLine) {
  addText("new_game_text", "Start again?");
  CDialogStartNewGame& dlg = shown();
  dlg.SetText("new_game_text", "");
  EXPECT_EQ(find("text")->GetText(), L"Start again?");
  // An unknown id shows the "String '…' not found!" line in place of a text.
  dlg.SetText("no_such_text", "");
  EXPECT_EQ(find("text")->GetText(), L"String 'no_such_text' not found!");
}

TEST_F(StartNewGameTest, TheYesNoQuestionShowsItsTextAndAnswers) {
  addText("exit_game_main_menu", "Leave?");
  auto& yesNo = own<CMainMenuYesNo>();
  yesNo.Init();
  EXPECT_FALSE(yesNo.IsVisible());
  yesNo.ShowText("exit_game_main_menu", "");
  EXPECT_TRUE(yesNo.IsVisible());
  EXPECT_EQ(root->GetChild("MainMenuYesNo")->GetChild("text")->GetText(), L"Leave?");
  // (20, 105) is inside Yes and answers 3. (50, 105) is inside No and answers 4.
  click(20, 105);
  EXPECT_EQ(yesNo.GetState(), 3);
  yesNo.ShowText("missing", "");
  EXPECT_EQ(root->GetChild("MainMenuYesNo")->GetChild("text")->GetText(), L"String 'missing' not found!");
  click(50, 105);
  EXPECT_EQ(yesNo.GetState(), 4);
}

// The phase grows by 0.7 a second, but only while the dialog is visible. From 1.4 it steps to 2.1,
// and that restarts it at 0 rather than at 0.1. GlowAlpha rises from 0 at phase 0 to 255 at phase
// 1 and falls back again, so phases 0.5 and 1.5 both give 127.
TEST_F(StartNewGameTest, TheBlinkPhaseGrowsOnlyWhileVisibleAndRestartsAtTwo) {
  auto& dlg = own<CDialogStartNewGame>();
  dlg.Init();
  dlg.Update(1.0f);
  EXPECT_FLOAT_EQ(dlg.GetBlinkPhase(), 0.0f);
  dlg.Show();
  dlg.Update(1.0f);
  EXPECT_FLOAT_EQ(dlg.GetBlinkPhase(), 0.7f);
  dlg.Update(1.0f);
  EXPECT_FLOAT_EQ(dlg.GetBlinkPhase(), 1.4f);
  dlg.Update(1.0f);  // 2.1: restarts
  EXPECT_FLOAT_EQ(dlg.GetBlinkPhase(), 0.0f);
  EXPECT_EQ(CDialogStartNewGame::GlowAlpha(0.5f), 127);
  EXPECT_EQ(CDialogStartNewGame::GlowAlpha(1.0f), 255);
  EXPECT_EQ(CDialogStartNewGame::GlowAlpha(1.5f), 127);
  EXPECT_EQ(CDialogStartNewGame::GlowAlpha(0.0f), 0);
}

// The mouse at (200, 150) is off every button, so Timed shows its normal frame. Lighting only
// Timed and reaching phase 0.5 blends about half of the white glow over the blue, giving
// 0xFF7F7FFF, and phase 1 shows the glow alone.
TEST_F(StartNewGameTest, TheLitButtonGlowsWithItsFifthFrame) {
  CDialogStartNewGame& dlg = shown();
  EXPECT_TRUE(near(timedAfterDrawing(200, 150), kNormal)) << hex(pixel(20, 15));
  dlg.SetHighlight(true, false);
  dlg.Update(0.5f / 0.7f);  // phase 0.5: half the glow over the blue face
  EXPECT_TRUE(near(timedAfterDrawing(200, 150), 0xFF7F7FFF, 3)) << hex(pixel(20, 15));
  EXPECT_TRUE(near(pixel(50, 15), kNormal)) << hex(pixel(50, 15));  // Carefree is not lit
  dlg.Update(0.5f / 0.7f);  // phase 1: the whole glow
  EXPECT_TRUE(near(timedAfterDrawing(200, 150), kGlow, 3)) << hex(pixel(20, 15));
}

// A hovered button shows its hover frame with no glow, while the lit Carefree beside it still
// glows. A disabled button shows grey, and disabling the whole window also keeps the glow off.
TEST_F(StartNewGameTest, NoGlowWhileHoveredOrDisabled) {
  CDialogStartNewGame& dlg = shown();
  dlg.SetHighlight(true, true);
  dlg.Update(1.0f / 0.7f);
  EXPECT_TRUE(near(timedAfterDrawing(20, 15), kHover)) << hex(pixel(20, 15));
  EXPECT_TRUE(near(pixel(50, 15), kGlow, 3)) << hex(pixel(50, 15));  // the other one still glows
  find("Timed")->SetEnabled(false);
  EXPECT_TRUE(near(timedAfterDrawing(200, 150), kDisabled)) << hex(pixel(20, 15));
  find("Timed")->SetEnabled(true);
  find("StartNewGame")->SetEnabled(false);  // disabled through its window
  EXPECT_FALSE(near(timedAfterDrawing(200, 150), kGlow, 3)) << hex(pixel(20, 15));
}

}  // namespace
