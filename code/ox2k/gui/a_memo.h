// Memos: multi-line edit boxes. The text is broken into lines at line feeds and, with word wrap, at
// the box width; two optional scroll bars scroll it; an optional history undoes and redoes edits.
//
// Model
// - Lines are records {first index, end index (exclusive), display text} rebuilt lazily: text, font,
//   size and the layout keys set the dirty flag, the next UpdateSelf or SetCaretPosition rebuilds.
//   A text ending with a line feed has one more, empty line whose end is one past the text.
// - Scroll bars: the scroll bars named name + "_auto_hscroll" / "_auto_vscroll" anywhere in the tree are
//   adopted as children in Initialize; the offsets follow their positions.
// - History (HistorySize > 0): every typed character, every deletion and every paste is one undo step,
//   a HistoryInsertTextEvent whose Execute toggles its text between present and removed.
// - Line height = own font height × own font size + line spacing; only the own Font counts.
// Failure: without an own font nothing is laid out or drawn; without bars nothing scrolls; a read-only
// memo refuses every insertion and deletion; undo or redo with an empty list does nothing. A glyph
// wider than the memo takes a line of its own; a line height of 0 pages and scrolls nothing.
#pragma once
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/gui/a_editbox.h"

namespace GUI {

class Memo;
class Scrollbar;

// Undo and redo lists of edit events, newest first.
class History {
 public:
  class HistoryEvent {
   public:
    virtual ~HistoryEvent() = default;
    // Applies or reverts the event; answers its new state.
    virtual bool Execute() = 0;
  };

  History() = default;
  // Deletes every event of both lists.
  ~History();
  History(const History&) = delete;
  History& operator=(const History&) = delete;

  // Takes ownership; the oldest event is deleted when the undo list grows past the limit; the redo
  // list is cleared. Null is ignored.
  void Add(HistoryEvent* event);
  // Executes the newest undo event and moves it to the redo list; nothing when empty.
  void Undo();
  // Executes the newest redo event and moves it to the undo list; nothing when empty.
  void Redo();
  // Stores the limit; trimming happens at the next Add.
  void SetLimit(int32_t limit) { m_limit = limit; }
  int32_t GetLimit() const { return m_limit; }
  size_t GetUndoCount() const { return m_undo.size(); }
  size_t GetRedoCount() const { return m_redo.size(); }

 private:
  std::list<std::unique_ptr<HistoryEvent>> m_undo;
  std::list<std::unique_ptr<HistoryEvent>> m_redo;
  int32_t m_limit = 64;
};

// A piece of text at a position, present in the memo or removed.
class HistoryInsertTextEvent : public History::HistoryEvent {
 public:
  HistoryInsertTextEvent(Memo* memo, int32_t position, const std::wstring& text, bool selectOnReinsert);
  // Present: erases the text, caret and collapsed selection at the position. Removed: inserts it, caret
  // after it, the selection over it when select-on-reinsert. Then "TextChanged" on the memo; flips.
  bool Execute() override;

  int32_t position;
  std::wstring text;
  Memo* memo;
  bool selectOnReinsert;
  bool present = true;
};

class Memo : public Editbox {
 public:
  struct Line {
    int32_t first = 0;
    int32_t end = 0;
    std::wstring display;
  };

  explicit Memo(const std::string& name);
  ~Memo() override;

  // The edit box's properties, then LineSpacing, WordWrap, HistorySize, ReadOnly.
  void EndFillProperties() override;
  const char* GetType() const override { return "Memo"; }
  bool IsKindOf(const std::string& className) const override {
    return className == "Memo" || className == "Editbox";
  }
  // Adopts the scroll bars and resets both offsets.
  void Initialize() override;
  void DrawSelf() override;
  void UpdateSelf(float dt) override;
  // With a vertical bar scrolls one line height per notch, then "MouseWheel".
  bool OnMouseWheel(MouseEventArgs& args) override;
  // Read-only: only the widget's handler; else the edit box's.
  bool OnFocusGain(WidgetEventArgs& args) override;
  bool OnKeyDown(KeybEventArgs& args) override;
  bool OnTextChanged(WidgetEventArgs& args) override;
  bool OnFontChanged(WidgetEventArgs& args) override;
  bool OnSized(WidgetEventArgs& args) override;
  // The edit box's, then the layout when dirty and the caret's line scrolled into view.
  void SetCaretPosition(int32_t position) override;
  // False when read-only or at the maximum length; line feeds pass the filter; one history step.
  bool InsertChar(wchar_t ch) override;
  // Refused when read-only; with a history one undoable step.
  void DeleteText(int32_t index, int32_t count) override;
  // With a history the whole paste is one undoable step (the inserted characters re-inserted selected).
  void Paste() override;
  // To the first character / the end of the caret's line.
  void MoveCaretHome(uint32_t modifiers) override;
  void MoveCaretEnd(uint32_t modifiers) override;
  // The bar's position into the offset; a negative position goes back to 0.
  virtual bool OnHorzScrollChanged(EventArgs& args);
  virtual bool OnVertScrollChanged(EventArgs& args);

  // Rebuilds the lines now (nothing without an own font), then "RebuildLayout".
  void RebuildLayout();
  // The line holding the position (see the header), −1 when none.
  int32_t LineOf(int32_t position) const;
  // Moves the caret n lines (negative: up) keeping its column; shift extends the selection.
  void MoveCaretByLines(int32_t n, uint32_t modifiers);
  float LineHeight() const;

  const std::vector<Line>& GetLines() const { return m_lines; }
  float GetDocumentHeight() const { return m_documentHeight; }
  float GetWidestLine() const { return m_widestLine; }
  bool IsLayoutDirty() const { return m_layoutDirty; }
  float GetHorzOffset() const { return m_hOffset; }
  float GetVertOffset() const { return m_vOffset; }
  Scrollbar* GetHorzScrollbar() const { return m_hBar; }
  Scrollbar* GetVertScrollbar() const { return m_vBar; }
  bool GetWordWrap() const { return m_wordWrap; }
  bool IsReadOnly() const { return m_readOnly; }
  void SetReadOnly(bool on);
  History* GetHistory() const { return m_history.get(); }
  // > 0: make the history if missing and set its limit; ≤ 0: delete it.
  void SetHistorySize(int32_t size);

 private:
  friend class HistoryInsertTextEvent;
  void ScrollCaretIntoView();
  void SetBarDocument(Scrollbar* bar, float size);

  std::vector<Line> m_lines;
  float m_documentHeight = 0.0f;
  float m_widestLine = 0.0f;
  bool m_layoutDirty = true;
  float m_hOffset = 0.0f;
  float m_vOffset = 0.0f;
  Scrollbar* m_hBar = nullptr;
  Scrollbar* m_vBar = nullptr;
  bool m_wordWrap = true;
  bool m_readOnly = false;
  float m_lineSpacing = 0.0f;
  std::unique_ptr<History> m_history;
  bool m_recordingSuppressed = false;

  Property m_LineSpacing, m_WordWrap, m_HistorySize, m_ReadOnly;
};

}  // namespace GUI
