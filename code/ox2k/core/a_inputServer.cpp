/*
 * Turns the platform's keyboard and mouse readings into per-update key and button states, a
 * game-screen mouse position, double-click records and the cursor the window shows. update reads
 * both devices through readKeyboard and readMouse, which pass raw data to applyKeyboard and
 * applyMouse, the same entry points tests use; it then maps the window's cursor into game
 * coordinates. The timer is reset at the end of each update, so the next readMouse measures the
 * interval between updates for the double-click window. The animated cursor belongs to the
 * application and is built only through the function table s_anim.
 */
#include "ox2k/core/a_inputServer.h"

#include <cstring>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_display.h"
#include "platform/gl_device.h"
#include "platform/window.h"

// Holds empty functions until setCursorAnimOps runs; setCursor tests clone and
// deleteAnimatedCursor tests destroy before calling them.
aInputServer::CursorAnimOps aInputServer::s_anim;

namespace {
// Division rounding toward minus infinity, so that points left of or above the shown frame map to
// negative coordinates however the frame is scaled.
int64_t floorDiv(int64_t a, int64_t b) {
  // C++ division truncates toward zero. For a = -640, b = 1280, q is 0 and the remainder is 0, so
  // q stays 0. For a = -3, b = 2, q is -1 with remainder -1 and opposite signs, so the result is
  // -2. This is why one client pixel left of the frame maps to -1 rather than 0.
  const int64_t q = a / b;
  return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// The cycle is Up → Pressed → Held → Released → Up. Pressed lasts exactly one update. Released (1)
// counts as not down, so a key released and pressed again in consecutive updates goes straight
// back to Pressed.
uint8_t advance(uint8_t state, bool down) {
  const bool wasDown = state >= aInputServer::Pressed;
  if (down) return wasDown ? aInputServer::Held : aInputServer::Pressed;
  return wasDown ? aInputServer::Released : aInputServer::Up;
}
}  // namespace

void aInputServer::setCursorAnimOps(CursorAnimOps ops) { s_anim = std::move(ops); }

aInputServer::aInputServer() {
  aApplication* app = aApplication::get();
  if (app) app->setInputServer(this);
  else a_log("aInputServer. aApplication object not created!");
  acquireKeyboard();
  std::memset(m_keys, 0, sizeof m_keys);
  std::memset(m_rawKeys, 0, sizeof m_rawKeys);
  createMouse(true, true);
  deleteAnimatedCursor();
  m_cursorSource = nullptr;
  askWindowForCursor();
  m_hotX = m_hotY = 0;
}

aInputServer::~aInputServer() {
  // Only unregisters while the application still points at this instance, so destroying a server
  // that was replaced leaves the newer one registered.
  if (aApplication* app = aApplication::get(); app && app->inputServer() == this) app->setInputServer(nullptr);
  deleteAnimatedCursor();
  plat::unacquireKeyboard();
  plat::unacquireMouse();
}

void aInputServer::acquireKeyboard() {
  if (const plat::Result r = plat::acquireKeyboard(); plat::failed(r))
    a_log("aInputServer. Keyboard Acquire failed (%s)", plat::resultName(r));
}

void aInputServer::acquireMouse() {
  if (const plat::Result r = plat::acquireMouse(); plat::failed(r))
    a_log("aInputServer. Mouse Acquire failed (%s)", plat::resultName(r));
}

// The device is released before its access mode changes and acquired again afterwards. m_hasMouse
// is set even if acquiring fails; readMouse re-acquires on a not-acquired result.
void aInputServer::createMouse(bool shared, bool clear) {
  plat::unacquireMouse();
  plat::setMouseExclusive(!shared);
  m_hasMouse = true;
  acquireMouse();
  if (clear) {
    m_mouse = plat::MouseState{};
    std::memset(m_buttons, 0, sizeof m_buttons);
    for (DoubleClick& d : m_doubleClicks) d = DoubleClick{};
  }
  m_mouseShared = shared;
  // The cursor's visibility follows the new access at once, not only at the next mouse move.
  askWindowForCursor();
}

void aInputServer::update() {
  aApplication* app = aApplication::get();
  // While inactive the states stay, but the position still follows the cursor and the timer is
  // still reset.
  if (!app || app->isActive()) {
    readKeyboard();
    readMouse();
  }
  updateMousePos();
  m_timer.reset();
}

void aInputServer::readKeyboard() {
  const plat::Result r = plat::keyboardState(m_rawKeys, m_rawPresses);
  if (plat::failed(r)) {
    a_log("aInputServer. Keyboard GetDeviceState failed (%s)", plat::resultName(r));
    // Zeroed readings make every held key pass through Released to Up in the following updates
    // rather than stick down.
    std::memset(m_rawKeys, 0, sizeof m_rawKeys);
    std::memset(m_rawPresses, 0, sizeof m_rawPresses);
    // Only a lost or unacquired device is re-acquired; any other failure is logged again on every
    // update.
    if (r == plat::DIERR_INPUTLOST || r == plat::DIERR_NOTACQUIRED) acquireKeyboard();
  }
  applyKeyboard(m_rawKeys, m_rawPresses);
}

void aInputServer::readMouse() {
  plat::MouseState raw;
  const plat::Result r = plat::readMouse(raw);
  if (plat::failed(r)) {
    a_log("aInputServer. Mouse GetDeviceState failed (%s)", plat::resultName(r));
    raw = plat::MouseState{};
    if (r == plat::DIERR_INPUTLOST || r == plat::DIERR_NOTACQUIRED) acquireMouse();
  }
  aApplication* app = aApplication::get();
  const aDisplay* gs = app ? app->display() : nullptr;
  // With no display the size is 0 × 0, so no position counts as inside and a new button press is
  // never seen.
  applyMouse(raw, m_timer.getTimeMs(), plat::doubleClickTime(), gs ? gs->screenWidth() : 0,
             gs ? gs->screenHeight() : 0);
}

void aInputServer::applyKeyboard(const uint8_t raw[256], const uint32_t presses[256]) {
  // readKeyboard passes m_rawKeys itself, and the check skips copying a buffer onto itself.
  if (raw != m_rawKeys) std::memcpy(m_rawKeys, raw, sizeof m_rawKeys);
  for (int i = 0; i < 256; ++i) {
    // Bit 0x80 of a key byte marks it down.
    const bool down = (raw[i] & 0x80) != 0;
    if (m_swallowed[i]) {
      // The flag lasts only while the key stays down. The first update reading it up clears the
      // flag, so the next press advances from Up to Pressed.
      m_swallowed[i] = down;
      m_keys[i] = Up;
      m_pressOrder[i] = 0;
      continue;
    }
    m_keys[i] = advance(m_keys[i], down);
    // The press number is taken on the Pressed update, kept through Held, and cleared once the key
    // reads up.
    if (m_keys[i] == Pressed) m_pressOrder[i] = presses ? presses[i] : 0;
    else if (!down) m_pressOrder[i] = 0;
  }
}

void aInputServer::swallowKey(uint8_t key) {
  m_swallowed[key] = true;
  m_keys[key] = Up;
  m_pressOrder[key] = 0;
}

void aInputServer::applyMouse(const plat::MouseState& raw, uint32_t elapsedMs, uint32_t doubleClickMs, int screenW,
                              int screenH) {
  m_mouse = raw;
  // The position is the previous update's; the new one is computed afterwards.
  const int16_t px = int16_t(m_mouseX), py = int16_t(m_mouseY);
  // Example: on a 640 × 480 screen, a previous position of (-1, 100) is outside, so a button going
  // down there stays Up.
  const bool inside = px >= 0 && px < screenW && py >= 0 && py < screenH;
  for (int b = 0; b < 3; ++b) {
    const bool down = (raw.buttons[b] & 0x80) != 0;
    // Releases are always taken, so a button let go outside the screen still passes through
    // Released.
    if (!down || inside) m_buttons[b] = advance(m_buttons[b], down);
    // Outside the game screen a press is not seen; a button already down counts as held, so it does
    // not go down anew every frame.
    else m_buttons[b] = m_buttons[b] >= Pressed ? Held : Up;
  }
  for (int b = 0; b < 3; ++b) {
    DoubleClick& d = m_doubleClicks[b];
    d.clicked = false;
    // Trace with doubleClickMs 500: a press opens a record at elapsed 0. A release 16 ms later
    // sets released and restarts elapsed at 0, so the window counts from the release. The next
    // press within 500 ms at the same position sets clicked. Any cursor movement or timeout
    // returns the record to idle.
    if (d.elapsed >= 0) {
      d.elapsed += int32_t(elapsedMs);
      if (d.elapsed >= int32_t(doubleClickMs) || m_mouseX != d.x || m_mouseY != d.y) {
        d.elapsed = -1;
        d.released = false;
      } else if (d.released && m_buttons[b] == Pressed) {
        d.clicked = true;
        d.elapsed = -1;
        d.released = false;
      } else if (!d.released && m_buttons[b] == Released) {
        d.released = true;
        d.elapsed = 0;
      }
    }
    // This also runs right after a completed double click or a timeout. In a quick run of clicks
    // at one spot, every click after the first therefore reports a double click.
    if (d.elapsed < 0 && m_buttons[b] == Pressed) {
      d.elapsed = 0;
      d.x = m_mouseX;
      d.y = m_mouseY;
    }
  }
}

void aInputServer::updateMousePos() {
  if (!m_hasMouse) {
    // Without a mouse device the position is pinned at 0, 0. Without a display or window it keeps
    // its last value.
    m_mouseX = m_mouseY = 0;
    return;
  }
  aApplication* app = aApplication::get();
  const aDisplay* gs = app ? app->display() : nullptr;
  if (!gs || !app->window()) return;
  int cx = 0, cy = 0, cw = 0, ch = 0;
  plat::cursorPos(app->window(), cx, cy);
  plat::clientSize(app->window(), cw, ch);
  // An empty client area (minimised) keeps the last position.
  clientToGame(cx, cy, cw, ch, gs->screenWidth(), gs->screenHeight(), m_mouseX, m_mouseY);
}

void aInputServer::setMousePos(int x, int y) {
  if (!m_hasMouse) return;
  m_mouseX = x;
  // The stored position lasts only until the next update, whose updateMousePos replaces it with
  // the real cursor mapped back.
  m_mouseY = y;
  aApplication* app = aApplication::get();
  const aDisplay* gs = app ? app->display() : nullptr;
  if (!gs || !app->window()) return;
  int cw = 0, ch = 0, cx = 0, cy = 0;
  plat::clientSize(app->window(), cw, ch);
  if (gameToClient(x, y, cw, ch, gs->screenWidth(), gs->screenHeight(), cx, cy))
    plat::setCursorPos(app->window(), cx, cy);
}

bool aInputServer::clientToGame(int clientX, int clientY, int clientW, int clientH, int screenW, int screenH, int& x,
                                int& y) {
  if (clientW <= 0 || clientH <= 0 || screenW <= 0 || screenH <= 0) return false;
  const plat::Rect shown = plat::fitRect(uint32_t(screenW), uint32_t(screenH), uint32_t(clientW), uint32_t(clientH));
  if (shown.width <= 0 || shown.height <= 0) return false;
  // The product is taken in 64 bits before dividing, so large coordinates cannot overflow and no
  // precision is lost. Example: if fitRect gives x 160 and width 960 for a 640-wide screen, client
  // x 640 gives (480 × 640) / 960 = 320.
  x = int(floorDiv(int64_t(clientX - shown.x) * screenW, shown.width));
  y = int(floorDiv(int64_t(clientY - shown.y) * screenH, shown.height));
  return true;
}

bool aInputServer::gameToClient(int x, int y, int clientW, int clientH, int screenW, int screenH, int& clientX,
                                int& clientY) {
  if (clientW <= 0 || clientH <= 0 || screenW <= 0 || screenH <= 0) return false;
  const plat::Rect shown = plat::fitRect(uint32_t(screenW), uint32_t(screenH), uint32_t(clientW), uint32_t(clientH));
  if (shown.width <= 0 || shown.height <= 0) return false;
  // The inverse of the example above: game x 320 gives 160 + 320 × 960 / 640 = 640.
  clientX = shown.x + int(floorDiv(int64_t(x) * shown.width, screenW));
  clientY = shown.y + int(floorDiv(int64_t(y) * shown.height, screenH));
  return true;
}

bool aInputServer::isAnyKeyPressed() const {
  // Only Pressed counts, not Held, so each press is reported once.
  for (uint8_t k : m_keys)
    if (k == Pressed) return true;
  return false;
}

bool aInputServer::isAnyMouseButtonPressed() const {
  for (uint8_t b : m_buttons)
    if (b == Pressed) return true;
  return false;
}

void aInputServer::setCursor(const aAnim* animation, int16_t hotX, int16_t hotY) {
  aApplication* app = aApplication::get();
  if (!animation) {
    deleteAnimatedCursor();
  } else if (animation != m_cursorSource && app && s_anim.clone) {
    aAnim*& cursor = app->animatedCursor();
    if (cursor) s_anim.assign(*cursor, *animation);
    else cursor = s_anim.clone(*animation);
    if (cursor) s_anim.play(*cursor);
  }
  // The source is recorded even when no copy could be made. A later call with the same animation
  // then makes no new attempt.
  m_cursorSource = animation;
  askWindowForCursor();
  m_hotX = hotX;
  m_hotY = hotY;
}

void aInputServer::setSystemCursor(uint32_t id) {
  deleteAnimatedCursor();
  // Clearing the source makes a later setCursor with the previous animation build a fresh copy.
  m_cursorSource = nullptr;
  if (aApplication* app = aApplication::get()) app->setSystemCursor(id);
  askWindowForCursor();
}

void aInputServer::deleteAnimatedCursor() {
  aApplication* app = aApplication::get();
  if (!app || !app->animatedCursor()) return;
  if (s_anim.destroy) s_anim.destroy(app->animatedCursor());
  // The pointer is cleared even when no destroy function is set.
  app->animatedCursor() = nullptr;
}

void aInputServer::askWindowForCursor() {
  aApplication* app = aApplication::get();
  if (!app || !app->window()) return;
  plat::WindowHandle w = app->window();
  // The message says the mouse moved over the client area, so the window picks its cursor now
  // rather than at the next real move.
  plat::sendMessage(w, plat::WM_SETCURSOR, reinterpret_cast<uintptr_t>(w),
                    intptr_t(plat::HTCLIENT | (plat::WM_MOUSEMOVE << 16)));
}
