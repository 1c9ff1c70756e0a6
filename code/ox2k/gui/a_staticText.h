// Static texts: a wide text laid out in lines inside the widget, aligned left, right, centred or
// justified, wrapped at blanks, with inline tags that change colour, size and font, optionally
// scrolled by two scroll bars that the script places next to it.
//
// Model
// - Tags are written "<#key=value#>" (keys "color", "size", "font"; the value "default" or nothing
//   resets). Setting the text parses the tags out of it: the widget's text becomes the plain text and
//   a segment list records where (counted in shown non-blank characters) each change takes effect.
// - Layout runs lazily (UpdateSelf, GetTextHeight) when the text, font, size or a layout setting
//   changed. It cuts the text into lines of pieces (one word each, with an x offset) taken from a pool
//   that is reused from layout to layout.
// - Only the widget's own Font and FontSize count; without an own font nothing is laid out or drawn.
// - Scroll bars: the widgets named name + "_auto_hscroll" / "_auto_vscroll" anywhere in the tree are
//   adopted as children in Initialize; vertical scrolling moves by whole lines.
// Failure: unknown tag keys are ignored; an unclosed "<#" drops the rest of the text; a missing font
// name in a tag keeps the widget's font (logged by the server). A line height of 0 scrolls nothing.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/gui/a_widget.h"

class aFont;

namespace GUI {

// The tag parser: splits a text into plain runs and tag runs.
class TextRuns {
 public:
  enum Kind { Plain, Tag };
  struct Run {
    Kind kind;
    std::wstring text;
  };

  // Replaces the runs with those of the text (see the header comment) and puts the cursor at the first.
  void Parse(const std::wstring& text);
  const std::vector<Run>& GetRuns() const { return m_runs; }
  // The run under the cursor and the next one; null at the end.
  const Run* Current() const { return m_cursor < m_runs.size() ? &m_runs[m_cursor] : nullptr; }
  void Next() { ++m_cursor; }

  const std::wstring separator = L"=";
  const std::wstring openDelimiter = L"<#";
  const std::wstring closeDelimiter = L"#>";

 private:
  void AddRun(Kind kind, const std::wstring& text);

  std::vector<Run> m_runs;
  size_t m_cursor = 0;
};

class Scrollbar;

class StaticText : public Widget {
 public:
  enum HorzFormat : int32_t { HorzCenter = 0, HorzLeft = 1, HorzRight = 2, HorzWidth = 5 };
  enum VertFormat : int32_t { VertCenter = 0, VertTop = 3, VertBottom = 4 };
  // A change of colour, size or font from the count of shown characters on. Colour 1: the widget's
  // colour; a null font: the widget's own font.
  struct Segment {
    int32_t position = 0;
    uint32_t color = 1;
    float size = 1.0f;
    aFont* font = nullptr;
  };
  struct Piece {
    std::wstring text;
    float x = 0.0f;
  };
  struct Line {
    size_t firstPiece = 0;
    uint32_t pieceCount = 0;
    float height = 0.0f;
  };

  explicit StaticText(const std::string& name);
  ~StaticText() override;

  // The widget's properties, then TextNormalColor, TextDisabledColor, HorzFormatting, VertFormatting,
  // LineSpacing, WordWrap; a changed layout setting sets the layout dirty.
  void EndFillProperties() override;
  const char* GetType() const override { return "StaticText"; }
  bool IsKindOf(const std::string& className) const override { return className == "StaticText"; }
  // Adopts the scroll bars named after the text and resets both scroll positions.
  void Initialize() override;
  // Clipped along the axes that have a bar; nothing without a font or lines.
  void DrawSelf() override;
  // Lays out when dirty, then the widget's update.
  void UpdateSelf(float dt) override;
  // Parses the tags, sets the layout dirty, fires "TextChanged".
  bool OnTextChanged(WidgetEventArgs& args) override;
  bool OnFontChanged(WidgetEventArgs& args) override;
  // Layout dirty, the bars' page sizes follow, "Sized".
  bool OnSized(WidgetEventArgs& args) override;
  // Copy the bar's position into the scroll position; true.
  virtual bool OnHorzScrollChanged(EventArgs& args);
  virtual bool OnVertScrollChanged(EventArgs& args);

  // Lays the text out now (clears the dirty flag); nothing laid out without an own font.
  void Layout();
  // The total height after a layout when dirty; at most the widget's height with a vertical bar.
  float GetTextHeight();

  void SetTextColor(uint32_t argb);
  void SetDisabledTextColor(uint32_t argb);
  uint32_t GetTextColor() const;
  // Each stores the value and sets the layout dirty when it changed.
  void SetHorzFormatting(int32_t code);
  void SetVertFormatting(int32_t code);
  void SetLineSpacing(float spacing);
  void SetWordWrap(bool wrap);
  // Draw flags 16 (whole pixels) or 0; no relayout.
  void SetForceIntXY(bool on) { m_drawFlags = on ? 16 : 0; }

  int32_t GetHorzFormatting() const { return m_horzFormat; }
  int32_t GetVertFormatting() const { return m_vertFormat; }
  float GetLineSpacing() const { return m_lineSpacing; }
  bool GetWordWrap() const { return m_wordWrap; }
  bool IsLayoutDirty() const { return m_layoutDirty; }
  const std::vector<Segment>& GetSegments() const { return m_segments; }
  const std::vector<Piece>& GetPieces() const { return m_pieces; }
  // The records of the current layout (GetLineCount of them).
  const std::vector<Line>& GetLines() const { return m_lines; }
  uint32_t GetLineCount() const { return m_lineCount; }
  float GetTotalHeight() const { return m_totalHeight; }
  float GetWidestWidth() const { return m_widestWidth; }
  float GetHorzScroll() const { return m_hScroll; }
  float GetVertScroll() const { return m_vScroll; }
  Scrollbar* GetHorzScrollbar() const { return m_hBar; }
  Scrollbar* GetVertScrollbar() const { return m_vBar; }
  // The index of the first line drawn for the vertical scroll position; 0 when lines have no height.
  uint32_t FirstShownLine() const;

 private:
  struct TagState;
  void ParseTags();
  void ApplySegments(TagState& state) const;
  float Advance(wchar_t c, const TagState& state, bool first) const;

  TextRuns m_runs;
  std::vector<Segment> m_segments;
  std::vector<Piece> m_pieces;
  std::vector<Line> m_lines;
  uint32_t m_lineCount = 0;
  float m_totalHeight = 0.0f;
  float m_widestWidth = 0.0f;
  bool m_layoutDirty = true;
  float m_hScroll = 0.0f;
  float m_vScroll = 0.0f;
  Scrollbar* m_hBar = nullptr;
  Scrollbar* m_vBar = nullptr;
  int32_t m_horzFormat = HorzLeft;
  int32_t m_vertFormat = VertTop;
  int32_t m_drawFlags = 16;
  bool m_wordWrap = true;
  float m_lineSpacing = 0.0f;
  float m_normalColor[4] = {1, 1, 1, 1};
  float m_disabledColor[4] = {1, 1, 1, 1};

  Property m_TextNormalColor, m_TextDisabledColor, m_HorzFormatting, m_VertFormatting, m_LineSpacing, m_WordWrap;
};

}  // namespace GUI
