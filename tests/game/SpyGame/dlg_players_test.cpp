/*
 * Exercises the Flash player dialog, the clip key-frame parser and the photo analysing dialog.
 * Flash movies are built in memory as minimal headers by flashMovie, written to a temporary folder
 * reached through the "flash" assign, and given skip points through key_frames.ini. The fixture
 * loads one FlashPlayer window script before each test, so the dialog's skip and finish widgets
 * can be found and clicked. Playback is driven directly through the player's frame calls and the
 * dialog's OnSkip and OnFinish, or through clicks on the window.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"
#include "game/SpyGame/Dialogs/DlgFlashPlayer.h"
#include "game/SpyGame/Dialogs/PhotoDialogs.h"
#include "game/SpyGame/Rooms/Puzzles/PhotoTask.h"
#include "spy_fixture.h"
#include "dialog_window_fixture.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/sound/a_flashPlayer.h"

namespace {

// An uncompressed Flash movie header: 800 × 600 stage, frame rate 0 (the movie holds its frame until
// told to go elsewhere) and the frame count.
std::string flashMovie(uint16_t frames) {
  std::vector<uint8_t> bits;  // the stage rectangle: 5-bit field size, then four 16-bit fields in twips
  // Appends the low count bits of value one per element, most significant first; put(16, 5) gives
  // 1, 0, 0, 0, 0.
  auto put = [&bits](uint32_t value, int count) {
    for (int i = count - 1; i >= 0; --i) bits.push_back(static_cast<uint8_t>((value >> i) & 1));
  };
  put(16, 5);
  // Pixels times 20 give twips: 800 becomes 16000 and 600 becomes 12000, both within the 16-bit
  // fields declared just before.
  for (uint32_t twips : {0u, 800u * 20u, 0u, 600u * 20u}) put(twips, 16);
  std::string rect;
  // 5 + 4 × 16 = 69 bits pack into 9 bytes.
  for (size_t i = 0; i < bits.size(); i += 8) {
    uint8_t byte = 0;
    // The last byte holds only 5 real bits; the 3 missing ones are filled with zeros so the
    // rectangle ends on a byte boundary.
    for (size_t j = 0; j < 8; ++j) byte = static_cast<uint8_t>(byte << 1 | (i + j < bits.size() ? bits[i + j] : 0));
    rect.push_back(static_cast<char>(byte));
  }
  // The two zero bytes are the frame rate; the frame count follows low byte first, so 300 is
  // stored as 0x2C, 0x01.
  const std::string body = rect + std::string("\0\0", 2) + std::string(1, char(frames & 0xFF)) +
                           std::string(1, char(frames >> 8));
  // The length counts the 8 header bytes themselves as well: 8 + 9 + 2 + 2 = 21 for this body.
  const uint32_t length = static_cast<uint32_t>(8 + body.size());
  std::string movie = "FWS";
  movie.push_back(8);
  for (int i = 0; i < 4; ++i) movie.push_back(static_cast<char>((length >> (8 * i)) & 0xFF));
  return movie + body;
}

struct PlayersTest : dialog_test::DialogWindowTest {
  void SetUp() override {
    DialogWindowTest::SetUp();
    // The window starts hidden, and the test of the window's buttons clicks at (170, 140) and
    // (120, 140), expecting to hit skip and finish.
    loadScript("window FlashPlayer\n{\n AreaRect 16 12 200 150\n Visible false\n"
               " widget FlashRender\n {\n  AreaRect 0 0 200 150\n }\n"
               " widget skip\n {\n  AreaRect 150 120 40 20\n }\n"
               " widget finish\n {\n  AreaRect 100 120 40 20\n }\n}\n");
  }
};

}  // namespace

TEST_F(PlayersTest, AFlashMovieThatCannotLoadIsReportedAndThePlayerStaysHidden) {
  // With the assign set, "intro.swf" is looked up as flash:intro.swf in the temporary folder, the
  // name the error line reports.
  app.fileServer().setAssign("flash", dir.path());
  CDlgFlashPlayer flash;
  EXPECT_FALSE(flash.PlayFlash("intro.swf", "", ""));  // before Init
  flash.Init();
  // After Init the call still fails, because no file was written; the failure is logged and the
  // window is not shown.
  EXPECT_FALSE(flash.PlayFlash("intro.swf", "", ""));
  EXPECT_FALSE(flash.IsVisible());
  EXPECT_TRUE(log->contains("CDlgFlashPlayer::PlayFlash(). Error play flash 'flash:intro.swf'!")) << log->text();
}

TEST_F(PlayersTest, SkipGoesToTheNextKeyFrameAndClosesAfterTheLast) {
  app.fileServer().setAssign("flash", dir.path());
  testing_support::writeFile(dir.file("intro.swf"), flashMovie(300));
  // The frames are listed out of order, and the player keeps them as the sorted set {100, 250}.
  text("key_frames.ini", "[KeyFrames]\nintro.swf = 250, 100\nplain.swf = 100, 400\n");
  CDlgFlashPlayer flash;
  flash.Init();
  ASSERT_TRUE(flash.PlayFlash("intro.swf", "", ""));
  EXPECT_TRUE(flash.IsVisible());
  EXPECT_TRUE(flash.IsSkipVisible());
  EXPECT_EQ(flash.GetKeyFrames(), (std::set<int32_t>{100, 250}));
  flash.GetPlayer()->PlayFromFrame(40);
  // Skip jumps to the first key frame after the current one: from 40 to 100, from 120 to 250. From
  // 250 none is left, so the movie closes.
  flash.OnSkip();
  EXPECT_EQ(flash.GetPlayer()->GetCurrentFrame(), 100);
  flash.GetPlayer()->PlayFromFrame(120);
  flash.OnSkip();
  EXPECT_EQ(flash.GetPlayer()->GetCurrentFrame(), 250);
  flash.OnSkip();
  EXPECT_FALSE(flash.IsVisible());
  EXPECT_EQ(flash.GetPlayer(), nullptr);  // the movie closed

  testing_support::writeFile(dir.file("plain.swf"), flashMovie(300));
  ASSERT_TRUE(flash.PlayFlash("plain.swf", "", ""));
  flash.GetPlayer()->PlayFromFrame(150);
  // After 150 the next key frame of plain.swf is 400, beyond its 300 frames; the jump is refused
  // and logged, and the player stays open until OnFinish.
  flash.OnSkip();
  EXPECT_TRUE(log->hasLine("Error jump to non-existent frame 400 in flash!")) << log->text();
  EXPECT_TRUE(flash.IsVisible());
  flash.OnFinish();
  EXPECT_FALSE(flash.IsVisible());

  testing_support::writeFile(dir.file("bare.swf"), flashMovie(300));
  ASSERT_TRUE(flash.PlayFlash("bare.swf", "", ""));
  EXPECT_FALSE(flash.IsSkipVisible());  // no key frames: no skip button
  EXPECT_FALSE(find("skip")->IsVisible());
}

TEST_F(PlayersTest, ButtonsOfTheWindowSkipAndFinish) {
  app.fileServer().setAssign("flash", dir.path());
  testing_support::writeFile(dir.file("intro.swf"), flashMovie(300));
  text("key_frames.ini", "[KeyFrames]\nintro.swf = 100\n");
  CDlgFlashPlayer flash;
  flash.Init();
  ASSERT_TRUE(flash.PlayFlash("intro.swf", "", ""));
  EXPECT_TRUE(find("FlashPlayer")->IsVisible());
  EXPECT_TRUE(find("skip")->IsVisible());
  click(170, 140);  // skip
  EXPECT_EQ(flash.GetPlayer()->GetCurrentFrame(), 100);
  click(120, 140);  // finish
  EXPECT_FALSE(flash.IsVisible());
  EXPECT_FALSE(find("FlashPlayer")->IsVisible());
}

TEST_F(PlayersTest, ClipKeyFramesReadTimesAndMusicAndLogAnUnclosedBracket) {
  // Entries are split at commas or spaces, and a bracket after a time names its music. "25(broken"
  // has no closing bracket, so its time is kept with no music and the line is logged.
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

TEST(PhotoDialogs, ContinueShowsExactlyWhenThePhotoPassed) {
  CDialogPhotoAnalysing analysing;
  analysing.Init();
  // A photo taken without conditions passes; one not taken does not.
  spy_test::TestRoom room("Hall", false);
  PhotoCropping::CPhotoTask passed, failed;
  passed.GetPhoto().SetRoom(&room);
  // A 10 × 10 shot with no conditions to meet, so this photo passes, while the photo that was
  // never taken fails.
  passed.GetPhoto().Shot({0, 0, 10, 10});
  // SetPhoto picks the buttons from the outcome and marks a passed task completed; a failed photo
  // offers Try again instead of Continue.
  analysing.SetPhoto(&passed);
  EXPECT_TRUE(analysing.IsContinueVisible());
  EXPECT_FALSE(analysing.IsSkipVisible());
  EXPECT_TRUE(passed.IsCompletedFlag());
  analysing.SetPhoto(&failed);
  EXPECT_FALSE(analysing.IsContinueVisible());
  EXPECT_TRUE(analysing.IsTryAgainVisible());
  EXPECT_FALSE(analysing.IsVisible());  // setting the outcome does not show it
}
