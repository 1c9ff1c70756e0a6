/*
 * A scroll bar that maps a scroll position between 0 and Range() onto a thumb track. It is
 * configured by four script properties. Thumb drags, the increment and decrement buttons and
 * SetScrollPosition each update m_scrollPosition and fire "PositionChanged". SetDocumentSize and
 * SetPageSize call Refresh, which sizes and shows or hides the thumb and enables or disables the
 * buttons.
 */
#include "ox2k/gui/a_scrollbar.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_guiParsers.h"

namespace GUI {

Scrollbar::Scrollbar(const std::string& name) : Widget(name) {
  AddProperty("Vertical", &m_Vertical);
  AddProperty("StepValue", &m_StepValue);
  AddProperty("Stretch", &m_Stretch);
  AddProperty("AutoHide", &m_AutoHide);
  AddEvent("ThumbTrackStarted");
  AddEvent("ThumbTrackFinished");
  AddEvent("PositionChanged");
}

Scrollbar::~Scrollbar() = default;

void Scrollbar::EndFillProperties() {
  Widget::EndFillProperties();
  if (m_Stretch.set) m_stretch = GetBool(m_Stretch);
  if (m_AutoHide.set) m_autoHide = GetBool(m_AutoHide);
  if (m_Vertical.set) m_track.vertical = GetBool(m_Vertical);
  if (m_StepValue.set) m_step = GetFloat(m_StepValue);
}

void Scrollbar::Initialize() {
  Widget::Initialize();
  if (!m_track.Attach(this)) a_log("Scrollbar::Initialize - Thumb for scrollbar '%s' not found", GetName().c_str());
  // The thumb and buttons are allowed to draw outside the bar's clip rectangle.
  for (Widget* part : {m_track.thumb, m_track.incButton, m_track.decButton})
    if (part) part->SetClipByParent(false);
}

bool Scrollbar::OnThumbMouseDown(EventArgs& args) {
  if (m_track.Press(args)) {
    WidgetEventArgs w(this);
    OnThumbTrackStarted(w);
  }
  return true;
}

bool Scrollbar::OnThumbMouseUp(EventArgs& args) {
  if (m_track.Release(args)) {
    WidgetEventArgs w(this);
    OnThumbTrackFinished(w);
  }
  return true;
}

bool Scrollbar::OnThumbMouseMove(EventArgs& args) {
  int offset = 0, track = 0;
  if (!m_track.Drag(args, this, offset, track)) return true;
  // Drag offset to position: with document 300 and page 100 the range is 200, so offset 20 on a
  // track of 80 gives 50.
  m_scrollPosition = track > 0 ? Range() * float(offset) / float(track) : 0.0f;
  FirePositionChanged();
  return true;
}

bool Scrollbar::OnIncrementClick(EventArgs&) {
  // Steps go through SetScrollPosition, so they are clamped and fire nothing at either end.
  SetScrollPosition(m_scrollPosition + m_step);
  return true;
}

bool Scrollbar::OnDecrementClick(EventArgs&) {
  SetScrollPosition(m_scrollPosition - m_step);
  return true;
}

void Scrollbar::OnThumbTrackStarted(WidgetEventArgs& args) { LaunchEvent("ThumbTrackStarted", args); }
void Scrollbar::OnThumbTrackFinished(WidgetEventArgs& args) { LaunchEvent("ThumbTrackFinished", args); }
void Scrollbar::OnPositionChanged(WidgetEventArgs& args) { LaunchEvent("PositionChanged", args); }

void Scrollbar::SetDocumentSize(float size) {
  m_documentSize = size;
  Refresh();
}

void Scrollbar::SetPageSize(float size) {
  m_pageSize = size;
  Refresh();
}

float Scrollbar::Range() const {
  const float r = m_documentSize - m_pageSize;
  return r > 0.0f ? r : 0.0f;  // a document shorter than its page does not scroll (NaN too)
}

void Scrollbar::SetScrollPosition(float position) {
  const float range = Range();
  // Written as !(>= 0) so that a NaN position also becomes 0.
  if (!(position >= 0.0f))
    position = 0.0f;
  else if (position > range)
    position = range;
  if (position == m_scrollPosition) return;
  m_scrollPosition = position;
  // The inverse of the drag mapping: position 50 in range 200 on a track of 80 puts the thumb at
  // 20.
  m_track.MoveThumb(range > 0.0f ? int(position / range * float(m_track.Length(this))) : 0);
  FirePositionChanged();
}

void Scrollbar::Refresh() {
  Widget* thumb = m_track.thumb;
  const bool vertical = m_track.vertical;
  m_track.MoveThumb(0);
  // A ratio of at most 1 means the whole document fits the page; a page size of 0 also counts as
  // fitting.
  const float ratio = m_pageSize > 0.0f ? m_documentSize / m_pageSize : 0.0f;
  const int barLength = vertical ? GetAreaRect().height : GetAreaRect().width;
  const auto setLength = [&](int length) {
    if (vertical)
      thumb->SetHeight(length);
    else
      thumb->SetWidth(length);
  };
  if (ratio > 1.0f) {
    if (thumb) {
      // With stretch the thumb shows the visible share: document 400, page 100 and a bar of 120
      // give a thumb of 30.
      if (m_stretch) setLength(int(float(barLength) / ratio));
      thumb->SetVisible(true);
    }
    EnableButtons(true);
    SetVisible(true);
    return;
  }
  // Auto-hide removes the bar whenever nothing scrolls, before the thumb is checked.
  if (m_autoHide) {
    SetVisible(false);
    return;
  }
  if (!thumb) return;
  if (m_stretch) {
    // A stretched thumb fills the bar, and its buttons keep their current enabled state.
    setLength(barLength);
  } else {
    thumb->SetVisible(false);
    EnableButtons(false);
  }
}

void Scrollbar::EnableButtons(bool on) {
  if (m_track.incButton) m_track.incButton->SetEnabled(on);
  if (m_track.decButton) m_track.decButton->SetEnabled(on);
}

void Scrollbar::FirePositionChanged() {
  WidgetEventArgs w(this);
  OnPositionChanged(w);
}

}  // namespace GUI
