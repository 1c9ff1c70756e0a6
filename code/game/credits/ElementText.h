// A text element: a text of the process-wide text tables (empty group) in a font of the script's
// [Fonts], drawn unrotated with its top-left corner at the element's position.
// Parameters: Font (a [Fonts] name), FontSize (the font's size value, 1.0: a scale when positive, a pixel
// height when negative). The font belongs to the server and is shared: each draw and measure sets its
// size and colour first.
// Failure: a Font that names no font is logged ("UC: font '%s' not found!"); the element then measures
// 0 × 0 and draws nothing. A missing text id is logged by the text tables and shows an empty text.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "game/credits/ElementBase.h"

class aFont;

namespace UC {

using FontMap = std::map<std::string, std::unique_ptr<aFont>>;

class ElementText : public ElementBase {
 public:
  explicit ElementText(const FontMap* fonts) : m_fonts(fonts) {}

  void Load(const std::string& value, const ElementParams& params) override;
  plat::Vec2 GetSize() const override;
  void Render() override;

  const std::wstring& GetText() const { return m_text; }
  const aFont* GetFont() const { return m_font; }
  float GetFontSize() const { return m_fontSize; }

 protected:
  // The text's size at FontSize; 0 × 0 without font.
  plat::Vec2 TextSize() const;
  // Draws the text at (x, y) in that colour at FontSize; nothing without font.
  void DrawText(float x, float y, uint32_t color) const;

  aFont* m_font = nullptr;
  std::wstring m_text;
  float m_fontSize = 1.0f;
  const FontMap* m_fonts;
};

}  // namespace UC
