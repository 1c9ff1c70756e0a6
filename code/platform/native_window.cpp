#include "platform/native_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstring>

#include "platform/display_loss.h"

namespace plat {

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// The few libX11 calls needed, from the library SDL has loaded already (nothing is linked for them).
struct X11Calls {
  decltype(&XGetGeometry) getGeometry = nullptr;
  decltype(&XSync) sync = nullptr;
  decltype(&XInternAtom) internAtom = nullptr;
  decltype(&XGetWindowProperty) getWindowProperty = nullptr;
  decltype(&XFree) free = nullptr;
  bool ok = false;
};

const X11Calls& x11() {
  static const X11Calls calls = [] {
    X11Calls c;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return c;
    c.getGeometry = reinterpret_cast<decltype(c.getGeometry)>(SDL_LoadFunction(lib, "XGetGeometry"));
    c.sync = reinterpret_cast<decltype(c.sync)>(SDL_LoadFunction(lib, "XSync"));
    c.internAtom = reinterpret_cast<decltype(c.internAtom)>(SDL_LoadFunction(lib, "XInternAtom"));
    c.getWindowProperty =
        reinterpret_cast<decltype(c.getWindowProperty)>(SDL_LoadFunction(lib, "XGetWindowProperty"));
    c.free = reinterpret_cast<decltype(c.free)>(SDL_LoadFunction(lib, "XFree"));
    c.ok = c.getGeometry && c.sync && c.internAtom && c.getWindowProperty && c.free;
    return c;  // the library stays loaded, as SDL keeps it
  }();
  return calls;
}

// The X display and window behind an SDL window; false when it is not an X window.
bool x11Window(SDL_Window* window, Display*& display, ::Window& xwindow) {
  if (!window || !x11().ok || displayLost()) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display && xwindow;
}
#endif

// The current EGL surface's size, when the window's OpenGL context is current over EGL.
bool eglSurfaceSize(SDL_Window* window, int& width, int& height) {
  if (!window || SDL_GL_GetCurrentWindow() != window || displayLost()) return false;
  // Only drivers that run OpenGL over EGL answer; under X (GLX) the names are not asked for at all,
  // as a GLX library may hand out stubs for any name.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (!driver || std::strcmp(driver, "x11") == 0) return false;
  using GetDisplay = void* (*)();
  using GetSurface = void* (*)(int);
  using QuerySurface = unsigned (*)(void*, void*, int, int*);
  // Looked up once, with the first current context: this runs at every present.
  static const auto getDisplay = reinterpret_cast<GetDisplay>(SDL_GL_GetProcAddress("eglGetCurrentDisplay"));
  static const auto getSurface = reinterpret_cast<GetSurface>(SDL_GL_GetProcAddress("eglGetCurrentSurface"));
  static const auto query = reinterpret_cast<QuerySurface>(SDL_GL_GetProcAddress("eglQuerySurface"));
  if (!getDisplay || !getSurface || !query) return false;
  constexpr int kDraw = 0x3059, kWidth = 0x3057, kHeight = 0x3056;  // EGL_DRAW, EGL_WIDTH, EGL_HEIGHT
  void* display = getDisplay();
  void* surface = getSurface(kDraw);
  if (!display || !surface) return false;
  int w = 0, h = 0;
  if (!query(display, surface, kWidth, &w) || !query(display, surface, kHeight, &h) || w <= 0 || h <= 0) return false;
  width = w;
  height = h;
  return true;
}

}  // namespace

bool nativeWindowSize(SDL_Window* window, int& width, int& height) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11Window(window, display, xwindow)) return false;
  ::Window root = 0;
  int x = 0, y = 0;
  unsigned w = 0, h = 0, border = 0, depth = 0;
  if (!x11().getGeometry(display, xwindow, &root, &x, &y, &w, &h, &border, &depth)) return false;
  width = int(w);
  height = int(h);
  return true;
#else
  (void)window;
  (void)width;
  (void)height;
  return false;
#endif
}

void drawableSize(SDL_Window* window, int& width, int& height) {
  width = height = 0;
  if (!window) return;
  if (nativeWindowSize(window, width, height) || eglSurfaceSize(window, width, height) || displayLost()) return;
  SDL_GL_GetDrawableSize(window, &width, &height);
}

bool windowManagerRuns(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11Window(window, display, xwindow)) return false;
  const Atom check = x11().internAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const int status = x11().getWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                                             &type, &format, &count, &after, &data);
  if (data) x11().free(data);
  return status == Success && type == XA_WINDOW && count == 1;
#else
  (void)window;
  return false;
#endif
}

bool waitForNativeSize(SDL_Window* window, int width, int height, unsigned timeoutMs) {
#if defined(SDL_VIDEO_DRIVER_X11)
  Display* display = nullptr;
  ::Window xwindow = 0;
  if (!x11Window(window, display, xwindow)) return true;
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    x11().sync(display, False);
    int w = 0, h = 0;
    if (!nativeWindowSize(window, w, h)) return true;
    if (w >= width && h >= height) return true;
    if (SDL_GetTicks64() - start >= timeoutMs) return false;
    SDL_Delay(10);
  }
#else
  (void)window;
  (void)width;
  (void)height;
  (void)timeoutMs;
  return true;
#endif
}

}  // namespace plat
