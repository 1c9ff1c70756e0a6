// Immediate 2D primitives: untextured points, lines, rectangles, quadrilaterals, ellipses and elliptic
// rings in one colour, in screen pixels.
//
// Model
// - An aGDI holds its own array of 400 vertices, reused by every call (no allocation per call), and the
//   colour of everything drawn next, which callers set directly. Each call fills the vertices it needs
//   and hands them to the device at once, inside the current scene; points go in batches of 400.
// - Instances are cheap and several exist; each takes the application's graph server when it is made.
// Failure: made without an application or graph server it logs so and draws nothing. Main thread only.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ox2k/util/a_rect.h"
#include "platform/render_types.h"

class aGraphServer;

class aGDI {
 public:
  static constexpr size_t MaxVertices = 400;

  // Logs "aGDI. Error, aApplication object not created!" or "aGDI. Error, aGraphServer object not
  // created!" when either is missing.
  aGDI();

  // Colour of everything drawn next (0xAARRGGBB).
  uint32_t color = 0xFFFFFFFF;

  // count points from xy (x, y pairs), one device call per batch of at most 400.
  void drawPoints(const float* xy, size_t count);
  void drawLine(float x1, float y1, float x2, float y2);
  // Filled: the w × h rectangle; outline: its border, the right and bottom edges one pixel inside, so the
  // outline covers exactly w × h pixels.
  void drawRectXYWH(float x, float y, float w, float h, bool filled);
  void drawRect(const aRect& rect, bool filled);
  // Corners in order around the quadrilateral.
  void drawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, bool filled);
  void drawEllipse(float cx, float cy, float rx, float ry, bool filled);
  // The band between the ellipse (cx1, cy1, rx1, ry1) and the ellipse (cx2, cy2, rx2, ry2).
  void drawEllipseRing(float cx1, float cy1, float rx1, float ry1, float cx2, float cy2, float rx2, float ry2);

  uint16_t segments() const { return m_segments; }
  // End of the last line or point batch; (0, 0) at first.
  float lastX() const { return m_lastX; }
  float lastY() const { return m_lastY; }

 private:
  void set(size_t i, float x, float y) {
    m_vertices[i].x = x;
    m_vertices[i].y = y;
  }
  void submit(plat::PrimitiveType type, size_t count);

  aGraphServer* m_graph = nullptr;
  plat::Vertex m_vertices[MaxVertices];
  uint16_t m_segments = 50;
  float m_lastX = 0, m_lastY = 0;
};
