/*
 * Tests the input layer that turns SDL events into DirectInput-style keyboard and mouse state:
 * scancodes map to DIK codes, events fed through applyInputEvent or applyKey are recorded, and
 * reads hand back changes in order only while the device is acquired and the program has focus.
 * The state is global, so the fixture resets focus, acquisition, mouse exclusivity and recorded
 * input around every test. Each test acquires a device before feeding it the events whose changes
 * it expects to read.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <iterator>
#include <set>
#include <string>

#include "platform/keyboard.h"
#include "support/input_events.h"

namespace {

using testing_support::applyKey;

// Every device test starts focused, with nothing pressed and both devices released.
class Keyboard : public ::testing::Test {
 protected:
  // Run both before and after each test, so a failing test leaves no pressed key or acquired
  // device for the next.
  void SetUp() override { reset(); }
  void TearDown() override { reset(); }
  static void reset() {
    plat::setInputFocus(true);
    plat::unacquireKeyboard();
    plat::unacquireMouse();
    plat::setMouseExclusive(false);
    plat::clearInputState();
  }
};

TEST_F(Keyboard, ScancodesMapToDirectInputCodes) {
  // Extended keys such as right Alt and keypad Enter take codes with the high bit set (0xB8, 0x9C)
  // beside their plain counterparts 0x38 and 0x1C; an unknown scancode maps to 0.
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_RETURN), 0x1C);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_LALT), 0x38);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_RALT), 0xB8);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_PRINTSCREEN), 0xB7);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_A), 0x1E);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_KP_ENTER), 0x9C);
  EXPECT_EQ(plat::dikFromScancode(SDL_SCANCODE_UNKNOWN), 0);
}

// The GUI's hotkey names and the DirectInput codes they stand for: each code must be produced by some
// key of the keyboard.
TEST_F(Keyboard, EveryHotkeyNameHasAKey) {
  struct Name {
    const char* name;
    uint8_t dik;
  };
  const Name names[] = {
      {"0", 0x0B}, {"1", 0x02}, {"2", 0x03}, {"3", 0x04}, {"4", 0x05}, {"5", 0x06}, {"6", 0x07}, {"7", 0x08},
      {"8", 0x09}, {"9", 0x0A}, {"a", 0x1E}, {"b", 0x30}, {"c", 0x2E}, {"d", 0x20}, {"e", 0x12}, {"f", 0x21},
      {"g", 0x22}, {"h", 0x23}, {"i", 0x17}, {"j", 0x24}, {"k", 0x25}, {"l", 0x26}, {"m", 0x32}, {"n", 0x31},
      {"o", 0x18}, {"p", 0x19}, {"q", 0x10}, {"r", 0x13}, {"s", 0x1F}, {"t", 0x14}, {"u", 0x16}, {"v", 0x2F},
      {"w", 0x11}, {"x", 0x2D}, {"y", 0x15}, {"z", 0x2C}, {"f1", 0x3B}, {"f2", 0x3C}, {"f3", 0x3D},
      {"f4", 0x3E}, {"f5", 0x3F}, {"f6", 0x40}, {"f7", 0x41}, {"f8", 0x42}, {"f9", 0x43}, {"f10", 0x44},
      {"f11", 0x57}, {"f12", 0x58}, {"num0", 0x52}, {"num1", 0x4F}, {"num2", 0x50}, {"num3", 0x51},
      {"num4", 0x4B}, {"num5", 0x4C}, {"num6", 0x4D}, {"num7", 0x47}, {"num8", 0x48}, {"num9", 0x49},
      {"numenter", 0x9C}, {"num+", 0x4E}, {"num/", 0xB5}, {"num.", 0x53}, {"num*", 0x37}, {"num-", 0x4A},
      {"'", 0x28}, {"`", 0x29}, {"/", 0x35}, {"\\", 0x2B}, {".", 0x34}, {"-", 0x0C}, {"=", 0x0D},
      {"[", 0x1A}, {"]", 0x1B}, {";", 0x27}, {"backspace", 0x0E}, {"capslock", 0x3A}, {"scrolllock", 0x46},
      {"numlock", 0x45}, {"insert", 0xD2}, {"delete", 0xD3}, {"left", 0xCB}, {"right", 0xCD}, {"up", 0xC8},
      {"down", 0xD0}, {"end", 0xCF}, {"esc", 0x01}, {"home", 0xC7}, {"enter", 0x1C}, {"pageup", 0xC9},
      {"pagedown", 0xD1}, {"pause", 0xC5}, {"lctrl", 0x1D}, {"rctrl", 0x9D}, {"lalt", 0x38}, {"ralt", 0xB8},
      {"lshift", 0x2A}, {"rshift", 0x36}, {"tab", 0x0F}, {"space", 0x39},
  };
  // The count guards the table against a dropped or doubled row.
  ASSERT_EQ(std::size(names), 99u);
  std::set<uint8_t> produced;
  // Collects every code any scancode produces; 0 means no mapping and is left out by the if.
  for (int sc = 0; sc < SDL_NUM_SCANCODES; ++sc)
    if (uint8_t dik = plat::dikFromScancode(sc)) produced.insert(dik);
  std::set<uint8_t> codes;
  for (const Name& n : names) {
    EXPECT_TRUE(produced.count(n.dik)) << n.name;
    codes.insert(n.dik);
  }
  EXPECT_EQ(codes.size(), 99u);  // no two names share a key
}

TEST_F(Keyboard, EventsDriveTheStates) {
  ASSERT_EQ(plat::acquireKeyboard(), plat::S_OK);
  ASSERT_EQ(plat::acquireMouse(), plat::S_OK);
  applyKey(SDL_SCANCODE_SPACE, true);
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_RIGHT;
  plat::applyInputEvent(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEWHEEL;
  // Two wheel steps down read as -240, 120 per step.
  e.wheel.y = -2;
  plat::applyInputEvent(e);
  e = SDL_Event{};
  e.type = SDL_MOUSEMOTION;
  e.motion.xrel = 5;
  e.motion.yrel = -3;
  plat::applyInputEvent(e);
  uint8_t keys[256];
  EXPECT_EQ(plat::keyboardState(keys), plat::S_OK);
  // A held key reads 0x80; 0x39 is space.
  EXPECT_EQ(keys[0x39], 0x80);
  plat::MouseState m;
  EXPECT_EQ(plat::readMouse(m), plat::S_OK);
  // buttons[1] is the right button.
  EXPECT_EQ(m.buttons[1], 0x80);
  EXPECT_EQ(m.wheel, -240);
  EXPECT_EQ(m.dx, 5);
  EXPECT_EQ(m.dy, -3);
  plat::readMouse(m);
  EXPECT_EQ(m.wheel, 0);  // movements are since the previous read
  EXPECT_EQ(m.dx, 0);
  EXPECT_EQ(m.buttons[1], 0x80);
}

// A read takes the key changes in the order they came, up to the first key that would change twice;
// presses are numbered in order. Changes that came while the keyboard was not acquired are not replayed.
TEST_F(Keyboard, ReadsTakeTheChangesInOrderOneChangePerKey) {
  ASSERT_EQ(plat::acquireKeyboard(), plat::S_OK);
  applyKey(SDL_SCANCODE_A, true);
  applyKey(SDL_SCANCODE_A, false);
  applyKey(SDL_SCANCODE_B, true);
  uint8_t keys[256];
  uint32_t presses[256];
  ASSERT_EQ(plat::keyboardState(keys, presses), plat::S_OK);
  EXPECT_EQ(keys[plat::DIK_A], 0x80);
  EXPECT_EQ(keys[plat::DIK_B], 0);  // behind A's release
  const uint32_t first = presses[plat::DIK_A];
  EXPECT_NE(first, 0u);
  plat::keyboardState(keys, presses);
  EXPECT_EQ(keys[plat::DIK_A], 0);
  // A's release comes with the second read, with press number 0 since it is no press.
  EXPECT_EQ(presses[plat::DIK_A], 0u);
  EXPECT_EQ(keys[plat::DIK_B], 0x80);
  // Presses are numbered in arrival order, so B's is higher than A's.
  EXPECT_GT(presses[plat::DIK_B], first);

  plat::unacquireKeyboard();
  applyKey(SDL_SCANCODE_C, true);
  applyKey(SDL_SCANCODE_C, false);
  applyKey(SDL_SCANCODE_C, true);
  ASSERT_EQ(plat::acquireKeyboard(), plat::S_OK);
  // C's down, up, down while unacquired is not replayed: both reads show it held.
  for (int read = 0; read < 2; ++read) {
    plat::keyboardState(keys);
    EXPECT_EQ(keys[plat::DIK_C], 0x80) << read;
  }
}

// A click shorter than the time between two reads of the mouse (a slow frame) reads down, then up; a
// button's changes wait behind its own earlier change only. A fresh acquisition reads the buttons as
// they are, not the clicks made before it.
TEST_F(Keyboard, MouseReadsTakeButtonChangesInOrder) {
  auto button = [](uint8_t which, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = which;
    plat::applyInputEvent(e);
  };
  ASSERT_EQ(plat::acquireMouse(), plat::S_OK);
  // Left goes down, up and down again around a right press; the four reads below step through
  // these changes.
  button(SDL_BUTTON_LEFT, true);
  button(SDL_BUTTON_LEFT, false);
  button(SDL_BUTTON_RIGHT, true);
  button(SDL_BUTTON_LEFT, true);
  plat::MouseState m;
  const uint8_t reads[][2] = {{0x80, 0}, {0, 0x80}, {0x80, 0x80}, {0x80, 0x80}};  // right waits behind left
  for (size_t read = 0; read < std::size(reads); ++read) {
    ASSERT_EQ(plat::readMouse(m), plat::S_OK);
    EXPECT_EQ(m.buttons[0], reads[read][0]) << read;
    EXPECT_EQ(m.buttons[1], reads[read][1]) << read;
  }

  plat::unacquireMouse();
  // Changes while unacquired: left ends up and right stays down from before, which the fresh read
  // shows.
  button(SDL_BUTTON_LEFT, false);
  button(SDL_BUTTON_LEFT, true);
  button(SDL_BUTTON_LEFT, false);
  ASSERT_EQ(plat::acquireMouse(), plat::S_OK);
  ASSERT_EQ(plat::readMouse(m), plat::S_OK);
  EXPECT_EQ(m.buttons[0], 0);
  EXPECT_EQ(m.buttons[1], 0x80);
}

TEST_F(Keyboard, ReadsNeedAnAcquiredDevice) {
  uint8_t keys[256];
  applyKey(SDL_SCANCODE_A, true);
  // Filled with 0xFF to show that a failed read still clears the buffer.
  std::memset(keys, 0xFF, sizeof keys);
  EXPECT_EQ(plat::keyboardState(keys), plat::DIERR_NOTACQUIRED);
  EXPECT_EQ(keys[0x1E], 0);
  EXPECT_EQ(plat::acquireKeyboard(), plat::S_OK);
  // A second acquire of an acquired device answers S_FALSE.
  EXPECT_EQ(plat::acquireKeyboard(), plat::S_FALSE);
  EXPECT_EQ(plat::keyboardState(keys), plat::S_OK);
  EXPECT_EQ(keys[0x1E], 0x80);
  plat::MouseState m;
  EXPECT_EQ(plat::readMouse(m), plat::DIERR_NOTACQUIRED);
}

TEST_F(Keyboard, FocusLossLosesTheDevicesUntilAcquiredAgain) {
  ASSERT_EQ(plat::acquireKeyboard(), plat::S_OK);
  ASSERT_EQ(plat::acquireMouse(), plat::S_OK);
  applyKey(SDL_SCANCODE_A, true);
  plat::setInputFocus(false);
  uint8_t keys[256];
  plat::MouseState m;
  // The loss of focus is reported once, after which the device reads as not acquired.
  EXPECT_EQ(plat::keyboardState(keys), plat::DIERR_INPUTLOST);
  EXPECT_EQ(plat::keyboardState(keys), plat::DIERR_NOTACQUIRED);
  EXPECT_EQ(plat::readMouse(m), plat::DIERR_INPUTLOST);
  EXPECT_EQ(plat::readMouse(m), plat::DIERR_NOTACQUIRED);
  EXPECT_EQ(plat::acquireKeyboard(), plat::E_ACCESSDENIED);  // only the focused program acquires
  plat::setInputFocus(true);
  EXPECT_EQ(plat::acquireKeyboard(), plat::S_OK);
  EXPECT_EQ(plat::acquireMouse(), plat::S_OK);
  EXPECT_EQ(plat::keyboardState(keys), plat::S_OK);
  EXPECT_EQ(keys[0x1E], 0);  // keys held when the focus went are up
  EXPECT_EQ(plat::readMouse(m), plat::S_OK);
}

TEST_F(Keyboard, MouseAccessSwitchesBetweenSharedAndExclusive) {
  EXPECT_FALSE(plat::isMouseExclusive());
  ASSERT_EQ(plat::acquireMouse(), plat::S_OK);
  plat::setMouseExclusive(true);  // a new cooperative level releases the device
  EXPECT_TRUE(plat::isMouseExclusive());
  plat::MouseState m;
  EXPECT_EQ(plat::readMouse(m), plat::DIERR_NOTACQUIRED);
  EXPECT_EQ(plat::acquireMouse(), plat::S_OK);
  EXPECT_EQ(plat::readMouse(m), plat::S_OK);
}

TEST_F(Keyboard, LockTogglesFollowTheModifierState) {
  const SDL_Keymod saved = SDL_GetModState();
  // Toggles follow SDL's modifier flags for Caps, Num and Scroll Lock; any other key is never
  // toggled.
  SDL_SetModState(SDL_Keymod(KMOD_CAPS | KMOD_SCROLL));
  EXPECT_TRUE(plat::isKeyToggled(plat::DIK_CAPITAL));
  EXPECT_FALSE(plat::isKeyToggled(plat::DIK_NUMLOCK));
  EXPECT_TRUE(plat::isKeyToggled(plat::DIK_SCROLL));
  EXPECT_FALSE(plat::isKeyToggled(plat::DIK_A));
  SDL_SetModState(KMOD_NUM);
  EXPECT_FALSE(plat::isKeyToggled(plat::DIK_CAPITAL));
  EXPECT_TRUE(plat::isKeyToggled(plat::DIK_NUMLOCK));
  // SDL's modifier state is global, so it is restored for later tests.
  SDL_SetModState(saved);
  EXPECT_EQ(plat::doubleClickTime(), 500u);
}

}  // namespace
