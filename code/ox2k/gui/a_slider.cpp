/*
 * Implements the slider on top of the ThumbTrack helper. The helper attaches the thumb and
 * buttons, turns the thumb's mouse events into tracking state and drag offsets, and moves the
 * thumb. The slider maps those offsets to a position in 0..1 and raises its three events through
 * the virtual On handlers.
 */
#include "ox2k/gui/a_slider.h"

#include "ox2k/core/a_log.h"
#include "ox2k/gui/a_guiParsers.h"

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
  if (m_Vertical.set) m_track.vertical = GetBool(m_Vertical);
  if (m_StepValue.set) m_step = GetFloat(m_StepValue);
}

void Slider::Initialize() {
  Widget::Initialize();
  // Attach returns false when no thumb is found; the position can still be set through
  // SetCurrentPosition.
  if (!m_track.Attach(this)) a_log("Slider::Initialize - Thumb for slider '%s' not found", GetName().c_str());
}

bool Slider::OnThumbMouseDown(EventArgs& args) {
  if (m_track.Press(args)) {
    WidgetEventArgs w(this);
    OnThumbTrackStarted(w);
  }
  // Returns true whether or not tracking started.
  return true;
}

bool Slider::OnThumbMouseUp(EventArgs& args) {
  if (m_track.Release(args)) {
    WidgetEventArgs w(this);
    OnThumbTrackFinished(w);
  }
  return true;
}

bool Slider::OnThumbMouseMove(EventArgs& args) {
  int offset = 0, track = 0;
  // Drag returns false when not tracking; otherwise it moves the thumb and reports its offset and
  // the track length.
  if (!m_track.Drag(args, this, offset, track)) return true;
  // An offset of 30 on a track of 120 gives 0.25; a track of 0 gives 0.
  m_position = track > 0 ? float(offset) / float(track) : 0.0f;
  FirePositionChanged();
  return true;
}

bool Slider::OnIncrementClick(EventArgs&) {
  // Steps by m_step from the current position. At 1 the clamp keeps the position at 1, but the
  // event still fires.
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
  // An unchanged position neither clamps nor moves the thumb, yet the event below still fires.
  if (position != m_position) {
    // For example, 1.3 gives 1 and −0.2 gives 0. NaN gives 0 because both comparisons fail for it.
    m_position = position > 1.0f ? 1.0f : (position >= 0.0f ? position : 0.0f);  // NaN gives 0
    // The thumb offset is truncated: 0.25 on a length of 122 gives 30.
    m_track.MoveThumb(int(m_position * float(m_track.Length(this))));
  }
  FirePositionChanged();
}

void Slider::FirePositionChanged() {
  WidgetEventArgs w(this);
  OnPositionChanged(w);
}

}  // namespace GUI
