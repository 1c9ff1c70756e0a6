/*
 * Covers parsing Flash movie headers and playing them back by the clock. readFlashMovie turns
 * plain or zlib-compressed header bytes from tools::encodeFlashMovie into a FlashMovie, or refuses
 * them with a reason and leaves frameCount at 0. FlashControl loads such bytes from a file written
 * into a TempDir and derives its current frame from the platform clock. ManualClock puts that
 * clock under the test's control for its lifetime, so frame numbers follow exact millisecond
 * steps.
 */
#include "platform/flash.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/clock.h"
#include "support/test_support.h"
#include "video_encoders.h"

namespace {

// The constructor turns manual time on, and the destructor turns it off again so later tests see
// the real clock.
class ManualClock {
 public:
  ManualClock() { plat::useManualClock(true); }
  ~ManualClock() { plat::useManualClock(false); }
  // Milliseconds are scaled by 1,000,000 to the unit advanceManualClock takes.
  static void advanceMs(uint64_t ms) { plat::advanceManualClock(ms * 1000000); }
};

std::string movieFile(testing_support::TempDir& dir, const std::vector<uint8_t>& bytes, const char* name = "m.swf") {
  testing_support::writeFile(dir.file(name), std::string(bytes.begin(), bytes.end()));
  return dir.file(name);
}

TEST(FlashMovie, PlainAndCompressedHeadersGiveTheStageRateAndFrames) {
  for (const bool compressed : {false, true}) {
    SCOPED_TRACE(compressed);
    // Arguments are stage width and height, the raw frame rate, frame count, compression and
    // version; the rate 12 << 8 | 128 is 3200 and is expected back unchanged.
    const std::vector<uint8_t> bytes = tools::encodeFlashMovie(800, 600, 12 << 8 | 128, 300, compressed, 9);
    plat::FlashMovie movie;
    ASSERT_TRUE(plat::readFlashMovie(bytes.data(), bytes.size(), movie));
    EXPECT_EQ(movie.compressed, compressed);
    EXPECT_EQ(movie.version, 9);
    EXPECT_EQ(movie.stageWidth, 800);
    EXPECT_EQ(movie.stageHeight, 600);
    EXPECT_EQ(movie.frameRate, 12 << 8 | 128);
    EXPECT_EQ(movie.frameCount, 300);
    EXPECT_EQ(movie.fileLength, 8u + 9u + 4u + 5u + 300u * 2u + 2u);  // prefix, rectangle, rate and count, tags
  }
}

TEST(FlashMovie, OtherFilesAndCutHeadersAreRefused) {
  const std::vector<uint8_t> plain = tools::encodeFlashMovie(64, 32, 256, 4, false);
  const std::vector<uint8_t> packed = tools::encodeFlashMovie(64, 32, 256, 4, true);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* reason;
  };
  // Both 'Z' and 'C' bodies are refused: 'Z' as an unsupported compression, and a 'C' body that is
  // not valid zlib in the same way as one cut short. The cut lengths stop inside the 8-byte
  // prefix, the rectangle and the frame count.
  const Case cases[] = {
      {"nothing", {}, "not a Flash movie"},
      {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, "not a Flash movie"},
      {"LZMA", {'Z', 'W', 'S', 13, 0, 0, 0, 0, 0, 0}, "LZMA-compressed movies are not supported"},
      {"prefix cut", {plain.begin(), plain.begin() + 6}, "the movie header is cut short"},
      {"rectangle cut", {plain.begin(), plain.begin() + 10}, "the movie header is cut short"},
      {"frame count cut", {plain.begin(), plain.begin() + 15}, "the movie header is cut short"},
      {"compressed body cut", {packed.begin(), packed.begin() + 12}, "the movie header is cut short"},
      {"compressed body damaged", {'C', 'W', 'S', 10, 40, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8}, "the movie header is cut short"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    plat::FlashMovie movie;
    std::string reason;
    EXPECT_FALSE(plat::readFlashMovie(c.bytes.data(), c.bytes.size(), movie, &reason));
    EXPECT_EQ(reason, c.reason);
    EXPECT_EQ(movie.frameCount, 0);
  }
}

TEST(FlashControl, FramesFollowTheClockAndLoop) {
  ManualClock clock;
  testing_support::TempDir dir;
  plat::FlashControl control;
  EXPECT_EQ(control.totalFrames(), 0);
  EXPECT_FALSE(control.isPlaying());
  // Loading starts playback at frame 0; 10 << 8 gives one frame per 100 ms.
  ASSERT_TRUE(control.loadMovie(movieFile(dir, tools::encodeFlashMovie(100, 100, 10 << 8, 20, true))));
  EXPECT_TRUE(control.isPlaying());
  EXPECT_EQ(control.totalFrames(), 20);
  EXPECT_EQ(control.currentFrame(), 0);
  clock.advanceMs(99);
  EXPECT_EQ(control.currentFrame(), 0);
  clock.advanceMs(1);
  EXPECT_EQ(control.currentFrame(), 1);
  clock.advanceMs(1900);
  // 2000 ms is 20 frames, one full round of this 20-frame movie.
  EXPECT_EQ(control.currentFrame(), 0);  // 20 frames: round again
  clock.advanceMs(2550);
  // 4550 ms in total is 45 frames, and 45 mod 20 is 5.
  EXPECT_EQ(control.currentFrame(), 5);
  EXPECT_TRUE(control.isPlaying());
}

TEST(FlashControl, WithoutLoopTheMovieStopsAfterItsLastFrame) {
  ManualClock clock;
  testing_support::TempDir dir;
  plat::FlashControl control;
  ASSERT_TRUE(control.loadMovie(movieFile(dir, tools::encodeFlashMovie(100, 100, 10 << 8, 20, false))));
  control.setLoop(false);
  clock.advanceMs(1950);
  // 1950 ms is frame 19, the last; playback stops once the 20th frame time, 2000 ms, is reached,
  // and the frame stays at 19.
  EXPECT_EQ(control.currentFrame(), 19);
  EXPECT_TRUE(control.isPlaying());
  clock.advanceMs(50);
  EXPECT_FALSE(control.isPlaying());
  clock.advanceMs(5000);
  EXPECT_EQ(control.currentFrame(), 19);
}

TEST(FlashControl, StopHoldsTheFrameAndGotoJumps) {
  ManualClock clock;
  testing_support::TempDir dir;
  plat::FlashControl control;
  ASSERT_TRUE(control.loadMovie(movieFile(dir, tools::encodeFlashMovie(100, 100, 10 << 8, 20, false))));
  clock.advanceMs(350);
  control.stopPlay();
  EXPECT_FALSE(control.isPlaying());
  clock.advanceMs(1000);
  // Stopped at 350 ms, the frame holds at 3.
  EXPECT_EQ(control.currentFrame(), 3);
  control.gotoFrame(15);
  EXPECT_EQ(control.currentFrame(), 15);
  // gotoFrame does not restart playback.
  EXPECT_FALSE(control.isPlaying());
  control.play();
  clock.advanceMs(200);
  // play counts on from the held frame: 15 + 200 ms / 100 ms = 17.
  EXPECT_EQ(control.currentFrame(), 17);
  control.gotoFrame(99);
  // Frame numbers clamp to 0..totalFrames−1.
  EXPECT_EQ(control.currentFrame(), 19);
  control.gotoFrame(-4);
  EXPECT_EQ(control.currentFrame(), 0);
  EXPECT_TRUE(control.isPlaying());
}

TEST(FlashControl, AFailedLoadKeepsTheOldMovie) {
  testing_support::TempDir dir;
  plat::FlashControl control;
  std::string reason;
  EXPECT_FALSE(control.loadMovie(dir.file("missing.swf"), &reason));
  EXPECT_EQ(reason, "the file cannot be opened");
  ASSERT_TRUE(control.loadMovie(movieFile(dir, tools::encodeFlashMovie(100, 50, 10 << 8, 7, true), "a.swf")));
  testing_support::writeFile(dir.file("b.swf"), "GIF89a");
  EXPECT_FALSE(control.loadMovie(dir.file("b.swf"), &reason));
  EXPECT_EQ(reason, "not a Flash movie");
  // The refused GIF leaves the 7-frame, 50-high movie from a.swf in place.
  EXPECT_EQ(control.totalFrames(), 7);
  EXPECT_EQ(control.movie().stageHeight, 50);
}

TEST(FlashControl, ACompressedHeaderIsFoundBehindALargeBody) {
  // Inflating reads only as much of the body as the header needs; a long movie loads all the same.
  testing_support::TempDir dir;
  plat::FlashControl control;
  // 60000 frames of 2 bytes each make the compressed body long.
  ASSERT_TRUE(control.loadMovie(movieFile(dir, tools::encodeFlashMovie(320, 240, 24 << 8, 60000, true))));
  EXPECT_EQ(control.totalFrames(), 60000);
}

}  // namespace
