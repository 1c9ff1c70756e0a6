// Keyboard events applied straight to the platform's input states, as the message pump applies them, and
// mouse frames applied to an input server.
#pragma once
#include <SDL.h>

#include "ox2k/core/a_inputServer.h"
#include "platform/keyboard.h"

namespace testing_support {

inline void applyKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  plat::applyInputEvent(e);
}

// One frame of the input server with the mouse at (x, y): the buttons up, then, when asked, the left
// button going down in the same frame (a click).
inline void pointMouse(aInputServer& input, int x, int y, bool press, int screenW, int screenH) {
  input.setMousePos(x, y);
  plat::MouseState up;
  input.applyMouse(up, 16, 500, screenW, screenH);
  if (press) {
    plat::MouseState down;
    down.buttons[0] = 0x80;
    input.applyMouse(down, 16, 500, screenW, screenH);
  }
}

}  // namespace testing_support
