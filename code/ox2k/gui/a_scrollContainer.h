// Scroll containers: the base of widgets whose content is larger than their rectangle, scrolled by two
// optional child scroll bars found in Initialize by the container's name + "_auto_hscroll" and
// "_auto_vscroll" (not owned). The container keeps the content size and the scroll position and keeps
// the bars' page sizes at its own size; moving its own bars does not echo back into it.
// "PositionChanged" fires when the scroll position changes. Abstract: the drawing is the subclass's.
// Failure: without bars the position changes only through SetScrollPosition.
#pragma once
#include "ox2k/gui/a_widget.h"

namespace GUI {

class Scrollbar;

class ScrollContainer : public Widget {
 public:
  explicit ScrollContainer(const std::string& name);
  ~ScrollContainer() override;

  const char* GetType() const override { return "ScrollContainer"; }
  bool IsKindOf(const std::string& className) const override { return className == "ScrollContainer"; }
  // Finds the bars, lets them draw outside the container and follows their "PositionChanged".
  void Initialize() override;
  void DrawSelf() override = 0;
  // The bars' page sizes become the new width and height; then "Sized".
  bool OnSized(WidgetEventArgs& args) override;

  // A bar's "PositionChanged": ignored (false) while the container moves its bars itself; else takes
  // the bar's position and calls OnPositionChanged.
  virtual bool OnHorzScrollChanged(EventArgs& args);
  virtual bool OnVertScrollChanged(EventArgs& args);
  // Fires "PositionChanged".
  virtual void OnPositionChanged(WidgetEventArgs& args);

  // Each coordinate limited to 0..(content − widget size) (0 when negative); nothing when unchanged;
  // else moves the bars, stores the position and calls OnPositionChanged.
  void SetScrollPosition(float x, float y);
  float GetHorzScrollPosition() const { return m_horzPosition; }
  float GetVertScrollPosition() const { return m_vertPosition; }
  float GetContentWidth() const { return m_contentWidth; }
  float GetContentHeight() const { return m_contentHeight; }
  Scrollbar* GetHorzScrollbar() const { return m_horzBar; }
  Scrollbar* GetVertScrollbar() const { return m_vertBar; }

 protected:
  // Stores the content size and makes it the bars' document sizes.
  void SetContentSize(float width, float height);

 private:
  Scrollbar* m_horzBar = nullptr;
  Scrollbar* m_vertBar = nullptr;
  float m_contentWidth = 0.0f;
  float m_contentHeight = 0.0f;
  float m_horzPosition = 0.0f;
  float m_vertPosition = 0.0f;
  bool m_updating = false;
};

}  // namespace GUI
