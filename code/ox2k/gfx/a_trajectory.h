// A motion path given by control points: a Catmull-Rom spline through them (type 0), a cubic Bezier
// path of anchors and handles (type 1: anchor, handle, handle, anchor, ...) or a polyline (type 2),
// open or closed. The points travel as a point block, in path files and inside saved records:
//
//   int32 header words (2), int32 structure size (8), int32 point bytes (16 × n),
//   structure: int32 curve type, int32 closed (a flag byte and three padding bytes),
//   n points of 16 bytes: float x, float y, int32 role (0 anchor, 3 handle), flag byte, 3 padding bytes.
//
// All little-endian, no alignment. A block stating other header words or structure size is logged and
// read with the sizes it states, as long as every part it states lies inside the data; anything else
// is refused and leaves the trajectory as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct aTrajectoryPoint {
  enum : int32_t { Anchor = 0, Handle = 3 };
  float x = 0;
  float y = 0;
  int32_t role = Anchor;
  uint8_t flag = 0;  // kept and written, not used
};

class aTrajectory {
 public:
  enum : int32_t { CatmullRom = 0, Bezier = 1, Polyline = 2 };
  static constexpr size_t kHeaderSize = 20;  // the block's bytes before the points
  static constexpr size_t kPointSize = 16;

  aTrajectory() = default;
  aTrajectory(const aTrajectory&) = default;
  aTrajectory& operator=(const aTrajectory&) = default;
  virtual ~aTrajectory() = default;

  // Appends an anchor; on a Bezier path that already has points, first two handles at the same place.
  void addPoint(float x, float y);
  // No points, open.
  void clearPoints();
  // Ignored while the path has points.
  void setType(int32_t type);
  // False (x, y unchanged) past the last point.
  bool getPoint(size_t index, float& x, float& y) const;

  // The block's size (16 × n + 20); with a buffer of at least that size, also writes the block.
  size_t savePoints(void* buffer) const;
  // Reads a block of size bytes. True when the block fills exactly size bytes; false when it is refused
  // (nothing changed) or the bytes it states do not add up to size (the points were still read).
  bool loadPoints(const void* block, size_t size);
  // Reads a path file. False when it cannot be read or its block is refused.
  bool loadFile(const std::string& path);

  int32_t type() const { return m_type; }
  bool isClosed() const { return m_closed; }
  void setClosed(bool closed) { m_closed = closed; }
  const std::vector<aTrajectoryPoint>& points() const { return m_points; }

 protected:
  enum class Parse { Refused, Partial, Exact };
  Parse parsePoints(const void* block, size_t size);

  int32_t m_type = CatmullRom;
  bool m_closed = false;
  std::vector<aTrajectoryPoint> m_points;
};
