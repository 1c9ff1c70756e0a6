/*
 * Lays out the evidence dialog around an item box of variable size and an optional text. Init
 * binds the window and its named widgets and passes their script rectangles to SetLayout, which
 * keeps them both as the reference and as the current layout. SetContent derives each current
 * rectangle from its reference one: the item box grows to the requested size, the text window
 * grows to the measured text height, and every width or height change is carried outward through
 * the text, text window, panel and window. ApplyLayout then copies the current rectangles onto the
 * widgets.
 */
#include "game/SpyGame/Dialogs/DialogPickEvidence.h"

#include <algorithm>
#include <cmath>

#include "ox2k/gui/a_staticText.h"
#include "ox2k/gui/a_widget.h"

namespace {

// Narrows to the 16-bit fields of aRect. Values outside their range wrap as the casts do.
aRect rect(int32_t x, int32_t y, int32_t width, int32_t height) {
  return aRect(static_cast<int16_t>(x), static_cast<int16_t>(y), static_cast<uint16_t>(width),
               static_cast<uint16_t>(height));
}

}  // namespace

void CDialogPickEvidence::Init() {
  // Runs only while m_state is 0, so a repeated call keeps the widgets and layout already bound.
  if (m_state != 0) return;
  GUI::Widget* window = InitWindow("CDialogPickEvidence", "PickEvidence", {{"Continue", Continue}});
  if (!window) return;
  Widgets w;
  w.panel = FindControl("panel");
  if (w.panel) {
    w.itemBox = FindNamedWidget(w.panel, "item_box", true, "CDialogPickEvidence");
    w.overStyle = FindNamedWidget(w.panel, "over_style", true, "CDialogPickEvidence");
    w.textWindow = FindNamedWidget(w.panel, "text_window", true, "CDialogPickEvidence");
  }
  if (w.textWindow) {
    w.textWindowOverStyle = FindNamedWidget(w.textWindow, "text_window_over_style", true, "CDialogPickEvidence");
    w.text = FindNamedWidget(w.textWindow, "text", true, "CDialogPickEvidence");
  }
  // m_widgets is assigned only when every required widget was found. Otherwise m_widgets.text
  // stays null and ApplyLayout does nothing.
  if (!w.itemBox || !w.overStyle || !w.textWindowOverStyle || !w.text) return;
  m_widgets = w;
  SetLayout({window->GetAreaRect(), w.itemBox->GetAreaRect(), w.panel->GetAreaRect(), w.textWindow->GetAreaRect(),
             w.text->GetAreaRect()});
}

float CDialogPickEvidence::MeasureText(const std::wstring& text, int32_t width) {
  // An injected measure takes precedence over the widget.
  if (m_measure) return m_measure(text, width);
  auto* widget = dynamic_cast<GUI::StaticText*>(m_widgets.text);
  // Without a StaticText, the script's text height is returned, which is one line as the script
  // laid it out.
  if (!widget) return static_cast<float>(m_script.text.height);
  // The provisional 1000-pixel height keeps the layout from being clipped while it is measured.
  // SetContent's ApplyLayout afterwards sets the real text rectangle again.
  widget->SetAreaRect(rect(m_script.text.x, m_script.text.y, width, 1000));
  widget->SetText(text);
  widget->Layout();
  return widget->GetTextHeight();
}

void CDialogPickEvidence::ApplyLayout() {
  if (!m_widgets.text) return;
  m_widgets.text->SetText(m_text);
  m_widgets.textWindow->SetVisible(m_textWindowVisible);
  m_widgets.itemBox->SetAreaRect(m_current.itemBox);
  m_widgets.textWindow->SetAreaRect(m_current.textWindow);
  m_widgets.textWindowOverStyle->SetSize(m_current.textWindow.width, m_current.textWindow.height);
  m_widgets.text->SetAreaRect(m_current.text);
  m_widgets.panel->SetSize(m_current.panel.width, m_current.panel.height);
  m_widgets.overStyle->SetSize(m_current.panel.width, m_current.panel.height);
  if (GUI::Widget* window = GetWindow()) window->SetAreaRect(m_current.window);
}

void CDialogPickEvidence::SetLayout(const Layout& layout) {
  m_script = layout;
  // The current layout is reset to the script's, discarding any earlier SetContent.
  m_current = layout;
  SetWindowArea(layout.window);
}

void CDialogPickEvidence::SetContent(const std::wstring& text, int32_t minItemBoxWidth, int32_t height) {
  const aRect& w = m_script.window;
  const aRect& b = m_script.itemBox;
  const aRect& p = m_script.panel;
  const aRect& t = m_script.textWindow;
  const aRect& x = m_script.text;

  // The item box only grows. For example, a script box of 100×80 with a request of 150×60 gives
  // 150×80.
  const int32_t bw = std::max<int32_t>(b.width, minItemBoxWidth);
  const int32_t bh = std::max<int32_t>(b.height, height);
  m_current.itemBox = rect(b.x, b.y, bw, bh);

  m_text = text;
  m_textWindowVisible = !text.empty();

  // The panel widens by the item box's extra width, which is never negative. With the box widened
  // by 50, the panel, text window and text each widen by 50.
  const int32_t pw = std::max<int32_t>(p.width + (bw - b.width), p.width);
  const int32_t tw = t.width + (pw - p.width);
  const int32_t xw = x.width + (tw - t.width);

  int32_t textHeight = 0;
  int32_t th = 0;
  if (!text.empty()) {
    const float laidOut = MeasureText(text, xw);
    textHeight = static_cast<int32_t>(std::lround(laidOut));
    // The text window grows by however much the measured text exceeds the script's text height.
    // For example, t.height 120, x.height 40 and a measured 70 give th 150.
    th = t.height + (textHeight - x.height);
  }
  // The text window moves down by the item box's extra height. With no text, both it and the text
  // get height 0.
  m_current.textWindow = rect(t.x, t.y + (bh - b.height), tw, th);
  m_current.text = rect(x.x, x.y, xw, textHeight);

  // With text, the panel grows by both height changes. Without text, the panel loses the space
  // from the item box's bottom to the text window's bottom: if the text window ends at 300 and the
  // box at 200, the panel is 100 shorter.
  const int32_t panelHeight = !text.empty() ? p.height + (bh - b.height) + (th - t.height)
                                            : p.height - ((t.y + t.height) - (b.y + bh));
  m_current.panel = rect(p.x, p.y, pw, panelHeight);

  const int32_t width = w.width + (pw - p.width);
  const int32_t windowHeight = w.height + (panelHeight - p.height);
  // The window keeps its centre. If its width grows by 50 from x 200, it moves to x 175. Odd
  // changes are truncated by the integer division.
  m_current.window = rect(w.x - (width - w.width) / 2, w.y - (windowHeight - w.height) / 2, width, windowHeight);
  SetWindowArea(m_current.window);
  ApplyLayout();
}

aRect CDialogPickEvidence::GetItemBoxRect() const {
  const aRect& box = m_current.itemBox;
  // Adds the current window's origin to the item box's position; the panel's offset is not added.
  return rect(box.x + m_current.window.x, box.y + m_current.window.y, box.width, box.height);
}
