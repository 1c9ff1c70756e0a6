// The clips player over its window: key frames, music, blinds and the shrinking animation.
#include <gtest/gtest.h>

#include "dialog_window_fixture.h"
#include "game/SpyGame/Dialogs/DlgClipsPlayer.h"
#include "game/player/Profile.h"
#include "ox2k/gfx/a_advAnim.h"
#include "ox2k/sound/a_musicManager.h"
#include "support/test_support.h"

namespace {

class ClipsPlayerTest : public dialog_test::DialogWindowTest {
 protected:
  static constexpr const char* kScript =
      "window ClipsPlayer\n{\n AreaRect 20 10 200 100\n Visible false\n"
      " widget ClipsRender\n {\n  AreaRect 0 0 200 100\n }\n}\n";

  void SetUp() override {
    DialogWindowTest::SetUp();
    app.fileServer().setAssign("clips", dir.file("Clips/"));
    app.fileServer().setAssign("language", dir.file("Lang/"));
    app.fileServer().setAssign("gamedata", dir.path());
    Profile::Current().musicVolume = 0.5f;
  }
  void TearDown() override {
    Profile::Current() = Profile("Player");
    DialogWindowTest::TearDown();
  }

  // The player over its window, after the blinds (when any) are in the image manager.
  CDlgClipsPlayer& player(const char* script = kScript) {
    loadScript(script);
    auto& made = own<CDlgClipsPlayer>();
    made.Init();
    return made;
  }
  // A clip file of 200 × 100 under the clips folder.
  void clipFile(const std::string& name, const std::string& body) {
    text("Clips/" + name, "[_General_]\nWidth = 200\nHeight = 100\n" + body);
  }
  aMusicManager* music() { return res->GetMusicManager(); }
  std::string currentTrack() {
    std::string group;
    return music()->GetCurrentMusic(group);
  }
};

TEST_F(ClipsPlayerTest, ClicksGoFromKeyFrameToKeyFrameAndEndTheClip) {
  clipFile("intro.clip", "[Empty]\nLifeTime = 30\n");
  text("Clips/key_frames.ini", "[KeyFrames]\nintro.clip = 3.5, 10(storm) 20\n");
  music()->AddMusic(wav("calm.wav", 500), "");
  music()->AddMusic(wav("storm.wav", 500), "");
  music()->Play("calm", "", false, true);
  CDlgClipsPlayer& clips = player();
  ASSERT_TRUE(clips.PlayClip("intro.clip", "", "", -1.0f, true));
  EXPECT_TRUE(clips.IsVisible());
  EXPECT_EQ(clips.GetState(), 2);

  const float expected[] = {3.5f, 10.0f, 20.0f};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_TRUE(clips.JumpToNextKeyFrame());
    EXPECT_FLOAT_EQ(clips.GetClip().GetTime(), expected[i]);
    EXPECT_EQ(currentTrack(), i < 2 ? "calm" : "storm") << i;
    clips.Update(0.02f);  // passes the key frame
    EXPECT_EQ(clips.GetNextKeyFrame(), i + 1);
  }
  EXPECT_EQ(clips.GetClipMusic(), "storm");
  EXPECT_TRUE(clips.JumpToNextKeyFrame());
  EXPECT_FALSE(clips.IsVisible());
  EXPECT_EQ(currentTrack(), "calm");  // the saved track returns
}

TEST_F(ClipsPlayerTest, AKeyFramePastTheEndIsRefused) {
  clipFile("short.clip", "[Empty]\nLifeTime = 2\n");
  text("Clips/key_frames.ini", "[KeyFrames]\nshort.clip = 1, 5\n");
  CDlgClipsPlayer& clips = player();
  clips.PlayClip("short.clip", "", "", -1.0f, false);
  EXPECT_TRUE(clips.JumpToNextKeyFrame());
  clips.Update(0.1f);
  EXPECT_FALSE(clips.JumpToNextKeyFrame());
  EXPECT_TRUE(log->hasLine("Error jump to non-existent frame 1 in clip!"));
  EXPECT_TRUE(clips.IsVisible());
  EXPECT_NEAR(clips.GetClip().GetTime(), 1.1f, 1e-5f);
}

TEST_F(ClipsPlayerTest, AMissingClipHidesInTheNextUpdate) {
  CDlgClipsPlayer& clips = player();
  EXPECT_TRUE(clips.PlayClip("none.clip", "", "", -1.0f, false));
  EXPECT_TRUE(log->hasLine("aClip::Load. Clip file 'clips:none.clip' not exist!"));
  EXPECT_TRUE(clips.IsVisible());
  clips.Update(0.02f);
  EXPECT_FALSE(clips.IsVisible());
}

TEST_F(ClipsPlayerTest, LocalMusicVolumeDucksTheTrackAndGivesItBack) {
  clipFile("duck.clip", "[Empty]\nLifeTime = 10\n");
  music()->AddMusic(wav("calm.wav", 500), "");
  music()->Play("calm", "", false, true);
  CDlgClipsPlayer& clips = player();
  clips.PlayClip("duck.clip", "", "", 0.3f, false);
  EXPECT_FLOAT_EQ(clips.GetCurrentMusicVolume(), 0.5f);
  const std::pair<float, float> steps[] = {{0.1f, 0.4f}, {0.2f, 0.2f}, {0.2f, 0.15f}, {5.0f, 0.15f}};
  for (const auto& [dt, volume] : steps) {
    clips.Update(dt);
    EXPECT_NEAR(clips.GetCurrentMusicVolume(), volume, 1e-5f) << dt;
    EXPECT_NEAR(music()->GetTrackVolume(music()->GetCurrentIndex()), volume, 1e-5f);
  }
  // 0.1 s left, below the volume: the track rises again.
  clips.Update(4.4f);
  EXPECT_NEAR(clips.GetCurrentMusicVolume(), 0.5f, 1e-5f);
  clips.Hide();
  EXPECT_NEAR(music()->GetTrackVolume(music()->GetCurrentIndex()), 0.5f, 1e-5f);
}

TEST_F(ClipsPlayerTest, BlindsLieBetweenLowerAndUpperTimeLines) {
  pngFile("blind_up.png", 200, 20, 0xFF00FF00);
  res->GetImageManager()->LoadFile(dir.path(), "blind_up.png 8888 8888", "");
  pngFile("blind_bottom.png", 200, 10, 0xFF00FF00);
  res->GetImageManager()->LoadFile(dir.path(), "blind_bottom.png 8888 8888", "");
  clipFile("blinds.clip",
           "[Empty]\nLifeTime = 5\nColor = FFFF0000\nWidth = 200\nHeight = 100\n"
           "[Empty]\nTimeLineNum = 15\nLifeTime = 5\nColor = FF0000FF\nWidth = 10\nHeight = 100\nStartPos = 100 0\n");
  CDlgClipsPlayer& clips = player();
  clips.PlayClip("blinds.clip", "", "", -1.0f, false);
  render();
  EXPECT_EQ(pixel(30, 15), 0xFF00FF00u);   // the upper blind over time line 0
  EXPECT_EQ(pixel(30, 50), 0xFFFF0000u);   // time line 0 between the blinds
  EXPECT_EQ(pixel(30, 105), 0xFF00FF00u);  // the lower blind
  EXPECT_EQ(pixel(125, 15), 0xFF0000FFu);  // time line 15 over the upper blind
  EXPECT_EQ(pixel(125, 105), 0xFF0000FFu);
  EXPECT_EQ(pixel(10, 50), 0xFF000000u);   // outside the window
}

TEST_F(ClipsPlayerTest, AnimationShrinksToAFifthFiveSecondsBeforeTheEnd) {
  clipFile("long.clip", "[Empty]\nLifeTime = 15\n");
  clipFile("short.clip", "[Empty]\nLifeTime = 4\n");
  CDlgClipsPlayer& clips = player();
  clips.PlayAdvAnim("none.ini", 2.0f, 1.0f);
  clips.PlayClip("long.clip", "", "", -1.0f, false);
  const std::pair<float, float> cases[] = {{2.0f, 1.0f}, {6.0f, 0.6f}, {10.0f, 0.2f}, {12.0f, 0.2f}};
  for (const auto& [time, scale] : cases) {
    clips.GetClip().SetTime(time);
    EXPECT_NEAR(clips.GetAnimScale(), scale, 1e-5f) << time;
  }
  clips.Hide();
  EXPECT_EQ(clips.GetAnim(), nullptr);  // the next clip needs its own animation

  // Too short to shrink over time: the smallest size at once, not a NaN or a growth.
  clips.PlayAdvAnim("none.ini", 1.0f, 1.0f);
  clips.PlayClip("short.clip", "", "", -1.0f, false);
  clips.GetClip().SetTime(2.0f);
  EXPECT_FLOAT_EQ(clips.GetAnimScale(), 0.2f);
}

// The demo's keeper from the game's AdvAnims folder: his ini and its JNG texture, drawn over the clip at
// full size when the clip starts (transparent around him), his lantern swinging on as the clip plays.
TEST_F(ClipsPlayerTest, TheDemoAnimationPlaysOverTheClipFromItsJngTexture) {
  app.fileServer().setAssign("gamedata", testing_support::demoDataDir() + "GameData/");
  clipFile("red.clip", "[Empty]\nLifeTime = 1000\nColor = FFFF0000\nWidth = 200\nHeight = 100\n");
  // The window on the whole screen: the render widget clips what it draws.
  CDlgClipsPlayer& clips = player(
      "window ClipsPlayer\n{\n AreaRect 0 0 256 192\n Visible false\n"
      " widget ClipsRender\n {\n  AreaRect 0 0 256 192\n }\n}\n");
  clips.PlayAdvAnim("keeper.ini", 0.0f, 1.0f);
  clips.PlayClip("red.clip", "", "", -1.0f, false);
  ASSERT_NE(clips.GetAnim(), nullptr);
  EXPECT_EQ(clips.GetAnim()->GetWidth(), 160);
  EXPECT_EQ(clips.GetAnim()->GetHeight(), 240);
  EXPECT_FALSE(log->contains("not exist")) << log->text();
  auto channel = [](uint32_t argb, int shift) { return int(argb >> shift & 0xFF); };
  // The animation's top-left lies on the window's; the lantern's flame at (116, 140) of it.
  const int flameX = 116, flameY = 140;
  render();
  EXPECT_EQ(pixel(10, 20), 0xFFFF0000u);  // the clip through the transparent corner
  const uint32_t coat = pixel(64, 150);
  EXPECT_NEAR(channel(coat, 16), 45, 12);
  EXPECT_NEAR(channel(coat, 8), 55, 12);
  EXPECT_NEAR(channel(coat, 0), 85, 12);
  EXPECT_GT(channel(pixel(flameX, flameY), 8), 180);
  // One frame on (5 a second) the lantern has swung away: only its halo is left there.
  clips.Update(0.25f);
  render();
  EXPECT_LT(channel(pixel(flameX, flameY), 8), 120);
  EXPECT_NEAR(channel(pixel(64, 150), 0), 85, 12);  // the keeper stays
}

}  // namespace
