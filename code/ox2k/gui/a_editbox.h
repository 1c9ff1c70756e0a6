// Edit boxes: one line of text input with a caret, a selection, a blinking cursor character, a filter of
// allowed characters, forced case, the clipboard and an optional Russian keyboard layout.
//
// Model
// - The text is the widget's text; the caret (0..length) sits at one end of the selection [start, end],
//   the other end being the anchor. Positions count wide characters.
// - Keys arrive from the GUI server as OnKeyDown on the focused box; characters come from the server's
//   US table (keypad digits always), then the layout conversion, then the filter (case forcing, the
//   table of allowed codes up to 255; codes above 255 always pass).
// - It measures and draws with its own Font and FontSize only; without an own font it draws nothing and
//   refuses nothing for width. The scroll offset (≤ 0) shifts the text left to keep the caret visible.
// - It is the base of the memo, which replaces the caret, insert, delete, paste and home/end operations.
// Failure: a refused character leaves text, caret and selection unchanged and fires "EditboxFull"; an
// unavailable clipboard pastes nothing.
#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "ox2k/gui/a_widget.h"

namespace GUI {

class Editbox : public Widget {
 public:
  enum CharCase : int32_t { CaseUpper = 0, CaseLower = 1, CaseAsTyped = 2 };

  explicit Editbox(const std::string& name);
  ~Editbox() override;

  // The widget's properties, then MaxLength, CursorOnTime, CursorOffTime, CursorChar, CursorColor,
  // Charset, CharCase, NormalTextColor, DisabledTextColor, Centered, SelectionColor, AllowCopyPaste,
  // ForceIntXY, AllowCyrillic.
  void EndFillProperties() override;
  const char* GetType() const override { return "Editbox"; }
  bool IsKindOf(const std::string& className) const override { return className == "Editbox"; }
  // Clipped to the box: selection, text, caret; nothing without an own font.
  void DrawSelf() override;
  // Caret blink while focused, then the widget's update.
  void UpdateSelf(float dt) override;
  bool CanFocus() const override { return true; }
  // With copy-paste allowed selects everything; the caret goes to the end, visible; then "FocusGain".
  bool OnFocusGain(WidgetEventArgs& args) override;
  // Editing and caret keys, character input, keeping the caret visible, then "KeyDown".
  bool OnKeyDown(KeybEventArgs& args) override;

  // --- added virtual operations, in slot order ---
  // Limits p to the text length; "PositionChanged" when the caret moved. The selection is not touched.
  virtual void SetCaretPosition(int32_t position);
  // True when the character was taken or filtered away; false (and "EditboxFull") when the box is full.
  virtual bool InsertChar(wchar_t ch);
  // Erases count characters at index (clamped to the text); no event.
  virtual void DeleteText(int32_t index, int32_t count);
  // Offers the clipboard text character by character to InsertChar up to the first refusal.
  virtual void Paste();
  // Caret to 0 / the text length; with shift the selection spans the anchor and the new caret.
  virtual void MoveCaretHome(uint32_t modifiers);
  virtual void MoveCaretEnd(uint32_t modifiers);
  virtual bool OnPositionChanged(WidgetEventArgs& args);
  virtual bool OnEditboxFull(WidgetEventArgs& args);

  // Deletes a non-empty selection, caret to its start, "TextChanged"; nothing for an empty one.
  void DeleteSelection();
  void MoveCaretLeft(uint32_t modifiers);
  void MoveCaretRight(uint32_t modifiers);
  void DeleteBackward(uint32_t modifiers);
  void DeleteForward(uint32_t modifiers);
  // The character after case forcing, or 0 when the filter drops it.
  wchar_t FilterChar(wchar_t ch) const;
  // The character typed on the Russian layout when the keyboard layout is not US English, else ch.
  static wchar_t ConvertLayout(wchar_t ch);

  int32_t GetCaretPosition() const { return m_caret; }
  int32_t GetSelectionStart() const { return m_selStart; }
  int32_t GetSelectionEnd() const { return m_selEnd; }
  // Orders and clamps the ends to the text.
  void SetSelection(int32_t start, int32_t end);
  float GetScrollOffset() const { return m_scrollOffset; }
  bool IsCaretVisible() const { return m_caretVisible; }
  int32_t GetMaxLength() const { return m_maxLength; }
  void SetMaxLength(int32_t length) { m_maxLength = length; }
  int32_t GetCharCase() const { return m_charCase; }
  bool GetAllowCopyPaste() const { return m_allowCopyPaste; }
  void SetAllowCopyPaste(bool on) { m_allowCopyPaste = on; }
  void SetAllowCyrillic(bool on) { m_allowCyrillic = on; }
  // Clears the allowed table and allows each byte of the text.
  void SetCharset(const std::string& chars);

 protected:
  // Width of the text with the own font at the own size; 0 without an own font.
  float TextWidth(const std::wstring& text) const;
  // The ctrl+Left and ctrl+Right targets from the caret.
  int32_t WordLeftTarget() const;
  int32_t WordRightTarget() const;
  // The caret's new position with the selection: with shift it spans the anchor and the caret.
  void MoveCaretWithAnchor(int32_t target, uint32_t modifiers);
  // Fires TextChanged through OnTextChanged.
  void NotifyTextChanged();
  // Packs a colour, its alpha times the effective alpha.
  uint32_t PackColor(const float color[4]) const;
  // Keeps caret and selection within a text that was replaced from outside (SetText).
  void ClampToText();

  char m_cursorChar = '|';
  float m_normalColor[4] = {1, 1, 1, 1};
  float m_disabledColor[4] = {128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1};
  float m_cursorColor[4] = {1, 1, 1, 1};
  float m_selectionColor[4] = {0, 0, 1, 128 / 255.0f};
  bool m_centered = false;
  int32_t m_maxLength = 0;
  int32_t m_caret = 0;
  float m_cursorOnTime = 0.7f;
  float m_cursorOffTime = 0.7f;
  float m_blinkTimer = 0.0f;
  bool m_caretVisible = false;
  std::array<bool, 256> m_allowed{};
  int32_t m_charCase = CaseAsTyped;
  int32_t m_selStart = 0;
  int32_t m_selEnd = 0;
  bool m_allowCopyPaste = false;
  float m_scrollOffset = 0.0f;
  int32_t m_drawFlags = 16;
  bool m_allowCyrillic = false;

 private:
  Property m_Centered, m_MaxLength, m_Charset, m_CharCase, m_NormalTextColor, m_DisabledTextColor, m_CursorOnTime,
      m_CursorOffTime, m_CursorChar, m_CursorColor, m_SelectionColor, m_AllowCopyPaste, m_ForceIntXY, m_AllowCyrillic;
};

}  // namespace GUI
