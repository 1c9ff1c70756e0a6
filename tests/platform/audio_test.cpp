/*
 * Exercises the audio layer on its output paths. A fixture creates a system on the hand-advanced
 * silent output and builds sounds in memory from generated files. The tests check decoding and the
 * refusal of bad data. They also check channel timing, looping, gain and pan through channel and
 * sound groups, channel stealing, stream reuse and pitch. Later tests compare mixed samples
 * against an SDL conversion of the same data. The last ones run a system without the fixture to
 * check release order, the wall-clock silent output and the device output. The fixture owns every
 * sound made through make() and releases them all before the system.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/audio.h"
#include "support/sound_files.h"

// libsndfile leaves the Vorbis header state of some damaged Ogg files behind when it refuses them; the
// leak is the library's, not the sound system's.
extern "C" const char* __lsan_default_suppressions() { return "leak:vorbis_info_init\n"; }

using namespace plat::audio;
using testing_support::makeSoundFile;
using testing_support::SoundFormat;
using testing_support::ToneSpec;

namespace {

// A system on the silent output whose clock moves by hand.
class AudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // useTestOutput is set before create and init. Under it, an init made before any output is
    // chosen must fail with ErrOutputInit. Only after NoSound is selected does init succeed, with
    // 64 channels.
    System::useTestOutput(true);
    ASSERT_EQ(System::create(&system), Ok);
    ASSERT_EQ(system->init(64, 0, nullptr), ErrOutputInit);
    ASSERT_EQ(system->setOutput(OutputType::NoSound), Ok);
    ASSERT_EQ(system->init(64, 0, nullptr), Ok);
  }
  void TearDown() override {
    // Sounds are released first, then the system. The flag is cleared last, so tests run without
    // the fixture get the normal silent output.
    for (Sound* s : sounds) s->release();
    system->release();
    System::useTestOutput(false);
  }

  Sound* make(const ToneSpec& spec, bool stream = false) {
    // The file bytes stay in bytes for the whole test, because sounds opened with ModeOpenMemory,
    // streams above all, read from that memory after createSound returns.
    bytes.push_back(makeSoundFile(spec));
    const std::string& b = bytes.back();
    Sound* sound = nullptr;
    // Every fixture sound is opened from memory with ModeAccurateTime. The stream flag alone picks
    // ModeCreateStream over ModeCreateSample.
    const uint32_t mode = (stream ? ModeCreateStream : ModeCreateSample) | ModeOpenMemory | ModeAccurateTime;
    EXPECT_EQ(system->createSound(b.data(), uint32_t(b.size()), mode, &sound), Ok);
    // A failed create leaves sound null; it is returned as is and never tracked for release.
    if (sound) sounds.push_back(sound);
    return sound;
  }
  // A constant level, so mixed output shows the gains directly.
  Sound* level(float value, int ms = 1000, bool stream = false) {
    // A 0 Hz tone at the given amplitude, 48 kHz mono, which yields the constant level.
    return make(ToneSpec{SoundFormat::Wav, 48000, 1, ms, 0.0f, value}, stream);
  }
  Channel play(Sound* sound, bool paused = false) {
    Channel ch;
    EXPECT_EQ(system->playSound(ChannelFree, sound, paused, &ch), Ok);
    return ch;
  }
  // Mixes frames and gives the first output frame.
  std::pair<float, float> mixFrames(size_t frames = 256) {
    // Interleaved stereo uses two floats per frame, so out[0] and out[1] are the left and right of
    // the first frame.
    std::vector<float> out(frames * 2);
    system->mix(out.data(), frames);
    return {out[0], out[1]};
  }
  // Reduces a channel to the Result of isPlaying. That is Ok while the handle is live, and an
  // error such as ErrInvalidHandle once the sound ended or ErrChannelStolen once the channel was
  // taken.
  static Result playing(const Channel& ch) {
    bool p = false;
    return ch.isPlaying(&p);
  }

  System* system = nullptr;
  std::vector<std::string> bytes;  // kept while the streams read them
  std::vector<Sound*> sounds;
};

TEST_F(AudioTest, FilesOfEachFormatDecodeWithTheirLength) {
  struct Case {
    SoundFormat format;
    int rate;
    int channels;
    bool stream;
    uint32_t lowMs, highMs;
  };
  // MP3 lengths get a window of 490 to 560 ms for a 500 ms tone, while WAV and Ogg must report
  // exactly 500.
  const Case cases[] = {
      {SoundFormat::Wav, 48000, 1, false, 500, 500}, {SoundFormat::Wav, 22050, 2, false, 500, 500},
      {SoundFormat::Ogg, 44100, 2, false, 500, 500}, {SoundFormat::Ogg, 22050, 1, true, 500, 500},
      {SoundFormat::Mp3, 44100, 1, false, 490, 560}, {SoundFormat::Mp3, 44100, 2, true, 490, 560},
  };
  for (const Case& c : cases) {
    // Each case is a 500 ms, 440 Hz tone at half amplitude in the case's format, rate and channel
    // count.
    Sound* s = make(ToneSpec{c.format, c.rate, c.channels, 500, 440.0f, 0.5f}, c.stream);
    ASSERT_NE(s, nullptr);
    uint32_t ms = 0;
    EXPECT_EQ(s->getLength(&ms), Ok);
    EXPECT_GE(ms, c.lowMs) << int(c.format) << " " << c.rate;
    EXPECT_LE(ms, c.highMs) << int(c.format) << " " << c.rate;
    EXPECT_EQ(s->isStream(), c.stream);
  }
}

TEST_F(AudioTest, BadDataIsRefusedWithoutReadingPastIt) {
  const std::string wav = makeSoundFile(ToneSpec{});
  // Five inputs that must all be refused: nothing, a four-byte tag alone, plain text, the first 44
  // bytes of a valid file, and 4096 bytes of 0xFF.
  const std::vector<std::string> inputs = {"", "RIFF", "not a sound file at all", wav.substr(0, 44),
                                           std::string(4096, '\xff')};
  for (const std::string& in : inputs) {
    // A copy of exactly the bytes, so the address checker sees any read past them.
    std::vector<char> exact(in.begin(), in.end());
    Sound* s = nullptr;
    // An empty vector may give a null data(), so the empty case passes a literal instead, still
    // with size 0.
    const Result r = system->createSound(exact.empty() ? "" : exact.data(), uint32_t(exact.size()),
                                         ModeCreateSample | ModeOpenMemory, &s);
    EXPECT_EQ(r, ErrFileBad) << in.size();
    EXPECT_EQ(s, nullptr);
  }
  // A file cut in its data decodes what is there.
  std::vector<char> cut(wav.begin(), wav.begin() + 1000);
  Sound* s = nullptr;
  ASSERT_EQ(system->createStream(cut.data(), uint32_t(cut.size()), ModeOpenMemory, &s), Ok);
  Channel ch;
  ASSERT_EQ(system->playSound(ChannelFree, s, false, &ch), Ok);
  system->advanceSilentOutput(100);
  EXPECT_EQ(playing(ch), ErrInvalidHandle);
  s->release();
}

TEST_F(AudioTest, DamagedFilesNeverCrashTheDecoder) {
  uint32_t seed = 7;
  // A linear congruential generator with a fixed seed, so every run damages the files in the same
  // places.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (SoundFormat format : {SoundFormat::Wav, SoundFormat::Ogg, SoundFormat::Mp3}) {
    const std::string good = makeSoundFile(ToneSpec{format, 22050, 2, 200, 440.0f, 0.5f});
    for (int round = 0; round < 40; ++round) {
      std::vector<char> bad(good.begin(), good.end());
      // Every fourth round first cuts the file to a random length. Every round then overwrites
      // eight random bytes with random values.
      if (round % 4 == 0) bad.resize(next() % bad.size());  // cut short
      for (int k = 0; k < 8; ++k) bad[next() % bad.size()] = char(next());
      if (bad.empty()) continue;
      for (bool stream : {false, true}) {
        Sound* s = nullptr;
        const uint32_t mode = (stream ? ModeCreateStream : ModeCreateSample) | ModeOpenMemory;
        // Refusal is allowed. Accepted files are played for 300 ms and released, and the test only
        // requires that nothing crashes or trips the address checker.
        if (system->createSound(bad.data(), uint32_t(bad.size()), mode, &s) != Ok) continue;
        Channel ch;
        system->playSound(ChannelFree, s, false, &ch);
        system->advanceSilentOutput(300);
        s->release();
      }
    }
  }
}

TEST_F(AudioTest, SilentOutputAdvancesOnlyByHand) {
  Channel ch = play(level(0.5f, 1000));
  // update() alone does not move the test output's clock, so the position stays 0 until
  // advanceSilentOutput is called.
  system->update();
  uint32_t ms = 1;
  ASSERT_EQ(ch.getPosition(&ms), Ok);
  EXPECT_EQ(ms, 0u);
  system->advanceSilentOutput(250);
  ASSERT_EQ(ch.getPosition(&ms), Ok);
  EXPECT_EQ(ms, 250u);
  // 250 + 800 = 1050 ms, which passes the end of the 1000 ms sound, so the channel is gone.
  system->advanceSilentOutput(800);
  EXPECT_EQ(playing(ch), ErrInvalidHandle);
}

TEST_F(AudioTest, APausedChannelPlaysAndStandsStill) {
  // Started paused, the channel still reports playing, but 300 ms of output leave its position at
  // 0 and the mix silent.
  Channel ch = play(level(0.5f), true);
  bool isPlaying = false;
  EXPECT_EQ(ch.isPlaying(&isPlaying), Ok);
  EXPECT_TRUE(isPlaying);
  system->advanceSilentOutput(300);
  uint32_t ms = 1;
  ch.getPosition(&ms);
  EXPECT_EQ(ms, 0u);
  EXPECT_EQ(mixFrames().first, 0.0f);
  ch.setPaused(false);
  system->advanceSilentOutput(300);
  ch.getPosition(&ms);
  // Once unpaused, the next 300 ms move the position to at least 300.
  EXPECT_GE(ms, 300u);
}

TEST_F(AudioTest, ALoopingSampleWrapsAndAStreamLoopsToo) {
  for (bool stream : {false, true}) {
    // A 200 ms sound looped for 500 ms wraps twice and sits near 500 − 2 × 200 = 100 ms. The
    // tolerance is 25 ms.
    Channel ch = play(level(0.5f, 200, stream));
    ch.setMode(ModeLoopNormal);
    system->advanceSilentOutput(500);
    EXPECT_EQ(playing(ch), Ok) << stream;
    uint32_t ms = 0;
    ch.getPosition(&ms);
    EXPECT_NEAR(double(ms), 100.0, 25.0) << stream;
    ch.setMode(ModeLoopOff);
    // With looping off, the remaining ~100 ms run out within the 250 ms that follow.
    system->advanceSilentOutput(250);
    EXPECT_EQ(playing(ch), ErrInvalidHandle) << stream;
  }
}

TEST_F(AudioTest, GainsMultiplyThroughGroupsAndPanBalances) {
  Channel ch = play(level(0.8f));
  ChannelGroup *parent = nullptr, *child = nullptr, *master = nullptr;
  system->createChannelGroup("parent", &parent);
  system->createChannelGroup("child", &child);
  system->getMasterChannelGroup(&master);
  // child is nested under parent, so the channel's gain passes through child, parent and master.
  ASSERT_EQ(parent->addGroup(child), Ok);
  ch.setChannelGroup(child);
  ch.setVolume(0.5f);
  parent->setVolume(0.5f);
  child->setVolume(0.5f);
  master->setVolume(0.5f);
  SoundGroup* sounds = nullptr;
  system->getMasterSoundGroup(&sounds);
  sounds->setVolume(0.5f);
  // Six factors: 0.8 × 0.5 (channel) × 0.5 (child) × 0.5 (parent) × 0.5 (master) × 0.5 (master
  // sound group) = 0.8 / 32 on each side at centre pan.
  auto [l, r] = mixFrames();
  EXPECT_NEAR(l, 0.8f / 32, 1e-4);
  EXPECT_NEAR(r, 0.8f / 32, 1e-4);
  // Full left pan keeps the left gain and silences the right. Centre pan already gave full gain on
  // both sides, so the balance never boosts the side it keeps.
  ch.setPan(-1.0f);
  std::tie(l, r) = mixFrames();
  EXPECT_NEAR(l, 0.8f / 32, 1e-4);
  EXPECT_EQ(r, 0.0f);
  // Pan 0.5 halves the left side to 0.4 / 32 and leaves the right at 0.8 / 32, so the far side is
  // scaled by 1 − pan.
  ch.setPan(0.5f);
  std::tie(l, r) = mixFrames();
  EXPECT_NEAR(l, 0.4f / 32, 1e-4);
  EXPECT_NEAR(r, 0.8f / 32, 1e-4);
  // Only the two created groups are released here. Releasing the master channel group is refused,
  // as a later test shows.
  parent->release();
  child->release();
}

TEST_F(AudioTest, PauseAndMuteReachEveryChannelBelowAGroup) {
  ChannelGroup *parent = nullptr, *child = nullptr;
  system->createChannelGroup("parent", &parent);
  system->createChannelGroup("child", &child);
  parent->addGroup(child);
  Channel ch = play(level(0.5f));
  ch.setChannelGroup(child);
  // Pausing the parent also holds the channel in its child group: 200 ms of output leave the
  // position at 0.
  parent->setPaused(true);
  system->advanceSilentOutput(200);
  uint32_t ms = 1;
  ch.getPosition(&ms);
  EXPECT_EQ(ms, 0u);
  bool paused = true;
  ch.getPaused(&paused);
  EXPECT_FALSE(paused);  // the channel's own flag is unchanged
  parent->setPaused(false);
  // Muting silences the mix but, unlike pausing, lets the position advance.
  parent->setMute(true);
  EXPECT_EQ(mixFrames().first, 0.0f);
  ch.getPosition(&ms);
  EXPECT_GT(ms, 0u);  // a muted channel moves on
  parent->setMute(false);
  // With the mute lifted, the channel's level of 0.5 comes through, since every gain here is 1.
  EXPECT_NEAR(mixFrames().first, 0.5f, 1e-4);
  // stop() on the parent ends the channel placed in its child group.
  parent->stop();
  EXPECT_EQ(playing(ch), ErrInvalidHandle);
  child->release();
  parent->release();
}

TEST_F(AudioTest, AReleasedGroupHandsItsChannelsToTheMaster) {
  ChannelGroup *group = nullptr, *master = nullptr, *now = nullptr;
  system->getMasterChannelGroup(&master);
  system->createChannelGroup("sub", &group);
  Channel ch = play(level(0.5f));
  ch.setChannelGroup(group);
  int count = 0;
  group->getNumChannels(&count);
  EXPECT_EQ(count, 1);
  // Four bytes hold "sub" and its terminator.
  char name[4];
  group->getName(name, sizeof name);
  EXPECT_STREQ(name, "sub");
  // Releasing the group moves its channel to the master group instead of stopping it.
  EXPECT_EQ(group->release(), Ok);
  ch.getChannelGroup(&now);
  EXPECT_EQ(now, master);
  // The master channel group itself cannot be released.
  EXPECT_EQ(master->release(), ErrInvalidParam);
}

TEST_F(AudioTest, WithEveryChannelBusyTheLeastImportantIsStolen) {
  Sound* s = level(0.1f);
  std::vector<Channel> channels;
  // Fills all 64 channels given to init. Channels 10 and 20 get priority 200 and the rest 100; the
  // test expects a higher number to mean less important.
  for (int i = 0; i < 64; ++i) {
    channels.push_back(play(s));
    channels.back().setPriority(i == 10 ? 200 : (i == 20 ? 200 : 100));
  }
  // The 65th play needs a channel. Of the two least important ones, the earlier started, channel
  // 10, is taken.
  Channel extra = play(s);
  // Channels 10 and 20 are the least important; 10 started first.
  EXPECT_EQ(playing(channels[10]), ErrChannelStolen);
  EXPECT_EQ(playing(channels[20]), Ok);
  EXPECT_EQ(playing(extra), Ok);
  float v = 0;
  // A stolen handle stays stolen: its setters and getters return ErrChannelStolen instead of
  // acting on the reused channel.
  EXPECT_EQ(channels[10].setVolume(0.3f), ErrChannelStolen);
  EXPECT_EQ(channels[10].getVolume(&v), ErrChannelStolen);
  int count = 0;
  // The count stays at 64, because the new play took channel 10's slot.
  system->getChannelsPlaying(&count);
  EXPECT_EQ(count, 64);
}

TEST_F(AudioTest, AStreamPlaysOnOneChannelAtATime) {
  Sound* s = level(0.5f, 1000, true);
  Channel first = play(s);
  system->advanceSilentOutput(300);
  // Playing the same stream again ends the first channel and starts the second from 0.
  Channel second = play(s);
  EXPECT_EQ(playing(first), ErrInvalidHandle);
  uint32_t ms = 1;
  second.getPosition(&ms);
  EXPECT_EQ(ms, 0u);
  // 900 ms lies within the 1000 ms stream; 5000 ms is past its end and is refused.
  EXPECT_EQ(second.setPosition(900), Ok);
  EXPECT_EQ(second.setPosition(5000), ErrInvalidPosition);
  // 900 + 150 = 1050 ms passes the end, so the second channel ends.
  system->advanceSilentOutput(150);
  EXPECT_EQ(playing(second), ErrInvalidHandle);
}

TEST_F(AudioTest, ReuseKeepsTheChannelOfALiveHandle) {
  Sound* s = level(0.5f);
  Channel ch = play(s);
  Channel again = ch;
  // ChannelReuse with a live handle replays on that same channel. The old copy's handle becomes
  // invalid, the updated one is live, and only one channel plays.
  ASSERT_EQ(system->playSound(ChannelReuse, s, false, &again), Ok);
  EXPECT_EQ(playing(ch), ErrInvalidHandle);
  EXPECT_EQ(playing(again), Ok);
  int count = 0;
  system->getChannelsPlaying(&count);
  EXPECT_EQ(count, 1);
}

TEST_F(AudioTest, PitchChangesTheSpeed) {
  ChannelGroup* group = nullptr;
  system->createChannelGroup("fast", &group);
  // The pitch set on the group applies to each channel placed in it.
  group->setPitch(2.0f);
  for (bool stream : {false, true}) {
    Channel ch = play(level(0.5f, 1000, stream));
    ch.setChannelGroup(group);
    system->advanceSilentOutput(200);
    uint32_t ms = 0;
    ch.getPosition(&ms);
    // Positions are in the sound's own time.
    EXPECT_NEAR(double(ms), 400.0, stream ? 30.0 : 5.0) << stream;
    // At double speed, 400 more ms of output cover 800 ms of sound; 400 + 800 passes 1000, so the
    // channel ends.
    system->advanceSilentOutput(400);
    EXPECT_EQ(playing(ch), ErrInvalidHandle) << stream;
  }
  // A pitch of 0 is refused.
  EXPECT_EQ(group->setPitch(0.0f), ErrInvalidParam);
  group->release();
}

// A float wav of interleaved frames, so that each channel can carry its own signal.
std::string floatWav(int rate, int channels, const std::vector<float>& samples) {
  std::string b;
  auto u32 = [&](uint32_t v) { b.append(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { b.append(reinterpret_cast<const char*>(&v), 2); };
  // The data size in bytes. The RIFF size written next is this plus 36: 4 for WAVE, 8 + 16 for the
  // fmt chunk and 8 for the data header.
  const uint32_t bytes = uint32_t(samples.size() * sizeof(float));
  b += "RIFF";
  u32(36 + bytes);
  b += "WAVEfmt ";
  // A 16-byte fmt chunk holds the format tag, channel count and rate. It then holds the byte rate
  // (rate × channels × 4), the block align (channels × 4) and 32 bits per sample.
  u32(16);
  u16(3);  // IEEE float
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels) * 4);
  u16(uint16_t(channels * 4));
  u16(32);
  b += "data";
  u32(bytes);
  b.append(reinterpret_cast<const char*>(samples.data()), bytes);
  return b;
}

// What the output carried when sounds were converted to stereo at the output rate on loading.
std::vector<float> convertedBySdl(const std::vector<float>& samples, int channels, int rate, int outRate) {
  std::vector<float> stereo;
  // Each frame becomes a stereo pair of its first and last channel: a mono sample is doubled and a
  // stereo frame is kept as is.
  for (size_t i = 0; i < samples.size(); i += size_t(channels))
    stereo.insert(stereo.end(), {samples[i], samples[i + size_t(channels) - 1]});
  // SDL resamples stereo float from the file's rate to the system's output rate.
  SDL_AudioStream* conv = SDL_NewAudioStream(AUDIO_F32SYS, 2, rate, AUDIO_F32SYS, 2, outRate);
  EXPECT_NE(conv, nullptr);
  if (!conv) return {};
  SDL_AudioStreamPut(conv, stereo.data(), int(stereo.size() * sizeof(float)));
  // Flushing makes the stream hand out the tail its filter still holds, so out covers the whole
  // sound.
  SDL_AudioStreamFlush(conv);
  std::vector<float> out(size_t(SDL_AudioStreamAvailable(conv)) / sizeof(float));
  // SDL_AudioStreamGet returns bytes or a negative error; the max with 0 turns an error into an
  // empty result.
  out.resize(size_t(std::max(0, SDL_AudioStreamGet(conv, out.data(), int(out.size() * sizeof(float))))) / sizeof(float));
  SDL_FreeAudioStream(conv);
  return out;
}

// Sounds keep their own rate and channels; the mixer's stepping gives what converting them on loading
// gave, for samples and streams alike.
TEST_F(AudioTest, SoundsAtOtherRatesMixAsIfConvertedOnLoading) {
  struct Case {
    int rate, channels;
    bool stream;
  };
  const Case cases[] = {{22050, 1, false}, {22050, 1, true}, {44100, 2, false}, {32000, 2, true}, {48000, 1, true}};
  for (const Case& c : cases) {
    // 300 ms of two tones, a different one on each side of a stereo file.
    const size_t frames = size_t(c.rate) * 3 / 10;
    std::vector<float> samples;
    for (size_t i = 0; i < frames; ++i)
      for (int ch = 0; ch < c.channels; ++ch)
        samples.push_back(0.4f * std::sin(2.0f * float(M_PI) * (ch ? 660.0f : 440.0f) * float(i) / float(c.rate)));
    bytes.push_back(floatWav(c.rate, c.channels, samples));
    Sound* sound = nullptr;
    const uint32_t mode = (c.stream ? ModeCreateStream : ModeCreateSample) | ModeOpenMemory;
    ASSERT_EQ(system->createSound(bytes.back().data(), uint32_t(bytes.back().size()), mode, &sound), Ok);
    sounds.push_back(sound);
    // The reference is computed at the output rate the system actually runs at.
    const std::vector<float> want = convertedBySdl(samples, c.channels, c.rate, system->outputRate());
    Channel ch = play(sound);
    std::vector<float> got(want.size());
    // got counts floats, two per frame, so each call mixes up to 1000 frames and done steps by
    // 2000 floats.
    for (size_t done = 0; done < got.size(); done += 2 * 1000)
      system->mix(got.data() + done, std::min<size_t>(1000, (got.size() - done) / 2));
    ch.stop();
    // The converter's filter sees silence around the sound: its first and last frames differ most.
    const size_t edge = 2 * 64;
    ASSERT_GT(want.size(), 4 * edge);
    float worst = 0.0f;
    for (size_t k = edge; k + edge < want.size(); ++k) worst = std::max(worst, std::abs(got[k] - want[k]));
    EXPECT_LT(worst, 0.003f) << c.rate << " Hz, " << c.channels << " channels, stream " << c.stream;
  }
}

// A stream and a sample of one file give the same output, over the pieces the stream is decoded in
// and across the start of each pass of a loop, at any playing speed.
TEST_F(AudioTest, AStreamMixesLikeTheSampleOfTheSameFile) {
  ChannelGroup* group = nullptr;
  system->createChannelGroup("speed", &group);
  // Three speeds are each applied to both the sample and the stream through the group: unity,
  // slower and faster.
  for (float pitch : {1.0f, 0.37f, 2.5f}) {
    group->setPitch(pitch);
    std::vector<float> out[2];
    for (bool stream : {false, true}) {
      // A 130 ms, 300 Hz tone at 22050 Hz, looped, so the mixed output crosses many loop starts.
      Channel ch = play(make(ToneSpec{SoundFormat::Wav, 22050, 1, 130, 300.0f, 0.5f}, stream));
      ch.setMode(ModeLoopNormal);
      ch.setChannelGroup(group);
      std::vector<float>& o = out[stream];
      // 48000 stereo frames, mixed in chunks of 777 frames so the chunk edges fall at uneven
      // places.
      o.resize(2 * 48000);
      for (size_t done = 0; done < o.size(); done += 2 * 777)
        system->mix(o.data() + done, std::min<size_t>(777, (o.size() - done) / 2));
      ch.stop();
    }
    size_t differ = 0;
    // Each sample that differs by more than 1e-6 adds one; sample and stream must agree
    // everywhere.
    for (size_t k = 0; k < out[0].size(); ++k) differ += std::abs(out[0][k] - out[1][k]) > 1e-6f;
    EXPECT_EQ(differ, 0u) << "pitch " << pitch;
  }
  group->release();
}

// Lengths and positions are in the file's own milliseconds whatever its rate.
TEST_F(AudioTest, PositionsAndLengthsHoldForAnyRate) {
  for (int rate : {8000, 11025, 22050, 44100, 96000})
    for (bool stream : {false, true}) {
      // A 600 ms stereo WAV at a constant level for each rate, made once as a sample and once as a
      // stream.
      Sound* s = make(ToneSpec{SoundFormat::Wav, rate, 2, 600, 0.0f, 0.25f}, stream);
      ASSERT_NE(s, nullptr);
      uint32_t ms = 0;
      s->getLength(&ms);
      EXPECT_EQ(ms, 600u) << rate << " " << stream;
      Channel ch = play(s);
      system->advanceSilentOutput(250);
      ch.getPosition(&ms);
      EXPECT_EQ(ms, 250u) << rate << " " << stream;
      ASSERT_EQ(ch.setPosition(100), Ok);
      ch.getPosition(&ms);
      EXPECT_EQ(ms, 100u) << rate << " " << stream;
      // 100 + 490 = 590 ms, still before the 600 ms end; the next 20 ms reach 610 and end the
      // channel.
      system->advanceSilentOutput(490);
      EXPECT_EQ(playing(ch), Ok) << rate << " " << stream;
      system->advanceSilentOutput(20);
      EXPECT_EQ(playing(ch), ErrInvalidHandle) << rate << " " << stream;
    }
}

TEST(AudioSystem, SoundsOutliveTheSystemThatMadeThem) {
  // Runs without the fixture, so the system can be released while its sound and group are still
  // held.
  System::useTestOutput(true);
  System* system = nullptr;
  System::create(&system);
  system->setOutput(OutputType::NoSound);
  ASSERT_EQ(system->init(64, 0, nullptr), Ok);
  const std::string bytes = makeSoundFile(ToneSpec{});
  Sound* sound = nullptr;
  ASSERT_EQ(system->createSound(bytes.data(), uint32_t(bytes.size()), ModeOpenMemory, &sound), Ok);
  ChannelGroup* group = nullptr;
  system->createChannelGroup("g", &group);
  Channel ch;
  system->playSound(ChannelFree, sound, false, &ch);
  // The system is released first. The channel handle then becomes invalid, yet releasing the group
  // and the sound afterwards still succeeds.
  system->release();
  bool p = false;
  EXPECT_EQ(ch.isPlaying(&p), ErrInvalidHandle);
  EXPECT_EQ(group->release(), Ok);
  EXPECT_EQ(sound->release(), Ok);  // the last one frees the system (the leak checker watches)
  System::useTestOutput(false);
}

TEST(AudioSystem, TheSilentOutputKeepsRealTimeOutsideTests) {
  // useTestOutput is not set here, so the NoSound output follows the real clock on update, unlike
  // the fixture's.
  System* system = nullptr;
  System::create(&system);
  system->setOutput(OutputType::NoSound);
  ASSERT_EQ(system->init(64, 0, nullptr), Ok);
  const std::string bytes = makeSoundFile(ToneSpec{SoundFormat::Wav, 48000, 1, 50, 440.0f, 0.5f});
  Sound* sound = nullptr;
  ASSERT_EQ(system->createSound(bytes.data(), uint32_t(bytes.size()), ModeOpenMemory, &sound), Ok);
  Channel ch;
  system->playSound(ChannelFree, sound, false, &ch);
  system->update();
  SDL_Delay(100);
  system->update();  // at least 100 ms of output: the 50 ms sound has ended
  bool p = false;
  EXPECT_EQ(ch.isPlaying(&p), ErrInvalidHandle);
  sound->release();
  system->release();
}

TEST(AudioSystem, TheDeviceOutputOpensAndMixesOnItsOwn) {
  System* system = nullptr;
  System::create(&system);
  ASSERT_EQ(system->init(64, 0, nullptr), Ok);  // the dummy driver of the test environment
  EXPECT_GT(system->outputRate(), 0);
  // The device output has no hand-driven clock, and a second init of a running system is refused;
  // both return ErrBadCommand.
  EXPECT_EQ(system->advanceSilentOutput(10), ErrBadCommand);
  EXPECT_EQ(system->init(64, 0, nullptr), ErrBadCommand);
  const std::string bytes = makeSoundFile(ToneSpec{SoundFormat::Wav, 48000, 1, 50, 440.0f, 0.5f});
  Sound* sound = nullptr;
  ASSERT_EQ(system->createSound(bytes.data(), uint32_t(bytes.size()), ModeOpenMemory, &sound), Ok);
  Channel ch;
  ASSERT_EQ(system->playSound(ChannelFree, sound, false, &ch), Ok);
  bool p = true;
  // Polls every 10 ms, at most 1000 times, while only the device's own thread mixes; nothing here
  // calls update or advance.
  for (int i = 0; i < 1000 && ch.isPlaying(&p) == Ok; ++i) SDL_Delay(10);
  EXPECT_EQ(ch.isPlaying(&p), ErrInvalidHandle);  // the device's thread played it to its end
  sound->release();
  system->release();
}

TEST(AudioSystem, ErrorTextsAreNeverNull) {
  // Every Result value from 0 to 99, named or not, must map to a non-null text.
  for (int r = 0; r < 100; ++r) EXPECT_NE(errorString(Result(r)), nullptr);
  EXPECT_STREQ(errorString(ErrOutputInit), "Error initializing output device.");
}

}  // namespace
