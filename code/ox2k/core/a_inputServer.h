// Keyboard state per frame: for each DirectInput key code, whether it went down or up in this update or
// stays down or up.
#pragma once
#include <cstdint>

class aInputServer {
 public:
  enum KeyState : uint8_t { Up = 0, Released = 1, Pressed = 2, Held = 3 };

  aInputServer();  // registers in the application
  virtual ~aInputServer();
  aInputServer(const aInputServer&) = delete;
  aInputServer& operator=(const aInputServer&) = delete;

  // Reads the keyboard once per frame; keeps the states while the application is inactive.
  void update();
  uint8_t getKeyState(uint8_t key) const { return m_keys[key]; }
  bool isKeyPressed(uint8_t key) const { return m_keys[key] >= Pressed; }
  bool isAnyKeyPressed() const;
  bool isMouseShared() const { return m_mouseShared; }

  // Advances the states from one reading of the 256 key bytes (bit 7 set = down).
  void applyKeyboard(const uint8_t raw[256]);

 private:
  uint8_t m_keys[256] = {};
  bool m_mouseShared = true;
};
