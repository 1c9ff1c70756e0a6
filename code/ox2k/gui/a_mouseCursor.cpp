/*
 * Builds an animated mouse cursor from properties and hands it to the application's input server.
 * EndFillProperties cuts the frames from a named image, and SetActive passes either the animation
 * or the system arrow to the input server. SetHotSpot re-sends the cursor while it is active. On
 * destruction the animation is withdrawn only if the input server still shows this cursor.
 */
#include "ox2k/gui/a_mouseCursor.h"

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_inputServer.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_guiServer.h"

namespace GUI {

namespace {
// Null when there is no application, which callers treat as "do nothing".
aInputServer* inputServer() {
  aApplication* app = aApplication::get();
  return app ? app->inputServer() : nullptr;
}
}  // namespace

MouseCursor::MouseCursor() {
  AddProperty("NumFrames", &m_NumFrames);
  AddProperty("FrameSize", &m_FrameSize);
  AddProperty("FPS", &m_FPS);
  AddProperty("Image", &m_Image);
  AddProperty("ImageRect", &m_ImageRect);
  AddProperty("HotSpot", &m_HotSpot);
  m_anim.setDefaultFlags(aAnim::Loop);
}

MouseCursor::~MouseCursor() {
  if (m_active) {
    aInputServer* input = inputServer();
    // The check on cursorSource leaves alone any other cursor that has taken over since.
    if (input && input->cursorSource() == &m_anim) input->setCursor(nullptr, 0, 0);
  }
}

void MouseCursor::EndFillProperties() {
  const int32_t frames = m_NumFrames.set ? GetInt(m_NumFrames) : 1;
  const float frameTime = GetFrameTime(m_FPS, 40.0f, "MouseCursor::EndFillProperties");
  const Point size = m_FrameSize.set ? GetPoint(m_FrameSize) : Point{1.0f, 1.0f};
  if (m_Image.set) {
    Server* server = Server::getSingleton();
    const aImage* image = server ? server->GetImage(m_Image.value) : nullptr;
    const aRect rect = GetRect(m_ImageRect);
    // Negative frame counts become 0, and frame sizes are truncated to integers. Without a GUI
    // server, the image is null.
    m_anim.setFramesFromGrid(image, m_ImageRect.set ? &rect : nullptr, uint16_t(int32_t(size.x)),
                             uint16_t(int32_t(size.y)), uint16_t(frames < 0 ? 0 : frames));
    m_anim.setFrameTime(frameTime);
    m_anim.play();
  }
  if (m_HotSpot.set) {
    const Point hot = GetPoint(m_HotSpot);
    SetHotSpot(int32_t(hot.x), int32_t(hot.y));
  }
}

void MouseCursor::SetActive(bool on) {
  m_active = on;
  aInputServer* input = inputServer();
  if (!input) return;
  if (!on) {
    // Turning off clears the animated cursor but keeps passing the hot spot.
    input->setCursor(nullptr, int16_t(m_hotX), int16_t(m_hotY));
  } else if (m_anim.getFrameCount() > 0) {
    input->setCursor(&m_anim, int16_t(m_hotX), int16_t(m_hotY));
  } else {
    input->setSystemCursor(aApplication::ArrowCursor);
  }
}

void MouseCursor::SetHotSpot(int32_t x, int32_t y) {
  m_hotX = x;
  m_hotY = y;
  if (m_active) SetActive(true);
}

}  // namespace GUI
