/*
 * Tests aAmbientSoundSystem. A room ini names sounds by section; each section is looked up in a
 * list file, and the file it names is queued in the sound manager under the "~Ambients~" group.
 * After the manager loads its tasks, CreateSounds gives every entry its sound, and Start and
 * Update then drive each entry through delay, fade in, hold, fade out and pause, using RangeSet
 * draws from a_rand. The states checked are Empty, ListsCreated and Stopped, and operations called
 * outside their state do nothing. Use counts per file are shared by all systems, so a file stays
 * loaded until the last system using it is cleared and the unused sounds are released.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/util/a_random.h"
#include "sound_fixture.h"

using testing_support::LogCapture;
using RangeSet = aAmbientSoundSystem::RangeSet;

namespace {

class AmbientSounds : public sound_test::SoundTest {
 protected:
  // The clock tone is 100 ms and the wind tone 500 ms. The list line "noblank.wav" has no braces,
  // and the tests show its section is then not found.
  AmbientSounds() {
    tone("Ambient/birds.ogg", 3000, sound_test::SoundFormat::Ogg);
    tone("Ambient/clock.wav", 100);
    tone("Ambient/wind.wav", 500);
    write("Ambient/ambient.list", "birds.ogg {Volume=0.7}\nclock.wav {}\nwind.wav {StreamPlay=1}\nnoblank.wav\n");
  }
  // Sounds left unused by a test are released from the manager.
  ~AmbientSounds() override {
    aAmbientSoundSystem::ReleaseUnusedSounds(&manager);
  }
  // Reads the ini, loads the queued sounds and makes the copies.
  void build(aAmbientSoundSystem& system, const std::string& ini, const std::string& name = "room.ini") {
    write(name, ini);
    system.CreateResLoadingLists(dir.file(name), dir.file("Ambient/ambient.list"), &manager);
    manager.LoadAllTasks();
    system.CreateSounds();
  }
  static const aAmbientSoundSystem::Entry& entry(const aAmbientSoundSystem& s, size_t i) { return s.GetEntries()[i]; }

  aSoundManager manager;
};

// Items are split at commas and blanks. "a/b" gives a range and a lone number gives the range (n,
// n). An upper bound that is not a number leaves a single value, as "5/x" gives (5, 5). Empty
// input gives no ranges.
TEST(AmbientRanges, ListsOfRanges) {
  struct Case {
    const char* value;
    std::vector<std::pair<float, float>> ranges;
  };
  const Case cases[] = {
      {"2/4", {{2.0f, 4.0f}}},
      {"0.2/0.4, 0.9", {{0.2f, 0.4f}, {0.9f, 0.9f}}},
      {"1 2/3,,4", {{1.0f, 1.0f}, {2.0f, 3.0f}, {4.0f, 4.0f}}},
      {"-1/+1", {{-1.0f, 1.0f}}},
      {"5/x", {{5.0f, 5.0f}}},
      {"/ abc 3", {{3.0f, 3.0f}}},  // items without a leading number are skipped
      {"/", {}},
      {"", {}},
  };
  for (const Case& c : cases) {
    // The default of 7 is not touched by Parse, which only fills the ranges.
    RangeSet set{7.0f, {}};
    set.Parse(c.value);
    EXPECT_EQ(set.ranges, c.ranges) << c.value;
  }
}

// A draw calls a_rand twice: once to pick a range by the modulo of the range count, and once for r
// in lo + r * (hi - lo) / 32767. Reseeding lets the test repeat both calls and predict the first
// draw exactly.
TEST(AmbientRanges, ADrawPicksARangeThenAValueInIt) {
  RangeSet set{0.0f, {}};
  set.Parse("0.2/0.4, 0.9");
  a_srand(1234);
  const float first = set.Random();
  a_srand(1234);
  const int pick = a_rand() % 2;
  const int r = a_rand();
  const float expected = pick == 0 ? 0.2f + float(r) * (0.4f - 0.2f) / 32767.0f : 0.9f + float(r) * 0.0f / 32767.0f;
  EXPECT_EQ(first, expected);
  std::set<bool> seen;
  for (int i = 0; i < 200; ++i) {
    const float v = set.Random();
    if (v == 0.9f) {
      seen.insert(true);
    } else {
      EXPECT_GE(v, 0.2f);
      EXPECT_LE(v, 0.4f);
      seen.insert(false);
    }
  }
  EXPECT_EQ(seen.size(), 2u);
  // With no ranges, Random returns the default and leaves the random sequence untouched.
  RangeSet empty{0.5f, {}};
  a_srand(5);
  EXPECT_EQ(empty.Random(), 0.5f);
  const int next = a_rand();
  a_srand(5);
  EXPECT_EQ(next, a_rand());  // no draw without ranges
}

// "rain" is missing from the list, and "noblank" is listed without braces, so neither gets an
// entry. Both the group and the extra field of each queued task are "~Ambients~". Before Start,
// the sound has the list's 0.7 volume, not the section's 0.5.
TEST_F(AmbientSounds, SectionsFindTheirFilesAndQueueThem) {
  LogCapture log;
  aAmbientSoundSystem system;
  write("room.ini", "[birds]\nvolume=0.5\n[rain]\n[noblank]\n[clock]\nloop=0\nfade=3\nplaytime=5\n");
  system.CreateResLoadingLists(dir.file("room.ini"), dir.file("Ambient/ambient.list"), &manager);
  EXPECT_EQ(system.GetState(), aAmbientSoundSystem::ListsCreated);
  ASSERT_EQ(system.GetEntries().size(), 2u);
  EXPECT_EQ(entry(system, 0).file, "birds.ogg");
  EXPECT_EQ(entry(system, 1).file, "clock.wav");
  EXPECT_TRUE(log.hasLine("aAmbientSoundSystem::CreateResLoadingLists(). Sound 'rain' not exist!"));
  EXPECT_TRUE(log.hasLine("aAmbientSoundSystem::CreateResLoadingLists(). Sound 'noblank' not exist!"));
  EXPECT_TRUE(manager.IsFileInTask(dir.file("Ambient/birds.ogg")));
  ASSERT_EQ(manager.GetTasks().size(), 2u);
  EXPECT_EQ(manager.GetTasks().front().group, "~Ambients~");
  EXPECT_EQ(manager.GetTasks().front().extra, "~Ambients~");
  // Without loop, fade and playtime keep their defaults.
  EXPECT_FLOAT_EQ(entry(system, 1).fade, 0.1f);
  EXPECT_TRUE(entry(system, 1).playtime.ranges.empty());
  EXPECT_FLOAT_EQ(entry(system, 1).playtime.def, -1.0f);
  manager.LoadAllTasks();
  system.CreateSounds();
  EXPECT_EQ(system.GetState(), aAmbientSoundSystem::Stopped);
  EXPECT_EQ(manager.GetSound("birds", "~Ambients~")->GetChannelGroupName(), "~Ambients~");
  EXPECT_FLOAT_EQ(entry(system, 0).sound->GetVolume(), 0.7f);
  EXPECT_EQ(aAmbientSoundSystem::GetUseCount("birds.ogg"), 1);
}

// With one range, the pick call has only one choice, and the second a_rand call gives the delay 2
// + r * 2 / 32767. Stepping by 0.1 s, playback must begin between 2 s and 4.1 s.
TEST_F(AmbientSounds, TheFirstStartComesAfterTheDelay) {
  aAmbientSoundSystem system;
  build(system, "[birds]\ndelay=2/4\nloop=1\n");
  a_srand(99);
  system.Start();
  a_srand(99);
  a_rand();
  const float delay = 2.0f + float(a_rand()) * 2.0f / 32767.0f;
  EXPECT_EQ(entry(system, 0).limit, delay);
  float t = 0.0f;
  while (!entry(system, 0).playing && t < 10.0f) {
    system.Update(0.1f);
    t += 0.1f;
  }
  EXPECT_GE(t, 2.0f);
  EXPECT_LE(t, 4.1f);
  EXPECT_TRUE(entry(system, 0).sound->IsPlaying());
  EXPECT_TRUE(entry(system, 0).sound->IsLooped());
}

// The volume rises over the 1 s fade to 0.8, reaching 0.4 at 0.5 s and 0.8 by 5.5 s. It is back to
// 0.4 at 11.5 s, and the sound stops at 12 s, which is the 10 s play time plus a 1 s fade at each
// end. The limit then becomes the 5 s pause, so the entry plays again only after 5 s more.
TEST_F(AmbientSounds, ALoopWithAPlayTimeFadesInHoldsAndFadesOut) {
  aAmbientSoundSystem system;
  build(system, "[birds]\nloop=1\nplaytime=10\nfade=1\nvolume=0.8\npause=5\n");
  system.Start();
  system.Update(0.0f);  // starts: no delay
  aSound& sound = *entry(system, 0).sound;
  ASSERT_TRUE(sound.IsPlaying());
  system.Update(0.5f);
  EXPECT_FLOAT_EQ(sound.GetVolume(), 0.4f);
  system.Update(5.0f);
  EXPECT_FLOAT_EQ(sound.GetVolume(), 0.8f);
  system.Update(6.0f);  // 11.5 s
  EXPECT_FLOAT_EQ(sound.GetVolume(), 0.4f);
  EXPECT_TRUE(sound.IsPlaying());
  system.Update(0.5f);  // 12 s: stopped, then a pause
  EXPECT_FALSE(sound.IsPlaying());
  EXPECT_FALSE(entry(system, 0).playing);
  EXPECT_FLOAT_EQ(entry(system, 0).limit, 5.0f);
  system.Update(4.9f);
  EXPECT_FALSE(entry(system, 0).playing);
  system.Update(0.2f);
  EXPECT_TRUE(entry(system, 0).playing);
}

// Without a play time the loop never fades out or stops. The 500 ms stream has to keep looping
// while the silent output advances.
TEST_F(AmbientSounds, ALoopWithoutAPlayTimeNeverEnds) {
  aAmbientSoundSystem system;
  build(system, "[wind]\nloop=1\nfade=2\n");
  system.Start();
  system.Update(0.0f);
  aSound& sound = *entry(system, 0).sound;
  system.Update(1.0f);
  EXPECT_FLOAT_EQ(sound.GetVolume(), 0.5f);
  for (int i = 0; i < 10; ++i) {
    advance(300);  // the stream loops on the silent output
    system.Update(3.0f);
    EXPECT_FLOAT_EQ(sound.GetVolume(), 1.0f);
    EXPECT_TRUE(sound.IsPlaying());
  }
}

// Advancing 150 ms runs past the end of the 100 ms clock tone. The next Update sees it has
// stopped, marks the entry idle, sets the limit to the 3 s pause and resets the timer.
TEST_F(AmbientSounds, AOneShotRestsAfterItEnds) {
  aAmbientSoundSystem system;
  build(system, "[clock]\npause=3\npan=-1\n");
  system.Start();
  system.Update(0.1f);
  aSound& sound = *entry(system, 0).sound;
  ASSERT_TRUE(sound.IsPlaying());
  EXPECT_FALSE(sound.IsLooped());
  EXPECT_FLOAT_EQ(sound.GetPan(), -1.0f);
  system.Update(0.1f);
  EXPECT_TRUE(entry(system, 0).playing);
  advance(150);
  system.Update(0.1f);
  EXPECT_FALSE(entry(system, 0).playing);
  EXPECT_FLOAT_EQ(entry(system, 0).limit, 3.0f);
  EXPECT_FLOAT_EQ(entry(system, 0).timer, 0.0f);
}

// Both systems use the clock file, but the second queue request for it adds no task. Each Clear
// lowers the use counts, and ReleaseUnusedSounds unloads a file only once its count reaches zero.
TEST_F(AmbientSounds, SharedFilesAreQueuedOnceAndReleasedAfterTheLastUser) {
  aAmbientSoundSystem hall, attic;
  write("hall.ini", "[clock]\n");
  write("attic.ini", "[clock]\n[birds]\n");
  hall.CreateResLoadingLists(dir.file("hall.ini"), dir.file("Ambient/ambient.list"), &manager);
  attic.CreateResLoadingLists(dir.file("attic.ini"), dir.file("Ambient/ambient.list"), &manager);
  EXPECT_EQ(manager.GetTasks().size(), 2u);  // clock once, birds once
  manager.LoadAllTasks();
  hall.CreateSounds();
  attic.CreateSounds();
  EXPECT_EQ(aAmbientSoundSystem::GetUseCount("clock.wav"), 2);
  hall.Start();
  hall.Clear();
  EXPECT_EQ(hall.GetState(), aAmbientSoundSystem::Empty);
  EXPECT_EQ(aAmbientSoundSystem::GetUseCount("clock.wav"), 1);
  aAmbientSoundSystem::ReleaseUnusedSounds(&manager);
  EXPECT_TRUE(manager.IsSoundLoaded("clock", "~Ambients~"));
  attic.Clear();
  aAmbientSoundSystem::ReleaseUnusedSounds(&manager);
  EXPECT_FALSE(manager.IsSoundLoaded("clock", "~Ambients~"));
  EXPECT_FALSE(manager.IsSoundLoaded("birds", "~Ambients~"));
}

// Start and CreateSounds do nothing while the system is Empty. A second Start while running keeps
// the timers, and once stopped, Update no longer advances them.
TEST_F(AmbientSounds, OperationsOutsideTheirStateDoNothing) {
  aAmbientSoundSystem system;
  system.Start();
  system.CreateSounds();
  EXPECT_EQ(system.GetState(), aAmbientSoundSystem::Empty);
  build(system, "[clock]\ndelay=1\n");
  system.Start();
  system.Update(0.5f);
  const float timer = entry(system, 0).timer;
  system.Start();  // already playing: the timers stay
  EXPECT_EQ(entry(system, 0).timer, timer);
  system.Stop();
  system.Update(5.0f);
  EXPECT_EQ(entry(system, 0).timer, timer);
  EXPECT_EQ(system.GetState(), aAmbientSoundSystem::Stopped);
}

// The list names a file that does not exist, so no sound is made, the use count stays 0, and the
// entry never starts playing.
TEST_F(AmbientSounds, AMissingSoundLeavesItsEntrySilent) {
  write("bad.list", "ghost.wav {}\n");
  write("bad.ini", "[ghost]\n");
  aAmbientSoundSystem system;
  system.CreateResLoadingLists(dir.file("bad.ini"), dir.file("bad.list"), &manager);
  manager.LoadAllTasks();
  LogCapture log;
  system.CreateSounds();
  EXPECT_TRUE(log.hasLine("aSoundManager. Cannot find sound \"ghost:~Ambients~\""));
  EXPECT_EQ(aAmbientSoundSystem::GetUseCount("ghost.wav"), 0);
  system.Start();
  system.Update(1.0f);
  EXPECT_FALSE(entry(system, 0).playing);
}

// The global volume is the volume of the shared "~Ambients~" channel group, so it is set back to
// 1.0 afterwards.
TEST_F(AmbientSounds, TheGlobalVolumeIsTheAmbientGroups) {
  aAmbientSoundSystem system;
  build(system, "[clock]\n");
  aAmbientSoundSystem::SetGlobalVolume(0.3f);
  EXPECT_FLOAT_EQ(aSound::GetChannelsGroup("~Ambients~")->GetVolume(), 0.3f);
  aAmbientSoundSystem::SetGlobalVolume(1.0f);
}

}  // namespace
