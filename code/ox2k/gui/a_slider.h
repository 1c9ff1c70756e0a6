// Sliders: a position in 0..1 set by dragging a thumb child along the bar or by two step buttons.
//
// Model
// - The thumb and the two step buttons are ordinary children from the script (see a_thumbTrack.h); the
//   slider does not own them and draws nothing itself.
// - The position is always within 0..1; the thumb sits at position × track length (see a_thumbTrack.h).
// - Events: "ThumbTrackStarted", "ThumbTrackFinished", "PositionChanged".
// Failure: without a thumb Initialize logs it and the position and its event still change.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_thumbTrack.h"
#include "ox2k/gui/a_widget.h"

namespace GUI {

class Slider : public Widget {
 public:
  explicit Slider(const std::string& name);
  ~Slider() override;

  // The widget's properties, then Vertical and StepValue.
  void EndFillProperties() override;
  const char* GetType() const override { return "Slider"; }
  bool IsKindOf(const std::string& className) const override { return className == "Slider"; }
  // Finds the thumb and buttons and subscribes to them; a missing thumb is logged.
  void Initialize() override;
  void DrawSelf() override {}

  // Thumb "MouseDown": with the left button starts tracking at the pointer's place in the thumb.
  virtual bool OnThumbMouseDown(EventArgs& args);
  // Thumb "MouseUp": with the left button ends tracking.
  virtual bool OnThumbMouseUp(EventArgs& args);
  // Thumb "MouseMove": while tracking, drags the thumb and sets the position from its offset.
  virtual bool OnThumbMouseMove(EventArgs& args);
  virtual bool OnIncrementClick(EventArgs& args);
  virtual bool OnDecrementClick(EventArgs& args);
  virtual void OnThumbTrackStarted(WidgetEventArgs& args);
  virtual void OnThumbTrackFinished(WidgetEventArgs& args);
  virtual void OnPositionChanged(WidgetEventArgs& args);

  // A new position is clamped to 0..1, stored and shown by the thumb; "PositionChanged" fires even
  // when nothing changed.
  void SetCurrentPosition(float position);
  float GetCurrentPosition() const { return m_position; }
  float GetStep() const { return m_step; }
  void SetStep(float step) { m_step = step; }
  bool IsVertical() const { return m_track.vertical; }
  bool IsTracking() const { return m_track.tracking; }

 private:
  void FirePositionChanged();

  ThumbTrack m_track;  // thumb, buttons, grab offset, tracking, vertical
  float m_position = 0.0f;
  float m_step = 0.1f;
  Property m_Vertical, m_StepValue;
};

}  // namespace GUI
