// What the window system itself says about a window, where SDL's own record of it can be out of date.
// SDL takes a full-screen request as done at once and gives the window the display's size; under X
// without a window manager nobody carries the request out, so the window keeps its size while SDL
// reports the display's. Drawing and the mouse must then follow the window, not SDL's record.
//
// Under X the window's own geometry is asked of the X server (one round trip, libX11 as SDL loaded
// it); where OpenGL runs over EGL (Wayland, the offscreen driver) the size of the current EGL surface
// is asked. Everything else, and every failure, falls back to SDL. Main thread only.
#pragma once

struct SDL_Window;

namespace plat {

// The window's size in the window system's own units: the X window's geometry under X. False, and
// nothing written, when the window is not an X window or the server cannot be asked.
bool nativeWindowSize(SDL_Window* window, int& width, int& height);

// The size in pixels of what OpenGL draws into for the window: the X window's geometry under X; the
// current EGL surface's size when the window's context is current over EGL; else SDL's drawable size.
void drawableSize(SDL_Window* window, int& width, int& height);

// Under X: true when a window manager has announced itself on the root window (it may still take a
// moment to carry out a request). False elsewhere and when it cannot be asked.
bool windowManagerRuns(SDL_Window* window);

// Under X: waits up to timeoutMs, asking every 10 ms, until the window's real size is at least
// width × height; true when it is (at once when it already is). Where the window system cannot be
// asked, true: SDL's record is all there is.
bool waitForNativeSize(SDL_Window* window, int width, int height, unsigned timeoutMs);

}  // namespace plat
