/*
 * Checks clip objects built from one ini section each by the fixture: the class registry,
 * defaults, straight-line motion of position, zoom and rotation, the clip rectangle under scale,
 * alpha and volume fades, how sounds are sought from the object's time, pausing, the resource
 * manager's lookup order, and texts read from the clip's text file. Times passed to Start or
 * SetTime are seconds into the object's life.
 */
#include <gtest/gtest.h>

#include "clip_fixture.h"
#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_localeServer.h"

namespace clip_test {
namespace {

TEST_F(ClipTest, RegistryKeepsTheFirstRegistration) {
  for (const char* name : {"Sound", "Empty", "Image", "Text"}) {
    ASSERT_TRUE(aClipObjectRegistry::IsRegistered(name)) << name;
    EXPECT_STREQ(aClipObjectRegistry::Create(name)->GetClassName(), name);
  }
  // Registering a taken name fails and leaves the first factory in place. Lookup is
  // case-sensitive, so "image" finds nothing.
  EXPECT_FALSE(aClipObjectRegistry::Register("Image", &aClipEmptyObj::Create));
  EXPECT_STREQ(aClipObjectRegistry::Create("Image")->GetClassName(), "Image");
  EXPECT_EQ(aClipObjectRegistry::Create("image"), nullptr);
}

TEST_F(ClipTest, DefaultsOfAnEmptySection) {
  auto empty = object<aClipEmptyObj>("LifeTime = 2\n");
  empty->Start(1.0f);
  EXPECT_EQ(empty->GetColor(), 0xFFFFFFFFu);
  EXPECT_EQ(empty->GetBlendMode(), 0u);
  const plat::Vec2 zoom = empty->GetZoom(nullptr);
  EXPECT_FLOAT_EQ(zoom.x, 1.0f);
  EXPECT_FLOAT_EQ(zoom.y, 1.0f);
  const plat::Vec2 pos = empty->GetPosition({3.0f, 4.0f}, nullptr);
  EXPECT_FLOAT_EQ(pos.x, 3.0f);
  EXPECT_FLOAT_EQ(pos.y, 4.0f);
  EXPECT_EQ(empty->GetRotation(), 0.0f);

  // A base object with no sound and no LifeTime gets a lifetime of 5 s and full volume.
  auto sound = object<aClipBaseObj>("");
  EXPECT_FLOAT_EQ(sound->GetLifeTime(), 5.0f);
  EXPECT_FLOAT_EQ(sound->GetSoundVolume(), 1.0f);

  // The empty object has no such default: a missing LifeTime is logged and left at 0, so starting
  // at time 0 already ends it.
  auto noLife = object<aClipEmptyObj>("Color = FF00FF00\n");
  EXPECT_TRUE(log->hasLine("aOptionsFile. Cannot find key \"LifeTime\" in current section!"));
  EXPECT_FLOAT_EQ(noLife->GetLifeTime(), 0.0f);
  noLife->Start(0.0f);
  EXPECT_FALSE(noLife->IsActive());
}

TEST_F(ClipTest, PropertiesMoveInStraightLines) {
  auto obj = object<aClipEmptyObj>(
      "LifeTime = 4\nStartPos = 0 10\nEndPos = 40 50\nStartZoom = 1 1\nEndZoom = 3 2\nStartRotate = 1\n"
      "EndRotate = 3\nWidth = 10\nHeight = 20\nZoomCentering = 1\n");
  // Time 1 of a 4 s life is a quarter of the way: zoom 1 + 2/4 = 1.5 and 1 + 1/4 = 1.25, rotation
  // 1 + 2/4 = 1.5, and position (0, 10) + (40, 40)/4 = (10, 20).
  obj->Start(1.0f);
  const plat::Vec2 scale{2.0f, 0.5f};
  const plat::Vec2 zoom = obj->GetZoom(nullptr);
  EXPECT_FLOAT_EQ(zoom.x, 1.5f);
  EXPECT_FLOAT_EQ(zoom.y, 1.25f);
  // The scale multiplies the zoom: 1.5 × 2 = 3 and 1.25 × 0.5 = 0.625.
  const plat::Vec2 scaledZoom = obj->GetZoom(&scale);
  EXPECT_FLOAT_EQ(scaledZoom.x, 3.0f);
  EXPECT_FLOAT_EQ(scaledZoom.y, 0.625f);
  EXPECT_FLOAT_EQ(obj->GetRotation(), 1.5f);
  // (10, 20) + centring ((1 - 1.5) × 10 / 2, (1 - 1.25) × 20 / 2), scaled, plus the origin.
  const plat::Vec2 pos = obj->GetPosition({100.0f, 200.0f}, &scale);
  // Both centring terms come to −2.5: (1 − 1.5) × 10 / 2 and (1 − 1.25) × 20 / 2.
  EXPECT_FLOAT_EQ(pos.x, (10.0f - 2.5f) * 2.0f + 100.0f);
  EXPECT_FLOAT_EQ(pos.y, (20.0f - 2.5f) * 0.5f + 200.0f);
}

TEST_F(ClipTest, ClipRectFollowsTheScaleOnly) {
  auto obj = object<aClipEmptyObj>("LifeTime = 1\nClipRect = 10 20 30 40\n");
  // Without a scale the rectangle is returned as read and the origin is not added.
  EXPECT_EQ(obj->GetClipRect({5.0f, 5.0f}, nullptr), aRect(10, 20, 30, 40));
  const plat::Vec2 scale{2.0f, 0.5f};
  // 25 = 10 × 2 + 5, 16 = 20 × 0.5 + 6, 60 = 30 × 2 and 20 = 40 × 0.5.
  EXPECT_EQ(obj->GetClipRect({5.0f, 6.0f}, &scale), aRect(25, 16, 60, 20));
}

TEST_F(ClipTest, AlphaFadesInAndOut) {
  auto obj = object<aClipEmptyObj>("LifeTime = 4\nColor = 80102030\nStartFadeTime = 1\nEndFadeTime = 2\n");
  struct Case {
    float time;
    uint32_t color;
  };
  // Only the alpha byte changes. 0x80 × 0.25 / 1 = 0x20 a quarter into the fade-in. The fade-out
  // starts at 4 − 2 = 2 s, so at 3 s it is halfway: 0x40.
  const Case cases[] = {{0.0f, 0x00102030}, {0.25f, 0x20102030}, {1.0f, 0x80102030},
                        {2.0f, 0x80102030}, {3.0f, 0x40102030}};
  for (const Case& c : cases) {
    obj->SetTime(c.time);
    EXPECT_EQ(obj->GetColor(), c.color) << c.time;
  }
}

TEST_F(ClipTest, FadeTimesLongerThanTheLifeAreDropped) {
  // Each fade longer than the life is logged as an error and reset to 0.
  auto both = object<aClipEmptyObj>("LifeTime = 2\nStartFadeTime = 3\nEndFadeTime = 2.5\n");
  const std::string fn = "aClipEmptyObj::InitFromIniSection. ";
  EXPECT_TRUE(log->hasLine(fn + "Error, Parameter 'StartFadeTime' greater then 'LifeTime'!"));
  EXPECT_TRUE(log->hasLine(fn + "Error, Parameter 'EndFadeTime' greater then 'LifeTime'!"));
  EXPECT_EQ(both->GetStartFadeTime(), 0.0f);
  EXPECT_EQ(both->GetEndFadeTime(), 0.0f);
  // Two fades that fit one by one but overlap together only warn, and both keep their values.
  auto sum = object<aClipEmptyObj>("LifeTime = 2\nStartFadeTime = 1.5\nEndFadeTime = 1.5\n");
  EXPECT_TRUE(log->hasLine(fn + "Warning, 'StartFadeTime' + 'EndFadeTime' greater then 'LifeTime'!"));
  EXPECT_FLOAT_EQ(sum->GetStartFadeTime(), 1.5f);
}

TEST_F(ClipTest, SoundVolumeFades) {
  auto obj = object<aClipBaseObj>("SoundVolume = 0.8\nStartSoundFade = 1\nEndSoundFade = 2\n");
  ASSERT_FLOAT_EQ(obj->GetLifeTime(), 5.0f);
  // Over the default 5 s life: at 0.5 s, halfway into the 1 s fade-in, 0.8 / 2 = 0.4. At 4 s,
  // halfway through the fade-out that starts at 3 s, 0.4 again.
  const std::pair<float, float> cases[] = {{0.5f, 0.4f}, {2.0f, 0.8f}, {4.0f, 0.4f}};
  for (const auto& [time, volume] : cases) {
    obj->SetTime(time);
    EXPECT_NEAR(obj->GetSoundVolume(), volume, 1e-5f) << time;
  }
}

TEST_F(ClipTest, SoundPlaysFromTheObjectsTime) {
  wav("Sounds/tone.wav", 2500);
  text("Sounds/_sounds.list", "tone.wav {Volume=1}\n");
  clip.GetResManager().Init(dir.path(), "", "");
  auto looped = object<aClipBaseObj>("Sound = tone\nSoundLoop = 1\nLifeTime = 8\n");
  // The looped 2.5 s sound is sought to 5.2 mod 2.5 = 0.2 s, that is 200 ms.
  looped->Start(5.2f);
  EXPECT_TRUE(looped->GetSound().IsPlaying());
  EXPECT_EQ(looped->GetSound().GetPosition(), 200u);

  // With no LifeTime the object takes its sound's length, 2.5 s. A single play started at 1 s is
  // sought to 1000 ms.
  auto once = object<aClipBaseObj>("Sound = tone\n");
  EXPECT_FLOAT_EQ(once->GetLifeTime(), 2.5f);
  once->Start(1.0f);
  EXPECT_EQ(once->GetSound().GetPosition(), 1000u);
  once->Stop();
  EXPECT_FALSE(once->GetSound().IsPlaying());
  EXPECT_FALSE(once->IsActive());

  // Life longer than the sound: past its end the sound stops, the object lives on.
  auto longer = object<aClipBaseObj>("Sound = tone\nLifeTime = 4\n");
  longer->Start(3.0f);
  EXPECT_TRUE(longer->IsActive());
  EXPECT_FALSE(longer->GetSound().IsPlaying());
}

TEST_F(ClipTest, LoopedSoundWithoutLengthIsStoppedNotSought) {
  // Ten frames of 16-bit mono at 22050 Hz: shorter than a millisecond.
  std::string wave = "RIFF";
  auto u32 = [&wave](uint32_t v) { for (int i = 0; i < 4; ++i) wave += char((v >> (8 * i)) & 0xFF); };
  auto u16 = [&wave](uint16_t v) { wave += char(v & 0xFF); wave += char(v >> 8); };
  // The RIFF size counts "WAVE" (4), the fmt chunk (8 + 16) and the data chunk header (8): 36,
  // plus 20 data bytes. The fmt fields are PCM, mono, 22050 Hz, 44100 bytes per second, 2-byte
  // frames and 16 bits.
  u32(36 + 20);
  wave += "WAVEfmt ";
  u32(16); u16(1); u16(1); u32(22050); u32(44100); u16(2); u16(16);
  wave += "data";
  u32(20);
  wave += std::string(20, '\x10');
  text("Sounds/blip.wav", wave);
  text("Sounds/_sounds.list", "blip.wav {Volume=1}\n");
  clip.GetResManager().Init(dir.path(), "", "");
  auto blip = object<aClipBaseObj>("Sound = blip\nSoundLoop = 1\nLifeTime = 3\n");
  ASSERT_TRUE(blip->GetSound().IsLoaded());
  ASSERT_EQ(blip->GetSound().GetLength(), 0u);
  // With a length of 0 no looped position can be taken, so the sound stays stopped while the
  // object stays active.
  blip->Start(1.5f);
  EXPECT_TRUE(blip->IsActive());
  EXPECT_FALSE(blip->GetSound().IsPlaying());
}

TEST_F(ClipTest, NegativeStepIsAnAssertion) {
  auto obj = object<aClipEmptyObj>("LifeTime = 1\n");
  obj->Start(0.0f);
  EXPECT_THROW(obj->Update(-0.1f), aException);
}

TEST_F(ClipTest, PausedObjectKeepsItsTime) {
  auto obj = object<aClipEmptyObj>("LifeTime = 1\n");
  obj->Start(0.25f);
  obj->SetPaused(true);
  // While paused, Update reports the object alive and its time does not advance.
  EXPECT_TRUE(obj->Update(5.0f));
  EXPECT_FLOAT_EQ(obj->GetTime(), 0.25f);
  obj->SetPaused(false);
  // 0.25 + 0.75 reaches the 1 s life, so this step ends the object.
  EXPECT_FALSE(obj->Update(0.75f));
  EXPECT_FALSE(obj->IsActive());
}

TEST_F(ClipTest, ResourcesComeFromTheLocalisedFolderFirst) {
  pngFile("Loc/Images/flag.png", 3, 3, 0xFF0000FF);
  text("Loc/Images/_images.list", "flag.png 8888 8888\n");
  pngFile("Images/flag.png", 5, 5);
  pngFile("Images/a.b.png", 7, 2);
  text("Images/_images.list", "flag.png 8888 8888\na.b.png 8888 8888\n");
  aClipResManager& res = clip.GetResManager();
  // The second argument is the localised folder, and its 3 px flag wins over the 5 px one in
  // Images.
  res.Init(dir.path(), dir.file("Loc/"), "");
  const aImage* flag = res.GetImage("flag");
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->getWidth(), 3);
  // "a.b.png" is named "a" by the clip and filed as "a.b" by the manager.
  const aImage* dotted = res.GetImage("a");
  ASSERT_NE(dotted, nullptr);
  EXPECT_EQ(dotted->getWidth(), 7);
  // A second request returns the same image, and the check below confirms it is not loaded twice
  // under the manager's name.
  EXPECT_EQ(res.GetImage("a"), dotted);
  EXPECT_EQ(log->countLines("aImageManager. Image with name \"a.b.png\" already loaded!"), 0u);
  EXPECT_EQ(res.GetImage("none"), nullptr);
  EXPECT_TRUE(log->hasLine("aClipResManager::GetImage. Not found image 'none' file!"));
  EXPECT_EQ(res.GetSound("none"), nullptr);
  EXPECT_TRUE(log->hasLine("aClipResManager::GetSound. Not found sound 'none' file!"));
}

TEST_F(ClipTest, TextsComeFromTheClipsTextFile) {
  text("Loc/Clips.txt", "hello \"Hello there\"\n");
  // The clip is loaded with the localised folder and the text file name, so its TextID is looked
  // up in that group. With Font = none the text object gets no image.
  ASSERT_TRUE(clip.Load(clipFile("[Text]\nLifeTime = 2\nTextID = hello\nFont = none\nTextColor = 80FFFFFF\n"
                                 "StartFadeTime = 1\n"),
                        dir.file("Loc/"), "Clips.txt"));
  EXPECT_EQ(clip.GetResManager().GetTextGroup(), "Clips.txt");
  auto& text = dynamic_cast<aClipText&>(*clip.GetTimeLines().at(0).GetEntries()[0].object);
  EXPECT_EQ(text.GetTextBox().getText(), L"Hello there");
  EXPECT_EQ(text.GetImage(), nullptr);
  clip.Play();
  clip.Update(0.25f);
  // A quarter of the 1 s fade-in: 0x80 / 4 = 0x20 in the text's colour.
  EXPECT_EQ(text.GetTextBox().color, 0x20FFFFFFu);
  clip.Clear();
  // Clearing the clip removes its text group from the locale server.
  EXPECT_EQ(aLocaleServer::get()->findString("hello", "Clips.txt"), nullptr);
}

}  // namespace
}  // namespace clip_test
