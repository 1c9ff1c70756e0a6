// Keyboard events applied straight to the platform's input states, as the message pump applies them.
#pragma once
#include <SDL.h>

#include "platform/keyboard.h"

namespace testing_support {

inline void applyKey(SDL_Scancode scancode, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.scancode = scancode;
  plat::applyInputEvent(e);
}

}  // namespace testing_support
