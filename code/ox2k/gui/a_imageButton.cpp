/*
 * Builds an image button's face from script properties and draws it. EndFillProperties first
 * slices the Image property into state glyphs, then lets each explicit state image replace its
 * slice, and fills a zero width or height from the normal rect. DrawFace picks one state, or a
 * cross-fade of two, each frame, and the hit test reads the normal image's pixels.
 */
#include "ox2k/gui/a_imageButton.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_staticImage.h"
#include "ox2k/util/a_caseless.h"

namespace GUI {

ImageButton::ImageButton(const std::string& name) : ButtonBase(name) {
  AddProperty("Image", &m_Image);
  AddProperty("ImageRect", &m_ImageRect);
  AddProperty("Layout", &m_Layout);
  AddProperty("GlyphCount", &m_GlyphCount);
  AddProperty("NormalImage", &m_NormalImage);
  AddProperty("DisabledImage", &m_DisabledImage);
  AddProperty("HoverImage", &m_HoverImage);
  AddProperty("PushedImage", &m_PushedImage);
  AddProperty("NormalRect", &m_NormalRect);
  AddProperty("DisabledRect", &m_DisabledRect);
  AddProperty("HoverRect", &m_HoverRect);
  AddProperty("PushedRect", &m_PushedRect);
  AddProperty("RotAngle", &m_RotAngle);
  AddProperty("RotCenter", &m_RotCenter);
  AddProperty("TransparentAlpha", &m_TransparentAlpha);
}

ImageButton::~ImageButton() = default;

void ImageButton::SetStateImage(State state, const aImage* image, const aRect* rect) {
  StaticImage::SetImageHolder(image, rect, m_images[state], m_rects[state]);
}

// Cuts the area (ImageRect, else the whole image) into equal strips along the layout and hands
// them out in the order Normal, Pushed, Hover, Disabled, which is not the State order. Example: a
// vertical 64-pixel area with 4 glyphs gives 16-pixel strips, and the second one, at y + 16,
// becomes Pushed.
void ImageButton::SliceImage() {
  Server* s = Server::getSingleton();
  const aImage* image = s ? s->GetImage(m_Image.value) : nullptr;
  aRect area;
  if (m_ImageRect.set)
    area = GetRect(m_ImageRect);
  else if (image)
    area = aRect(0, 0, image->getWidth(), image->getHeight());
  // Vertical unless Layout says horizontal; an unknown word is logged and leaves it vertical.
  bool horizontal = false;
  if (m_Layout.set) {
    if (ox2k::caselessEqual(m_Layout.value, "horizontal"))
      horizontal = true;
    else if (!ox2k::caselessEqual(m_Layout.value, "vertical"))
      a_log("ImageButton::EndFillProperties - invalid layout type '%s'", m_Layout.value.c_str());
  }
  // Integer division: with more than 4 glyphs the strips still shrink by count but only the first
  // four are used; with fewer, the states past count keep what they had.
  int32_t count = m_GlyphCount.set ? GetInt(m_GlyphCount) : 4;
  if (count < 1) count = 1;  // a count of 0 would divide by zero
  aRect glyph = area;
  if (horizontal)
    glyph.width = uint16_t(area.width / count);
  else
    glyph.height = uint16_t(area.height / count);
  static const State order[4] = {Normal, Pushed, Hover, Disabled};
  for (int32_t i = 0; i < count && i < 4; ++i) {
    aRect r = glyph;
    if (horizontal)
      r.x = int16_t(area.x + i * glyph.width);
    else
      r.y = int16_t(area.y + i * glyph.height);
    SetStateImage(order[i], image, &r);
  }
}

void ImageButton::EndFillProperties() {
  ButtonBase::EndFillProperties();
  Server* s = Server::getSingleton();
  // Slicing comes first so that an explicit NormalImage and the like below replaces its slice.
  if (m_Image.set) SliceImage();
  const struct {
    State state;
    Property* image;
    Property* rect;
  } keys[4] = {{Normal, &m_NormalImage, &m_NormalRect},
               {Disabled, &m_DisabledImage, &m_DisabledRect},
               {Hover, &m_HoverImage, &m_HoverRect},
               {Pushed, &m_PushedImage, &m_PushedRect}};
  for (const auto& k : keys) {
    if (!k.image->set) continue;
    // The rect is read even when unset but passed only when set, so an unset rect means the whole
    // image.
    const aRect rect = GetRect(*k.rect);
    SetStateImage(k.state, s ? s->GetImage(k.image->value) : nullptr, k.rect->set ? &rect : nullptr);
  }
  aRect area = GetAreaRect();
  // A script that gives no size takes the normal state's source size; e.g. a 0 × 0 area with a 48
  // × 16 normal rect becomes 48 × 16.
  if (area.width == 0) area.width = m_rects[Normal].width;
  if (area.height == 0) area.height = m_rects[Normal].height;
  if (!(area == GetAreaRect())) SetAreaRect(area);
  if (m_RotAngle.set) m_rotAngle = GetFloat(m_RotAngle);
  if (m_RotCenter.set) {
    m_rotCenter = GetPoint(m_RotCenter);
    // Drawing passes this pointer, which stays null until RotCenter is set.
    m_rotCenterPtr = &m_rotCenter;
  }
  if (m_TransparentAlpha.set) m_transparentAlpha = GetInt(m_TransparentAlpha);
}

void ImageButton::DrawFace(const aRect& dest) {
  const uint32_t a = ColorByte(GetAlpha());
  // Degrees to radians: 90 gives about 1.571.
  const float angle = m_rotAngle * 3.1415927f / 180.0f;
  auto draw = [&](State state, uint32_t alpha) {
    StaticImage::DrawImageStretched(m_images[state].get(), m_rects[state], dest, alpha << 24 | 0xFFFFFF, angle,
                                    m_rotCenterPtr);
  };
  // First match wins: a disabled or pushed state without its own image falls through to the later
  // cases.
  if (!IsEnabled() && m_images[Disabled]) {
    draw(Disabled, a);
  } else if (IsPushed() && m_images[Pushed]) {
    draw(Pushed, a);
  } else if (GetFadeInTime() != 0.0f || GetFadeOutTime() != 0.0f) {
    draw(Normal, a);
    draw(Hover, uint32_t(float(a) * GetHoverFade()));
  } else if (GetHoverFade() == 1.0f && m_images[Hover]) {
    draw(Hover, a);
  } else {
    draw(Normal, a);
  }
}

void ImageButton::DrawSelf() {
  DrawFace(GetScreenRect());
  // The base class draws after the face, so its text lands on top.
  ButtonBase::DrawSelf();
}

bool ImageButton::IsTransparentAt(int x, int y) const {
  // A rotated button counts every point as solid; otherwise the threshold is the low byte of
  // TransparentAlpha.
  if (m_rotAngle != 0.0f) return false;
  return StaticImage::IsImageTransparentAt(m_images[Normal].get(), m_rects[Normal], GetAreaRect(), x, y, GetAlpha(),
                                           uint8_t(m_transparentAlpha & 0xFF));
}

}  // namespace GUI
