/*
 * Tests aSoundManager on lists whose lines hold a file name followed by a {Key=Value, ...} block.
 * The tests check how names and parameters are parsed, how LoadAllTasks loads queued lists into a
 * group and a channel group, how lookups and unloads match names without their extension and
 * regardless of case, and that missing sounds are logged once. The last test loads the demo game's
 * sound list, ambient set and playlist through aSoundManager, aAmbientSoundSystem and
 * aMusicManager.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ox2k/sound/a_ambientSoundSystem.h"
#include "ox2k/sound/a_musicManager.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "sound_fixture.h"

using testing_support::LogCapture;

namespace {

class SoundManager : public sound_test::SoundTest {
 protected:
  // Writes the list and the sound files it names, queues it under the channel group and loads it.
  void loadList(const std::vector<std::string>& lines, const std::vector<std::string>& files,
                const std::string& group = "", const std::string& channelGroup = "~SFX~") {
    // Each entry becomes one newline-terminated list line.
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    write("sounds.list", text);
    // Every named file is written as a 200 ms tone, and names left out of files simulate missing
    // sounds.
    for (const std::string& f : files) tone(f, 200);
    manager.AddListToTask(dir.file("sounds.list"), group, channelGroup);
    manager.LoadAllTasks();
  }

  aSoundManager manager;
};

// GetFileName keeps the text up to the blank or tab that follows the first dot. A line with no
// dot, or with no separator after the extension, is rejected and logged with a colon after
// "aSoundManager".
TEST_F(SoundManager, FileNamesOfListLines) {
  struct Case {
    const char* line;
    const char* name;  // empty: rejected
  };
  const Case cases[] = {
      {"click.ogg {Volume=0.5}", "click.ogg"},
      {"click.ogg\t{}", "click.ogg"},
      {"a.b.ogg {}", "a.b.ogg"},
      {"my sound.ogg {}", "my sound.ogg"},  // the blank must follow the first dot
      {"music.ogg", ""},
      {"nodot {}", ""},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(manager.GetFileName(c.line), c.name) << c.line;
    EXPECT_EQ(log.hasLine(std::string("aSoundManager: Error in line: ") + c.line), *c.name == '\0') << c.line;
  }
}

// The defaults are volume 1, not streamed, priority 128 and no sound group. Empty fields and keys
// without "=" are skipped, and only the first block is read. Priority 300 comes out as 44 (300 −
// 256). An unknown key, or a key in the wrong case, makes ParseParams return false and logs with a
// period after "aSoundManager".
TEST_F(SoundManager, ParameterBlocks) {
  struct Case {
    const char* line;
    float volume;
    bool stream;
    int priority;
    const char* group;
    bool clean;
  };
  const Case cases[] = {
      {"a.ogg ", 1.0f, false, 128, "", true},
      {"a.ogg { Volume = 0.5 ,, StreamPlay=1 }", 0.5f, true, 128, "", true},
      {"a.ogg {Priority=300}", 1.0f, false, 44, "", true},
      {"a.ogg {Priority=200, SoundGroup = Buttons }", 1.0f, false, 200, "Buttons", true},
      {"a.ogg {Loop=1}", 1.0f, false, 128, "", false},
      {"a.ogg {volume=0.2}", 1.0f, false, 128, "", false},  // keys are exact
      {"a.ogg {Volume}", 1.0f, false, 128, "", true},        // no "=": skipped
      {"a.ogg {StreamPlay=0} {Volume=0.1}", 1.0f, false, 128, "", true},
  };
  for (const Case& c : cases) {
    LogCapture log;
    aSoundManager::Params p;
    EXPECT_EQ(aSoundManager::ParseParams(c.line, p), c.clean) << c.line;
    EXPECT_FLOAT_EQ(p.volume, c.volume) << c.line;
    EXPECT_EQ(p.stream, c.stream) << c.line;
    EXPECT_EQ(p.priority, c.priority) << c.line;
    EXPECT_EQ(p.soundGroup, c.group) << c.line;
    EXPECT_EQ(log.hasLine(std::string("aSoundManager. Error in line: ") + c.line), !c.clean) << c.line;
  }
}

// The load callback takes a plain function pointer, so the capture-less lambda reaches the vector
// through a static pointer. It receives each file name as written in the list, in list order.
TEST_F(SoundManager, LoadedSoundsTakeTheirSettingsAndTheTasksChannelGroup) {
  std::vector<std::string> loaded;
  static std::vector<std::string>* sink;
  sink = &loaded;
  manager.SetLoadCallback([](const void* arg) { sink->push_back(static_cast<const char*>(arg)); });
  loadList({"Click.OGG {Volume=0.5, Priority=7, SoundGroup=Buttons}", "loop.wav {StreamPlay=1}"},
           {"Click.OGG", "loop.wav"}, "", "~SFX~");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Click.OGG", "loop.wav"}));
  // Lookup drops the extension and ignores case, so "click" and "LOOP" both match.
  aSound* click = manager.GetSound("click", "");
  ASSERT_NE(click, nullptr);
  EXPECT_FLOAT_EQ(click->GetVolume(), 0.5f);
  EXPECT_EQ(click->GetPriority(), 7);
  EXPECT_EQ(click->GetSoundGroup(), "Buttons");
  EXPECT_EQ(click->GetChannelGroupName(), "~SFX~");
  EXPECT_FALSE(click->IsStream());
  EXPECT_TRUE(manager.GetSound("LOOP", "")->IsStream());
  // A sound group named in the list becomes a sub group of the task's channel group.
  ASSERT_NE(aSound::GetChannelsGroup("~SFX~"), nullptr);
  EXPECT_NE(aSound::GetChannelsGroup("~SFX~")->GetGroup("Buttons"), nullptr);
}

// IsSoundLoaded stays silent about missing sounds. GetSound logs "name:group", or the bare name
// when the group is empty, and does so only the first time for each name.
TEST_F(SoundManager, MissingSoundsAreLoggedOnRequest) {
  loadList({"gone.wav {}"}, {});
  EXPECT_EQ(manager.GetSoundCount(), 0u);
  LogCapture log;
  EXPECT_FALSE(manager.IsSoundLoaded("gone", ""));
  EXPECT_FALSE(log.contains("Cannot find"));
  EXPECT_EQ(manager.GetSound("gone", "Intro"), nullptr);
  EXPECT_TRUE(log.hasLine("aSoundManager. Cannot find sound \"gone:Intro\""));
  // Asked again every frame, it is logged once per name.
  for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(manager.GetSound("gone", "Intro"), nullptr);
  EXPECT_EQ(log.countLines("aSoundManager. Cannot find sound \"gone:Intro\""), 1u);
  EXPECT_EQ(manager.GetSound("gone", ""), nullptr);
  EXPECT_TRUE(log.hasLine("aSoundManager. Cannot find sound \"gone\""));
}

TEST_F(SoundManager, TheSameFileTwiceInAGroupKeepsTheFirst) {
  LogCapture log;
  loadList({"twice.wav {Volume=0.3}", "twice.wav {Volume=0.9}"}, {"twice.wav"}, "Intro");
  EXPECT_EQ(log.countLines("aSoundManager. Sound with name \"twice.wav\" already loaded!"), 1u);
  EXPECT_FLOAT_EQ(manager.GetSound("twice", "Intro")->GetVolume(), 0.3f);
  manager.AddListToTask(dir.file("sounds.list"), "Outro", "~SFX~");
  manager.LoadAllTasks();
  EXPECT_TRUE(manager.IsSoundLoaded("twice", "Outro"));
  EXPECT_TRUE(manager.IsSoundLoaded("twice", "Intro"));
  EXPECT_FALSE(manager.IsSoundLoaded("twice", ""));
}

// Unload takes a list line and cuts its key at the last dot, so "a.b.wav {}" removes "a.b" and
// "A.WAV" removes "a". Unloading again returns false.
TEST_F(SoundManager, UnloadingFindsKeysByTheLastDot) {
  loadList({"a.b.wav {}", "a.wav {}"}, {"a.b.wav", "a.wav"});
  EXPECT_TRUE(manager.Unload("a.b.wav {}", ""));
  EXPECT_FALSE(manager.IsSoundLoaded("a.b", ""));
  EXPECT_TRUE(manager.IsSoundLoaded("a", ""));
  EXPECT_FALSE(manager.Unload("a.b.wav {}", ""));
  EXPECT_TRUE(manager.Unload("A.WAV", ""));
  EXPECT_EQ(manager.GetSoundCount(), 0u);
}

TEST_F(SoundManager, UnloadingAListRemovesItsSounds) {
  loadList({"one.wav {Volume=0.5}", "two.wav {}"}, {"one.wav", "two.wav"}, "Room");
  ASSERT_EQ(manager.GetSoundCount(), 2u);
  manager.UnloadList(dir.file("sounds.list"), "Room");
  EXPECT_EQ(manager.GetSoundCount(), 0u);
}

// Calling LoadList directly, rather than through a task, leaves the sounds without a channel group
// name.
TEST_F(SoundManager, ALoadedListWithoutTasksUsesNoChannelGroupName) {
  write("direct.list", "d.wav {}\n");
  tone("d.wav", 100);
  manager.LoadList(dir.file("direct.list"), "");
  ASSERT_TRUE(manager.IsSoundLoaded("d", ""));
  EXPECT_EQ(manager.GetSound("d", "")->GetChannelGroupName(), "");
}

}  // namespace

namespace {

// The demo game's own sounds, ambient set and playlist load whole.
TEST_F(SoundManager, TheDemoDataLoads) {
  // weakly_canonical resolves the "../.." in the path, and a trailing slash is added for the
  // relative names that follow.
  const std::string gameData =
      std::filesystem::weakly_canonical(testing_support::dataDir() + "../../data/GameData").string() + "/";
  LogCapture log;
  manager.AddListToTask(gameData + "Sounds/sounds.list", "", "~SFX~");
  manager.LoadAllTasks();
  EXPECT_EQ(manager.GetSoundCount(), 6u);
  for (const char* name : {"click", "click_soft", "chime", "chime_low", "loop_hum", "loop_waves"}) {
    aSound* s = manager.GetSound(name, "");
    ASSERT_NE(s, nullptr) << name;
    EXPECT_GT(s->GetLength(), 0u) << name;
  }
  aAmbientSoundSystem shore;
  // The ambient system queues its lists on the manager, so LoadAllTasks has to run again before
  // CreateSounds binds the entries to their sounds.
  shore.CreateResLoadingLists(gameData + "Sounds/Ambient/lighthouse.ini", gameData + "Sounds/Ambient/ambient.list",
                              &manager);
  manager.LoadAllTasks();
  shore.CreateSounds();
  ASSERT_EQ(shore.GetEntries().size(), 3u);
  for (const auto& entry : shore.GetEntries()) EXPECT_TRUE(entry.sound && entry.sound->IsLoaded()) << entry.name;
  // The entries are cleared before ReleaseUnusedSounds so that the ambient sounds count as unused.
  shore.Clear();
  aAmbientSoundSystem::ReleaseUnusedSounds(&manager);
  aMusicManager music;
  music.AddListToTask(gameData + "Music/playlist.txt", "", "");
  music.LoadAllTasks();
  EXPECT_EQ(music.GetTrackCount(), 5u);  // theme, shore, winter_dream, pure_love, lantern
  EXPECT_GT(music.GetTrackSound(0)->GetLength(), 20000u);
  // A clean demo load produces no line containing "Error" or "invalid".
  EXPECT_FALSE(log.contains("Error"));
  EXPECT_FALSE(log.contains("invalid"));
}

}  // namespace
