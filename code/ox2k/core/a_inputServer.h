// The keyboard and the mouse, read once per frame by the main loop.
//
// For every key (indexed by DirectInput key code) and each of the three mouse buttons the server keeps
// a state: 0 up, 1 released in this update, 2 went down in this update, 3 held. It also keeps this
// update's raw readings (key bytes, mouse movement, wheel, button bytes), the mouse position in
// game-screen coordinates, one double-click record per button, whether the mouse is shared (the
// cursor may show) or exclusive, and the cursor: the hot spot and the animation last given to
// setCursor. The animated cursor itself is an aAnim owned by the application (animatedCursor()); the
// server creates, replaces and deletes it.
//
// One instance, made by the application shell after the graph server; it registers in the application
// and unregisters when destroyed. The mouse position is the window's cursor position mapped through
// the rectangle the frame is shown in (scaled with its aspect kept, bars outside the game screen).
// Device failures are logged with the result's name and leave the states of that update up; a lost
// device is acquired again after the failed read. Main thread only.
#pragma once
#include <cstdint>
#include <functional>

#include "ox2k/core/a_timer.h"
#include "platform/keyboard.h"

class aAnim;

class aInputServer {
 public:
  enum KeyState : uint8_t { Up = 0, Released = 1, Pressed = 2, Held = 3 };

  // A button's double-click record: elapsed < 0 = idle; clicked is true in the update in which a
  // double click completed.
  struct DoubleClick {
    bool clicked = false;
    bool released = false;
    int32_t elapsed = -1;
    int32_t x = 0, y = 0;
  };

  // The frame-animation operations the cursor uses on the application's animated cursor: a new copy, a
  // copy assigned over an existing one, start playing, delete. Set once by the frame-animation code;
  // while unset, setCursor with an animation keeps the system cursor.
  struct CursorAnimOps {
    std::function<aAnim*(const aAnim&)> clone;
    std::function<void(aAnim&, const aAnim&)> assign;
    std::function<void(aAnim&)> play;
    std::function<void(aAnim*)> destroy;
  };
  static void setCursorAnimOps(CursorAnimOps ops);

  // Registers in the application (without one logs "aInputServer. aApplication object not created!"),
  // acquires the keyboard, makes a shared mouse, restores the system cursor and a hot spot of 0, 0.
  // A failing device call is logged and start-up goes on.
  aInputServer();
  // Unregisters, deletes the animated cursor and releases both devices.
  virtual ~aInputServer();
  aInputServer(const aInputServer&) = delete;
  aInputServer& operator=(const aInputServer&) = delete;

  // Re-makes the mouse device, shared (non-exclusive) or exclusive (hidden and grabbed), and acquires
  // it; a failed acquire is logged and retried by the next update. clear resets the raw mouse state,
  // the button states and the double-click records.
  void createMouse(bool shared, bool clear);

  // Reads both devices (nothing while the application is inactive, so the states stay), then the mouse
  // position. A failed read is logged, counts as everything up and re-acquires a lost device.
  void update();

  uint8_t getKeyState(uint8_t key) const { return m_keys[key]; }
  bool isKeyPressed(uint8_t key) const { return m_keys[key] >= Pressed; }
  // For a key down, the number of the press it went down with: presses are numbered in the order the
  // keyboard reported them, so keys that went down in the same update can be taken in that order.
  // 0 for a key up, or when the readings came without numbers.
  uint32_t getPressOrder(uint8_t key) const { return m_pressOrder[key]; }
  // The key reads up from now until it is let go; a later press is seen again. A key combination the
  // program acts on itself (Alt+Enter) so reaches nothing else.
  void swallowKey(uint8_t key);
  // Some key went down in this update.
  bool isAnyKeyPressed() const;
  // Button 0 left, 1 right, 2 middle; 0 for other numbers.
  uint8_t getButtonState(int button) const { return button >= 0 && button < 3 ? m_buttons[button] : uint8_t(Up); }
  // Some button went down in this update.
  bool isAnyMouseButtonPressed() const;
  bool isDoubleClick(int button) const { return button >= 0 && button < 3 && m_doubleClicks[button].clicked; }
  const DoubleClick& doubleClick(int button) const { return m_doubleClicks[button < 0 || button > 2 ? 0 : button]; }

  void getMousePos(int& x, int& y) const {
    x = m_mouseX;
    y = m_mouseY;
  }
  // This update's raw movement and wheel (120 a notch).
  void getMouseDelta(int& x, int& y) const {
    x = m_mouse.dx;
    y = m_mouse.dy;
  }
  int getWheelDelta() const { return m_mouse.wheel; }
  // With a mouse device: stores the position and moves the system cursor to the client point that maps
  // to it (nothing is moved while the client area is empty). Without one: nothing.
  void setMousePos(int x, int y);
  bool isMouseShared() const { return m_mouseShared; }
  // A mouse device has been made (createMouse ran).
  bool hasMouse() const { return m_hasMouse; }

  // Subtracted from the mouse position where the animated cursor is drawn.
  void getCursorHotSpot(int16_t& x, int16_t& y) const {
    x = m_hotX;
    y = m_hotY;
  }
  // The animation last given to setCursor (not owned), or null.
  const aAnim* cursorSource() const { return m_cursorSource; }
  // A new animation becomes the application's animated cursor (a playing copy); the same one keeps it
  // and only moves the hot spot; null deletes it so the system cursor shows. The window is asked to
  // set its cursor.
  void setCursor(const aAnim* animation, int16_t hotX, int16_t hotY);
  // Deletes the animated cursor and shows the system cursor of that id.
  void setSystemCursor(uint32_t id);

  // Advance the states from one reading: the 256 key bytes, with the press numbers when known; the
  // mouse with the milliseconds since the previous update, the double-click time and the game screen's
  // size (a button pressed while the last position lies outside it is not seen). update() feeds them
  // from the devices; tests feed their own.
  void applyKeyboard(const uint8_t raw[256], const uint32_t presses[256] = nullptr);
  void applyMouse(const plat::MouseState& raw, uint32_t elapsedMs, uint32_t doubleClickMs, int screenW, int screenH);

  // The game-screen point of a client-area point, through the rectangle a screenW × screenH frame is
  // shown in within a clientW × clientH client area; false (x, y unchanged) when that area is empty.
  static bool clientToGame(int clientX, int clientY, int clientW, int clientH, int screenW, int screenH, int& x,
                           int& y);
  // The client-area point of a game-screen point, the inverse of clientToGame; false when empty.
  static bool gameToClient(int x, int y, int clientW, int clientH, int screenW, int screenH, int& clientX,
                           int& clientY);

 private:
  void acquireKeyboard();
  void acquireMouse();
  void readKeyboard();
  void readMouse();
  void updateMousePos();
  void deleteAnimatedCursor();
  void askWindowForCursor();

  static CursorAnimOps s_anim;

  uint8_t m_keys[256] = {};
  uint8_t m_buttons[3] = {};
  uint8_t m_rawKeys[256] = {};
  uint32_t m_rawPresses[256] = {};
  uint32_t m_pressOrder[256] = {};
  bool m_swallowed[256] = {};
  plat::MouseState m_mouse;
  DoubleClick m_doubleClicks[3];
  bool m_hasMouse = false;
  bool m_mouseShared = true;
  int m_mouseX = 0, m_mouseY = 0;
  int16_t m_hotX = 0, m_hotY = 0;
  const aAnim* m_cursorSource = nullptr;
  aTimer m_timer{aTimer::PerformanceCounter};
};
