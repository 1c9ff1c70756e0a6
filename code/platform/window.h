// Windows and the message queue: window records fed from SDL events, with the original platform's
// message numbers so that window procedures keep their shape. A request to end the program, a
// termination (SIGINT, SIGTERM) or a hang-up (SIGHUP: the terminal closed, the session dropped), comes
// as WM_CLOSE to the main window, the first one made; a hang-up before any window exists waits for it.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "platform/display_modes.h"
#include "platform/rect.h"

struct SDL_Window;

namespace plat {

struct WindowRec;
using WindowHandle = WindowRec*;

// Message numbers.
enum : uint32_t {
  WM_NULL = 0x0000, WM_DESTROY = 0x0002, WM_SIZE = 0x0005, WM_PAINT = 0x000F, WM_CLOSE = 0x0010,
  WM_QUIT = 0x0012, WM_ACTIVATEAPP = 0x001C, WM_SETCURSOR = 0x0020, WM_KEYDOWN = 0x0100, WM_KEYUP = 0x0101,
  WM_CHAR = 0x0102, WM_SYSKEYDOWN = 0x0104, WM_SYSKEYUP = 0x0105, WM_SYSCOMMAND = 0x0112,
  WM_MOUSEMOVE = 0x0200, WM_LBUTTONDOWN = 0x0201, WM_LBUTTONUP = 0x0202, WM_RBUTTONDOWN = 0x0204,
  WM_RBUTTONUP = 0x0205, WM_MBUTTONDOWN = 0x0207, WM_MBUTTONUP = 0x0208, WM_MOUSEWHEEL = 0x020A,
  WM_ENTERMENULOOP = 0x0211, WM_EXITMENULOOP = 0x0212, WM_ENTERSIZEMOVE = 0x0231, WM_EXITSIZEMOVE = 0x0232,
  WM_USER = 0x0400,
};
// WM_SIZE kinds, WM_SYSCOMMAND commands, WM_SETCURSOR hit-test code.
enum : uint32_t { SIZE_RESTORED = 0, SIZE_MINIMIZED = 1, SIZE_MAXIMIZED = 2 };
enum : uint32_t { SC_KEYMENU = 0xF100, SC_SCREENSAVE = 0xF140, SC_MONITORPOWER = 0xF170 };
enum : uint32_t { HTCLIENT = 1 };

using WindowProc = std::function<intptr_t(WindowHandle, uint32_t, uintptr_t, intptr_t)>;

struct Message {
  WindowHandle window = nullptr;
  uint32_t message = WM_NULL;
  uintptr_t wParam = 0;
  intptr_t lParam = 0;
};

struct WindowDesc {
  std::string className;  // the title names the class; findWindow looks windows up by it
  std::string title;
  int width = 640;  // client-area size
  int height = 480;
  // Where the client area's top-left corner goes on the desktop; centred on the main display when
  // centered is set.
  bool centered = true;
  int x = 0;
  int y = 0;
  bool fullscreen = false;  // desktop full screen
  bool openGL = true;
  bool hidden = false;
};

// Starts SDL's video and event subsystems once, and from then on takes termination requests and
// hang-ups as closes (a hang-up ignored when video starts, as under nohup, stays ignored); false when no
// video driver can start.
bool initVideo();

WindowHandle createWindow(const WindowDesc& desc, WindowProc proc);
void destroyWindow(WindowHandle window);
WindowHandle findWindow(const std::string& className);
SDL_Window* sdlWindow(WindowHandle window);
void setWindowTitle(WindowHandle window, const std::string& title);
std::string windowTitle(WindowHandle window);
// Restores a minimised window and brings it to the front.
void showAndRaise(WindowHandle window);
void minimizeWindow(WindowHandle window);
void showWindow(WindowHandle window);
// Desktop full screen on or off; false, with the window left as it was, when the desktop refuses or
// the window does not come to cover its display (under X a window manager carries the switch out: it
// is given half a second; without one the window is put back at once).
bool setFullscreen(WindowHandle window, bool fullscreen);
bool isFullscreen(WindowHandle window);
// The client area's size as the window system has it (native_window.h), else as SDL records it.
void clientSize(WindowHandle window, int& width, int& height);
// The client area's top-left corner on the desktop.
void windowPosition(WindowHandle window, int& x, int& y);
// The frame the desktop draws around the window. The desktop tells it only once the window has been
// shown, and a window without one (full screen, no window manager) has a frame of 0: false, frame 0,
// when the desktop cannot tell it at all.
bool windowFrame(WindowHandle window, WindowFrame& frame);
void setClientSize(WindowHandle window, int width, int height);
// Moves the client area's top-left corner to (x, y) on the desktop and gives it the size.
void setWindowRect(WindowHandle window, int x, int y, int width, int height);
// The cursor position in the window's client area (from the last mouse event).
void cursorPos(WindowHandle window, int& x, int& y);
void setCursorPos(WindowHandle window, int x, int y);
void showCursor(bool show);
// The usable desktop area of the main display (the fake display's while one is set, display_modes.h).
Rect workArea();

// The message queue of the main thread.
bool peekMessage(Message& msg);  // takes one message without waiting; false when there is none
bool getMessage(Message& msg);   // waits for one; false when it is the quit message
void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
void postQuitMessage(int exitCode);
intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0);
intptr_t dispatchMessage(const Message& msg);
intptr_t defWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam);
// A hook polled by the message pump on every pass (the single-instance raise requests use it).
void setPumpHook(std::function<void()> hook);

}  // namespace plat
