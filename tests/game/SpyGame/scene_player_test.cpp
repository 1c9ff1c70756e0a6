/*
 * Tests ScenePlayer on comic pages written as files named after the scene with "_p" and a page
 * number plus ".jpg" in a temporary directory. They check how many pages count, which buttons
 * show, and how the picture and buttons fade over time. Each test writes page files with pages(),
 * starts the scene with play(), then drives time through UpdateWithInput, which takes a frame time
 * and an input flag. Page and fade changes only show up after such an update.
 */
#include <gtest/gtest.h>

#include <memory>

#include "game/SpyGame/Dialogs/ScenePlayer.h"
#include "game/resources/res_fixture.h"

namespace {

// log captures logged lines from SetUp onward, and the player is initialised before every test.
struct ScenePlayerTest : res_test::ResTest {
  std::unique_ptr<testing_support::LogCapture> log;
  ScenePlayer player;

  void SetUp() override {
    ResTest::SetUp();
    log = std::make_unique<testing_support::LogCapture>();
    player.Init();
  }
  void pages(std::initializer_list<int> numbers) {
    for (int n : numbers) testing_support::writeFile(dir.file("Comic_p" + std::to_string(n) + ".jpg"), "jpg");
  }
  // The last two arguments are empty strings in every test here.
  void play(bool skippable = true) { player.PlayScene(dir.path(), "Comic", skippable, "", ""); }
};

}  // namespace

TEST_F(ScenePlayerTest, PagesCountUpToTheFirstMissingFile) {
  // Page 3 is missing, so counting stops at 2 and page 4 is never reached.
  pages({1, 2, 4});
  play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.GetPageCount(), 2);
  EXPECT_EQ(player.GetPageFileName(0), dir.path() + "Comic_p1.jpg");
}

TEST_F(ScenePlayerTest, AComicWithoutPagesLogsAndDoesNotPlay) {
  play();
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_TRUE(log->hasLine("ScenePlayer::PlayScene - scene 'Comic' has 0 pages!")) << log->text();
}

TEST_F(ScenePlayerTest, AOnePageComicShowsOnlyFinish) {
  pages({1});
  play();
  // With a single page, only the Finish button shows.
  EXPECT_TRUE(player.IsButtonVisible(ScenePlayer::Finish));
  EXPECT_FALSE(player.IsButtonVisible(ScenePlayer::Skip));
  EXPECT_FALSE(player.IsButtonVisible(ScenePlayer::Prev));
  EXPECT_FALSE(player.IsButtonVisible(ScenePlayer::Next));
  // OnSkip ends the scene here, acting as Finish.
  player.OnSkip();  // finish
  EXPECT_FALSE(player.IsPlaying());
}

TEST_F(ScenePlayerTest, PagesFadeInAndNextIsIgnoredWhileFading) {
  pages({1, 2, 3});
  play();
  // Fade-in takes 0.5 s and fade-out 0.25 s. After the loading frame, 0.25 s gives alpha 0.25 /
  // 0.5 = 0.5.
  player.SetFadeTimes(0.5f, 0.25f);
  player.UpdateWithInput(0.1f, false);  // the first page is loaded at alpha 0
  EXPECT_EQ(player.GetShownPage(), 0);
  EXPECT_EQ(player.GetPictureFile(), dir.path() + "Comic_p1.jpg");
  player.UpdateWithInput(0.25f, false);
  EXPECT_FLOAT_EQ(player.GetPictureAlpha(), 0.5f);
  // A page request while the picture is below full alpha is dropped, so the target stays 0.
  player.OnPageButton(1);  // still fading in: ignored
  EXPECT_EQ(player.GetTargetPage(), 0);
  player.UpdateWithInput(0.25f, false);
  ASSERT_FLOAT_EQ(player.GetPictureAlpha(), 1.0f);
  player.OnPageButton(1);
  EXPECT_EQ(player.GetTargetPage(), 1);
  // Half the 0.25 s fade-out brings alpha down to 0.5, and page 0 stays on screen until the
  // fade-out ends.
  player.UpdateWithInput(0.125f, false);
  EXPECT_FLOAT_EQ(player.GetPictureAlpha(), 0.5f);
  EXPECT_EQ(player.GetShownPage(), 0);
  player.UpdateWithInput(0.125f, false);
  EXPECT_EQ(player.GetShownPage(), 1);
  EXPECT_TRUE(player.IsButtonVisible(ScenePlayer::Prev));
  EXPECT_TRUE(player.IsButtonVisible(ScenePlayer::Next));
}

TEST_F(ScenePlayerTest, WithoutFadeTimesAPageChangesInOneFrameAndButtonsFadeAfterTwoIdleSeconds) {
  pages({1, 2});
  play(false);
  player.UpdateWithInput(0.1f, false);
  player.UpdateWithInput(0.1f, false);
  EXPECT_FLOAT_EQ(player.GetPictureAlpha(), 1.0f);
  EXPECT_FALSE(player.IsButtonVisible(ScenePlayer::Skip));  // not skippable
  // The timer counts on from −1 (the page change) when there is no fade-in.
  for (int i = 0; i < 25; ++i) player.UpdateWithInput(0.1f, false);
  EXPECT_FLOAT_EQ(player.GetButtonAlpha(ScenePlayer::Next), 1.0f);
  for (int i = 0; i < 10; ++i) player.UpdateWithInput(0.1f, false);
  EXPECT_LT(player.GetButtonAlpha(ScenePlayer::Next), 0.5f);
  player.UpdateWithInput(0.1f, true);  // any input: the timer restarts and the buttons come back
  EXPECT_EQ(player.GetButtonTimer(), 0.0f);
  player.OnPageButton(1);
  player.UpdateWithInput(0.01f, false);
  EXPECT_EQ(player.GetShownPage(), 1);
  EXPECT_TRUE(player.IsButtonVisible(ScenePlayer::Finish));
  EXPECT_FALSE(player.IsButtonVisible(ScenePlayer::Next));
  // Next is hidden on the last page, but its alpha is back at 1 because the input restarted the
  // timer.
  EXPECT_FLOAT_EQ(player.GetButtonAlpha(ScenePlayer::Next), 1.0f);
}

TEST_F(ScenePlayerTest, PageNamesOfAnyLengthAreKeptWhole) {
  // A file named like the first 259 characters of every page name: a name cut to that length would
  // find it for every page and never stop counting.
  const std::string scene(300 - dir.path().size(), 's');
  testing_support::writeFile((dir.path() + scene).substr(0, 259), "jpg");
  player.PlayScene(dir.path(), scene, true, "", "");
  // The page name keeps its full length, well past the 259-character file.
  EXPECT_EQ(player.GetPageFileName(1), dir.path() + scene + "_p2.jpg");
  EXPECT_FALSE(player.IsPlaying());  // the file layer opens no path that long
  EXPECT_EQ(player.GetPageCount(), 0);
}
