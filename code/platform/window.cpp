/*
 * Builds a message queue on top of SDL. pumpOnce pulls SDL events, translate turns each one into
 * window messages, and push appends them under a lock to a single queue. peekMessage and
 * getMessage hand the messages back, and dispatchMessage sends each one to its window's procedure.
 * Windows are heap records listed in g_windows; createWindow makes them and destroyWindow frees
 * them, and the first in the list is the main window, which receives closes for termination and
 * hang-ups. Calls that change an existing window skip SDL while displayLost reports the display
 * gone. Until initVideo succeeds, the pump only sleeps.
 */
#include "platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <deque>
#include <mutex>
#include <vector>

#include "platform/clock.h"
#include "platform/display_loss.h"
#include "platform/gl_device.h"
#include "platform/keyboard.h"
#include "platform/native_window.h"

namespace plat {

// The SDL id matches events to the record. The cursor fields hold the last position from motion
// events or setCursorPos, and wheel messages carry it as their point.
struct WindowRec {
  SDL_Window* sdl = nullptr;
  uint32_t id = 0;
  std::string className;
  WindowProc proc;
  int cursorX = 0, cursorY = 0;
};

namespace {
// Owns the live records. A handle not listed here is ignored by sendMessage and destroyWindow, and
// the front entry is the main window.
std::vector<WindowRec*> g_windows;
// Every access to the queue, from push, popQueued and destroyWindow, holds g_queueLock.
std::deque<Message> g_queue;
std::mutex g_queueLock;
std::function<void()> g_pumpHook;
bool g_videoUp = false;
// A hang-up (SIGHUP) noted by its handler and not yet turned into a close.
std::atomic<bool> g_hangUp{false};
// The handler may only touch a lock-free atomic, so the build stops if atomic<bool> would need a
// lock.
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");

// The handler only sets the flag; pumpOnce turns it into WM_CLOSE on the main thread.
extern "C" void noteHangUp(int) { g_hangUp.store(true); }

// The terminal closed or the session dropped: the program ends as on a termination request, through
// the main window's close. An ignored hang-up (a start under nohup) stays ignored. The handler stays
// for the whole run, so that a second hang-up during the close cannot end the program half-way.
void watchHangUp() {
  struct sigaction old {};
  // A null action only reads the current disposition. Anything other than SIG_DFL, whether ignored
  // or an existing handler, is left alone.
  if (::sigaction(SIGHUP, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return;
  struct sigaction action {};
  action.sa_handler = noteHangUp;
  sigemptyset(&action.sa_mask);
  // SA_RESTART makes system calls interrupted by the hang-up resume instead of failing with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGHUP, &action, nullptr);
}

// Returns nullptr for events of a window that is not, or is no longer, in the list.
WindowRec* byId(uint32_t id) {
  for (WindowRec* w : g_windows)
    if (w->id == id) return w;
  return nullptr;
}

// Packs the coordinates into the low and high 16-bit words as Win32 points do: (10, 20) gives
// 0x0014000A, and x = -5 becomes 0xFFFB in the low word.
intptr_t packPoint(int x, int y) { return intptr_t(uint32_t(uint16_t(x)) | (uint32_t(uint16_t(y)) << 16)); }

void push(WindowHandle w, uint32_t message, uintptr_t wParam = 0, intptr_t lParam = 0) {
  std::lock_guard<std::mutex> lock(g_queueLock);
  g_queue.push_back(Message{w, message, wParam, lParam});
}

// Decodes UTF-8 into UTF-16 code units and queues one WM_CHAR per unit, with lParam 1 as a repeat
// count of one.
void pushText(WindowHandle w, const char* utf8) {
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t cp = *s++;
    // The lead byte gives the number of continuation bytes and keeps only its payload bits: for C3
    // A9, 0xC3 keeps 0x03, then (0x03 << 6) | 0x29 = 0xE9.
    int extra = cp >= 0xF0 ? 3 : cp >= 0xE0 ? 2 : cp >= 0xC0 ? 1 : 0;
    if (extra) cp &= (0x3F >> extra);
    for (; extra > 0 && (*s & 0xC0) == 0x80; --extra) cp = (cp << 6) | (*s++ & 0x3F);
    // The byte that broke the sequence was not consumed, so it is read again as a new lead byte.
    // The terminating zero also stops the inner loop.
    if (extra) continue;  // cut sequence
    // Code points above 0xFFFF become surrogate pairs: U+1F600 minus 0x10000 is 0xF600, which
    // gives 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
    if (cp >= 0x10000) {
      cp -= 0x10000;
      push(w, WM_CHAR, 0xD800 + (cp >> 10), 1);
      push(w, WM_CHAR, 0xDC00 + (cp & 0x3FF), 1);
    } else {
      push(w, WM_CHAR, cp, 1);
    }
  }
}

void translate(const SDL_Event& e) {
  // Every event goes to applyInputEvent first, including those that produce no window message.
  applyInputEvent(e);
  switch (e.type) {
    case SDL_WINDOWEVENT: {
      WindowRec* w = byId(e.window.windowID);
      if (!w) return;
      switch (e.window.event) {
        case SDL_WINDOWEVENT_CLOSE: push(w, WM_CLOSE); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          setInputFocus(true);
          push(w, WM_ACTIVATEAPP, 1);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
          setInputFocus(false);
          push(w, WM_ACTIVATEAPP, 0);
          break;
        case SDL_WINDOWEVENT_EXPOSED: push(w, WM_PAINT); break;
        case SDL_WINDOWEVENT_MAXIMIZED: push(w, WM_SIZE, SIZE_MAXIMIZED); break;
        case SDL_WINDOWEVENT_MINIMIZED: push(w, WM_SIZE, SIZE_MINIMIZED); break;
        case SDL_WINDOWEVENT_RESTORED: push(w, WM_SIZE, SIZE_RESTORED); break;
        default: break;
      }
      break;
    }
    case SDL_MOUSEMOTION: {
      WindowRec* w = byId(e.motion.windowID);
      if (!w) return;
      w->cursorX = e.motion.x;
      w->cursorY = e.motion.y;
      // Each move is preceded by WM_SETCURSOR, whose lParam holds HTCLIENT in the low word and the
      // triggering message in the high word. defWindowProc answers it by showing the cursor.
      push(w, WM_SETCURSOR, reinterpret_cast<uintptr_t>(w), intptr_t(HTCLIENT | (WM_MOUSEMOVE << 16)));
      push(w, WM_MOUSEMOVE, 0, packPoint(e.motion.x, e.motion.y));
      break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      WindowRec* w = byId(e.button.windowID);
      if (!w) return;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      uint32_t msg = 0;
      if (e.button.button == SDL_BUTTON_LEFT) msg = down ? WM_LBUTTONDOWN : WM_LBUTTONUP;
      else if (e.button.button == SDL_BUTTON_RIGHT) msg = down ? WM_RBUTTONDOWN : WM_RBUTTONUP;
      else if (e.button.button == SDL_BUTTON_MIDDLE) msg = down ? WM_MBUTTONDOWN : WM_MBUTTONUP;
      // Buttons other than left, right and middle produce no message.
      if (msg) push(w, msg, 0, packPoint(e.button.x, e.button.y));
      break;
    }
    case SDL_MOUSEWHEEL: {
      WindowRec* w = byId(e.wheel.windowID);
      if (!w) return;
      // Each wheel step becomes 120 in the high word of wParam: y = 1 gives 0x00780000, and y = -1
      // gives -120, stored as 0xFF88. The point is the last stored cursor position.
      push(w, WM_MOUSEWHEEL, uintptr_t(uint16_t(int16_t(e.wheel.y * 120))) << 16,
           packPoint(w->cursorX, w->cursorY));
      break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      WindowRec* w = byId(e.key.windowID);
      // Key and text events whose window id matches no record go to the main window.
      if (!w && !g_windows.empty()) w = g_windows.front();
      if (!w) return;
      const bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      const bool down = e.type == SDL_KEYDOWN;
      const uint32_t msg = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
      // wParam is the code from dikFromScancode. An auto-repeat sets lParam bit 30, the Win32 flag
      // for a key that was already down.
      push(w, msg, dikFromScancode(e.key.keysym.scancode), e.key.repeat ? intptr_t(1) << 30 : 0);
      break;
    }
    case SDL_TEXTINPUT: {
      WindowRec* w = byId(e.text.windowID);
      if (!w && !g_windows.empty()) w = g_windows.front();
      if (w) pushText(w, e.text.text);
      break;
    }
    case SDL_QUIT:
      // Only a termination request (SIGINT, SIGTERM) sends this: it closes the main window, as a
      // hang-up does.
      if (!g_windows.empty()) push(g_windows.front(), WM_CLOSE);
      break;
    default: break;
  }
}

bool popQueued(Message& msg) {
  std::lock_guard<std::mutex> lock(g_queueLock);
  if (g_queue.empty()) return false;
  msg = g_queue.front();
  g_queue.pop_front();
  return true;
}

// Waits up to waitMs for a first event, then drains the rest without waiting; a waitMs of 0 only
// polls.
void pumpOnce(int waitMs) {
  checkDisplay();
  if (g_pumpHook) g_pumpHook();
  // checkDisplay and the hook run on every pass. Before video is up, or while the display is lost,
  // the pass only sleeps, so getMessage's loop does not spin.
  if (!g_videoUp || displayLost()) {
    if (waitMs > 0) sleepMs(uint32_t(waitMs));
    return;
  }
  SDL_Event e;
  // A wait that times out translates nothing. The draining loop stops as soon as the display is
  // lost.
  if (waitMs > 0 && SDL_WaitEventTimeout(&e, waitMs)) translate(e);
  while (!displayLost() && SDL_PollEvent(&e)) translate(e);
  // A loss met inside SDL's calls is acted on here, before the rest of the frame.
  checkDisplay();
  // A hang-up before the main window exists waits for it.
  if (!g_windows.empty() && g_hangUp.exchange(false)) push(g_windows.front(), WM_CLOSE);
}
}  // namespace

bool initVideo() {
  // Repeated calls return at once. A failed start leaves g_videoUp false, so a later call tries
  // again.
  if (g_videoUp) return true;
  // Closing a window is the window procedure's business, not a quit of its own.
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return false;
  // The OpenGL library stays loaded for the whole run, not reloaded with every window.
  SDL_GL_LoadLibrary(nullptr);
  watchDisplay();
  watchHangUp();
  g_videoUp = true;
  return true;
}

// Returns nullptr when video cannot start or SDL cannot make the window. The record is freed only
// by destroyWindow, which defWindowProc calls on WM_CLOSE.
WindowHandle createWindow(const WindowDesc& desc, WindowProc proc) {
  if (!initVideo()) return nullptr;
  Uint32 flags = desc.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (desc.openGL) {
    flags |= SDL_WINDOW_OPENGL;
    setGlAttributes();
  }
  if (desc.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  const int x = desc.centered ? int(SDL_WINDOWPOS_CENTERED) : desc.x;
  const int y = desc.centered ? int(SDL_WINDOWPOS_CENTERED) : desc.y;
  SDL_Window* sdl = SDL_CreateWindow(desc.title.c_str(), x, y, desc.width, desc.height, flags);
  if (!sdl) return nullptr;
  auto* w = new WindowRec;
  w->sdl = sdl;
  w->id = SDL_GetWindowID(sdl);
  w->className = desc.className;
  w->proc = std::move(proc);
  // Appending keeps the first window made at the front, so it stays the main window until it is
  // destroyed.
  g_windows.push_back(w);
  watchWindow(sdl);
  return w;
}

void destroyWindow(WindowHandle window) {
  auto it = std::find(g_windows.begin(), g_windows.end(), window);
  // Null or already destroyed handles are ignored.
  if (it == g_windows.end()) return;
  g_windows.erase(it);
  {
    // Messages still queued for the window are dropped with it.
    std::lock_guard<std::mutex> lock(g_queueLock);
    g_queue.erase(std::remove_if(g_queue.begin(), g_queue.end(), [&](const Message& m) { return m.window == window; }),
                  g_queue.end());
  }
  unwatchWindow(window->sdl);
  // While the display is lost the SDL window is left undestroyed, but the record is still freed.
  if (!displayLost()) SDL_DestroyWindow(window->sdl);
  delete window;
}

WindowHandle findWindow(const std::string& className) {
  for (WindowRec* w : g_windows)
    if (w->className == className) return w;
  return nullptr;
}

SDL_Window* sdlWindow(WindowHandle window) { return window ? window->sdl : nullptr; }

void setWindowTitle(WindowHandle window, const std::string& title) {
  if (window && !displayLost()) SDL_SetWindowTitle(window->sdl, title.c_str());
}

std::string windowTitle(WindowHandle window) { return window ? SDL_GetWindowTitle(window->sdl) : ""; }

void showAndRaise(WindowHandle window) {
  if (!window || displayLost()) return;
  SDL_ShowWindow(window->sdl);
  SDL_RestoreWindow(window->sdl);
  SDL_RaiseWindow(window->sdl);
}

void minimizeWindow(WindowHandle window) {
  if (window && !displayLost()) SDL_MinimizeWindow(window->sdl);
}

void showWindow(WindowHandle window) {
  if (window && !displayLost()) SDL_ShowWindow(window->sdl);
}

bool setFullscreen(WindowHandle window, bool fullscreen) {
  if (!window || displayLost()) return false;
  // A fake display that refuses full screen fails the switch before SDL is asked; leaving full
  // screen is never refused this way.
  if (const FakeDisplay* fake = fakeDisplay(); fake && fake->refusesFullscreen && fullscreen) return false;
  if (!fullscreen) return SDL_SetWindowFullscreen(window->sdl, 0) == 0;
  // Position and size are saved before the switch so that a failed switch can put them back.
  int x = 0, y = 0, w = 0, h = 0;
  SDL_GetWindowPosition(window->sdl, &x, &y);
  SDL_GetWindowSize(window->sdl, &w, &h);
  if (SDL_SetWindowFullscreen(window->sdl, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) return false;
  // SDL takes the request as done; the window system may not carry it out (X without a window
  // manager). A window that does not come to cover its display is put back as it was.
  SDL_Rect display;
  // If the display bounds cannot be read, the switch cannot be checked and counts as done.
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window->sdl)), &display) != 0) return true;
  const unsigned waitMs = windowManagerRuns(window->sdl) ? 500 : 0;
  if (waitForNativeSize(window->sdl, display.w, display.h, waitMs)) return true;
  // Leaves full screen first, then restores the size, then the position.
  SDL_SetWindowFullscreen(window->sdl, 0);
  SDL_SetWindowSize(window->sdl, w, h);
  SDL_SetWindowPosition(window->sdl, x, y);
  return false;
}

bool isFullscreen(WindowHandle window) {
  // SDL_WINDOW_FULLSCREEN_DESKTOP includes the plain full-screen bit, so both bits must be set; an
  // exclusive full-screen window does not count.
  return window && (SDL_GetWindowFlags(window->sdl) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void clientSize(WindowHandle window, int& width, int& height) {
  width = height = 0;
  // The outputs are zeroed first, so a null handle gives 0 by 0.
  if (window && !nativeWindowSize(window->sdl, width, height)) SDL_GetWindowSize(window->sdl, &width, &height);
}

void windowPosition(WindowHandle window, int& x, int& y) {
  x = y = 0;
  if (window) SDL_GetWindowPosition(window->sdl, &x, &y);
}

bool windowFrame(WindowHandle window, WindowFrame& frame) {
  frame = WindowFrame();
  if (!window) return false;
  // A fake display's frame is returned even while the display is lost.
  if (const FakeDisplay* fake = fakeDisplay()) {
    frame = fake->frame;
    return true;
  }
  if (displayLost()) return false;
  // SDL learns the frame from the desktop's events: take those that have come in (they stay queued).
  SDL_PumpEvents();
  // On failure the frame is reset to 0 so that callers never see partial values.
  if (SDL_GetWindowBordersSize(window->sdl, &frame.top, &frame.left, &frame.bottom, &frame.right) != 0) {
    frame = WindowFrame();
    return false;
  }
  return true;
}

void setClientSize(WindowHandle window, int width, int height) {
  if (window && !displayLost()) SDL_SetWindowSize(window->sdl, width, height);
}

void setWindowRect(WindowHandle window, int x, int y, int width, int height) {
  if (!window || displayLost()) return;
  SDL_SetWindowSize(window->sdl, width, height);
  SDL_SetWindowPosition(window->sdl, x, y);
}

void cursorPos(WindowHandle window, int& x, int& y) {
  x = window ? window->cursorX : 0;
  y = window ? window->cursorY : 0;
}

void setCursorPos(WindowHandle window, int x, int y) {
  if (!window) return;
  window->cursorX = x;
  window->cursorY = y;
  // The stored position changes even while the display is lost, so later wheel messages use it.
  if (!displayLost()) SDL_WarpMouseInWindow(window->sdl, x, y);
}

void showCursor(bool show) {
  if (g_videoUp && !displayLost()) SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE);
}

Rect workArea() {
  if (const FakeDisplay* fake = fakeDisplay()) return fake->workArea;
  Rect r;
  if (!initVideo()) return r;
  SDL_Rect b;
  // Only display 0 is asked. On failure r keeps its default value.
  if (SDL_GetDisplayUsableBounds(0, &b) == 0) r = Rect{b.x, b.y, b.w, b.h};
  return r;
}

bool peekMessage(Message& msg) {
  // Queued messages come out before any pump, so a pump happens only when the queue is empty.
  if (popQueued(msg)) return true;
  pumpOnce(0);
  return popQueued(msg);
}

bool getMessage(Message& msg) {
  while (!popQueued(msg)) pumpOnce(50);
  // WM_QUIT still fills msg, with the exit code in wParam; only the return value marks it.
  return msg.message != WM_QUIT;
}

void postMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  push(window, message, wParam, lParam);
}

// The null window makes dispatchMessage ignore it, so only getMessage's return value acts on it.
void postQuitMessage(int exitCode) { push(nullptr, WM_QUIT, uintptr_t(exitCode)); }

intptr_t sendMessage(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  // A handle no longer in the list returns 0 without calling any procedure, so messages to a
  // destroyed window are dropped.
  if (!window || std::find(g_windows.begin(), g_windows.end(), window) == g_windows.end()) return 0;
  if (window->proc) return window->proc(window, message, wParam, lParam);
  return defWindowProc(window, message, wParam, lParam);
}

intptr_t dispatchMessage(const Message& msg) {
  if (!msg.window) return 0;
  return sendMessage(msg.window, msg.message, msg.wParam, msg.lParam);
}

intptr_t defWindowProc(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
  switch (message) {
    case WM_CLOSE:
      // WM_DESTROY is sent while the record still exists, so the procedure can still use the
      // handle. Once destroyWindow returns, the handle is gone.
      sendMessage(window, WM_DESTROY);
      destroyWindow(window);
      return 0;
    case WM_SETCURSOR:
      showCursor(true);
      // Returning 1 marks WM_SETCURSOR as handled.
      return 1;
    default: return 0;
  }
}

// Each call replaces the previous hook, and an empty function turns it off.
void setPumpHook(std::function<void()> hook) { g_pumpHook = std::move(hook); }

}  // namespace plat
