/*
 * Implements a multi-line edit box on top of Editbox by keeping a list of Line records that
 * RebuildLayout derives from the text. The rebuild is lazy: setters and handlers only raise
 * m_layoutDirty, and UpdateSelf or SetCaretPosition rebuild before the lines are read. Drawing,
 * LineOf, caret moves and ScrollCaretIntoView all index into those records. The two adopted scroll
 * bars report positions through their change callbacks into m_hOffset/m_vOffset, and
 * SetBarDocument resizes them after each layout. Edits go through InsertChar, DeleteText and
 * Paste, which, with a History, record HistoryInsertTextEvent objects that Undo and Redo replay by
 * calling Execute again.
 */
#include "ox2k/gui/a_memo.h"

#include <algorithm>
#include <cmath>

#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_scrollLink.h"
#include "ox2k/gui/a_scrollbar.h"
#include "ox2k/gui/a_textDraw.h"
#include "ox2k/util/a_codepage.h"
#include "platform/dialog.h"

namespace GUI {

namespace {
// Key codes compared with args.key in OnKeyDown; only these keys get memo-specific handling before
// the edit box's own handler runs.
enum Key : int32_t {
  KeyBack = 14,
  KeyY = 21,
  KeyEnter = 28,
  KeyZ = 44,
  KeyC = 46,
  KeyV = 47,
  KeyHome = 199,
  KeyUp = 200,
  KeyPageUp = 201,
  KeyEnd = 207,
  KeyDown = 208,
  KeyPageDown = 209,
  KeyDelete = 211,
};

}  // namespace

// --- history ---

History::~History() = default;

// The new event becomes the newest undo step. A negative limit counts as 0, so with a limit of 0
// the event just added is popped and deleted at once. Any new edit empties the redo list, because
// those steps were recorded against text that no longer exists.
void History::Add(HistoryEvent* event) {
  if (!event) return;
  m_undo.emplace_front(event);
  if (m_undo.size() > size_t(std::max(m_limit, 0))) m_undo.pop_back();
  m_redo.clear();
}

// One Execute serves for both undo and redo, because each event flips between present and removed
// on every call; its return value is not used here.
void History::Undo() {
  if (m_undo.empty()) return;
  std::unique_ptr<HistoryEvent> event = std::move(m_undo.front());
  m_undo.pop_front();
  event->Execute();
  m_redo.push_front(std::move(event));
}

void History::Redo() {
  if (m_redo.empty()) return;
  std::unique_ptr<HistoryEvent> event = std::move(m_redo.front());
  m_redo.pop_front();
  event->Execute();
  m_undo.push_front(std::move(event));
}

HistoryInsertTextEvent::HistoryInsertTextEvent(Memo* m, int32_t pos, const std::wstring& t, bool select)
    : position(pos), text(t), memo(m), selectOnReinsert(select) {}

// Example: text "abc", position 1, text "b", present: the call erases to "ac" with the caret at 1;
// the next call inserts back to "abc" with the caret at 2 (selection [1,2) when selectOnReinsert).
bool HistoryInsertTextEvent::Execute() {
  std::wstring content = memo->GetText();
  // The position is clamped to [0, text length], so an event replayed after other edits shortened
  // the text still acts at a valid index.
  const size_t pos = std::min(size_t(std::max(position, 0)), content.size());
  const int32_t p = int32_t(pos);
  const int32_t len = int32_t(text.size());
  if (present) {
    content.erase(pos, text.size());
    memo->AssignText(content);
    // The layout is rebuilt before the caret moves so that SetCaretPosition scrolls against the
    // new lines rather than the old ones.
    memo->RebuildLayout();
    memo->m_selStart = memo->m_selEnd = p;
    memo->SetCaretPosition(p);
  } else {
    content.insert(pos, text);
    memo->AssignText(content);
    memo->RebuildLayout();
    if (selectOnReinsert) {
      memo->m_selStart = p;
      memo->m_selEnd = p + len;
    } else {
      memo->m_selStart = memo->m_selEnd = p + len;
    }
    memo->SetCaretPosition(p + len);
  }
  WidgetEventArgs args(memo);
  memo->LaunchEvent("TextChanged", args);
  present = !present;
  return present;
}

// --- memo ---

Memo::Memo(const std::string& name) : Editbox(name) {
  // The values are only registered here; EndFillProperties reads them after the edit box's own
  // properties.
  AddProperty("LineSpacing", &m_LineSpacing);
  AddProperty("WordWrap", &m_WordWrap);
  AddProperty("HistorySize", &m_HistorySize);
  AddProperty("ReadOnly", &m_ReadOnly);
  AddEvent("RebuildLayout");
}

Memo::~Memo() = default;

// Only properties that were actually set change anything, and a changed spacing or wrap mode
// forces a new layout.
void Memo::EndFillProperties() {
  Editbox::EndFillProperties();
  if (m_LineSpacing.set) {
    const float spacing = GetFloat(m_LineSpacing);
    if (spacing != m_lineSpacing) m_layoutDirty = true;
    m_lineSpacing = spacing;
  }
  if (m_WordWrap.set) {
    const bool wrap = GetBool(m_WordWrap);
    if (wrap != m_wordWrap) m_layoutDirty = true;
    m_wordWrap = wrap;
  }
  if (m_HistorySize.set) SetHistorySize(GetInt(m_HistorySize));
  if (m_ReadOnly.set) SetReadOnly(GetBool(m_ReadOnly));
}

// Read-only layouts strip leading blanks from each line's display text, so switching the mode
// needs a rebuild.
void Memo::SetReadOnly(bool on) {
  if (on != m_readOnly) m_layoutDirty = true;
  m_readOnly = on;
}

// A positive size keeps any recorded events; the new limit only trims at the next Add. A size of 0
// or less deletes the history with all its steps.
void Memo::SetHistorySize(int32_t size) {
  if (size <= 0) {
    m_history.reset();
    return;
  }
  if (!m_history) m_history = std::make_unique<History>();
  m_history->SetLimit(size);
}

void Memo::Initialize() {
  Editbox::Initialize();
  // Each bar's page size is the text area's extent along its axis; OnSized keeps it in step.
  m_hBar = AdoptAutoScrollbar(this, "_auto_hscroll", MemberBinder(this, &Memo::OnHorzScrollChanged),
                              float(GetAreaRect().width));
  m_vBar = AdoptAutoScrollbar(this, "_auto_vscroll", MemberBinder(this, &Memo::OnVertScrollChanged),
                              float(GetAreaRect().height));
  m_hOffset = m_vOffset = 0.0f;
}

bool Memo::OnHorzScrollChanged(EventArgs&) {
  if (!m_hBar) return true;
  m_hOffset = m_hBar->GetScrollPosition();
  // A negative bar position is pushed back to 0 so drawing never shifts text right of the area's
  // edge.
  if (m_hOffset < 0.0f) {
    m_hBar->SetScrollPosition(0.0f);
    m_hOffset = 0.0f;
  }
  return true;
}

bool Memo::OnVertScrollChanged(EventArgs&) {
  if (!m_vBar) return true;
  m_vOffset = m_vBar->GetScrollPosition();
  if (m_vOffset < 0.0f) {
    m_vBar->SetScrollPosition(0.0f);
    m_vOffset = 0.0f;
  }
  return true;
}

bool Memo::OnTextChanged(WidgetEventArgs& args) {
  m_layoutDirty = true;
  return Widget::OnTextChanged(args);
}

bool Memo::OnFontChanged(WidgetEventArgs& args) {
  m_layoutDirty = true;
  return Widget::OnFontChanged(args);
}

// Resizing changes both the wrap width and the bars' page sizes.
bool Memo::OnSized(WidgetEventArgs& args) {
  m_layoutDirty = true;
  if (m_hBar) m_hBar->SetPageSize(float(GetAreaRect().width));
  if (m_vBar) m_vBar->SetPageSize(float(GetAreaRect().height));
  return Widget::OnSized(args);
}

void Memo::UpdateSelf(float dt) {
  // At most one rebuild per frame, however many changes raised the flag.
  if (m_layoutDirty) RebuildLayout();
  Editbox::UpdateSelf(dt);
}

bool Memo::OnFocusGain(WidgetEventArgs& args) {
  // A read-only memo skips the edit box's focus handling.
  if (m_readOnly) return Widget::OnFocusGain(args);
  return Editbox::OnFocusGain(args);
}

bool Memo::OnMouseWheel(MouseEventArgs& args) {
  if (m_vBar) {
    // A negative wheel value moves the view down by one line height, a positive one up; a zero
    // value scrolls nothing.
    if (args.wheel < 0.0f)
      m_vBar->SetScrollPosition(m_vBar->GetScrollPosition() + LineHeight());
    else if (args.wheel > 0.0f)
      m_vBar->SetScrollPosition(m_vBar->GetScrollPosition() - LineHeight());
  }
  return Widget::OnMouseWheel(args);
}

float Memo::LineHeight() const {
  // Example: font height 12 × size 1.5 + spacing 2 gives a line height of 20.
  return FontHeight(GetFont(true)) * GetFontSize(true) + m_lineSpacing;
}

void Memo::SetBarDocument(Scrollbar* bar, float size) {
  if (!bar || bar->GetDocumentSize() == size) return;
  float position = bar->GetScrollPosition();
  // When the caret sits on the last line and the bar already had a document, the position jumps to
  // the new size so the view keeps the end in sight; on the first layout the old position is kept.
  if (bar->GetDocumentSize() != 0.0f && !m_lines.empty() && LineOf(m_caret) == int32_t(m_lines.size()) - 1)
    position = size;  // the view follows the end
  bar->SetDocumentSize(size);
  bar->SetScrollPosition(position);
}

void Memo::RebuildLayout() {
  aFont* font = GetFont(true);
  // Without a font, the dirty flag stays set, so the rebuild is tried again on the next update.
  if (!font || !font->getLoader()) return;
  m_layoutDirty = false;
  const aFontDataLoader* loader = font->getLoader();
  font->setSize(GetFontSize(true));
  font->setAngle(0.0f);

  // Characters the font cannot show are erased (line feeds stay).
  std::wstring text = GetText();
  // Characters the loader lacks are removed from the text itself, not only from the display, so
  // indices in the lines always match the stored text.
  const auto unknown = [loader](wchar_t c) { return c != L'\n' && !loader->has(c); };
  if (std::any_of(text.begin(), text.end(), unknown)) {
    text.erase(std::remove_if(text.begin(), text.end(), unknown), text.end());
    AssignText(text);
  }
  m_widestLine = 0.0f;
  // The caret is clamped because erasing unknown characters can shorten the text below it.
  m_caret = std::min<int32_t>(m_caret, int32_t(text.size()));
  m_lines.clear();

  const int32_t n = int32_t(text.size());
  const float w = float(GetAreaRect().width);
  bool dropped = false;
  int32_t i = 0;
  // Each pass builds one line from index i, summing glyph widths until a line feed, the end of the
  // text, or, with word wrap, the area width is reached.
  while (i < n) {
    Line line;
    line.first = i;
    float width = 0.0f;
    // lastBlank is the index of the last space on this line, and displayAtBlank is the display
    // length just after it, used to cut the line back to a word boundary.
    int32_t lastBlank = -1;
    size_t displayAtBlank = 0;
    bool extraLine = false;
    while (i < n) {
      const wchar_t c = text[size_t(i)];
      if (c == L'\n') {
        line.display += c;
        ++i;
        extraLine = i == n;
        break;
      }
      const float glyph = float(loader->getChar(c).rect.width);
      width += glyph;
      // Example with width 30 and glyphs 10 wide: in "a bcd", "b" brings the width to 30, so the
      // line is cut back to "a " covering [0,2) and "bcd" starts the next line.
      if (m_wordWrap && width >= w) {
        if (c == L' ') {
          // The blank itself overflows: it stays at the end of this line.
          if (glyph > 0.0f) line.display += c;
          ++i;
        } else if (lastBlank >= 0) {
          // The display is cut back to end with that blank and i rewinds to just after it, so the
          // whole word moves to the next line.
          line.display.resize(displayAtBlank);
          i = lastBlank + 1;
        } else if (i == line.first) {
          // A glyph wider than the memo: alone on its line, so the layout always advances.
          if (glyph > 0.0f) line.display += c;
          ++i;
        }
        // When no branch above advanced i, the overflowing character is left to start the next
        // line, which breaks a long word between characters.
        break;
      }
      // Zero-width glyphs are left out of the display; dropped then forces the text to be rebuilt
      // so indices and display agree.
      if (glyph > 0.0f)
        line.display += c;
      else
        dropped = true;
      if (c == L' ') {
        lastBlank = i;
        displayAtBlank = line.display.size();
      }
      ++i;
    }
    line.end = i;
    m_widestLine = std::max(m_widestLine, font->getTextSize(line.display).x);
    m_lines.push_back(std::move(line));
    // A text ending in a line feed gets an empty last line [n, n+1), so a caret after that line
    // feed has a line to sit on.
    if (extraLine) m_lines.push_back({n, n + 1, std::wstring()});
  }

  if (m_readOnly) {
    // Leading blanks are stripped from each line's display only; first and end still count them.
    for (Line& line : m_lines) line.display.erase(0, line.display.find_first_not_of(L' ') == std::wstring::npos
                                                          ? line.display.size()
                                                          : line.display.find_first_not_of(L' '));
  }
  // Concatenating the display strings gives the text without the zero-width characters, and the
  // layout is redone from it.
  if (dropped) {
    std::wstring rebuilt;
    for (const Line& line : m_lines) rebuilt += line.display;
    AssignText(rebuilt);
    RebuildLayout();  // the indices follow the rebuilt text; nothing is dropped the second time
    return;
  }

  const float lh = LineHeight();
  // One extra line of height is reserved below the last line.
  m_documentHeight = m_lines.empty() ? 0.0f : float(m_lines.size() + 1) * lh;
  // The horizontal document gets one font height of margin beyond the widest line.
  SetBarDocument(m_hBar, m_widestLine + FontHeight(font));
  SetBarDocument(m_vBar, m_documentHeight);
  WidgetEventArgs args(this);
  LaunchEvent("RebuildLayout", args);
}

int32_t Memo::LineOf(int32_t position) const {
  if (m_lines.empty()) return -1;
  // A position equal to the last line's end belongs to that line, so a caret after the final
  // character is found. Example: "ab" has one line [0,2), and LineOf(2) returns 0.
  if (position == m_lines.back().end) return int32_t(m_lines.size()) - 1;
  for (size_t l = 0; l < m_lines.size(); ++l)
    if (m_lines[l].first <= position && position < m_lines[l].end) return int32_t(l);
  return -1;
}

void Memo::SetCaretPosition(int32_t position) {
  Editbox::SetCaretPosition(position);
  // The rebuild comes before scrolling so LineOf sees lines that match the text.
  if (m_layoutDirty) RebuildLayout();
  ScrollCaretIntoView();
}

void Memo::ScrollCaretIntoView() {
  const int32_t line = LineOf(m_caret);
  if (line < 0) return;
  const float lh = LineHeight();
  if (m_vBar && m_vBar->IsVisible()) {
    const float top = float(line) * lh;
    const float d = top - m_vBar->GetScrollPosition();
    if (d < 0.0f)
      m_vBar->SetScrollPosition(top);
    else if (d >= float(GetAreaRect().height) - lh)
      m_vBar->SetScrollPosition(top - float(GetAreaRect().height) + 2.0f * lh);
  }
  if (m_hBar && m_hBar->IsVisible()) {
    const Line& l = m_lines[size_t(line)];
    const std::wstring& text = GetText();
    const int32_t to = std::min({m_caret, l.end, int32_t(text.size())});
    // e is the pixel width of the text from the line's start to the caret; one font height of
    // margin is kept on the right.
    const float e = to > l.first ? TextWidth(text.substr(size_t(l.first), size_t(to - l.first))) : 0.0f;
    const float f = FontHeight(GetFont(true));
    const float d = e - m_hBar->GetScrollPosition();
    if (d < 0.0f)
      m_hBar->SetScrollPosition(e);
    else if (d >= float(GetAreaRect().width) - f)
      m_hBar->SetScrollPosition(e - m_hBar->GetPageSize() + f);
  }
}

bool Memo::InsertChar(wchar_t ch) {
  if (m_readOnly) return false;
  if (ch != L'\n') {
    // Line feeds bypass FilterChar. A character the filter maps to 0 is swallowed and still
    // reported as handled, so Paste does not stop on it.
    ch = FilterChar(ch);
    if (ch == 0) return true;
  }
  // The length is checked before the selection is deleted.
  if (m_maxLength > 0 && int32_t(GetText().size()) >= m_maxLength) {
    WidgetEventArgs args(this);
    OnEditboxFull(args);
    return false;
  }
  DeleteSelection();
  std::wstring text = GetText();
  const int32_t at = std::min<int32_t>(m_caret, int32_t(text.size()));
  text.insert(size_t(at), 1, ch);
  AssignText(text);
  // The event starts as present because the character is already in the text; undo erases it.
  // While Paste suppresses recording, no step is recorded per character.
  if (m_history && !m_recordingSuppressed) m_history->Add(new HistoryInsertTextEvent(this, at, std::wstring(1, ch), false));
  NotifyTextChanged();
  SetCaretPosition(at + 1);
  m_selStart = m_selEnd = m_caret;
  m_layoutDirty = true;
  return true;
}

void Memo::DeleteText(int32_t index, int32_t count) {
  if (m_readOnly) return;
  // Without a history, or during a paste, the edit box's deletion runs unrecorded.
  if (!m_history || m_recordingSuppressed) {
    Editbox::DeleteText(index, count);
    return;
  }
  const std::wstring& text = GetText();
  if (index < 0 || count <= 0 || size_t(index) >= text.size()) return;
  // substr clamps count at the end of the text, so the event keeps only what really exists. When
  // more than one character is deleted, undo re-selects the restored text.
  auto* event = new HistoryInsertTextEvent(this, index, text.substr(size_t(index), size_t(count)), count > 1);
  // Executing the present event performs the deletion itself and flips the event to removed, so
  // undo re-inserts the text.
  event->Execute();
  m_history->Add(event);
}

void Memo::Paste() {
  if (!m_history || m_recordingSuppressed || m_readOnly) {
    Editbox::Paste();
    return;
  }
  DeleteSelection();
  const int32_t start = m_caret;
  // Recording is suppressed so that each InsertChar adds no step; the whole paste is recorded once
  // below.
  m_recordingSuppressed = true;
  std::wstring inserted;
  for (wchar_t c : plat::clipboardText()) {
    const size_t before = GetText().size();
    const int32_t at = m_caret;
    if (!InsertChar(c)) break;
    // The character is read back from the text rather than from the clipboard, and only when the
    // text actually grew. Filtered-out characters are therefore skipped, and converted ones are
    // recorded in their stored form.
    if (GetText().size() > before) inserted += GetText()[size_t(at)];
  }
  m_recordingSuppressed = false;
  // The event is present, so undo erases the pasted run, and redo re-inserts it selected.
  if (!inserted.empty()) m_history->Add(new HistoryInsertTextEvent(this, start, inserted, true));
}

void Memo::MoveCaretHome(uint32_t modifiers) {
  const int32_t line = LineOf(m_caret);
  // With no line, the caret goes to 0.
  MoveCaretWithAnchor(line < 0 ? 0 : m_lines[size_t(line)].first, modifiers);
}

void Memo::MoveCaretEnd(uint32_t modifiers) {
  const int32_t line = LineOf(m_caret);
  const bool last = line < 0 || line == int32_t(m_lines.size()) - 1;
  // On the last line the caret goes to the end of the text. Elsewhere it goes to end − 1, the
  // position of the line feed or the final character of a wrapped line.
  MoveCaretWithAnchor(last ? int32_t(GetText().size()) : m_lines[size_t(line)].end - 1, modifiers);
}

void Memo::MoveCaretByLines(int32_t n, uint32_t modifiers) {
  if (GetText().empty() || m_lines.empty()) return;
  const int32_t i = std::max(LineOf(m_caret), 0);
  const int32_t t = std::clamp(i + n, 0, int32_t(m_lines.size()) - 1);
  if (t == i) return;
  // k is the caret's column within its line; the target keeps it unless the target line is
  // shorter.
  const int32_t k = m_caret - m_lines[size_t(i)].first;
  const Line& target = m_lines[size_t(t)];
  // Example: caret column 4 moving to line [12,15): 16 is not below 14, so the caret lands at 14.
  MoveCaretWithAnchor(target.first + k < target.end - 1 ? target.first + k : target.end - 1, modifiers);
}

bool Memo::OnKeyDown(KeybEventArgs& args) {
  const uint32_t m = args.modifiers;
  const bool ctrl = (m & ModCtrl) != 0;
  const float lh = LineHeight();
  switch (args.key) {
    case KeyBack:
    case KeyC:
    case KeyV:
    case KeyDelete:
      // These keys may change the text, so the layout is marked dirty before the edit box handles
      // them.
      m_layoutDirty = true;
      break;
    case KeyZ:
    case KeyY:
      if (ctrl && m_history) {
        if (args.key == KeyZ)
          m_history->Undo();
        else
          m_history->Redo();
        // Undo and redo return here without the edit box's handler.
        return Widget::OnKeyDown(args);
      }
      break;
    case KeyEnter:
      // Enter inserts a line feed, then still passes on to the edit box's handler below.
      InsertChar(L'\n');
      break;
    case KeyHome:
      // Only Ctrl+Home/End call the edit box's moves explicitly; plain Home and End are left to
      // the handler below.
      if (ctrl) Editbox::MoveCaretHome(m);
      break;
    case KeyEnd:
      if (ctrl) Editbox::MoveCaretEnd(m);
      break;
    case KeyUp:
      if (!ctrl)
        MoveCaretByLines(-1, m);
      else if (m_vBar)
        m_vBar->SetScrollPosition(m_vBar->GetScrollPosition() + lh);
      break;
    case KeyDown:
      if (!ctrl)
        MoveCaretByLines(1, m);
      else if (m_vBar)
        m_vBar->SetScrollPosition(m_vBar->GetScrollPosition() - lh);
      break;
    case KeyPageUp:
    case KeyPageDown: {
      // Lines without height page nothing.
      const int32_t lines = lh > 0.0f ? int32_t(float(GetAreaRect().height) / lh) : 0;
      if (lines > 0) MoveCaretByLines(args.key == KeyPageUp ? -lines : lines, m);
      break;
    }
    default:
      break;
  }
  return Editbox::OnKeyDown(args);
}

void Memo::DrawSelf() {
  aFont* font = GetFont(true);
  if (!font || !font->getLoader()) return;
  ClampToText();
  const aRect screen = GetScreenRect();
  ViewportClip clip(screen, m_hBar != nullptr, m_vBar != nullptr);
  font->setSize(GetFontSize(true));
  font->setAngle(0.0f);
  const bool enabled = IsEnabled();
  const uint32_t color = PackColor(enabled ? m_normalColor : m_disabledColor);
  const float x = float(screen.x) - m_hOffset;
  const float lh = LineHeight();
  // The first visible line is the vertical offset divided by the line height, truncated; drawing
  // starts at the area's top with that line.
  const size_t first = lh > 0.0f ? size_t(std::max(0.0f, std::trunc(m_vOffset / lh))) : 0;
  const std::wstring& text = GetText();
  const auto width = [&](int32_t from, int32_t to) {
    from = std::clamp(from, 0, int32_t(text.size()));
    to = std::clamp(to, from, int32_t(text.size()));
    return TextWidth(text.substr(size_t(from), size_t(to - from)));
  };
  const bool showSelection = m_allowCopyPaste && m_selStart != m_selEnd && HasFocus() && enabled;
  // m_cursorChar is converted from code page 1251 to a wide string so it can be drawn with the
  // font.
  const std::wstring cursor = string_cp1251ToWide(std::string(1, m_cursorChar));
  const bool showCaret = !m_readOnly && HasFocus() && enabled && m_caretVisible;
  float caretX = x, caretY = float(screen.y);
  // With no lines at all, the caret counts as placed at the area's top-left corner.
  bool caretPlaced = m_lines.empty();
  for (size_t l = first; l < m_lines.size(); ++l) {
    const float top = float(l - first) * lh;
    if (top >= float(screen.height) || (l > first && lh <= 0.0f)) break;
    const Line& line = m_lines[l];
    const float y = float(screen.y) + top;
    font->setSize(GetFontSize(true));
    font->color = color;
    font->drawText(x, y, line.display, 16);
    // The last line's range is extended by one so a caret at the very end of the text is drawn on
    // it.
    const int32_t end = l + 1 == m_lines.size() ? line.end + 1 : line.end;
    if (m_caret >= line.first && m_caret < end) {
      caretX = x + width(line.first, m_caret);
      caretY = y;
      caretPlaced = true;
    }
    // The selection is clipped to this line's index range, and its rectangle's position and width
    // are measured from the stored text.
    const int32_t s = std::max(m_selStart, line.first), e = std::min(m_selEnd, line.end);
    if (showSelection && s < e) {
      aGDI gdi;
      gdi.color = PackColor(m_selectionColor);
      gdi.drawRectXYWH(x + width(line.first, s), y, width(s, e), FontHeight(font) * font->getScale(), true);
    }
  }
  if (showCaret && caretPlaced) {
    font->setSize(GetFontSize(true));
    font->color = PackColor(m_cursorColor);
    font->drawText(caretX, caretY, cursor, 16);
  }
}

}  // namespace GUI
