/*
 * Exercises the editbox widget through keys, typed text, property strings and rendering, and
 * checks its text, caret, selection, scrolling, character filtering, clipboard use and caret
 * blinking. Each test builds a box with the fixture's 10-pixel test font. It drives the box with
 * key() or type(), or through the input server, then asserts on getters or on drawn pixels.
 * Property strings given to fill() set options such as MaxLength, CharCase, Charset or
 * AllowCopyPaste before any input arrives.
 */
#include "ox2k/gui/a_editbox.h"

#include <gtest/gtest.h>

#include "platform/dialog.h"
#include "platform/keyboard.h"
#include "text_fixture.h"

namespace {

using GUI::Editbox;
// Modifier flags passed as the second argument of key(); they can be or-ed together.
constexpr uint32_t Shift = 1, Ctrl = 2;
// Keyboard scan codes for the keys the tests press; key() takes them as its first argument.
enum : int32_t { Back = 14, A = 30, X = 45, C = 46, V = 47, Home = 199, Left = 203, Right = 205, End = 207, Del = 211 };

class EditboxTest : public gui_test::TextTest {
 protected:
  // Every box sits at (10, 10) and is 24 pixels high, so only the width changes between tests.
  Editbox* box(int width = 100) {
    Editbox* e = add<Editbox>(root, "editbox", "edit", aRect(10, 10, uint16_t(width), 24));
    e->SetFont(font.get());
    return e;
  }
};

TEST_F(EditboxTest, TypingThroughTheInputServerStopsWhenTheBoxIsFull) {
  Editbox* e = box(100);
  server->InitializeWidgets();
  server->SetFocus(e);
  rec.watch(e, {"EditboxFull"});
  // 10-pixel glyphs: text + cursor + new character must stay within 100 pixels: 9 fit.
  for (int i = 0; i < 10; ++i) {
    // Each frame with Q held is followed by a frame with no keys, so the next frame is a fresh
    // press rather than a held key.
    step(0, 0, false, false, {plat::DIK_Q});
    step(0, 0);
  }
  EXPECT_EQ(e->GetText(), L"qqqqqqqqq");
  // The tenth press is refused and raises EditboxFull just once.
  EXPECT_EQ(rec.take(), std::vector<std::string>({"edit:EditboxFull"}));
}

TEST_F(EditboxTest, MaxLengthRefusesWhateverTheWidthAndTheTextScrolls) {
  Editbox* e = box(30);
  fill(e, "MaxLength=5");
  // MaxLength stops input at five characters even though 30 pixels hold only three, so the text
  // has to scroll.
  type(e, "abcdef");
  EXPECT_EQ(e->GetText(), L"abcde");
  EXPECT_EQ(e->GetCaretPosition(), 5);
  // caret at 50 px plus a 10-px cursor in a 30-px box
  EXPECT_FLOAT_EQ(e->GetScrollOffset(), 30.0f - 50.0f - 10.0f);
  key(e, Home);
  EXPECT_FLOAT_EQ(e->GetScrollOffset(), 0.0f);
}

TEST_F(EditboxTest, WordJumpsAndCtrlBackspace) {
  Editbox* e = box(400);
  // Two blanks between the words check that word jumps treat a run of blanks as one gap.
  e->SetText(L"hello  world");
  e->SetCaretPosition(12);
  // From the end at 12, Ctrl+Left lands on the start of "world" at 7, and a second jump goes to 0.
  key(e, Left, Ctrl);
  EXPECT_EQ(e->GetCaretPosition(), 7);
  key(e, Left, Ctrl);
  EXPECT_EQ(e->GetCaretPosition(), 0);
  // Ctrl+Right from 0 skips "hello" and both blanks to reach 7.
  key(e, Right, Ctrl);
  EXPECT_EQ(e->GetCaretPosition(), 7);
  key(e, End);
  // Ctrl+Backspace at the end removes only the word and keeps the blanks before it. Ctrl+Delete at
  // 0 removes the word and the blanks after it, which empties "hello  ".
  key(e, Back, Ctrl);
  EXPECT_EQ(e->GetText(), L"hello  ");
  key(e, Home);
  key(e, Del, Ctrl);
  EXPECT_EQ(e->GetText(), L"");
}

TEST_F(EditboxTest, ShiftMovesExtendTheSelectionFromTheAnchor) {
  Editbox* e = box(400);
  e->SetText(L"abcdef");
  e->SetCaretPosition(3);
  // The anchor is set at 3, and shift moves extend the selection from it.
  e->SetSelection(3, 3);
  key(e, Right, Shift);
  key(e, Right, Shift);
  EXPECT_EQ(e->GetSelectionStart(), 3);
  EXPECT_EQ(e->GetSelectionEnd(), 5);
  // Shift+Home moves the caret to 0 while the anchor stays at 3, so the selection flips to 0..3.
  key(e, Home, Shift);
  EXPECT_EQ(e->GetSelectionStart(), 0);
  EXPECT_EQ(e->GetSelectionEnd(), 3);
  key(e, Left);  // nothing moves at 0, the selection stays
  EXPECT_EQ(e->GetSelectionEnd(), 3);
  // A plain Right collapses the selection with the caret at 1. Shift+End then selects 1..6, which
  // the typed X replaces.
  key(e, Right);
  EXPECT_EQ(e->GetSelectionStart(), e->GetSelectionEnd());
  key(e, End, Shift);
  type(e, "X");  // replaces the selection
  EXPECT_EQ(e->GetText(), L"aX");
}

TEST_F(EditboxTest, FilterCaseAndCharsetTable) {
  struct Case {
    const char* props;
    wchar_t in;
    wchar_t out;
  } cases[] = {
      {"CharCase=upper", L'ж', L'Ж'}, {"CharCase=UPPER", L'я', L'Я'},   {"CharCase=lower", L'Q', L'q'},
      {"CharCase=lower", L'Д', L'д'}, {"CharCase=other", L'q', L'q'},   {"Charset=0123456789", L'a', 0},
      {"Charset=0123456789", L'7', L'7'}, {"Charset=0123456789", L'ж', L'ж'}, {"", wchar_t(254), 0},
      {"", wchar_t(9), 0},            {"", wchar_t(200), wchar_t(200)},
  };
  // Each row gets a fresh box that is removed and deleted afterwards, so properties never carry
  // over between rows; an out value of 0 means the character is refused.
  for (const Case& c : cases) {
    Editbox* e = box();
    if (*c.props) fill(e, c.props);
    // Charset refuses 'a' but lets 'ж' through, and CharCase values other than upper or lower
    // leave characters unchanged, while "UPPER" still converts.
    EXPECT_EQ(e->FilterChar(c.in), c.out) << c.props << " " << int(c.in);
    root->RemoveChild(e);
    delete e;
  }
}

TEST_F(EditboxTest, CtrlLettersTypeUnlessTheyAreClipboardKeys) {
  Editbox* e = box(400);
  // Without AllowCopyPaste, Ctrl+A and Ctrl+V are ordinary letters and type their characters.
  key(e, A, Ctrl, 'a');
  key(e, V, Ctrl, 'v');
  EXPECT_EQ(e->GetText(), L"av");
}

TEST_F(EditboxTest, ClipboardRoundTripWithCutActingAsCtrlDelete) {
  Editbox* e = box(400);
  fill(e, "AllowCopyPaste=1");
  e->SetText(L"один two");
  // The text has 8 characters, so select-all ends at 8.
  key(e, A, Ctrl);
  EXPECT_EQ(e->GetSelectionEnd(), 8);
  key(e, C, Ctrl);
  EXPECT_EQ(plat::clipboardText(), L"один two");
  key(e, Home);
  key(e, X, Ctrl);  // empty selection: empty clipboard, next word deleted
  EXPECT_EQ(plat::clipboardText(), L"");
  // With the caret at 0 and nothing selected, cut clears the clipboard and removes the first word
  // with its blank, which leaves "two".
  EXPECT_EQ(e->GetText(), L"two");
  plat::setClipboardText(L"ab\x2116");
  // Paste inserts at the caret, still at 0, ahead of "two".
  key(e, V, Ctrl);
  EXPECT_EQ(e->GetText(), L"ab\x2116two");
}

TEST_F(EditboxTest, FocusSelectsAllOnlyWithCopyPaste) {
  Editbox* e = box(400);
  e->SetText(L"abc");
  server->SetFocus(e);
  // Without AllowCopyPaste, gaining focus only moves the caret to the end (3).
  EXPECT_EQ(e->GetCaretPosition(), 3);
  EXPECT_EQ(e->GetSelectionEnd() - e->GetSelectionStart(), 0);
  // Focus is cleared first, so the second SetFocus is a fresh gain of focus.
  server->SetFocus(nullptr);
  e->SetCaretPosition(0);
  fill(e, "AllowCopyPaste=1");
  server->SetFocus(e);
  EXPECT_EQ(e->GetSelectionStart(), 0);
  EXPECT_EQ(e->GetSelectionEnd(), 3);
  EXPECT_EQ(e->GetCaretPosition(), 3);
}

TEST_F(EditboxTest, KeypadDigitsAndTheRussianLayout) {
  Editbox* e = box(400);
  fill(e, "AllowCyrillic=1");
  key(e, 71, 0, 0);  // keypad 7
  type(e, "q");
  EXPECT_EQ(e->GetText(), L"7q");  // US English: unchanged
  // The layout name is switched only for these keys and restored before the check, so it does not
  // reach later tests.
  plat::setKeyboardLayoutName("00000419");
  type(e, "qF#?");
  plat::setKeyboardLayoutName("00000409");
  EXPECT_EQ(e->GetText(), L"7qйА\x2116,");
}

TEST_F(EditboxTest, CaretBlinksOnlyWithFocus) {
  Editbox* e = box();
  // An on time of 0.5 s and an off time of 0.25 s give a 0.75 s cycle. At 0.4 s the caret shows,
  // and at 0.6 s it is in the off part.
  fill(e, "CursorOnTime=0.5;CursorOffTime=0.25");
  server->SetFocus(e);
  e->UpdateSelf(0.4f);
  EXPECT_TRUE(e->IsCaretVisible());
  e->UpdateSelf(0.2f);
  EXPECT_FALSE(e->IsCaretVisible());
  e->UpdateSelf(0.2f);  // 0.8 mod 0.75
  EXPECT_TRUE(e->IsCaretVisible());
}

TEST_F(EditboxTest, DrawsTextAndCaretInsideItsBox) {
  Editbox* e = box(100);
  e->SetText(L"ab");
  server->SetFocus(e);
  // x 10 with width 30 covers two glyphs plus the cursor, and y 12 is 10 + (24 − 20) / 2.
  frame([&] { server->Render(); });
  // Two 10 × 20 glyphs and the cursor glyph, centred vertically in the 24-pixel box at (10, 10).
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{10, 12, 30, 20}));
}

}  // namespace
