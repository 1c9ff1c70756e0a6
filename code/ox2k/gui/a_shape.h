// Shapes: a filled and outlined rectangle or ellipse in the widget's rectangle, drawn through the
// shared primitive drawer. The outline of pen width lies inside the rectangle; the fill is the rest.
// The widget's alpha does not apply. A fill of no size (pen wider than half the shape) draws nothing.
#pragma once
#include <cstdint>

#include "ox2k/gui/a_widget.h"

namespace GUI {

class Shape : public Widget {
 public:
  enum Style : int32_t { Rectangle = 0, Ellipse = 1 };

  explicit Shape(const std::string& name);
  ~Shape() override;

  // The widget's properties, then ShapeStyle ("ellipse" or rectangle), PenWidth, PenColor, FillColor.
  void EndFillProperties() override;
  const char* GetType() const override { return "Shape"; }
  bool IsKindOf(const std::string& className) const override { return className == "Shape"; }
  // The fill when its alpha byte is not 0, then the outline.
  void DrawSelf() override;

  int32_t GetShapeStyle() const { return m_style; }
  float GetPenWidth() const { return m_penWidth; }
  uint32_t GetPenColor() const;
  uint32_t GetFillColor() const;

 private:
  float m_penColor[4] = {1, 1, 1, 1};  // R, G, B, A
  float m_fillColor[4] = {1, 1, 1, 1};
  int32_t m_style = Rectangle;
  float m_penWidth = 1.0f;
  Property m_ShapeStyle, m_PenWidth, m_PenColor, m_FillColor;
};

}  // namespace GUI
