// The splash screens: the settings file, the three phases and their clear colours, skipping by a click or
// a key in the show time, the sound of a picture, and centred or stretched drawing read back from the frame.
#include "game/shell/SplashManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_fileServer.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "ox2k/util/a_string.h"
#include "screen_fixture.h"
#include "support/sound_files.h"

namespace {

using testing_support::hex;

// One [splash] section of a settings file.
struct Splash {
  // The default matches the 16×8 red picture SetUp writes, so a test that does not care about the
  // image still has one that loads.
  std::string image = "pic.bmp";
  std::string sound;
  // Written as the skip key; the tests read 0 as not skippable, 1 as going on to the next splash
  // and 2 as ending the whole sequence after the current fade-out.
  int skip = 0;
  float fadeIn = 0.0f, show = 0.0f, fadeOut = 0.0f;
  // The two phase colours differ so that the graph server's clear colour tells which phase runs:
  // FF000080 through the fade-in and the show time, FF008000 through the fade-out.
  std::string fadeInColor = "FF000080";
  std::string fadeOutColor = "FF008000";
  int centered = 0;
};

// Every test runs on a 64×48 windowed screen, so centring and stretching can be checked pixel by
// pixel.
class SplashTest : public shell_test::ScreenTest {
 protected:
  void SetUp() override {
    makeScreen(64, 48);
    // Points "splashtest:" at the temporary folder, so the settings file and every picture or
    // sound written there are reached through the file server.
    app.fileServer().setAssign("splashtest", dir.path());
    solid("pic.bmp", 16, 8, 0xFFFF0000);
  }
  void TearDown() override {
    // The manager goes first, while the input server, graph server and sound engine it used are
    // still in place.
    splash.reset();
    ScreenTest::TearDown();
  }

  // Writes the settings file of the splashes and makes the manager over it.
  void load(const std::vector<Splash>& items, const std::string& extra = std::string()) {
    // Extra text goes ahead of the generated sections, so a test can put sections of other names
    // before the real [splash] ones.
    std::string ini = extra;
    for (const Splash& s : items)
      ini += string_format(
          "[splash]\nimage = %s\nsound = %s\nvideo = 0\ncentered = %d\nskip = %d\nfadeintime = %g\n"
          "fadeouttime = %g\nshowtime = %g\nfadeincolor = %s\nfadeoutcolor = %s\n\n",
          s.image.c_str(), s.sound.c_str(), s.centered, s.skip, double(s.fadeIn), double(s.fadeOut), double(s.show),
          s.fadeInColor.c_str(), s.fadeOutColor.c_str());
    text("settings.ini", ini);
    // The settings are read when the manager is made, so the file must be written before this
    // line.
    splash = std::make_unique<SplashManager>("splashtest:settings.ini");
  }

  // One step with the input frame given (nothing pressed by default).
  bool step(float dt, std::vector<int> buttons = {}, std::vector<uint8_t> keys = {}) {
    // The input is applied before Update, and inputFrame releases everything not listed, so a
    // press in one step after none in the step before is a button or key going down.
    inputFrame(std::move(buttons), std::move(keys));
    return splash->Update(dt);
  }

  std::unique_ptr<SplashManager> splash;
};

TEST_F(SplashTest, SettingsAreReadFromSectionsNamedExactlySplash) {
  Splash a;
  a.sound = "bell.wav";
  a.skip = 2;
  a.fadeIn = 0.5f;
  a.show = 1.5f;
  a.fadeOut = 0.25f;
  a.centered = 1;
  a.fadeInColor = "0xFF102030";
  a.fadeOutColor = "80ffeedd";
  // "[Splash]" and "[intro]" come first; one item and pic.bmp as its image show that only sections
  // named exactly "splash" in lower case are read.
  load({a}, "[Splash]\nimage = upper.bmp\n[intro]\nimage = other.bmp\n");
  ASSERT_EQ(splash->GetItems().size(), 1u);
  const SplashItem& item = splash->GetItems()[0];
  EXPECT_EQ(item.path, "splashtest:pic.bmp");  // joined with the settings file's folder
  EXPECT_EQ(item.soundPath, "splashtest:bell.wav");
  EXPECT_FALSE(item.video);
  EXPECT_TRUE(item.centered);
  EXPECT_EQ(item.skip, 2);
  EXPECT_FLOAT_EQ(item.fadeInTime, 0.5f);
  EXPECT_FLOAT_EQ(item.showTime, 1.5f);
  EXPECT_FLOAT_EQ(item.fadeOutTime, 0.25f);
  // Both colour forms are accepted: "0x" prefix upper case and bare lower case come back as the
  // same eight hex digits.
  EXPECT_EQ(hex(item.fadeInColor), "FF102030");
  EXPECT_EQ(hex(item.fadeOutColor), "80FFEEDD");
  EXPECT_FALSE(splash->IsRunning());
  // A new manager plays at full volume and is not running until Start.
  EXPECT_FLOAT_EQ(splash->GetVolume(), 1.0f);
}

TEST_F(SplashTest, ColoursAreHexadecimalWithOrWithoutPrefix) {
  struct Case {
    const char* text;
    uint32_t color;
  };
  // Six digits leave the top byte zero, so "ff00a0" has alpha 00; an empty or non-hex text gives
  // 0.
  for (const Case& c : {Case{"0xFF336699", 0xFF336699}, Case{"FF336699", 0xFF336699}, Case{"0Xff336699", 0xFF336699},
                        Case{"ff00a0", 0x00FF00A0}, Case{"", 0}, Case{"zz", 0}})
    EXPECT_EQ(hex(SplashManager::ParseColor(c.text)), hex(c.color)) << c.text;
}

TEST_F(SplashTest, MissingKeysAreLoggedAndCountAsEmpty) {
  // Only the image key is given, so every other setting takes its empty value and the first
  // missing one read is logged.
  text("settings.ini", "[splash]\nimage = pic.bmp\n");
  splash = std::make_unique<SplashManager>("splashtest:settings.ini");
  ASSERT_EQ(splash->GetItems().size(), 1u);
  const SplashItem& item = splash->GetItems()[0];
  EXPECT_EQ(item.soundPath, "");
  EXPECT_EQ(item.skip, 0);
  EXPECT_EQ(item.fadeInTime + item.showTime + item.fadeOutTime, 0.0f);
  EXPECT_TRUE(log->hasLine("aOptionsFile. Cannot find key \"fadeintime\" in current section!"));
}

TEST_F(SplashTest, EmptyOrMissingSettingsEndTheSequenceAtOnce) {
  // The null entry writes no file and points the manager at a missing one; each later entry
  // rewrites settings.ini. The "[Splash]" and comment-only bodies hold no section named exactly
  // "splash".
  for (const char* body : {static_cast<const char*>(nullptr), "", "[Splash]\nimage = pic.bmp\n", "; nothing\n[intro]\n"}) {
    if (body) text("settings.ini", body);
    splash = std::make_unique<SplashManager>(body ? "splashtest:settings.ini" : "splashtest:missing.ini");
    graph->setClearColor(0xFF123456);
    splash->Start(true);
    EXPECT_FALSE(splash->IsRunning());
    EXPECT_FALSE(splash->Update(0.04f));
    // The colour set just before Start is still there, so an empty sequence never touches the
    // clear colour.
    EXPECT_EQ(hex(graph->clearColor()), "FF123456");  // nothing started, nothing changed
  }
}

TEST_F(SplashTest, ASplashWithoutTimesEndsAtItsFirstStep) {
  load({Splash{}});
  splash->Start(true);
  EXPECT_TRUE(splash->IsRunning());
  EXPECT_FALSE(splash->Update(0.04f));
  EXPECT_FALSE(splash->IsRunning());
  // Ending the sequence leaves the clear colour black, as Stop does.
  EXPECT_EQ(hex(graph->clearColor()), "FF000000");
}

TEST_F(SplashTest, OneSecondFadeInIsCompleteAfter25StepsOf40Ms) {
  Splash s;
  s.fadeIn = 1.0f;
  s.show = 1.0f;
  s.fadeOut = 1.0f;
  load({s});
  splash->Start(true);
  EXPECT_EQ(hex(graph->clearColor()), "FF000080");
  // The picture is drawn in white with the fade as alpha, so alpha starts at 00 when the fade-in
  // starts.
  EXPECT_EQ(hex(splash->GetDrawColor()), "00FFFFFF");
  // 24 × 0.04 s = 0.96 s of the 1 s fade-in.
  for (int i = 0; i < 24; ++i) ASSERT_TRUE(step(0.04f));
  EXPECT_NEAR(splash->GetFade(), 0.96f, 1e-4);
  // 0.96 × 255 = 244.8 gives F5 (245), so the alpha is rounded to the nearest value, not cut off.
  EXPECT_EQ(hex(splash->GetDrawColor()), "F5FFFFFF");
  ASSERT_TRUE(step(0.04f));
  // The 25th step reaches 1.0 s exactly and the picture is fully opaque.
  EXPECT_EQ(hex(splash->GetDrawColor()), "FFFFFFFF");
}

TEST_F(SplashTest, TheStepThatEndsTheFadeInCountsTowardTheShowTime) {
  Splash s;
  s.fadeIn = 0.75f;
  s.show = 1.0f;
  s.fadeOut = 0.5f;
  load({s});
  splash->Start(true);
  struct Frame {
    float fade;
    const char* clear;
    bool running;
  };
  // Steps of 0.5 s: the second leaves the fade-in 0.25 s early and still takes 0.5 s of the show time.
  const Frame frames[] = {{2.0f / 3.0f, "FF000080", true}, {1.0f, "FF000080", true}, {1.0f, "FF000080", true},
                          {0.0f, "FF008000", true},        {0.0f, "FF000000", false}};
  for (const Frame& f : frames) {
    // n is the 1-based step number, shown when an expectation fails.
    const int n = int(&f - frames) + 1;
    // Step 1 gives 0.5 / 0.75 = 2/3; steps 2 and 3 bring the show time to 1.0 s; step 4 spends the
    // whole 0.5 s fade-out; step 5 ends the sequence and clears to black.
    EXPECT_EQ(step(0.5f), f.running) << n;
    EXPECT_NEAR(splash->GetFade(), f.fade, 1e-5) << n;
    EXPECT_EQ(hex(graph->clearColor()), f.clear) << n;
  }
}

TEST_F(SplashTest, FadeOutUsesItsColourAndFallsToZero) {
  Splash s;
  s.fadeOut = 1.0f;
  load({s});
  splash->Start(true);
  // With no fade-in or show time, the first step is spent wholly in the fade-out: 1 − 0.25 / 1 =
  // 0.75.
  ASSERT_TRUE(step(0.25f));
  EXPECT_FLOAT_EQ(splash->GetFade(), 0.75f);
  EXPECT_EQ(hex(graph->clearColor()), "FF008000");
  EXPECT_EQ(hex(splash->GetDrawColor()), "BFFFFFFF");  // 0.75 × 255 = 191.25
}

TEST_F(SplashTest, AClickIsObeyedOnlyInTheShowTime) {
  Splash s;
  s.skip = 1;
  s.fadeIn = 0.5f;
  s.show = 10.0f;
  s.fadeOut = 0.5f;
  Splash second = s;
  // The second splash differs only in its fade-in colour, so the clear colour shows the moment it
  // begins.
  second.fadeInColor = "FF800000";
  load({s, second});
  splash->Start(true);
  // 0.25 s of the 0.5 s fade-in: fade 0.5.
  ASSERT_TRUE(step(0.25f, {0}));  // fade-in: ignored
  EXPECT_FLOAT_EQ(splash->GetFade(), 0.5f);
  // The second step ends the fade-in, so the next step is the first of the show time.
  ASSERT_TRUE(step(0.25f, {}));
  ASSERT_TRUE(step(0.25f, {0}));  // the first step of the show time: obeyed
  EXPECT_FLOAT_EQ(splash->GetFade(), 1.0f);
  ASSERT_TRUE(step(0.25f, {}));  // the fade-out starts at once
  EXPECT_FLOAT_EQ(splash->GetFade(), 0.5f);
  EXPECT_EQ(hex(graph->clearColor()), "FF008000");
  ASSERT_TRUE(step(0.25f, {0}));  // fade-out: ignored, it runs its course
  EXPECT_FLOAT_EQ(splash->GetFade(), 0.0f);
  ASSERT_TRUE(step(0.25f, {}));
  EXPECT_EQ(splash->GetCurrentIndex(), 1);  // skip 1: the next splash
  EXPECT_EQ(hex(graph->clearColor()), "FF800000");
}

TEST_F(SplashTest, ShowTimeSkipsOnlyOnAButtonOrSpaceOrEscapeGoingDown) {
  struct Case {
    const char* name;
    int skip;
    std::vector<int> buttons;
    std::vector<uint8_t> keys;
    bool heldBefore;  // the same input was already down in the frame before
    bool skipped;
  };
  const Case cases[] = {
      {"left button", 1, {0}, {}, false, true},
      {"right button", 1, {1}, {}, false, true},
      {"middle button", 1, {2}, {}, false, true},
      {"space", 1, {}, {plat::DIK_SPACE}, false, true},
      {"escape", 1, {}, {plat::DIK_ESCAPE}, false, true},
      {"return", 1, {}, {plat::DIK_RETURN}, false, false},
      {"space held", 1, {}, {plat::DIK_SPACE}, true, false},
      {"button held", 1, {0}, {}, true, false},
      {"not skippable", 0, {0}, {plat::DIK_SPACE}, false, false},
  };
  for (const Case& c : cases) {
    Splash s;
    s.skip = c.skip;
    s.fadeIn = 0.5f;  // the first step is the fade-in's last
    s.show = 5.0f;
    s.fadeOut = 1.0f;
    load({s});
    splash->Start(true);
    // The first step ends the 0.5 s fade-in; for the held cases it presses the same input already,
    // so the next step sees no change.
    ASSERT_TRUE(step(0.5f, c.heldBefore ? c.buttons : std::vector<int>{},
                     c.heldBefore ? c.keys : std::vector<uint8_t>{}));
    // The second step is the first of the show time and carries the input under test.
    ASSERT_TRUE(step(0.5f, c.buttons, c.keys));
    ASSERT_TRUE(step(0.5f));
    // Skipped: the fade-out has begun (0.75 left of 1); else still in the show time.
    EXPECT_FLOAT_EQ(splash->GetFade(), c.skipped ? 0.5f : 1.0f) << c.name;
    EXPECT_EQ(hex(graph->clearColor()), c.skipped ? "FF008000" : "FF000080") << c.name;
    // Releases everything, so the next case's first step decides alone whether its input counts as
    // held.
    inputFrame();
  }
}

TEST_F(SplashTest, SkipTwoOnTheFirstOfThreeEndsTheSequenceAfterItsFadeOut) {
  Splash first;
  first.skip = 2;
  first.show = 5.0f;
  first.fadeOut = 1.0f;
  Splash other;
  other.show = 5.0f;
  other.fadeOut = 0.0f;  // the last splash's times do not shorten the first one's fade-out
  load({first, other, other});
  splash->Start(true);
  // With no fade-in the first step is already in the show time, so the click is taken at once.
  ASSERT_TRUE(step(0.5f, {0}));
  ASSERT_TRUE(step(0.5f));
  // The fade-out runs 0.5 s of its 1 s: fade 0.5.
  EXPECT_FLOAT_EQ(splash->GetFade(), 0.5f);
  EXPECT_EQ(hex(graph->clearColor()), "FF008000");
  ASSERT_TRUE(step(0.5f));
  EXPECT_FLOAT_EQ(splash->GetFade(), 0.0f);
  // After the fade-out the other two splashes are passed over and the sequence ends.
  EXPECT_FALSE(step(0.5f));
  EXPECT_FALSE(splash->IsRunning());
  EXPECT_EQ(hex(graph->clearColor()), "FF000000");
}

TEST_F(SplashTest, SkipOneMovesToTheNextSplashAndTheSequenceEndsAfterTheLast) {
  Splash s;
  s.skip = 1;
  s.show = 5.0f;
  load({s, s});
  splash->Start(true);
  ASSERT_TRUE(step(0.5f, {0}));
  // Skip 1 with no fade-out: the second splash starts at once.
  ASSERT_TRUE(step(0.5f));  // no fade-out: the next splash
  EXPECT_EQ(splash->GetCurrentIndex(), 1);
  ASSERT_TRUE(step(0.5f, {}, {plat::DIK_ESCAPE}));
  EXPECT_FALSE(step(0.5f));
  // The index is −1 once nothing runs.
  EXPECT_EQ(splash->GetCurrentIndex(), -1);
}

TEST_F(SplashTest, APictureWithASoundPlaysItOnceAsAStreamAtTheVolume) {
  testing_support::writeSoundFile(dir.file("bell.wav"),
                                  testing_support::ToneSpec{testing_support::SoundFormat::Wav, 22050, 1, 2000, 440.0f, 0.5f});
  Splash s;
  s.sound = "bell.wav";
  s.show = 5.0f;
  Splash silent;
  silent.show = 5.0f;
  load({s, silent});
  // The volume set before Start is given to the sound when it starts.
  splash->SetVolume(0.25f);
  splash->Start(true);
  aSound* sound = splash->GetSound();
  ASSERT_NE(sound, nullptr);
  EXPECT_TRUE(sound->IsPlaying());
  EXPECT_TRUE(sound->IsStream());
  EXPECT_FALSE(sound->IsLooped());
  EXPECT_EQ(sound->GetChannelGroupName(), "~SFX~");
  EXPECT_FLOAT_EQ(sound->GetVolume(), 0.25f);
  splash->SetVolume(0.5f);  // a sound already playing takes it at once
  EXPECT_FLOAT_EQ(sound->GetVolume(), 0.5f);
  // The next splash has no sound: the previous one is deleted and nothing plays.
  ASSERT_TRUE(step(5.0f));
  ASSERT_TRUE(step(0.04f));
  EXPECT_EQ(splash->GetCurrentIndex(), 1);
  EXPECT_EQ(splash->GetSound(), nullptr);
}

TEST_F(SplashTest, StopClearsToBlackAndDeletesTheMedia) {
  testing_support::writeSoundFile(dir.file("bell.wav"),
                                  testing_support::ToneSpec{testing_support::SoundFormat::Wav, 22050, 1, 500, 440.0f, 0.5f});
  Splash s;
  s.sound = "bell.wav";
  s.show = 5.0f;
  load({s});
  splash->Start(true);
  ASSERT_NE(splash->GetSound(), nullptr);
  splash->Start(false);
  EXPECT_FALSE(splash->IsRunning());
  EXPECT_EQ(splash->GetSound(), nullptr);
  EXPECT_EQ(hex(graph->clearColor()), "FF000000");
  EXPECT_FALSE(splash->Update(0.04f));
  // The frame is expected to hold only the black clear colour.
  frame([&] { splash->Render(); });  // draws nothing
  EXPECT_EQ(coverage({0, 0, 64, 48}, 0xFF000000), plat::Rect{});
}

TEST_F(SplashTest, CentredPicturesKeepTheirSizeAndOthersFillTheScreen) {
  picture("odd.bmp", 15, 9, [](uint32_t x, uint32_t y) { return x == 0 && y == 0 ? 0xFF00FF00 : 0xFFFF0000; });
  Splash centred;
  centred.image = "odd.bmp";
  centred.centered = 1;
  centred.show = 1.0f;
  Splash stretched = centred;
  stretched.centered = 0;
  load({centred, stretched});
  splash->Start(true);
  // 0.5 s into the 1 s show time, with the picture fully opaque.
  ASSERT_TRUE(step(0.5f));
  frame([&] { splash->Render(); });
  // (64 − 15) / 2 = 24, (48 − 9) / 2 = 19: halves rounded toward zero.
  EXPECT_EQ(coverage({0, 0, 64, 48}, 0xFF000080), (plat::Rect{24, 19, 15, 9}));
  EXPECT_EQ(hex(pixel(24, 19)), "FF00FF00");
  // (38, 27) is the picture's last pixel: 24 + 15 − 1 and 19 + 9 − 1.
  EXPECT_EQ(hex(pixel(38, 27)), "FFFF0000");

  ASSERT_TRUE(step(0.5f));
  // The show time ends at 1.0 s and this step moves on to the stretched copy.
  ASSERT_TRUE(step(0.5f));
  ASSERT_EQ(splash->GetCurrentIndex(), 1);
  ASSERT_TRUE(step(0.5f));
  frame([&] { splash->Render(); });
  const std::vector<uint32_t> px = read({0, 0, 64, 48});
  int red = 0;
  // With point filtering a pixel takes the texel under its centre: 64 / 15 ≈ 4.27 gives columns
  // 0–3 and 48 / 9 ≈ 5.33 gives rows 0–4 green, 20 pixels in all.
  for (uint32_t p : px) red += p == 0xFFFF0000;
  EXPECT_EQ(red, 64 * 48 - 4 * 5);  // the green corner texel covers 64/15 × 48/9 pixels
  EXPECT_EQ(hex(pixel(0, 0)), "FF00FF00");
  EXPECT_EQ(hex(pixel(63, 47)), "FFFF0000");
}

TEST_F(SplashTest, ThePictureIsDrawnWithTheFadeAsAlpha) {
  solid("white.bmp", 64, 48, 0xFFFFFFFF);
  Splash s;
  s.image = "white.bmp";
  s.fadeIn = 1.0f;
  s.show = 1.0f;
  s.fadeInColor = "FF000000";
  load({s});
  splash->Start(true);
  frame([&] { splash->Render(); });
  // At fade 0 the white picture leaves the black fade-in colour untouched.
  EXPECT_EQ(hex(pixel(10, 10)), "FF000000");  // fade 0: transparent
  ASSERT_TRUE(step(0.5f));
  frame([&] { splash->Render(); });
  // Half a second of a 1 s fade-in gives alpha about 0.5, so white over black lands near 80 in
  // each channel; the tolerance absorbs rounding.
  EXPECT_TRUE(testing_support::near(pixel(10, 10), 0xFF808080, 3)) << hex(pixel(10, 10));
}

// The demo game's sequence: the emblem with its chime (a click skips it), then the clip with its own sound
// track (a click ends the sequence), a few seconds in all.
TEST_F(SplashTest, TheDemoSequencePlaysThePictureThenTheVideo) {
  // The demo's own settings file, read through its real path rather than the test folder.
  splash = std::make_unique<SplashManager>(testing_support::demoDataDir() + "SplashScr/settings.ini");
  ASSERT_EQ(splash->GetItems().size(), 2u);
  const SplashItem& picture = splash->GetItems()[0];
  const SplashItem& video = splash->GetItems()[1];
  EXPECT_FALSE(picture.video);
  EXPECT_FALSE(picture.soundPath.empty());
  EXPECT_EQ(picture.skip, SplashManager::SkipThis);
  EXPECT_TRUE(video.video);
  EXPECT_FALSE(video.soundPath.empty());
  EXPECT_EQ(video.skip, SplashManager::SkipAll);
  float total = 0.0f;
  for (const SplashItem& item : splash->GetItems()) total += item.fadeInTime + item.showTime + item.fadeOutTime;
  EXPECT_LT(total, 6.0f);

  splash->Start(true);
  ASSERT_NE(splash->GetSound(), nullptr);
  EXPECT_TRUE(splash->GetSound()->IsPlaying());
  int steps = 0;
  while (splash->GetCurrentIndex() == 0 && steps++ < 200) step(0.04f);
  ASSERT_EQ(splash->GetCurrentIndex(), 1);
  EXPECT_EQ(splash->GetSound(), nullptr);  // the video brings its own sound track
  aTheoraVideo* player = splash->GetVideo();
  ASSERT_NE(player, nullptr);
  ASSERT_TRUE(player->IsOpened());
  ASSERT_EQ(player->GetAudioTracks().size(), 1u);
  EXPECT_TRUE(player->GetAudioTracks()[0].IsPlaying());
  // 0.4 s into the video before it is drawn.
  for (int i = 0; i < 10; ++i) step(0.04f);
  frame([&] { splash->Render(); });
  // Stretched over the whole screen: hardly a pixel shows the clear colour.
  int cleared = 0;
  for (uint32_t p : read({0, 0, 64, 48})) cleared += p == graph->clearColor();
  // Fewer than a tenth of the 3072 pixels, i.e. under 307, may show the clear colour.
  EXPECT_LT(cleared, 64 * 48 / 10);
  step(0.04f, {0});  // skip 2: the sequence ends after this fade-out
  steps = 0;
  // steps counts the further updates that still report running.
  while (splash->Update(0.04f) && steps++ < 200) {
  }
  EXPECT_FALSE(splash->IsRunning());
  // Under 10 steps of 0.04 s: the video's fade-out ends the sequence within 0.4 s of the click.
  EXPECT_LT(steps, 10);
}

}  // namespace
