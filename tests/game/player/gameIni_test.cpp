/*
 * Checks that CGameIni starts from fixed defaults, reads every key of its Graphics, Other and
 * Sound sections from a file, and registers itself as the aSingleton instance while it lives. Each
 * test gets a fresh CGameIni and a temporary folder. The file() helper writes Game.ini there and
 * returns the path that Load takes. The tests show that Load sets any key absent from the file
 * back to its default instead of keeping an earlier loaded value, and that a missing file changes
 * nothing.
 */
#include <gtest/gtest.h>

#include "game/player/GameIni.h"
#include "support/test_support.h"

namespace {

class GameIniTest : public ::testing::Test {
 protected:
  // Each call overwrites the same Game.ini, so a second Load in one test reads only the newest
  // body.
  std::string file(const std::string& body) {
    testing_support::writeFile(dir.file("Game.ini"), body);
    return dir.file("Game.ini");
  }
  testing_support::TempDir dir;
  CGameIni ini;
};

TEST_F(GameIniTest, DefaultsBeforeAnyFile) {
  EXPECT_EQ(aSingleton<CGameIni>::getSingleton(), &ini);
  EXPECT_TRUE(ini.VSync);
  EXPECT_TRUE(ini.HiColor);
  EXPECT_FALSE(ini.ShowFPS);
  EXPECT_FALSE(ini.EnableCheatKeys);
  EXPECT_TRUE(ini.SplashScrEnabled);
  EXPECT_FALSE(ini.FastStart);
  EXPECT_FALSE(ini.DisableSaves);
  EXPECT_TRUE(ini.Ambient);
  EXPECT_TRUE(ini.Music);
  EXPECT_EQ(ini.ScrWidth, 1024);
  EXPECT_EQ(ini.ScrHeight, 768);
  EXPECT_EQ(ini.Language, "English");
  // A file that does not exist leaves the defaults as they were; width and language stand for the
  // rest.
  ini.Load(dir.file("missing.ini"));
  EXPECT_EQ(ini.ScrWidth, 1024);
  EXPECT_EQ(ini.Language, "English");
}

TEST_F(GameIniTest, EveryKeyIsRead) {
  ini.Load(file("[Graphics]\nHiColor=0\nVSync=0\nShowFPS=1\nScrWidth=800\nScrHeight=600\n"
                "[Other]\nLanguage=German\nSplashScrEnabled=0\nFastStart=1\nEnableCheatKeys=1\nDisableSaves=1\n"
                "[Sound]\nAmbient=0\nMusic=0\n"));
  EXPECT_FALSE(ini.HiColor);
  EXPECT_FALSE(ini.VSync);
  EXPECT_TRUE(ini.ShowFPS);
  EXPECT_EQ(ini.ScrWidth, 800);
  EXPECT_EQ(ini.ScrHeight, 600);
  EXPECT_EQ(ini.Language, "German");
  EXPECT_FALSE(ini.SplashScrEnabled);
  EXPECT_TRUE(ini.FastStart);
  EXPECT_TRUE(ini.EnableCheatKeys);
  EXPECT_TRUE(ini.DisableSaves);
  EXPECT_FALSE(ini.Ambient);
  EXPECT_FALSE(ini.Music);
}

TEST_F(GameIniTest, OnlyASoundSectionLeavesTheRestAtDefaults) {
  ini.Load(file("[Sound]\nMusic=0\n"));
  EXPECT_FALSE(ini.Music);
  EXPECT_TRUE(ini.Ambient);
  EXPECT_EQ(ini.ScrWidth, 1024);
  EXPECT_TRUE(ini.SplashScrEnabled);
  EXPECT_EQ(ini.Language, "English");
}

TEST_F(GameIniTest, AKeyMissingFromAPresentSectionTakesItsDefaultNotThePreviousValue) {
  ini.Load(file("[Graphics]\nScrWidth=800\n[Other]\nLanguage=German\n"));
  ASSERT_EQ(ini.ScrWidth, 800);
  // This file has no ScrWidth or Language, so the expectations below prove they return to 1024 and
  // "English" rather than keeping 800 and "German".
  ini.Load(file("[Graphics]\nScrHeight=600\n[Other]\nFastStart=1\n"));
  EXPECT_EQ(ini.ScrWidth, 1024);
  EXPECT_EQ(ini.ScrHeight, 600);
  EXPECT_EQ(ini.Language, "English");
}

TEST(GameIni, DestroyedRegistrationLogsTheSingletonLine) {
  testing_support::LogCapture log;
  { CGameIni ini; }
  EXPECT_EQ(aSingleton<CGameIni>::getSingleton(), nullptr);
  EXPECT_TRUE(log.contains("aSingleton<class CGameIni>::getSingleton: ms_Singleton"));
}

}  // namespace
