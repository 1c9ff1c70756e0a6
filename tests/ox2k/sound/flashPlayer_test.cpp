/*
 * Tests aFlashPlayer on the video fixture, using movies that tools::encodeFlashMovie writes into
 * the test folder at a 400x300 stage with 20 frames by default. Time passes only when a test calls
 * advanceMs, so frame positions are exact: 250 ms lands on frame 2, and a non-looping 20-frame
 * movie ends at 2000 ms. The tests cover loading, buffer sizes and pixel formats, failure logging,
 * painting inside scenes, and nested pausing through PauseAll and the application's services.
 */
#include "ox2k/sound/a_flashPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/pixel_formats.h"
#include "video_fixture.h"

namespace {

class FlashPlayer : public video_test::VideoTest {
 protected:
  // Returns the path of the written movie, which is what LoadMovie expects. A frame count of 0
  // builds the movie that the refusal test expects to fail with "has no frames".
  std::string movie(const std::string& name, uint16_t frames = 20, bool compressed = true) {
    return file(name, tools::encodeFlashMovie(400, 300, 10 << 8, frames, compressed));
  }
  // The manual clock counts a million units per millisecond, so ms is scaled before it is passed
  // on.
  static void advanceMs(uint64_t ms) { plat::advanceManualClock(ms * 1000000); }
};

// LoadMovie sizes the buffers to the requested 200x100, not to the 400x300 stage. The texture may
// be larger than that width, so only a lower bound is checked.
TEST_F(FlashPlayer, LoadMovieSizesTheBuffersAndStartsAtFrameZero) {
  aFlashPlayer player;
  EXPECT_EQ(player.GetTotalFrames(), 0);
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 200, 100));
  EXPECT_EQ(player.GetTotalFrames(), 20);
  EXPECT_EQ(player.GetCurrentFrame(), 0);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.GetWidth(), 200);
  EXPECT_EQ(player.GetHeight(), 100);
  EXPECT_EQ(player.GetBitsPerPixel(), 32);
  ASSERT_NE(player.GetTexture(), nullptr);
  EXPECT_EQ(player.GetTexture()->format(), plat::D3DFMT_A8R8G8B8);
  EXPECT_GE(player.GetTexture()->width(), 200u);
}

// Rebuilding the graph server with both flags false gives 16-bit buffers and an X1R5G5B5 texture
// in place of the 32-bit A8R8G8B8 one.
TEST_F(FlashPlayer, WithoutHiColorTheBuffersAre16Bit) {
  graph.reset();
  make(kWidth, kHeight, false, false);
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 64, 32));
  EXPECT_EQ(player.GetBitsPerPixel(), 16);
  ASSERT_NE(player.GetTexture(), nullptr);
  EXPECT_EQ(player.GetTexture()->format(), plat::D3DFMT_X1R5G5B5);
}

// Each kind of failure logs its own line, and none of them changes the 200x100 size left by the
// earlier successful load.
TEST_F(FlashPlayer, MoviesThatCannotPlayAreRefusedAndTheOldSizeStays) {
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 200, 100));
  EXPECT_FALSE(player.LoadMovie(movie("none.swf", 0), 50, 50));
  EXPECT_TRUE(log->hasLine("aFlashPlayer::LoadMovie - \"" + dir.file("none.swf") + "\" has no frames"));
  EXPECT_EQ(player.GetWidth(), 200);
  EXPECT_EQ(player.GetHeight(), 100);

  const std::vector<uint8_t> whole = tools::encodeFlashMovie(400, 300, 10 << 8, 20, false);
  // Only the first 9 bytes of an uncompressed movie are written, which is too short for the
  // header.
  EXPECT_FALSE(player.LoadMovie(file("cut.swf", {whole.begin(), whole.begin() + 9}), 50, 50));
  EXPECT_TRUE(log->hasLine("aFlashPlayer::LoadMovie - \"" + dir.file("cut.swf") + "\": the movie header is cut short"));
  testing_support::writeFile(dir.file("x.swf"), "not a movie at all");
  EXPECT_FALSE(player.LoadMovie(dir.file("x.swf"), 50, 50));
  EXPECT_TRUE(log->hasLine("aFlashPlayer::LoadMovie - \"" + dir.file("x.swf") + "\": not a Flash movie"));
  // This file is never written, so the not-found message is expected.
  EXPECT_FALSE(player.LoadMovie(dir.file("gone.swf"), 50, 50));
  EXPECT_TRUE(log->hasLine("aFlashPlayer::LoadMovie - file \"" + dir.file("gone.swf") + "\" not found"));
  EXPECT_EQ(player.GetWidth(), 200);
}

// Both a zero width and a width of 20000 fail buffer creation, and the log line reports the size
// as WxH. Draw must then return without a buffer to paint into.
TEST_F(FlashPlayer, BuffersThatCannotBeMadeAreLogged) {
  aFlashPlayer player;
  player.SetSize(0, 10);
  EXPECT_TRUE(log->hasLine("Flashplayer:Failed create bitmap buffer 0x10"));
  player.SetSize(20000, 10);
  EXPECT_TRUE(log->hasLine("Flashplayer:Failed create bitmap buffer 20000x10"));
  player.Draw(0, 0);  // nothing to paint or draw
}

// Shrinking keeps the same texture object. Growing past its width replaces it with one at least
// 300 wide.
TEST_F(FlashPlayer, ALargerTextureIsKept) {
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 200, 100));
  const plat::Texture* first = player.GetTexture();
  player.SetSize(100, 50);
  EXPECT_EQ(player.GetTexture(), first);
  player.SetSize(300, 50);
  EXPECT_GE(player.GetTexture()->width(), 300u);
}

// GetLastPaintedFrame is -1 until the first Draw inside a scene. After 250 ms, a has reached frame
// 2, while b shows frame 7 because PlayFromFrame jumped it there. Each player keeps its own frame
// in the same scene.
TEST_F(FlashPlayer, FramesArePaintedOnlyWhenTheyChange) {
  aFlashPlayer a, b;
  ASSERT_TRUE(a.LoadMovie(movie("a.swf"), 40, 20));
  ASSERT_TRUE(b.LoadMovie(movie("b.swf"), 40, 20));
  EXPECT_EQ(a.GetLastPaintedFrame(), -1);
  ASSERT_TRUE(graph->beginScene());
  a.Draw(0, 0);
  b.Draw(0, 0);  // each player paints its own movie
  graph->endScene();
  EXPECT_EQ(a.GetLastPaintedFrame(), 0);
  EXPECT_EQ(b.GetLastPaintedFrame(), 0);
  advanceMs(250);
  b.PlayFromFrame(7);
  ASSERT_TRUE(graph->beginScene());
  a.Draw(0, 0);
  b.Draw(0, 0);
  graph->endScene();
  EXPECT_EQ(a.GetLastPaintedFrame(), 2);
  EXPECT_EQ(b.GetLastPaintedFrame(), 7);
}

// The generated movie paints nothing opaque. The cleared colour therefore survives inside both
// draws: at (3,3), inside the scaled draw from (2,2) that covers 20x40, and at (12,12), inside the
// full draw from (10,10).
TEST_F(FlashPlayer, TheTransparentMovieDrawsNothingOverTheScene) {
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 40, 20));
  graph->setClearColor(0xFF204060);
  ASSERT_TRUE(graph->beginScene());
  const aRect src(0, 0, 40, 20);
  const plat::Vec2 scale{0.5f, 2.0f};
  player.Draw(2, 2, &src, 0xFFFFFFFF, &scale, 0.3f);
  player.Draw(10, 10);  // no source rectangle: the whole movie
  graph->endScene();
  EXPECT_EQ(pixel(12, 12), 0xFF204060u);
  EXPECT_EQ(pixel(3, 3), 0xFF204060u);
}

// PauseAll(true) adds to every player's pause count, and PauseAll(false) subtracts from it. A
// player plays only when its count is 0. Play sets one player's count to 0 at once, and further
// resumes never push a count below 0.
TEST_F(FlashPlayer, PauseAllNestsAndPlayClearsIt) {
  aFlashPlayer a, b;
  ASSERT_TRUE(a.LoadMovie(movie("a.swf"), 40, 20));
  ASSERT_TRUE(b.LoadMovie(movie("b.swf"), 40, 20));
  aFlashPlayer::PauseAll(true);
  aFlashPlayer::PauseAll(true);
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_EQ(a.GetPauseCount(), 2);
  advanceMs(300);
  EXPECT_EQ(a.GetCurrentFrame(), 0);
  aFlashPlayer::PauseAll(false);
  EXPECT_FALSE(a.IsPlaying());  // still paused once
  b.Play();                     // plays at once and forgets the nesting
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.GetPauseCount(), 0);
  aFlashPlayer::PauseAll(false);
  EXPECT_TRUE(a.IsPlaying());
  EXPECT_TRUE(b.IsPlaying());
  EXPECT_EQ(b.GetPauseCount(), 0);
  aFlashPlayer::PauseAll(false);  // nothing left to resume
  EXPECT_EQ(a.GetPauseCount(), 0);
}

// The application's services table holds flashPauseAll, and calling it reaches every live player.
TEST_F(FlashPlayer, TheApplicationPausesEveryPlayer) {
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 40, 20));
  ASSERT_TRUE(app.services().flashPauseAll);
  app.services().flashPauseAll(true);
  EXPECT_FALSE(player.IsPlaying());
  app.services().flashPauseAll(false);
  EXPECT_TRUE(player.IsPlaying());
}

// With loop off, 20 frames at this movie's rate last 2000 ms. At 1999 ms the player still shows
// frame 19, and 1 ms later it stops.
TEST_F(FlashPlayer, AMovieWithoutLoopEndsAfterItsLength) {
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(movie("a.swf"), 40, 20));
  player.SetLoop(false);
  player.Play();
  advanceMs(1999);
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.GetCurrentFrame(), 19);
  advanceMs(1);
  EXPECT_FALSE(player.IsPlaying());
}

// Without the fixture there is neither an application nor a graph server. The constructor logs
// both, SetSize cannot create a texture, the pixel depth falls back to 16, and Draw leaves the
// frame at 0.
TEST(FlashPlayerAlone, WithoutApplicationOrGraphServerItLogsAndDrawsNothing) {
  testing_support::LogCapture log;
  aFlashPlayer player;
  EXPECT_TRUE(log.hasLine("aFlashPlayer. Error, aApplication object not created!"));
  EXPECT_TRUE(log.hasLine("aFlashPlayer. Error, aGraphServer object not created!"));
  player.SetSize(10, 10);
  EXPECT_TRUE(log.hasLine("Flashplayer:Failed create empty texture 10x10"));
  EXPECT_EQ(player.GetBitsPerPixel(), 16);
  player.Draw(0, 0);
  EXPECT_EQ(player.GetCurrentFrame(), 0);
}

}  // namespace

namespace {

// The demo movie from the game data has 24 frames and an 800-pixel stage. With loop off, it is
// stopped after 2000 ms.
TEST_F(FlashPlayer, TheDemoMovieLoads) {
  aFlashPlayer player;
  ASSERT_TRUE(player.LoadMovie(testing_support::demoDataDir() + "GameData/Language/English/Flash/lighthouse.swf", 800, 600));
  EXPECT_EQ(player.GetTotalFrames(), 24);
  EXPECT_EQ(player.GetControl()->movie().stageWidth, 800);
  player.SetLoop(false);
  advanceMs(2000);
  EXPECT_FALSE(player.IsPlaying());
}

}  // namespace

namespace {

// The factor scales each channel separately: red 0x80 becomes 0x3F and 0xFF becomes 0x7F, green is
// kept, blue goes to 0, and alpha is left unchanged (0xFF and 0x10). Factors of 1 return the
// colour unchanged.
TEST_F(FlashPlayer, DrawColoursGoThroughTheColourFactor) {
  graph->setColorFactor(0.5f, 1.0f, 0.0f, 1.0f);  // red, green, blue, alpha
  EXPECT_EQ(graph->applyColorFactor(0xFF80FF40), 0xFF3FFF00u);
  EXPECT_EQ(graph->applyColorFactor(0x10FFFFFF), 0x107FFF00u);
  graph->setColorFactor(1.0f, 1.0f, 1.0f, 1.0f);
  EXPECT_EQ(graph->applyColorFactor(0xFF80FF40), 0xFF80FF40u);
}

}  // namespace
