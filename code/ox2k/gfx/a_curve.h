// A path follower: the trajectory flattened into generated points (split until the path lies less
// than half a pixel from each chord) and a position moved along them by distances.
//
// Every change of points or type, and every load, rebuilds the generated points and stops the
// follower. reset() starts at the first generated point; update(d) moves d along the straight pieces,
// giving the heading of the current piece. A curve with fewer than two generated points is never
// started or moved.
//
// The path record (saving a moving curve): int32 point block size, the point block (a_trajectory.h),
// then the follower's 53 bytes: int32 reserved 1, int32 reserved 2, byte running, float x, float y,
// double angle, double segment length, double distance, int32 segment index, int32 stop segment,
// float stop distance. Little-endian, no alignment. A record is refused whole (nothing changes) when
// its size, its block or its state does not fit.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/gfx/a_trajectory.h"

class aCurve : public aTrajectory {
 public:
  enum UpdateResult : int32_t { Moving = 0, EndReached = 1, NotRunning = 2, StopPassed = 3 };
  static constexpr size_t kStateSize = 53;
  struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
  };

  aCurve() = default;
  aCurve(const aCurve&) = default;
  aCurve& operator=(const aCurve&) = default;

  // As aTrajectory's, then rebuild.
  void addPoint(float x, float y);
  void clearPoints();
  void setType(int32_t type);
  // Loads a path file and rebuilds; false as aTrajectory::loadFile (the curve then stays as it was).
  bool loadFromFile(const std::string& path);

  // Starts at the first generated point, running; nothing with fewer than two generated points.
  void reset();
  // Moves distance along the path: Moving, EndReached (at the last point, stopped), NotRunning, or
  // StopPassed (the stop point was passed; it is cleared).
  int32_t update(float distance);
  void getPosition(float& x, float& y, float* angle = nullptr) const;
  void getPosition(float& x, float& y, float& angle) const { getPosition(x, y, &angle); }

  // The record's size; with a buffer of at least that size, also writes the record.
  size_t saveToBuffer(void* buffer) const;
  // Reads a record of size bytes; false (nothing changed) when it is refused.
  bool loadFromBuffer(const void* buffer, size_t size);

  const std::vector<Point>& generatedPoints() const { return m_generated; }
  bool isRunning() const { return m_running; }
  int32_t segmentIndex() const { return m_segment; }

 private:
  void rebuild();
  void buildCatmullRom();
  void buildBezier();
  template <typename CurveAt>
  void split(const CurveAt& at, float a, float b, Point s, Point e, int depth);

  std::vector<Point> m_generated;
  int32_t m_reserved1 = 1;
  int32_t m_reserved2 = -1;
  bool m_running = false;
  float m_x = 0, m_y = 0;
  double m_angle = 0;
  double m_segmentLength = 0;
  double m_distance = 0;
  int32_t m_segment = -1;
  int32_t m_stopSegment = -1;
  float m_stopDistance = 0;
};
