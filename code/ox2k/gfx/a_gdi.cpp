/*
 * Every draw call writes positions into the member vertex array through set, then submit stamps
 * each of the first count vertices with the current colour and zero texture coordinates and hands
 * them to the device in one call. A missing graph server or device makes submit draw nothing, but
 * positions and the last-point values are still updated. The array is reused by every call, so
 * callers never pass more than MaxVertices at once.
 */
#include "ox2k/gfx/a_gdi.h"

#include <algorithm>
#include <cmath>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"

namespace {
constexpr float kTwoPi = 6.2831855f;
}

// The graph server is taken once here; a later server is not followed, which is why aFont remakes
// its shared drawer.
aGDI::aGDI() {
  aApplication* app = aApplication::get();
  if (!app) {
    a_log("aGDI. Error, aApplication object not created!");
    return;
  }
  m_graph = app->graphServer();
  if (!m_graph) a_log("aGDI. Error, aGraphServer object not created!");
}

void aGDI::submit(plat::PrimitiveType type, size_t count) {
  // Checked on every submit, so an aGDI made before the device exists draws once the device is
  // there.
  if (!m_graph || !m_graph->device()) return;
  for (size_t i = 0; i < count; ++i) {
    m_vertices[i].color = color;
    m_vertices[i].u = m_vertices[i].v = 0;
  }
  m_graph->device()->drawPrimitive(type, m_vertices, count);
}

void aGDI::drawPoints(const float* xy, size_t count) {
  if (!xy) return;
  for (size_t done = 0; done < count;) {
    // count 0 skips the loop, so m_vertices[n − 1] is never read with n = 0. Example: 1000 points
    // go as 400, 400 and 200.
    const size_t n = std::min(count - done, MaxVertices);
    for (size_t i = 0; i < n; ++i) set(i, xy[2 * (done + i)], xy[2 * (done + i) + 1]);
    submit(plat::PrimitiveType::PointList, n);
    m_lastX = m_vertices[n - 1].x;
    m_lastY = m_vertices[n - 1].y;
    done += n;
  }
}

void aGDI::drawLine(float x1, float y1, float x2, float y2) {
  set(0, x1, y1);
  set(1, x2, y2);
  m_lastX = x2;
  m_lastY = y2;
  submit(plat::PrimitiveType::LineList, 2);
}

void aGDI::drawRectXYWH(float x, float y, float w, float h, bool filled) {
  if (filled) {
    set(0, x, y);
    set(1, x + w, y);
    set(2, x, y + h);
    set(3, x + w, y + h);
    submit(plat::PrimitiveType::TriangleStrip, 4);
    return;
  }
  set(0, x, y);
  set(1, x + w - 1, y);
  set(2, x + w - 1, y + h - 1);
  set(3, x, y + h - 1);
  set(4, x, y);
  submit(plat::PrimitiveType::LineStrip, 5);
}

void aGDI::drawRect(const aRect& rect, bool filled) {
  drawRectXYWH(float(rect.x), float(rect.y), float(rect.width), float(rect.height), filled);
}

void aGDI::drawQuad(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3, bool filled) {
  if (filled) {
    set(0, x0, y0);
    set(1, x1, y1);
    set(2, x3, y3);
    set(3, x2, y2);
    submit(plat::PrimitiveType::TriangleStrip, 4);
    return;
  }
  set(0, x0, y0);
  set(1, x1, y1);
  set(2, x2, y2);
  set(3, x3, y3);
  set(4, x0, y0);
  submit(plat::PrimitiveType::LineStrip, 5);
}

void aGDI::drawEllipse(float cx, float cy, float rx, float ry, bool filled) {
  // With the 50 segments the filled fan uses 51 vertices, the outline 51 and the ring 102, all
  // within the 400 of the array.
  const size_t n = m_segments;
  if (filled) {
    // The centre, n − 1 points around, the first of them again.
    const float step = kTwoPi / float(n - 1);
    set(0, cx, cy);
    for (size_t i = 0; i + 1 < n; ++i) {
      const float t = float(i) * step;
      set(i + 1, cx + std::cos(t) * rx, cy + std::sin(t) * ry);
    }
    m_vertices[n] = m_vertices[1];
    submit(plat::PrimitiveType::TriangleFan, n + 1);
    return;
  }
  // The outline places n points a full turn apart and repeats the first at index n to close the
  // loop.
  const float step = kTwoPi / float(n);
  for (size_t i = 0; i < n; ++i) {
    const float t = float(i) * step;
    set(i, cx + std::cos(t) * rx, cy + std::sin(t) * ry);
  }
  m_vertices[n] = m_vertices[0];
  submit(plat::PrimitiveType::LineStrip, n + 1);
}

void aGDI::drawEllipseRing(float cx1, float cy1, float rx1, float ry1, float cx2, float cy2, float rx2, float ry2) {
  const size_t n = m_segments;
  const float step = kTwoPi / float(n);
  // Points alternate between the second and first ellipse at the same angle, so each pair of strip
  // triangles fills one slice of the band; the first pair repeated at the end closes it.
  for (size_t k = 0; k < n; ++k) {
    const float t = float(k) * step, c = std::cos(t), s = std::sin(t);
    set(2 * k, cx2 + c * rx2, cy2 + s * ry2);
    set(2 * k + 1, cx1 + c * rx1, cy1 + s * ry1);
  }
  m_vertices[2 * n] = m_vertices[0];
  m_vertices[2 * n + 1] = m_vertices[1];
  submit(plat::PrimitiveType::TriangleStrip, 2 * n + 2);
}
