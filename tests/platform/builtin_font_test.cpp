/*
 * Checks the fixed-cell built-in font: measure() sizes text in whole cells times an integer scale,
 * and each printable glyph is a distinct bitmap that lights nothing outside its box, with
 * unprintable bytes shown as '?'.
 */
#include "platform/builtin_font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

namespace bf = plat::builtin_font;

TEST(BuiltinFont, MeasuresByFixedCells) {
  struct Case {
    const char* text;
    int scale;
    int w, h;
  };
  // A cell is 6 × 8 at scale 1. "60.0" is 4 × 6 = 24 wide, and "ab\ncde" is as wide as its longest
  // line (3 × 6 = 18) and two lines high. A lone newline has no width but two lines, while scale 0
  // or empty text measures 0 × 0.
  const Case cases[] = {{"", 1, 0, 0}, {"60.0", 1, 24, 8}, {"ab\ncde", 1, 18, 16}, {"x", 3, 18, 24}, {"\n", 1, 0, 16}, {"x", 0, 0, 0}};
  for (const Case& c : cases) {
    const bf::TextSize s = bf::measure(c.text, c.scale);
    EXPECT_EQ(s.width, c.w) << c.text;
    EXPECT_EQ(s.height, c.h) << c.text;
  }
}

TEST(BuiltinFont, PrintableGlyphsAreDistinctAndStayInTheirBox) {
  std::set<std::vector<bool>> seen;
  for (int c = bf::kFirstChar; c <= bf::kLastChar; ++c) {
    std::vector<bool> bits;
    // Samples one pixel beyond each side of the glyph box, where every pixel must be off, and
    // keeps the whole grid so glyphs can be compared.
    for (int y = -1; y <= bf::kGlyphHeight; ++y)
      for (int x = -1; x <= bf::kGlyphWidth; ++x) {
        const bool on = bf::glyphPixel(static_cast<unsigned char>(c), x, y);
        if (x < 0 || y < 0 || x >= bf::kGlyphWidth || y >= bf::kGlyphHeight) {
          EXPECT_FALSE(on);
        }
        bits.push_back(on);
      }
    // set::insert reports false when two characters share one bitmap.
    EXPECT_TRUE(seen.insert(bits).second) << "glyph of " << char(c) << " repeats another";
    // Only the space may be blank.
    if (c != ' ') {
      EXPECT_NE(std::count(bits.begin(), bits.end(), true), 0) << char(c);
    }
  }
  // Bytes outside printable ASCII show as '?'.
  EXPECT_EQ(bf::displayedChar(0xE9), '?');
  EXPECT_EQ(bf::displayedChar('\t'), '?');
  EXPECT_EQ(bf::displayedChar('~'), '~');
}

}  // namespace
