/*
 * Turns the trajectory's control points into a list of generated points and moves a follower along
 * it by distance. rebuild runs after each change to points or type and stops the follower;
 * Polyline copies the points, while CatmullRom and Bezier sample each piece and split it until its
 * midpoint lies within half a unit of the chord. reset puts the follower on the first point, then
 * update walks it piece by piece. The save record is a length-prefixed point block plus the raw
 * follower state.
 */
#include "ox2k/gfx/a_curve.h"

#include <cmath>
#include <cstring>

#include "ox2k/core/a_log.h"

namespace {
// Splitting stops this deep even where the path never gets flat (coordinates that are not finite);
// a real path is flat long before (each level quarters a piece's deviation).
constexpr int kMaxSplitDepth = 12;

using Point = aCurve::Point;

// Uniform Catmull-Rom: t = 0 gives p1 and t = 1 gives p2; p0 and p3 only shape the tangents.
Point catmullRom(const Point& p0, const Point& p1, const Point& p2, const Point& p3, float t) {
  const float t2 = t * t, t3 = t2 * t;
  auto f = [&](float a0, float a1, float a2, float a3) {
    return 0.5f * (2 * a1 + (a2 - a0) * t + (2 * a0 - 5 * a1 + 4 * a2 - a3) * t2 + (3 * a1 - a0 - 3 * a2 + a3) * t3);
  };
  return {f(p0.x, p1.x, p2.x, p3.x), f(p0.y, p1.y, p2.y, p3.y)};
}

// Cubic Bernstein weights sum to 1, so t = 0 gives a0, t = 1 gives a1, and the handles are only
// approached.
Point bezier(const Point& a0, const Point& h1, const Point& h2, const Point& a1, float t) {
  const float u = 1 - t;
  const float b0 = u * u * u, b1 = 3 * u * u * t, b2 = 3 * u * t * t, b3 = t * t * t;
  return {b0 * a0.x + b1 * h1.x + b2 * h2.x + b3 * a1.x, b0 * a0.y + b1 * h1.y + b2 * h2.y + b3 * a1.y};
}

// Raw memcpy copies need no alignment and keep the host's byte order; each call moves the cursor
// by the value's size.
template <typename T>
void put(uint8_t*& p, const T& v) {
  std::memcpy(p, &v, sizeof v);
  p += sizeof v;
}
template <typename T>
void get(const uint8_t*& p, T& v) {
  std::memcpy(&v, p, sizeof v);
  p += sizeof v;
}
}  // namespace

void aCurve::addPoint(float x, float y) {
  aTrajectory::addPoint(x, y);
  rebuild();
}

void aCurve::clearPoints() {
  aTrajectory::clearPoints();
  rebuild();
}

void aCurve::setType(int32_t type) {
  aTrajectory::setType(type);
  rebuild();
}

bool aCurve::loadFromFile(const std::string& path) {
  // A refused file leaves the points as they were.
  if (!loadFile(path)) return false;
  rebuild();
  return true;
}

void aCurve::rebuild() {
  m_running = false;
  m_generated.clear();
  // Fewer than two points generate nothing, and reset and update then refuse to run.
  if (m_points.size() < 2) return;
  switch (m_type) {
    case Polyline:
      for (const aTrajectoryPoint& p : m_points) m_generated.push_back({p.x, p.y});
      if (m_closed) m_generated.push_back({m_points[0].x, m_points[0].y});
      break;
    case CatmullRom: buildCatmullRom(); break;
    case Bezier: buildBezier(); break;
    default: break;
  }
}

void aCurve::buildCatmullRom() {
  const size_t n = m_points.size();
  std::vector<Point> w;
  w.reserve(n + 3);
  // Phantom neighbours: open A B C becomes A A B C C (pieces A-B, B-C); closed becomes C A B C A B
  // (pieces A-B, B-C, C-A).
  w.push_back(m_closed ? Point{m_points[n - 1].x, m_points[n - 1].y} : Point{m_points[0].x, m_points[0].y});
  for (const aTrajectoryPoint& p : m_points) w.push_back({p.x, p.y});
  if (m_closed) {
    w.push_back({m_points[0].x, m_points[0].y});
    w.push_back({m_points[1].x, m_points[1].y});
  } else {
    w.push_back({m_points[n - 1].x, m_points[n - 1].y});
  }
  // Only the start is pushed here; split pushes each sub-piece's end, so joins are never doubled.
  m_generated.push_back(w[1]);
  for (size_t i = 0; i + 3 < w.size(); ++i) {
    const Point &p0 = w[i], &p1 = w[i + 1], &p2 = w[i + 2], &p3 = w[i + 3];
    auto at = [&](float t) { return catmullRom(p0, p1, p2, p3, t); };
    const Point mid = at(0.5f);
    // Starting from halves (Bezier: quarters) still divides a piece whose centre happens to lie on
    // its chord, as in an S shape.
    split(at, 0.0f, 0.5f, p1, mid, 0);
    split(at, 0.5f, 1.0f, mid, p2, 0);
  }
}

void aCurve::buildBezier() {
  // Anchor, handle, handle, anchor, ...; a closed path gets no closing piece (it has no handles for one).
  m_generated.push_back({m_points[0].x, m_points[0].y});
  // Consecutive pieces share an anchor: 7 points make two pieces, and points after the last full
  // group of three are ignored.
  for (size_t i = 0; i + 3 < m_points.size(); i += 3) {
    const Point a0{m_points[i].x, m_points[i].y}, h1{m_points[i + 1].x, m_points[i + 1].y},
        h2{m_points[i + 2].x, m_points[i + 2].y}, a1{m_points[i + 3].x, m_points[i + 3].y};
    auto at = [&](float t) { return bezier(a0, h1, h2, a1, t); };
    const Point q1 = at(0.25f), q2 = at(0.5f), q3 = at(0.75f);
    split(at, 0.0f, 0.25f, a0, q1, 0);
    split(at, 0.25f, 0.5f, q1, q2, 0);
    split(at, 0.5f, 0.75f, q2, q3, 0);
    split(at, 0.75f, 1.0f, q3, a1, 0);
  }
}

template <typename CurveAt>
void aCurve::split(const CurveAt& at, float a, float b, Point s, Point e, int depth) {
  const float m = (a + b) / 2;
  const Point mp = at(m);
  const float dx = e.x - s.x, dy = e.y - s.y;
  const float d2 = dx * dx + dy * dy;
  const float c = (mp.x - s.x) * dy - (mp.y - s.y) * dx;
  // c²/d2 is the squared distance of the midpoint from the chord; the zero-length test comes first
  // so d2 is never 0 in the division.
  if ((dx == 0 && dy == 0) || c * c / d2 < 0.25f || depth >= kMaxSplitDepth) {
    m_generated.push_back(e);
    return;
  }
  split(at, a, m, s, mp, depth + 1);
  split(at, m, b, mp, e, depth + 1);
}

// Segment -1 with length 0 makes the first update step straight onto piece 0 and measure it.
void aCurve::reset() {
  if (m_generated.size() < 2) return;
  m_distance = 0;
  m_stopSegment = -1;
  m_segment = -1;
  m_segmentLength = 0;
  m_running = true;
  m_x = m_generated[0].x;
  m_y = m_generated[0].y;
  m_angle = std::atan2(double(m_generated[1].y - m_generated[0].y), double(m_generated[1].x - m_generated[0].x));
}

// Leftover distance carries across pieces: with pieces 3 and 4 long, update(5) after reset ends 2
// along piece 1.
int32_t aCurve::update(float d) {
  if (!m_running || m_generated.size() < 2) return NotRunning;
  m_distance += d;
  while (m_distance >= m_segmentLength) {
    ++m_segment;
    m_distance -= m_segmentLength;
    // Passing the last point clamps to it, stops the follower and returns EndReached before any
    // stop check.
    if (size_t(m_segment) + 1 >= m_generated.size()) {
      m_segment = int32_t(m_generated.size() - 1);
      m_x = m_generated.back().x;
      m_y = m_generated.back().y;
      m_running = false;
      return EndReached;
    }
    const Point& p = m_generated[size_t(m_segment)];
    const Point& q = m_generated[size_t(m_segment) + 1];
    const double dx = double(q.x) - p.x, dy = double(q.y) - p.y;
    m_angle = std::atan2(dy, dx);
    m_segmentLength = std::sqrt(dx * dx + dy * dy);
  }
  const Point& p = m_generated[size_t(m_segment)];
  m_x = float(p.x + std::cos(m_angle) * m_distance);
  m_y = float(p.y + std::sin(m_angle) * m_distance);
  // A stop mark fires once and is cleared, even when several pieces were crossed in one call.
  if (m_stopSegment >= 0 &&
      (m_stopSegment < m_segment || (m_stopSegment == m_segment && m_distance >= m_stopDistance))) {
    m_stopSegment = -1;
    return StopPassed;
  }
  return Moving;
}

void aCurve::getPosition(float& x, float& y, float* angle) const {
  x = m_x;
  y = m_y;
  if (angle) *angle = float(m_angle);
}

// A null buffer only returns the size; the caller must supply at least that many bytes.
size_t aCurve::saveToBuffer(void* buffer) const {
  const size_t block = savePoints(nullptr);
  const size_t size = 4 + block + kStateSize;
  if (!buffer) return size;
  auto* p = static_cast<uint8_t*>(buffer);
  put(p, int32_t(block));
  savePoints(p);
  p += block;
  put(p, m_reserved1);
  put(p, m_reserved2);
  put(p, uint8_t(m_running ? 1 : 0));
  put(p, m_x);
  put(p, m_y);
  put(p, m_angle);
  put(p, m_segmentLength);
  put(p, m_distance);
  put(p, m_segment);
  put(p, m_stopSegment);
  put(p, m_stopDistance);
  return size;
}

bool aCurve::loadFromBuffer(const void* buffer, size_t size) {
  const auto* p = static_cast<const uint8_t*>(buffer);
  int32_t block = -1;
  if (p && size >= 4) std::memcpy(&block, p, 4);
  // A missing buffer leaves block at -1; the exact size match refuses truncated or padded records
  // before reading.
  if (block < 0 || size != size_t(block) + 4 + kStateSize) {
    a_log("aCurve. Damaged path record refused (%zu bytes)", size);
    return false;
  }
  // Everything goes into a temporary, so any refusal leaves this curve untouched.
  aCurve loaded;
  if (!loaded.loadPoints(p + 4, size_t(block))) return false;
  // rebuild restores the path from the points; the follower fields read next overwrite the state
  // it reset.
  loaded.rebuild();
  p += 4 + size_t(block);
  uint8_t running = 0;
  get(p, loaded.m_reserved1);
  get(p, loaded.m_reserved2);
  get(p, running);
  get(p, loaded.m_x);
  get(p, loaded.m_y);
  get(p, loaded.m_angle);
  get(p, loaded.m_segmentLength);
  get(p, loaded.m_distance);
  get(p, loaded.m_segment);
  get(p, loaded.m_stopSegment);
  get(p, loaded.m_stopDistance);
  loaded.m_running = running != 0;
  // A running follower must stand on one of the path's pieces.
  const int32_t pieces = int32_t(loaded.m_generated.size()) - 1;
  // Segment -1 is the state right after reset, before the first update.
  if (loaded.m_running && (pieces < 1 || loaded.m_segment < -1 || loaded.m_segment >= pieces)) {
    a_log("aCurve. Damaged path record refused (%zu bytes)", size);
    return false;
  }
  *this = loaded;
  return true;
}
