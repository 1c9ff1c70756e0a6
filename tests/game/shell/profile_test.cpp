/*
 * Tests Profile's defaults, which fields a profile built from a template takes, that assignment
 * copies everything, and that Current() is one shared profile.
 */
#include <gtest/gtest.h>

#include "game/shell/Profiles/Profile.h"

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
  // From the template only flag and fullScreen carry over; showTips, carefree, gameCompleted and
  // musicVolume (0.2, not 0.7) keep their defaults.
  const Profile made("New", &templ);
  EXPECT_EQ(made.flag, 0);
  EXPECT_FALSE(made.fullScreen);
  EXPECT_TRUE(made.showTips);
  EXPECT_FALSE(made.carefree);
  EXPECT_FALSE(made.gameCompleted);
  EXPECT_FLOAT_EQ(made.musicVolume, 0.2f);

  Profile copy("x");
  // Assignment, unlike template construction, copies every field including the name.
  copy = templ;
  EXPECT_EQ(copy.name, "Old");
  EXPECT_FLOAT_EQ(copy.musicVolume, 0.7f);
  EXPECT_TRUE(copy.gameCompleted);
  EXPECT_EQ(Profile::getClassVersion(), 0);
}

TEST(Profile, TheCurrentProfileIsOneObjectNamedPlayer) {
  // Equal addresses show both calls return the same object.
  EXPECT_EQ(&Profile::Current(), &Profile::Current());
  EXPECT_EQ(Profile::Current().name, "Player");
}
