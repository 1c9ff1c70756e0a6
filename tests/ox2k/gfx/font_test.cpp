// Fonts: loading, sizes, measuring, drawing with alignment, rotation and whole pixels, underlines and the
// byte-string forms.
#include <cmath>

#include "font_fixture.h"

namespace gfx_test {
namespace {

// The float nearest a quarter turn, in radians, for setAngle.
constexpr float kHalfPi = 1.5707964f;

// A 4 × 8, B 6 × 8 (1 before it), W 20 × 8, A after it gets 0.5 more; kerning A → B −1; spacing 2.
constexpr const char* kGlyphs = "41 = 0 0 4 8 0 0.5\n42 = 0 0 6 8 1 0\n57 = 0 0 20 8 0 0\n410 = 0 0 5 8 0 0\n";

TEST_F(FontTest, OnlyAnIniExtensionGivesADescription) {
  make();
  writeFont("f", "", kGlyphs);
  // Only the lowercase ".ini" extension makes a description, so "f.INI", "f.fnt" and a bare "f"
  // leave the font with no loader and every measurement 0.
  for (const char* name : {"f.INI", "f.fnt", "f"}) {
    SCOPED_TRACE(name);
    aFont font(dir.file(name));
    EXPECT_EQ(font.getLoader(), nullptr);
    EXPECT_FLOAT_EQ(font.getTextSize(L"AB").x, 0.0f);
    EXPECT_FLOAT_EQ(font.getTextSize(L"AB").y, 0.0f);
  }
  aFont font(dir.file("f.fnt"));
  begin();
  // With no loader, drawing puts nothing on the frame.
  font.drawText(10, 10, L"AB");
  EXPECT_FALSE(lit(11, 11));
  graph->endScene();

  // The getters that need a description throw aException and log a line that names the getter.
  EXPECT_THROW(font.getImage(), aException);
  EXPECT_TRUE(log->hasLine("aFont::getImage: loader (a_font, line 60)")) << log->text();
  EXPECT_THROW(font.getFontHeight(), aException);
  EXPECT_TRUE(log->hasLine("aFont::getFontHeight: loader (a_font, line 86)"));
  EXPECT_THROW(font.getCharRect(L'A'), aException);
  EXPECT_TRUE(log->hasLine("aFont::getCharRect: loader (a_font, line 88)"));
}

TEST_F(FontTest, AMissingTextureIsLoggedAndDrawsNothing) {
  make();
  const std::string path = dir.file("lost.ini");
  testing_support::writeFile(path, "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = lost.png\n"
                                   "[Charlist]\n41 = 0 0 4 8 0 0\n");
  aFont font(path);
  EXPECT_TRUE(log->contains("lost.png")) << log->text();
  // The glyph table still loads when its texture is missing, so A measures 4 wide.
  EXPECT_FLOAT_EQ(font.getTextSize(L"A").x, 4.0f);  // the description stands without its picture
  begin();
  font.drawText(10, 10, L"A");
  EXPECT_FALSE(lit(11, 11));
  graph->endScene();
}

TEST_F(FontTest, GettersReadTheDescription) {
  make();
  aFont font(writeFont("f", "", kGlyphs));
  EXPECT_EQ(font.getImage().getWidth(), 64);
  EXPECT_FLOAT_EQ(font.getFontHeight(), 8.0f);
  EXPECT_EQ(font.getCharRect(L'B'), aRect(0, 0, 6, 8));
  // A character with no glyph gives an empty rectangle.
  EXPECT_EQ(font.getCharRect(L'Z'), aRect());
}

TEST_F(FontTest, FontsOfOneFileShareTheirDescription) {
  make();
  const std::string path = writeFont("f", "", kGlyphs);
  aFont a(path), b(path);
  // Two fonts opened from one path hold the same loader pointer, and so does a copy.
  EXPECT_EQ(a.getLoader(), b.getLoader());
  aFont c = a;
  EXPECT_EQ(c.getLoader(), a.getLoader());
}

TEST_F(FontTest, SizeIsAScaleOrAPixelHeight) {
  make();
  aFont font(writeFont("tall", "", "41 = 0 0 10 60 0 0\n42 = 0 0 10 20 0 0\n"));
  struct Case {
    float size, scale;
  };
  // A positive size is used as the scale itself. A negative size asks for a pixel height measured
  // against the tallest glyph (60): −30 gives 0.5 and −120 gives 2. Zero gives scale 0. getSize
  // returns the value as it was set.
  for (const Case& c : {Case{-30, 0.5f}, Case{2, 2}, Case{0, 0}, Case{-120, 2}, Case{0.25f, 0.25f}}) {
    font.setSize(c.size);
    EXPECT_FLOAT_EQ(font.getScale(), c.scale) << c.size;
    EXPECT_FLOAT_EQ(font.getSize(), c.size);
  }
  font.reset();
  EXPECT_FLOAT_EQ(font.getScale(), 1.0f);
  EXPECT_FLOAT_EQ(font.getSize(), 1.0f);
}

TEST_F(FontTest, PixelHeightOnAFontWithoutHeightKeepsTheScale) {
  make();
  aFont font(writeFont("empty", "", ""));
  // With no glyphs the font height is 0, so a pixel-height request leaves the earlier scale of 2
  // in place.
  font.setSize(2);
  font.setSize(-30);
  EXPECT_FLOAT_EQ(font.getScale(), 2.0f);
  begin();
  font.drawText(10, 10, L"A", aFont::WholePixels);  // no glyphs: nothing, and no bad position
  graph->endScene();
  aFont none;
  // A font with no loader keeps its default scale of 1.
  none.setSize(-30);
  EXPECT_FLOAT_EQ(none.getScale(), 1.0f);
}

TEST_F(FontTest, MeasuringAddsSpacingBetweenGlyphsOnly) {
  make();
  aFont font(writeFont("f", "CharSpacing = 2", kGlyphs, "1 = 41 42 -1\n"));
  struct Case {
    const wchar_t* text;
    float width;
  };
  // "AB" is A's width 4, then spacing 2, A's extra 0.5, B's width 6, the A → B kerning of −1 and
  // B's offset of 1. "BA" gets no kerning and no extras. An empty string is still 8 high.
  const Case cases[] = {
      {L"", 0},
      {L"A", 4},
      {L"AB", 4 + 2 + 0.5f + 6 + (-1 + 1)},
      {L"BA", 6 + 2 + 4},
      {L"AZB", 4 + 2 + 0.5f + 6 + 1},  // Z has no glyph; B follows Z, so no kerning
      {L"_A", 4},                      // no underline and no glyph: "_" is skipped like Z
  };
  for (const Case& c : cases) {
    const plat::Vec2 size = font.getTextSize(c.text);
    EXPECT_FLOAT_EQ(size.x, c.width) << std::string(c.text, c.text + wcslen(c.text));
    EXPECT_FLOAT_EQ(size.y, 8.0f);
  }
  font.setSize(2);
  // At scale 2, "BA" measures (6 + 2 + 4) × 2 = 24, and the height doubles to 16.
  EXPECT_FLOAT_EQ(font.getTextSize(L"BA").x, 24.0f);
  EXPECT_FLOAT_EQ(font.getTextSize(L"").y, 16.0f);
}

TEST_F(FontTest, UnderscoreIsAGlyphOnlyWithoutUnderline) {
  make();
  const std::string glyphs = "41 = 0 0 4 8 0 0\n5F = 0 0 3 8 0 0\n";
  aFont plain(writeFont("plain", "", glyphs));
  aFont underlined(writeFont("under", "UnderlineDY = 6", glyphs));
  EXPECT_FALSE(plain.hasUnderline());
  EXPECT_TRUE(underlined.hasUnderline());
  // Without underline keys "_" is an ordinary 3-wide glyph: 3 + 4 = 7, with no spacing set. Once
  // UnderlineDY is given, "_" is skipped when measuring, so "_A_A" is 4 + 4.
  EXPECT_FLOAT_EQ(plain.getTextSize(L"_A").x, 7.0f);
  EXPECT_FLOAT_EQ(underlined.getTextSize(L"_A").x, 4.0f);
  EXPECT_FLOAT_EQ(underlined.getTextSize(L"_A_A").x, 8.0f);

  begin();
  plain.drawText(10, 10, L"_A");
  // The plain font draws "_" over x 10..12 and A over 13..16.
  EXPECT_TRUE(lit(11, 12));  // the "_" glyph
  EXPECT_TRUE(lit(14, 12));
  graph->endScene();
}

TEST_F(FontTest, DrawnGlyphsAdvanceByWidthSpacingAndOffsets) {
  make();
  aFont font(writeFont("f", "CharSpacing = 2", "41 = 0 0 4 8 0 0\n42 = 0 0 6 8 0 0\n"));
  font.color = 0xFFFF0000;
  begin();
  font.drawText(10, 10, L"AB");
  // The glyph texture is white, so the first pixel comes out as exactly the text colour.
  EXPECT_EQ(pixel(10, 10), 0xFFFF0000u);
  // A covers x 10..13 and y 10..17. The 2 pixels of spacing leave x 14 and 15 clear. B covers
  // 16..21, and x 22 and y 18 stay clear.
  EXPECT_TRUE(lit(13, 17));
  EXPECT_FALSE(lit(14, 12));
  EXPECT_FALSE(lit(15, 12));
  EXPECT_TRUE(lit(16, 12));
  EXPECT_TRUE(lit(21, 12));
  EXPECT_FALSE(lit(22, 12));
  EXPECT_FALSE(lit(16, 18));
  graph->endScene();
}

TEST_F(FontTest, AlignmentFlagsMoveTheStartUnrotated) {
  make();
  aFont font(writeFont("f", "", kGlyphs));
  struct Case {
    int32_t flags;
    int left, top;  // where the 20 × 8 glyph of W drawn at (32, 24) lands
  };
  // W is 20 × 8. AlignCenter moves it left by half its width (32 − 10 = 22) and AlignRight by its
  // whole width (12), and AlignRight wins when both are set. AlignVCenter moves it up by half its
  // height (20) and AlignBottom by its whole height (16), and AlignBottom wins when both are set.
  const Case cases[] = {
      {0, 32, 24},
      {aFont::AlignCenter, 22, 24},
      {aFont::AlignRight, 12, 24},
      {aFont::AlignRight | aFont::AlignCenter, 12, 24},
      {aFont::AlignVCenter, 32, 20},
      {aFont::AlignBottom, 32, 16},
      {aFont::AlignBottom | aFont::AlignVCenter | aFont::AlignCenter, 22, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    begin();
    font.drawText(32, 24, L"W", c.flags);
    expectArea(c.left, c.top, 20, 8);
    graph->endScene();
  }
}

TEST_F(FontTest, TurnedTextRunsUpAndCentresAlongItsDirection) {
  make();
  aFont font(writeFont("f", "", kGlyphs));
  font.setAngle(kHalfPi);
  begin();
  // Width 20 centred at (20, 30): the text starts 10 pixels below and runs up, its glyph to the right.
  font.drawText(20, 30, L"W", aFont::AlignCenter);
  // The 8-pixel glyph height now lies across x (20..27) and the 20-pixel width runs along y
  // (20..39).
  expectArea(20, 20, 8, 20);
  graph->endScene();
}

TEST_F(FontTest, WholePixelsRoundThePen) {
  make();
  aFont font(writeFont("f", "", kGlyphs));
  begin();
  // With WholePixels, 10.6 rounds to 11 and 10.4 to 10.
  font.drawText(10.6f, 10.4f, L"A", aFont::WholePixels);
  expectArea(11, 10, 4, 8);
  // Both corners are full white, so the glyph sits exactly on pixel boundaries.
  EXPECT_EQ(pixel(11, 10), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(14, 17), 0xFFFFFFFFu);
  graph->endScene();
}

TEST_F(FontTest, WholePixelClampsToSixteenBits) {
  // 0.5 is added and the result truncated toward zero, so −1.7 becomes trunc(−1.2) = −1. Results
  // are clamped to the signed 16-bit range, and NaN gives 0.
  EXPECT_EQ(aFont::wholePixel(10.5f), 11);
  EXPECT_EQ(aFont::wholePixel(10.49f), 10);
  EXPECT_EQ(aFont::wholePixel(-0.7f), 0);  // trunc(-0.2)
  EXPECT_EQ(aFont::wholePixel(-1.7f), -1);
  EXPECT_EQ(aFont::wholePixel(1e9f), 32767);
  EXPECT_EQ(aFont::wholePixel(-1e9f), -32768);
  EXPECT_EQ(aFont::wholePixel(INFINITY), 32767);
  EXPECT_EQ(aFont::wholePixel(NAN), 0);
}

TEST_F(FontTest, ByteStringsAreWindows1251) {
  make();
  aFont font(writeFont("f", "", kGlyphs));
  EXPECT_FLOAT_EQ(font.getTextSizeAnsi("\xC0").x, 5.0f);  // U+0410
  // A's 0.5 extra advance sits between the two glyphs, and no spacing is set.
  EXPECT_FLOAT_EQ(font.getTextSizeAnsi("A\xC0").x, 4 + 0.5f + 5);
  begin();
  font.drawTextAnsi(10, 10, "\xC0");
  // A 5-wide glyph drawn at x 10 covers x 14.
  EXPECT_TRUE(lit(14, 12));
  font.drawCString(30, 10, "\xC0");
  EXPECT_TRUE(lit(34, 12));
  // A null C string draws nothing.
  font.drawCString(40, 30, nullptr);
  EXPECT_FALSE(lit(40, 30));
  graph->endScene();
}

// Underlines 9 below the top, 2 high, blue; A 4 × 8, B 6 × 8, "_" 3 × 8, spacing 2; red text.
class UnderlineTest : public FontTest {
 protected:
  static constexpr uint32_t kBlue = 0xFF0000FF;
  static constexpr uint32_t kRed = 0xFFFF0000;

  void SetUp() override { make(); }

  // The spacing line comes before the general keys; passing "" leaves the spacing at 0.
  std::unique_ptr<aFont> font(const std::string& general, const std::string& spacing = "CharSpacing = 2\n") {
    auto f = std::make_unique<aFont>(writeFont("u", spacing + general,
                                               "41 = 0 0 4 8 0 0\n42 = 0 0 6 8 0 0\n5F = 0 0 3 8 0 0\n"));
    f->color = kRed;
    return f;
  }

  // The colour of the bar's row at x, and whether the rows above and below it stay clear.
  uint32_t bar(int x, int top = 19) {
    // top defaults to 19, which is text drawn at y 10 plus UnderlineDY 9. The bar must fill
    // exactly the rows top and top + 1.
    EXPECT_EQ(pixel(x, top - 1), kBackground) << x;
    EXPECT_EQ(pixel(x, top + 2), kBackground) << x;
    EXPECT_EQ(pixel(x, top), pixel(x, top + 1)) << x;
    return pixel(x, top);
  }
};

TEST_F(UnderlineTest, EachUnderscoreUnderlinesTheNextGlyph) {
  auto f = font("UnderlineDY = 9\nUnderlineThickness = 2\nUnderlineColor = ff0000ff\n");
  struct Case {
    const wchar_t* text;
    uint32_t underA, underB;  // the bar below A (x 12) and below B (x 20)
  };
  // A covers x 10..13 and B covers 16..21, so x 12 lies under A and x 20 under B. An underscore
  // underlines only the glyph that follows it, so "__A" underlines A alone and "_AB" leaves B
  // bare.
  const Case cases[] = {
      {L"_A_B", kBlue, kBlue},
      {L"_AB", kBlue, kBackground},
      {L"__A", kBlue, kBackground},
      {L"AB", kBackground, kBackground},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.text)));
    begin();
    f->drawText(10, 10, c.text);
    EXPECT_EQ(pixel(10, 10), kRed);  // "_" is not drawn and does not move the pen
    EXPECT_EQ(bar(12), c.underA);
    EXPECT_EQ(bar(20), c.underB);
    graph->endScene();
  }
}

TEST_F(UnderlineTest, SpacingIsMeasuredOnceAndDrawnTwice) {
  auto f = font("UnderlineDY = 9\nUnderlineThickness = 2\nUnderlineColor = ff0000ff\n");
  // Measuring skips "_" and adds the spacing once, between A and B.
  EXPECT_FLOAT_EQ(f->getTextSize(L"A_B").x, 4 + 2 + 6);
  begin();
  f->drawText(10, 10, L"A_B");
  EXPECT_EQ(bar(17), kBlue);  // from the pen after A (16) ...
  EXPECT_EQ(bar(23), kBlue);  // ... to the pen after B's own spacing (24)
  EXPECT_EQ(bar(25), kBackground);
  EXPECT_EQ(bar(13), kBackground);
  graph->endScene();
}

TEST_F(UnderlineTest, ColourZeroTakesTheTextColourAndTheOffsetScales) {
  auto f = font("UnderlineDY = 9\nUnderlineThickness = 2\nUnderlineColor = 0\n", "");
  f->setSize(2);
  begin();
  // At scale 2 the offset of 9 becomes 18, so the bar starts at row 28. Colour 0 takes the red
  // text colour, and the underline covers A's 8 columns, x 10..17.
  f->drawText(10, 10, L"_A");  // A is 8 × 16; the bar 18 below the top, still 2 high
  EXPECT_EQ(bar(14, 28), kRed);
  EXPECT_EQ(bar(17, 28), kRed);
  EXPECT_EQ(bar(20, 28), kBackground);
  graph->endScene();
}

TEST_F(UnderlineTest, WithoutUnderlineOffsetTheUnderscoreIsAGlyph) {
  auto f = font("UnderlineThickness = 2\nUnderlineColor = ff0000ff\n");
  begin();
  f->drawText(10, 10, L"_A");
  // With no UnderlineDY there is no underline, so "_" draws over x 10..12, the spacing leaves 13
  // and 14 clear, and A starts at 15.
  EXPECT_EQ(pixel(11, 12), kRed);  // "_" drawn, 3 wide, then A after the spacing
  EXPECT_EQ(pixel(13, 12), kBackground);
  EXPECT_EQ(pixel(15, 12), kRed);
  EXPECT_EQ(bar(12), kBackground);
  graph->endScene();
}

TEST_F(FontTest, UnderlineQuadReachesHalfAPixelPastBothEnds) {
  plat::Vec2 q[4];
  // Start (10, 10) to end (20, 10), then the direction (1, 0), offset 7 and thickness 2. The bar
  // lies 7..9 below the line, at y 17..19, and is stretched half a pixel past each end
  // (9.5..20.5).
  aFont::underlineQuad({10, 10}, {20, 10}, 1, 0, 7, 2, q);
  const float flat[4][2] = {{9.5f, 17}, {20.5f, 17}, {20.5f, 19}, {9.5f, 19}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q[i].x, flat[i][0]) << i;
    EXPECT_FLOAT_EQ(q[i].y, flat[i][1]) << i;
  }
  // Turned a quarter counter-clockwise: the text runs up, the bar lies to its right.
  aFont::underlineQuad({10, 30}, {10, 20}, 0, 1, 7, 2, q);
  const float up[4][2] = {{17, 30.5f}, {17, 19.5f}, {19, 19.5f}, {19, 30.5f}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(q[i].x, up[i][0]) << i;
    EXPECT_FLOAT_EQ(q[i].y, up[i][1]) << i;
  }
}

}  // namespace
}  // namespace gfx_test
