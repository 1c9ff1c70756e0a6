// The display going away under the running program: the X server ends (a logout, a crashed display) or
// another program destroys the game's window. Neither is a close the player asked for, and Xlib's own
// handlers would print a line and end the process with exit(1) from deep inside a call.
//
// Model
// - Under X, once SDL's video has started, Xlib's error and I/O error handlers are replaced by ours
//   (after SDL's, which they chain to). Other video drivers install nothing.
// - Nothing is done inside Xlib but noting: the handler runs at the next check (checkDisplay, on every
//   pass of the message pump), outside Xlib, and the process then ends with _exit. From the moment the
//   loss is noted, the window functions (window.h, native_window.h), the mouse grab and the device's
//   present do nothing, so that the rest of the frame leaves the display alone.
// - An I/O error (the connection to the X server is lost): the display of each watched window is
//   given an I/O exit handler that returns (libX11 1.7 and later), so the failing Xlib call returns,
//   the display unusable (Xlib's calls on it return at once), and the loss is noted. Where libX11 has
//   no such handler Xlib cannot be returned to: the handler runs there and then.
// - A BadWindow or BadDrawable error naming a watched window (one made by createWindow) means the
//   window is gone: noted. One naming another resource may follow from it: the check asks the server
//   whether our windows still exist; when one is gone that is the loss, otherwise the error goes to
//   the previous handler then. Other X errors go to the previous handler at once; every error after
//   the loss is dropped.
// - The handler runs once. Should the display fail again while it runs where Xlib cannot be returned
//   to, the process ends at once with the exit code given with the handler. Either way the private
//   temporary folder (folders.h) is removed as at a normal end. Main thread only.
#pragma once
#include <functional>
#include <string>

struct SDL_Window;

namespace plat {

// What the program does when its display is gone (save what must be kept, write the log); reason says
// what happened, for the log. The process ends with the returned exit code when it returns.
using DisplayLostHandler = std::function<int(const std::string& reason)>;

// Registers the one handler (null for none) with the exit code the process ends with when the handler
// cannot finish (the display fails again while it runs) or there is none: 1 unless said, as Xlib's own.
void setDisplayLostHandler(DisplayLostHandler handler, int exitCode = 1);

// True once the display is known to be gone.
bool displayLost();

// Under X: replaces Xlib's error handlers by the ones above; once, after SDL's video has started.
// Nothing under other drivers.
void watchDisplay();
// The window's own X window is watched (createWindow), its display given the I/O exit handler where
// libX11 has one; or no longer (destroyWindow). Nothing when the window is not an X window.
void watchWindow(SDL_Window* window);
void unwatchWindow(SDL_Window* window);

// Runs the handler now when the display's loss was noted inside Xlib; the message pump calls it on
// every pass. A BadWindow or BadDrawable naming another resource (the window's own drawables, or SDL's
// requests after the window went) is checked here, outside Xlib: when one of our windows is gone the
// handler runs; otherwise each such error goes to the previous handler as before. Does not return
// when the handler runs; nothing while it runs.
void checkDisplay();

}  // namespace plat
