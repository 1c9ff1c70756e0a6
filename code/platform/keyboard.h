// Keyboard and mouse in the original platform's input numbering: 256 key states indexed by DirectInput
// key codes, mouse movement since the last read, three buttons and the wheel (120 a notch).
//
// The two devices behave like DirectInput's foreground devices: a device is read only while acquired.
// Acquiring needs the input focus (the program's window is the active one; true until a window reports
// otherwise). When the focus goes, every key and button comes up, an acquired device is lost: its next
// read answers DIERR_INPUTLOST and leaves it unacquired, and later reads answer DIERR_NOTACQUIRED until
// it is acquired again. The mouse is shared (the system cursor may show) or exclusive: while an exclusive
// mouse is acquired the cursor is hidden and grabbed by the window that has the focus. Main thread only.
#pragma once
#include <cstdint>
#include <string>

#include "platform/result_codes.h"

union SDL_Event;

namespace plat {

// DirectInput key codes (the US layout names the keys).
enum : uint8_t {
  DIK_ESCAPE = 0x01, DIK_1, DIK_2, DIK_3, DIK_4, DIK_5, DIK_6, DIK_7, DIK_8, DIK_9, DIK_0, DIK_MINUS, DIK_EQUALS,
  DIK_BACK, DIK_TAB, DIK_Q, DIK_W, DIK_E, DIK_R, DIK_T, DIK_Y, DIK_U, DIK_I, DIK_O, DIK_P, DIK_LBRACKET,
  DIK_RBRACKET, DIK_RETURN, DIK_LCONTROL, DIK_A, DIK_S, DIK_D, DIK_F, DIK_G, DIK_H, DIK_J, DIK_K, DIK_L,
  DIK_SEMICOLON, DIK_APOSTROPHE, DIK_GRAVE, DIK_LSHIFT, DIK_BACKSLASH, DIK_Z, DIK_X, DIK_C, DIK_V, DIK_B, DIK_N,
  DIK_M, DIK_COMMA, DIK_PERIOD, DIK_SLASH, DIK_RSHIFT, DIK_MULTIPLY, DIK_LMENU, DIK_SPACE, DIK_CAPITAL, DIK_F1,
  DIK_F2, DIK_F3, DIK_F4, DIK_F5, DIK_F6, DIK_F7, DIK_F8, DIK_F9, DIK_F10, DIK_NUMLOCK, DIK_SCROLL, DIK_NUMPAD7,
  DIK_NUMPAD8, DIK_NUMPAD9, DIK_SUBTRACT, DIK_NUMPAD4, DIK_NUMPAD5, DIK_NUMPAD6, DIK_ADD, DIK_NUMPAD1,
  DIK_NUMPAD2, DIK_NUMPAD3, DIK_NUMPAD0, DIK_DECIMAL,
  DIK_F11 = 0x57, DIK_F12 = 0x58, DIK_NUMPADENTER = 0x9C, DIK_RCONTROL = 0x9D, DIK_DIVIDE = 0xB5,
  DIK_SYSRQ = 0xB7, DIK_RMENU = 0xB8, DIK_PAUSE = 0xC5, DIK_HOME = 0xC7, DIK_UP = 0xC8, DIK_PRIOR = 0xC9,
  DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_END = 0xCF, DIK_DOWN = 0xD0, DIK_NEXT = 0xD1, DIK_INSERT = 0xD2,
  DIK_DELETE = 0xD3,
};
static_assert(DIK_RETURN == 0x1C && DIK_A == 0x1E && DIK_LSHIFT == 0x2A && DIK_SPACE == 0x39 && DIK_F10 == 0x44 &&
              DIK_DECIMAL == 0x53);

// DirectInput key code of an SDL scancode; 0 when it has none.
uint8_t dikFromScancode(int scancode);

struct MouseState {
  int32_t dx = 0, dy = 0, wheel = 0;
  uint8_t buttons[4] = {0, 0, 0, 0};  // left, right, middle, fourth; bit 7 set = down
};

// Keyboard device. acquireKeyboard: S_OK, S_FALSE when already acquired, E_ACCESSDENIED without the
// input focus (nothing changes); a fresh acquisition reads the keys as they are at that moment.
// keyboardState copies the 256 key bytes (bit 7 set = down) and answers S_OK; while not acquired, or
// lost, it answers as described above with every byte 0.
// The key presses and releases that came since the previous read are taken in the order they came, up
// to the first key that would change twice: a key pressed and let go between two reads reads down once
// and up at the next read, and one let go and pressed again reads up, then down. presses, when given,
// receives for each key read down the number of the press it went down with (presses are numbered in
// the order they came); 0 for keys read up.
Result acquireKeyboard();
void unacquireKeyboard();
Result keyboardState(uint8_t keys[256], uint32_t presses[256] = nullptr);

// Mouse device. setMouseExclusive chooses the access the next acquire takes (an acquired mouse is
// unacquired first). acquireMouse: as for the keyboard; an exclusive acquire hides the cursor and grabs
// the focused window. readMouse gives the movement and wheel since the previous successful read and the
// buttons, whose changes are taken as the keys' are (a click between two reads reads down, then up);
// failures as for the keyboard, with a zero state (movement gathered meanwhile is dropped).
void setMouseExclusive(bool exclusive);
bool isMouseExclusive();
Result acquireMouse();
void unacquireMouse();
Result readMouse(MouseState& state);

// The input focus: losing it forgets every pressed key and button, loses the acquired devices and
// releases an exclusive mouse's grab. The message pump calls it on focus events.
void setInputFocus(bool focused);
bool hasInputFocus();
// Forgets every pressed key and button and the gathered mouse movement.
void clearInputState();
// Applies one SDL event to the states; the message pump calls it for every event it takes.
void applyInputEvent(const SDL_Event& event);

// The longest time between the clicks of a double click, in milliseconds.
uint32_t doubleClickTime();
// Whether the lock key of that DirectInput code (DIK_CAPITAL, DIK_NUMLOCK, DIK_SCROLL) is toggled on;
// false for other keys.
bool isKeyToggled(uint8_t key);

// The name of the active keyboard layout: eight hexadecimal digits, "00000409" (US English) unless set.
// Text input is read through the US table, so this is a setting of the program, not read from the system.
const std::string& keyboardLayoutName();
void setKeyboardLayoutName(const std::string& name);

}  // namespace plat
