// The mouse as the play code reads it during an update: the position in game-screen coordinates and
// whether the left button went down in this update, from the application's input server. Without an
// input server: (0, 0), not pressed. Main thread only.
#pragma once
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"

struct PlayMouse {
  int x = 0;
  int y = 0;
  bool clicked = false;  // the left button went down in this update

  static PlayMouse Read() {
    PlayMouse mouse;
    aApplication* app = aApplication::get();
    if (aInputServer* input = app ? app->inputServer() : nullptr) {
      input->getMousePos(mouse.x, mouse.y);
      mouse.clicked = input->getButtonState(0) == aInputServer::Pressed;
    }
    return mouse;
  }
};
