/*
 * Implements the one-line edit box. OnKeyDown clamps caret and selection to the current text, then
 * handles editing, caret and clipboard keys, or turns the key into a character that passes through
 * ConvertLayout, FilterChar and InsertChar, and finally scrolls so the caret stays in view. Text
 * edits go through DeleteText and AssignText and report through NotifyTextChanged; caret moves go
 * through SetCaretPosition and "PositionChanged". The selection is the ordered pair m_selStart ≤
 * m_selEnd, and the movement methods treat the end the caret is not on as the anchor. UpdateSelf
 * drives the caret blink, and DrawSelf paints selection, text and cursor character.
 */
#include "ox2k/gui/a_editbox.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_textDraw.h"
#include "ox2k/util/a_caseless.h"
#include "ox2k/util/a_codepage.h"
#include "platform/dialog.h"
#include "platform/keyboard.h"

namespace GUI {

namespace {

// These are the key codes OnKeyDown compares with args.key; the letter codes act only together
// with Ctrl and copy-paste allowed.
enum Key : int32_t {
  KeyBack = 14,
  KeyA = 30,
  KeyX = 45,
  KeyC = 46,
  KeyV = 47,
  KeyHome = 199,
  KeyLeft = 203,
  KeyRight = 205,
  KeyEnd = 207,
  KeyDelete = 211,
};

// Keypad keys and their digits, whatever the Num Lock state.
wchar_t keypadDigit(int32_t key) {
  switch (key) {
    case 71: return L'7';
    case 72: return L'8';
    case 73: return L'9';
    case 75: return L'4';
    case 76: return L'5';
    case 77: return L'6';
    case 79: return L'1';
    case 80: return L'2';
    case 81: return L'3';
    case 82: return L'0';
    // Any other key gives 0, and OnKeyDown then takes the event's own character instead.
    default: return 0;
  }
}

// US-layout characters and what the same keys give on the Russian layout.
struct LayoutPair {
  wchar_t us;
  wchar_t ru;
};
// ConvertLayout searches this table front to back, so the first pair whose US character matches
// wins; characters not listed pass unchanged.
constexpr LayoutPair kRussian[] = {
    {L'Q', L'Й'}, {L'W', L'Ц'}, {L'E', L'У'}, {L'R', L'К'}, {L'T', L'Е'}, {L'Y', L'Н'}, {L'U', L'Г'},
    {L'I', L'Ш'}, {L'O', L'Щ'}, {L'P', L'З'}, {L'A', L'Ф'}, {L'S', L'Ы'}, {L'D', L'В'}, {L'F', L'А'},
    {L'G', L'П'}, {L'H', L'Р'}, {L'J', L'О'}, {L'K', L'Л'}, {L'L', L'Д'}, {L'Z', L'Я'}, {L'X', L'Ч'},
    {L'C', L'С'}, {L'V', L'М'}, {L'B', L'И'}, {L'N', L'Т'}, {L'M', L'Ь'}, {L'q', L'й'}, {L'w', L'ц'},
    {L'e', L'у'}, {L'r', L'к'}, {L't', L'е'}, {L'y', L'н'}, {L'u', L'г'}, {L'i', L'ш'}, {L'o', L'щ'},
    {L'p', L'з'}, {L'a', L'ф'}, {L's', L'ы'}, {L'd', L'в'}, {L'f', L'а'}, {L'g', L'п'}, {L'h', L'р'},
    {L'j', L'о'}, {L'k', L'л'}, {L'l', L'д'}, {L'z', L'я'}, {L'x', L'ч'}, {L'c', L'с'}, {L'v', L'м'},
    {L'b', L'и'}, {L'n', L'т'}, {L'm', L'ь'}, {L'~', L'Ё'}, {L'`', L'ё'}, {L'{', L'Х'}, {L'[', L'х'},
    {L'}', L'Ъ'}, {L']', L'ъ'}, {L':', L'Ж'}, {L';', L'ж'}, {L'"', L'Э'}, {L'\'', L'э'}, {L'<', L'Б'},
    {L',', L'б'}, {L'>', L'Ю'}, {L'.', L'ю'}, {L'@', L'"'}, {L'#', L'№'}, {L'$', L';'}, {L'^', L':'},
    {L'&', L'?'}, {L'*', L'*'}, {L'|', L'/'}, {L'/', L'.'}, {L'?', L','},
};
// Guards the pair count, so an entry lost or added in editing fails the build.
static_assert(sizeof(kRussian) / sizeof(kRussian[0]) == 75);

}  // namespace

Editbox::Editbox(const std::string& name) : Widget(name) {
  // By default codes 32..127 and 192..253 are allowed. A Charset property replaces the whole table
  // through SetCharset, and FilterChar lets codes above 255 bypass the table.
  for (int c = 32; c <= 127; ++c) m_allowed[size_t(c)] = true;
  for (int c = 192; c <= 253; ++c) m_allowed[size_t(c)] = true;
  AddProperty("Centered", &m_Centered);
  AddProperty("MaxLength", &m_MaxLength);
  AddProperty("Charset", &m_Charset);
  AddProperty("CharCase", &m_CharCase);
  AddProperty("NormalTextColor", &m_NormalTextColor);
  AddProperty("DisabledTextColor", &m_DisabledTextColor);
  AddProperty("CursorOnTime", &m_CursorOnTime);
  AddProperty("CursorOffTime", &m_CursorOffTime);
  AddProperty("CursorChar", &m_CursorChar);
  AddProperty("CursorColor", &m_CursorColor);
  AddProperty("SelectionColor", &m_SelectionColor);
  AddProperty("AllowCopyPaste", &m_AllowCopyPaste);
  AddProperty("ForceIntXY", &m_ForceIntXY);
  AddProperty("AllowCyrillic", &m_AllowCyrillic);
  AddEvent("PositionChanged");
  AddEvent("EditboxFull");
}

Editbox::~Editbox() = default;

void Editbox::EndFillProperties() {
  Widget::EndFillProperties();
  if (m_MaxLength.set) m_maxLength = GetInt(m_MaxLength);
  if (m_CursorOnTime.set) m_cursorOnTime = GetFloat(m_CursorOnTime);
  if (m_CursorOffTime.set) m_cursorOffTime = GetFloat(m_CursorOffTime);
  // Only the first byte of CursorChar is used; an empty value keeps the default cursor character.
  if (m_CursorChar.set && !m_CursorChar.value.empty()) m_cursorChar = m_CursorChar.value[0];
  if (m_CursorColor.set) UnpackColor(GetColor(m_CursorColor), m_cursorColor);
  if (m_Charset.set) SetCharset(m_Charset.value);
  // Any CharCase value other than upper or lower (compared without case) leaves characters as
  // typed.
  if (m_CharCase.set) {
    m_charCase = ox2k::caselessEqual(m_CharCase.value, "upper")   ? CaseUpper
                 : ox2k::caselessEqual(m_CharCase.value, "lower") ? CaseLower
                                                                  : CaseAsTyped;
  }
  if (m_NormalTextColor.set) UnpackColor(GetColor(m_NormalTextColor), m_normalColor);
  if (m_DisabledTextColor.set) UnpackColor(GetColor(m_DisabledTextColor), m_disabledColor);
  if (m_Centered.set) m_centered = GetBool(m_Centered);
  if (m_SelectionColor.set) UnpackColor(GetColor(m_SelectionColor), m_selectionColor);
  if (m_AllowCopyPaste.set) m_allowCopyPaste = GetBool(m_AllowCopyPaste);
  // ForceIntXY switches the flags passed to drawText between 16 and 0.
  if (m_ForceIntXY.set) m_drawFlags = GetBool(m_ForceIntXY) ? 16 : 0;
  if (m_AllowCyrillic.set) m_allowCyrillic = GetBool(m_AllowCyrillic);
}

void Editbox::SetCharset(const std::string& chars) {
  m_allowed.fill(false);
  // Bytes are read as unsigned, so characters above 127 index entries 128..255. An empty string
  // allows no code up to 255.
  for (char c : chars) m_allowed[static_cast<unsigned char>(c)] = true;
}

void Editbox::SetSelection(int32_t start, int32_t end) {
  const int32_t len = int32_t(GetText().size());
  // Each end is clamped to 0..length before ordering, so SetSelection(9, 2) on a 5-character text
  // gives [2, 5].
  start = std::clamp(start, 0, len);
  end = std::clamp(end, 0, len);
  m_selStart = std::min(start, end);
  m_selEnd = std::max(start, end);
}

float Editbox::TextWidth(const std::wstring& text) const {
  aFont* font = GetFont(true);
  if (!font || text.empty()) return 0.0f;
  // The size is set before each measurement, so widths always use the own FontSize.
  font->setSize(GetFontSize(true));
  return font->getTextSize(text).x;
}

uint32_t Editbox::PackColor(const float color[4]) const { return GUI::PackColor(color, GetAlpha()); }

void Editbox::NotifyTextChanged() {
  WidgetEventArgs args(this);
  OnTextChanged(args);
}

void Editbox::SetCaretPosition(int32_t position) {
  const uint32_t len = uint32_t(GetText().size());
  const int32_t p = int32_t(std::min(uint32_t(position), len));
  // No event fires when the clamped position equals the current caret.
  if (p == m_caret) return;
  m_caret = p;
  WidgetEventArgs args(this);
  OnPositionChanged(args);
}

wchar_t Editbox::FilterChar(wchar_t ch) const {
  const bool latinUpper = ch >= L'A' && ch <= L'Z', latinLower = ch >= L'a' && ch <= L'z';
  const bool cyrUpper = ch >= 0x410 && ch <= 0x42F, cyrLower = ch >= 0x430 && ch <= 0x44F;
  // Case forcing relies on the fixed distance of 32 between upper and lower letters, which holds
  // for A..Z/a..z and for the Cyrillic range 0x410..0x44F alike.
  if (m_charCase == CaseUpper && (latinLower || cyrLower)) ch = wchar_t(ch - 32);
  if (m_charCase == CaseLower && (latinUpper || cyrUpper)) ch = wchar_t(ch + 32);
  // Characters above 255 return here without a table check; lower codes become 0 when their table
  // entry is off.
  if (uint32_t(ch) > 255) return ch;
  return m_allowed[size_t(ch)] ? ch : 0;
}

wchar_t Editbox::ConvertLayout(wchar_t ch) {
  // The layout name's digits read as a decimal number: "00000409" is 409.
  if (std::strtoul(plat::keyboardLayoutName().c_str(), nullptr, 10) == 409) return ch;
  // Any layout other than US English converts through the table.
  for (const LayoutPair& p : kRussian)
    if (p.us == ch) return p.ru;
  return ch;
}

bool Editbox::InsertChar(wchar_t ch) {
  ch = FilterChar(ch);
  // A filtered-away character counts as handled, so Paste goes on with the next one.
  if (ch == 0) return true;
  const std::wstring& text = GetText();
  bool full = false;
  // MaxLength 0 limits by width: the box is full when text plus cursor character plus new
  // character would be wider than the area. For example, 96 pixels of text, a 3-pixel cursor and a
  // 4-pixel character exceed a 100-pixel area. Without an own font nothing is refused.
  if (m_maxLength == 0) {
    if (GetFont(true)) {
      const std::wstring probe = text + string_cp1251ToWide(std::string(1, m_cursorChar)) + ch;
      full = TextWidth(probe) > float(GetAreaRect().width);
    }
  } else {
    full = int32_t(text.size()) >= m_maxLength;
  }
  // The limit is checked against the text as it is before the selection is removed.
  if (full) {
    WidgetEventArgs args(this);
    OnEditboxFull(args);
    return false;
  }
  // The selection is removed first, so the character replaces it at the caret, which
  // DeleteSelection has moved to the selection start.
  DeleteSelection();
  std::wstring changed = GetText();
  changed.insert(size_t(std::min<int32_t>(m_caret, int32_t(changed.size()))), 1, ch);
  AssignText(changed);
  NotifyTextChanged();
  // TextChanged has already fired; the caret then moves past the new character and the selection
  // collapses onto it.
  SetCaretPosition(m_caret + 1);
  m_selStart = m_selEnd = m_caret;
  return true;
}

void Editbox::DeleteText(int32_t index, int32_t count) {
  std::wstring text = GetText();
  // An index outside the text or a non-positive count does nothing; erase itself shortens a count
  // that runs past the end.
  if (index < 0 || count <= 0 || size_t(index) >= text.size()) return;
  text.erase(size_t(index), size_t(count));
  AssignText(text);
}

void Editbox::DeleteSelection() {
  if (m_selStart == m_selEnd) return;
  const int32_t start = m_selStart;
  // The text is cut first, then the caret moves to the start ("PositionChanged"), then
  // "TextChanged" fires.
  DeleteText(start, m_selEnd - start);
  m_selEnd = start;
  SetCaretPosition(start);
  NotifyTextChanged();
}

void Editbox::Paste() {
  // Stops at the first character InsertChar refuses; characters the filter drops are skipped and
  // the paste continues.
  for (wchar_t c : plat::clipboardText())
    if (!InsertChar(c)) break;
}

void Editbox::MoveCaretWithAnchor(int32_t target, uint32_t modifiers) {
  // With no selection both ends equal the caret, so shift+Home from caret 5 selects [0, 5].
  const int32_t anchor = m_caret == m_selStart ? m_selEnd : m_selStart;
  SetCaretPosition(target);
  if (modifiers & ModShift)
    SetSelection(anchor, m_caret);
  else
    m_selStart = m_selEnd = m_caret;
}

void Editbox::MoveCaretHome(uint32_t modifiers) { MoveCaretWithAnchor(0, modifiers); }

void Editbox::MoveCaretEnd(uint32_t modifiers) { MoveCaretWithAnchor(int32_t(GetText().size()), modifiers); }

int32_t Editbox::WordLeftTarget() const {
  const std::wstring& text = GetText();
  // Scanning starts at the character just before the caret.
  int32_t i = std::min<int32_t>(m_caret, int32_t(text.size())) - 1;
  while (i >= 0 && text[size_t(i)] == L' ') --i;  // the last non-blank before the caret
  // If only blanks lie before the caret, the target is 0. For "foo bar  " with caret 9, the scan
  // skips two blanks, stops at the blank at index 3 and returns 4.
  if (i < 0) return 0;
  while (i >= 0 && text[size_t(i)] != L' ') --i;  // the blank before that word
  return i + 1;
}

int32_t Editbox::WordRightTarget() const {
  const std::wstring& text = GetText();
  // The target is the first non-blank after the next blank at or after the caret: "foo bar" with
  // caret 1 gives 4. With no blank left, the target is the text end.
  const size_t blank = text.find(L' ', size_t(m_caret));
  if (blank == std::wstring::npos) return int32_t(text.size());
  const size_t word = text.find_first_not_of(L' ', blank);
  return word == std::wstring::npos ? int32_t(text.size()) : int32_t(word);
}

void Editbox::MoveCaretLeft(uint32_t modifiers) {
  // Caret at 0 changes nothing, not even the selection.
  if (m_caret == 0) return;
  const int32_t oldStart = m_selStart, oldEnd = m_selEnd;
  SetCaretPosition((modifiers & ModCtrl) ? WordLeftTarget() : m_caret - 1);
  // Without shift the selection collapses. With shift it keeps the old start while the caret stays
  // at or right of it, else it extends left from the old end. Example: [2, 5] with caret 5 and
  // shift+Left gives [2, 4]; [2, 5] with caret 2 gives [1, 5].
  if (!(modifiers & ModShift))
    m_selStart = m_selEnd = m_caret;
  else if (m_caret != 0 && m_caret >= oldStart)
    SetSelection(oldStart, m_caret);
  else
    SetSelection(m_caret, oldEnd);
}

void Editbox::MoveCaretRight(uint32_t modifiers) {
  const int32_t len = int32_t(GetText().size());
  const int32_t oldStart = m_selStart, oldEnd = m_selEnd;
  SetCaretPosition((modifiers & ModCtrl) ? WordRightTarget() : m_caret + 1);
  // Mirror of MoveCaretLeft: with shift the old end is kept while the caret stays at or left of
  // it, else the old start is kept.
  if (!(modifiers & ModShift))
    m_selStart = m_selEnd = m_caret;
  else if (m_caret != len && m_caret <= oldEnd)
    SetSelection(m_caret, oldEnd);
  else
    SetSelection(oldStart, m_caret);
}

void Editbox::DeleteBackward(uint32_t modifiers) {
  // A non-empty selection is deleted whole, whatever the modifiers.
  if (m_selStart != m_selEnd) {
    DeleteSelection();
    return;
  }
  if (m_caret == 0) return;
  // Ctrl deletes back to the word start: for "ab cd" with caret 5 the target is 3, so n is 2 and
  // "cd" goes.
  const int32_t n = (modifiers & ModCtrl) ? m_caret - WordLeftTarget() : 1;
  if (n <= 0) return;
  // The caret moves first, so the deletion starts at the new caret position.
  SetCaretPosition(m_caret - n);
  m_selStart = m_selEnd = m_caret;
  DeleteText(m_caret, n);
  NotifyTextChanged();
}

void Editbox::DeleteForward(uint32_t modifiers) {
  if (m_selStart != m_selEnd) {
    DeleteSelection();
    return;
  }
  if (m_caret >= int32_t(GetText().size())) return;
  // Ctrl deletes up to the next word start; a plain Delete removes the one character at the caret,
  // which stays put.
  const int32_t n = (modifiers & ModCtrl) ? WordRightTarget() - m_caret : 1;
  if (n <= 0) return;
  DeleteText(m_caret, n);
  NotifyTextChanged();
}

bool Editbox::OnFocusGain(WidgetEventArgs& args) {
  // Select-all on focus happens only when copy-paste is allowed.
  if (m_allowCopyPaste) SetSelection(0, int32_t(GetText().size()));
  // Restarting the timer shows the caret at once for a full on-period.
  m_blinkTimer = 0.0f;
  m_caretVisible = true;
  // The caret is set after the selection, so it lands on the selection's end.
  SetCaretPosition(int32_t(GetText().size()));
  return Widget::OnFocusGain(args);
}

void Editbox::UpdateSelf(float dt) {
  if (HasFocus()) {
    const float period = m_cursorOnTime + m_cursorOffTime;
    // The timer wraps at on plus off: with 0.7 and 0.7, a timer of 1.5 becomes 0.1 and the caret
    // shows. A zero period pins the timer to 0.
    m_blinkTimer = period > 0.0f ? std::fmod(m_blinkTimer + dt, period) : 0.0f;
    m_caretVisible = m_blinkTimer < m_cursorOnTime;
  }
  Widget::UpdateSelf(dt);
}

void Editbox::ClampToText() {
  // Re-applying SetSelection clamps and orders the ends; the caret is clamped directly, without an
  // event.
  SetSelection(m_selStart, m_selEnd);
  m_caret = std::min<int32_t>(m_caret, int32_t(GetText().size()));
}

bool Editbox::OnKeyDown(KeybEventArgs& args) {
  // The text may have been replaced from outside since the last key, so positions are clamped
  // before use.
  ClampToText();
  const uint32_t m = args.modifiers;
  const bool ctrlClip = (m & ModCtrl) && m_allowCopyPaste;
  // The selected text is taken before any edit, because Ctrl+X copies it to the clipboard before
  // deleting.
  const std::wstring selected = GetText().substr(size_t(m_selStart), size_t(m_selEnd - m_selStart));
  switch (args.key) {
    case KeyBack: DeleteBackward(m); break;
    case KeyDelete: DeleteForward(m); break;
    case KeyLeft: MoveCaretLeft(m); break;
    case KeyRight: MoveCaretRight(m); break;
    case KeyHome: MoveCaretHome(m); break;
    case KeyEnd: MoveCaretEnd(m); break;
    default:
      // Ctrl+letter acts only with copy-paste allowed; otherwise the key falls through to
      // character input.
      if (ctrlClip && args.key == KeyA) {
        SetSelection(0, int32_t(GetText().size()));
        SetCaretPosition(int32_t(GetText().size()));
      } else if (ctrlClip && args.key == KeyC) {
        plat::setClipboardText(selected);
      } else if (ctrlClip && args.key == KeyX) {
        plat::setClipboardText(selected);
        // With a selection present, DeleteForward removes exactly the selection.
        DeleteForward(ModCtrl);
      } else if (ctrlClip && args.key == KeyV) {
        Paste();
      } else {
        // Keypad keys give their digits first; otherwise the event's character byte becomes a code
        // 0..255.
        wchar_t ch = keypadDigit(args.key);
        if (!ch) ch = wchar_t(static_cast<unsigned char>(args.character));
        if (ch && m_allowCyrillic) ch = ConvertLayout(ch);
        InsertChar(ch);
      }
      break;
  }
  // Any key restarts the blink so the caret stays visible while typing.
  m_blinkTimer = 0.0f;
  if (GetFont(true)) {
    const float wc = TextWidth(string_cp1251ToWide(std::string(1, m_cursorChar)));
    const float wt = TextWidth(GetText().substr(0, size_t(std::min<int32_t>(m_caret, int32_t(GetText().size())))));
    const float x = m_scrollOffset + wt;
    const float width = float(GetAreaRect().width);
    // Scrolls only when the caret leaves the area. With area 100, text before the caret 120,
    // cursor 5 and offset 0, x is 120, so the offset becomes -25 and the cursor ends at the right
    // edge. A caret left of the area is put at the left edge.
    if (x + wc > width)
      m_scrollOffset = width - wt - wc;
    else if (x < 0.0f)
      m_scrollOffset = -wt;
  }
  return Widget::OnKeyDown(args);
}

bool Editbox::OnPositionChanged(WidgetEventArgs& args) {
  LaunchEvent("PositionChanged", args);
  // Returns whether a subscriber marked the arguments handled.
  return args.handled;
}

bool Editbox::OnEditboxFull(WidgetEventArgs& args) {
  LaunchEvent("EditboxFull", args);
  return args.handled;
}

void Editbox::DrawSelf() {
  aFont* font = GetFont(true);
  // Without an own font nothing, not even the selection, is drawn.
  if (!font) return;
  ClampToText();
  const aRect screen = GetScreenRect();
  // The clip object lives until the function returns, covering selection, text and cursor.
  ViewportClip clip(screen);
  const std::wstring& text = GetText();
  font->setSize(GetFontSize(true));
  font->setAngle(0.0f);
  const plat::Vec2 size = font->getTextSize(text);
  // The selection height is 0 when the font has no loader.
  const float fontHeight = font->getLoader() ? font->getFontHeight() * font->getScale() : 0.0f;
  float x = float(screen.x) + m_scrollOffset;
  // Centering applies only while the text is not scrolled left; with a negative offset the text
  // follows the scroll.
  if (m_centered && m_scrollOffset >= 0.0f) x = float(screen.x) + (float(screen.width) - size.x) / 2.0f;
  // Positions are truncated to whole pixels.
  x = std::trunc(x);
  const float y = std::trunc(float(screen.y) + (float(screen.height) - size.y) / 2.0f);
  const bool enabled = IsEnabled();
  const int32_t caret = std::min<int32_t>(m_caret, int32_t(text.size()));
  // The selection is drawn under the text, and only when the box is focused, enabled and
  // copy-paste is allowed.
  if (m_allowCopyPaste && m_selStart != m_selEnd && HasFocus() && enabled) {
    const float before = TextWidth(text.substr(0, size_t(m_selStart)));
    const float width = TextWidth(text.substr(size_t(m_selStart), size_t(m_selEnd - m_selStart)));
    aGDI gdi;
    gdi.color = PackColor(m_selectionColor);
    gdi.drawRectXYWH(x + before, y, width, fontHeight, true);
  }
  font->color = PackColor(enabled ? m_normalColor : m_disabledColor);
  font->drawText(x, y, text, m_drawFlags);
  // The cursor character is drawn on top of the text at the caret's text width, during the visible
  // phase of the blink.
  if (HasFocus() && enabled && m_caretVisible) {
    font->color = PackColor(m_cursorColor);
    font->drawText(x + TextWidth(text.substr(0, size_t(caret))), y,
                   string_cp1251ToWide(std::string(1, m_cursorChar)), m_drawFlags);
  }
}

}  // namespace GUI
