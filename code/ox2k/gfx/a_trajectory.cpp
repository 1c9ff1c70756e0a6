/*
 * Keeps a path's control points and converts them to and from the point block. addPoint and
 * clearPoints edit the list. savePoints reports the size first and writes bytes when given a
 * buffer. loadPoints and loadFile both go through parsePoints, which checks the whole header
 * before writing any member, so a refused block leaves the trajectory unchanged. loadPoints
 * demands that the block fill its size exactly; loadFile also accepts extra bytes.
 */
#include "ox2k/gfx/a_trajectory.h"

#include <bit>
#include <cstring>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"

// Floats and int32 values are copied byte for byte, which only matches the little-endian format on
// a little-endian machine; any other build fails here.
static_assert(std::endian::native == std::endian::little, "point blocks are copied as little-endian bytes");

namespace {
// memcpy reads from any byte offset, whatever the alignment.
int32_t readI32(const uint8_t* p) {
  int32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void writeI32(uint8_t* p, int32_t v) { std::memcpy(p, &v, 4); }
}  // namespace

void aTrajectory::addPoint(float x, float y) {
  // Each segment after the first gets two handles at the new anchor's position. Three calls give
  // anchor, handle, handle, anchor, handle, handle, anchor: 7 points.
  if (m_type == Bezier && !m_points.empty()) {
    m_points.push_back({x, y, aTrajectoryPoint::Handle, 0});
    m_points.push_back({x, y, aTrajectoryPoint::Handle, 0});
  }
  m_points.push_back({x, y, aTrajectoryPoint::Anchor, 0});
}

void aTrajectory::clearPoints() {
  m_points.clear();
  m_closed = false;
}

void aTrajectory::setType(int32_t type) {
  // The type stays fixed once points exist, since the handle layout made by addPoint depends on
  // it.
  if (m_points.empty()) m_type = type;
}

bool aTrajectory::getPoint(size_t index, float& x, float& y) const {
  if (index >= m_points.size()) return false;
  x = m_points[index].x;
  y = m_points[index].y;
  return true;
}

size_t aTrajectory::savePoints(void* buffer) const {
  // For 3 points: 20 + 16 × 3 = 68 bytes.
  const size_t size = kHeaderSize + kPointSize * m_points.size();
  if (!buffer) return size;
  auto* p = static_cast<uint8_t*>(buffer);
  writeI32(p, 2);
  writeI32(p + 4, 8);
  writeI32(p + 8, int32_t(kPointSize * m_points.size()));
  writeI32(p + 12, m_type);
  writeI32(p + 16, m_closed ? 1 : 0);
  p += kHeaderSize;
  for (const aTrajectoryPoint& pt : m_points) {
    // Zeroing first fills the padding bytes and the unused role bytes with 0.
    std::memset(p, 0, kPointSize);
    std::memcpy(p, &pt.x, 4);
    std::memcpy(p + 4, &pt.y, 4);
    writeI32(p + 8, pt.role);
    p[12] = pt.flag;
    p += kPointSize;
  }
  return size;
}

bool aTrajectory::loadPoints(const void* block, size_t size) { return parsePoints(block, size) == Parse::Exact; }

aTrajectory::Parse aTrajectory::parsePoints(const void* block, size_t size) {
  const auto* p = static_cast<const uint8_t*>(block);
  // 12 bytes hold the three header words that must be read before anything else.
  if (!p || size < 12) {
    a_log("aTrajectory. Damaged point block refused (%zu bytes)", size);
    return Parse::Refused;
  }
  // The words are widened to 64 bits so that 4 × words and the sums below cannot overflow.
  const int64_t words = readI32(p);
  const int64_t structSize = readI32(p + 4);
  const int64_t pointBytes = readI32(p + 8);
  if (words != 2) a_log("aTrajectory. Possibly incorrect file, try converting...");
  if (structSize != 8) a_log("aTrajectory. Incorrect structure size, try converting...");
  // The point byte count sits in the header words, the structure holds at least the type and the
  // closed flag, and the points lie inside the data in whole records.
  const int64_t structAt = 4 + 4 * words;
  // With 2 header words the structure sits at 12 and the points at 20, matching kHeaderSize. A
  // third word moves both 4 bytes further.
  const int64_t pointsAt = structAt + structSize;
  if (words < 2 || structSize < 8 || pointBytes < 0 || pointBytes % int64_t(kPointSize) != 0 ||
      pointsAt + pointBytes > int64_t(size)) {
    a_log("aTrajectory. Damaged point block refused (%zu bytes)", size);
    return Parse::Refused;
  }
  // Members are written only after every check has passed.
  m_type = readI32(p + structAt);
  m_closed = p[structAt + 4] != 0;
  m_points.resize(size_t(pointBytes) / kPointSize);
  const uint8_t* q = p + pointsAt;
  for (aTrajectoryPoint& pt : m_points) {
    std::memcpy(&pt.x, q, 4);
    std::memcpy(&pt.y, q + 4, 4);
    pt.role = readI32(q + 8);
    pt.flag = q[12];
    q += kPointSize;
  }
  // Partial means the block ended before size, leaving extra bytes after the points.
  return pointsAt + pointBytes == int64_t(size) ? Parse::Exact : Parse::Partial;
}

bool aTrajectory::loadFile(const std::string& path) {
  aFile file(path);
  if (!file.isLoaded()) return false;
  // A block whose stated sizes do not add up to the file's size is still taken.
  return parsePoints(file.data(), file.size()) != Parse::Refused;
}
