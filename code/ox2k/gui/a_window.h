// Windows: the framed containers of dialogs and panels. A window draws its normal style behind its
// children with the hover style faded in over it (or its disabled style when disabled), and can be
// dragged with the left button inside its parent when Drag is set. Styles belong to the GUI server.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_widget.h"

namespace GUI {

class Style;

class Window : public Widget {
 public:
  explicit Window(const std::string& name);
  ~Window() override;

  // The widget's properties, then NormalStyle, HoverStyle, DisabledStyle (missing names log and
  // leave null) and Drag.
  void EndFillProperties() override;
  const char* GetType() const override { return "Window"; }
  bool IsKindOf(const std::string& className) const override { return className == "Window"; }
  void DrawSelf() override;
  bool OnMouseMove(MouseEventArgs& args) override;
  bool OnMouseDown(MouseEventArgs& args) override;
  bool OnMouseUp(MouseEventArgs& args) override;
  virtual bool OnDragStarted(WidgetEventArgs& args);
  virtual bool OnDragging(WidgetEventArgs& args);
  virtual bool OnDragFinished(WidgetEventArgs& args);

  bool GetDrag() const { return m_drag; }
  void SetDrag(bool on) { m_drag = on; }
  bool IsDragging() const { return m_dragging; }
  Style* GetNormalStyle() const { return m_normalStyle; }
  Style* GetHoverStyle() const { return m_hoverStyle; }
  Style* GetDisabledStyle() const { return m_disabledStyle; }
  void SetStyles(Style* normal, Style* hover, Style* disabled) {
    m_normalStyle = normal;
    m_hoverStyle = hover;
    m_disabledStyle = disabled;
  }

 private:
  bool m_drag = false;
  bool m_dragging = false;
  Style* m_normalStyle = nullptr;
  Style* m_hoverStyle = nullptr;
  Style* m_disabledStyle = nullptr;
  int32_t m_grabX = 0, m_grabY = 0;
  Property m_Drag, m_NormalStyle, m_HoverStyle, m_DisabledStyle;
};

}  // namespace GUI
