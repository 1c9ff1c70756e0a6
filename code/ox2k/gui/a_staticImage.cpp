/*
 * Implements the static image widget. EndFillProperties reads the colour, the rotation and the
 * normal and disabled images. Each image is copied from the server's image into a holder owned by
 * the widget, together with its source rectangle. DrawSelf stretches either the normal image
 * tinted by Color or, while disabled, the untinted disabled image over the screen rectangle. The
 * static drawing helpers are also used by StaticAnim. Hit testing maps a point to a source pixel
 * and compares its alpha with a threshold.
 */
#include "ox2k/gui/a_staticImage.h"

#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_sprite.h"
#include "ox2k/gui/a_guiServer.h"

namespace GUI {

StaticImage::StaticImage(const std::string& name) : Widget(name) {
  AddProperty("NormalImage", &m_NormalImage);
  AddProperty("NormalRect", &m_NormalRect);
  AddProperty("DisabledImage", &m_DisabledImage);
  AddProperty("DisabledRect", &m_DisabledRect);
  AddProperty("Color", &m_Color);
  AddProperty("RotAngle", &m_RotAngle);
  AddProperty("RotCenter", &m_RotCenter);
  AddProperty("TransparentAlpha", &m_TransparentAlpha);
}

StaticImage::~StaticImage() = default;

void StaticImage::EndFillProperties() {
  Widget::EndFillProperties();
  Server* s = Server::getSingleton();
  // The qualified name picks the parser's GetColor rather than the member of the same name.
  // SetColor also keeps the colour's alpha byte.
  if (m_Color.set) SetColor(GUI::GetColor(m_Color));
  if (m_RotAngle.set) m_rotAngle = GetFloat(m_RotAngle);
  if (m_RotCenter.set) {
    m_rotCenter = GetPoint(m_RotCenter);
    m_rotCenterPtr = &m_rotCenter;
  }
  if (m_NormalImage.set) {
    const aRect rect = GetRect(m_NormalRect);
    // A missing server passes null, which empties the holder and leaves the rectangle empty.
    SetImageHolder(s ? s->GetImage(m_NormalImage.value) : nullptr, m_NormalRect.set ? &rect : nullptr, m_normalImage,
                   m_normalRect);
  }
  if (m_DisabledImage.set) {
    const aRect rect = GetRect(m_DisabledRect);
    SetImageHolder(s ? s->GetImage(m_DisabledImage.value) : nullptr, m_DisabledRect.set ? &rect : nullptr,
                   m_disabledImage, m_disabledRect);
  }
  aRect area = GetAreaRect();
  // A zero area width or height takes the normal source rectangle's size, so a widget with no size
  // shows the image at 1:1.
  if (area.width == 0) area.width = m_normalRect.width;
  if (area.height == 0) area.height = m_normalRect.height;
  if (!(area == GetAreaRect())) SetAreaRect(area);
  // Only the low byte of the scripted number is kept, so 300 gives 44.
  if (m_TransparentAlpha.set) m_transparentAlpha = uint8_t(GetInt(m_TransparentAlpha) & 0xFF);
}

void StaticImage::SetNormalImage(const aImage* image, const aRect* rect) {
  SetImageHolder(image, rect, m_normalImage, m_normalRect);
}

void StaticImage::SetDisabledImage(const aImage* image, const aRect* rect) {
  SetImageHolder(image, rect, m_disabledImage, m_disabledRect);
}

void StaticImage::SetColor(uint32_t argb) {
  m_color[0] = float((argb >> 16) & 0xFF) / 255.0f;
  m_color[1] = float((argb >> 8) & 0xFF) / 255.0f;
  m_color[2] = float(argb & 0xFF) / 255.0f;
  // Alpha comes from the top byte: 0x80FF0000 gives pure red with alpha of about 0.502.
  m_color[3] = float(argb >> 24) / 255.0f;
}

uint32_t StaticImage::GetColor() const {
  return uint32_t(ColorByte(m_color[3])) << 24 | uint32_t(ColorByte(m_color[0])) << 16 |
         uint32_t(ColorByte(m_color[1])) << 8 | ColorByte(m_color[2]);
}

void StaticImage::SetImageHolder(const aImage* image, const aRect* rect, std::unique_ptr<aImage>& holder,
                                 aRect& holderRect) {
  // The image is copied, so the holder owns its own aImage and the argument stays with the caller.
  holder.reset(image ? new aImage(*image) : nullptr);
  // Without a rectangle the whole image becomes the source; without an image the rectangle becomes
  // empty.
  if (rect)
    holderRect = *rect;
  else
    holderRect = image ? aRect(0, 0, image->getWidth(), image->getHeight()) : aRect();
}

void StaticImage::DrawImageStretched(const aImage* image, const aRect& src, const aRect& dest, uint32_t color,
                                     float angle, const Point* center) {
  // Nothing is drawn for a fully transparent colour or an empty source, which also keeps the
  // divisors below from being zero.
  if (!image || (color >> 24) == 0 || src.width == 0 || src.height == 0) return;
  // The scale stretches the source onto the destination: a 32-wide source in a 64-wide rectangle
  // gives 2.
  const plat::Vec2 scale{float(dest.width) / src.width, float(dest.height) / src.height};
  // A rotation centre is passed only when one was given; otherwise null is passed.
  const plat::Vec2 c = center ? plat::Vec2{center->x, center->y} : plat::Vec2{};
  image->draw(float(dest.x), float(dest.y), &src, color, &scale, angle, center ? &c : nullptr);
}

void StaticImage::DrawSpriteStretched(const aSprite* sprite, const aRect& dest, uint32_t color, float angle,
                                      const Point* center) {
  if (!sprite || (color >> 24) == 0) return;
  const uint16_t fw = sprite->getFrameWidth(), fh = sprite->getFrameHeight();
  // A sprite with no frame size draws nothing, which also keeps the divisors below from being
  // zero.
  if (fw == 0 || fh == 0) return;
  const plat::Vec2 scale{float(dest.width) / fw, float(dest.height) / fh};
  const plat::Vec2 c = center ? plat::Vec2{center->x, center->y} : plat::Vec2{};
  sprite->draw(plat::Vec2{float(dest.x), float(dest.y)}, color, &scale, angle, center ? &c : nullptr);
}

void StaticImage::DrawSelf() {
  const aRect dest = GetScreenRect();
  const float angle = m_rotAngle * 3.1415927f / 180.0f;
  const uint32_t a = uint32_t(ColorByte(GetAlpha())) << 24;
  // The disabled image is used only when one was given; otherwise a disabled widget draws its
  // normal image, tinted as usual.
  if (!IsEnabled() && m_disabledImage) {
    DrawImageStretched(m_disabledImage.get(), m_disabledRect, dest, a | 0xFFFFFF, angle, m_rotCenterPtr);
  } else {
    const uint32_t color =
        a | uint32_t(ColorByte(m_color[0])) << 16 | uint32_t(ColorByte(m_color[1])) << 8 | ColorByte(m_color[2]);
    DrawImageStretched(m_normalImage.get(), m_normalRect, dest, color, angle, m_rotCenterPtr);
  }
}

bool StaticImage::IsTransparentAt(int x, int y) const {
  // A rotated image is never reported as transparent, because the pixel mapping below ignores
  // rotation.
  if (m_rotAngle != 0.0f) return false;
  return IsImageTransparentAt(m_normalImage.get(), m_normalRect, GetAreaRect(), x, y, GetAlpha(), m_transparentAlpha);
}

bool StaticImage::IsImageTransparentAt(const aImage* image, const aRect& src, const aRect& area, int x, int y,
                                       float effectiveAlpha, uint8_t threshold) {
  if (!image || area.width == 0 || area.height == 0) return false;
  // The widget-local point is mapped to the source by the size ratio: x 10 in a 64-wide area over
  // a 32-wide source reads pixel 5.
  const int px = x * int(src.width) / int(area.width);
  const int py = y * int(src.height) / int(area.height);
  const uint32_t alpha = image->getPixel(px, py) >> 24;
  // The pixel's alpha is scaled by the widget's alpha. A pixel alpha of 200 at 0.5 gives 100,
  // which counts as transparent under a threshold of 128.
  const uint32_t effective = uint32_t(float(alpha) * effectiveAlpha);
  return effective < threshold;
}

}  // namespace GUI
