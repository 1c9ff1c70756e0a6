/*
 * Tests GUI::StaticText with TextTest's monospaced font, where each glyph is 10 × 20 and "W" is
 * 300 wide. A widget 100 wide therefore holds ten characters. "<#key=value#>" tags are stripped
 * from the text and turned into colour and size segments. Layout splits the text into lines of
 * positioned pieces, which the lines helper prints as "text@x" so that wrapping, justification and
 * alignment can be compared as strings. Scrolling, the line spacing and the drawn pixels are
 * checked through the GUI server's render.
 */
#include "ox2k/gui/a_staticText.h"

#include <gtest/gtest.h>

#include "ox2k/gui/a_scrollbar.h"
#include "text_fixture.h"

namespace {

using GUI::StaticText;

class StaticTextTest : public gui_test::TextTest {
 protected:
  // Each call adds another widget named "txt" at (10, 10), so tests that make several in a loop
  // remove and delete each one first.
  StaticText* text(const std::wstring& t, int width = 100, int height = 100) {
    StaticText* s = add<StaticText>(root, "statictext", "txt", aRect(10, 10, uint16_t(width), uint16_t(height)));
    s->SetFont(font.get());
    s->SetText(t);
    return s;
  }
  // Each line's pieces as "text@x" joined by blanks, lines joined by "|".
  static std::string lines(StaticText* s) {
    // Layout is forced first so the pieces reflect the current text and formatting even without an
    // update.
    s->Layout();
    std::string out;
    for (uint32_t l = 0; l < s->GetLineCount(); ++l) {
      if (l) out += "|";
      const StaticText::Line& line = s->GetLines()[l];
      for (uint32_t p = 0; p < line.pieceCount; ++p) {
        const StaticText::Piece& piece = s->GetPieces()[line.firstPiece + p];
        if (p) out += " ";
        out += string_wideToCp1251(piece.text) + "@" + std::to_string(int(piece.x));
      }
    }
    return out;
  }
};

// Only "<#" opens a tag, so "<b #>" is ordinary text and no segments are made.
TEST_F(StaticTextTest, TextWithoutTagsStaysAsItIs) {
  StaticText* s = text(L"a<b #> plain");
  EXPECT_EQ(s->GetText(), L"a<b #> plain");
  EXPECT_TRUE(s->GetSegments().empty());
}

// Positions count characters of the shown text. "default" stores the colour as 1.
TEST_F(StaticTextTest, ColourTagsBecomeSegmentsAtShownCharacterCounts) {
  StaticText* s = text(L"<#color=ff0000ff#>Blue <#color=default#>sky");
  EXPECT_EQ(s->GetText(), L"Blue sky");
  ASSERT_EQ(s->GetSegments().size(), 2u);
  EXPECT_EQ(s->GetSegments()[0].position, 0);
  EXPECT_EQ(s->GetSegments()[0].color, 0xFF0000FFu);
  EXPECT_EQ(s->GetSegments()[1].position, 4);  // the blank does not count
  EXPECT_EQ(s->GetSegments()[1].color, 1u);
}

// Tags with no text between them merge into one segment at position 2. "bold" is not a known key
// and changes nothing.
TEST_F(StaticTextTest, TagsInARowMakeOneSegmentAndUnknownKeysNone) {
  StaticText* s = text(L"ab<#size=2#><#color=ff00ff00#><#bold=1#>cd");
  EXPECT_EQ(s->GetText(), L"abcd");
  ASSERT_EQ(s->GetSegments().size(), 1u);
  EXPECT_EQ(s->GetSegments()[0].position, 2);
  EXPECT_FLOAT_EQ(s->GetSegments()[0].size, 2.0f);
  EXPECT_EQ(s->GetSegments()[0].color, 0xFF00FF00u);
}

// An unclosed "<#" drops everything from it to the end, including text after earlier closed tags;
// a text that is only a tag becomes empty.
TEST_F(StaticTextTest, UnclosedTagDropsTheRest) {
  struct Case {
    const wchar_t* in;
    const wchar_t* out;
  } cases[] = {{L"abc<#", L"abc"}, {L"ab<#color=ff#>c<#size=2", L"abc"}, {L"<#size=2#>", L""}};
  for (const Case& c : cases) {
    StaticText* s = text(c.in);
    EXPECT_EQ(s->GetText(), c.out);
    root->RemoveChild(s);
    delete s;
  }
}

// In the first case, "aaaa bbbbbb" needs 11 characters, so the second word moves down whole. In
// the second, the 12-character word could never fit a line, so it is broken instead. It starts
// after "aaaa " at x = 50, five characters fill the line to 100, and the remaining seven continue
// below.
TEST_F(StaticTextTest, WordWrapMovesWholeWordsAndBreaksTooLongOnes) {
  EXPECT_EQ(lines(text(L"aaaa bbbbbb")), "aaaa@0|bbbbbb@0");
  EXPECT_EQ(lines(text(L"aaaa bbbbbbbbbbbb")), "aaaa@0 bbbbb@50|bbbbbbb@0");
}

TEST_F(StaticTextTest, WordOneCharacterTooLongKeepsTwoCharactersTogether) {
  // "abcdefghijk" is 11 characters in a 10-character line: the last one alone would move down.
  EXPECT_EQ(lines(text(L"abcdefghijk")), "abcdefghi@0|jk@0");
}

// A glyph wider than the widget cannot share a line, so each "W" gets its own.
TEST_F(StaticTextTest, GlyphWiderThanTheWidgetTakesALineOfItsOwn) {
  EXPECT_EQ(lines(text(L"WW")), "W@0|W@0");
}

// "aa bb cc dd" would need 11 characters, so the first line is "aa bb cc". Its 80 pixels are
// spread to 100 by widening each of the two gaps by 10, putting the words at 0, 40 and 80. "dd ee"
// ends a paragraph, so it keeps normal spacing at 0 and 30.
TEST_F(StaticTextTest, JustifiedLinesFillTheWidthExceptParagraphEnds) {
  StaticText* s = text(L"aa bb cc dd ee\nff");
  s->SetHorzFormatting(StaticText::HorzWidth);
  s->SetWordWrap(false);  // width formatting wraps anyway
  EXPECT_EQ(lines(s), "aa@0 bb@40 cc@80|dd@0 ee@30|ff@0");
}

// "abcd" is 40 pixels in a 100-pixel widget, so centring puts it at (100 - 40) / 2 = 30 and right
// alignment puts it at 60.
TEST_F(StaticTextTest, AlignmentTable) {
  struct Case {
    int32_t code;
    std::string expected;
  } cases[] = {{StaticText::HorzLeft, "abcd@0"}, {StaticText::HorzCenter, "abcd@30"}, {StaticText::HorzRight, "abcd@60"}};
  for (const Case& c : cases) {
    StaticText* s = text(L"abcd");
    s->SetHorzFormatting(c.code);
    EXPECT_EQ(lines(s), c.expected);
    root->RemoveChild(s);
    delete s;
  }
}

// "\r\n" counts as one break: two 20-pixel lines plus one 5-pixel gap make 45.
TEST_F(StaticTextTest, LineSpacingAddsBetweenLines) {
  StaticText* s = text(L"ab\r\ncd");
  s->SetLineSpacing(5.0f);
  EXPECT_FLOAT_EQ(s->GetTextHeight(), 45.0f);
  EXPECT_EQ(s->GetLineCount(), 2u);
}

// The root's font is not used in place of the widget's own, so with no font of its own the text
// has no height and draws nothing.
TEST_F(StaticTextTest, NothingWithoutItsOwnFont) {
  StaticText* s = text(L"abc");
  s->SetFont(nullptr);
  root->SetFont(font.get());
  EXPECT_FLOAT_EQ(s->GetTextHeight(), 0.0f);
  frame([&] { server->Render(); });
  EXPECT_EQ(coverage({0, 0, 256, 192}).width, 0);
}

// Five one-character lines of 20 pixels make a 100-pixel document in a 40-pixel widget. The
// scrollbar named "txt_auto_vscroll" is picked up by InitializeWidgets and moved under the text.
TEST_F(StaticTextTest, VerticalBarScrollsByWholeLines) {
  StaticText* s = text(L"a\nb\nc\nd\ne", 100, 40);
  add<GUI::Scrollbar>(root, "scrollbar", "txt_auto_vscroll", aRect(0, 0, 10, 40));
  server->InitializeWidgets();
  ASSERT_NE(s->GetVertScrollbar(), nullptr);
  EXPECT_EQ(s->GetVertScrollbar()->GetParent(), s);
  EXPECT_FLOAT_EQ(s->GetTextHeight(), 40.0f);  // at most the widget's height with a bar
  EXPECT_FLOAT_EQ(s->GetVertScrollbar()->GetDocumentSize(), 100.0f);
  s->GetVertScrollbar()->SetScrollPosition(30.0f);
  EXPECT_FLOAT_EQ(s->GetVertScroll(), 30.0f);
  EXPECT_EQ(s->FirstShownLine(), 2u);  // 30 / 20 = 1.5, to the nearest
  frame([&] { server->Render(); });
  // Lines c and d show; the clip keeps e out.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{10, 10, 10, 40}));
}

// The font has no characters, so both lines lay out with zero height and there is no line to
// scroll to. The render must still complete.
TEST_F(StaticTextTest, LinesWithoutHeightScrollNothing) {
  testing_support::writeFile(dir.file("empty.ini"),
                             "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = glyphs.bmp\n\n[Charlist]\n");
  aFont empty(dir.file("empty.ini"));
  StaticText* s = text(L"a\nb");
  s->SetFont(&empty);
  s->Layout();
  EXPECT_EQ(s->GetLineCount(), 2u);
  EXPECT_EQ(s->FirstShownLine(), 0u);
  frame([&] { server->Render(); });
}

TEST_F(StaticTextTest, SegmentColoursAreDrawn) {
  text(L"<#color=ff0000ff#>ab <#color=default#>cd");
  root->Update(0.0f);
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(15, 20), 0xFF0000FFu);
  EXPECT_EQ(pixel(45, 20), 0xFFFFFFFFu);
}

// A text changed with no update since (a screen drawn on its own, as the loading screen is) draws the new
// text, not the layout of the old one.
TEST_F(StaticTextTest, ANewTextIsDrawnWithoutAnUpdateBetween) {
  // "ab" ends at x = 30, so the pixel at 45 is background. "abcd" puts "d" over 40..50, and "a"
  // alone frees the pixel at 25 again.
  StaticText* s = text(L"ab");
  root->Update(0.0f);
  frame([&] { server->Render(); });
  const uint32_t bare = pixel(45, 20);
  EXPECT_NE(bare, 0xFFFFFFFFu);
  s->SetText(L"abcd");
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(45, 20), 0xFFFFFFFFu);
  s->SetText(L"a");
  frame([&] { server->Render(); });
  EXPECT_EQ(pixel(25, 20), bare);
}

// Alignment names are read without regard to case, and the colour string packs as 0xAARRGGBB.
// Setting properties marks the layout dirty. An unknown name such as "justify" falls back to
// HorzLeft.
TEST_F(StaticTextTest, ScriptPropertiesAndColourPacking) {
  StaticText* s = text(L"ab");
  s->Layout();
  s->BeginFillProperties();
  s->Set("HorzFormatting", "RIGHT");
  s->Set("VertFormatting", "bottom");
  s->Set("TextNormalColor", "80ff0000");
  s->EndFillProperties();
  EXPECT_TRUE(s->IsLayoutDirty());
  EXPECT_EQ(s->GetHorzFormatting(), StaticText::HorzRight);
  EXPECT_EQ(s->GetVertFormatting(), StaticText::VertBottom);
  EXPECT_EQ(s->GetTextColor(), 0x80FF0000u);
  s->BeginFillProperties();
  s->Set("HorzFormatting", "justify");
  s->EndFillProperties();
  EXPECT_EQ(s->GetHorzFormatting(), StaticText::HorzLeft);
}

}  // namespace
