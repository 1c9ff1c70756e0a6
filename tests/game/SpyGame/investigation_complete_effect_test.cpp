/*
 * Tests the investigation-complete effect's timeline and draw values. Init takes the duration T
 * from the length of the "game_end" sound in whole seconds, rounded down (9.9 s gives 9), or 7 s
 * when that sound is not loaded. Start then moves the effect through ZoomIn until T/2, Shown until
 * T − 4, FadeOut until T − 3, Black until T, and then Finished, each step driven by the time that
 * Update adds. GetDrawValues reports a scale, a picture alpha and an overlay alpha for the current
 * state, and Render draws them. Start before Init does nothing, and the final version covers the
 * screen in black from its first frame.
 */
#include <gtest/gtest.h>

#include "game/SpyGame/Dialogs/InvestigationCompleteEffect.h"
#include "game/resources/res_fixture.h"
#include "ox2k/sound/a_soundManager.h"

namespace {

using State = CInvestigationCompleteEffect::State;

struct EffectTest : res_test::ResTest {
  // The effect starts Idle and ignores Start until Init has run.
  CInvestigationCompleteEffect effect;

  // Steps of 0.1 s up to the time; the state after each.
  void runTo(float seconds) {
    while (effect.GetTime() < seconds - 1e-4f && effect.IsPlaying()) effect.Update(0.1f);
  }
};

}  // namespace

TEST_F(EffectTest, WithoutAJingleItLastsSevenSecondsAndShowsThePictureForOneFrame) {
  effect.Init();
  // After Init the state is Finished, not Idle, and IsPlaying counts it as stopped.
  EXPECT_EQ(effect.GetState(), State::Finished);
  EXPECT_FLOAT_EQ(effect.GetDuration(), 7.0f);
  effect.Start(false);
  EXPECT_EQ(effect.GetState(), State::ZoomIn);
  EXPECT_TRUE(effect.IsPlaying());
  // runTo stops within 1e-4 of its target because repeated 0.1 steps drift, which leaves the time
  // at T/2 = 3.5 and the state still ZoomIn.
  runTo(3.5f);
  EXPECT_EQ(effect.GetState(), State::ZoomIn);
  effect.Update(0.1f);  // past T/2
  EXPECT_EQ(effect.GetState(), State::Shown);
  // Shown ends at T − 4 = 3, which has already passed, so each Update moves on at most one state.
  effect.Update(0.1f);  // already past T − 4: one step per frame
  EXPECT_EQ(effect.GetState(), State::FadeOut);
  // FadeOut lasts until T − 3 = 4.
  runTo(4.0f);
  EXPECT_EQ(effect.GetState(), State::FadeOut);
  effect.Update(0.1f);
  EXPECT_EQ(effect.GetState(), State::Black);
  // At T = 7 the effect is still playing, and the next step finishes it.
  runTo(7.0f);
  EXPECT_TRUE(effect.IsPlaying());
  effect.Update(0.1f);
  EXPECT_EQ(effect.GetState(), State::Finished);
  EXPECT_FALSE(effect.IsPlaying());
}

TEST_F(EffectTest, AJingleOfNinePointNineSecondsGivesNineSeconds) {
  wav("game_end.wav", 9900);
  res->GetSoundManager()->LoadFile(dir.path(), "game_end.wav {Volume=1}", "");
  ASSERT_TRUE(res->GetSoundManager()->IsSoundLoaded("game_end", ""));
  effect.Init();
  // The 9.9 s jingle gives T = 9, rounded down to whole seconds.
  EXPECT_FLOAT_EQ(effect.GetDuration(), 9.0f);
  effect.Start(false);
  struct Step {
    float until;
    State state;
  };
  // With T = 9 the boundaries are T/2 = 4.5, T − 4 = 5, T − 3 = 6 and T = 9.
  for (const Step& step : {Step{4.5f, State::ZoomIn}, Step{5.0f, State::Shown}, Step{6.0f, State::FadeOut},
                           Step{9.0f, State::Black}}) {
    runTo(step.until);
    EXPECT_EQ(effect.GetState(), step.state) << step.until;
  }
  effect.Update(0.1f);
  EXPECT_EQ(effect.GetState(), State::Finished);
}

TEST_F(EffectTest, DrawValuesFollowTheState) {
  effect.Init();
  effect.Start(false);
  float scale = 0.0f;
  float picture = 0.0f;
  float overlay = 0.0f;
  // At the first frame the scale is 0.4, the picture alpha 0.6 and the overlay fully transparent.
  effect.GetDrawValues(scale, picture, overlay);
  EXPECT_FLOAT_EQ(scale, 0.4f);
  EXPECT_FLOAT_EQ(picture, 0.6f);
  EXPECT_FLOAT_EQ(overlay, 0.0f);
  // At 1.75 s, half of the 3.5 s zoom, the scale has gone from 0.4 to 0.95, the picture from 0.6
  // to 0.8 and the overlay from 0 to 0.5.
  effect.Update(1.75f);  // half of the zoom
  effect.GetDrawValues(scale, picture, overlay);
  EXPECT_NEAR(scale, 0.95f, 1e-3f);
  EXPECT_NEAR(picture, 0.8f, 1e-3f);
  EXPECT_NEAR(overlay, 0.5f, 1e-3f);
  effect.Update(1.85f);  // 3.6 s: shown
  effect.Update(0.05f);  // past T − 4: fading out
  effect.Update(0.05f);  // 3.7 s: p = T − 3 − t
  ASSERT_EQ(effect.GetState(), State::FadeOut);
  effect.GetDrawValues(scale, picture, overlay);
  // Picture alpha is T − 3 − t = 7 − 3 − 3.7 = 0.3, while the overlay stays fully opaque.
  EXPECT_NEAR(picture, 0.3f, 1e-3f);
  EXPECT_FLOAT_EQ(overlay, 1.0f);
}

TEST_F(EffectTest, StartBeforeInitDoesNothingAndStopCanBeRepeated) {
  // Before Init both Start and Stop leave the effect Idle.
  effect.Start(true);
  EXPECT_EQ(effect.GetState(), State::Idle);
  effect.Stop();
  EXPECT_EQ(effect.GetState(), State::Idle);
  effect.Init();
  effect.Start(true);
  EXPECT_TRUE(effect.IsFinal());
  effect.Stop();
  // Once Init has run, Stop lands in Finished rather than Idle.
  EXPECT_EQ(effect.GetState(), State::Finished);
  effect.Start(false);  // again from the finished state
  EXPECT_EQ(effect.GetState(), State::ZoomIn);
  EXPECT_FALSE(effect.IsFinal());
}

TEST_F(EffectTest, TheFinalVersionIsBlackFromTheFirstFrame) {
  effect.Init();
  effect.Start(true);
  // The frame is cleared to white first, so a black pixel shows the overlay is already opaque.
  frame([&] { effect.Render(); }, 0xFFFFFFFF);
  EXPECT_EQ(pixel(10, 10) & 0x00FFFFFF, 0u);
  effect.Start(false);
  frame([&] { effect.Render(); }, 0xFFFFFFFF);  // overlay alpha 0 at the start: the room shows through
  EXPECT_EQ(pixel(10, 10) & 0x00FFFFFF, 0x00FFFFFFu);
}

TEST_F(EffectTest, AJingleOfFiveSecondsFadesThePictureOutWithoutEverOverflowingItsAlpha) {
  // With T = 5, T − 4 = 1 and T − 3 = 2 both come before T/2 = 2.5, so the fade begins after its
  // own end and T − 3 − t is already negative.
  wav("game_end.wav", 5000);
  res->GetSoundManager()->LoadFile(dir.path(), "game_end.wav {Volume=1}", "");
  commonImage("Investigation_complete", solidPicture(40, 40, 0xFFFFFFFF));
  effect.Init();
  ASSERT_FLOAT_EQ(effect.GetDuration(), 5.0f);
  effect.Start(false);
  bool fadedOut = false;
  while (effect.IsPlaying()) {
    effect.Update(0.1f);
    float scale = 0.0f, picture = 0.0f, overlay = 0.0f;
    effect.GetDrawValues(scale, picture, overlay);
    EXPECT_GE(picture, 0.0f) << effect.GetTime();
    EXPECT_LE(picture, 1.0f) << effect.GetTime();
    EXPECT_GE(overlay, 0.0f) << effect.GetTime();
    EXPECT_LE(overlay, 1.0f) << effect.GetTime();
    // Only the fade-out frames are checked for a black screen.
    if (effect.GetState() != State::FadeOut) continue;
    // Past T − 3 already when the fade begins: the picture is gone, the screen black.
    EXPECT_FLOAT_EQ(picture, 0.0f);
    frame([&] { effect.Render(); }, 0xFFFFFFFF);
    EXPECT_EQ(pixel(128, 96) & 0x00FFFFFF, 0u);
    fadedOut = true;
  }
  // This proves at least one FadeOut frame was seen, so the checks inside the loop actually ran.
  EXPECT_TRUE(fadedOut);
}
