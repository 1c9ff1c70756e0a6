// Bitmap fonts: measuring and drawing text glyph by glyph from a font's glyph texture.
//
// Model
// - An aFont is one use of a font description (aFontDataLoader): its own size (scale), colour and
//   rotation. Descriptions are shared: every aFont loaded from the same file while another one lives
//   uses the same description and texture; copies of an aFont share it too.
// - Text runs from the pen position along the text direction (cos, −sin) of the font's angle: a positive
//   angle turns the text counter-clockwise on the screen. Each glyph is drawn through aImage::draw with
//   its top-left corner at the pen, scaled by the font's scale and turned with the text.
// - A font whose description defines an underline (a non-zero underline offset) underlines the glyph
//   after each "_"; the "_" itself is neither drawn nor measured. Underlines are filled quadrilaterals
//   drawn by one process-wide aGDI, made by the first font that loads.
// - Byte strings are Windows-1251 text, converted to wide strings first.
// Failure: a file whose extension is not exactly "ini" gives a font without description, which measures
// (0, 0), draws nothing and fails the engine assertion in its getters. Characters without glyphs are
// skipped when measuring and drawing. Main thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "ox2k/gfx/a_fontDataLoader.h"
#include "platform/render_types.h"

class aGDI;

class aFont {
 public:
  // drawText flags; they combine. Right wins over centre, bottom over vertical centre.
  enum DrawFlags : int32_t {
    AlignCenter = 0x1,
    AlignRight = 0x2,
    AlignVCenter = 0x4,
    AlignBottom = 0x8,
    WholePixels = 0x10,  // glyphs at rounded positions
  };

  // A font without description (see load).
  aFont();
  explicit aFont(const std::string& path);

  // Makes the shared underline drawer when there is none; takes the description of an ini file (shared
  // with the live fonts of the same path); then reset. Any other extension leaves the font without
  // description; an ini that cannot be read gives a description without glyphs (logged by its reader).
  void load(const std::string& path);
  // Size and scale 1, colour 0xFFFFFFFF, angle 0; spacing and underline from the description.
  void reset();
  // size ≥ 0 is the scale; −h asks for glyphs h pixels high (scale h / font height). Without a font
  // height (no description or no glyphs) a negative size leaves the scale unchanged.
  void setSize(float size);
  float getSize() const { return m_size; }
  float getScale() const { return m_scale; }
  // Radians, counter-clockwise on the screen.
  void setAngle(float radians);
  float getAngle() const { return m_angle; }

  // (width, height) of the text in screen pixels; (0, 0) without description.
  plat::Vec2 getTextSize(const std::wstring& text) const;
  plat::Vec2 getTextSizeAnsi(const std::string& text) const;
  // Draws the text from (x, y) with the flags (DrawFlags); nothing without description.
  void drawText(float x, float y, const std::wstring& text, int32_t flags = 0) const;
  void drawTextAnsi(float x, float y, const std::string& text, int32_t flags = 0) const;
  // A null text draws nothing.
  void drawCString(float x, float y, const char* text, int32_t flags = 0) const;

  // The glyph texture, the font height (texture pixels) and a glyph's rectangle (empty for characters
  // without glyph). Without description the engine assertion fails ("loader").
  const aImage& getImage() const;
  float getFontHeight() const;
  aRect getCharRect(wchar_t code) const;

  // The description; null without one.
  const aFontDataLoader* getLoader() const { return m_loader.get(); }
  float getCharSpacing() const { return m_charSpacing; }
  bool hasUnderline() const { return m_underlineOffset != 0.0f; }

  // trunc(v + 0.5) as a 16-bit pixel coordinate, clamped to the 16-bit range (0 for NaN).
  static int16_t wholePixel(float v);
  // The four corners, in drawing order around it, of the underline from the pen position start to end
  // of a text turned by the angle with that cosine and sine: offset below the text's top, thickness high,
  // reaching half a pixel past both ends.
  static void underlineQuad(const plat::Vec2& start, const plat::Vec2& end, float cosA, float sinA, float offset,
                            float thickness, plat::Vec2 corners[4]);
  // The shared underline drawer; null until a font has loaded. Made again when the application's graph
  // server is not the one it was made with.
  static aGDI* underlineDrawer();

  uint32_t color = 0xFFFFFFFF;  // ARGB text colour

 private:
  std::shared_ptr<aFontDataLoader> m_loader;
  float m_size = 1.0f;
  float m_angle = 0.0f;
  float m_charSpacing = 0.0f;
  float m_scale = 1.0f;
  float m_underlineOffset = 0.0f;
  float m_underlineThickness = 1.0f;
  uint32_t m_underlineColor = 0xFFFFFFFF;
  float m_cos = 1.0f;
  float m_sin = 0.0f;
};
