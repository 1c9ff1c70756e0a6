#include "platform/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "platform/display_loss_xlib.h"
#include "platform/folders.h"

namespace plat {

namespace {

DisplayLostHandler g_handler;
int g_handlerExitCode = 1;            // given with the handler: the end should the display fail again
std::atomic<bool> g_lost{false};      // the display is gone: nothing may talk to it
std::atomic<bool> g_handling{false};  // the handler runs (or has run)
std::atomic<int> g_exitCode{1};
// Why the display is gone, noted inside Xlib; the next check runs the handler outside it.
std::atomic<const char*> g_lostReason{nullptr};

// Runs the handler once and ends the process; a second loss while it runs ends it at once. The private
// temporary folder goes as at a normal end (_exit skips the exit handlers that remove it).
[[noreturn]] void endForLostDisplay(const char* reason) {
  g_lost = true;
  if (g_handling.exchange(true)) {
    removeTempFolder();
    _exit(g_exitCode);
  }
  g_exitCode = g_handlerExitCode;
  // Taken out first: the handler may register another (none) while it runs.
  const DisplayLostHandler handler = std::move(g_handler);
  g_handler = nullptr;
  if (handler) g_exitCode = handler(reason);
  std::fflush(nullptr);
  removeTempFolder();
  _exit(g_exitCode);
}

#if defined(SDL_VIDEO_DRIVER_X11)
using IOErrorHandler = int (*)(Display*);

detail::Xlib g_xlib;
bool g_installed = false;
// Window errors naming another resource (SDL's or the GL library's own, or ours named another way),
// kept until the next check asks whether our window is gone. More in one pass are dropped.
constexpr int kMaxPending = 8;
XErrorEvent g_pending[kMaxPending] = {};
std::atomic<int> g_pendingCount{0};
// The X windows made by createWindow with their displays (a handful at most), and the displays given
// the exit handler.
constexpr int kMaxWatched = 8;
struct Watched {
  Display* display = nullptr;
  unsigned long xwindow = 0;
};
Watched g_watched[kMaxWatched] = {};
Display* g_returning[kMaxWatched] = {};

constexpr const char* kServerLost = "the connection to the X server was lost";
constexpr const char* kWindowGone = "the window was destroyed by another program";

bool watched(unsigned long xwindow) {
  if (!xwindow) return false;
  for (const Watched& w : g_watched)
    if (w.xwindow == xwindow) return true;
  return false;
}

// The failing Xlib call on display returns once the handlers have (our exit handler is in place).
bool returnsFromIOError(Display* display) {
  for (Display* d : g_returning)
    if (d && d == display) return true;
  return false;
}

// Inside Xlib: only notes. The server's loss is the reason over a window's.
void noteLoss(const char* reason) {
  g_lost = true;
  if (reason == kServerLost) {
    g_lostReason = reason;
    return;
  }
  const char* none = nullptr;
  g_lostReason.compare_exchange_strong(none, reason);
}

unsigned long xWindowOf(SDL_Window* window, Display** display) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  if (display) *display = info.info.x11.display;
  return info.info.x11.window;
}
#endif

}  // namespace

#if defined(SDL_VIDEO_DRIVER_X11)
namespace detail {

// Called inside Xlib: must not call Xlib.
int onXError(Display* display, XErrorEvent* error) {
  const bool windowError = error->error_code == BadWindow || error->error_code == BadDrawable;
  if (windowError && watched(error->resourceid)) {
    noteLoss(kWindowGone);  // the rest of this frame leaves the window alone
    return 0;
  }
  // Once the display is gone, what fails after follows from it.
  if (g_lost) return 0;
  if (windowError) {
    // It may follow from our window's loss: the check decides.
    const int n = g_pendingCount;
    if (n < kMaxPending) {
      g_pending[n] = *error;
      g_pendingCount = n + 1;
    }
    return 0;
  }
  return g_xlib.previous ? g_xlib.previous(display, error) : 0;
}

// Called inside Xlib. With our exit handler on the display the failing call returns after it: the loss
// is noted for the next check. Otherwise Xlib ends the process when this returns: it acts here and
// never returns.
int onXIOError(Display* display) {
  noteLoss(kServerLost);
  if (!returnsFromIOError(display)) endForLostDisplay(kServerLost);
  return 0;
}

// Xlib's end after an I/O error, replaced: nothing, so that the failing call returns. The display is
// unusable from then on, and Xlib's calls on it return at once.
void onXIOErrorExit(Display*, void*) {}

void resetWatch(Xlib xlib) {
  g_xlib = std::move(xlib);
  g_handler = nullptr;
  g_handlerExitCode = 1;
  g_lost = false;
  g_handling = false;
  g_exitCode = 1;
  g_lostReason = nullptr;
  g_pendingCount = 0;
  for (Watched& w : g_watched) w = Watched();
  for (Display*& d : g_returning) d = nullptr;
}

void watchXWindow(Display* display, unsigned long xwindow) {
  if (!xwindow || watched(xwindow)) return;
  for (Watched& w : g_watched)
    if (!w.xwindow) {
      w = Watched{display, xwindow};
      break;
    }
  if (!g_xlib.setIOErrorExit || returnsFromIOError(display)) return;
  for (Display*& d : g_returning)
    if (!d) {
      g_xlib.setIOErrorExit(display, &onXIOErrorExit, nullptr);
      d = display;
      return;
    }
}

}  // namespace detail
#endif

void setDisplayLostHandler(DisplayLostHandler handler, int exitCode) {
  g_handler = std::move(handler);
  g_handlerExitCode = exitCode;
}

bool displayLost() { return g_lost; }

void watchDisplay() {
#if defined(SDL_VIDEO_DRIVER_X11)
  const char* driver = SDL_GetCurrentVideoDriver();
  if (g_installed || !driver || std::strcmp(driver, "x11") != 0) return;
  // From the library SDL has loaded already, as native_window.cpp does.
  void* lib = SDL_LoadObject("libX11.so.6");
  if (!lib) return;
  using SetError = detail::XErrorHandler (*)(detail::XErrorHandler);
  using SetIOError = IOErrorHandler (*)(IOErrorHandler);
  using GetAttributes = int (*)(Display*, unsigned long, XWindowAttributes*);
  const auto setError = reinterpret_cast<SetError>(SDL_LoadFunction(lib, "XSetErrorHandler"));
  const auto setIOError = reinterpret_cast<SetIOError>(SDL_LoadFunction(lib, "XSetIOErrorHandler"));
  const auto getAttributes = reinterpret_cast<GetAttributes>(SDL_LoadFunction(lib, "XGetWindowAttributes"));
  if (!setError || !setIOError || !getAttributes) return;
  // Missing before libX11 1.7: the server's loss is then met where Xlib cannot be returned to.
  g_xlib.setIOErrorExit = reinterpret_cast<decltype(g_xlib.setIOErrorExit)>(
      SDL_LoadFunction(lib, "XSetIOErrorExitHandler"));
  // A round trip: a BadWindow it meets reaches onXError before it returns.
  g_xlib.windowExists = [getAttributes](Display* display, unsigned long xwindow) {
    XWindowAttributes attributes;
    return getAttributes(display, xwindow, &attributes) != 0;
  };
  g_xlib.previous = setError(&detail::onXError);
  setIOError(&detail::onXIOError);
  g_installed = true;
#endif
}

void watchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  if (const unsigned long xwindow = xWindowOf(window, &display)) detail::watchXWindow(display, xwindow);
#else
  (void)window;
#endif
}

void unwatchWindow(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  const unsigned long xwindow = xWindowOf(window, nullptr);
  for (Watched& w : g_watched)
    if (xwindow && w.xwindow == xwindow) w = Watched();
#else
  (void)window;
#endif
}

void checkDisplay() {
  if (g_handling) return;  // a pump inside the handler: it goes on
  if (const char* reason = g_lostReason) endForLostDisplay(reason);
#if defined(SDL_VIDEO_DRIVER_X11)
  const int count = g_pendingCount;
  if (!count) return;
  // Outside Xlib now: the server is asked about each of our windows. A destroyed one answers
  // BadWindow naming it, which onXError notes; a lost server is noted as well.
  bool gone = false;
  for (const Watched& w : g_watched)
    if (w.xwindow && g_xlib.windowExists && !g_xlib.windowExists(w.display, w.xwindow)) gone = true;
  if (const char* reason = g_lostReason) endForLostDisplay(reason);
  if (gone) endForLostDisplay(kWindowGone);
  // The errors were about something else: each goes to the previous handler as it would have at once.
  XErrorEvent pending[kMaxPending];
  std::copy(g_pending, g_pending + count, pending);
  g_pendingCount = 0;
  for (int i = 0; i < count; ++i)
    if (g_xlib.previous) g_xlib.previous(pending[i].display, &pending[i]);
#endif
}

}  // namespace plat
