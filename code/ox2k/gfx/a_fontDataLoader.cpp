/*
 * Reads a font ini into a texture, spacing and underline values and a table of glyphs keyed by
 * 16-bit code, and answers glyph lookups. Codes above 0xFFFF lie outside that table: getChar gives
 * the shared empty glyph, has gives false and kerningAfter gives 0. load reads "General", then
 * "Charlist", then "KerningPairs"; pairs attach only to glyphs already in the table, so the
 * sections must be read in that order.
 */
#include "ox2k/gfx/a_fontDataLoader.h"

#include <algorithm>
#include <cstdio>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "platform/pixel_formats.h"

namespace {

// One default glyph that outlives every loader, so getChar can return a reference for codes the
// font lacks.
const aFontGlyph kEmptyGlyph;

}  // namespace

float aFontGlyph::kerningAfter(wchar_t prev) const {
  // wchar_t can be wider than 16 bits; without this test a code such as 0x10041 would be cut to
  // the key 0x41 and find the wrong pair.
  if (kerning.empty() || uint32_t(prev) > 0xFFFF) return 0.0f;
  const auto it = kerning.find(uint16_t(prev));
  return it == kerning.end() ? 0.0f : it->second;
}

const aFontGlyph& aFontDataLoader::getChar(wchar_t code) const {
  if (uint32_t(code) > 0xFFFF) return kEmptyGlyph;
  const auto it = m_glyphs.find(uint16_t(code));
  return it == m_glyphs.end() ? kEmptyGlyph : it->second;
}

bool aFontDataLoader::has(wchar_t code) const {
  return uint32_t(code) <= 0xFFFF && m_glyphs.count(uint16_t(code)) != 0;
}

int32_t aFontDataLoaderINI::formatFromCode(int32_t code) {
  switch (code) {
    case 565: return plat::D3DFMT_R5G6B5;
    case 1555: return plat::D3DFMT_A1R5G5B5;
    case 4444: return plat::D3DFMT_A4R4G4B4;
    case 8888: return plat::D3DFMT_A8R8G8B8;
    default: return -1;
  }
}

void aFontDataLoaderINI::load(const std::string& path) {
  // Height and underline go back to their defaults before reading, so a reload does not keep
  // values from the previous file; the spacing is always read again below.
  m_fontHeight = 0.0f;
  m_underlineOffset = 0.0f;
  m_underlineThickness = 1.0f;
  m_underlineColor = 0xFFFFFFFF;
  // The lines below name the format and the texture; without the file it is the file that is missing.
  if (!file_exists(path)) a_log("aFont. Font description not found: %s", path.c_str());
  aOptionsFile ini(path);

  ini.SetSection("General");
  // A missing key gives 0, which is not a code, so a file without these keys is also logged as an
  // unknown format.
  int32_t format = formatFromCode(ini.GetInt("Format16", 0));
  int32_t hiColorFormat = formatFromCode(ini.GetInt("Format32", 0));
  if (format < 0 || hiColorFormat < 0) {
    a_log("aFont. Unknown texture format: %s", path.c_str());
    // −1 becomes format 0 for that mode; a valid value for the other mode is kept.
    format = std::max(format, 0);
    hiColorFormat = std::max(hiColorFormat, 0);
  }
  m_texture.load(file_getPath(path) + ini.GetString("Texture", ""), format, hiColorFormat);
  m_charSpacing = ini.GetFloat("CharSpacing", 0.0f);
  m_underlineOffset = ini.GetFloat("UnderlineDY", m_underlineOffset);
  m_underlineThickness = ini.GetFloat("UnderlineThickness", m_underlineThickness);
  if (ini.HasKey("UnderlineColor")) {
    // The current colour is the fallback: a value that does not parse as hex leaves it white.
    unsigned color = m_underlineColor;
    std::sscanf(ini.GetStringC("UnderlineColor", ""), "%x", &color);
    m_underlineColor = color;
  }

  m_glyphs.clear();
  if (ini.SetSection("Charlist")) {
    for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
      unsigned code = 0;
      // Key names are read as hex codes; names that do not parse and codes of 0x10000 or more are
      // skipped.
      if (std::sscanf(ini.GetKeyName().c_str(), "%X", &code) != 1 || code >= 0x10000) continue;
      // operator[] reuses the glyph of a code already read, for example keys "41" and "0041", and
      // the fields the new value leaves out keep their earlier values.
      aFontGlyph& glyph = m_glyphs[uint16_t(code)];
      short x = glyph.rect.x, y = glyph.rect.y, w = short(glyph.rect.width), h = short(glyph.rect.height);
      std::sscanf(ini.GetKeyValue().c_str(), "%hi %hi %hi %hi %f %f", &x, &y, &w, &h, &glyph.offsetBefore,
                  &glyph.extraAdvance);
      // A negative size would read as a huge unsigned one: such a glyph is empty.
      glyph.rect = aRect(x, y, uint16_t(std::max<short>(w, 0)), uint16_t(std::max<short>(h, 0)));
      // The font height is the tallest glyph, after negative heights were turned to 0.
      m_fontHeight = std::max(m_fontHeight, float(glyph.rect.height));
    }
  }

  if (ini.SetSection("KerningPairs")) {
    for (ini.FirstKey(); !ini.IsKeysEnd(); ini.NextKey()) {
      unsigned prev = 0, code = 0;
      float amount = 0.0f;
      std::sscanf(ini.GetKeyValue().c_str(), "%X %X %f", &prev, &code, &amount);
      if (prev > 0xFFFF || code > 0xFFFF) continue;
      const auto it = m_glyphs.find(uint16_t(code));
      // The amount is stored on the second glyph, keyed by the code of the character before it.
      if (it != m_glyphs.end()) it->second.kerning[uint16_t(prev)] = amount;
    }
  }
}
