// A dialog over one window whose buttons each answer a result id: the common initialisation of the
// small in-game dialogs. The window is found under the GUI root, its drawing gives state 2 and each
// button's "Click" gives its id; then the base Init. Without a GUI server at all the dialog keeps its
// plain visible flag (the game's logic runs headless that way).
// Failure: a missing window stops the game (logged and noted by the base); a missing button is logged
// once and skipped. Main thread only.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "game/SpyGame/Dialogs/DialogBase.h"

class CDialogButtons : public CDialogBase {
 public:
  struct Button {
    const char* name;
    int32_t id;
  };

 protected:
  // Only in state 0: binds the window and subscribes the buttons' clicks; then the base Init (state 1,
  // hidden). Gives the window, or null.
  GUI::Widget* InitWindow(const char* className, const char* windowName, std::initializer_list<Button> buttons);
};
