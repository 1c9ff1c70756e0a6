// The mouse as the play code reads it during an update: the position in game-screen coordinates and
// whether the left button went down in this update, from the application's input server. Without an
// input server: (0, 0), not pressed. Main thread only.
//
// A press that a window of the GUI took (a message, a tip balloon, a hint, an in-game dialog: its
// buttons and its body) is the window's alone: it does not count as a press here, so the room, the
// inventory and the panel beneath do not act on it in the same press. The play screen's own window,
// the panel's, is no window over the play: a press on its widgets still counts. Nor is a window that
// only holds others over the whole screen (the tip balloon's, unless play waits for the balloon and it
// is fully shown): a press beside what it holds goes through it and counts. A balloon play waits for
// takes no press at all, not even on itself, until it is fully shown. The GUI must have seen the
// update's input first (the in-game dialogs' update runs before the play reads the mouse).
#pragma once

struct PlayMouse {
  // The play screen's window: the panel's, covering the screen.
  static constexpr const char* PlayScreenWindow = "SpyGameInterface";

  int x = 0;
  int y = 0;
  bool clicked = false;  // the left button went down in this update and no window took the press

  static PlayMouse Read();
  // The left press now held went to a widget of a window other than the play screen's.
  static bool TakenByWindow();
};
