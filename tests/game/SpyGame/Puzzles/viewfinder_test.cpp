// The camera viewfinder: the zoom-in, flight and focusing swing, the shot with its capture and flash,
// drawing by state, the keys it reads and its save block with the image pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/SpyGame/Rooms/Puzzles/ViewFinder.h"
#include "game/resources/res_fixture.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "support/input_events.h"

namespace {

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

// Each test gets its own input server, made after the resource setup and dropped before the
// resource teardown, so its lifetime nests inside the base fixture's.
class ViewFinderTest : public res_test::ResTest {
 protected:
  void SetUp() override {
    ResTest::SetUp();
    input = std::make_unique<aInputServer>();
  }
  void TearDown() override {
    input.reset();
    ResTest::TearDown();
  }

  // A finder reset on the whole screen, aiming at (100, 60, 40, 30) from (10, 20).
  void aim(CViewFinder& finder, float moveTime = 1.5f, uint32_t cycles = 3, float photoAngle = 0.0f) {
    // Reset comes first so that target and focus values left by an earlier start or load do not
    // carry into the case.
    finder.Reset();
    // The target rectangle is placed relative to the finder's area. The fifth argument is the
    // shade alpha: 0.5 is what halves the light outside the frame in the render tests.
    finder.SetTarget(aRect(100, 60, 40, 30), {10, 20}, nullptr, false, 0.5f);
    // The order is move time, maximum focusing angle, focusing cycles, focusing speed,
    // photographing angle, as the load test's getters confirm. With speed 1.0 and three cycles,
    // the first test's timings show swings at 0.3, 0.2 and 0.1 radians a second.
    finder.SetFocusParams(moveTime, 0.25f, cycles, 1.0f, photoAngle);
  }
  // Updates until the state leaves the given one; the time it took.
  float runWhile(CViewFinder& finder, int32_t state, float dt = 0.001f) {
    // The result is a multiple of dt, so it overshoots the true duration by at most one step.
    float time = 0.0f;
    // The step cap ends a state that never changes after 100 seconds of play at the default dt,
    // rather than hanging the test.
    for (int i = 0; i < 100000 && finder.GetState() == state; ++i) {
      finder.Update(dt);
      time += dt;
    }
    return time;
  }

  // The tests point the mouse through this server and read back whether its cursor is shared.
  std::unique_ptr<aInputServer> input;
};

TEST_F(ViewFinderTest, DefaultSwingGoesDownUpAndToRestAtSlowingSpeeds) {
  CViewFinder finder;
  // A move time of 0 skips the flight, so the zoom-in leads straight to the focusing swing.
  aim(finder, 0.0f);
  finder.Start(true, false, false, false, false);
  // Right after Start the tilt is already the maximum angle passed to aim.
  EXPECT_FLOAT_EQ(finder.GetAngle(), 0.25f);
  finder.Update(0.0f);  // started → zoom-in
  runWhile(finder, CViewFinder::ZoomingIn);
  ASSERT_EQ(finder.GetState(), CViewFinder::Focusing);

  // Each swing's end: the angle reached and the time it took.
  std::vector<float> ends, times;
  // A swing counts as ended when the target angle changes or the finder leaves Focusing.
  float time = 0.0f, target = finder.GetTargetAngle();
  const float dt = 0.001f;
  while (finder.GetState() == CViewFinder::Focusing && time < 20.0f) {
    finder.Update(dt);
    time += dt;
    if (finder.GetTargetAngle() != target || finder.GetState() != CViewFinder::Focusing) {
      ends.push_back(finder.GetAngle());
      times.push_back(time);
      target = finder.GetTargetAngle();
    }
  }
  ASSERT_EQ(ends.size(), 3u);
  // A step that passes a target goes on toward the next one.
  EXPECT_NEAR(ends[0], -0.25f, 0.001f);
  EXPECT_NEAR(ends[1], 0.25f, 0.001f);
  // The last swing ends on the photographing angle exactly, not merely near it.
  EXPECT_FLOAT_EQ(ends[2], 0.0f);
  // From +0.25 to -0.25 is 0.5 radians at 0.3 a second, or 1.667 s. The next swing covers 0.5 at
  // 0.2 a second (2.5 s), and the last covers 0.25 at 0.1 a second (2.5 s).
  EXPECT_NEAR(times[0], 0.5f / 0.3f, 0.01f);
  EXPECT_NEAR(times[1] - times[0], 0.5f / 0.2f, 0.01f);
  EXPECT_NEAR(times[2] - times[1], 0.25f / 0.1f, 0.01f);
  // 1.667 + 2.5 + 2.5 gives the 6.67 s total.
  EXPECT_NEAR(times[2], 6.67f, 0.02f);
  EXPECT_EQ(finder.GetState(), CViewFinder::Focused);
}

TEST_F(ViewFinderTest, FocusingCyclesDecideWhereTheSwingEnds) {
  struct Case {
    uint32_t cycles;
    float photoAngle;
    float endAngle;
    float lowest;  // the lowest angle of the swing
  };
  // The case with two cycles dips to -0.25 and then stops at 0.0, so the lowest angle and the end
  // angle differ.
  const Case cases[] = {
      {0, 0.0f, 0.25f, 0.25f},   // no swing: the maximum angle stays
      {1, 0.1f, 0.1f, 0.1f},     // one swing straight to the photographing angle
      {2, 0.0f, 0.0f, -0.25f},   // down, then to rest
      {4, 0.05f, 0.05f, -0.25f}  // the swings shrink from the third on
  };
  for (const Case& c : cases) {
    CViewFinder finder;
    aim(finder, 0.0f, c.cycles, c.photoAngle);
    finder.Start(true, false, false, false, false);
    finder.Update(0.0f);
    runWhile(finder, CViewFinder::ZoomingIn);
    // The lowest angle starts from the angle at the start of focusing, so the no-swing case
    // reports the maximum, 0.25.
    float lowest = finder.GetAngle();
    for (int i = 0; i < 100000 && finder.GetState() == CViewFinder::Focusing; ++i) {
      finder.Update(0.001f);
      lowest = std::min(lowest, finder.GetAngle());
    }
    EXPECT_EQ(finder.GetState(), CViewFinder::Focused) << c.cycles;
    EXPECT_FLOAT_EQ(finder.GetAngle(), c.endAngle) << c.cycles;
    EXPECT_NEAR(lowest, c.lowest, 0.001f) << c.cycles;
  }
}

TEST_F(ViewFinderTest, OneLargeStepEndsExactlyAtThePhotographingAngle) {
  CViewFinder finder;
  aim(finder, 0.0f, 4, 0.05f);
  finder.Start(true, false, false, false, false);
  finder.Update(0.0f);
  // One second outlasts the two-thirds-second zoom-in, so the finder is in Focusing here.
  finder.Update(1.0f);
  ASSERT_EQ(finder.GetState(), CViewFinder::Focusing);
  EXPECT_EQ(finder.Update(100.0f), CViewFinder::Focused);
  // EXPECT_EQ rather than FLOAT_EQ: a step that overshoots every remaining target leaves no
  // rounding residue.
  EXPECT_EQ(finder.GetAngle(), 0.05f);
}

TEST_F(ViewFinderTest, AHugeCycleCountSwingsOnWithoutHoldingTheFrame) {
  // Four billion cycles make a step of millions of radians: every call passes targets until its budget.
  CViewFinder finder;
  // The cycle count is near the top of uint32_t.
  aim(finder, 0.0f, 4000000000u, 0.0f);
  finder.Start(true, false, false, false, false);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  ASSERT_EQ(finder.GetState(), CViewFinder::Focusing);
  for (int frame = 0; frame < 5; ++frame) {
    const uint32_t before = finder.GetCyclesLeft();
    EXPECT_EQ(finder.Update(0.02f), CViewFinder::Focusing);
    EXPECT_LE(before - finder.GetCyclesLeft(), 21u);  // 1000 targets a second of play, and one
    // Every frame must use up at least one cycle, so the swing keeps moving.
    EXPECT_GT(before, finder.GetCyclesLeft());
    // However many targets one call passes, the angle never leaves the ±0.25 range.
    EXPECT_LE(std::fabs(finder.GetAngle()), 0.25f);
  }
}

TEST_F(ViewFinderTest, ZoomInEndsInTwoThirdsOfASecondAndFliesOnlyWithAMoveTime) {
  {
    CViewFinder finder;
    aim(finder, 1.5f);
    // Area origin (8, 4) plus start (10, 20) puts the 40 x 30 frame at (18, 24), centred on (38,
    // 39). Doubled to 80 x 60 about that centre, it starts at (-2, 9).
    finder.SetArea(aRect(8, 4, 200, 150));
    finder.Start(true, false, false, false, false);
    // At the start: twice the size, centred on the start coordinate.
    EXPECT_EQ(finder.GetRect(), aRect(8 + 10 - 20, 4 + 20 - 15, 80, 60));
    finder.Update(0.0f);
    // A zoom that lands on 0 exactly moves on as well.
    finder.Update(1.0f / 3.0f);
    // Two thirds of a second in two equal steps ends the zoom-in exactly, and the same call enters
    // Flying.
    EXPECT_EQ(finder.Update(1.0f / 3.0f), CViewFinder::Flying);
    EXPECT_EQ(finder.GetRect(), aRect(18, 24, 40, 30));
    finder.Update(0.75f);
    // Halfway through the 1.5 s flight, from (18, 24) to (108, 64), the frame is at (63, 44).
    EXPECT_EQ(finder.GetRect(), aRect(8 + 55, 4 + 40, 40, 30));
    EXPECT_EQ(finder.Update(0.75f), CViewFinder::Focusing);
    // The target (100, 60) is shifted by the area origin (8, 4).
    EXPECT_EQ(finder.GetRect(), aRect(108, 64, 40, 30));
  }
  {
    CViewFinder finder;
    aim(finder, 0.0f);
    finder.Start(true, false, false, false, false);
    // Without a move time the zoom starts on the target itself: the target's centre (120, 75) with
    // a doubled size gives (80, 45).
    EXPECT_EQ(finder.GetRect(), aRect(80, 45, 80, 60));
    finder.Update(0.0f);
    EXPECT_NEAR(runWhile(finder, CViewFinder::ZoomingIn), 2.0f / 3.0f, 0.002f);
    EXPECT_EQ(finder.GetState(), CViewFinder::Focusing);
    EXPECT_EQ(finder.GetRect(), aRect(100, 60, 40, 30));
  }
  {
    CViewFinder finder;
    aim(finder);
    // Even with the 1.5 s move time, this start goes from the zoom-in straight to Placed, with no
    // flight.
    finder.Start(false, false, false, true, false);
    finder.Update(0.0f);
    runWhile(finder, CViewFinder::ZoomingIn);
    EXPECT_EQ(finder.GetState(), CViewFinder::Placed);
  }
}

TEST_F(ViewFinderTest, FlashAndFadeOutLastTheirTimes) {
  CViewFinder finder;
  // With zero cycles the swing ends on the first update in Focusing, which is the Update call
  // after the zoom-in.
  aim(finder, 0.0f, 0);
  finder.Start(true, false, false, false, false);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  finder.Update(0.0f);
  ASSERT_EQ(finder.GetState(), CViewFinder::Focused);
  // Shoot(false) takes no photo, so the flash starts at once.
  finder.Shoot(false);
  EXPECT_EQ(finder.GetState(), CViewFinder::Flashing);
  EXPECT_NEAR(runWhile(finder, CViewFinder::Flashing), 0.4f, 0.002f);
  EXPECT_EQ(finder.GetState(), CViewFinder::Ended);
  // Ended lasts one update and then falls back to Idle.
  EXPECT_EQ(finder.Update(0.0f), CViewFinder::Idle);

  // The same finder can start again after it has gone back to Idle.
  finder.Start(false, false, false, false, false);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  finder.Finish();
  EXPECT_NEAR(runWhile(finder, CViewFinder::Finishing), 1.0f, 0.002f);
  EXPECT_EQ(finder.GetState(), CViewFinder::Ended);
}

TEST_F(ViewFinderTest, ShotCapturesTheFrameAndHidesTheSystemCursorForTheCaptureOnly) {
  CViewFinder finder;
  aim(finder, 0.0f, 0);
  finder.Start(true, true, false, false, true);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  // Green fills the left half of the 40-pixel-wide target, from x 100 to 120, and the rest stays
  // black.
  frame([&] { res->DrawColorRectInRect(aRect(100, 60, 20, 30), 0xFF00FF00); });
  input->createMouse(true, false);
  // The swing of no cycles ends at once and shoots.
  EXPECT_EQ(finder.Update(0.0f), CViewFinder::Capturing);
  // The cursor is withdrawn while the capture runs and handed back once the flash begins.
  EXPECT_FALSE(input->isMouseShared());
  EXPECT_EQ(finder.Update(0.0f), CViewFinder::Flashing);
  EXPECT_TRUE(input->isMouseShared());

  const std::shared_ptr<aImage> photo = finder.GetPhoto();
  ASSERT_TRUE(photo);
  // The photo has the target's size.
  ASSERT_EQ(photo->getWidth(), 40);
  ASSERT_EQ(photo->getHeight(), 30);
  EXPECT_EQ(photo->getPixel(5, 5), 0xFF00FF00u);
  // Pixel (5, 5) falls in the green strip and (30, 5) falls beyond it.
  EXPECT_EQ(photo->getPixel(30, 5), 0xFF000000u);

  // A shot without a photo goes straight to the flash and keeps the last photo.
  finder.Shoot(false);
  EXPECT_EQ(finder.GetState(), CViewFinder::Flashing);
  EXPECT_EQ(finder.GetPhoto(), photo);

  // A hidden cursor stays hidden.
  input->createMouse(false, false);
  // This cursor was created unshared, and the shot must not share it afterwards.
  finder.Shoot(true);
  finder.Update(0.0f);
  EXPECT_FALSE(input->isMouseShared());
}

TEST_F(ViewFinderTest, FocusedFrameShowsItsPictureOnlyWithRenderOnShot) {
  aImage* picture = commonImage("frame_picture", solidPicture(40, 30, 0xFFFFFFFF));
  for (bool renderOnShot : {false, true}) {
    CViewFinder finder;
    finder.Reset();
    ASSERT_EQ(finder.GetShadeImage(), nullptr);
    finder.SetTarget(aRect(100, 60, 40, 30), {0, 0}, picture, renderOnShot, 0.5f);
    // All-zero focus parameters with no cycles reach Focused on the first update after the
    // zoom-in.
    finder.SetFocusParams(0.0f, 0.0f, 0, 1.0f, 0.0f);
    finder.Start(true, false, false, false, false);
    finder.Update(0.0f);
    runWhile(finder, CViewFinder::ZoomingIn);
    finder.Update(0.0f);
    ASSERT_EQ(finder.GetState(), CViewFinder::Focused);
    frame([&] { finder.Render(); }, 0xFFFFFFFF);
    // Outside the frame the area is darkened by half; inside it stays clear unless the frame picture,
    // drawn black, covers it.
    EXPECT_TRUE(testing_support::near(pixel(20, 20), 0xFF7F7F7F, 2)) << testing_support::hex(pixel(20, 20));
    // (120, 75) is the centre of the target.
    EXPECT_EQ(pixel(120, 75), renderOnShot ? 0xFF000000u : 0xFFFFFFFFu) << renderOnShot;
  }
}

TEST_F(ViewFinderTest, PlainFrameIsABorderWithACentreCrossAndTurnsUprightForAPortraitPicture) {
  CViewFinder finder;
  finder.Reset();
  // There is no frame picture, so the plain border and cross are drawn.
  finder.SetTarget(aRect(100, 60, 40, 30), {0, 0}, nullptr, true, 0.5f);
  finder.SetFocusParams(0.0f, 0.0f, 0, 1.0f, 0.0f);
  finder.Start(false, false, false, false, false);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  frame([&] { finder.Render(); }, 0xFFFFFFFF);
  // The shade halves the light outside the frame, the 4-pixel border halves it again.
  EXPECT_TRUE(testing_support::near(pixel(90, 70), 0xFF808080, 2)) << testing_support::hex(pixel(90, 70));
  // x 97 lies in the 4-pixel border, x 96 to 99, left of the frame: 0x80 halved gives 0x40.
  EXPECT_TRUE(testing_support::near(pixel(97, 70), 0xFF404040, 2)) << testing_support::hex(pixel(97, 70));
  EXPECT_EQ(pixel(110, 70), 0xFFFFFFFFu);  // inside
  EXPECT_EQ(pixel(120, 75), 0xFF000000u);  // the cross
  // The cross's column stays white near the top edge, so the cross does not span the frame.
  EXPECT_EQ(pixel(120, 62), 0xFFFFFFFFu);

  // A portrait rectangle draws a landscape frame picture a quarter turn round: black inside the
  // rectangle's column, nothing beside it.
  aImage* picture = commonImage("wide_frame", solidPicture(30, 10, 0xFFFFFFFF));
  CViewFinder portrait;
  portrait.Reset();
  // A shade alpha of 0 leaves the outside fully white, so only the picture darkens pixels. The
  // rectangle covers x 100 to 110 and y 40 to 70.
  portrait.SetTarget(aRect(100, 40, 10, 30), {0, 0}, picture, true, 0.0f);
  portrait.SetFocusParams(0.0f, 0.0f, 0, 1.0f, 0.0f);
  portrait.Start(false, false, false, false, false);
  portrait.Update(0.0f);
  runWhile(portrait, CViewFinder::ZoomingIn);
  frame([&] { portrait.Render(); }, 0xFFFFFFFF);
  EXPECT_EQ(pixel(105, 45), 0xFF000000u);
  EXPECT_EQ(pixel(105, 65), 0xFF000000u);
  EXPECT_EQ(pixel(95, 55), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(115, 55), 0xFFFFFFFFu);
}

TEST_F(ViewFinderTest, FlashFillsTheAreaWithFadingWhite) {
  CViewFinder finder;
  aim(finder);
  finder.SetArea(aRect(10, 10, 100, 50));
  finder.Start(false, false, false, false, false);
  // A shot straight after Start, with no update between, still flashes.
  finder.Shoot(false);
  frame([&] { finder.Render(); });
  EXPECT_EQ(pixel(50, 30), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(150, 30), 0xFF000000u);
  // Halfway through the 0.4 s flash, white at half alpha over black gives about 0x7F.
  finder.Update(0.2f);
  frame([&] { finder.Render(); });
  EXPECT_TRUE(testing_support::near(pixel(50, 30), 0xFF7F7F7F, 2)) << testing_support::hex(pixel(50, 30));
}

TEST_F(ViewFinderTest, FollowMouseCentresTheFrameInsideTheArea) {
  // Without a picture the 40 x 30 rectangle stays inside; a 60 x 40 frame picture around it stands out
  // by 10 and 5 on each side and stays inside as well.
  aImage* picture = commonImage("big_frame", solidPicture(60, 40, 0xFFFFFFFF));
  struct Case {
    bool framed;
    int mx, my;
    aRect rect;
  };
  // In the area (10, 10, 200, 150), the rectangle's left edge is held to between 10 and 210 - 40 =
  // 170, and its top to between 10 and 160 - 30 = 130. With the frame picture, the margins of 10
  // and 5 narrow this to 20..160 and 15..125.
  const Case cases[] = {
      {false, 100, 100, aRect(80, 85, 40, 30)}, {false, 0, 0, aRect(10, 10, 40, 30)},
      {false, 250, 190, aRect(170, 130, 40, 30)}, {true, 100, 100, aRect(80, 85, 40, 30)},
      {true, 0, 0, aRect(20, 15, 40, 30)},        {true, 250, 190, aRect(160, 125, 40, 30)},
  };
  for (const Case& c : cases) {
    CViewFinder finder;
    aim(finder, 0.0f);
    // The target is set again with the 60 x 40 picture. The rectangle and start stay the same.
    if (c.framed) finder.SetTarget(aRect(100, 60, 40, 30), {10, 20}, picture, false, 0.5f);
    finder.SetArea(aRect(10, 10, 200, 150));
    testing_support::pointMouse(*input, c.mx, c.my, false, 256, 192);
    finder.FollowMouse();
    EXPECT_EQ(finder.GetRect(), c.rect) << c.framed << " " << c.mx << "," << c.my;
    // Following the mouse moves the drawn rectangle but leaves the target rectangle as it was.
    EXPECT_EQ(finder.GetFinderRect(), aRect(100, 60, 40, 30));
  }
}

TEST_F(ViewFinderTest, LoadReadsItsSectionAndKeepsWhatIsAbsent) {
  aImage* picture = commonImage("ramka", solidPicture(8, 8, 0xFFFFFFFF));
  aOptionsFile ini;
  const std::string text =
      "[Other]\nFocusingCycles=9\n[Photographing]\nViewFinderImage=ramka\nViewFinderRect=5 -6 70 50\n"
      "RenderViewFinderOnShot=1\nStartFinderCoord=-3 400\nPhotoRamkaAlpha=0.7\nFinderMoveTime=2\n"
      "MaxFocusingAngle=0.1\nFocusingCycles=5\nFocusingSpeed=2.5\n";
  ini.LoadMemory(text.data(), text.size());
  CViewFinder finder;
  finder.SetFocusParams(1.5f, 0.25f, 3, 1.0f, 0.3f);
  // An absent section changes nothing, so the cycles set just above stay at 3.
  finder.Load(ini, "Missing");
  EXPECT_EQ(finder.GetFocusingCycles(), 3u);
  // Only the named section counts: FocusingCycles=9 under [Other] is not read.
  finder.Load(ini, "Photographing");
  EXPECT_EQ(finder.GetFrameImage(), picture);
  EXPECT_EQ(finder.GetFinderRect(), aRect(5, -6, 70, 50));
  EXPECT_TRUE(finder.IsRenderOnShot());
  // A negative or off-screen start coordinate is kept as given.
  EXPECT_EQ(finder.GetStartCoord(), CViewFinder::Coord(-3, 400));
  EXPECT_FLOAT_EQ(finder.GetShadeAlpha(), 0.7f);
  EXPECT_FLOAT_EQ(finder.GetMoveTime(), 2.0f);
  EXPECT_FLOAT_EQ(finder.GetMaxFocusingAngle(), 0.1f);
  EXPECT_EQ(finder.GetFocusingCycles(), 5u);
  EXPECT_FLOAT_EQ(finder.GetFocusingSpeed(), 2.5f);
  // No key in the text sets this angle, so the 0.3 given above stays.
  EXPECT_FLOAT_EQ(finder.GetPhotographingAngle(), 0.3f);
}

TEST_F(ViewFinderTest, SaveCarriesTheStateAndThePhotoPixelForPixel) {
  CViewFinder finder;
  aim(finder, 0.0f, 0);
  finder.Start(true, false, false, false, true);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  frame([&] {
    res->DrawColorRectInRect(aRect(100, 60, 13, 7), 0xFF102030);
    // Relative to the photo, these rectangles start at (0, 0) and (25, 20), so (26, 21) falls
    // inside the second one.
    res->DrawColorRectInRect(aRect(125, 80, 9, 9), 0xFFC0B0A0);
  });
  finder.Update(0.0f);
  // Shoot(true) makes the capture, which the next update carries through to the flash.
  finder.Shoot(true);
  finder.Update(0.0f);
  ASSERT_EQ(finder.GetState(), CViewFinder::Flashing);

  aSerializeUnit saved(aSerializeUnit::Saving);
  SerializeViewFinder(saved, finder);
  saved.endOperation();

  CViewFinder loaded;
  // The receiving finder is aimed with different focus values, and the load must overwrite its
  // state.
  aim(loaded);
  saved.beginLoad(true);
  SerializeViewFinder(saved, loaded);
  saved.endOperation();
  EXPECT_EQ(loaded.GetState(), CViewFinder::Flashing);
  EXPECT_EQ(loaded.GetRect(), finder.GetRect());
  EXPECT_FLOAT_EQ(loaded.GetFlashAlpha(), finder.GetFlashAlpha());
  // This run had the blur flag clear, so no blurred copy existed to carry over.
  EXPECT_EQ(loaded.GetBlurredCopy(), nullptr);
  ASSERT_TRUE(loaded.GetPhoto());
  const aImage& a = *finder.GetPhoto();
  const aImage& b = *loaded.GetPhoto();
  ASSERT_EQ(b.getWidth(), a.getWidth());
  ASSERT_EQ(b.getHeight(), a.getHeight());
  for (int y = 0; y < a.getHeight(); ++y)
    for (int x = 0; x < a.getWidth(); ++x) ASSERT_EQ(b.getPixel(x, y), a.getPixel(x, y)) << x << "," << y;
  EXPECT_EQ(b.getPixel(0, 0), 0xFF102030u);
  EXPECT_EQ(b.getPixel(26, 21), 0xFFC0B0A0u);
}

TEST_F(ViewFinderTest, BlurredCopyOfTheAreaLastsFromTheZoomInToTheEndOfTheSwing) {
  CViewFinder finder;
  aim(finder, 0.0f, 1, 0.1f);
  finder.SetArea(aRect(10, 10, 100, 80));
  // The left half of the area is white, so the blurred copy has content to compare.
  frame([&] { res->DrawColorRectInRect(aRect(10, 10, 50, 80), 0xFFFFFFFF); });
  finder.Start(true, false, true, false, false);
  finder.Update(0.0f);
  // The copy is not made on the first update, only once the zoom-in has run for some time.
  EXPECT_EQ(finder.GetBlurredCopy(), nullptr);
  finder.Update(0.1f);
  ASSERT_TRUE(finder.GetBlurredCopy());
  // The copy has the area's size, not the frame's.
  EXPECT_EQ(finder.GetBlurredCopy()->getWidth(), 100);
  EXPECT_EQ(finder.GetBlurredCopy()->getHeight(), 80);
  EXPECT_EQ(finder.GetBlurredCopy()->getEffect(), aImage::EffectBlur);

  // A save in the middle of the zoom-in brings the copy back blurred.
  aSerializeUnit saved(aSerializeUnit::Saving);
  SerializeViewFinder(saved, finder);
  saved.endOperation();
  CViewFinder loaded;
  saved.beginLoad(true);
  SerializeViewFinder(saved, loaded);
  saved.endOperation();
  ASSERT_TRUE(loaded.GetBlurredCopy());
  EXPECT_EQ(loaded.GetBlurredCopy()->getEffect(), aImage::EffectBlur);
  EXPECT_EQ(loaded.GetBlurredCopy()->getPixel(5, 5), finder.GetBlurredCopy()->getPixel(5, 5));

  runWhile(finder, CViewFinder::ZoomingIn);
  runWhile(finder, CViewFinder::Focusing);
  EXPECT_EQ(finder.GetState(), CViewFinder::Focused);
  // The copy is dropped once the single swing ends in Focused.
  EXPECT_EQ(finder.GetBlurredCopy(), nullptr);
}

TEST_F(ViewFinderTest, GreyVeilFollowsTheTilt) {
  CViewFinder finder;
  aim(finder, 0.0f);
  // With no picture and a shade alpha of 0, only the veil can change the black background.
  finder.SetTarget(aRect(100, 60, 40, 30), {0, 0}, nullptr, false, 0.0f);
  finder.Start(false, false, true, true, false);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  // Placed at the full tilt: the veil is grey at a quarter alpha.
  frame([&] { finder.Render(); });
  EXPECT_TRUE(testing_support::near(pixel(10, 10), 0xFF202020, 2)) << testing_support::hex(pixel(10, 10));
  // Without a maximum angle the tilt has no measure and the veil shows nothing.
  finder.SetFocusParams(0.0f, 0.0f, 3, 1.0f, 0.0f);
  finder.Start(false, false, true, true, false);
  finder.Update(0.0f);
  runWhile(finder, CViewFinder::ZoomingIn);
  frame([&] { finder.Render(); });
  EXPECT_EQ(pixel(10, 10), 0xFF000000u);
}

// A saved image block: its two sizes and then the given number of pixel bytes.
std::unique_ptr<aSerializeUnit> imageBlock(uint32_t width, uint32_t height, size_t bytes) {
  auto unit = std::make_unique<aSerializeUnit>(aSerializeUnit::Saving);
  unit->serializeSize(width);
  unit->serializeSize(height);
  // At four bytes a pixel, every loaded pixel reads 0x7F7F7F7F.
  std::vector<uint8_t> pixels(bytes, 0x7F);
  // A zero count writes no byte block at all.
  if (bytes) unit->serializeBytes(pixels.data(), bytes);
  unit->endOperation();
  unit->beginLoad(true);
  return unit;
}

TEST_F(ViewFinderTest, SavedImageSizesAreCheckedBeforeAnythingIsMade) {
  struct Case {
    uint32_t width, height;
    size_t bytes;
    int error;  // -1: loads
  };
  // 70000 and 65536 are rejected as bad data, while 65535 by 65535 passes the size check and fails
  // only on the 16 bytes it lacks. 100 x 100 is missing one row of bytes. A zero width needs no
  // bytes and loads.
  const Case cases[] = {
      {70000, 1, 70000 * 4, aSerialize::ErrBadData},
      {1, 65536, 65536 * 4, aSerialize::ErrBadData},
      {100, 100, 100 * 99 * 4, aSerialize::ErrNoData},
      {65535, 65535, 16, aSerialize::ErrNoData},
      {3, 2, 3 * 2 * 4, -1},
      {0, 7, 0, -1},
  };
  for (const Case& c : cases) {
    // A 5 x 5 start image shows whether a failed load left it untouched.
    aImage image(5, 5);
    auto unit = imageBlock(c.width, c.height, c.bytes);
    int error = -1;
    try {
      SerializeImage(image, *unit);
    } catch (const aSerializeException& e) {
      error = e.getCode();
    }
    EXPECT_EQ(error, c.error) << c.width << " x " << c.height;
    // A code of 0 or more means an exception was caught. -1 means the block loaded.
    if (error >= 0) {
      EXPECT_EQ(image.getWidth(), 5) << "the image stays as it was";
    } else {
      EXPECT_EQ(image.getWidth(), c.width);
      EXPECT_EQ(image.getHeight(), c.height);
      // (2, 1) lies inside the 3 x 2 case. The zero-width case has no pixel to read.
      if (c.width) EXPECT_EQ(image.getPixel(2, 1), 0x7F7F7F7Fu);
    }
  }
}

}  // namespace
