#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/player/Profile.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_fileServer.h"
#include "support/test_support.h"

TEST(Profile, DefaultsAndWhatANewProfileTakesFromItsTemplate) {
  Profile fresh("Ann");
  EXPECT_EQ(fresh.name, "Ann");
  EXPECT_FLOAT_EQ(fresh.soundVolume, 1.0f);
  EXPECT_FLOAT_EQ(fresh.musicVolume, 0.2f);
  EXPECT_FLOAT_EQ(fresh.ambientVolume, 1.0f);
  EXPECT_EQ(fresh.value, 0);
  EXPECT_EQ(fresh.flag, 1);
  EXPECT_TRUE(fresh.fullScreen);
  EXPECT_TRUE(fresh.showTips);
  EXPECT_FALSE(fresh.carefree);
  EXPECT_FALSE(fresh.gameCompleted);

  Profile templ("Old");
  templ.flag = 0;
  templ.fullScreen = false;
  templ.showTips = false;
  templ.carefree = true;
  templ.gameCompleted = true;
  templ.musicVolume = 0.7f;
  const Profile made("New", &templ);
  EXPECT_EQ(made.flag, 0);
  EXPECT_FALSE(made.fullScreen);
  EXPECT_TRUE(made.showTips);
  EXPECT_FALSE(made.carefree);
  EXPECT_FALSE(made.gameCompleted);
  EXPECT_FLOAT_EQ(made.musicVolume, 0.2f);

  Profile copy("x");
  copy = templ;
  EXPECT_EQ(copy.name, "Old");
  EXPECT_FLOAT_EQ(copy.musicVolume, 0.7f);
  EXPECT_TRUE(copy.gameCompleted);
  EXPECT_EQ(Profile::getClassVersion(), 1);
}

// The mode-lost mark is stored, so Play's question outlives a quit. Only a marked profile is written as
// version 1 with one more byte; an unmarked one keeps the version 0 layout of earlier files, which read
// as unmarked; a later version is refused.
TEST(Profile, TheModeLostMarkIsStoredAndEarlierProfilesReadUnmarked) {
  struct Case {
    const char* what;
    int rawVersion;  // -1: the profile's own Serialize, marked or not; else written by hand as before
    bool marked;
    uint8_t storedVersion;
    bool refused;
  };
  const Case cases[] = {
      {"unmarked", -1, false, 0, false},
      {"marked", -1, true, 1, false},
      {"an earlier file's profile", 0, false, 0, false},
      {"a later version", 2, false, 2, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    aSerialize::aSerializeUnit root;
    root.beginSave(true, false);
    aSerialize::aSerializeUnitPtr out = root.beginObject("", 0);
    if (c.rawVersion < 0) {
      Profile written("Ann");
      written.carefree = true;
      written.modeLost = c.marked;
      written.Serialize(*out);
    } else {
      // The version 0 layout: name, three volumes, value, flag, tips, full screen, carefree, completed.
      uint8_t version = uint8_t(c.rawVersion);
      aSerialize::serializeValue(*out, version);
      std::string name = "Ann";
      aSerialize::serializeStdString(*out, name);
      for (float v : {1.0f, 0.2f, 1.0f}) aSerialize::serializeValue(*out, v);
      int32_t value = 0;
      aSerialize::serializeValue(*out, value);
      for (uint8_t b : {1, 1, 1, 1, 0}) aSerialize::serializeValue(*out, b);
    }
    out->endOperation();
    const std::vector<uint8_t> image = aSerialize::makeFileImage(root);
    aSerialize::aSerializeUnit loaded;
    aSerialize::loadFileImage(loaded, image.data(), image.size(), "profile");
    aSerialize::aSerializeUnitPtr in = loaded.beginObject("", 0);
    uint8_t version = 9;
    aSerialize::serializeValue(*in, version);
    EXPECT_EQ(version, c.storedVersion);
    loaded.resetOperation();
    aSerialize::loadFileImage(loaded, image.data(), image.size(), "profile");
    in = loaded.beginObject("", 0);
    Profile read("Bob");
    read.modeLost = !c.marked;
    try {
      read.Serialize(*in);
      EXPECT_FALSE(c.refused);
      EXPECT_EQ(in->dataLeft(), 0u);
      EXPECT_EQ(read.name, "Ann");
      EXPECT_TRUE(read.carefree);
      EXPECT_EQ(read.modeLost, c.marked);
    } catch (const aSerialize::aSerializeException& e) {
      EXPECT_TRUE(c.refused);
      EXPECT_EQ(e.getCode(), aSerialize::ErrBadData);
    }
  }
}

TEST(Profile, TheCurrentProfileIsOneObjectNamedPlayer) {
  EXPECT_EQ(&Profile::Current(), &Profile::Current());
  EXPECT_EQ(Profile::Current().name, "Player");
}

TEST(Profile, SaveFileNamesEscapeEveryOtherByteInRuns) {
  struct Case { const char* name; const char* file; };
  for (const Case c : {Case{"Ann Lee", "Ann+%20+Lee"}, Case{"Bob!", "Bob+%21"}, Case{"a  b", "a+%20%20+b"},
                       Case{"\tx", "+% 9+x"}, Case{"Player_1", "Player_1"}, Case{"\xC0", "+%c0"}}) {
    EXPECT_EQ(Profile::EscapeName(c.name), c.file) << c.name;
  }
}

TEST(Profile, SaveFilesLieInTheSavedGamesFolder) {
  aApplication app;
  ASSERT_EQ(app.init("ProfileSaves", nullptr, "", "TestCo"), 0);
  const std::string folder = "userprof:Saved Games/TestCo/ProfileSaves/";
  struct Case { const char* name; const char* file; };
  for (const Case c : {Case{"Ann Lee", "Ann+%20+Lee.save"}, Case{"a  b", "a+%20%20+b.save"},
                       Case{"Bob!", "Bob+%21.save"}, Case{"../x", "+%2e%2e%2f+x.save"}}) {
    EXPECT_EQ(Profile(c.name).GetSaveFileName(), folder + c.file) << c.name;
  }

  // "../x" cannot leave the folder: its save is a file of the folder itself.
  aFileServer& files = app.fileServer();
  const Profile climber("../x");
  EXPECT_FALSE(climber.DeleteSaveFile());
  testing_support::writeFile(files.manglePath(climber.GetSaveFileName()), "progress");
  EXPECT_TRUE(files.fileExists(folder + "+%2e%2e%2f+x.save", false));
  EXPECT_TRUE(climber.DeleteSaveFile());
  EXPECT_FALSE(files.fileExists(climber.GetSaveFileName(), false));
  app.shutdown();
}

// The saves a lost profiles list leaves behind are found by listing the folder: files ending in ".save"
// in any case, nothing else, and no folder at all gives none.
TEST(Profile, ListSaveFilesNamesTheSavesOfTheFolder) {
  aApplication app;
  ASSERT_EQ(app.init("ProfileList", nullptr, "", "TestCo"), 0);
  aFileServer& files = app.fileServer();
  const std::string folder = files.manglePath(app.savedGamesFolder());
  std::filesystem::remove_all(folder);
  EXPECT_EQ(Profile::ListSaveFiles(), std::vector<std::string>{});
  for (const char* file : {"b.save", "A.SAVE", "c.save.bad", "notes.txt", ".save"})
    testing_support::writeFile(folder + file, "x");
  std::filesystem::create_directories(folder + "d.save");
  EXPECT_EQ(Profile::ListSaveFiles(), (std::vector<std::string>{"A.SAVE", "b.save"}));
  std::filesystem::remove_all(folder);
  app.shutdown();
}
