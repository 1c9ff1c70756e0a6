#include <gtest/gtest.h>

#include "ox2k/core/a_inputServer.h"

TEST(InputServer, KeyStatesFollowPressAndRelease) {
  aInputServer input;
  uint8_t raw[256] = {};
  auto step = [&](bool down) {
    raw[0x1E] = down ? 0x80 : 0;
    input.applyKeyboard(raw);
    return int(input.getKeyState(0x1E));
  };
  EXPECT_EQ(step(true), 2);
  EXPECT_TRUE(input.isAnyKeyPressed());
  EXPECT_EQ(step(true), 3);
  EXPECT_FALSE(input.isAnyKeyPressed());
  EXPECT_TRUE(input.isKeyPressed(0x1E));
  EXPECT_EQ(step(true), 3);
  EXPECT_EQ(step(false), 1);
  EXPECT_FALSE(input.isKeyPressed(0x1E));
  EXPECT_EQ(step(false), 0);
}
