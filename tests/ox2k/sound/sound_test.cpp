/*
 * Tests aSound and its engine, aFModEngine. It checks engine start with and without an output
 * device, and main channel groups that appear on first use beneath the master group. It also
 * checks sub groups that follow each sound's group and whose volumes multiply down to the channel.
 * Finally it covers per-sound loading, playback, multi-channel and stream rules, copies and
 * assignment, and channel stealing. Apart from the start tests, everything runs on the fixture's
 * silent output, which moves only when advance is called.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ox2k/sound/a_sound.h"
#include "sound_fixture.h"

using sound_test::SoundFormat;
using testing_support::LogCapture;

namespace {

class SoundEngine : public sound_test::SoundTest {};
class Sound : public sound_test::SoundTest {};

// A standalone engine reports master volume 0 before Init and ignores SetGlobalPause. With test
// output forced, Init fails with code 62, logs, and falls back to NoSound output, after which
// master volume reads 1 and pausing works.
TEST(SoundEngineStart, WithoutADeviceItForcesTheSilentOutput) {
  plat::audio::System::useTestOutput(true);
  LogCapture log;
  aSound::aFModEngine engine;
  EXPECT_EQ(engine.GetMasterVolume(), 0.0f);
  EXPECT_FALSE(engine.GetGlobalPause());
  engine.SetGlobalPause(true);  // nothing without a system
  engine.Init();
  EXPECT_TRUE(log.hasLine("aFModEngine: aSound::aFModEngine::Init(). Error code: 62, Error initializing output device."));
  EXPECT_TRUE(log.hasLine("aFModEngine. Initialization failed, forcing no sound!"));
  ASSERT_NE(engine.GetSystem(), nullptr);
  plat::audio::OutputType output{};
  engine.GetSystem()->getOutput(&output);
  EXPECT_EQ(output, plat::audio::OutputType::NoSound);
  EXPECT_EQ(engine.GetMasterVolume(), 1.0f);
  engine.SetMasterVolume(0.25f);
  EXPECT_EQ(engine.GetMasterVolume(), 0.25f);
  engine.SetGlobalPause(true);
  EXPECT_TRUE(engine.GetGlobalPause());
}

// Test output is switched off only inside this scope and restored afterwards, so later tests still
// get the silent output.
TEST(SoundEngineStart, WithADeviceNothingIsLogged) {
  plat::audio::System::useTestOutput(false);
  LogCapture log;
  {
    aSound::aFModEngine engine;
    engine.Init();
    EXPECT_NE(engine.GetSystem(), nullptr);
  }
  plat::audio::System::useTestOutput(true);
  EXPECT_FALSE(log.contains("aFModEngine"));
}

// The channel group is created by the first Load that names it. It carries that name and hangs off
// the master channel group.
TEST_F(SoundEngine, AGroupAppearsWithItsFirstSound) {
  EXPECT_EQ(aSound::GetChannelsGroup("~FirstUse~"), nullptr);
  aSound s;
  ASSERT_TRUE(s.Load(tone("a.wav"), "~FirstUse~", false));
  aSound::aFmodMainChannelsGroup* group = aSound::GetChannelsGroup("~FirstUse~");
  ASSERT_NE(group, nullptr);
  char name[32];
  group->GetFModGroup()->getName(name, sizeof name);
  EXPECT_STREQ(name, "~FirstUse~");
  plat::audio::ChannelGroup *parent = nullptr, *master = nullptr;
  group->GetFModGroup()->getParent(&parent);
  aSound::ms_Engine.GetSystem()->getMasterChannelGroup(&master);
  EXPECT_EQ(parent, master);
}

// A global pause freezes positions while sounds still count as playing. Stop ends sounds in every
// channel group.
TEST_F(SoundEngine, StopAndGlobalPauseReachEverySound) {
  aSound a, b;
  a.Load(tone("a.wav"), "~SFX~", false);
  b.Load(tone("b.wav"), "~Ambients~", true);
  a.Play(true, false);
  b.Play(true, false);
  aSound::ms_Engine.SetGlobalPause(true);
  const uint32_t before = a.GetPosition();
  advance(100);
  EXPECT_EQ(a.GetPosition(), before);
  EXPECT_TRUE(a.IsPlaying());
  aSound::ms_Engine.SetGlobalPause(false);
  aSound::ms_Engine.Stop();
  EXPECT_FALSE(a.IsPlaying());
  EXPECT_FALSE(b.IsPlaying());
}

// The sound's 0.5, the main group's 0.5 and the sub group's 0.5 multiply to 0.125. That factor is
// applied to the file's 0.8 level in the first left sample of the interleaved stereo mix. Muting
// the main group gives silence, and pausing it freezes the position.
TEST_F(SoundEngine, GroupVolumesMultiplyDownToTheChannel) {
  const std::string path = dir.file("level.wav");
  testing_support::writeSoundFile(path, sound_test::ToneSpec{SoundFormat::Wav, 48000, 1, 1000, 0.0f, 0.8f});
  aSound s;
  ASSERT_TRUE(s.Load(path, "~Levels~", false));
  s.SetSoundGroup("Voices");
  s.SetVolume(0.5f);
  s.Play(false, false);
  aSound::GetChannelsGroup("~Levels~")->SetVolume(0.5f);
  s.GetSubGroup()->SetVolume(0.5f);
  float out[2 * 64];
  aSound::ms_Engine.GetSystem()->mix(out, 64);
  EXPECT_NEAR(out[0], 0.8f * 0.125f, 1e-4);
  aSound::GetChannelsGroup("~Levels~")->SetMute(true);
  aSound::ms_Engine.GetSystem()->mix(out, 64);
  EXPECT_EQ(out[0], 0.0f);
  aSound::GetChannelsGroup("~Levels~")->SetMute(false);
  aSound::GetChannelsGroup("~Levels~")->SetPaused(true);
  EXPECT_TRUE(aSound::GetChannelsGroup("~Levels~")->GetPaused());
  const uint32_t before = s.GetPosition();
  advance(50);
  EXPECT_EQ(s.GetPosition(), before);
  aSound::GetChannelsGroup("~Levels~")->SetPaused(false);
}

TEST_F(SoundEngine, MovingIntoTheSameSubGroupChangesNothing) {
  aSound s;
  s.Load(tone("a.wav", 2000), "~Moves~", false);
  s.SetSoundGroup("G");
  s.Play(false, false);
  aSound::aFmodMainChannelsGroup* main = aSound::GetChannelsGroup("~Moves~");
  aSound::aFmodChannelsGroup* sub = main->GetGroup("G");
  ASSERT_NE(sub, nullptr);
  sub->SetVolume(0.3f);
  main->MoveChannelToGroup(plat::audio::Channel(), "G");
  s.Play(false, false);  // moves the new channel into "G" again
  EXPECT_EQ(main->GetGroup("G"), sub);
  EXPECT_FLOAT_EQ(sub->GetVolume(), 0.3f);
}

// A sub group is removed when its last channel leaves. Recreating it gives a new group at volume
// 1, not the earlier 0.2.
TEST_F(SoundEngine, ASubGroupGoesWithItsLastChannelAndComesBackFresh) {
  aSound a, b;
  a.Load(tone("a.wav", 2000), "~Leave~", false);
  b.Load(tone("b.wav", 2000), "~Leave~", false);
  a.SetSoundGroup("Old");
  a.Play(false, false);
  aSound::aFmodMainChannelsGroup* main = aSound::GetChannelsGroup("~Leave~");
  main->GetGroup("Old")->SetVolume(0.2f);
  b.SetSoundGroup("Old");
  b.Play(false, false);
  a.SetSoundGroup("New");  // one channel stays in "Old"
  ASSERT_NE(main->GetGroup("Old"), nullptr);
  b.SetSoundGroup("New");  // the last one leaves
  EXPECT_EQ(main->GetGroup("Old"), nullptr);
  a.SetSoundGroup("Old");
  ASSERT_NE(main->GetGroup("Old"), nullptr);
  EXPECT_FLOAT_EQ(main->GetGroup("Old")->GetVolume(), 1.0f);
}

// Play on an unloaded sound only records the loop flag, and length and position stay 0.
TEST_F(Sound, PlayingUnloadedOnlyStoresTheLoopFlag) {
  aSound s;
  s.Play(true, false);
  EXPECT_TRUE(s.IsLooped());
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.GetLength(), 0u);
  EXPECT_EQ(s.GetPosition(), 0u);
}

// Missing, empty and junk files all fail the same way with error code 13, both as samples and as
// streams.
TEST_F(Sound, BadFilesLeaveItUnloaded) {
  write("empty.wav", "");
  write("junk.ogg", std::string(3000, 'x'));
  for (const char* name : {"missing.wav", "empty.wav", "junk.ogg"}) {
    for (bool stream : {false, true}) {
      LogCapture log;
      aSound s;
      EXPECT_FALSE(s.Load(dir.file(name), "~SFX~", stream)) << name;
      EXPECT_FALSE(s.IsLoaded());
      EXPECT_TRUE(log.hasLine("aFModEngine: aSound::Load(). Error code: 13, Error loading file.")) << name;
    }
  }
}

// Length and position are in milliseconds. A paused sound still counts as playing. Seeking to 250
// and then playing 60 ms passes the 300 ms end, after which the sound stops and reports position
// 0.
TEST_F(Sound, OnePlayRunsToItsEnd) {
  aSound s;
  ASSERT_TRUE(s.Load(tone("a.ogg", 300, SoundFormat::Ogg), "~SFX~", false));
  EXPECT_EQ(s.GetLength(), 300u);
  s.SetPan(-0.5f);
  s.SetPriority(7);
  s.Play(false, false);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_FALSE(s.IsPaused());
  s.SetPaused(true);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_TRUE(s.IsPaused());
  s.SetPaused(false);
  advance(100);
  EXPECT_NEAR(double(s.GetPosition()), 100.0, 2.0);
  s.SetPosition(250);
  advance(60);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(s.GetPosition(), 0u);
}

// In multi-channel mode, each Play opens another channel. Stop ends only the newest one, and the
// older one finishes on its own within the next 1000 ms.
TEST_F(Sound, MultiChannelPlaysOverlapAndStopReachesTheLast) {
  aSound s;
  s.Load(tone("a.wav", 1000), "~SFX~", false);
  const int before = channelsPlaying();
  s.Play(false, true);
  advance(100);
  s.Play(false, true);
  EXPECT_EQ(channelsPlaying(), before + 2);
  s.Stop();
  EXPECT_EQ(channelsPlaying(), before + 1);
  EXPECT_FALSE(s.IsPlaying());
  advance(1000);
  EXPECT_EQ(channelsPlaying(), before);
}

// A stream asked for multi-channel play warns on every call, keeps a single channel and restarts
// it.
TEST_F(Sound, AStreamAskedForManyChannelsPlaysOneAndWarns) {
  aSound s;
  s.Load(tone("m.mp3", 1000, SoundFormat::Mp3, 44100), "~SFX~", true);
  ASSERT_TRUE(s.IsLoaded());
  LogCapture log;
  const int before = channelsPlaying();
  s.Play(false, true);
  advance(300);
  s.Play(false, true);
  EXPECT_EQ(log.countLines("aSound::Play(). Warning, don't play stream sound in multi channel mode!"), 2u);
  EXPECT_EQ(channelsPlaying(), before + 1);
  EXPECT_LT(s.GetPosition(), 50u);  // restarted
}

// A copy of a stream opens its own playback with its own position. It keeps playing after the
// source is destroyed and ends on its own: 100 + 950 ms is past its 1000 ms length.
TEST_F(Sound, ACopyOfAStreamPlaysOnItsOwn) {
  auto source = std::make_unique<aSound>();
  source->Load(tone("s.ogg", 1000, SoundFormat::Ogg), "~SFX~", true);
  source->Play(false, false);
  advance(400);
  aSound copy(*source);
  ASSERT_TRUE(copy.IsLoaded());
  EXPECT_FALSE(copy.IsPlaying());  // the copy forgets the channel
  copy.Play(false, false);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(copy.IsPlaying());
  advance(100);
  EXPECT_NEAR(double(source->GetPosition()), 500.0, 30.0);
  EXPECT_NEAR(double(copy.GetPosition()), 100.0, 30.0);
  source.reset();
  advance(950);
  EXPECT_FALSE(copy.IsPlaying());
}

// A copy of a sample keeps the source's volume and length, and can still play after the source is
// gone.
TEST_F(Sound, ACopyOfASampleSharesItAndOutlivesTheSource) {
  auto source = std::make_unique<aSound>();
  source->Load(tone("s.wav", 500), "~SFX~", false);
  source->SetVolume(0.25f);
  aSound copy(*source);
  EXPECT_FLOAT_EQ(copy.GetVolume(), 0.25f);
  source.reset();
  copy.Play(false, false);
  EXPECT_TRUE(copy.IsPlaying());
  EXPECT_EQ(copy.GetLength(), 500u);
}

// Unlike copy construction, assignment takes over the playing channel, so stopping b also stops a.
TEST_F(Sound, AssignmentSharesTheChannelToo) {
  aSound a;
  a.Load(tone("a.wav", 500), "~SFX~", true);
  a.Play(false, false);
  aSound b;
  b = a;
  EXPECT_TRUE(b.IsPlaying());
  b.Stop();
  EXPECT_FALSE(a.IsPlaying());
}

// Sound group names are cut to 128 characters. The sub group is created under the cut name by
// SetSoundGroup, and Play puts the channel into it.
TEST_F(Sound, ALongSoundGroupNameIsCut) {
  aSound s;
  s.Load(tone("a.wav"), "~Cut~", false);
  s.SetSoundGroup(std::string(200, 'g'));
  EXPECT_EQ(s.GetSoundGroup(), std::string(128, 'g'));
  EXPECT_NE(aSound::GetChannelsGroup("~Cut~")->GetGroup(std::string(128, 'g')), nullptr);
  s.Play(false, false);
  EXPECT_EQ(s.GetSubGroup(), aSound::GetChannelsGroup("~Cut~")->GetGroup(std::string(128, 'g')));
}

// Sixty-four multi-channel plays at priority 10 take over the channel of the sound at priority
// 250. The victim then reports not playing without logging anything. Engine Stop at the end clears
// those channels.
TEST_F(Sound, AStolenChannelIsNotPlayingAndNotLogged) {
  aSound victim;
  victim.Load(tone("v.wav", 2000), "~SFX~", false);
  victim.SetPriority(250);
  victim.Play(false, false);
  aSound crowd;
  crowd.Load(tone("c.wav", 2000), "~SFX~", false);
  crowd.SetPriority(10);
  LogCapture log;
  for (int i = 0; i < 64; ++i) crowd.Play(false, true);
  EXPECT_FALSE(victim.IsPlaying());
  EXPECT_FALSE(log.contains("aSound::IsPlaying"));
  aSound::ms_Engine.Stop();
}

}  // namespace
