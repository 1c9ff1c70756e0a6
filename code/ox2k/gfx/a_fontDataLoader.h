// Bitmap font descriptions: one glyph texture and, per character, the glyph's rectangle in it with its
// spacing and kerning.
//
// Model
// - aFontDataLoader holds a font's description: the shared texture, the height of the tallest glyph,
//   the extra spacing after each character, the optional underline (offset below the text's top edge,
//   thickness, colour) and the glyphs by 16-bit character code. A glyph keeps its source rectangle, the
//   offset added before it when it follows another character, an extra advance after it, and kerning
//   amounts by the code of the character before it.
// - aFontDataLoaderINI reads the description from a font ini file ("General", "Charlist", optional
//   "KerningPairs"); the texture lies beside the ini file.
// - Loaders are shared by every aFont made from the same file and live as long as one of them.
// Failure: unknown texture format codes are logged and the font loads anyway (format 0 for that mode);
// a texture that cannot be loaded is logged by aImage and draws nothing; glyph and kerning values that
// cannot be read stay 0. Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>

#include "ox2k/gfx/a_image.h"
#include "ox2k/util/a_rect.h"
#include "ox2k/util/a_root.h"

struct aFontGlyph {
  aRect rect;                          // source rectangle in the texture
  float offsetBefore = 0.0f;           // added when the glyph follows another character
  float extraAdvance = 0.0f;           // added after the glyph
  std::map<uint16_t, float> kerning;   // previous character's code -> extra offset

  // The kerning amount after the character prev; 0 without a pair.
  float kerningAfter(wchar_t prev) const;
};

class aFontDataLoader : public aRoot {
 public:
  aFontDataLoader() = default;

  // Reads the description from the file; what cannot be read is logged and left at its default.
  virtual void load(const std::string& path) = 0;

  // The glyph of that code, or the shared empty glyph (zero rectangle, offsets and kerning) when the
  // font has none; has() tells the two apart.
  const aFontGlyph& getChar(wchar_t code) const;
  bool has(wchar_t code) const;

  const aImage& getTexture() const { return m_texture; }
  float getFontHeight() const { return m_fontHeight; }
  float getCharSpacing() const { return m_charSpacing; }
  float getUnderlineOffset() const { return m_underlineOffset; }  // 0: the font has no underline
  float getUnderlineThickness() const { return m_underlineThickness; }
  uint32_t getUnderlineColor() const { return m_underlineColor; }  // 0: the text colour
  const std::map<uint16_t, aFontGlyph>& glyphs() const { return m_glyphs; }

 protected:
  aImage m_texture;
  float m_fontHeight = 0.0f;          // tallest glyph, texture pixels
  float m_charSpacing = 0.0f;         // after each character but the last
  float m_underlineOffset = 0.0f;     // from the text's top edge, texture pixels
  float m_underlineThickness = 1.0f;  // screen pixels, not scaled
  uint32_t m_underlineColor = 0xFFFFFFFF;
  std::map<uint16_t, aFontGlyph> m_glyphs;
};

class aFontDataLoaderINI : public aFontDataLoader {
 public:
  // Texture format codes of the "Format16" and "Format32" keys (decimal: 565, 1555, 4444, 8888); the
  // format number, or -1 for a value that is not a code.
  static int32_t formatFromCode(int32_t code);

  // Reads the ini file: texture, spacing, underline, glyphs and kerning pairs. Logs "aFont. Unknown
  // texture format: %s" (the ini path) for a format value that is not a code; glyph codes of 0x10000
  // and above and kerning pairs whose second character has no glyph are ignored.
  void load(const std::string& path) override;
};
