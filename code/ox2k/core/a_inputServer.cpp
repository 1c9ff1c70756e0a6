#include "ox2k/core/a_inputServer.h"

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"
#include "platform/keyboard.h"

aInputServer::aInputServer() {
  if (aApplication* app = aApplication::get()) app->setInputServer(this);
  else a_log("aInputServer. aApplication object not created!");
}

aInputServer::~aInputServer() {
  if (aApplication* app = aApplication::get(); app && app->inputServer() == this) app->setInputServer(nullptr);
}

void aInputServer::update() {
  aApplication* app = aApplication::get();
  if (app && !app->isActive()) return;
  uint8_t raw[256];
  plat::keyboardState(raw);
  applyKeyboard(raw);
}

void aInputServer::applyKeyboard(const uint8_t raw[256]) {
  for (int i = 0; i < 256; ++i) {
    const bool down = (raw[i] & 0x80) != 0;
    const bool wasDown = m_keys[i] >= Pressed;
    m_keys[i] = down ? (wasDown ? Held : Pressed) : (wasDown ? Released : Up);
  }
}

bool aInputServer::isAnyKeyPressed() const {
  for (uint8_t k : m_keys)
    if (k == Pressed) return true;
  return false;
}
