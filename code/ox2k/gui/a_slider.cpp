#include "ox2k/gui/a_slider.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_guiParsers.h"
#include "ox2k/gui/a_thumbTrack.h"

namespace GUI {

Slider::Slider(const std::string& name) : Widget(name) {
  AddProperty("Vertical", &m_Vertical);
  AddProperty("StepValue", &m_StepValue);
  AddEvent("ThumbTrackStarted");
  AddEvent("ThumbTrackFinished");
  AddEvent("PositionChanged");
}

Slider::~Slider() = default;

void Slider::EndFillProperties() {
  Widget::EndFillProperties();
  if (m_Vertical.set) m_vertical = GetBool(m_Vertical);
  if (m_StepValue.set) m_step = GetFloat(m_StepValue);
}

void Slider::Initialize() {
  Widget::Initialize();
  m_thumb = FindPart(this, "_auto_thumb");
  m_incButton = FindPart(this, "_auto_incbtn");
  m_decButton = FindPart(this, "_auto_decbtn");
  if (m_thumb) {
    m_thumb->SubscribeEvent("MouseDown", MemberBinder(this, &Slider::OnThumbMouseDown));
    m_thumb->SubscribeEvent("MouseUp", MemberBinder(this, &Slider::OnThumbMouseUp));
    m_thumb->SubscribeEvent("MouseMove", MemberBinder(this, &Slider::OnThumbMouseMove));
  } else {
    a_log("Slider::Initialize - Thumb for slider '%s' not found", GetName().c_str());
  }
  if (m_incButton) m_incButton->SubscribeEvent("Click", MemberBinder(this, &Slider::OnIncrementClick));
  if (m_decButton) m_decButton->SubscribeEvent("Click", MemberBinder(this, &Slider::OnDecrementClick));
}

bool Slider::OnThumbMouseDown(EventArgs& args) {
  const auto* m = dynamic_cast<MouseEventArgs*>(&args);
  if (m && m->button == 0) {
    m_tracking = true;
    m_grabOffset = m_vertical ? m->y : m->x;
    WidgetEventArgs w(this);
    OnThumbTrackStarted(w);
  }
  return true;
}

bool Slider::OnThumbMouseUp(EventArgs& args) {
  const auto* m = dynamic_cast<MouseEventArgs*>(&args);
  if (m && m->button == 0) {
    m_tracking = false;
    WidgetEventArgs w(this);
    OnThumbTrackFinished(w);
  }
  return true;
}

bool Slider::OnThumbMouseMove(EventArgs& args) {
  const auto* m = dynamic_cast<MouseEventArgs*>(&args);
  if (!m || !m_tracking) return true;
  const int track = ThumbTrackLength(this, m_thumb, m_vertical);
  int offset = 0;
  if (!DragThumb(*m, m_grabOffset, m_thumb, track, m_vertical, offset)) return true;
  m_position = track > 0 ? float(offset) / float(track) : 0.0f;
  FirePositionChanged();
  return true;
}

bool Slider::OnIncrementClick(EventArgs&) {
  SetCurrentPosition(m_position + m_step);
  return true;
}

bool Slider::OnDecrementClick(EventArgs&) {
  SetCurrentPosition(m_position - m_step);
  return true;
}

void Slider::OnThumbTrackStarted(WidgetEventArgs& args) { LaunchEvent("ThumbTrackStarted", args); }
void Slider::OnThumbTrackFinished(WidgetEventArgs& args) { LaunchEvent("ThumbTrackFinished", args); }
void Slider::OnPositionChanged(WidgetEventArgs& args) { LaunchEvent("PositionChanged", args); }

void Slider::SetCurrentPosition(float position) {
  if (position != m_position) {
    m_position = position > 1.0f ? 1.0f : (position >= 0.0f ? position : 0.0f);  // NaN gives 0
    const int track = ThumbTrackLength(this, m_thumb, m_vertical);
    MoveThumb(m_thumb, int(m_position * float(track)), m_vertical);
  }
  FirePositionChanged();
}

void Slider::FirePositionChanged() {
  WidgetEventArgs w(this);
  OnPositionChanged(w);
}

}  // namespace GUI
