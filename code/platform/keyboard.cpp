#include "platform/keyboard.h"

#include <SDL.h>

#include <cstring>
#include <deque>
#include <initializer_list>

#include "platform/display_loss.h"

namespace plat {
namespace {
// The keys as the last read gave them (bit 7 set = down) and, for each key down, the number of the
// press it went down with.
uint8_t g_keys[256];
uint32_t g_pressOf[256];
// Key changes not yet read, in the order they came, and each key's state after all of them.
struct KeyChange {
  uint8_t key;
  bool down;
  uint32_t press;
};
std::deque<KeyChange> g_changes;
bool g_down[256];
uint32_t g_pressCount = 0;
// Presses waiting beyond this many changes are dropped (with their releases), so a keyboard that is
// never read holds little.
constexpr size_t kMaxChanges = 256;
MouseState g_mouse;
// Button changes not yet read, in the order they came (button index, down), and each button's state
// after all of them: a click shorter than the time between two reads still reads down once.
struct ButtonChange {
  int button;
  bool down;
};
std::deque<ButtonChange> g_buttonChanges;
bool g_buttonDown[4];

// A device's acquisition: lost = focus went while acquired, reported once by the next read.
struct Device {
  bool acquired = false;
  bool lost = false;
};
Device g_keyboard, g_mouseDevice;
bool g_focus = true;
bool g_exclusive = false;
SDL_Window* g_grabbed = nullptr;

// Without a display the grab is neither taken nor given back: nothing talks to it any more.
bool videoUp() { return SDL_WasInit(SDL_INIT_VIDEO) != 0 && !displayLost(); }

void releaseGrab() {
  if (!g_grabbed) return;
  if (!videoUp()) {
    g_grabbed = nullptr;
    return;
  }
  SDL_SetWindowGrab(g_grabbed, SDL_FALSE);
  SDL_ShowCursor(SDL_ENABLE);
  g_grabbed = nullptr;
}

Result acquire(Device& d) {
  if (!g_focus) return E_ACCESSDENIED;
  if (d.acquired) return S_FALSE;
  d.acquired = true;
  d.lost = false;
  return S_OK;
}

// A fresh acquisition reads the keys as they are now, not the changes that came while unacquired.
void settleKeys() {
  for (const KeyChange& c : g_changes)
    if (c.down) g_pressOf[c.key] = c.press;
  g_changes.clear();
  for (int k = 0; k < 256; ++k) g_keys[k] = g_down[k] ? 0x80 : 0;
}

void changeKey(uint8_t key, bool down) {
  if (g_down[key] == down) return;  // the system's own repeats, or a release already known
  if (down && g_changes.size() >= kMaxChanges) return;  // its release is then dropped as well
  g_down[key] = down;
  g_changes.push_back(KeyChange{key, down, down ? ++g_pressCount : 0});
}

// The result of reading a device: S_OK when it may be read.
Result readable(Device& d) {
  if (d.lost) {
    d.lost = false;
    d.acquired = false;
    return DIERR_INPUTLOST;
  }
  return d.acquired ? S_OK : DIERR_NOTACQUIRED;
}

struct Pair {
  SDL_Scancode sc;
  uint8_t dik;
};
// SDL scancodes to DirectInput key codes.
const Pair kTable[] = {
    {SDL_SCANCODE_ESCAPE, 0x01}, {SDL_SCANCODE_1, 0x02}, {SDL_SCANCODE_2, 0x03}, {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05}, {SDL_SCANCODE_5, 0x06}, {SDL_SCANCODE_6, 0x07}, {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09}, {SDL_SCANCODE_9, 0x0A}, {SDL_SCANCODE_0, 0x0B}, {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D}, {SDL_SCANCODE_BACKSPACE, 0x0E}, {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10}, {SDL_SCANCODE_W, 0x11}, {SDL_SCANCODE_E, 0x12}, {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14}, {SDL_SCANCODE_Y, 0x15}, {SDL_SCANCODE_U, 0x16}, {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18}, {SDL_SCANCODE_P, 0x19}, {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B}, {SDL_SCANCODE_RETURN, 0x1C}, {SDL_SCANCODE_LCTRL, 0x1D},
    {SDL_SCANCODE_A, 0x1E}, {SDL_SCANCODE_S, 0x1F}, {SDL_SCANCODE_D, 0x20}, {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22}, {SDL_SCANCODE_H, 0x23}, {SDL_SCANCODE_J, 0x24}, {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26}, {SDL_SCANCODE_SEMICOLON, 0x27}, {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29}, {SDL_SCANCODE_LSHIFT, 0x2A}, {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C}, {SDL_SCANCODE_X, 0x2D}, {SDL_SCANCODE_C, 0x2E}, {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30}, {SDL_SCANCODE_N, 0x31}, {SDL_SCANCODE_M, 0x32}, {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34}, {SDL_SCANCODE_SLASH, 0x35}, {SDL_SCANCODE_RSHIFT, 0x36},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37}, {SDL_SCANCODE_LALT, 0x38}, {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_CAPSLOCK, 0x3A}, {SDL_SCANCODE_F1, 0x3B}, {SDL_SCANCODE_F2, 0x3C}, {SDL_SCANCODE_F3, 0x3D},
    {SDL_SCANCODE_F4, 0x3E}, {SDL_SCANCODE_F5, 0x3F}, {SDL_SCANCODE_F6, 0x40}, {SDL_SCANCODE_F7, 0x41},
    {SDL_SCANCODE_F8, 0x42}, {SDL_SCANCODE_F9, 0x43}, {SDL_SCANCODE_F10, 0x44},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45}, {SDL_SCANCODE_SCROLLLOCK, 0x46}, {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48}, {SDL_SCANCODE_KP_9, 0x49}, {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B}, {SDL_SCANCODE_KP_5, 0x4C}, {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E}, {SDL_SCANCODE_KP_1, 0x4F}, {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51}, {SDL_SCANCODE_KP_0, 0x52}, {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56}, {SDL_SCANCODE_F11, 0x57}, {SDL_SCANCODE_F12, 0x58},
    {SDL_SCANCODE_F13, 0x64}, {SDL_SCANCODE_F14, 0x65}, {SDL_SCANCODE_F15, 0x66},
    {SDL_SCANCODE_KP_EQUALS, 0x8D}, {SDL_SCANCODE_KP_ENTER, 0x9C}, {SDL_SCANCODE_RCTRL, 0x9D},
    {SDL_SCANCODE_KP_DIVIDE, 0xB5}, {SDL_SCANCODE_PRINTSCREEN, 0xB7}, {SDL_SCANCODE_RALT, 0xB8},
    {SDL_SCANCODE_PAUSE, 0xC5}, {SDL_SCANCODE_HOME, 0xC7}, {SDL_SCANCODE_UP, 0xC8},
    {SDL_SCANCODE_PAGEUP, 0xC9}, {SDL_SCANCODE_LEFT, 0xCB}, {SDL_SCANCODE_RIGHT, 0xCD},
    {SDL_SCANCODE_END, 0xCF}, {SDL_SCANCODE_DOWN, 0xD0}, {SDL_SCANCODE_PAGEDOWN, 0xD1},
    {SDL_SCANCODE_INSERT, 0xD2}, {SDL_SCANCODE_DELETE, 0xD3}, {SDL_SCANCODE_LGUI, 0xDB},
    {SDL_SCANCODE_RGUI, 0xDC}, {SDL_SCANCODE_APPLICATION, 0xDD},
};
}  // namespace

uint8_t dikFromScancode(int scancode) {
  for (const Pair& p : kTable)
    if (p.sc == scancode) return p.dik;
  return 0;
}

Result acquireKeyboard() {
  const Result r = acquire(g_keyboard);
  if (r == S_OK) settleKeys();
  return r;
}

void unacquireKeyboard() { g_keyboard = Device{}; }

Result keyboardState(uint8_t keys[256], uint32_t presses[256]) {
  const Result r = readable(g_keyboard);
  if (r != S_OK) {
    std::memset(keys, 0, 256);
    if (presses) std::memset(presses, 0, 256 * sizeof *presses);
    return r;
  }
  // Take the changes in order up to the first key that would change a second time: that change waits
  // for the next read, so a press and release between two reads are both seen, one read each.
  bool changed[256] = {};
  while (!g_changes.empty() && !changed[g_changes.front().key]) {
    const KeyChange c = g_changes.front();
    g_changes.pop_front();
    changed[c.key] = true;
    g_keys[c.key] = c.down ? 0x80 : 0;
    if (c.down) g_pressOf[c.key] = c.press;
  }
  std::memcpy(keys, g_keys, sizeof g_keys);
  if (presses)
    for (int k = 0; k < 256; ++k) presses[k] = g_keys[k] ? g_pressOf[k] : 0;
  return r;
}

void setMouseExclusive(bool exclusive) {
  if (g_mouseDevice.acquired) unacquireMouse();
  g_exclusive = exclusive;
}

bool isMouseExclusive() { return g_exclusive; }

Result acquireMouse() {
  const Result r = acquire(g_mouseDevice);
  if (r == S_OK) {
    // A fresh acquisition reports movement from now on and the buttons as they are now.
    g_mouse.dx = g_mouse.dy = g_mouse.wheel = 0;
    g_buttonChanges.clear();
    for (int b = 0; b < 4; ++b) g_mouse.buttons[b] = g_buttonDown[b] ? 0x80 : 0;
    if (g_exclusive && videoUp()) {
      SDL_Window* w = SDL_GetKeyboardFocus();
      if (!w) w = SDL_GetMouseFocus();
      if (w) {
        SDL_SetWindowGrab(w, SDL_TRUE);
        SDL_ShowCursor(SDL_DISABLE);
        g_grabbed = w;
      }
    }
  }
  return r;
}

void unacquireMouse() {
  g_mouseDevice = Device{};
  releaseGrab();
}

Result readMouse(MouseState& state) {
  const Result r = readable(g_mouseDevice);
  if (r != S_OK) {
    state = MouseState{};
    g_mouse.dx = g_mouse.dy = g_mouse.wheel = 0;
    if (r == DIERR_INPUTLOST) releaseGrab();
    return r;
  }
  // As for the keys: the changes in order up to the first button that would change a second time.
  bool changed[4] = {};
  while (!g_buttonChanges.empty() && !changed[g_buttonChanges.front().button]) {
    const ButtonChange c = g_buttonChanges.front();
    g_buttonChanges.pop_front();
    changed[c.button] = true;
    g_mouse.buttons[c.button] = c.down ? 0x80 : 0;
  }
  state = g_mouse;
  g_mouse.dx = g_mouse.dy = g_mouse.wheel = 0;
  return S_OK;
}

void setInputFocus(bool focused) {
  g_focus = focused;
  if (focused) return;
  clearInputState();
  for (Device* d : {&g_keyboard, &g_mouseDevice})
    if (d->acquired) d->lost = true;
  releaseGrab();
}

bool hasInputFocus() { return g_focus; }

void clearInputState() {
  std::memset(g_keys, 0, sizeof g_keys);
  std::memset(g_down, 0, sizeof g_down);
  g_changes.clear();
  g_mouse = MouseState{};
  g_buttonChanges.clear();
  std::memset(g_buttonDown, 0, sizeof g_buttonDown);
}

void applyInputEvent(const SDL_Event& e) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      if (uint8_t dik = dikFromScancode(e.key.keysym.scancode)) changeKey(dik, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      g_mouse.dx += e.motion.xrel;
      g_mouse.dy += e.motion.yrel;
      break;
    case SDL_MOUSEWHEEL: g_mouse.wheel += e.wheel.y * 120; break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int i = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1
            : e.button.button == SDL_BUTTON_MIDDLE ? 2 : e.button.button == SDL_BUTTON_X1 ? 3 : -1;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (i < 0 || g_buttonDown[i] == down) break;
      if (down && g_buttonChanges.size() >= kMaxChanges) break;  // its release is then dropped as well
      g_buttonDown[i] = down;
      g_buttonChanges.push_back(ButtonChange{i, down});
      break;
    }
    default: break;
  }
}

uint32_t doubleClickTime() { return 500; }

bool isKeyToggled(uint8_t key) {
  const SDL_Keymod mod = SDL_GetModState();
  switch (key) {
    case DIK_CAPITAL: return (mod & KMOD_CAPS) != 0;
    case DIK_NUMLOCK: return (mod & KMOD_NUM) != 0;
    case DIK_SCROLL: return (mod & KMOD_SCROLL) != 0;
    default: return false;
  }
}

namespace {
std::string& layoutName() {
  static std::string name = "00000409";
  return name;
}
}  // namespace

const std::string& keyboardLayoutName() { return layoutName(); }
void setKeyboardLayoutName(const std::string& name) { layoutName() = name; }

}  // namespace plat
