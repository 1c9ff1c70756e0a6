/*
 * Base for widgets that scroll a content area larger than themselves. Initialize finds the
 * optional bars and subscribes to their "PositionChanged". OnSized keeps their page sizes equal to
 * the area size, and SetContentSize feeds them the document size. The scroll position is stored
 * here, and m_updating keeps the container's own bar moves from echoing back into it. Both
 * directions end in one "PositionChanged" from the container.
 */
#include "ox2k/gui/a_scrollContainer.h"

#include <algorithm>

#include "ox2k/gui/a_scrollbar.h"
#include "ox2k/gui/a_thumbTrack.h"

namespace GUI {

ScrollContainer::ScrollContainer(const std::string& name) : Widget(name) { AddEvent("PositionChanged"); }

ScrollContainer::~ScrollContainer() = default;

void ScrollContainer::Initialize() {
  Widget::Initialize();
  // dynamic_cast leaves a bar null when the part is missing or is not a scroll bar, and every
  // later use checks for that.
  m_horzBar = dynamic_cast<Scrollbar*>(FindPart(this, "_auto_hscroll"));
  m_vertBar = dynamic_cast<Scrollbar*>(FindPart(this, "_auto_vscroll"));
  if (m_horzBar) {
    m_horzBar->SetClipByParent(false);
    m_horzBar->SubscribeEvent("PositionChanged", MemberBinder(this, &ScrollContainer::OnHorzScrollChanged));
  }
  if (m_vertBar) {
    m_vertBar->SetClipByParent(false);
    m_vertBar->SubscribeEvent("PositionChanged", MemberBinder(this, &ScrollContainer::OnVertScrollChanged));
  }
}

bool ScrollContainer::OnSized(WidgetEventArgs& args) {
  if (m_horzBar) m_horzBar->SetPageSize(GetAreaRect().width);
  if (m_vertBar) m_vertBar->SetPageSize(GetAreaRect().height);
  return Widget::OnSized(args);
}

bool ScrollContainer::OnHorzScrollChanged(EventArgs&) {
  // Set while SetScrollPosition moves the bars, so the bar's own event does not store a position
  // or fire a second time.
  if (m_updating) return false;
  m_horzPosition = m_horzBar->GetScrollPosition();
  WidgetEventArgs w(this);
  OnPositionChanged(w);
  return true;
}

bool ScrollContainer::OnVertScrollChanged(EventArgs&) {
  if (m_updating) return false;
  m_vertPosition = m_vertBar->GetScrollPosition();
  WidgetEventArgs w(this);
  OnPositionChanged(w);
  return true;
}

void ScrollContainer::OnPositionChanged(WidgetEventArgs& args) { LaunchEvent("PositionChanged", args); }

void ScrollContainer::SetScrollPosition(float x, float y) {
  const float maxX = std::max(0.0f, m_contentWidth - float(GetAreaRect().width));
  const float maxY = std::max(0.0f, m_contentHeight - float(GetAreaRect().height));
  // Clamping trace: with content 500 and width 200, maxX is 300, so 350 becomes 300 and −5 becomes
  // 0. A NaN also becomes 0 because x >= 0 fails.
  x = x > maxX ? maxX : (x >= 0.0f ? x : 0.0f);
  y = y > maxY ? maxY : (y >= 0.0f ? y : 0.0f);
  if (x == m_horzPosition && y == m_vertPosition) return;
  // The flag must be set before the bars move, because each bar fires "PositionChanged"
  // synchronously.
  m_updating = true;
  if (m_horzBar) m_horzBar->SetScrollPosition(x);
  if (m_vertBar) m_vertBar->SetScrollPosition(y);
  m_horzPosition = x;
  m_vertPosition = y;
  m_updating = false;
  WidgetEventArgs w(this);
  OnPositionChanged(w);
}

void ScrollContainer::SetContentSize(float width, float height) {
  m_contentWidth = width;
  m_contentHeight = height;
  if (m_horzBar) m_horzBar->SetDocumentSize(width);
  if (m_vertBar) m_vertBar->SetDocumentSize(height);
}

}  // namespace GUI
