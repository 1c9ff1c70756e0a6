/*
 * A button that steps an index through a list of option texts on left and right clicks, and draws
 * its label at the left with the current option right-aligned on the same line. The index is kept
 * within −1..size−1 by SetOptions, SetOptionIndex and OnClick. OnClick is the only path here that
 * reaches OnOptionChanged and so fires "OptionChanged".
 */
#include "ox2k/gui/a_optionButton.h"

#include "ox2k/gfx/a_font.h"

namespace GUI {

OptionButton::OptionButton(const std::string& name) : ButtonBase(name) { AddEvent("OptionChanged"); }

OptionButton::~OptionButton() = default;

void OptionButton::SetOptions(const std::vector<std::wstring>& options) {
  m_options = options;
  // A shorter list does not clamp the index: index 4 with a new list of 3 becomes −1.
  if (m_index >= int32_t(m_options.size())) m_index = -1;
}

bool OptionButton::SetOptionIndex(int32_t index) {
  if (index < -1 || index >= int32_t(m_options.size())) return false;
  m_index = index;
  return true;
}

bool OptionButton::OnClick(MouseEventArgs& args) {
  const bool handled = ButtonBase::OnClick(args);
  if (m_options.empty()) return handled;
  const int32_t count = int32_t(m_options.size());
  // Both directions wrap, and −1 is handled too: with 3 options, a left click from −1 gives 0 and
  // a right click from −1 gives 2.
  if (args.button == 0)
    m_index = m_index + 1 >= count ? 0 : m_index + 1;
  else if (args.button == 1)
    m_index = m_index - 1 < 0 ? count - 1 : m_index - 1;
  else
    return handled;
  WidgetEventArgs w(this);
  OnOptionChanged(w);
  return handled;
}

void OptionButton::OnOptionChanged(WidgetEventArgs& args) { LaunchEvent("OptionChanged", args); }

void OptionButton::DrawSelf() {
  aFont* font = PrepareFont();
  if (!font) return;
  const aRect r = GetScreenRect();
  const Point& extent = GetTextExtent();
  const float textHeight = font->getTextSize(GetText()).y;
  float y = float(r.y) + extent.y;
  // Alignment 0 keeps the top padding (extent.y), 1 centres the text height in the rectangle, and
  // 2 places it extent.y above the bottom.
  if (GetTextVertAlign() == 1)
    y = float(r.y) + (float(r.height) - textHeight) / 2.0f;
  else if (GetTextVertAlign() == 2)
    y = float(r.y) + float(r.height) - extent.y - textHeight;
  float x = float(r.x) + extent.x;
  float push = 0.0f;
  // The pressed look shifts the label and the option by the same offset, and only while the button
  // is enabled.
  if (IsEnabled() && IsPushed()) {
    push = GetTextPushOffset().x;
    y += GetTextPushOffset().y;
  }
  font->color = StateColor(false);
  font->drawText(x + push, y, GetText(), GetTextDrawFlags());
  if (m_index < 0 || m_index >= int32_t(m_options.size())) return;
  const std::wstring& option = m_options[size_t(m_index)];
  // The option is right-aligned inside the same padding: at r.x 10, width 200, extent.x 4 and an
  // option 50 wide, it starts at 156.
  x = float(r.x) + float(r.width) - extent.x - font->getTextSize(option).x;
  font->drawText(x + push, y, option, GetTextDrawFlags());
}

}  // namespace GUI
