/*
 * Implements the animated static widget. EndFillProperties builds the normal and disabled aAnim
 * objects from the scripted image, rectangle, frame grid, rate and start frame, and starts both
 * playing. UpdateSelf advances both animations every tick. DrawSelf stretches the current frame of
 * one of them over the screen rectangle through StaticImage's sprite drawer. A zero area size is
 * filled in from the normal frame's size.
 */
#include "ox2k/gui/a_staticAnim.h"

#include <sstream>

#include "ox2k/gui/a_buttonBase.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_random.h"

namespace GUI {

StaticAnim::StaticAnim(const std::string& name) : Widget(name) {
  AddProperty("AnimType", &m_AnimType);
  AddProperty("NumFrames", &m_NumFrames);
  AddProperty("FrameSize", &m_FrameSize);
  AddProperty("FPS", &m_FPS);
  AddProperty("StartFrame", &m_StartFrame);
  AddProperty("NormalImage", &m_NormalImage);
  AddProperty("NormalRect", &m_NormalRect);
  AddProperty("DisabledImage", &m_DisabledImage);
  AddProperty("DisabledRect", &m_DisabledRect);
  AddProperty("Color", &m_Color);
  AddProperty("RotAngle", &m_RotAngle);
  AddProperty("RotCenter", &m_RotCenter);
}

StaticAnim::~StaticAnim() = default;

int32_t StaticAnim::ParseAnimType(const std::string& text) {
  int32_t flags = aAnim::Loop;
  std::istringstream words(text);
  std::string word;
  // Words past the third are ignored, so in "back pingpong loop noloop" the "noloop" is never
  // read.
  for (int i = 0; i < 3 && words >> word; ++i) {
    if (ox2k::caselessEqual(word, "noloop"))
      flags &= ~aAnim::Loop;
    else if (ox2k::caselessEqual(word, "back"))
      flags |= aAnim::Reverse;
    else if (ox2k::caselessEqual(word, "pingpong"))
      flags |= aAnim::PingPong;
  }
  return flags;
}

void StaticAnim::EndFillProperties() {
  Widget::EndFillProperties();
  const int32_t flags = m_AnimType.set ? ParseAnimType(m_AnimType.value) : aAnim::Loop;
  const float frameTime = GetFrameTime(m_FPS, 40.0f, "StaticAnim::EndFillProperties");
  int32_t count = m_NumFrames.set ? GetInt(m_NumFrames) : 1;
  // Clamping to 1..65535 keeps the uint16_t frame count below from wrapping and keeps the modulo
  // divisor above 0.
  count = count < 1 ? 1 : (count > 0xFFFF ? 0xFFFF : count);
  // Without StartFrame, the start frame is a_rand() modulo the frame count.
  const int32_t start = m_StartFrame.set ? GetInt(m_StartFrame) : a_rand() % count;
  Point cell{1.0f, 1.0f};
  if (m_FrameSize.set) cell = GetPoint(m_FrameSize);
  // Cell sizes below 1 become 0, sizes of 65535 or more become 65535, and 32.7 gives 32.
  const auto toSize = [](float v) { return v >= 1.0f ? (v < 65535.0f ? uint16_t(v) : uint16_t(0xFFFF)) : uint16_t(0); };

  Server* s = Server::getSingleton();
  const auto setUp = [&](aAnim& anim, const Property& image, const Property& rect) {
    const aRect area = GetRect(rect);
    // Passing a null rectangle cuts the grid from the whole image; when there is no server, a null
    // image is passed.
    anim.setFramesFromGrid(s ? s->GetImage(image.value) : nullptr, rect.set ? &area : nullptr, toSize(cell.x),
                           toSize(cell.y), uint16_t(count));
    anim.setDefaultFlags(flags);
    anim.setFrameTime(frameTime);
    // A scripted start outside 0..65535 is clamped before the cast.
    anim.setFrame(uint16_t(start < 0 ? 0 : (start > 0xFFFF ? 0xFFFF : start)));
    anim.play();
  };
  if (m_NormalImage.set) setUp(m_normal, m_NormalImage, m_NormalRect);
  if (m_DisabledImage.set) setUp(m_disabled, m_DisabledImage, m_DisabledRect);

  if (m_Color.set) SplitColor(GetColor(m_Color), m_color);
  if (m_RotAngle.set) m_rotAngle = GetFloat(m_RotAngle);
  if (m_RotCenter.set) {
    m_rotCenter = GetPoint(m_RotCenter);
    m_rotCenterPtr = &m_rotCenter;
  }
  aRect area = GetAreaRect();
  // A zero width or height takes the normal animation's frame size; SetAreaRect is called only
  // when something changed.
  if (area.width == 0) area.width = m_normal.getFrameWidth();
  if (area.height == 0) area.height = m_normal.getFrameHeight();
  if (!(area == GetAreaRect())) SetAreaRect(area);
}

void StaticAnim::UpdateSelf(float dt) {
  Widget::UpdateSelf(dt);
  m_normal.update(dt);
  m_disabled.update(dt);
}

void StaticAnim::DrawSelf() {
  const aRect dest = GetScreenRect();
  const float angle = m_rotAngle * 3.1415927f / 180.0f;
  // The widget's alpha goes into the top byte; the alpha of Color is not used.
  const uint32_t a = uint32_t(ColorByte(GetAlpha())) << 24;
  if (!IsEnabled() && m_disabled.getFrameCount() > 0) {
    // The disabled frame draws in white, untinted by Color.
    StaticImage::DrawSpriteStretched(&m_disabled, dest, a | 0xFFFFFF, angle, m_rotCenterPtr);
  } else if (m_normal.getFrameCount() > 0) {
    const uint32_t color =
        a | uint32_t(ColorByte(m_color[0])) << 16 | uint32_t(ColorByte(m_color[1])) << 8 | ColorByte(m_color[2]);
    StaticImage::DrawSpriteStretched(&m_normal, dest, color, angle, m_rotCenterPtr);
  }
}

}  // namespace GUI
