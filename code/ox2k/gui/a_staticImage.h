// Static images: one picture scaled into the widget's area, tinted, optionally turned, with a second
// picture for the disabled state and a hit test that can let transparent pixels through. The widget
// keeps its own image handles (copies share the picture). The drawing helpers are shared with the
// image buttons and the static animation.
#pragma once
#include <cstdint>
#include <memory>

#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_widget.h"

class aImage;
class aSprite;

namespace GUI {

class StaticImage : public Widget {
 public:
  explicit StaticImage(const std::string& name);
  ~StaticImage() override;

  // The widget's properties, then Color, RotAngle, RotCenter, NormalImage/NormalRect,
  // DisabledImage/DisabledRect, a zero width or height from the normal rectangle, TransparentAlpha.
  void EndFillProperties() override;
  const char* GetType() const override { return "StaticImage"; }
  bool IsKindOf(const std::string& className) const override { return className == "StaticImage"; }
  void DrawSelf() override;
  // True where the normal image's pixel, times the effective alpha, is below the threshold; false
  // when turned or without image.
  bool IsTransparentAt(int x, int y) const override;

  // Shows a copy of the image (null: none) with the source rectangle (null: the whole image).
  void SetNormalImage(const aImage* image, const aRect* rect = nullptr);
  void SetDisabledImage(const aImage* image, const aRect* rect = nullptr);
  // Each byte of the ARGB word / 255 into the colour floats.
  void SetColor(uint32_t argb);
  uint32_t GetColor() const;
  void SetRotation(float degrees) { m_rotAngle = degrees; }
  void SetTransparentAlpha(uint8_t threshold) { m_transparentAlpha = threshold; }
  const aImage* GetNormalImage() const { return m_normalImage.get(); }
  const aRect& GetNormalRect() const { return m_normalRect; }

  // Replaces the holder's copy with a new copy of image (null leaves it empty); the rectangle becomes
  // rect, or the whole image.
  static void SetImageHolder(const aImage* image, const aRect* rect, std::unique_ptr<aImage>& holder,
                             aRect& holderRect);
  // Draws the source rectangle scaled into dest; nothing without image, with an empty source or alpha 0.
  static void DrawImageStretched(const aImage* image, const aRect& src, const aRect& dest, uint32_t color, float angle,
                                 const Point* center);
  // True when the image's pixel under the widget point (x, y), scaled from the widget's size to the
  // source size, has alpha × effective alpha below the threshold; false without image or widget size.
  static bool IsImageTransparentAt(const aImage* image, const aRect& src, const aRect& area, int x, int y,
                                   float effectiveAlpha, uint8_t threshold);
  // Draws the sprite's current frame scaled into dest; nothing without sprite, frame size or alpha.
  static void DrawSpriteStretched(const aSprite* sprite, const aRect& dest, uint32_t color, float angle,
                                  const Point* center);

 private:
  std::unique_ptr<aImage> m_normalImage;
  std::unique_ptr<aImage> m_disabledImage;
  aRect m_normalRect;
  aRect m_disabledRect;
  float m_color[4] = {1.0f, 1.0f, 1.0f, 1.0f};  // R, G, B, A
  float m_rotAngle = 0.0f;                      // degrees
  Point m_rotCenter;
  Point* m_rotCenterPtr = nullptr;  // set once RotCenter is given
  uint8_t m_transparentAlpha = 0;
  Property m_NormalImage, m_NormalRect, m_DisabledImage, m_DisabledRect, m_Color, m_RotAngle, m_RotCenter,
      m_TransparentAlpha;
};

}  // namespace GUI
