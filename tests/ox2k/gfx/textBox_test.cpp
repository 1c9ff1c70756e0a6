// Text boxes: line breaks, word wrap, justification, automatic size, borders, fitting, alignment words
// and clipped, aligned, scaled and turned drawing.
#include "font_fixture.h"
#include "ox2k/gfx/a_textBox.h"

namespace gfx_test {
namespace {

constexpr float kHalfPi = 1.5707964f;

class TextBoxTest : public FontTest {
 protected:
  // Every letter and digit 6 × 8 in white; the blank 6 × 8 in black; x is 0 wide and pulls back 2.
  void SetUp() override {
    make();
    font = std::make_unique<aFont>(writeFont(
        "mono", "", mono(L"abcdefghijklmnopqrstuvwyzHW01", 6, 8) + "20 = 32 0 6 8 0 0\n78 = 0 0 0 8 -2 0\n"));
  }

  aTextBox box(const std::wstring& text, uint16_t w = 0, uint16_t h = 0, bool wrap = false) {
    aTextBox b(text, w, h);
    b.font = font.get();
    b.wordWrap = wrap;
    b.update();
    return b;
  }

  struct L {
    int first, count;
    float width, extra;
  };
  static void expectLines(const aTextBox& b, std::initializer_list<L> want) {
    ASSERT_EQ(b.lines().size(), want.size());
    size_t i = 0;
    for (const L& l : want) {
      SCOPED_TRACE(i);
      EXPECT_EQ(b.lines()[i].first, l.first);
      EXPECT_EQ(b.lines()[i].count, l.count);
      EXPECT_FLOAT_EQ(b.lines()[i].width, l.width);
      EXPECT_FLOAT_EQ(b.lines()[i].blankExtra, l.extra);
      ++i;
    }
  }

  std::unique_ptr<aFont> font;
};

TEST_F(TextBoxTest, WordWrapBreaksAtTheLastBlankAndDropsIt) {
  // 56 pixels hold nine characters: "Hello wor" would fit, so the line goes back to "Hello".
  const aTextBox b = box(L"Hello world", 56, 0, true);
  expectLines(b, {{0, 5, 30, 0}, {6, 5, 30, 0}});
  EXPECT_FLOAT_EQ(b.getTextWidth(), 30);
  EXPECT_FLOAT_EQ(b.getTextHeight(), 16);
  EXPECT_FLOAT_EQ(b.getBoxHeight(), 16);
  EXPECT_FLOAT_EQ(b.getBoxWidth(), 56);
}

TEST_F(TextBoxTest, WithoutWrapOrWithAutomaticWidthTextStaysOnOneLine) {
  expectLines(box(L"Hello world", 56, 0, false), {{0, 11, 66, 0}});
  expectLines(box(L"Hello world", 0, 0, true), {{0, 11, 66, 0}});
}

TEST_F(TextBoxTest, AWordLongerThanTheLineIsCutAtTheEdge) {
  expectLines(box(L"abcdefghij", 30, 0, true), {{0, 5, 30, 0}, {5, 5, 30, 0}});
  expectLines(box(L"ab abcdefghij", 30, 0, true), {{0, 2, 12, 0}, {3, 5, 30, 0}, {8, 5, 30, 0}});
}

TEST_F(TextBoxTest, CarriageReturnsAndLineFeedsBreakLines) {
  struct Case {
    const wchar_t* text;
    std::vector<std::pair<int, int>> lines;  // first, count
  };
  const Case cases[] = {
      {L"a\r\nb", {{0, 1}, {3, 1}}},
      {L"a\n\nb", {{0, 1}, {2, 0}, {3, 1}}},
      {L"a\rb", {{0, 1}, {2, 1}}},
      {L"a\n\rb", {{0, 1}, {2, 0}, {3, 1}}},
      {L"a\r\r\nb", {{0, 1}, {2, 0}, {4, 1}}},
      {L"a\n", {{0, 1}}},
      {L"\nb", {{0, 0}, {1, 1}}},
      {L"a  \nb", {{0, 3}, {4, 1}}},  // blanks before a break stay on the line
  };
  for (const Case& c : cases) {
    const aTextBox b = box(c.text);
    ASSERT_EQ(b.lines().size(), c.lines.size()) << testing::PrintToString(std::wstring(c.text));
    for (size_t i = 0; i < c.lines.size(); ++i) {
      EXPECT_EQ(b.lines()[i].first, c.lines[i].first);
      EXPECT_EQ(b.lines()[i].count, c.lines[i].second);
    }
  }
}

TEST_F(TextBoxTest, JustifiedLinesSpreadTheRestOverTheirBlanks) {
  // "aa bb cc" is 48 of 50 pixels: 1 more per blank; the last line and lines ending in a break do not.
  expectLines(box(L"aa bb cc dd", 50, 0, true), {{0, 8, 48, 1}, {9, 2, 12, 0}});
  expectLines(box(L"aa bb\ncc", 50, 0, true), {{0, 5, 30, 0}, {6, 2, 12, 0}});
  expectLines(box(L"aaaa bbbb", 30, 0, true), {{0, 4, 24, 0}, {5, 4, 24, 0}});  // no blank inside
  // A leading blank is not counted: one blank takes the 14 pixels left over.
  expectLines(box(L" aa bb cc", 50, 0, true), {{0, 6, 36, 14}, {7, 2, 12, 0}});
}

TEST_F(TextBoxTest, NonPositiveAdvancesCarryIntoTheNextCharacter) {
  expectLines(box(L"ax"), {{0, 2, 6, 0}});    // x pulls back 2, but nothing follows it
  expectLines(box(L"axa"), {{0, 3, 10, 0}});  // the second a comes 2 closer
  EXPECT_FLOAT_EQ(font->getTextSize(L"ax").x, 4);
}

TEST_F(TextBoxTest, ABoxNarrowerThanZeroOneShowsNothingWhenWrapping) {
  const aTextBox narrow = box(L"ab", 11, 0, true);
  EXPECT_TRUE(narrow.lines().empty());
  EXPECT_FLOAT_EQ(narrow.getTextWidth(), 0);
  EXPECT_FLOAT_EQ(narrow.getBoxHeight(), 0);
  EXPECT_EQ(box(L"ab", 12, 0, true).lines().size(), 1u);
  EXPECT_EQ(box(L"ab", 11, 0, false).lines().size(), 1u);
}

TEST_F(TextBoxTest, AutomaticSizeIsTheTextPlusTwiceTheBorders) {
  aTextBox b = box(L"ab", 40, 30);
  b.setBorders(3, 2);
  b.setSize(0, 0);
  EXPECT_TRUE(b.isAutoWidth());
  EXPECT_TRUE(b.isAutoHeight());
  b.update();
  EXPECT_FLOAT_EQ(b.getBoxWidth(), 12 + 6);
  EXPECT_FLOAT_EQ(b.getBoxHeight(), 8 + 4);
  // Borders of an automatic box resize it at once.
  b.setBorders(5, 4);
  EXPECT_FLOAT_EQ(b.getBoxWidth(), 22);
  EXPECT_FLOAT_EQ(b.getBoxHeight(), 16);
  // The size follows the text.
  b.setText(L"abcd\nab");
  b.update();
  EXPECT_FLOAT_EQ(b.getBoxWidth(), 24 + 10);
  EXPECT_FLOAT_EQ(b.getBoxHeight(), 16 + 8);
  // Back to a fixed width with an automatic height.
  b.setSize(50, 0);
  EXPECT_FALSE(b.isAutoWidth());
  EXPECT_TRUE(b.isAutoHeight());
  EXPECT_FLOAT_EQ(b.getBoxWidth(), 50);
}

TEST_F(TextBoxTest, SizeAndSpacingsScaleTheLayout) {
  aTextBox b = box(L"ab\nab");
  b.size = 2;
  b.lineSpacing = 3;
  b.charSpacing = 1;
  b.update();
  expectLines(b, {{0, 2, 26, 0}, {3, 2, 26, 0}});
  EXPECT_FLOAT_EQ(b.getTextHeight(), 2 * (2 * 8 + 3));
  // Nothing changed: the layout stays as it is.
  b.update();
  EXPECT_FLOAT_EQ(b.getTextWidth(), 26);
}

TEST_F(TextBoxTest, TextFitsWhenFixedSidesHoldTextAndBorders) {
  struct Case {
    uint16_t w, h, hb, vb;
    bool fits;
  };
  const Case cases[] = {
      {36, 8, 0, 0, true}, {35, 8, 0, 0, false}, {36, 7, 0, 0, false}, {36, 8, 1, 0, false},
      {38, 10, 1, 1, true}, {0, 8, 5, 0, true},  {36, 0, 0, 9, true},
  };
  for (const Case& c : cases) {
    aTextBox b = box(L"abcdef", c.w, c.h);
    b.setBorders(c.hb, c.vb);
    b.update();
    EXPECT_EQ(b.isTextFit(), c.fits) << c.w << "x" << c.h << " borders " << c.hb << "," << c.vb;
  }
}

TEST_F(TextBoxTest, AlignmentWordsReadInAnyCase) {
  struct Case {
    const char* word;
    int32_t horz, vert;
  };
  const Case cases[] = {
      {"left", 0, 0},   {"right", 1, 0}, {"center", 2, 2}, {"CENTER", 2, 2}, {"Width", 3, 0},
      {"top", 0, 0},    {"bottom", 0, 1}, {"middle", 0, 0}, {"", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(aTextBox::horzAlignFromString(c.word), c.horz) << c.word;
    EXPECT_EQ(aTextBox::vertAlignFromString(c.word), c.vert) << c.word;
  }
}

TEST_F(TextBoxTest, NoFontLaysOutAndDrawsNothing) {
  aTextBox b(L"ab", 0, 0);
  b.update();
  EXPECT_TRUE(b.lines().empty());
  aFont none;
  b.font = &none;
  b.update();
  EXPECT_TRUE(b.lines().empty());
  begin();
  b.draw({10, 10});
  EXPECT_FALSE(lit(11, 11));
  graph->endScene();
}

TEST_F(TextBoxTest, LinesAlignInsideTheBox) {
  struct Case {
    int32_t horz, vert;
    int left, top;  // where "ab" (12 × 8) lands in a 40 × 16 box at (10, 10)
  };
  const Case cases[] = {
      {aTextBox::AlignLeft, aTextBox::AlignTop, 10, 10},
      {aTextBox::AlignRight, aTextBox::AlignTop, 38, 10},
      {aTextBox::AlignCenter, aTextBox::AlignVCenter, 24, 14},
      {aTextBox::AlignWidth, aTextBox::AlignBottom, 10, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.left);
    aTextBox b = box(L"ab", 40, 16);
    b.horzAlign = c.horz;
    b.vertAlign = c.vert;
    b.color = 0xFF00FF00;
    begin();
    b.draw({10, 10});
    expectArea(c.left, c.top, 12, 8);
    EXPECT_EQ(pixel(c.left, c.top), 0xFF00FF00u);
    graph->endScene();
  }
}

TEST_F(TextBoxTest, JustifiedLinesDrawWider) {
  aTextBox b = box(L"aa bb cc dd", 50, 0, true);
  begin();
  b.draw({0, 0});
  EXPECT_FALSE(lit(49, 2));  // left: "cc" ends at 48
  graph->endScene();
  b.horzAlign = aTextBox::AlignWidth;
  begin();
  b.draw({0, 0});
  EXPECT_TRUE(lit(49, 2));   // one more pixel after each of the two blanks
  EXPECT_FALSE(lit(50, 2));
  EXPECT_FALSE(lit(18, 2));  // the first blank is 7 wide: 12 .. 18
  EXPECT_TRUE(lit(19, 2));
  EXPECT_TRUE(lit(11, 10));  // "dd" on line two, unchanged
  graph->endScene();
}

TEST_F(TextBoxTest, GlyphsOutsideTheBoxAreClipped) {
  aTextBox b = box(L"abcd\nab\nab", 20, 18);
  begin();
  b.draw({10, 10});
  EXPECT_TRUE(lit(27, 12));   // "c" ends at 28
  EXPECT_FALSE(lit(29, 12));  // "d" would pass the right edge
  EXPECT_TRUE(lit(11, 18));   // line two
  EXPECT_FALSE(lit(11, 27));  // line three would pass the bottom
  graph->endScene();

  // Lines above the top (block aligned to the bottom of a short box) are skipped.
  aTextBox low = box(L"ab\nab", 20, 10);
  low.vertAlign = aTextBox::AlignBottom;
  begin();
  low.draw({10, 10});
  EXPECT_FALSE(lit(11, 10));
  EXPECT_FALSE(lit(11, 4));
  EXPECT_TRUE(lit(11, 13));
  graph->endScene();
}

TEST_F(TextBoxTest, DrawScalesAndRoundsToWholePixels) {
  aTextBox b = box(L"a");
  const plat::Vec2 twice{2, 2};
  begin();
  b.draw({10, 10}, &twice);
  expectArea(10, 10, 12, 16);
  graph->endScene();

  b.wholePixels = true;
  begin();
  b.draw({30.6f, 10.4f});
  expectArea(31, 10, 6, 8);
  EXPECT_EQ(pixel(31, 10), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(36, 17), 0xFFFFFFFFu);
  graph->endScene();
}

TEST_F(TextBoxTest, ANewShorterTextDrawsOnlyWhatItHasUntilTheNextUpdate) {
  aTextBox b = box(L"abcd\nabcd");
  b.setText(L"ab");
  begin();
  b.draw({10, 10});
  expectArea(10, 10, 12, 8);
  graph->endScene();
  b.setText(L"");
  begin();
  b.draw({10, 10});
  EXPECT_FALSE(lit(11, 11));
  graph->endScene();
}

TEST_F(TextBoxTest, TheBoxTurnsAsOnePieceAboutItsCentre) {
  // "ab" (12 × 8) at (20, 20) turned a quarter clockwise about its middle (26, 24): it stands 8 wide and
  // 12 high from (22, 18), "a" now above "b".
  aTextBox b = box(L"ab");
  b.color = 0xFFFF0000;
  begin();
  b.draw({20, 20}, nullptr, kHalfPi);
  expectArea(22, 18, 8, 12);
  graph->endScene();

  // About a given centre: the top-left corner (0, 0) stays, the text hangs down to the left of it.
  begin();
  const plat::Vec2 corner{0, 0};
  b.draw({40, 10}, nullptr, kHalfPi, &corner);
  EXPECT_TRUE(lit(39, 10));
  EXPECT_TRUE(lit(32, 21));
  EXPECT_FALSE(lit(40, 12));
  EXPECT_FALSE(lit(36, 22));
  graph->endScene();
}

}  // namespace
}  // namespace gfx_test
