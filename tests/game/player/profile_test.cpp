#include <gtest/gtest.h>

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
  EXPECT_EQ(Profile::getClassVersion(), 0);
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
