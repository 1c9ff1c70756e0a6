// Advanced animations: the file, play lists and their timing, SetFrame, SetReverse, drawing, copies and
// the manager.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "image_fixture.h"
#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/gfx/a_advAnimManager.h"
#include "ox2k/gfx/a_anim.h"
#include "ox2k/gfx/a_imageManager.h"
#include "support/test_support.h"

using advAnim::aAdvAnimBlock;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Frames without texture: they count and play like any other.
const char* kFrames3 = "Frame = (Rect=0 0 8 8)\nFrame = (Rect=8 0 8 8)\nFrame = (Rect=16 0 8 8)\n";
const char* kFrames2 = "Frame = (Rect=0 8 8 8)\nFrame = (Rect=8 8 8 8)\n";

// A of three frames twice at 10 fps, then B of two frames at 5 fps.
std::string twoBlocks(const std::string& general = "", const std::string& play = "A = (Fps=10)(NLoops=2)\nB = (Fps=5)\n") {
  // With the default play list, A shows 3 frames twice at 0.1 s each (0.6 s) and B shows 2 frames
  // at 0.2 s each (0.4 s): 8 frames in 1.0 s, which the timing checks below rely on.
  return "[_General_]\nWidth = 24\nHeight = 16\n" + general + "\n[_Play_]\n" + play + "\n[A]\n" + kFrames3 + "\n[B]\n" +
         kFrames2;
}

class AdvAnimTest : public ::testing::Test {
 protected:
  // Writes the text into the temporary folder and loads it with no image manager and an empty
  // group, so no frame gets a texture; the file name sets GetName.
  aAdvAnim load(const std::string& text, const std::string& name = "anim.ini") {
    writeFile(dir.file(name), text);
    aAdvAnim a;
    EXPECT_TRUE(a.Load(dir.file(name), nullptr, ""));
    return a;
  }
  TempDir dir;
};

// Where the animation stands: entry, block frame, block pass, block direction.
using State = std::tuple<uint32_t, uint32_t, int32_t, bool>;
State stateOf(const aAdvAnim& a) {
  const aAdvAnimBlock* b = a.GetCurrentBlock();
  // With no current block the state falls back to frame 0, pass −1, forward.
  return b ? State{a.GetEntry(), b->currentFrame, b->loopCount, b->backward} : State{a.GetEntry(), 0, -1, false};
}

// Plays in small steps through the first pass of the play list and gives the state at each global frame.
std::map<int32_t, State> statesByFrame(aAdvAnim a) {
  // Works on its own copy. Steps of 0.01 s are shorter than any frame used here (at most 20 fps,
  // 0.05 s), so every global frame is seen. The loop ends once the play list starts its second
  // pass or play stops.
  std::map<int32_t, State> out;
  out[a.GetGlobalFrame()] = stateOf(a);
  for (int i = 0; i < 100000 && a.playing && a.GetLoopCount() == 0; ++i) {
    const int32_t before = a.GetGlobalFrame();
    a.Update(0.01f);
    if (a.GetGlobalFrame() != before && a.GetLoopCount() == 0) {
      // A global frame number met twice in one pass would fail here.
      EXPECT_FALSE(out.count(a.GetGlobalFrame())) << a.GetGlobalFrame();
      out[a.GetGlobalFrame()] = stateOf(a);
    }
  }
  return out;
}

// Records (entry, frame) whenever the shown frame or the block's pass or direction changes.
std::vector<std::pair<uint32_t, uint32_t>> shownFrames(aAdvAnim& a, float step, int maxSteps = 100000) {
  // Keeps only entry and frame, so a new pass or a turn on the same frame shows as a repeated
  // pair.
  std::vector<std::pair<uint32_t, uint32_t>> out;
  State last = stateOf(a);
  out.emplace_back(std::get<0>(last), std::get<1>(last));
  for (int i = 0; i < maxSteps && a.playing; ++i) {
    a.Update(step);
    const State now = stateOf(a);
    if (now != last) out.emplace_back(std::get<0>(now), std::get<1>(now));
    last = now;
  }
  return out;
}

}  // namespace

TEST_F(AdvAnimTest, LoadReadsSettingsPlayListAndTotal) {
  // The name drops only the last extension of "Door.open.ini", and the general key is spelt
  // ShowStoped. B sets no NLoops, so it plays once.
  aAdvAnim a = load(twoBlocks("Speed = 1.5\nNLoops = 3\nPingPong = 1\nPixelIndent = 1\nShowStoped = 1"), "Door.open.ini");
  EXPECT_EQ(a.GetName(), "Door.open");
  EXPECT_EQ(a.GetWidth(), 24);
  EXPECT_EQ(a.GetHeight(), 16);
  EXPECT_FLOAT_EQ(a.GetSpeed(), 1.5f);
  EXPECT_EQ(a.GetLoops(), 3);
  EXPECT_TRUE(a.pingPong);
  EXPECT_TRUE(a.IsPixelIndent());
  EXPECT_TRUE(a.showStopped);
  EXPECT_FALSE(a.IsReverse());
  EXPECT_FALSE(a.playing);  // no AutoStart
  EXPECT_FALSE(a.paused);
  ASSERT_EQ(a.GetPlayList().size(), 2u);
  EXPECT_EQ(a.GetPlayList()[0].block, "A");
  EXPECT_EQ(a.GetPlayList()[0].fps, 10);
  EXPECT_EQ(a.GetPlayList()[0].loops, 2);
  EXPECT_EQ(a.GetPlayList()[1].fps, 5);
  EXPECT_EQ(a.GetPlayList()[1].loops, 1);
  // 3 frames × 2 passes of A, plus B's 2.
  EXPECT_EQ(a.GetTotalFrames(), 8);
  EXPECT_EQ(a.GetBlocks().at("A").owner, &a);
  EXPECT_TRUE(load(twoBlocks("AutoStart = 1")).playing);
}

TEST_F(AdvAnimTest, ParameterStringsAndFrames) {
  aAdvAnim a = load(
      "[_Play_]\n"
      "X = (Fps=25)(NLoops=2)\n"
      "X = junk(Reverse=1)more (PingPong=7)\n"
      "X = (Fps = 12)(NLoops=0)\n"
      "X = (Bogus=3)(Fps=8\n"
      "X = (fps=9)\n"
      "[X]\n"
      "Frame = (Disp=4 -2)(Rect=1 2 64 48)\n"
      "Frame = (Rect=-3 5 7 9)\n"
      "Frame = nothing here\n"
      "Frame = (Disp=7)\n");
  struct Entry {
    int fps, loops;
    bool reverse, pingPong;
  };
  // Unset values default to 30 fps and one pass. Entry 2 takes its options from brackets set among
  // other text and accepts any non-zero PingPong. Entry 3 ignores "Fps = 12", which has spaces
  // around the sign, but keeps NLoops=0. Entry 4 skips the unknown key and the unclosed bracket,
  // and entry 5 ignores the lowercase key.
  const Entry expected[] = {{25, 2, false, false}, {30, 1, true, true}, {30, 0, false, false},
                            {30, 1, false, false}, {30, 1, false, false}};
  ASSERT_EQ(a.GetPlayList().size(), 5u);
  for (size_t i = 0; i < 5; ++i) {
    const aAdvAnim::PlayEntry& e = a.GetPlayList()[i];
    EXPECT_EQ(e.block, "X");
    EXPECT_EQ(e.fps, expected[i].fps) << i;
    EXPECT_EQ(e.loops, expected[i].loops) << i;
    EXPECT_EQ(e.reverse, expected[i].reverse) << i;
    EXPECT_EQ(e.pingPong, expected[i].pingPong) << i;
  }
  // A frame line with no known option still adds a frame with an empty rect. Disp with one number
  // sets dx only, and without an image manager no frame has an image.
  const std::vector<advAnim::aAdvAnimFrame>& f = a.GetBlocks().at("X").frames;
  ASSERT_EQ(f.size(), 4u);
  EXPECT_EQ(f[0].rect, aRect(1, 2, 64, 48));
  EXPECT_EQ(f[0].dx, 4);
  EXPECT_EQ(f[0].dy, -2);
  EXPECT_EQ(f[1].rect, aRect(-3, 5, 7, 9));
  EXPECT_EQ(f[1].dx, 0);
  EXPECT_EQ(f[2].rect, aRect());
  EXPECT_EQ(f[3].dx, 7);
  EXPECT_EQ(f[3].dy, 0);
  EXPECT_FALSE(f[0].image);
  // 4 × 2 + 4 + endless (−1) + 4 + 4
  EXPECT_EQ(a.GetTotalFrames(), 19);
}

TEST_F(AdvAnimTest, MissingFileIsLoggedAndLoadsNothing) {
  aAdvAnim a = load(twoBlocks());
  LogCapture log;
  const std::string path = dir.file("none.ini");
  EXPECT_FALSE(a.Load(path, nullptr, ""));
  EXPECT_TRUE(log.hasLine("aAdvAnim::Load(). File '" + path + "' not exist!"));
  // A failed Load keeps what the earlier Load read, so the total stays 8.
  EXPECT_EQ(a.GetTotalFrames(), 8);
}

TEST_F(AdvAnimTest, PlayListRunsEachBlockAtItsRateAndStops) {
  aAdvAnim a = load(twoBlocks());
  a.Play();
  EXPECT_TRUE(a.playing);
  // 0.59 s is the last tenth of A's second pass: pass 1, frame 2, global frame 3 + 2 = 5. After
  // 0.02 s more, play is 0.01 s into B.
  a.Update(0.59f);
  EXPECT_EQ(stateOf(a), (State{0, 2, 1, false}));
  EXPECT_EQ(a.GetGlobalFrame(), 5);
  a.Update(0.02f);
  EXPECT_EQ(stateOf(a), (State{1, 0, 0, false}));
  EXPECT_EQ(a.GetGlobalFrame(), 6);
  a.Update(0.38f);  // 0.99 s
  EXPECT_TRUE(a.playing);
  EXPECT_EQ(a.GetGlobalFrame(), 7);
  a.Update(0.02f);
  // At 1.01 s B's last 0.2 s frame is over; play stops and stays on that frame.
  EXPECT_FALSE(a.playing);
  EXPECT_EQ(stateOf(a), (State{1, 1, 0, false}));
  EXPECT_EQ(a.GetGlobalFrame(), 7);
}

TEST_F(AdvAnimTest, SpeedScalesTheTimeAndPausedFreezes) {
  aAdvAnim a = load(twoBlocks("Speed = 2"));
  a.Play();
  a.paused = true;
  a.Update(0.3f);
  EXPECT_EQ(a.GetGlobalFrame(), 0);
  a.paused = false;
  // With Speed 2 each step counts double. The paused step counted nothing, 0.49 s plays 0.98 s of
  // the 1.0 s list, and the next 0.02 s plays 0.04 s and ends it.
  a.Update(0.49f);
  EXPECT_TRUE(a.playing);
  EXPECT_EQ(a.GetGlobalFrame(), 7);
  a.Update(0.02f);
  EXPECT_FALSE(a.playing);
}

TEST_F(AdvAnimTest, LargeStepsCarryTheLeftoverAcrossFramesAndBlocks) {
  aAdvAnim a = load(twoBlocks());
  a.Play();
  a.Update(0.75f);  // A takes 0.6 s, B's first frame 0.2 s
  EXPECT_EQ(stateOf(a), (State{1, 0, 0, false}));
  // 0.75 − 0.6 = 0.15 s carries into B's first frame, which lasts 0.2 s.
  EXPECT_NEAR(a.GetCurrentBlock()->time, 0.15f, 1e-5);
}

TEST_F(AdvAnimTest, PingPongListPlaysForwardThenBackwardAndStopsOnTheFirstFrame) {
  aAdvAnim a = load(twoBlocks("PingPong = 1\nNLoops = 2"));
  a.Play();
  // With list PingPong and NLoops 2, the first pass runs A twice and then B forward. The second
  // pass runs B and then A backward, each block's frames reversed, so play ends on global frame 0.
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {0, 0}, {0, 1}, {0, 2}, {0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1},
      {1, 1}, {1, 0}, {0, 2}, {0, 1}, {0, 0}, {0, 2}, {0, 1}, {0, 0}};
  EXPECT_EQ(shownFrames(a, 0.01f), expected);
  EXPECT_FALSE(a.playing);
  EXPECT_EQ(a.GetGlobalFrame(), 0);
}

TEST_F(AdvAnimTest, BlockReverseAndPingPong) {
  aAdvAnim a = load(twoBlocks("", "A = (Fps=10)(NLoops=3)(PingPong=1)\nB = (Fps=10)(Reverse=1)\n"));
  a.Play();
  // A's three passes go forward, backward, forward, and each turn repeats the end frame. B with
  // Reverse starts on its last frame, 1.
  const std::vector<std::pair<uint32_t, uint32_t>> expected = {
      {0, 0}, {0, 1}, {0, 2}, {0, 2}, {0, 1}, {0, 0}, {0, 0}, {0, 1}, {0, 2}, {1, 1}, {1, 0}};
  EXPECT_EQ(shownFrames(a, 0.01f), expected);
}

TEST_F(AdvAnimTest, SetFrameReachesTheStatePlayingReaches) {
  // The configs cover list Reverse, an entry named Gone with no section, reversed and ping-pong
  // blocks, and a negative NLoops.
  const std::string configs[] = {
      twoBlocks(),
      twoBlocks("Reverse = 1"),
      twoBlocks("", "A = (Fps=10)(NLoops=3)(PingPong=1)\nGone = (Fps=3)\nB = (Fps=20)(Reverse=1)(NLoops=2)\n"),
      twoBlocks("Reverse = 1", "A = (Fps=10)(NLoops=3)(PingPong=1)\nB = (Fps=20)(Reverse=1)(NLoops=2)(PingPong=1)\n"),
      twoBlocks("", "B = (Fps=10)(NLoops=4)(PingPong=1)(Reverse=1)\nA = (Fps=10)(NLoops=-2)\n"),
  };
  for (const std::string& config : configs) {
    SCOPED_TRACE(config);
    aAdvAnim a = load(config);
    a.Play();
    const std::map<int32_t, State> states = statesByFrame(a);
    // Playing must reach exactly GetTotalFrames distinct global frames, starting at 0; SetFrame on
    // a copy must then land in the state playing reached.
    ASSERT_EQ(int32_t(states.size()), a.GetTotalFrames());
    EXPECT_EQ(states.begin()->first, 0);
    for (const auto& [n, state] : states) {
      aAdvAnim b = a;
      ASSERT_TRUE(b.SetFrame(uint32_t(n))) << n;
      EXPECT_EQ(b.GetGlobalFrame(), n);
      EXPECT_EQ(stateOf(b), state) << n;
    }
  }
}

TEST_F(AdvAnimTest, SetFrameExamplesAndRefusals) {
  aAdvAnim a = load(twoBlocks());
  EXPECT_FALSE(a.SetFrame(0));  // not playing
  a.Play();
  EXPECT_TRUE(a.SetFrame(5));
  EXPECT_EQ(stateOf(a), (State{0, 2, 1, false}));
  EXPECT_TRUE(a.SetFrame(7));
  EXPECT_EQ(stateOf(a), (State{1, 1, 0, false}));
  // Frame numbers run from 0 to total − 1, so 8 and the largest uint32_t are refused and the
  // position stays where it was.
  EXPECT_FALSE(a.SetFrame(8));
  EXPECT_FALSE(a.SetFrame(0xFFFFFFFFu));
  EXPECT_EQ(a.GetGlobalFrame(), 7);
  // B's last frame lasts 0.2 s, so 0.21 s ends play.
  a.Update(0.21f);
  EXPECT_FALSE(a.playing);

  aAdvAnim endless = load(twoBlocks("", "A = (Fps=10)(NLoops=0)\nB = (Fps=5)\n"));
  // An endless entry counts −1 toward the total, so endless A plus B's 2 gives 1. SetFrame refuses
  // frame 0 when the endless entry comes first but accepts it when B comes first.
  EXPECT_EQ(endless.GetTotalFrames(), 1);
  endless.Play();
  EXPECT_FALSE(endless.SetFrame(0));
  aAdvAnim later = load(twoBlocks("", "B = (Fps=5)\nA = (Fps=10)(NLoops=0)\n"));
  later.Play();
  EXPECT_TRUE(later.SetFrame(0));
}

TEST_F(AdvAnimTest, SetReverseTurnsTheRunningBlock) {
  aAdvAnim a = load(twoBlocks());
  a.Play();
  a.Update(0.13f);  // A frame 1, 0.03 s into it
  ASSERT_EQ(stateOf(a), (State{0, 1, 0, false}));
  a.SetReverse(false);  // same direction: nothing turns
  EXPECT_FALSE(a.GetCurrentBlock()->backward);
  a.SetReverse(true);
  EXPECT_TRUE(a.IsReverse());
  EXPECT_TRUE(a.IsBackward());
  EXPECT_TRUE(a.GetCurrentBlock()->backward);
  // Turning mirrors the time spent in the frame: 0.03 s into a 0.1 s frame becomes 0.07 s.
  EXPECT_NEAR(a.GetCurrentBlock()->time, 0.07f, 1e-5);
  a.SetReverse(true);
  EXPECT_TRUE(a.GetCurrentBlock()->backward);
  // 0.075 s uses up the 0.07 s left and steps backward to frame 0.
  a.Update(0.075f);
  EXPECT_EQ(stateOf(a), (State{0, 0, 0, true}));
  EXPECT_EQ(a.GetGlobalFrame(), 0);
}

TEST_F(AdvAnimTest, HooksAreCalled) {
  struct Counting : aAdvAnim {
    int frames = 0, blocks = 0, loops = 0;
    void OnFrame() override { ++frames; }
    void OnBlock() override { ++blocks; }
    void OnLoop() override { ++loops; }
  };
  Counting c;
  writeFile(dir.file("c.ini"), twoBlocks("NLoops = 2"));
  ASSERT_TRUE(c.Load(dir.file("c.ini"), nullptr, ""));
  c.Play();
  // One 5 s step covers both 1 s passes of the list with NLoops 2, so play has ended by the
  // checks.
  c.Update(5.0f);
  EXPECT_FALSE(c.playing);
  EXPECT_EQ(c.frames, 14);  // seven steps in each pass; a new pass starts its count anew
  EXPECT_EQ(c.blocks, 3);   // B, A again, B
  EXPECT_EQ(c.loops, 2);
}

TEST_F(AdvAnimTest, ListsWithoutFramesStopInsteadOfSpinning) {
  // Empty has a section but no frames and Missing has no section; both add 0 to the total, and
  // NLoops 0 would repeat the list.
  aAdvAnim a = load("[_General_]\nNLoops = 0\n[_Play_]\nEmpty = (Fps=10)\nMissing = (Fps=10)\n[Empty]\n");
  EXPECT_EQ(a.GetTotalFrames(), 0);
  a.Play();
  a.Update(1.0f);
  EXPECT_FALSE(a.playing);
  aAdvAnim none = load("[_General_]\nNLoops = 0\n[_Play_]\nMissing = (Fps=10)\n[A]\n" + std::string(kFrames2));
  none.Play();
  none.Update(1.0f);
  EXPECT_FALSE(none.playing);
}

TEST_F(AdvAnimTest, EntriesWithoutFramesArePassedOver) {
  // Missing and Empty add no frames, so the total is A's 3 plus B's 2. The states at 0 and 3 show
  // entries 1 and 3, with entry 2 skipped.
  aAdvAnim a = load(twoBlocks("", "Missing = (Fps=10)\nA = (Fps=10)\nEmpty = (Fps=1)\nB = (Fps=10)\n") + "\n[Empty]\n");
  EXPECT_EQ(a.GetTotalFrames(), 5);
  a.Play();
  a.Update(0.001f);  // the first entry has nothing to show: the first update passes it over
  const std::map<int32_t, State> states = statesByFrame(a);
  ASSERT_EQ(states.size(), 5u);
  EXPECT_EQ(states.at(0), (State{1, 0, 0, false}));
  EXPECT_EQ(states.at(3), (State{3, 0, 0, false}));
}

TEST_F(AdvAnimTest, HugeLoopCountsKeepTheTotalWithin32Bits) {
  aAdvAnim a = load(twoBlocks("", "A = (Fps=10)(NLoops=2147483647)\nB = (Fps=5)(NLoops=2147483647)\n"));
  // A alone would need 3 × 2147483647 frames, past the 32-bit limit; the total stops at
  // 2147483647.
  EXPECT_EQ(a.GetTotalFrames(), 2147483647);
  a.Play();
  EXPECT_TRUE(a.SetFrame(2147483646u));
  EXPECT_EQ(stateOf(a), (State{0, 0, 715827882, false}));  // 2147483646 = 3 × 715827882
}

TEST_F(AdvAnimTest, NonPositiveFpsHoldsTheFrame) {
  aAdvAnim a = load(twoBlocks("", "A = (Fps=-5)\n"));
  a.Play();
  // A rate of −5 fps never advances the frame, yet the animation keeps playing.
  a.Update(100.0f);
  EXPECT_TRUE(a.playing);
  EXPECT_EQ(stateOf(a), (State{0, 0, 0, false}));
}

TEST_F(AdvAnimTest, CopiesOwnTheirBlocks) {
  aAdvAnim a = load(twoBlocks());
  a.Play();
  // 0.15 s puts A on frame 1. The copy then runs on its own to frame 2 while the original stays,
  // and each copy's blocks point back to that copy.
  a.Update(0.15f);
  aAdvAnim b(a);
  EXPECT_EQ(b.GetBlocks().at("A").owner, &b);
  EXPECT_EQ(stateOf(b), stateOf(a));
  b.Update(0.1f);
  EXPECT_EQ(std::get<1>(stateOf(a)), 1u);
  EXPECT_EQ(std::get<1>(stateOf(b)), 2u);
  const aAdvAnim c(b);
  EXPECT_EQ(c.GetBlocks().at("B").owner, &c);
  EXPECT_EQ(c.GetGlobalFrame(), 2);
}

// ---- with pictures ----

namespace {

// Pixel colours that tell the picture's x and y.
uint32_t gradient(int x, int y) { return 0xFF000000u | uint32_t(x * 4) << 16 | uint32_t(y * 4) << 8 | 0x40; }

class AdvAnimDrawTest : public gfx_test::ImageTest {
 protected:
  void SetUp() override {
    makeScreen();
    const auto colours = [](uint32_t x, uint32_t y) { return gradient(int(x), int(y)); };
    // strip is 48×32 and sheet 200×100. Each texel's colour gives its position through gradient,
    // so the checks below can name texels.
    bmp("strip.bmp", picture(48, 32, colours));
    bmp("sheet.bmp", picture(200, 100, colours));
    images.LoadFile(dir.path(), "strip.bmp 8888 8888", "");
    images.LoadFile(dir.path(), "sheet.bmp 8888 8888", "");
    ASSERT_TRUE(images.HasImage("strip"));
  }
  aImageManager images;
};

}  // namespace

TEST_F(AdvAnimDrawTest, AutoFramesCutTheTextureRowByRow) {
  struct Case {
    std::string general;
    int count;
    std::vector<aRect> rects;
  };
  // Cells step across by Width and then down a row by Height, adding one pixel in each direction
  // with PixelIndent. On the 200×100 sheet, 100×50 cells give four frames whether 4 or 9 are
  // asked. A cell wider than the sheet, a zero size or a zero count gives none.
  const Case cases[] = {
      {"Width = 100\nHeight = 50", 4, {{0, 0, 100, 50}, {100, 0, 100, 50}, {0, 50, 100, 50}, {100, 50, 100, 50}}},
      {"Width = 100\nHeight = 50", 9, {{0, 0, 100, 50}, {100, 0, 100, 50}, {0, 50, 100, 50}, {100, 50, 100, 50}}},
      {"Width = 100\nHeight = 50\nPixelIndent = 1", 9,
       {{0, 0, 100, 50}, {101, 0, 100, 50}, {0, 51, 100, 50}, {101, 51, 100, 50}}},
      {"Width = 80\nHeight = 100", 3, {{0, 0, 80, 100}, {80, 0, 80, 100}, {160, 0, 80, 100}}},
      {"Width = 201\nHeight = 50", 2, {}},
      {"Width = 0\nHeight = 50", 5, {}},
      {"Width = 100\nHeight = 0", 5, {}},
      {"Width = 100\nHeight = 50", 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.general + " / " + std::to_string(c.count));
    writeFile(dir.file("cut.ini"),
              "[_General_]\n" + c.general + "\n[_Play_]\nS = (Fps=1)\n[S]\nTexture = sheet\nAutoFrames = " +
                  std::to_string(c.count) + "\n");
    aAdvAnim a;
    ASSERT_TRUE(a.Load(dir.file("cut.ini"), &images, ""));
    const auto& frames = a.GetBlocks().at("S").frames;
    std::vector<aRect> rects;
    for (const auto& f : frames) {
      rects.push_back(f.rect);
      EXPECT_TRUE(f.image);
      EXPECT_EQ(f.dx, 0);
    }
    EXPECT_EQ(rects, c.rects);
  }
}

TEST_F(AdvAnimDrawTest, MissingTextureIsLoggedAndItsFramesDrawNothing) {
  writeFile(dir.file("m.ini"),
            "[_General_]\nWidth = 16\nHeight = 16\nShowStoped = 1\n[_Play_]\nS = (Fps=1)\n"
            "[S]\nTexture = nope\nFrame = (Rect=0 0 16 16)\nAutoFrames = 2\n");
  aAdvAnim a;
  // The group name Hall appears in the log line. AutoFrames adds nothing without a texture, so
  // only the explicit Frame remains, and ShowStoped lets Draw run while stopped, which leaves the
  // screen black.
  ASSERT_TRUE(a.Load(dir.file("m.ini"), &images, "Hall"));
  EXPECT_TRUE(log->hasLine("aImageManager. Cannot find image: nope : Hall"));
  ASSERT_EQ(a.GetBlocks().at("S").frames.size(), 1u);
  EXPECT_EQ(a.GetPixel(1, 1), 0u);
  ASSERT_TRUE(graph->beginScene());
  a.Draw(plat::Vec2{0, 0});
  graph->endScene();
  EXPECT_EQ(pixel(1, 1), 0xFF000000u);
}

TEST_F(AdvAnimDrawTest, PixelsAndDrawingFollowDisplacementAndMirrors) {
  writeFile(dir.file("d.ini"),
            "[_General_]\nWidth = 40\nHeight = 30\n[_Play_]\nS = (Fps=1)\n"
            "[S]\nTexture = strip\nFrame = (Disp=4 2)(Rect=16 0 16 16)\n");
  aAdvAnim a;
  ASSERT_TRUE(a.Load(dir.file("d.ini"), &images, ""));
  struct Case {
    int x, y, flags;
    uint32_t expected;
  };
  // GetPixel takes area coordinates; the frame sits at (4, 2), so (4, 2) is texel (16, 0). Flag 2
  // mirrors across the 40-wide area, moving the frame to x 40 − 4 − 16 = 20 with its columns
  // reversed. Flag 1 does the same down the 30-high area, to y 30 − 2 − 16 = 12. Points outside
  // the frame give 0.
  const Case cases[] = {
      {4, 2, 0, gradient(16, 0)},   {19, 17, 0, gradient(31, 15)}, {3, 2, 0, 0},  {20, 2, 0, 0},
      {20, 2, 2, gradient(31, 0)},  {35, 2, 2, gradient(16, 0)},   {19, 2, 2, 0},
      {4, 12, 1, gradient(16, 15)}, {4, 27, 1, gradient(16, 0)},   {4, 28, 1, 0},
      {20, 12, 3, gradient(31, 15)},
  };
  for (const Case& c : cases)
    EXPECT_EQ(a.GetPixel(c.x, c.y, c.flags), c.expected) << c.x << "," << c.y << " flags " << c.flags;

  ASSERT_TRUE(graph->beginScene());
  a.Draw(plat::Vec2{5, 5});  // not playing, not ShowStoped: nothing
  graph->endScene();
  EXPECT_EQ(pixel(9, 7), 0xFF000000u);

  a.Play();
  ASSERT_TRUE(graph->beginScene());
  // Drawn at (5, 5), the frame's corner lands on (9, 7).
  a.Draw(plat::Vec2{5, 5});
  graph->endScene();
  EXPECT_TRUE(gfx_test::near(pixel(9, 7), gradient(16, 0))) << gfx_test::hex(pixel(9, 7));
  EXPECT_TRUE(gfx_test::near(pixel(24, 22), gradient(31, 15)));
  EXPECT_EQ(pixel(8, 7), 0xFF000000u);

  ASSERT_TRUE(graph->beginScene());
  // FlipHorizontal places the frame at 5 + 20 = 25 with its columns reversed, matching GetPixel
  // with flag 2.
  a.Draw(plat::Vec2{5, 5}, 0xFFFFFFFF, nullptr, 0.0f, nullptr, aImage::FlipHorizontal);
  graph->endScene();
  EXPECT_TRUE(gfx_test::near(pixel(25, 7), gradient(31, 0))) << gfx_test::hex(pixel(25, 7));
  EXPECT_TRUE(gfx_test::near(pixel(40, 7), gradient(16, 0)));

  const plat::Vec2 twice{2, 2};
  ASSERT_TRUE(graph->beginScene());
  // A scale of 2 also doubles the displacement: the frame begins at (8, 4), and its last texel
  // covers (39, 35).
  a.Draw(plat::Vec2{0, 0}, 0xFFFFFFFF, &twice);
  graph->endScene();
  EXPECT_EQ(pixel(7, 3), 0xFF000000u);
  EXPECT_TRUE(gfx_test::near(pixel(8, 4), gradient(16, 0), 4)) << gfx_test::hex(pixel(8, 4));
  EXPECT_TRUE(gfx_test::near(pixel(39, 35), gradient(31, 15), 4)) << gfx_test::hex(pixel(39, 35));
}

TEST_F(AdvAnimDrawTest, RotationTurnsEveryFrameAboutTheAreaCentre) {
  writeFile(dir.file("r.ini"),
            "[_General_]\nWidth = 32\nHeight = 32\nAutoStart = 1\n[_Play_]\nS = (Fps=1)\n"
            "[S]\nTexture = strip\nFrame = (Disp=16 0)(Rect=0 0 16 16)\n");
  aAdvAnim a;
  ASSERT_TRUE(a.Load(dir.file("r.ini"), &images, ""));
  // Half a turn about the area's centre (16, 16) moves the top-right quarter to the bottom-left.
  ASSERT_TRUE(graph->beginScene());
  a.Draw(plat::Vec2{10, 10}, 0xFFFFFFFF, nullptr, 3.14159265f);
  graph->endScene();
  EXPECT_EQ(pixel(30, 12), 0xFF000000u);
  // The centre of screen pixel (12, 36) is area point (2.5, 26.5). Half a turn about (16, 16)
  // takes it to (29.5, 5.5), which is (13.5, 5.5) inside the frame placed at x 16, so texel (13,
  // 5).
  EXPECT_TRUE(gfx_test::near(pixel(12, 36), gradient(13, 5), 6)) << gfx_test::hex(pixel(12, 36));
}

TEST_F(AdvAnimDrawTest, ManagerLoadsSharesAndLogs) {
  writeFile(dir.file("Anims/walk.ini"),
            "[_General_]\nWidth = 16\nHeight = 16\nAutoStart = 1\n[_Play_]\nS = (Fps=10)(NLoops=0)\n"
            "[S]\nTexture = strip\nAutoFrames = 3\n");
  writeFile(dir.file("Anims/_animations.list"), "walk\nmissing\n");
  aAdvAnimManager manager;
  // Before SetImageManager, LoadFile only logs and loads nothing.
  manager.LoadFile(dir.file("Anims/"), "walk", "");
  EXPECT_TRUE(log->hasLine("aAdvAnimManager::LoadFile(). Class Not Initialized!"));
  EXPECT_FALSE(manager.HasAnimation("walk"));

  manager.SetImageManager(&images);
  manager.LoadList(dir.file("Anims/_animations.list"), "");
  EXPECT_TRUE(log->contains("missing.ini' not exist!"));
  // Names and groups compare without regard to case. A second load of walk in the same group is
  // refused with a log line, but the group Hall takes its own copy.
  EXPECT_TRUE(manager.HasAnimation("WALK"));
  EXPECT_FALSE(manager.HasAnimation("missing"));
  manager.LoadFile(dir.file("Anims/"), "walk", "");
  EXPECT_TRUE(log->hasLine("aAdvAnimManager::LoadFile(). Animation with name \"walk.ini\" already loaded!"));
  manager.LoadFile(dir.file("Anims/"), "walk", "Hall");
  EXPECT_TRUE(manager.HasAnimation("Walk", "hall"));
  EXPECT_EQ(manager.GetFileName("walk"), "walk");

  const std::shared_ptr<aAdvAnim> shared = manager.GetAnimation("walk");
  ASSERT_TRUE(shared);
  // NLoops=0 makes S endless, so the total is −1; AutoFrames 3 on the 48-wide strip gives three
  // 16×16 frames.
  EXPECT_EQ(shared->GetTotalFrames(), -1);
  EXPECT_EQ(shared->GetBlocks().at("S").frames.size(), 3u);
  EXPECT_FALSE(manager.GetAnimation("run", "Hall"));
  EXPECT_TRUE(log->hasLine("aAdvAnimManager. Cannot find animation: run"));

  // A copy keeps playing and drawing after the manager and the image manager let go of their parts.
  aAdvAnim copy = *shared;
  EXPECT_TRUE(manager.Unload("walk", ""));
  // A second Unload of the same name finds nothing.
  EXPECT_FALSE(manager.Unload("walk", ""));
  EXPECT_TRUE(images.Unload("strip.bmp", ""));
  EXPECT_EQ(shared->GetName(), "walk");  // the pointer held here keeps the instance
  // At 10 fps, 0.25 s reaches frame 2, the cell at x 32, which the copy still draws after
  // strip.bmp is unloaded.
  copy.Update(0.25f);
  EXPECT_TRUE(copy.playing);
  EXPECT_EQ(std::get<1>(stateOf(copy)), 2u);
  ASSERT_TRUE(graph->beginScene());
  copy.Draw(plat::Vec2{0, 0});
  graph->endScene();
  EXPECT_TRUE(gfx_test::near(pixel(0, 0), gradient(32, 0))) << gfx_test::hex(pixel(0, 0));
}

TEST_F(AdvAnimDrawTest, TheDemoAnimationsLoadWhole) {
  const std::string folder = testing_support::demoDataDir() + "GameData/Anims/";
  aImageManager demo;
  demo.LoadList(folder + "Images/_images.list", "demo");
  aAdvAnimManager manager;
  manager.SetImageManager(&demo);
  manager.LoadList(folder + "AdvAnims/_animations.list", "demo");
  // No log line from either loader means every listed image and animation was found.
  EXPECT_FALSE(log->contains("aImageManager"));
  EXPECT_FALSE(log->contains("aAdvAnim"));
  const std::shared_ptr<aAdvAnim> beacon = manager.GetAnimation("beacon", "demo");
  ASSERT_TRUE(beacon);
  EXPECT_TRUE(beacon->playing);
  EXPECT_EQ(beacon->GetTotalFrames(), 16);
  for (const auto& [name, block] : beacon->GetBlocks())
    for (const auto& frame : block.frames) EXPECT_TRUE(frame.image && frame.image->hasTexture()) << name;

  const aImage* cursor = demo.GetImage("lens_cursor", "demo");
  ASSERT_NE(cursor, nullptr);
  aAnim lens;
  lens.setFramesFromGrid(cursor, nullptr, 32, 32, 8);
  EXPECT_EQ(lens.getFrameCount(), 8);
  // Frame 7 is the fourth cell of the second row of 32×32 cells, so this grid runs four cells to a
  // row.
  EXPECT_EQ(lens.getFrame(7)->rect, aRect(96, 32, 32, 32));
  EXPECT_EQ(lens.getPixel(0, 0) >> 24, 0u);  // clear around the glass
  EXPECT_EQ(demo.GetImage("gull_flap", "demo")->getWidth(), 6 * 64);
}
