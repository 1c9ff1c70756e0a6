#include "platform/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstring>

namespace plat {

namespace {

DisplayLostHandler g_handler;
std::atomic<bool> g_lost{false};      // the display is gone: nothing may talk to it
std::atomic<bool> g_handling{false};  // the handler runs (or has run)
std::atomic<int> g_exitCode{1};
// A watched window was reported gone inside Xlib; the pump runs the handler.
std::atomic<bool> g_windowGone{false};

// Runs the handler once and ends the process; a second loss while it runs ends it at once.
[[noreturn]] void endForLostDisplay(const char* reason) {
  g_lost = true;
  if (g_handling.exchange(true)) _exit(g_exitCode);
  // Taken out first: the handler may register another (none) while it runs.
  const DisplayLostHandler handler = std::move(g_handler);
  g_handler = nullptr;
  if (handler) g_exitCode = handler(reason);
  std::fflush(nullptr);
  _exit(g_exitCode);
}

#if defined(SDL_VIDEO_DRIVER_X11)
using ErrorHandler = int (*)(Display*, XErrorEvent*);
using IOErrorHandler = int (*)(Display*);

ErrorHandler g_previousError = nullptr;
bool g_installed = false;
using GetAttributes = int (*)(Display*, unsigned long, XWindowAttributes*);
using Sync = int (*)(Display*, int);
GetAttributes g_getAttributes = nullptr;
Sync g_sync = nullptr;
// A window error naming another resource (SDL's or the GL library's own, or ours named another way), kept
// until the next pump asks whether our window is gone.
XErrorEvent g_pending{};
std::atomic<bool> g_hasPending{false};
// The X windows of the windows made by createWindow (a handful at most).
constexpr int kMaxWatched = 8;
unsigned long g_watched[kMaxWatched] = {};

constexpr const char* kServerLost = "the connection to the X server was lost";
constexpr const char* kWindowGone = "the window was destroyed by another program";

bool watched(unsigned long xwindow) {
  if (!xwindow) return false;
  for (unsigned long w : g_watched)
    if (w == xwindow) return true;
  return false;
}

// Called inside Xlib: must not call Xlib.
int onXError(Display* display, XErrorEvent* error) {
  const bool windowError = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (windowError && watched(error->resourceid)) {
    g_windowGone = true;
    g_lost = true;  // the rest of this frame leaves the window alone
    return 0;
  }
  // Once the window is gone, or may be, what fails after follows from it: the check decides.
  if (g_lost || g_hasPending) return 0;
  if (windowError) {
    g_pending = *error;
    g_hasPending = true;
    return 0;
  }
  return g_previousError ? g_previousError(display, error) : 0;
}

// Called inside Xlib, which ends the process when this returns: it never returns.
int onXIOError(Display*) { endForLostDisplay(kServerLost); }

unsigned long xWindowOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return info.info.x11.window;
}
#endif

}  // namespace

void setDisplayLostHandler(DisplayLostHandler handler) { g_handler = std::move(handler); }

bool displayLost() { return g_lost; }

void watchDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (g_installed || !driver || std::strcmp(driver, "x11") != 0) return;
  // From the library SDL has loaded already, as native_window.cpp does.
  void* lib = SDL_LoadObject("libX11.so.6");
  if (!lib) return;
  using SetError = ErrorHandler (*)(ErrorHandler);
  using SetIOError = IOErrorHandler (*)(IOErrorHandler);
  const auto setError = reinterpret_cast<SetError>(SDL_LoadFunction(lib, "XSetErrorHandler"));
  const auto setIOError = reinterpret_cast<SetIOError>(SDL_LoadFunction(lib, "XSetIOErrorHandler"));
  g_getAttributes = reinterpret_cast<GetAttributes>(SDL_LoadFunction(lib, "XGetWindowAttributes"));
  g_sync = reinterpret_cast<Sync>(SDL_LoadFunction(lib, "XSync"));
  if (!setError || !setIOError || !g_getAttributes || !g_sync) return;
  g_previousError = setError(&onXError);
  setIOError(&onXIOError);
  g_installed = true;
#endif
}

void watchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const unsigned long xwindow = xWindowOf(window);
  if (!xwindow || watched(xwindow)) return;
  for (unsigned long& w : g_watched)
    if (!w) {
      w = xwindow;
      return;
    }
#else
  (void)window;
#endif
}

void unwatchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const unsigned long xwindow = xWindowOf(window);
  for (unsigned long& w : g_watched)
    if (xwindow && w == xwindow) w = 0;
#else
  (void)window;
#endif
}

void checkDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
  if (g_windowGone) endForLostDisplay(kWindowGone);
  if (!g_hasPending) return;
  // Outside Xlib now: the server is asked about each of our windows; a destroyed one answers BadWindow
  // naming it, which the handler notes. Otherwise the error was about something else and goes to the
  // previous handler as it would have at once.
  XErrorEvent error = g_pending;
  for (unsigned long w : g_watched) {
    XWindowAttributes attributes;
    if (w) g_getAttributes(error.display, w, &attributes);
  }
  g_sync(error.display, 0);
  if (g_windowGone) endForLostDisplay(kWindowGone);
  g_hasPending = false;
  if (g_previousError) g_previousError(error.display, &error);
#endif
}

}  // namespace plat
