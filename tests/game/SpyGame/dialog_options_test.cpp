/*
 * Tests CDialogOptions against Profile::Current and the sound system. SetUp resets the profile,
 * loads a test sound into the ~SFX~ group and an ambient sound into ~Ambients~, adds one music
 * track, sets both group volumes to 1, and loads a window with three sliders, three checkboxes,
 * Cancel and Apply. Show fills the controls from the profile, and moving a slider changes the live
 * volume at once. Cancel answers 3 and restores the stored volumes. Apply answers 4, writes the
 * controls into the profile, applies them and calls the applied handler, while ticking the
 * carefree box answers 5.
 */
#include <gtest/gtest.h>

#include <vector>

// The fixture adds texts through the locale server.
#include "ox2k/core/a_localeServer.h"
// clang-format off
#include "dialog_window_fixture.h"
// clang-format on
#include "game/SpyGame/Dialogs/DialogOptions.h"
#include "game/player/Profile.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_checkbox.h"
#include "ox2k/gui/a_slider.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"

namespace {

// A slider 100 wide with a 20-pixel thumb (track 80): the thumb's x is position × 80.
std::string slider(const std::string& name, int y) {
  // The thumb is 20 wide inside a 100-wide slider, which leaves an 80-pixel track.
  return " slider " + name + "\n {\n  AreaRect 0 " + std::to_string(y) + " 100 20\n  widget " + name +
         "_auto_thumb\n  {\n   AreaRect 0 0 20 10\n  }\n }\n";
}
std::string checkbox(const std::string& name, int y) {
  return " checkbox " + name + "\n {\n  AreaRect 120 " + std::to_string(y) + " 40 20\n  widget " + name +
         "_auto_check\n  {\n   AreaRect 0 0 4 4\n  }\n }\n";
}

// The options window: sliders at y 0, 30, 60; boxes at x 120; Cancel at (0, 150), Apply at (60, 150).
const std::string kWindow = "window OptionsMenu\n{\n AreaRect 0 0 256 192\n" + slider("sound_vol", 0) +
                            slider("ambient_vol", 30) + slider("music_vol", 60) + checkbox("fullscreen", 0) +
                            checkbox("show_tips", 30) + checkbox("carefree_mode", 60) +
                            " widget btn_cancel\n {\n  AreaRect 0 150 40 20\n }\n"
                            " widget btn_apply\n {\n  AreaRect 60 150 40 20\n }\n}\n";

class DialogOptionsTest : public dialog_test::DialogWindowTest {
 protected:
  void SetUp() override {
    DialogWindowTest::SetUp();
    // Each test starts from a fresh profile; TearDown resets it again so later tests see the same
    // start.
    Profile::Current() = Profile("Player");
    // The test sound in the effects group, a music track, an ambient sound (so that its group exists).
    wav("test_volume.wav", 500);
    wav("wind.wav", 500);
    text("sfx.list", "test_volume.wav {Volume=1}\n");
    text("amb.list", "wind.wav {Volume=1}\n");
    res->GetSoundManager()->AddListToTask(dir.file("sfx.list"), "", "~SFX~");
    res->GetSoundManager()->AddListToTask(dir.file("amb.list"), "", "~Ambients~");
    // Both lists are queued first and then loaded together, so both groups exist before the
    // volumes are set.
    res->GetSoundManager()->LoadAllTasks();
    music()->AddMusic(wav("theme.wav", 500), "");
    // Both groups start at 1 so that each test's changes can be seen against a known level.
    effects()->SetVolume(1.0f);
    ambients()->SetVolume(1.0f);
    loadScript(kWindow);
  }
  void TearDown() override {
    Profile::Current() = Profile("Player");
    DialogWindowTest::TearDown();
  }

  CDialogOptions& shown() {
    auto& dlg = own<CDialogOptions>();
    dlg.Init();
    dlg.Show();
    return dlg;
  }
  // Drags the slider at y by its thumb to the position and lets it go.
  void drag(const char* name, int y, float to) {
    // The thumb's left edge is position × 80, rounded, and 5 pixels inward lands on the thumb. For
    // example, position 0.2 gives 16 + 5 = 21.
    const int from = int(slider(name)->GetCurrentPosition() * 80.0f + 0.5f) + 5;
    // The sequence is hover, press, move and release; releasing is what starts the test sounds.
    step(from, y + 5);
    step(from, y + 5, true);
    // The thumb is moved so its left edge sits at to × 80. For 0.75 the mouse goes to 65, leaving
    // the thumb at 60 / 80 = 0.75.
    step(5 + int(to * 80), y + 5, true);
    step(5 + int(to * 80), y + 5);
  }

  aMusicManager* music() { return res->GetMusicManager(); }
  // Track 0 is theme.wav, the only track added in SetUp.
  float musicVolume() { return music()->GetTrackVolume(0); }
  static aSound::aFmodMainChannelsGroup* effects() { return aSound::GetChannelsGroup("~SFX~"); }
  static aSound::aFmodMainChannelsGroup* ambients() { return aSound::GetChannelsGroup("~Ambients~"); }
  GUI::Slider* slider(const char* name) { return find<GUI::Slider>(name); }
  GUI::Checkbox* box(const char* name) { return find<GUI::Checkbox>(name); }
};

TEST_F(DialogOptionsTest, ShowFillsTheControlsFromTheProfile) {
  Profile& p = Profile::Current();
  p.soundVolume = 0.25f;
  p.musicVolume = 0.5f;
  p.ambientVolume = 0.75f;
  p.fullScreen = true;
  p.showTips = false;
  CDialogOptions& dlg = shown();
  EXPECT_EQ(dlg.GetState(), 2);
  EXPECT_FLOAT_EQ(slider("sound_vol")->GetCurrentPosition(), 0.25f);
  EXPECT_FLOAT_EQ(slider("music_vol")->GetCurrentPosition(), 0.5f);
  EXPECT_FLOAT_EQ(slider("ambient_vol")->GetCurrentPosition(), 0.75f);
  EXPECT_TRUE(box("fullscreen")->IsChecked());
  EXPECT_FALSE(box("show_tips")->IsChecked());
  EXPECT_FALSE(box("carefree_mode")->IsChecked());
  EXPECT_TRUE(box("fullscreen")->IsEnabled());  // the application can switch
}

TEST_F(DialogOptionsTest, SlidersChangeTheLiveVolumesAndCancelRestoresTheStoredOnes) {
  Profile& p = Profile::Current();
  p.musicVolume = 0.2f;
  p.soundVolume = 0.9f;
  p.ambientVolume = 0.8f;
  CDialogOptions& dlg = shown();
  drag("music_vol", 60, 0.75f);  // music
  EXPECT_FLOAT_EQ(musicVolume(), 0.75f);
  // Setting a position directly changes the live volume just as a drag does.
  slider("sound_vol")->SetCurrentPosition(0.5f);
  slider("ambient_vol")->SetCurrentPosition(0.25f);
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.5f);
  EXPECT_FLOAT_EQ(ambients()->GetVolume(), 0.25f);

  bool applied = false;
  dlg.SetAppliedHandler([&applied] { applied = true; });
  // (10, 160) lies inside Cancel at 0..40 × 150..170.
  click(10, 160);
  EXPECT_EQ(dlg.GetState(), 3);
  EXPECT_FALSE(applied);  // nothing changed, nothing to write
  // Cancel puts back the profile's stored levels for all three groups and leaves the profile
  // unchanged.
  EXPECT_FLOAT_EQ(musicVolume(), 0.2f);
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.9f);
  EXPECT_FLOAT_EQ(ambients()->GetVolume(), 0.8f);
  EXPECT_FLOAT_EQ(p.musicVolume, 0.2f);
}

TEST_F(DialogOptionsTest, ApplyStoresTheControlsInTheProfileAndAppliesThem) {
  Profile& p = Profile::Current();
  p.musicVolume = 0.2f;
  p.fullScreen = false;
  CDialogOptions& dlg = shown();
  // The applied handler (the shell writes the profiles there) sees the profile as Apply leaves it.
  std::vector<float> applied;
  dlg.SetAppliedHandler([&applied] { applied.push_back(Profile::Current().musicVolume); });
  drag("music_vol", 60, 0.75f);
  // (130, 10) is on the fullscreen box at 120..160 × 0..20; (130, 40) is on show_tips.
  click(130, 10);  // full screen ticked
  click(130, 40);  // tips unticked
  // (70, 160) lies inside Apply at 60..100 × 150..170.
  click(70, 160);
  EXPECT_EQ(dlg.GetState(), 4);
  // The handler runs once, after the new music volume is already in the profile.
  EXPECT_EQ(applied, std::vector<float>{0.75f});
  EXPECT_FLOAT_EQ(p.musicVolume, 0.75f);
  EXPECT_FLOAT_EQ(musicVolume(), 0.75f);
  EXPECT_TRUE(p.fullScreen);
  EXPECT_FALSE(p.showTips);
  EXPECT_TRUE(graph->isFullscreen());
}

TEST_F(DialogOptionsTest, ReleasingAmbientPlaysTheTestSoundAtTheAmbientLevelForOneSecond) {
  Profile::Current().soundVolume = 0.9f;
  CDialogOptions& dlg = shown();
  aSound* test = res->FindSound("test_volume");
  ASSERT_NE(test, nullptr);
  // Releasing the ambient slider plays the effects test sound with the effects group set to the
  // ambient level.
  drag("ambient_vol", 30, 0.5f);
  EXPECT_TRUE(test->IsPlaying());
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.5f);
  EXPECT_TRUE(dlg.IsAmbientTestRunning());
  dlg.Update(0.6f);
  dlg.Update(0.4f);  // one second exactly: still the ambient level
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.5f);
  // Past one second, the effects group goes back to the stored 0.9 and the test ends.
  dlg.Update(0.01f);
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.9f);
  EXPECT_FALSE(dlg.IsAmbientTestRunning());
}

TEST_F(DialogOptionsTest, CancelDuringTheAmbientTestEndsItAtTheStoredEffectsLevel) {
  Profile::Current().soundVolume = 0.9f;
  CDialogOptions& dlg = shown();
  // The sound slider is moved to 0.3 but not applied, so Cancel ends the ambient test at the
  // stored 0.9, not at 0.3.
  slider("sound_vol")->SetCurrentPosition(0.3f);
  drag("ambient_vol", 30, 0.5f);
  click(10, 160);
  dlg.Update(2.0f);
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.9f);
}

TEST_F(DialogOptionsTest, ReleasingTheSoundSliderPlaysTheTestSound) {
  shown();
  aSound* test = res->FindSound("test_volume");
  ASSERT_NE(test, nullptr);
  // The sound is stopped first, so IsPlaying shows that releasing the slider started it.
  test->Stop();
  drag("sound_vol", 0, 0.5f);
  EXPECT_TRUE(test->IsPlaying());
  EXPECT_FLOAT_EQ(effects()->GetVolume(), 0.5f);
}

TEST_F(DialogOptionsTest, TheFullScreenBoxFollowsAnOutsideSwitchAtTheNextDrawing) {
  Profile::Current().fullScreen = false;
  CDialogOptions& dlg = shown();
  EXPECT_FALSE(box("fullscreen")->IsChecked());
  graph->setFullscreen(true);  // Alt+Enter
  ASSERT_TRUE(graph->isFullscreen());
  // The box does not follow the switch until the window is drawn.
  EXPECT_FALSE(box("fullscreen")->IsChecked());
  render();
  EXPECT_TRUE(box("fullscreen")->IsChecked());
  EXPECT_EQ(dlg.GetState(), 2);
  EXPECT_FALSE(Profile::Current().fullScreen);  // only Apply stores it

  // A disabled box keeps its tick; the switch is remembered all the same.
  box("fullscreen")->SetEnabled(false);
  graph->setFullscreen(false);
  render();
  // A disabled box keeps its tick through the drawing.
  EXPECT_TRUE(box("fullscreen")->IsChecked());
  dlg.UpdateFullscreenEnabled();  // focus back: the application can switch
  EXPECT_TRUE(box("fullscreen")->IsEnabled());
  render();
  EXPECT_TRUE(box("fullscreen")->IsChecked());
}

TEST_F(DialogOptionsTest, TheCarefreeBoxIsLockedOnlyInACarefreeGame) {
  struct Case {
    bool carefree, locked, enabled;
  } cases[] = {{true, true, false}, {true, false, true}, {false, true, true}, {false, false, true}};
  CDialogOptions& dlg = own<CDialogOptions>();
  dlg.Init();
  for (const Case& c : cases) {
    Profile::Current().carefree = c.carefree;
    dlg.SetCarefreeLock(c.locked);
    // Each Show on the same dialog refills the box from the profile and the lock.
    dlg.Show();
    EXPECT_EQ(box("carefree_mode")->IsChecked(), c.carefree) << c.carefree << c.locked;
    EXPECT_EQ(box("carefree_mode")->IsEnabled(), c.enabled) << c.carefree << c.locked;
    EXPECT_EQ(dlg.GetState(), 2);
    dlg.Hide();
  }
}

TEST_F(DialogOptionsTest, TickingCarefreeAnswersFiveOnlyOutsideShow) {
  CDialogOptions& dlg = own<CDialogOptions>();
  dlg.Init();
  dlg.SetCarefreeBoxVisible(true);
  Profile::Current().carefree = true;
  dlg.Show();  // the box is ticked while filling: no answer
  EXPECT_EQ(dlg.GetState(), 2);
  // (130, 70) is on the carefree box at 120..160 × 60..80. Unticking answers nothing, while
  // ticking answers 5 and leaves the profile carefree.
  click(130, 70);  // unticked
  EXPECT_FALSE(box("carefree_mode")->IsChecked());
  EXPECT_EQ(dlg.GetState(), 2);
  click(130, 70);
  EXPECT_EQ(dlg.GetState(), 5);
  EXPECT_TRUE(Profile::Current().carefree);
}

TEST_F(DialogOptionsTest, TheCarefreeBoxIsShownAndHiddenOnRequest) {
  CDialogOptions& dlg = shown();
  dlg.SetCarefreeBoxVisible(false);
  EXPECT_FALSE(box("carefree_mode")->IsVisible(true));
  EXPECT_FALSE(dlg.IsCarefreeBoxVisible());
  dlg.SetCarefreeBoxVisible(true);
  EXPECT_TRUE(box("carefree_mode")->IsVisible(true));
  EXPECT_TRUE(dlg.IsCarefreeBoxVisible());
}

TEST_F(DialogOptionsTest, WithoutItsWindowTheDialogStaysInert) {
  // Removing the script's windows leaves Init with no OptionsMenu to bind.
  root->DestroyChildren();
  auto& dlg = own<CDialogOptions>();
  dlg.Init();
  EXPECT_TRUE(log->hasLine("CDialogOptions: window 'OptionsMenu' not found"));
  dlg.Show();
  dlg.UpdateFullscreenEnabled();
  dlg.SetCarefreeBoxVisible(true);
  // The carefree-box flag is kept even without a window.
  EXPECT_TRUE(dlg.IsCarefreeBoxVisible());
  EXPECT_FALSE(dlg.IsVisible());
  Profile::Current().musicVolume = 0.4f;
  // ApplySettings still applies the profile's music volume without a window.
  dlg.ApplySettings();
  EXPECT_FLOAT_EQ(musicVolume(), 0.4f);
}

}  // namespace
