/*
 * Implements the window widget: server-owned styles drawn behind its children, and left-button
 * dragging within the parent. The three mouse handlers run the drag as a start, move and finish
 * sequence, and each step raises the matching script event registered in the constructor.
 */
#include "ox2k/gui/a_window.h"

#include <algorithm>

#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_guiServer.h"
#include "ox2k/gui/a_style.h"

namespace GUI {

Window::Window(const std::string& name) : Widget(name) {
  AddProperty("Drag", &m_Drag);
  AddProperty("NormalStyle", &m_NormalStyle);
  AddProperty("HoverStyle", &m_HoverStyle);
  AddProperty("DisabledStyle", &m_DisabledStyle);
  AddEvent("DragStarted");
  AddEvent("Dragging");
  AddEvent("DragFinished");
}

Window::~Window() = default;

void Window::EndFillProperties() {
  Widget::EndFillProperties();
  Server* s = Server::getSingleton();
  // Only names the script set are looked up; without a server the style becomes null.
  if (m_NormalStyle.set) m_normalStyle = s ? s->GetStyle(m_NormalStyle.value) : nullptr;
  if (m_HoverStyle.set) m_hoverStyle = s ? s->GetStyle(m_HoverStyle.value) : nullptr;
  if (m_DisabledStyle.set) m_disabledStyle = s ? s->GetStyle(m_DisabledStyle.value) : nullptr;
  if (m_Drag.set) m_drag = GetBool(m_Drag);
}

void Window::DrawSelf() {
  const aRect dest = GetScreenRect();
  const float alpha = GetAlpha();
  // A disabled window without a disabled style draws as enabled. Each colour is white with the
  // alpha byte in the top eight bits, and the hover layer's alpha is also scaled by the hover
  // fade.
  if (IsEnabled() || !m_disabledStyle) {
    if (m_normalStyle) m_normalStyle->Draw(dest, uint32_t(ColorByte(alpha)) << 24 | 0xFFFFFF);
    if (m_hoverStyle) m_hoverStyle->Draw(dest, uint32_t(ColorByte(alpha * GetHoverFade())) << 24 | 0xFFFFFF);
  } else {
    m_disabledStyle->Draw(dest, uint32_t(ColorByte(alpha)) << 24 | 0xFFFFFF);
  }
}

bool Window::OnMouseDown(MouseEventArgs& args) {
  Widget::OnMouseDown(args);
  Widget* parent = GetParent();
  if (m_drag && args.button == 0 && parent) {
    // The grab point is kept in the parent's coordinates; a press where the parent's own hit test
    // fails starts no drag.
    m_grabX = GetAlignedX() + args.x;
    m_grabY = GetAlignedY() + args.y;
    if (parent->HitTestLocal(m_grabX, m_grabY)) {
      m_dragging = true;
      WidgetEventArgs a(this);
      OnDragStarted(a);
    }
  }
  return args.handled;
}

bool Window::OnMouseMove(MouseEventArgs& args) {
  Widget::OnMouseMove(args);
  Widget* parent = GetParent();
  if (m_dragging && parent && (args.dx != 0 || args.dy != 0)) {
    // Clamping to the parent's area stops the window following a cursor outside it. The window
    // moves by the step from the last grab point: aligned x 100 and local x 10 give px 110, and an
    // old grab x of 105 moves it 5 to the right.
    const int px = std::clamp(GetAlignedX() + args.x, 0, std::max(0, int(parent->GetAreaRect().width) - 1));
    const int py = std::clamp(GetAlignedY() + args.y, 0, std::max(0, int(parent->GetAreaRect().height) - 1));
    SetPosition(GetAreaRect().x + px - m_grabX, GetAreaRect().y + py - m_grabY);
    m_grabX = px;
    m_grabY = py;
    WidgetEventArgs a(this);
    OnDragging(a);
  }
  return args.handled;
}

bool Window::OnMouseUp(MouseEventArgs& args) {
  Widget::OnMouseUp(args);
  if (m_dragging && args.button == 0) {
    m_dragging = false;
    WidgetEventArgs a(this);
    OnDragFinished(a);
  }
  return args.handled;
}

bool Window::OnDragStarted(WidgetEventArgs& args) {
  LaunchEvent("DragStarted", args);
  return args.handled;
}

bool Window::OnDragging(WidgetEventArgs& args) {
  LaunchEvent("Dragging", args);
  return args.handled;
}

bool Window::OnDragFinished(WidgetEventArgs& args) {
  LaunchEvent("DragFinished", args);
  return args.handled;
}

}  // namespace GUI
