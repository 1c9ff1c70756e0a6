#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/keyboard.h"

TEST(Keyboard, ScancodesMapToDirectInputCodes) {
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_RETURN), 0x1C);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_LALT), 0x38);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_RALT), 0xB8);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_PRINTSCREEN), 0xB7);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_A), 0x1E);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_KP_ENTER), 0x9C);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
}

TEST(Keyboard, EventsDriveTheStates) {
  plat::clearInputState();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.scancode = SDL_SCANCODE_SPACE;
  plat::applyInputEvent(e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  plat::applyInputEvent(e);
  e.type = SDL_MOUSEWHEEL;
  e.wheel.y = -2;
  plat::applyInputEvent(e);
  uint8_t keys[256];
  plat::keyboardState(keys);
  EXPECT_EQ(keys[0x39], 0x80);
  plat::MouseState m = plat::readMouse();
  EXPECT_EQ(m.buttons[1], 0x80);
  EXPECT_EQ(m.wheel, -240);
  EXPECT_EQ(plat::readMouse().wheel, 0);  // movements are since the previous read
  plat::clearInputState();  // focus lost: nothing stays pressed
  plat::keyboardState(keys);
  EXPECT_EQ(keys[0x39], 0);
}
