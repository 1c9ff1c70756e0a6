// Sprites and frame animations: frame lists, ticks, play flags, copies, drawing and the saved state.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "image_fixture.h"
#include "ox2k/core/a_serialize.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_sprite.h"
#include "support/test_support.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

namespace {

// n frames without image, of the given durations (1 when not given).
aAnim framesOf(int n, std::vector<uint16_t> durations = {}) {
  // Frame i sits at x = i × 10, so the frames differ by rectangle though none has an image; frames
  // past the end of durations get a duration of 1.
  aAnim a;
  for (int i = 0; i < n; ++i)
    a.addFrame(i < int(durations.size()) ? durations[i] : 1, nullptr, aRect(int16_t(i * 10), 0, 10, 10));
  return a;
}

// The current frame after each of ticks steps of one frame time; -1 once stopped.
std::vector<int> tickSequence(aAnim& a, int ticks) {
  std::vector<int> out;
  for (int i = 0; i < ticks; ++i) {
    // Each step is exactly one frame time, so with durations of 1 a call moves at most one frame;
    // stopped is read after the update, so the tick that ends a run shows -1 rather than the frame
    // it stopped on.
    a.update(a.getFrameTime());
    out.push_back(a.isStopped() ? -1 : a.getCurrentFrame());
  }
  return out;
}

}  // namespace

// An empty sprite answers zero for every query, neither tick reports a frame change, and
// setLastFrame leaves it at frame 0.
TEST(Sprite, NewSpriteIsEmpty) {
  aSprite s;
  EXPECT_EQ(s.getFrameCount(), 0);
  EXPECT_EQ(s.getCurrentFrame(), 0);
  EXPECT_EQ(s.getTicksLeft(), 0);
  EXPECT_EQ(s.getFrameDuration(), 0);
  EXPECT_EQ(s.getFrameWidth(), 0);
  EXPECT_EQ(s.getFrameHeight(), 0);
  EXPECT_FALSE(s.isLastFrame());
  EXPECT_FALSE(s.nextFrameTick());
  EXPECT_FALSE(s.prevFrameTick());
  EXPECT_EQ(s.getPixel(0, 0), 0u);
  s.setLastFrame();
  EXPECT_EQ(s.getCurrentFrame(), 0);
}

// The first frame added becomes current with its duration as the ticks left; the second frame
// leaves the current frame where it is until setLastFrame moves to it.
TEST(Sprite, AddFrameGoesToTheFirstFrameWithItsDuration) {
  aSprite s;
  s.addFrame(3, nullptr, aRect(0, 0, 8, 6));
  s.addFrame(5, nullptr, aRect(8, 0, 4, 2));
  EXPECT_EQ(s.getFrameCount(), 2);
  EXPECT_EQ(s.getCurrentFrame(), 0);
  EXPECT_EQ(s.getTicksLeft(), 3);
  EXPECT_EQ(s.getFrameWidth(), 8);
  s.setLastFrame();
  EXPECT_EQ(s.getTicksLeft(), 5);
  EXPECT_EQ(s.getFrameHeight(), 2);
  EXPECT_TRUE(s.isLastFrame());
  s.setFirstFrame();
  EXPECT_TRUE(s.isFirstFrame());
  EXPECT_EQ(s.getTicksLeft(), 3);
}

// setFrame(index, ticks) takes ticks as given, or the frame's duration when ticks is 0:
// setFrame(1, 0) gives 4 and setFrame(2, 1) gives 1. An index past the end changes neither frame
// nor ticks.
TEST(Sprite, SetFrameTakesTicksOrTheDurationAndIgnoresFramesPastTheLast) {
  aAnim s = framesOf(3, {2, 4, 6});
  EXPECT_EQ(s.setFrame(1, 0), 1);
  EXPECT_EQ(s.getTicksLeft(), 4);
  EXPECT_EQ(s.setFrame(2, 1), 2);
  EXPECT_EQ(s.getTicksLeft(), 1);
  EXPECT_EQ(s.setFrame(5, 0), 2);  // the last frame's index, nothing changed
  EXPECT_EQ(s.getCurrentFrame(), 2);
  EXPECT_EQ(s.getTicksLeft(), 1);
  aSprite empty;
  EXPECT_EQ(empty.setFrame(0, 0), 0);
}

// Traced with durations {2, 1, 1}: the first tick only counts 2 down to 1, the second moves to
// frame 1, the third to frame 2, and the fourth wraps to frame 0 and reloads its duration of 2.
// With one tick left, prevFrameTick wraps backwards from frame 0 to frame 2.
TEST(Sprite, TicksCountDownAndWrapBothWays) {
  aAnim s = framesOf(3, {2, 1, 1});
  EXPECT_FALSE(s.nextFrameTick());  // 2 → 1
  EXPECT_TRUE(s.nextFrameTick());
  EXPECT_EQ(s.getCurrentFrame(), 1);
  EXPECT_TRUE(s.nextFrameTick());
  EXPECT_TRUE(s.nextFrameTick());
  EXPECT_EQ(s.getCurrentFrame(), 0);
  EXPECT_EQ(s.getTicksLeft(), 2);
  s.setFrame(0, 1);
  EXPECT_TRUE(s.prevFrameTick());
  EXPECT_EQ(s.getCurrentFrame(), 2);
}

// A copy shares the original's frame list and takes its current frame, and getListUsers counts the
// sharers; clearing frames in one user detaches it with an empty list and leaves the other its
// three frames.
TEST(Sprite, CopiesShareTheFramesUntilOneClearsThem) {
  aAnim original = framesOf(3);
  original.setFrame(2, 0);
  aSprite copy(original);
  EXPECT_EQ(original.getListUsers(), 2);
  EXPECT_EQ(copy.getCurrentFrame(), 2);
  copy.clearFrames();
  EXPECT_EQ(copy.getFrameCount(), 0);
  EXPECT_EQ(original.getFrameCount(), 3);
  EXPECT_EQ(original.getListUsers(), 1);
  // A list used by one sprite only is emptied in place.
  original.clearFrames();
  EXPECT_EQ(original.getFrameCount(), 0);
  // Adding to a shared list adds for every user.
  aSprite a;
  // b shares a's still empty list, so the frame b adds is seen through a.
  aSprite b(a);
  b.addFrame(1, nullptr, aRect());
  EXPECT_EQ(a.getFrameCount(), 1);
  const aSprite& same = a;
  a = same;  // self-assignment keeps the list
  EXPECT_EQ(a.getFrameCount(), 1);
}

// A new animation is stopped with a frame time of 0.1 s and Loop as default flags. play copies the
// default flags over the current ones (the setFlags(0) just before is overwritten), keeps the
// current frame and zeroes the elapsed time.
TEST(Anim, DefaultsAndPlay) {
  aAnim a = framesOf(3);
  EXPECT_TRUE(a.isStopped());
  EXPECT_FLOAT_EQ(a.getFrameTime(), 0.1f);
  EXPECT_EQ(a.getDefaultFlags(), aAnim::Loop);
  a.update(1.0f);  // stopped: nothing
  EXPECT_EQ(a.getCurrentFrame(), 0);
  a.setFrame(1, 0);
  a.setDefaultFlags(aAnim::PingPong);
  a.setFlags(0);
  a.play();
  EXPECT_FALSE(a.isStopped());
  EXPECT_EQ(a.getFlags(), aAnim::PingPong);
  EXPECT_EQ(a.getCurrentFrame(), 1);
  EXPECT_FLOAT_EQ(a.getElapsed(), 0.0f);
}

TEST(Anim, FrameSequencesPerFlag) {
  struct Case {
    int flags;
    bool fromLast;
    std::vector<int> expected;  // after each tick; -1 stopped
  };
  // Read on three frames: PingPong from frame 0 gives 1, 2, then holds 2 for the turning tick,
  // then 1, 0 and stops; Reverse runs down from the last frame; with Loop a ping-pong turns at
  // both ends, so each end frame is shown twice in a row.
  const Case cases[] = {
      {0, false, {1, 2, -1, -1}},
      {aAnim::Loop, false, {1, 2, 0, 1, 2, 0}},
      {aAnim::Reverse, true, {1, 0, -1}},
      {aAnim::Loop | aAnim::Reverse, true, {1, 0, 2, 1}},
      {aAnim::PingPong, false, {1, 2, 2, 1, 0, -1, -1}},
      {aAnim::Loop | aAnim::PingPong, false, {1, 2, 2, 1, 0, 0, 1, 2, 2}},
      {aAnim::Reverse | aAnim::PingPong, true, {1, 0, 0, 1, 2, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    aAnim a = framesOf(3);
    // Only the reversed cases start from frame 2, so they have frames to run down through.
    if (c.fromLast) a.setLastFrame();
    a.setDefaultFlags(c.flags);
    a.play();
    EXPECT_EQ(tickSequence(a, int(c.expected.size())), c.expected);
  }
}

TEST(Anim, StoppingKeepsTheFrameItEndedOn) {
  aAnim a = framesOf(3);
  a.setDefaultFlags(aAnim::PingPong);
  a.play();
  // Eight ticks of PingPong on three frames run 1, 2, 2, 1, 0 and then stop, more than enough to
  // end the run.
  tickSequence(a, 8);
  EXPECT_TRUE(a.isStopped());
  EXPECT_EQ(a.getCurrentFrame(), 0);
  EXPECT_EQ(a.getFlags(), aAnim::Reverse);  // the turn without loop cleared ping-pong
}

TEST(Anim, OnceRunsToTheLastFrameAndStopsATickLater) {
  aAnim a = framesOf(3);
  a.setDefaultFlags(0);
  a.play();
  // At 0.1 s a tick, 0.25 s gives two ticks and reaches frame 2 with 0.05 s left over; the next
  // 0.1 s makes 0.15 s, one more tick, and that tick stops the run instead of moving the frame.
  a.update(0.25f);
  EXPECT_EQ(a.getCurrentFrame(), 2);
  EXPECT_FALSE(a.isStopped());
  a.update(0.1f);
  EXPECT_TRUE(a.isStopped());
  EXPECT_EQ(a.getCurrentFrame(), 2);
}

TEST(Anim, LargeStepsAdvanceSeveralFramesAndKeepTheRemainder) {
  aAnim a = framesOf(5, {1, 2, 1, 1, 1});
  a.setFrameTime(0.25f);
  a.play();
  // 1.125 s at 0.25 s a tick is 4.5 ticks; four are taken, frame 1 uses two of them, and the half
  // tick of 0.125 s is kept as elapsed time.
  a.update(1.125f);  // four ticks: 0 → 1, 1 stays, → 2, → 3
  EXPECT_EQ(a.getCurrentFrame(), 3);
  EXPECT_FLOAT_EQ(a.getElapsed(), 0.125f);
  a.update(0.125f);
  // The kept 0.125 s and the new 0.125 s complete the fifth tick, which moves to frame 4 and
  // leaves no elapsed time.
  EXPECT_EQ(a.getCurrentFrame(), 4);
  EXPECT_FLOAT_EQ(a.getElapsed(), 0.0f);
}

// One update takes at most the ticks of 1000 per second (plus one) and drops the time past them, so a
// frame time far under a millisecond cannot hold the frame; slower animations are not touched.
TEST(Anim, OneUpdateTakesAtMostTheTicksOfAThousandPerSecond) {
  struct Case {
    float frameTime;
    int frameAfterHalfASecond;
  };
  // At 1/512 s, 0.5 s is 256 ticks, under the bound, so frame 256 is reached; at 1/1024 s it would
  // be 512 ticks, more than the 501 allowed, so every faster frame time stops at frame 501 and
  // keeps no remainder.
  for (const Case c : {Case{1.0f / 512, 256}, Case{1.0f / 1024, 501}, Case{1e-7f, 501}, Case{1e-30f, 501}}) {
    aAnim a = framesOf(1024);
    a.setFrameTime(c.frameTime);
    a.play();
    a.update(0.5f);
    EXPECT_EQ(a.getCurrentFrame(), c.frameAfterHalfASecond) << c.frameTime;
    EXPECT_FLOAT_EQ(a.getElapsed(), 0.0f) << c.frameTime;
  }
  // The remainder check: after the capped update the elapsed time is 0, so one half tick leaves
  // frame 501 and only the second half tick makes a whole tick.
  aAnim a = framesOf(1024);
  a.setFrameTime(1.0f / 1024);
  a.play();
  a.update(0.5f);
  a.update(1.0f / 2048);  // half a tick: nothing was carried past the bound
  EXPECT_EQ(a.getCurrentFrame(), 501);
  a.update(1.0f / 2048);
  EXPECT_EQ(a.getCurrentFrame(), 502);
}

TEST(Anim, FrameTimeAboveZeroOnly) {
  aAnim a;
  // The capture starts before the calls, so each of the three refusals of 0, a negative value and
  // NaN leaves one log line while the frame time stays 0.1.
  testing_support::LogCapture log;
  for (float bad : {0.0f, -1.0f, std::nanf("")}) EXPECT_THROW(a.setFrameTime(bad), aException);
  EXPECT_FLOAT_EQ(a.getFrameTime(), 0.1f);
  EXPECT_EQ(log.countLines("aAnim::setFrameTime: t>0 (a_anim, line 34)"), 3u);
}

TEST(Anim, CopiesShareFramesCopyTimingAndStartTheirFrameAnew) {
  aAnim a = framesOf(3, {1, 4, 1});
  a.setFrameTime(0.5f);
  a.setDefaultFlags(aAnim::PingPong);
  a.play();
  // At 0.5 s a tick, 0.75 s is one tick (frame 0 lasts one) plus 0.25 s carried; the next 0.5 s
  // makes 0.75 s, one more tick that counts frame 1 down from 4 to 3 and again carries 0.25 s.
  a.update(0.75f);  // frame 1, one of four ticks gone, 0.25 s gathered
  ASSERT_EQ(a.getCurrentFrame(), 1);
  ASSERT_EQ(a.getTicksLeft(), 4);
  a.update(0.5f);
  ASSERT_EQ(a.getTicksLeft(), 3);
  // The copy keeps the frame and all of the timing but restarts the frame's tick count from its
  // duration.
  aAnim b(a);
  EXPECT_EQ(b.getCurrentFrame(), 1);
  EXPECT_EQ(b.getTicksLeft(), 4);  // the frame's full duration
  EXPECT_FLOAT_EQ(b.getFrameTime(), 0.5f);
  EXPECT_FLOAT_EQ(b.getElapsed(), a.getElapsed());
  EXPECT_EQ(b.getFlags(), a.getFlags());
  EXPECT_EQ(b.getDefaultFlags(), aAnim::PingPong);
  EXPECT_FALSE(b.isStopped());
  aAnim c;
  // Assignment joins a's list too, so three animations share it; clearing c detaches only c.
  c = a;
  EXPECT_EQ(c.getFrameCount(), 3);
  EXPECT_EQ(c.getTicksLeft(), 4);
  EXPECT_EQ(a.getListUsers(), 3);
  c.clearFrames();
  EXPECT_EQ(a.getFrameCount(), 3);
}

// ---- the saved state ----

namespace {

// The state is written in a save pass, then the same unit is switched to loading and all its
// remaining bytes are read raw, so the vector holds exactly what serializeAnimState wrote.
std::vector<uint8_t> savedBytes(aAnim& a) {
  aSerializeUnit unit;
  unit.beginSave(true, false);
  serializeAnimState(unit, a);
  unit.endOperation();
  unit.beginLoad(false);
  std::vector<uint8_t> bytes(unit.dataLeft());
  unit.serializeBytes(bytes.data(), bytes.size());
  unit.endOperation();
  return bytes;
}

// A unit in loading mode holding the bytes.
void loadUnit(aSerializeUnit& unit, const std::vector<uint8_t>& bytes) {
  // The bytes are written raw in a save pass and the unit is then left in loading mode, so the
  // next serializeAnimState reads them as a saved state.
  unit.beginSave(true, false);
  std::vector<uint8_t> copy = bytes;
  // An empty record writes nothing, leaving a unit with no data to read.
  if (!copy.empty()) unit.serializeBytes(copy.data(), copy.size());
  unit.endOperation();
  unit.beginLoad(false);
}

// The record has no padding: flags (int32) at 0, frame time (float) at 4, the playing byte at 8
// and the frame (uint16) at 9, each in host byte order through memcpy.
std::vector<uint8_t> record(int32_t flags, float frameTime, uint8_t playing, uint16_t frame) {
  std::vector<uint8_t> out(11);
  std::memcpy(&out[0], &flags, 4);
  std::memcpy(&out[4], &frameTime, 4);
  out[8] = playing;
  std::memcpy(&out[9], &frame, 2);
  return out;
}

}  // namespace

TEST(AnimState, SavesFlagsFrameTimePlayingAndFrameAsElevenBytes) {
  aAnim a = framesOf(4);
  // The flags saved are the default flags, here 5, which play also copies into the current flags.
  a.setDefaultFlags(5);
  a.setFrameTime(0.25f);
  a.play();
  a.setFrame(3, 0);
  const std::vector<uint8_t> bytes = savedBytes(a);
  EXPECT_EQ(bytes, record(5, 0.25f, 1, 3));
}

TEST(AnimState, LoadingPlaysOrStopsAndGoesToTheSavedFrame) {
  for (uint8_t playing : {0, 1}) {
    aAnim a = framesOf(4, {1, 1, 3, 1});
    // Before loading, the animation is stopped with flags 0 and the update does nothing, so any
    // change below comes from the loaded record.
    a.setFlags(0);
    a.update(0.05f);
    aSerializeUnit unit;
    loadUnit(unit, record(aAnim::Reverse, 0.5f, playing, 2));
    serializeAnimState(unit, a);
    unit.endOperation();
    EXPECT_EQ(a.getDefaultFlags(), aAnim::Reverse);
    EXPECT_FLOAT_EQ(a.getFrameTime(), 0.5f);
    EXPECT_EQ(a.isStopped(), playing == 0);
    EXPECT_EQ(a.getFlags(), playing ? aAnim::Reverse : 0);
    EXPECT_EQ(a.getCurrentFrame(), 2);
    // The loaded frame 2 starts with its full duration of 3 ticks.
    EXPECT_EQ(a.getTicksLeft(), 3);
  }
}

TEST(AnimState, RoundTripAndAFramePastTheLastKeepsTheCurrentOne) {
  aAnim a = framesOf(6);
  a.setDefaultFlags(aAnim::Loop | aAnim::PingPong);
  a.setFrameTime(0.04f);
  a.play();
  a.setFrame(4, 0);
  aAnim b = framesOf(6);
  aSerializeUnit unit;
  loadUnit(unit, savedBytes(a));
  serializeAnimState(unit, b);
  EXPECT_EQ(b.getDefaultFlags(), a.getDefaultFlags());
  EXPECT_FLOAT_EQ(b.getFrameTime(), 0.04f);
  EXPECT_FALSE(b.isStopped());
  EXPECT_EQ(b.getCurrentFrame(), 4);

  // Two frames cannot hold the saved frame 4, so loading keeps the current frame 1, as setFrame
  // does for an index past the end.
  aAnim shorter = framesOf(2);
  shorter.setFrame(1, 0);
  aSerializeUnit again;
  loadUnit(again, savedBytes(a));
  serializeAnimState(again, shorter);
  EXPECT_EQ(shorter.getCurrentFrame(), 1);
}

TEST(AnimState, BadFrameTimesAndShortRecordsAreRefusedAndChangeNothing) {
  struct Case {
    std::vector<uint8_t> bytes;
    int code;
  };
  // One byte short of the eleven, so the record stops inside the frame field.
  std::vector<uint8_t> shortRecord = record(1, 0.5f, 1, 0);
  shortRecord.pop_back();
  const Case cases[] = {
      {record(4, 0.0f, 1, 1), aSerialize::ErrBadData},
      {record(4, -0.5f, 1, 1), aSerialize::ErrBadData},
      {record(4, std::nanf(""), 1, 1), aSerialize::ErrBadData},
      {shortRecord, aSerialize::ErrNoData},
      {{}, aSerialize::ErrNoData},
  };
  for (const Case& c : cases) {
    aAnim a = framesOf(3);
    a.setFrameTime(0.2f);
    aSerializeUnit unit;
    loadUnit(unit, c.bytes);
    int code = -1;
    try {
      serializeAnimState(unit, a);
    } catch (const aSerializeException& e) {
      code = e.getCode();
    }
    // Every case throws, and the animation keeps its frame time, its stopped state, the Loop
    // default and frame 0.
    EXPECT_EQ(code, c.code);
    EXPECT_FLOAT_EQ(a.getFrameTime(), 0.2f);
    EXPECT_TRUE(a.isStopped());
    EXPECT_EQ(a.getDefaultFlags(), aAnim::Loop);
    EXPECT_EQ(a.getCurrentFrame(), 0);
    // For short records the unit's data is left whole, so the refusal comes before any field is
    // taken from it.
    if (c.code == aSerialize::ErrNoData) {
      EXPECT_EQ(unit.dataLeft(), c.bytes.size());  // nothing read
    }
  }
}

// ---- frames of images ----

namespace {

// Opaque cells of 16 × 16 pixels in distinct colours, so a pixel tells which frame of a grid it came
// from: the red channel tells the cell's column, the green channel its row.
uint32_t cellColour(int x, int y) { return 0xFF000000u | uint32_t(x / 16 * 40 + 20) << 16 | uint32_t(y / 16 * 40 + 20) << 8; }

// cells writes a BMP painted by cellColour and loads it as an A8R8G8B8 image, making the screen
// first if there is none; a pixel at (20, 5) lies in column 1, row 0, giving red 60 and green 20.
class SpriteTest : public gfx_test::ImageTest {
 protected:
  // A picture of cells, loaded as an A8R8G8B8 image.
  aImage cells(uint32_t w, uint32_t h) {
    if (!graph) makeScreen();
    const std::string path =
        bmp("cells.bmp", picture(w, h, [](uint32_t x, uint32_t y) { return cellColour(int(x), int(y)); }));
    return aImage(path, plat::D3DFMT_A8R8G8B8, plat::D3DFMT_A8R8G8B8);
  }
};

}  // namespace

TEST_F(SpriteTest, GridFramesAreCutLeftToRightTopToBottom) {
  const aImage image = cells(64, 32);
  aSprite s;
  // On a 64 × 32 image, 16 × 16 cells give four frames in the first row; a count of 6 takes two
  // more from the second row, each with a duration of 1.
  s.setFramesFromGrid(&image, nullptr, 16, 16, 6);
  ASSERT_EQ(s.getFrameCount(), 6);
  const aRect expected[] = {{0, 0, 16, 16}, {16, 0, 16, 16}, {32, 0, 16, 16},
                            {48, 0, 16, 16}, {0, 16, 16, 16}, {16, 16, 16, 16}};
  for (uint16_t i = 0; i < 6; ++i) {
    EXPECT_EQ(s.getFrame(i)->rect, expected[i]) << i;
    EXPECT_EQ(s.getFrame(i)->duration, 1);
  }
  const aRect area(16, 8, 40, 100);  // two columns
  // The 40-pixel-wide area holds two 16-pixel columns, so cells of 16 × 8 from (16, 8) run (16,
  // 8), (32, 8), then wrap to (16, 16); cutting makes a new list used by this sprite only.
  s.setFramesFromGrid(&image, &area, 16, 8, 3);
  ASSERT_EQ(s.getFrameCount(), 3);
  EXPECT_EQ(s.getFrame(2)->rect, aRect(16, 16, 16, 8));
  EXPECT_EQ(s.getListUsers(), 1);
}

TEST_F(SpriteTest, GridWithoutImageOrWithEmptyFramesCutsNothing) {
  const aImage image = cells(32, 32);
  const aRect narrow(0, 0, 8, 32);
  struct Case {
    const aImage* image;
    const aRect* area;
    uint16_t w, h;
  };
  // No image, a zero width, a zero height, an area narrower than a cell (8 < 16) and a cell wider
  // than the image (33 > 32).
  const Case cases[] = {{nullptr, nullptr, 16, 16}, {&image, nullptr, 0, 16}, {&image, nullptr, 16, 0},
                        {&image, &narrow, 16, 16}, {&image, nullptr, 33, 16}};
  for (const Case& c : cases) {
    aSprite s;
    s.addFrame(1, &image, aRect(0, 0, 1, 1));
    // Each refusal also drops the frame added just before, so the sprite ends with no frames.
    s.setFramesFromGrid(c.image, c.area, c.w, c.h, 4);
    EXPECT_EQ(s.getFrameCount(), 0) << c.w << "x" << c.h;
  }
}

TEST_F(SpriteTest, SpritePixelsComeFromTheCurrentFrame) {
  const aImage image = cells(64, 32);
  aAnim a;
  a.setFramesFromGrid(&image, nullptr, 16, 16, 8);
  // Frame 5 of a four-column grid is column 1, row 1, at (16, 16), so pixel (3, 3) of the frame is
  // image pixel (19, 19), and (-1, 3) reaches (15, 19) in the cell to its left.
  a.setFrame(5, 0);
  EXPECT_EQ(a.getPixel(3, 3), cellColour(16, 16));
  EXPECT_EQ(a.getPixel(-1, 3), cellColour(0, 16));  // rectangle-relative, not clipped
  aSprite noImage;
  noImage.addFrame(1, nullptr, aRect(0, 0, 4, 4));
  EXPECT_EQ(noImage.getPixel(0, 0), 0u);
}

TEST_F(SpriteTest, SpriteDrawsItsFrameAndAHiddenFrameDrawsNothingButCountsItsTicks) {
  const aImage image = cells(64, 32);
  aAnim a;
  a.setFramesFromGrid(&image, nullptr, 16, 16, 3);
  // The copy shares the list and so sees frame 1 as hidden too, but keeps its own current frame 0.
  a.setFrameHidden(1, true);
  aAnim copy(a);
  a.setFrame(2, 0);
  ASSERT_TRUE(graph->beginScene());
  a.draw(plat::Vec2{4, 6});
  copy.drawInt(30, 20);  // frame 0 of the shared list
  graph->endScene();
  // Frame 2 drawn at (4, 6) covers 4..19 by 6..21 and frame 0 drawn at (30, 20) covers 30..45 by
  // 20..35; x 46 is past the copy's frame, so the black background shows.
  EXPECT_EQ(pixel(4, 6), cellColour(32, 0));
  EXPECT_EQ(pixel(19, 21), cellColour(32, 0));
  EXPECT_EQ(pixel(30, 20), cellColour(0, 0));
  EXPECT_EQ(pixel(45, 35), cellColour(0, 0));
  EXPECT_EQ(pixel(46, 20), 0xFF000000u);

  copy.setFrame(1, 0);
  copy.play();
  ASSERT_TRUE(graph->beginScene());
  copy.drawInt(30, 20);
  graph->endScene();
  EXPECT_EQ(pixel(30, 20), 0xFF000000u);
  // The hidden frame still takes its tick: 0.1 s moves the copy from frame 1 to frame 2.
  copy.update(0.1f);
  EXPECT_EQ(copy.getCurrentFrame(), 2);
}
