/*
 * Gives GUI buttons their text drawing. The constructor registers named properties, and
 * EndFillProperties turns whichever were set into alignment codes, offsets, a draw flag and four
 * RGBA float colours. DrawText splits the widget's text into lines and places each inside a
 * rectangle. The mouse handlers keep m_pushed, which picks the pushed colour and shifts the text
 * by the push offset; otherwise the colour blends from normal toward hover by the hover fade.
 * Property values take effect only after EndFillProperties runs.
 */
#include "ox2k/gui/a_buttonBase.h"

#include <algorithm>

#include "ox2k/gfx/a_font.h"
#include "ox2k/util/a_caseless.h"

namespace GUI {

namespace {
// Gives 0 for the first word, 1 for "center" and 2 for the last word, using ox2k::caselessEqual.
// An unrecognised word also gives 0.
int32_t AlignWord(const std::string& word, const char* first, const char* last) {
  if (ox2k::caselessEqual(word, first)) return 0;
  if (ox2k::caselessEqual(word, "center")) return 1;
  if (ox2k::caselessEqual(word, last)) return 2;
  return 0;
}

std::vector<std::wstring> SplitLines(const std::wstring& text) {
  // Starting with one empty line means empty text gives one line, and a trailing '\n' adds a final
  // empty line: "A\nB\n" gives 3 lines. Carriage returns stay in the line.
  std::vector<std::wstring> lines(1);
  for (wchar_t c : text) {
    if (c == L'\n')
      lines.emplace_back();
    else
      lines.back() += c;
  }
  return lines;
}
}  // namespace

// Unpacks ARGB into RGBA order: 0x80FF0000 gives {1, 0, 0, 128/255}.
void SplitColor(uint32_t argb, float rgba[4]) {
  rgba[0] = float((argb >> 16) & 0xFF) / 255.0f;
  rgba[1] = float((argb >> 8) & 0xFF) / 255.0f;
  rgba[2] = float(argb & 0xFF) / 255.0f;
  rgba[3] = float(argb >> 24) / 255.0f;
}

ButtonBase::ButtonBase(const std::string& name) : Widget(name) {
  AddProperty("TextHorzAlign", &m_TextHorzAlign);
  AddProperty("TextVertAlign", &m_TextVertAlign);
  AddProperty("TextPushOffset", &m_TextPushOffset);
  AddProperty("TextExtent", &m_TextExtent);
  AddProperty("TextColor", &m_TextColor);
  AddProperty("TextNormalColor", &m_TextNormalColor);
  AddProperty("TextDisabledColor", &m_TextDisabledColor);
  AddProperty("TextHoverColor", &m_TextHoverColor);
  AddProperty("TextPushedColor", &m_TextPushedColor);
  AddProperty("LineSpacing", &m_LineSpacing);
  AddProperty("ForceIntXY", &m_ForceIntXY);
}

ButtonBase::~ButtonBase() = default;

void ButtonBase::EndFillProperties() {
  Widget::EndFillProperties();
  // TextColor is applied before the single colours, so any of those that are set override its
  // part. Its four values go in the order normal, hover, pushed, disabled.
  if (m_TextColor.set) {
    const auto c = GetHex4(m_TextColor);
    SetTextColors(c[0], c[1], c[2], c[3]);
  }
  if (m_TextNormalColor.set) SplitColor(GetColor(m_TextNormalColor), m_normalColor);
  if (m_TextDisabledColor.set) SplitColor(GetColor(m_TextDisabledColor), m_disabledColor);
  if (m_TextHoverColor.set) SplitColor(GetColor(m_TextHoverColor), m_hoverColor);
  if (m_TextPushedColor.set) SplitColor(GetColor(m_TextPushedColor), m_pushedColor);
  if (m_TextExtent.set) m_extent = GetPoint(m_TextExtent);
  if (m_TextPushOffset.set) m_pushOffset = GetPoint(m_TextPushOffset);
  if (m_TextHorzAlign.set) m_horzAlign = AlignWord(m_TextHorzAlign.value, "left", "right");
  if (m_TextVertAlign.set) m_vertAlign = AlignWord(m_TextVertAlign.value, "top", "bottom");
  if (m_LineSpacing.set) m_lineSpacing = GetFloat(m_LineSpacing);
  // The flag is passed unchanged to aFont::drawText for every line.
  if (m_ForceIntXY.set) m_drawFlags = GetBool(m_ForceIntXY) ? 16 : 0;
}

void ButtonBase::SetTextColors(uint32_t normal, uint32_t hover, uint32_t pushed, uint32_t disabled) {
  SplitColor(normal, m_normalColor);
  SplitColor(hover, m_hoverColor);
  SplitColor(pushed, m_pushedColor);
  SplitColor(disabled, m_disabledColor);
}

bool ButtonBase::OnMouseDown(MouseEventArgs& args) {
  // Only button 0 pushes; a press of any other button clears the pushed state.
  m_pushed = args.button == 0;
  return Widget::OnMouseDown(args);
}

bool ButtonBase::OnMouseUp(MouseEventArgs& args) {
  // Any release clears the pushed state, whichever button and wherever the pointer is.
  m_pushed = false;
  return Widget::OnMouseUp(args);
}

uint32_t ButtonBase::StateColor(bool withOwnAlpha) const {
  float c[4];
  if (!IsEnabled()) {
    std::copy(m_disabledColor, m_disabledColor + 4, c);
  } else if (m_pushed) {
    std::copy(m_pushedColor, m_pushedColor + 4, c);
  } else {
    const float f = GetHoverFade();
    // A fade of 0 gives the normal colour, 1 the hover colour, and 0.5 the midpoint of each
    // channel.
    for (int i = 0; i < 4; ++i) c[i] = m_normalColor[i] + f * (m_hoverColor[i] - m_normalColor[i]);
  }
  uint32_t a = ColorByte(c[3]);
  // With a colour alpha of 200 and a widget alpha of 0.5, the result is 100.
  if (withOwnAlpha) a = uint32_t(float(a) * std::clamp(GetAlpha(true), 0.0f, 1.0f));
  return a << 24 | uint32_t(ColorByte(c[0])) << 16 | uint32_t(ColorByte(c[1])) << 8 | ColorByte(c[2]);
}

aFont* ButtonBase::PrepareFont() const {
  aFont* font = GetFont();
  if (!font || !font->getLoader()) return nullptr;
  // Size and angle are state on the aFont object rather than on this widget, so they are set again
  // before every draw.
  font->setSize(GetFontSize());
  font->setAngle(0.0f);
  return font;
}

void ButtonBase::DrawSelf() { DrawText(GetScreenRect()); }

void ButtonBase::DrawText(const aRect& dest) {
  if (GetText().empty()) return;
  aFont* font = PrepareFont();
  if (!font) return;
  const std::vector<std::wstring> lines = SplitLines(GetText());
  const float lineHeight = font->getFontHeight() * font->getScale() + m_lineSpacing;
  const float block = float(lines.size()) * lineHeight;
  float top = float(dest.y) + m_extent.y;
  // Centring ignores m_extent. With a height of 100 and 2 lines of 20, the top is at y + 30; the
  // bottom case keeps m_extent.y as a margin.
  if (m_vertAlign == 1)
    top = float(dest.y) + (float(dest.height) - block) / 2.0f;
  else if (m_vertAlign == 2)
    top = float(dest.y) + float(dest.height) - m_extent.y - block;
  font->color = StateColor(true);
  for (size_t i = 0; i < lines.size(); ++i) {
    const float w = font->getTextSize(lines[i]).x;
    float x = float(dest.x) + m_extent.x;
    // Each line is aligned on its own width, measured with the font size set in PrepareFont.
    if (m_horzAlign == 1)
      x = float(dest.x) + (float(dest.width) - w) / 2.0f;
    else if (m_horzAlign == 2)
      x = float(dest.x) + float(dest.width) - m_extent.x - w;
    float y = top + float(i) * lineHeight;
    // The push offset is added after alignment, so it shifts every line by the same amount.
    if (m_pushed) {
      x += m_pushOffset.x;
      y += m_pushOffset.y;
    }
    font->drawText(x, y, lines[i], m_drawFlags);
  }
}

}  // namespace GUI
