#include "ox2k/gui/a_scrollbar.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_thumbTrack.h"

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
  if (m_Vertical.set) m_vertical = GetBool(m_Vertical);
  if (m_StepValue.set) m_step = GetFloat(m_StepValue);
}

void Scrollbar::Initialize() {
  Widget::Initialize();
  m_thumb = FindPart(this, "_auto_thumb");
  m_incButton = FindPart(this, "_auto_incbtn");
  m_decButton = FindPart(this, "_auto_decbtn");
  if (m_thumb) {
    m_thumb->SetClipByParent(false);
    m_thumb->SubscribeEvent("MouseDown", MemberBinder(this, &Scrollbar::OnThumbMouseDown));
    m_thumb->SubscribeEvent("MouseUp", MemberBinder(this, &Scrollbar::OnThumbMouseUp));
    m_thumb->SubscribeEvent("MouseMove", MemberBinder(this, &Scrollbar::OnThumbMouseMove));
  } else {
    a_log("Scrollbar::Initialize - Thumb for scrollbar '%s' not found", GetName().c_str());
  }
  if (m_incButton) {
    m_incButton->SetClipByParent(false);
    m_incButton->SubscribeEvent("Click", MemberBinder(this, &Scrollbar::OnIncrementClick));
  }
  if (m_decButton) {
    m_decButton->SetClipByParent(false);
    m_decButton->SubscribeEvent("Click", MemberBinder(this, &Scrollbar::OnDecrementClick));
  }
}

bool Scrollbar::OnThumbMouseDown(EventArgs& args) {
  const auto* m = dynamic_cast<MouseEventArgs*>(&args);
  if (m && m->button == 0) {
    m_tracking = true;
    m_grabOffset = m_vertical ? m->y : m->x;
    WidgetEventArgs w(this);
    OnThumbTrackStarted(w);
  }
  return true;
}

bool Scrollbar::OnThumbMouseUp(EventArgs& args) {
  const auto* m = dynamic_cast<MouseEventArgs*>(&args);
  if (m && m->button == 0) {
    m_tracking = false;
    WidgetEventArgs w(this);
    OnThumbTrackFinished(w);
  }
  return true;
}

bool Scrollbar::OnThumbMouseMove(EventArgs& args) {
  const auto* m = dynamic_cast<MouseEventArgs*>(&args);
  if (!m || !m_tracking) return true;
  const int track = ThumbTrackLength(this, m_thumb, m_vertical);
  int offset = 0;
  if (!DragThumb(*m, m_grabOffset, m_thumb, track, m_vertical, offset)) return true;
  m_scrollPosition = track > 0 ? Range() * float(offset) / float(track) : 0.0f;
  FirePositionChanged();
  return true;
}

bool Scrollbar::OnIncrementClick(EventArgs&) {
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
  if (!(position >= 0.0f))
    position = 0.0f;
  else if (position > range)
    position = range;
  if (position == m_scrollPosition) return;
  m_scrollPosition = position;
  const int track = ThumbTrackLength(this, m_thumb, m_vertical);
  MoveThumb(m_thumb, range > 0.0f ? int(position / range * float(track)) : 0, m_vertical);
  FirePositionChanged();
}

void Scrollbar::Refresh() {
  MoveThumb(m_thumb, 0, m_vertical);
  const float ratio = m_pageSize > 0.0f ? m_documentSize / m_pageSize : 0.0f;
  const aRect& bar = GetAreaRect();
  const int barLength = m_vertical ? bar.height : bar.width;
  if (ratio > 1.0f) {
    if (m_thumb) {
      if (m_stretch) {
        const int length = int(float(barLength) / ratio);
        if (m_vertical)
          m_thumb->SetHeight(length);
        else
          m_thumb->SetWidth(length);
      }
      m_thumb->SetVisible(true);
    }
    EnableButtons(true);
    SetVisible(true);
    return;
  }
  if (m_autoHide) {
    SetVisible(false);
    return;
  }
  if (!m_thumb) return;
  if (m_stretch) {
    if (m_vertical)
      m_thumb->SetHeight(barLength);
    else
      m_thumb->SetWidth(barLength);
  } else {
    m_thumb->SetVisible(false);
    EnableButtons(false);
  }
}

void Scrollbar::EnableButtons(bool on) {
  if (m_incButton) m_incButton->SetEnabled(on);
  if (m_decButton) m_decButton->SetEnabled(on);
}

void Scrollbar::FirePositionChanged() {
  WidgetEventArgs w(this);
  OnPositionChanged(w);
}

}  // namespace GUI
