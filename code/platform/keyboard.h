// Keyboard and mouse state in the original platform's input numbering: 256 key states indexed by
// DirectInput key codes, mouse movement since the last read, three buttons and the wheel (120 a notch).
#pragma once
#include <cstdint>

union SDL_Event;

namespace plat {

enum : uint8_t {
  DIK_ESCAPE = 0x01, DIK_RETURN = 0x1C, DIK_LCONTROL = 0x1D, DIK_LSHIFT = 0x2A, DIK_RSHIFT = 0x36,
  DIK_LMENU = 0x38, DIK_SPACE = 0x39, DIK_F1 = 0x3B, DIK_NUMPADENTER = 0x9C, DIK_RCONTROL = 0x9D,
  DIK_SYSRQ = 0xB7, DIK_RMENU = 0xB8, DIK_UP = 0xC8, DIK_LEFT = 0xCB, DIK_RIGHT = 0xCD, DIK_DOWN = 0xD0,
};

// DirectInput key code of an SDL scancode; 0 when it has none.
uint8_t dikFromScancode(int scancode);

// Copies the 256 key bytes (bit 7 set = down).
void keyboardState(uint8_t keys[256]);
struct MouseState {
  int32_t dx = 0, dy = 0, wheel = 0;
  uint8_t buttons[4] = {0, 0, 0, 0};  // bit 7 set = down
};
// Movement and wheel since the previous call, and the buttons held now.
MouseState readMouse();
// Forgets every pressed key and button (focus lost).
void clearInputState();
// Applies one SDL event to the states; the message pump calls it for every event it takes.
void applyInputEvent(const SDL_Event& event);

}  // namespace plat
