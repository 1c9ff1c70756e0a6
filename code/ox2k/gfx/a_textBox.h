// Text boxes: a wide text laid out in a rectangle with a bitmap font.
//
// Model
// - The box breaks its text into lines at carriage returns and line feeds and, with word wrap on a box
//   of fixed width, at blanks (a word longer than the line is cut at the edge). Lines align left,
//   right, centred or to full width (justified: the leftover width spread over the blanks); the block
//   aligns top, bottom or centred.
// - Sizes are in box units: texture pixels of the font times the box's size. A box dimension given as 0
//   is automatic and follows the text plus twice the border.
// - The owner sets the public fields and calls update after changing the text or a setting; update
//   lays out again only when something the layout depends on has changed. Drawing uses the layout as
//   it was last made (cut short where a newer, shorter text ends).
// - The font is not owned: it must outlive the box or be replaced before it goes.
// - Drawing clips glyphs to the box inside its borders (on the unrotated positions) and turns the whole
//   box about one point.
// Failure: without a font, layout and drawing do nothing; a box with wrapping too narrow for the text
// "01" at its size has no lines and shows nothing; text that does not fit a fixed box is cut at its
// edges (isTextFit tells).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/render_types.h"

class aFont;

class aTextBox {
 public:
  enum HorzAlign : int32_t { AlignLeft = 0, AlignRight = 1, AlignCenter = 2, AlignWidth = 3 };
  enum VertAlign : int32_t { AlignTop = 0, AlignBottom = 1, AlignVCenter = 2 };

  // One laid-out line.
  struct Line {
    int32_t first = 0;          // index of its first character
    int32_t count = 0;          // characters
    float width = 0.0f;         // box units
    float blankExtra = 0.0f;    // added after each blank of a justified line; 0 otherwise
  };

  // A dimension of 0 is automatic; the layout is due when the text is not empty.
  explicit aTextBox(const std::wstring& text = std::wstring(), uint16_t width = 0, uint16_t height = 0);

  // Replaces the text; the layout is due.
  void setText(const std::wstring& text);
  const std::wstring& getText() const { return m_text; }
  // Fixed sizes, or 0 for automatic. Nothing changes when each dimension equals the box's or is 0 while
  // already automatic.
  void setSize(uint16_t width, uint16_t height);
  // Inner margins in box units; nothing when unchanged.
  void setBorders(uint16_t horizontal, uint16_t vertical);
  // Lays the text out again when it is due or the font, size, spacings or word wrap changed.
  void update();
  // False when a fixed dimension is smaller than the text plus twice its border.
  bool isTextFit() const;
  // Draws the lines at position (the box's top-left corner), scaled (null: 1, 1) and turned by angle
  // (radians, clockwise) about position + centre × scale (null centre: the box's middle). Nothing
  // without a laid-out font, without lines or at a scale of 0.
  void draw(const plat::Vec2& position, const plat::Vec2* scale = nullptr, float angle = 0.0f,
            const plat::Vec2* center = nullptr) const;

  // Alignment words, compared in lower case; any other word gives 0.
  static int32_t horzAlignFromString(const std::string& word);  // "left" "right" "center" "width"
  static int32_t vertAlignFromString(const std::string& word);  // "top" "bottom" "center"

  float getBoxWidth() const { return m_boxWidth; }
  float getBoxHeight() const { return m_boxHeight; }
  float getTextWidth() const { return m_textWidth; }
  float getTextHeight() const { return m_textHeight; }
  bool isAutoWidth() const { return m_autoWidth; }
  bool isAutoHeight() const { return m_autoHeight; }
  uint16_t getHorzBorder() const { return m_horzBorder; }
  uint16_t getVertBorder() const { return m_vertBorder; }
  const std::vector<Line>& lines() const { return m_lines; }

  // Settings the owner sets directly.
  std::string styleName;
  aFont* font = nullptr;        // not owned
  float size = 1.0f;            // glyph scale
  int32_t horzAlign = AlignLeft;
  int32_t vertAlign = AlignTop;
  float lineSpacing = 0.0f;     // between lines, texture pixels
  float charSpacing = 0.0f;     // between characters, added to the font's
  uint32_t color = 0xFFFFFFFF;  // ARGB
  bool wholePixels = false;     // glyphs at rounded positions
  bool wordWrap = false;        // break at blanks to fit a fixed width

 private:
  void layout();

  std::wstring m_text;
  float m_textWidth = 0.0f;
  float m_textHeight = 0.0f;
  float m_boxWidth = 0.0f;
  float m_boxHeight = 0.0f;
  bool m_autoWidth = true;
  bool m_autoHeight = true;
  uint16_t m_horzBorder = 0;
  uint16_t m_vertBorder = 0;
  std::vector<Line> m_lines;
  // The settings the current layout was made with.
  aFont* m_laidFont = nullptr;
  float m_laidSize = 1.0f;
  float m_laidLineSpacing = 0.0f;
  float m_laidCharSpacing = 0.0f;
  bool m_laidWordWrap = false;
  bool m_dirty = false;
};
