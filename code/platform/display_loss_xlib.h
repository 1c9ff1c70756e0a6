// The Xlib side of the display watch (display_loss.h), open so that tests can drive it without an X
// server: Xlib's handlers are called with made-up error events, and what the watch would ask of Xlib
// comes from functions the test gives.
#pragma once
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <functional>

namespace plat::detail {

using XErrorHandler = int (*)(Display*, XErrorEvent*);
using XIOErrorExitHandler = void (*)(Display*, void*);

// What the watch uses of Xlib. watchDisplay fills it from libX11; setIOErrorExit is null where libX11
// has no XSetIOErrorExitHandler (before 1.7).
struct Xlib {
  XErrorHandler previous = nullptr;  // the error handler ours chain to
  // Whether an X window still exists, asked of the server (outside Xlib's handlers only).
  std::function<bool(Display*, unsigned long xwindow)> windowExists;
  void (*setIOErrorExit)(Display*, XIOErrorExitHandler, void*) = nullptr;
};

// The handlers watchDisplay installs, and the exit handler put on each watched window's display.
int onXError(Display* display, XErrorEvent* error);
int onXIOError(Display* display);
void onXIOErrorExit(Display* display, void* data);

// Starts the watch over with xlib in place of libX11: no window watched, nothing lost or pending, no
// handler registered.
void resetWatch(Xlib xlib);
// As watchWindow for the X window xwindow of display: the window is watched, and the display given
// the exit handler when xlib has setIOErrorExit.
void watchXWindow(Display* display, unsigned long xwindow);

}  // namespace plat::detail
#endif
