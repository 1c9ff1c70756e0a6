// The display going away under the running program: the X server ends (a logout, a crashed display) or
// another program destroys the game's window. Neither is a close the player asked for, and Xlib's own
// handlers would print a line and end the process with exit(1) from deep inside a call.
//
// Model
// - Under X, once SDL's video has started, Xlib's error and I/O error handlers are replaced by ours
//   (after SDL's, which they chain to). Other video drivers install nothing.
// - An I/O error (the connection to the X server is lost) is met inside an Xlib call that must never be
//   returned to: the application's handler runs there and then, and the process ends with _exit.
// - A BadWindow or BadDrawable error naming a watched window (one made by createWindow) means the
//   window is gone: the error is noted and Xlib goes on; the next pass of the message pump, outside
//   Xlib, runs the application's handler and the process ends with _exit. Other X errors keep the
//   previous handler's behaviour; later errors about a window already gone are dropped.
// - From the moment the display is lost, the window functions (window.h, native_window.h), the mouse
//   grab and the device's present do nothing, so that nothing talks to the display that is gone.
// - The handler runs once. Should the display fail again while it runs, the process ends at once with
//   the handler's exit code. Main thread only.
#pragma once
#include <functional>
#include <string>

struct SDL_Window;

namespace plat {

// What the program does when its display is gone (save what must be kept, write the log); reason says
// what happened, for the log. The process ends with the returned exit code when it returns.
using DisplayLostHandler = std::function<int(const std::string& reason)>;

// Registers the one handler (null for none: the process then ends with exit code 1, as Xlib's would).
void setDisplayLostHandler(DisplayLostHandler handler);

// True once the display is known to be gone.
bool displayLost();

// Under X: replaces Xlib's error handlers by the ones above; once, after SDL's video has started.
// Nothing under other drivers.
void watchDisplay();
// The window's own X window is watched (createWindow) or no longer (destroyWindow). Nothing when the
// window is not an X window.
void watchWindow(SDL_Window* window);
void unwatchWindow(SDL_Window* window);

// Runs the handler now when a watched window was found gone inside Xlib; the message pump calls it on
// every pass. A BadWindow or BadDrawable naming another resource (the window's own drawables, or SDL's
// requests after the window went) is checked here, outside Xlib: when one of our windows is gone the
// handler runs; otherwise the error goes to the previous handler as before. Does not return when the
// handler runs.
void checkDisplay();

}  // namespace plat
