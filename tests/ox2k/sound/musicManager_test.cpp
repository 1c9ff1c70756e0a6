/*
 * Tests aMusicManager with three generated tracks: calm.ogg and storm.wav with no group, and
 * short.wav in group "Room". Each Update(Step) moves a fade by 0.02, so 25 steps reach 0.5, and
 * the float sum of 50 steps falls just short of 1, which is why 51 steps are used. The state of a
 * track and its sound's volume (track volume times fade) are read back by index through FindMusic.
 * The last test unpauses the application so the manager's thread fades on its own.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ox2k/core/a_application.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "sound_fixture.h"

using testing_support::LogCapture;

namespace {

// The application is paused, so the music thread stays idle and the tests step the fades themselves.
class MusicManager : public sound_test::SoundTest {
 protected:
  // The tracks get indexes 0, 1 and 2 in the order they are added, and the tests rely on those
  // indexes.
  MusicManager() {
    app.setPause(true);
    tone("calm.ogg", 3000, sound_test::SoundFormat::Ogg);
    tone("storm.wav", 3000);
    tone("short.wav", 100);
    music.AddMusic(dir.file("calm.ogg"), "");
    music.AddMusic(dir.file("storm.wav"), "");
    music.AddMusic(dir.file("short.wav"), "Room");
  }
  // Each call is one fade step, the same step the manager's thread would take.
  void steps(int n) {
    for (int i = 0; i < n; ++i) music.Update(aMusicManager::Step);
  }
  // FindMusic returns -1 for an unknown name and group pair.
  int state(const char* name, const char* group = "") { return music.GetState(music.FindMusic(name, group)); }
  float fade(const char* name) { return music.GetFade(music.FindMusic(name, "")); }
  aSound* sound(const char* name, const char* group = "") { return music.GetTrackSound(music.FindMusic(name, group)); }

  aApplication app;
  aMusicManager music;
};

// Names drop the folder and the extension and must match exactly, including case and group. Every
// track is streamed at priority 255 in channel group "~Music~". A missing file makes AddMusic log
// and return false, and Play of an unknown name returns false.
TEST_F(MusicManager, TracksAreNamedWithoutFolderAndExtension) {
  EXPECT_EQ(music.GetTrackCount(), 3u);
  EXPECT_EQ(music.FindMusic("calm", ""), 0);
  EXPECT_EQ(music.FindMusic("short", "Room"), 2);
  EXPECT_EQ(music.FindMusic("short", ""), -1);
  EXPECT_EQ(music.FindMusic("Calm", ""), -1);  // exact names
  EXPECT_TRUE(sound("calm")->IsStream());
  EXPECT_EQ(sound("calm")->GetPriority(), 255);
  EXPECT_EQ(sound("calm")->GetChannelGroupName(), "~Music~");
  LogCapture log;
  EXPECT_FALSE(music.AddMusic(dir.file("none.ogg"), ""));
  EXPECT_TRUE(log.hasLine("aMusicManager. Music with name \"" + dir.file("none.ogg") + "\" is invalid!"));
  EXPECT_FALSE(music.Play("none", "", false, false));
}

// A fade-in starts at volume 0. GetCurrentMusic also overwrites its group argument, so the "x"
// placed there becomes "".
TEST_F(MusicManager, AFadeInTakesAboutFiftySteps) {
  ASSERT_TRUE(music.Play("calm", "", true, true));
  EXPECT_EQ(state("calm"), aMusicManager::FadingIn);
  EXPECT_FLOAT_EQ(sound("calm")->GetVolume(), 0.0f);
  steps(25);
  EXPECT_NEAR(fade("calm"), 0.5f, 1e-4);
  EXPECT_NEAR(sound("calm")->GetVolume(), 0.5f, 1e-4);
  steps(26);  // fifty steps of 0.02 fall a hair short of 1 in float
  EXPECT_EQ(state("calm"), aMusicManager::Playing);
  EXPECT_FLOAT_EQ(sound("calm")->GetVolume(), 1.0f);
  std::string group = "x";
  EXPECT_EQ(music.GetCurrentMusic(group), "calm");
  EXPECT_EQ(group, "");
}

// Stop(true) after 20 steps fades down from 0.4, not from 1, and current music reads "" at once.
// Five more steps reach 0.3. Playing again climbs from 0.3: 35 steps in exact arithmetic, with one
// more for float margin.
TEST_F(MusicManager, StopDuringAFadeInFadesOutFromTheLevelReached) {
  music.Play("calm", "", true, true);
  steps(20);
  ASSERT_TRUE(music.Stop(true));
  EXPECT_EQ(state("calm"), aMusicManager::FadingOutToStop);
  EXPECT_NEAR(fade("calm"), 0.4f, 1e-4);
  std::string group;
  EXPECT_EQ(music.GetCurrentMusic(group), "");
  steps(5);
  EXPECT_NEAR(fade("calm"), 0.3f, 1e-4);
  // Played again during the fade-out: up again from where it stood.
  music.Play("calm", "", true, true);
  EXPECT_EQ(state("calm"), aMusicManager::FadingIn);
  EXPECT_NEAR(fade("calm"), 0.3f, 1e-4);
  steps(36);
  EXPECT_EQ(state("calm"), aMusicManager::Playing);
  EXPECT_TRUE(sound("calm")->IsPlaying());
}

// Play without a fade goes straight to Playing at 1.0. Stop(true) then needs more than 49 steps,
// and once the track has stopped there is no current track, so Stop returns false.
TEST_F(MusicManager, AFadeOutToStopEndsTheTrack) {
  music.Play("calm", "", false, true);
  EXPECT_EQ(state("calm"), aMusicManager::Playing);
  music.Stop(true);
  EXPECT_FLOAT_EQ(fade("calm"), 1.0f);
  steps(49);
  EXPECT_EQ(state("calm"), aMusicManager::FadingOutToStop);
  steps(2);
  EXPECT_EQ(state("calm"), aMusicManager::Stopped);
  EXPECT_FALSE(sound("calm")->IsPlaying());
  EXPECT_FALSE(music.Stop(true));  // nothing current
}

// Pause(true) fades down like a stop, reaching 0.8 after 10 steps. Play with a fade climbs back
// from 0.8, which takes 10 steps with one more for float margin.
TEST_F(MusicManager, PauseWithFadeThenPlayContinuesUpward) {
  music.Play("calm", "", false, true);
  ASSERT_TRUE(music.Pause(true));
  steps(10);
  EXPECT_NEAR(fade("calm"), 0.8f, 1e-4);
  music.Play("calm", "", true, true);
  EXPECT_NEAR(fade("calm"), 0.8f, 1e-4);
  steps(11);
  EXPECT_EQ(state("calm"), aMusicManager::Playing);
  // A completed pause holds the channel paused; Play resumes it.
  music.Pause(true);
  steps(51);
  EXPECT_EQ(state("calm"), aMusicManager::Paused);
  EXPECT_TRUE(sound("calm")->IsPaused());
  // Pause(false) on a track that is already paused still returns true.
  EXPECT_TRUE(music.Pause(false));
  music.Play("calm", "", false, true);
  EXPECT_FALSE(sound("calm")->IsPaused());
  EXPECT_EQ(state("calm"), aMusicManager::Playing);
}

// Pause(false) pauses the current track at once. Stop on a paused track stops it at once.
// Pause(false) during a fade-out to pause completes the pause.
TEST_F(MusicManager, PauseAndStopRules) {
  EXPECT_FALSE(music.Pause(true));  // nothing current
  music.Play("calm", "", false, true);
  music.Stop(true);
  music.Play("storm", "", false, true);
  music.Pause(false);
  EXPECT_EQ(state("storm"), aMusicManager::Paused);
  EXPECT_TRUE(music.Stop(true));  // a paused track stops at once
  EXPECT_EQ(state("storm"), aMusicManager::Stopped);
  music.Play("storm", "", false, true);
  music.Pause(true);
  EXPECT_TRUE(music.Pause(false));  // a fade-out to pause finishes at once
  EXPECT_EQ(state("storm"), aMusicManager::Paused);
}

// Calling PlayMusic for the track that is already current changes neither its 0.8 volume nor its
// paused state, although the loop flag from the second call is applied.
TEST_F(MusicManager, PlayMusicLeavesTheCurrentTrackAlone) {
  music.PlayMusic("calm", 0.8f, false, false, "");
  EXPECT_EQ(state("calm"), aMusicManager::Playing);
  EXPECT_FLOAT_EQ(sound("calm")->GetVolume(), 0.8f);
  music.PlayMusic("calm", 0.3f, false, false, "");
  EXPECT_FLOAT_EQ(music.GetTrackVolume(0), 0.8f);
  music.Pause(false);
  music.PlayMusic("calm", 0.8f, true, true, "");
  EXPECT_EQ(state("calm"), aMusicManager::Paused);
  EXPECT_TRUE(sound("calm")->IsLooped());
  // Switching fades the old one out and the new one in.
  music.Play("calm", "", false, true);
  // The new track fades in toward its own volume of 0.5 while the old track fades out to a stop.
  music.PlayMusic("storm", 0.5f, true, true, "");
  EXPECT_EQ(state("calm"), aMusicManager::FadingOutToStop);
  EXPECT_EQ(state("storm"), aMusicManager::FadingIn);
  steps(51);
  EXPECT_EQ(state("calm"), aMusicManager::Stopped);
  EXPECT_FLOAT_EQ(sound("storm")->GetVolume(), 0.5f);
}

// Raising a track's volume during a fade leaves the sound where the fade has it (0.5, not fade
// times 2.0). Lowering it applies at once. The next step gives 0.1 times the fade of 0.52.
TEST_F(MusicManager, VolumeOfAFadingTrackOnlyDropsAtOnce) {
  music.Play("calm", "", true, true);
  steps(25);
  music.SetMusicVolume("calm", 2.0f, "");  // higher: the fade carries it
  EXPECT_NEAR(sound("calm")->GetVolume(), 0.5f, 1e-4);
  music.SetMusicVolume("calm", 0.1f, "");  // lower: at once
  EXPECT_FLOAT_EQ(sound("calm")->GetVolume(), 0.1f);
  steps(1);
  EXPECT_NEAR(sound("calm")->GetVolume(), 0.1f * 0.52f, 1e-4);
  // SetVolume sets the volume of every track, and track 1 is checked here.
  music.SetVolume(0.6f);
  EXPECT_FLOAT_EQ(music.GetTrackVolume(1), 0.6f);
  EXPECT_FALSE(music.SetMusicVolume("nothing", 0.5f, ""));
}

// The 100 ms track ends within 150 ms of output. One step notices the end and stops it, but it
// stays current together with its group.
TEST_F(MusicManager, AnEndedTrackStopsAndStaysCurrent) {
  music.Play("short", "Room", false, false);
  advance(150);
  steps(1);
  EXPECT_EQ(state("short", "Room"), aMusicManager::Stopped);
  std::string group;
  EXPECT_EQ(music.GetCurrentMusic(group), "short");
  EXPECT_EQ(group, "Room");
}

// While the engine is globally paused, steps neither advance fades nor detect ended tracks. After
// resuming, one step does both.
TEST_F(MusicManager, NothingMovesWhileTheEngineIsPaused) {
  music.Play("short", "Room", false, false);
  music.Play("calm", "", true, true);
  aSound::ms_Engine.SetGlobalPause(true);
  steps(10);
  EXPECT_FLOAT_EQ(fade("calm"), 0.0f);
  aSound::ms_Engine.SetGlobalPause(false);
  advance(150);
  steps(1);
  EXPECT_EQ(state("short", "Room"), aMusicManager::Stopped);
  EXPECT_NEAR(fade("calm"), 0.02f, 1e-4);
}

// Unloading index 0 shifts "short" from 2 to 1, and the current index follows it. Unloading the
// current track clears the index to -1, after which Stop finds nothing.
TEST_F(MusicManager, UnloadingKeepsTheCurrentIndexOnItsTrack) {
  music.Play("short", "Room", false, true);
  EXPECT_TRUE(music.Unload("calm", ""));
  EXPECT_EQ(music.GetCurrentIndex(), 1);
  std::string group;
  EXPECT_EQ(music.GetCurrentMusic(group), "short");
  EXPECT_TRUE(music.Unload("short", "Room"));
  EXPECT_EQ(music.GetCurrentIndex(), -1);
  EXPECT_FALSE(music.Unload("short", "Room"));
  EXPECT_FALSE(music.Stop(false));
}

// Playlist lines are paths relative to the list's own folder. The tracks they name are appended
// after the three existing ones at indexes 3 and 4, and UnloadList removes only those.
TEST_F(MusicManager, ThePlaylistLoadsAndUnloadsByItsLines) {
  write("Music/playlist.txt", "Tracks/one.wav\nTracks/two.ogg\n");
  testing_support::writeSoundFile(dir.file("Music/Tracks/one.wav"), sound_test::ToneSpec{});
  testing_support::writeSoundFile(dir.file("Music/Tracks/two.ogg"),
                                  sound_test::ToneSpec{sound_test::SoundFormat::Ogg});
  music.AddListToTask(dir.file("Music/playlist.txt"), "", "");
  music.LoadAllTasks();
  EXPECT_EQ(music.FindMusic("one", ""), 3);
  EXPECT_EQ(music.FindMusic("two", ""), 4);
  music.UnloadList(dir.file("Music/playlist.txt"), "");
  EXPECT_EQ(music.FindMusic("one", ""), -1);
  EXPECT_EQ(music.FindMusic("two", ""), -1);
  EXPECT_EQ(music.GetTrackCount(), 3u);
}

// The loop polls for up to about 10 s for the thread to finish the fade-in. The application is
// paused again afterwards so the thread goes idle.
TEST_F(MusicManager, TheThreadFadesWhileTheApplicationRuns) {
  music.Play("calm", "", true, true);
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FLOAT_EQ(fade("calm"), 0.0f);  // paused application: the thread does nothing
  app.setPause(false);
  for (int i = 0; i < 1000 && music.GetState(0) != aMusicManager::Playing; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_EQ(music.GetState(0), aMusicManager::Playing);
  app.setPause(true);
}

}  // namespace
