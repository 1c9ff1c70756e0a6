/*
 * Tests the memo, a multi-line editbox, on line layout, undo and redo history, caret movement
 * between lines, paging, scrolling and read-only mode. memo() builds one at (10, 10) with the test
 * font, applies a property string, sets the text and rebuilds the layout before returning, so
 * tests can read lines at once. lines() prints each layout line as first-end:display| with the
 * display text in cp1251, which turns expected layouts into readable strings.
 */
#include "ox2k/gui/a_memo.h"

#include <gtest/gtest.h>

#include "ox2k/gui/a_scrollbar.h"
#include "platform/dialog.h"
#include "text_fixture.h"

namespace {

using GUI::Memo;
// Modifier flags passed to key(), followed by the scan codes the tests press.
constexpr uint32_t Shift = 1, Ctrl = 2;
enum : int32_t { Back = 14, Y = 21, Enter = 28, Z = 44, V = 47, Home = 199, Up = 200, End = 207, Down = 208 };
enum : int32_t { PageDown = 209, Del = 211 };

class MemoTest : public gui_test::TextTest {
 protected:
  // The layout is rebuilt explicitly after SetText, so line data is current when the caller reads
  // it.
  Memo* memo(const std::wstring& text, int width = 100, int height = 100, const std::string& props = "") {
    Memo* m = add<Memo>(root, "memo", "memo", aRect(10, 10, uint16_t(width), uint16_t(height)));
    m->SetFont(font.get());
    fill(m, props);
    m->SetText(text);
    m->RebuildLayout();
    return m;
  }
  // end is one past the line's last index, and a line feed stays in the display of the line it
  // ends.
  static std::string lines(const Memo* m) {
    std::string out;
    for (const Memo::Line& l : m->GetLines())
      out += std::to_string(l.first) + "-" + std::to_string(l.end) + ":" + string_wideToCp1251(l.display) + "|";
    return out;
  }
};

TEST_F(MemoTest, TrailingLineFeedAddsAnEmptyLastLine) {
  Memo* m = memo(L"ab\n");
  EXPECT_EQ(lines(m), "0-3:ab\n|3-4:|");
  EXPECT_EQ(m->LineOf(3), 1);
  EXPECT_FLOAT_EQ(m->GetDocumentHeight(), 60.0f);  // (2 lines + 1) × 20
  // Empty text gives no lines at all.
  EXPECT_EQ(lines(memo(L"")), "");
}

TEST_F(MemoTest, WordWrapBreaksAfterTheBlank) {
  EXPECT_EQ(lines(memo(L"abc def", 60)), "0-4:abc |4-7:def|");
  EXPECT_EQ(lines(memo(L"abcdefgh", 60)), "0-5:abcde|5-8:fgh|");
}

TEST_F(MemoTest, GlyphWiderThanTheMemoTakesALineOfItsOwn) {
  // Each W is put on a line of its own rather than dropped, and "a" starts a new line after it.
  EXPECT_EQ(lines(memo(L"WWa", 100)), "0-1:W|1-2:W|2-3:a|");
}

TEST_F(MemoTest, CharactersWithoutGlyphsAreErased) {
  // The font has no glyph for the middle character, so it is removed from the text itself, not
  // just from the display.
  Memo* m = memo(L"a\x3042" L"b\n");
  EXPECT_EQ(m->GetText(), L"ab\n");
}

TEST_F(MemoTest, TypedCharactersUndoOneByOne) {
  Memo* m = memo(L"", 100, 100, "HistorySize=10");
  type(m, "ab");
  // Each typed character is its own undo step.
  key(m, Z, Ctrl);
  EXPECT_EQ(m->GetText(), L"a");
  key(m, Z, Ctrl);
  EXPECT_EQ(m->GetText(), L"");
  key(m, Y, Ctrl);
  EXPECT_EQ(m->GetText(), L"a");
  // Redo puts the caret back after the restored character.
  EXPECT_EQ(m->GetCaretPosition(), 1);
  key(m, Z, Ctrl);
  key(m, Z, Ctrl);  // nothing left: no change
  EXPECT_EQ(m->GetText(), L"");
}

TEST_F(MemoTest, HistoryKeepsOnlyItsLimit) {
  Memo* m = memo(L"", 100, 100, "HistorySize=2");
  type(m, "abc");
  // With HistorySize=2 only two steps are kept, so the third undo leaves the first typed character
  // in place.
  for (int i = 0; i < 3; ++i) key(m, Z, Ctrl);
  EXPECT_EQ(m->GetText(), L"a");
  m->BeginFillProperties();
  m->Set("HistorySize", "0");
  m->EndFillProperties();
  // Setting the size to 0 inside a fill cycle removes the history object altogether.
  EXPECT_EQ(m->GetHistory(), nullptr);
}

TEST_F(MemoTest, PasteIsOneStepAndRedoSelectsIt) {
  Memo* m = memo(L"", 100, 100, "HistorySize=10;CharCase=upper;AllowCopyPaste=1");
  plat::setClipboardText(L"xyz");
  key(m, V, Ctrl);
  // CharCase applies to pasted text too, so the lowercase clipboard text comes in as uppercase.
  EXPECT_EQ(m->GetText(), L"XYZ");
  key(m, Z, Ctrl);
  EXPECT_EQ(m->GetText(), L"");
  // The whole paste is undone and redone as one step, and redo leaves the three characters
  // selected.
  key(m, Y, Ctrl);
  EXPECT_EQ(m->GetText(), L"XYZ");
  EXPECT_EQ(m->GetSelectionStart(), 0);
  EXPECT_EQ(m->GetSelectionEnd(), 3);
}

TEST_F(MemoTest, DeletionsAreUndoable) {
  Memo* m = memo(L"hello world", 200, 100, "HistorySize=10");
  m->SetCaretPosition(11);
  m->SetSelection(11, 11);
  // Ctrl+Backspace from 11 removes the five characters of "world".
  key(m, Back, Ctrl);
  EXPECT_EQ(m->GetText(), L"hello ");
  key(m, Z, Ctrl);
  EXPECT_EQ(m->GetText(), L"hello world");
  EXPECT_EQ(m->GetSelectionStart(), 6);  // more than one character comes back selected
  EXPECT_EQ(m->GetSelectionEnd(), 11);
}

TEST_F(MemoTest, EnterHomeEndAndLineMoves) {
  Memo* m = memo(L"", 200);
  type(m, "abcd");
  key(m, Enter);
  type(m, "ef");
  EXPECT_EQ(m->GetText(), L"abcd\nef");
  key(m, Home);
  EXPECT_EQ(m->GetCaretPosition(), 5);
  key(m, End);
  EXPECT_EQ(m->GetCaretPosition(), 7);
  key(m, Up);
  EXPECT_EQ(m->GetCaretPosition(), 2);  // column 2 of line 0
  key(m, End, Shift);
  EXPECT_EQ(m->GetCaretPosition(), 4);  // before the line feed
  EXPECT_EQ(m->GetSelectionStart(), 2);
  EXPECT_EQ(m->GetSelectionEnd(), 4);
  key(m, Down);  // column 4 is past the last line: its end index − 1
  EXPECT_EQ(m->GetCaretPosition(), 6);
  key(m, Home, Ctrl);
  // Ctrl+Home goes to the start of the whole text.
  EXPECT_EQ(m->GetCaretPosition(), 0);
}

TEST_F(MemoTest, PageDownMovesByTheLinesThatFit) {
  Memo* m = memo(L"0\n1\n2\n3\n4\n5\n6\n7\n8\n9", 100, 100);
  m->SetSelection(0, 0);
  m->SetCaretPosition(0);
  key(m, PageDown);
  EXPECT_EQ(m->LineOf(m->GetCaretPosition()), 5);
}

TEST_F(MemoTest, LinesWithoutHeightPageAndDrawNothingWrong) {
  // The font file lists no characters, so every glyph is missing.
  testing_support::writeFile(dir.file("empty.ini"),
                             "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = glyphs.bmp\n\n[Charlist]\n");
  aFont empty(dir.file("empty.ini"));
  Memo* m = memo(L"a\nb\nc");
  m->SetFont(&empty);
  m->RebuildLayout();
  // Only the line feeds survive; the letters without glyphs are erased.
  EXPECT_EQ(m->GetText(), L"\n\n");
  EXPECT_FLOAT_EQ(m->LineHeight(), 0.0f);
  // With zero line height, paging, focusing and rendering still have to run through; SUCCEED marks
  // that reaching the end is the check.
  key(m, PageDown);
  server->SetFocus(m);
  frame([&] { server->Render(); });
  SUCCEED();
}

TEST_F(MemoTest, CaretIsScrolledIntoViewByTheVerticalBar) {
  Memo* m = memo(L"a\nb\nc\nd\ne", 100, 40);
  // The scrollbar is named after the memo plus _auto_vscroll; after InitializeWidgets the memo
  // reports it, as the non-null check shows.
  add<GUI::Scrollbar>(root, "scrollbar", "memo_auto_vscroll", aRect(0, 0, 10, 40));
  server->InitializeWidgets();
  ASSERT_NE(m->GetVertScrollbar(), nullptr);
  m->RebuildLayout();
  // Five lines plus one give (5 + 1) × 20 = 120, the same rule as in the trailing line feed test.
  EXPECT_FLOAT_EQ(m->GetVertScrollbar()->GetDocumentSize(), 120.0f);
  m->SetCaretPosition(8);  // line 4
  EXPECT_FLOAT_EQ(m->GetVertScrollbar()->GetScrollPosition(), 80.0f);
  EXPECT_FLOAT_EQ(m->GetVertOffset(), 80.0f);
  m->SetCaretPosition(0);
  EXPECT_FLOAT_EQ(m->GetVertOffset(), 0.0f);
  GUI::MouseEventArgs wheel;
  wheel.wheel = -1.0f;
  // One wheel step of −1 scrolls down by one 20-pixel line.
  m->OnMouseWheel(wheel);
  EXPECT_FLOAT_EQ(m->GetVertOffset(), 20.0f);
}

TEST_F(MemoTest, ReadOnlyRefusesEditsAndShowsNoCaret) {
  Memo* m = memo(L"  ab", 100, 100, "ReadOnly=1;AllowCopyPaste=1;HistorySize=5");
  // Leading blanks are not shown: the line covers 0-4 but displays only "ab".
  EXPECT_EQ(lines(m), "0-4:ab|");
  server->SetFocus(m);
  m->SetCaretPosition(4);
  // Backspace, Delete, Enter and the paste below all leave the text unchanged under ReadOnly.
  for (int32_t k : {int32_t(Back), int32_t(Del), int32_t(Enter)}) key(m, k);
  plat::setClipboardText(L"xyz");
  key(m, V, Ctrl);
  EXPECT_EQ(m->GetText(), L"  ab");
  root->Update(0.0f);
  frame([&] { server->Render(); });
  // Only the two letters, no caret after them.
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{10, 10, 20, 20}));
}

TEST_F(MemoTest, FactoryMakesAMemoThatIsAlsoAnEditbox) {
  Memo* m = memo(L"");
  // The factory's "memo" type yields a widget that reports type Memo, counts as an Editbox kind
  // and casts to one.
  EXPECT_STREQ(m->GetType(), "Memo");
  EXPECT_TRUE(m->IsKindOf("Editbox"));
  EXPECT_NE(dynamic_cast<GUI::Editbox*>(m), nullptr);
}

}  // namespace
