#include <gtest/gtest.h>

#include <memory>

#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"
#include "game/SpyGame/Dialogs/DlgFlashPlayer.h"
#include "game/SpyGame/Dialogs/PhotoDialogs.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_fileServer.h"

namespace {

struct PlayersTest : res_test::ResTest {
  std::unique_ptr<testing_support::LogCapture> log;

  void SetUp() override {
    ResTest::SetUp();
    log = std::make_unique<testing_support::LogCapture>();
  }
};

}  // namespace

TEST_F(PlayersTest, AFlashMovieThatCannotLoadIsReportedAndThePlayerStaysHidden) {
  app.fileServer().setAssign("flash", dir.path());
  CDlgFlashPlayer flash;
  EXPECT_FALSE(flash.PlayFlash("intro.swf", "", ""));  // before Init
  flash.Init();
  EXPECT_FALSE(flash.PlayFlash("intro.swf", "", ""));
  EXPECT_FALSE(flash.IsVisible());
  EXPECT_TRUE(log->contains("CDlgFlashPlayer::PlayFlash(). Error play flash 'flash:intro.swf'!")) << log->text();
}

TEST_F(PlayersTest, ClipKeyFramesReadTimesAndMusicAndLogAnUnclosedBracket) {
  const auto frames = CDlgClipsPlayer::ParseKeyFrames("3.5, 10(theme) 20,25(broken");
  ASSERT_EQ(frames.size(), 4u);
  EXPECT_FLOAT_EQ(frames[0].time, 3.5f);
  EXPECT_EQ(frames[1].music, "theme");
  EXPECT_FLOAT_EQ(frames[1].time, 10.0f);
  EXPECT_FLOAT_EQ(frames[2].time, 20.0f);
  EXPECT_FLOAT_EQ(frames[3].time, 25.0f);
  EXPECT_EQ(frames[3].music, "");
  EXPECT_TRUE(log->hasLine("CDlgClipsPlayer::PlayClip. Error in line: 25(broken.")) << log->text();
}

TEST_F(PlayersTest, AClipThatCannotPlayKeepsItsKeyFramesAndLeavesThePlayerHidden) {
  app.fileServer().setAssign("clips", dir.path());
  text("key_frames.ini", "[KeyFrames]\nIntro.clip = 1, 2(music)\n");
  CDlgClipsPlayer clips;
  clips.Init();
  clips.PlayAdvAnim("anim.ini", 2.0f, 0.5f);
  clips.PlayClip("Intro.clip", "", "", 0.3f, true);
  EXPECT_FALSE(clips.IsVisible());
  EXPECT_EQ(clips.GetKeyFrames().size(), 2u);
  EXPECT_FLOAT_EQ(clips.GetLocalMusicVolume(), 0.3f);
  EXPECT_TRUE(clips.GetAnimFile().empty());  // the next clip needs its own animation
}

TEST(PhotoDialogs, ContinueShowsExactlyWhenThePhotoPassed) {
  CDialogPhotoAnalysing analysing;
  analysing.Init();
  analysing.SetPassed(true);
  EXPECT_TRUE(analysing.IsContinueVisible());
  EXPECT_FALSE(analysing.IsSkipVisible());
  analysing.SetPassed(false);
  EXPECT_FALSE(analysing.IsContinueVisible());
  EXPECT_TRUE(analysing.IsTryAgainVisible());
  EXPECT_FALSE(analysing.IsVisible());  // setting the outcome does not show it
}
