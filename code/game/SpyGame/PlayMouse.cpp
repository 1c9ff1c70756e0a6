/*
 * Reads the mouse for the play code, and treats a press as taken by a window when the pressed
 * widget's top-level window is not the play screen's, compared without regard to case.
 */
#include "game/SpyGame/PlayMouse.h"

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_widget.h"
#include "ox2k/util/a_caseless.h"

PlayMouse PlayMouse::Read() {
  PlayMouse mouse;
  aApplication* app = aApplication::get();
  if (aInputServer* input = app ? app->inputServer() : nullptr) {
    input->getMousePos(mouse.x, mouse.y);
    mouse.clicked = input->getButtonState(0) == aInputServer::Pressed && !TakenByWindow();
  }
  return mouse;
}

bool PlayMouse::TakenByWindow() {
  const GUI::Server* gui = GUI::Server::getSingleton();
  const GUI::Widget* window = gui ? gui->GetPressWidget() : nullptr;
  if (!window) return false;
  while (window->GetParent() && window->GetParent() != gui->GetRootWidget()) window = window->GetParent();
  return !ox2k::caselessEqual(window->GetName(), PlayScreenWindow);
}
