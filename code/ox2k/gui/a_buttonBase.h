// Buttons: the common text button that every clickable button class builds on. It holds the text
// colours of the four states, the alignment and margins of its text lines, and the pushed state (a
// left press that has not been released yet). It cannot be created on its own: the image, style and
// option buttons draw their face and then the text through DrawText.
// Failure: without a font (own or inherited) or with an empty text no text is drawn.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_widget.h"

namespace GUI {

class ButtonBase : public Widget {
 public:
  explicit ButtonBase(const std::string& name);
  ~ButtonBase() override = 0;

  // The widget's properties, then TextColor, the four single colours, TextExtent, TextPushOffset,
  // TextHorzAlign, TextVertAlign, LineSpacing, ForceIntXY.
  void EndFillProperties() override;
  const char* GetType() const override { return "ButtonBase"; }
  bool IsKindOf(const std::string& className) const override { return className == "ButtonBase"; }
  // The text lines in the widget's rectangle.
  void DrawSelf() override;
  // Pushed := left button; then the widget's handling.
  bool OnMouseDown(MouseEventArgs& args) override;
  // Pushed := false; then the widget's handling (the click).
  bool OnMouseUp(MouseEventArgs& args) override;

  bool IsPushed() const { return m_pushed; }
  // State colours as ARGB words.
  void SetTextColors(uint32_t normal, uint32_t hover, uint32_t pushed, uint32_t disabled);
  int32_t GetTextDrawFlags() const { return m_drawFlags; }
  int32_t GetTextHorzAlign() const { return m_horzAlign; }
  int32_t GetTextVertAlign() const { return m_vertAlign; }

 protected:
  // The text lines placed by the alignment inside dest (absolute pixels).
  void DrawText(const aRect& dest);
  // The state colour: disabled, pushed, or normal faded towards hover; each channel clamped to 0..1.
  // With withOwnAlpha the alpha byte is multiplied by the widget's own alpha.
  uint32_t StateColor(bool withOwnAlpha) const;
  // The widget's font with its size and no rotation; null without font.
  aFont* PrepareFont() const;
  const Point& GetTextExtent() const { return m_extent; }
  const Point& GetTextPushOffset() const { return m_pushOffset; }

 private:
  float m_normalColor[4] = {1, 1, 1, 1};  // R, G, B, A
  float m_disabledColor[4] = {1, 1, 1, 1};
  float m_hoverColor[4] = {1, 1, 1, 1};
  float m_pushedColor[4] = {1, 1, 1, 1};
  Point m_pushOffset;
  Point m_extent;
  int32_t m_horzAlign = 1;
  int32_t m_vertAlign = 1;
  float m_lineSpacing = 0.0f;
  bool m_pushed = false;
  int32_t m_drawFlags = 16;
  Property m_TextHorzAlign, m_TextVertAlign, m_TextPushOffset, m_TextExtent, m_TextColor, m_TextNormalColor,
      m_TextDisabledColor, m_TextHoverColor, m_TextPushedColor, m_LineSpacing, m_ForceIntXY;
};

// Each byte of the ARGB word / 255 into R, G, B, A floats.
void SplitColor(uint32_t argb, float rgba[4]);

}  // namespace GUI
