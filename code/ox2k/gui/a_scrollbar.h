// Scroll bars: the scroll position, in pixels, of a document longer than its page, set by dragging a
// thumb child or by two step buttons. The memo, list box, scroll container and static text read it in
// their handlers of "PositionChanged".
//
// Model
// - Thumb and buttons as for the slider (a_thumbTrack.h), not owned; the bar lets them draw outside its
//   rectangle.
// - Range = max(0, document − page); the scroll position stays within 0..range and the thumb sits at
//   position / range × track length. Stretch makes the thumb's length bar length × page / document;
//   auto-hide hides the whole bar while the document fits the page.
// - Events: "ThumbTrackStarted", "ThumbTrackFinished", "PositionChanged".
// Failure: without a thumb Initialize logs it and the position and its event still change; a zero range
// or a thumb longer than the bar keeps the thumb at the start.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_thumbTrack.h"
#include "ox2k/gui/a_widget.h"

namespace GUI {

class Scrollbar : public Widget {
 public:
  explicit Scrollbar(const std::string& name);
  ~Scrollbar() override;

  // The widget's properties, then Stretch, AutoHide, Vertical, StepValue.
  void EndFillProperties() override;
  const char* GetType() const override { return "Scrollbar"; }
  bool IsKindOf(const std::string& className) const override { return className == "Scrollbar"; }
  // Finds the thumb and buttons, lets them draw outside the bar and subscribes to them; a missing
  // thumb is logged.
  void Initialize() override;
  void DrawSelf() override {}

  virtual bool OnThumbMouseDown(EventArgs& args);
  virtual bool OnThumbMouseUp(EventArgs& args);
  // While tracking, drags the thumb and sets the position to range × offset / track, with the event.
  virtual bool OnThumbMouseMove(EventArgs& args);
  virtual bool OnIncrementClick(EventArgs& args);
  virtual bool OnDecrementClick(EventArgs& args);
  virtual void OnThumbTrackStarted(WidgetEventArgs& args);
  virtual void OnThumbTrackFinished(WidgetEventArgs& args);
  virtual void OnPositionChanged(WidgetEventArgs& args);

  // Store the size, put the thumb back at the start and refresh its length and the visibility; the
  // scroll position is left as it is.
  void SetDocumentSize(float size);
  void SetPageSize(float size);
  // Clamps to 0..range; nothing (no event) when that is the current position; else stores it, moves
  // the thumb and fires "PositionChanged".
  void SetScrollPosition(float position);
  float GetScrollPosition() const { return m_scrollPosition; }
  float GetDocumentSize() const { return m_documentSize; }
  float GetPageSize() const { return m_pageSize; }
  float GetStep() const { return m_step; }
  void SetStep(float step) { m_step = step; }
  bool IsVertical() const { return m_track.vertical; }
  bool IsTracking() const { return m_track.tracking; }

 private:
  float Range() const;
  void Refresh();
  void EnableButtons(bool on);
  void FirePositionChanged();

  ThumbTrack m_track;  // thumb, buttons, grab offset, tracking, vertical
  float m_pageSize = 0.0f;
  float m_documentSize = 0.0f;
  float m_scrollPosition = 0.0f;
  float m_step = 0.0f;
  bool m_autoHide = false;
  bool m_stretch = true;
  Property m_Vertical, m_StepValue, m_Stretch, m_AutoHide;
};

}  // namespace GUI
