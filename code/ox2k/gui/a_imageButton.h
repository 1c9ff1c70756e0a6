// Image buttons: a text button whose face is one of four state images (normal, disabled, hover,
// pushed), each the button's own copy of an image with a source rectangle. One script image may be
// sliced into the state glyphs; hovering cross-fades normal and hover when a fade time is set. The hit
// test lets transparent pixels of the normal image through.
// Failure: a missing image name is logged by the server and that state draws nothing; an unknown Layout
// word is logged and taken as vertical; a GlyphCount below 1 slices one glyph.
#pragma once
#include <cstdint>
#include <memory>

#include "ox2k/gui/a_buttonBase.h"

class aImage;

namespace GUI {

class ImageButton : public ButtonBase {
 public:
  enum State { Normal = 0, Disabled = 1, Hover = 2, Pushed = 3 };

  explicit ImageButton(const std::string& name);
  ~ImageButton() override;

  // The text button's properties, then Image (sliced by ImageRect, Layout, GlyphCount), the four state
  // images with their rects, a zero size from the normal rect, RotAngle, RotCenter, TransparentAlpha.
  void EndFillProperties() override;
  const char* GetType() const override { return "ImageButton"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "ImageButton" || ButtonBase::IsKindOf(className);
  }
  // The state image, then the text.
  void DrawSelf() override;
  // False when turned or without normal image; else the normal image's pixel alpha × the effective
  // alpha against the threshold.
  bool IsTransparentAt(int x, int y) const override;

  // Shows a copy of the image (null: none) for the state, with the source rectangle (null: whole image).
  void SetStateImage(State state, const aImage* image, const aRect* rect = nullptr);
  const aImage* GetStateImage(State state) const { return m_images[state].get(); }
  const aRect& GetStateRect(State state) const { return m_rects[state]; }

 protected:
  // The state image scaled into dest (absolute pixels).
  void DrawFace(const aRect& dest);

 private:
  void SliceImage();

  std::unique_ptr<aImage> m_images[4];  // by State
  float m_rotAngle = 0.0f;              // degrees
  Point m_rotCenter;
  Point* m_rotCenterPtr = nullptr;  // set once RotCenter is given
  aRect m_rects[4];
  int32_t m_transparentAlpha = 0;
  Property m_Image, m_ImageRect, m_Layout, m_GlyphCount, m_NormalImage, m_DisabledImage, m_HoverImage, m_PushedImage,
      m_NormalRect, m_DisabledRect, m_HoverRect, m_PushedRect, m_RotAngle, m_RotCenter, m_TransparentAlpha;
};

}  // namespace GUI
