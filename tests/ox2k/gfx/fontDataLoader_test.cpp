// Font ini files: the general keys, the texture and its formats, glyphs and kerning pairs.
#include "font_fixture.h"
#include "platform/pixel_formats.h"

namespace gfx_test {
namespace {

// Glyph lines read as hex code = left top width height offsetBefore extraAdvance, so "41 = 1 2 5 9
// -1 0.5" gives A the rectangle (1, 2, 5, 9), an offset of −1 and 0.5 extra advance; 10041 does
// not fit a 16-bit character and 410 is the Cyrillic A.
TEST_F(FontTest, IniGivesTextureSpacingUnderlineAndGlyphs) {
  make();
  const std::string path = writeFont("f",
                                     "CharSpacing = 1.5\nUnderlineDY = 7\nUnderlineThickness = 2\n"
                                     "UnderlineColor = ff00ff00\n",
                                     "41 = 1 2 5 9 -1 0.5\n42 = 10 0 6 12 0 0\n10041 = 0 0 30 40 0 0\n"
                                     "410 = 20 20 8 11 0 0\n");
  aFontDataLoaderINI data;
  data.load(path);
  EXPECT_EQ(data.getTexture().getWidth(), 64);
  // The fixture writes "8888 8888" by default, so A8R8G8B8 is expected whichever colour depth the
  // graph server runs in.
  EXPECT_EQ(data.getTexture().getFormat(), plat::D3DFMT_A8R8G8B8);
  EXPECT_FLOAT_EQ(data.getCharSpacing(), 1.5f);
  EXPECT_FLOAT_EQ(data.getUnderlineOffset(), 7.0f);
  EXPECT_FLOAT_EQ(data.getUnderlineThickness(), 2.0f);
  EXPECT_EQ(data.getUnderlineColor(), 0xFF00FF00u);
  EXPECT_FLOAT_EQ(data.getFontHeight(), 12.0f);  // tallest glyph; 0x10041 is skipped

  const aFontGlyph& a = data.getChar(L'A');
  EXPECT_EQ(a.rect, aRect(1, 2, 5, 9));
  EXPECT_FLOAT_EQ(a.offsetBefore, -1.0f);
  EXPECT_FLOAT_EQ(a.extraAdvance, 0.5f);
  EXPECT_TRUE(data.has(0x410));
  // Three glyphs remain, for 41, 42 and 410; the line for 10041 adds nothing.
  EXPECT_EQ(data.glyphs().size(), 3u);
  EXPECT_FALSE(data.has(L'Z'));
  // Asking for a character with no glyph returns an empty glyph and does not fail.
  EXPECT_EQ(data.getChar(L'Z').rect, aRect());
  EXPECT_FALSE(data.has(wchar_t(0x10041)));
  // A zero count shows that both format codes were read without complaint.
  EXPECT_EQ(log->countLines("aFont. Unknown texture format: " + path), 0u);
}

TEST_F(FontTest, MissingOptionalKeysGiveDefaults) {
  make();
  aFontDataLoaderINI data;
  data.load(writeFont("f", "", "41 = 0 0 4 8 0 0\n"));
  EXPECT_FLOAT_EQ(data.getCharSpacing(), 0.0f);
  EXPECT_FLOAT_EQ(data.getUnderlineOffset(), 0.0f);
  // Without the keys, the underline is 1 pixel thick and opaque white.
  EXPECT_FLOAT_EQ(data.getUnderlineThickness(), 1.0f);
  EXPECT_EQ(data.getUnderlineColor(), 0xFFFFFFFFu);
}

TEST_F(FontTest, FormatCodesAreDecimalAndOthersAreLogged) {
  make(kWidth, kHeight, false, false);  // 16-bit mode: the first code is in force
  struct Case {
    const char* formats;
    int32_t format;  // in force
    bool logged;
  };
  // "0565" still reads as 565, which shows the codes are decimal. "21" matches no format, so the
  // format is 0 and a line is logged. "8888 DXT5" keeps 8888 in 16-bit mode but still logs, so the
  // code that is not in force is checked as well.
  const Case cases[] = {
      {"565 8888", plat::D3DFMT_R5G6B5, false},    {"0565 8888", plat::D3DFMT_R5G6B5, false},
      {"1555 8888", plat::D3DFMT_A1R5G5B5, false}, {"4444 8888", plat::D3DFMT_A4R4G4B4, false},
      {"8888 8888", plat::D3DFMT_A8R8G8B8, false}, {"21 8888", 0, true},
      {"8888 DXT5", plat::D3DFMT_A8R8G8B8, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.formats);
    const std::string path = writeFont("f" + std::to_string(n++), "", "41 = 0 0 4 8 0 0\n", "", c.formats);
    aFontDataLoaderINI data;
    data.load(path);
    EXPECT_EQ(data.getTexture().getFormat(), c.format);
    EXPECT_EQ(log->hasLine("aFont. Unknown texture format: " + path), c.logged);
    EXPECT_FLOAT_EQ(data.getFontHeight(), 8.0f);  // the font loads anyway
  }
}

TEST_F(FontTest, KerningNeedsTheSecondCharactersGlyph) {
  make();
  aFontDataLoaderINI data;
  data.load(writeFont("f", "", "41 = 0 0 4 8 0 0\n56 = 0 0 4 8 0 0\n",
                      "1 = 41 56 -1.5\n2 = 56 41 -0.5\n3 = 41 5A -3\n4 = 41 41\n5 = 10041 41 -9\n"));
  EXPECT_FLOAT_EQ(data.getChar(L'V').kerningAfter(L'A'), -1.5f);
  EXPECT_FLOAT_EQ(data.getChar(L'A').kerningAfter(L'V'), -0.5f);
  EXPECT_FALSE(data.has(L'Z'));                                   // 5A has no glyph: nothing made
  // The unreadable amount stays 0, and the code past 16 bits does not stand for A.
  EXPECT_FLOAT_EQ(data.getChar(L'A').kerningAfter(L'A'), 0.0f);
  // A's glyph ends up with two kerning entries, one of them the 56 → 41 pair.
  EXPECT_EQ(data.getChar(L'A').kerning.size(), 2u);
}

TEST_F(FontTest, UnreadableGlyphValuesStayZero) {
  make();
  aFontDataLoaderINI data;
  // In "41 = 3 4 x" the reading stops at x and the remaining values stay 0. The key "zz" is not
  // hex, so that line adds no glyph.
  data.load(writeFont("f", "", "41 = 3 4 x\n42 = 1 1 -5 -6 0 0\nzz = 0 0 9 9 0 0\n"));
  EXPECT_EQ(data.getChar(L'A').rect, aRect(3, 4, 0, 0));
  EXPECT_EQ(data.getChar(L'B').rect, aRect(1, 1, 0, 0));  // negative sizes give an empty glyph
  EXPECT_EQ(data.glyphs().size(), 2u);
  // Both glyphs that remain are 0 high, so the font height is 0.
  EXPECT_FLOAT_EQ(data.getFontHeight(), 0.0f);
}

// The format and texture lines that follow name no real cause: a line names the missing file first.
TEST_F(FontTest, MissingIniGivesAnEmptyDescription) {
  make();
  aFontDataLoaderINI data;
  data.load(dir.file("none.ini"));
  EXPECT_TRUE(data.glyphs().empty());
  EXPECT_FALSE(data.getTexture().hasTexture());
  EXPECT_FLOAT_EQ(data.getFontHeight(), 0.0f);
  EXPECT_TRUE(log->hasLine("aFont. Font description not found: " + dir.file("none.ini"))) << log->text();
  EXPECT_TRUE(log->hasLine("aFont. Unknown texture format: " + dir.file("none.ini")));
  // The missing file is reported once, even though the format line follows it.
  EXPECT_EQ(log->countLines("aFont. Font description not found: " + dir.file("none.ini")), 1u);
}

}  // namespace
}  // namespace gfx_test
