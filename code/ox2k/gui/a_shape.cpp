/*
 * Implements the shape widget. EndFillProperties turns the scripted style, pen width and colours
 * into fields. DrawSelf paints the fill inset by the pen width, then the outline, each through the
 * shared drawer in its own colour. A rectangle outline is drawn as four bars and an ellipse
 * outline as a ring.
 */
#include "ox2k/gui/a_shape.h"

#include <algorithm>

#include "ox2k/gfx/a_gdi.h"
#include "ox2k/gui/a_buttonBase.h"
#include "ox2k/gui/a_guiDrawer.h"
#include "ox2k/util/a_caseless.h"

namespace GUI {

namespace {
// Packs an R, G, B, A float array into 0xAARRGGBB, with each channel passed through ColorByte.
uint32_t Argb(const float c[4]) {
  return uint32_t(ColorByte(c[3])) << 24 | uint32_t(ColorByte(c[0])) << 16 | uint32_t(ColorByte(c[1])) << 8 |
         ColorByte(c[2]);
}
}  // namespace

Shape::Shape(const std::string& name) : Widget(name) {
  AddProperty("ShapeStyle", &m_ShapeStyle);
  AddProperty("PenWidth", &m_PenWidth);
  AddProperty("PenColor", &m_PenColor);
  AddProperty("FillColor", &m_FillColor);
}

Shape::~Shape() = default;

void Shape::EndFillProperties() {
  Widget::EndFillProperties();
  // Any text other than "ellipse", in any case, selects a rectangle.
  if (m_ShapeStyle.set) m_style = ox2k::caselessEqual(m_ShapeStyle.value, "ellipse") ? Ellipse : Rectangle;
  if (m_PenWidth.set) m_penWidth = GetFloat(m_PenWidth);
  if (m_PenColor.set) SplitColor(GetColor(m_PenColor), m_penColor);
  if (m_FillColor.set) SplitColor(GetColor(m_FillColor), m_fillColor);
}

uint32_t Shape::GetPenColor() const { return Argb(m_penColor); }
uint32_t Shape::GetFillColor() const { return Argb(m_fillColor); }

void Shape::DrawSelf() {
  aGDI* gdi = GetSharedGDI();
  const aRect r = GetScreenRect();
  const float x = r.x, y = r.y, w = r.width, h = r.height, p = m_penWidth;
  const float cx = x + w / 2.0f, cy = y + h / 2.0f;
  // A fill whose alpha byte is 0 is skipped entirely; the outline still draws.
  if ((GetFillColor() >> 24) != 0) {
    gdi->color = GetFillColor();
    if (m_style == Ellipse) {
      // The fill radii are the half sizes less the pen width. With w 20, h 10 and p 6, the
      // vertical radius is −1, so no fill is drawn.
      if (w / 2.0f - p > 0.0f && h / 2.0f - p > 0.0f) gdi->drawEllipse(cx, cy, w / 2.0f - p, h / 2.0f - p, true);
    } else if (w - 2.0f * p > 0.0f && h - 2.0f * p > 0.0f) {
      gdi->drawRectXYWH(x + p, y + p, w - 2.0f * p, h - 2.0f * p, true);
    }
  }
  gdi->color = GetPenColor();
  if (m_style == Ellipse) {
    // The ring runs between the inner radii, clamped at 0, and the outer half sizes, both centred
    // on the same point.
    gdi->drawEllipseRing(cx, cy, std::max(0.0f, w / 2.0f - p), std::max(0.0f, h / 2.0f - p), cx, cy, w / 2.0f,
                         h / 2.0f);
  } else {
    // Four bars of pen width run along the left, top, right and bottom edges; the corners are
    // painted twice.
    gdi->drawRectXYWH(x, y, p, h, true);
    gdi->drawRectXYWH(x, y, w, p, true);
    gdi->drawRectXYWH(x + w - p, y, p, h, true);
    gdi->drawRectXYWH(x, y + h - p, w, p, true);
  }
}

}  // namespace GUI
