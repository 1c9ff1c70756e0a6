/*
 * Grid path search over an aPathfindMap. Init copies each cell's cost into a work byte and builds
 * eight step directions. FindPath checks the request and runs a best-first search with a 1-based
 * binary min-heap ordered by g plus the Manhattan distance to the goal. BuildPath then follows the
 * entry directions stored in the work bytes back from the goal, and smoothing can follow. Cells
 * are addressed both by key (row << m_shift | column) and by position (row × width + column).
 * FindPath refuses to run unless Init succeeded on a map of the same size.
 */
#include "ox2k/core/a_PathFinder.h"

#include <algorithm>
#include <cstdlib>

#include "ox2k/core/a_PathfindMap.h"
#include "ox2k/core/a_log.h"

// ---- Result ----

void aPathResult::AddPoint(int32_t row, int32_t column) { rawPoints.push_back(Point{column, row}); }

// Raw points run from the goal (index 0) to the start (n − 1). From each kept point, smoothing
// jumps to the lowest index it finds whose line fits, so way points come out in start-to-goal
// order.
void aPathResult::Smooth(const aPathfindMap& map, uint8_t wallValue) {
  wayPoints.clear();
  const int32_t n = int32_t(rawPoints.size());
  if (n == 0) return;
  // S[k]: the costs of the raw points 0..k; one more past the start.
  std::vector<int32_t>& sums = m_costSums;
  sums.resize(size_t(n) + 1);
  int32_t sum = 0;
  for (int32_t k = 0; k < n; ++k) sums[size_t(k)] = sum += map.GetCell(rawPoints[size_t(k)].y, rawPoints[size_t(k)].x);
  // The limit for a line from i to j is sums[i + 1] − sums[j], the raw costs of points j + 1..i +
  // 1. For the start point, i = n − 1, that is the costs of j + 1..n − 1 plus the extra 1 set
  // here.
  sums[size_t(n)] = sum + 1;

  // A line fits when it crosses no wall and its cells cost no more than the limit.
  auto lineFits = [&](Point from, Point to, int32_t limit) {
    int32_t cost = 0;
    const bool clear = WalkLine(from, to, [&](int32_t x, int32_t y) {
      const uint8_t v = map.GetCell(y, x);
      if (v == wallValue || cost > limit) return false;
      cost += v;
      return true;
    });
    return clear && cost <= limit;
  };

  int32_t i = n - 1;
  while (i != 0) {
    wayPoints.push_back(rawPoints[size_t(i)]);
    // The first test is the line to the goal; each success only looks further toward the goal.
    int32_t hi = i, step = i, best = -1;
    // Example with i = 8: j = 0 fails, and step 4 tries j = 4. If that fits, hi = step = 3 and j =
    // 0 is tried again. On failure, step 1 tries j = 2, and if that fits only j = 0 is left to
    // try. With no fit at all, the last probe is i − 1.
    while (step > 0) {
      const int32_t j = hi - step;
      if (lineFits(rawPoints[size_t(i)], rawPoints[size_t(j)], sums[size_t(i) + 1] - sums[size_t(j)])) {
        best = j;
        hi = j - 1;
        step = j - 1;
      } else {
        step /= 2;
      }
    }
    i = best >= 0 ? best : i - 1;
  }
  wayPoints.push_back(rawPoints[0]);
}

// ---- Finder ----

void aPathFinder::Init(aPathfindMap* map, uint8_t neighbours, bool useCosts, bool smooth, uint16_t diagonalFactor) {
  m_map = nullptr;
  m_found = false;
  if (!map) return;
  // A work byte keeps the cost in 4 bits beside the entry code, and the average cost divides by the
  // cell count.
  if (map->width == 0 || map->height == 0) {
    a_log("aPathFinder: Init() - map of %u x %u cells refused", unsigned(map->width), unsigned(map->height));
    return;
  }
  if (aPathfindMap::GetBitsPerCell() > 4) {
    a_log("aPathFinder: Init() - map with %u bits per cell refused", unsigned(aPathfindMap::GetBitsPerCell()));
    return;
  }
  if (aPathfindMap::GetWallValue() > 15) {
    a_log("aPathFinder: Init() - wall value %u refused", unsigned(aPathfindMap::GetWallValue()));
    return;
  }

  m_useCosts = useCosts;
  m_smooth = smooth;
  m_map = map;
  m_neighbours = std::min<int32_t>(neighbours, 8);
  m_diagonalFactor = diagonalFactor;
  m_wallValue = aPathfindMap::GetWallValue();
  m_width = map->width;
  m_height = map->height;

  m_shift = 0;
  m_mask = 0;
  // The mask becomes the smallest 2^shift − 1 not below the larger side: 100 × 60 cells give shift
  // 7 and mask 127. Because the mask is at least the width, a step off either side lands on a
  // column PositionOf rejects, and a step above row 0 wraps to a huge row.
  while (m_mask < std::max(m_width, m_height)) {
    ++m_shift;
    m_mask = 2 * m_mask + 1;
  }
  const size_t cells = size_t(m_width) * m_height;
  m_work.assign(cells, 0);
  m_open.assign(cells + 2, OpenEntry());  // entries 1..cells + 1
  m_openCount = 0;

  uint64_t sum = 0;
  for (uint8_t cell : map->GetCells()) sum += cell;
  const uint16_t average = uint16_t(sum / cells);
  CopyCosts();

  const int32_t s = int32_t(1) << m_shift, w = m_width;
  // Directions 0–3 are up, right, down and left, and 4–7 are up-right, down-right, down-left and
  // up-left. Key steps use the key stride s. The corner offsets use the position stride w and name
  // the two orthogonal cells beside the diagonal, e.g. pos − 1 and pos + w for up-right.
  const int32_t keySteps[8] = {-s, 1, s, -1, 1 - s, s + 1, s - 1, -1 - s};
  const uint8_t opposites[8] = {2, 3, 0, 1, 6, 7, 4, 5};
  const int32_t corners[8][2] = {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {-1, w}, {-1, -w}, {-w, 1}, {w, 1}};
  for (int i = 0; i < 8; ++i) {
    Direction& d = m_directions[i];
    // Bits 5–7 hold the direction and bit 4 marks the cell as entered, leaving bits 0–3 for the
    // cost.
    d.entryCode = uint8_t(i << 5 | 0x10);
    d.multiplier = i < 4 ? average : uint16_t(average * diagonalFactor);
    d.keyStep = keySteps[i];
    d.opposite = opposites[i];
    d.corner[0] = corners[i][0];
    d.corner[1] = corners[i][1];
  }
}

void aPathFinder::CopyCosts() {
  if (!m_map) return;
  const std::vector<uint8_t>& cells = m_map->GetCells();
  const size_t count = std::min(cells.size(), m_work.size());
  for (size_t i = 0; i < count; ++i) {
    // With costs, a cell keeps only the low-nibble bits it shares with the wall value (wall 15,
    // cell 3 gives 3). Without costs, every non-wall cell costs 0, so g stays 0 and the heap
    // orders by the distance to the goal alone.
    const uint8_t cost = m_useCosts ? uint8_t(cells[i] & m_wallValue & 0x0f) : (cells[i] == m_wallValue ? m_wallValue : 0);
    m_work[i] = uint8_t((m_work[i] & 0xf0) | cost);
  }
}

bool aPathFinder::FindPath(aPathResult* result, int32_t startColumn, int32_t startRow, int32_t goalColumn,
                           int32_t goalRow, int32_t agentSize, int32_t maxLength) {
  m_agentSize = agentSize;
  m_result = result;
  m_startColumn = startColumn;
  m_startRow = startRow;
  m_goalColumn = goalColumn;
  m_goalRow = goalRow;
  m_found = false;

  if (!m_map || !result || !m_map->IsPresearched() || m_map->width != m_width || m_map->height != m_height)
    return false;
  if (startColumn == goalColumn && startRow == goalRow) return false;
  for (const int32_t column : {startColumn, goalColumn})
    if (column < 0 || column >= m_width) return false;
  for (const int32_t row : {startRow, goalRow})
    if (row < 0 || row >= m_height) return false;
  if (m_map->GetGroup(startRow, startColumn) != m_map->GetGroup(goalRow, goalColumn)) return false;
  if (m_map->GetCell(startRow, startColumn) == m_wallValue || m_map->GetCell(goalRow, goalColumn) == m_wallValue)
    return false;
  // BuildPath also refuses more than maxLength points. So a goal 3 columns along the start's row
  // passes this check with maxLength 3 but fails there, because its path has 4 points.
  if (std::max(std::abs(startColumn - goalColumn), std::abs(startRow - goalRow)) > maxLength) return false;

  m_startKey = uint32_t(startRow) << m_shift | uint32_t(startColumn);
  m_goalKey = uint32_t(goalRow) << m_shift | uint32_t(goalColumn);
  ResetSearch();
  result->rawPoints.clear();
  if (agentSize > 1)
    Search<true>();
  else
    Search<false>();
  if (m_found) m_found = BuildPath(maxLength);
  return m_found;
}

int64_t aPathFinder::PositionOf(uint32_t key) const {
  const uint32_t row = key >> m_shift, column = key & m_mask;
  if (row >= m_height || column >= m_width) return -1;
  return int64_t(row) * m_width + column;
}

void aPathFinder::ResetSearch() {
  // Cost bits are always a subset of the wall value's bits, so this AND clears only the previous
  // search's entry codes.
  for (uint8_t& byte : m_work) byte &= m_wallValue;
  m_openCount = 0;
  PushOpen(m_startKey, 0);
}

void aPathFinder::PushOpen(uint32_t key, uint32_t g) {
  if (size_t(m_openCount) + 1 >= m_open.size()) return;  // never: see the heap's size
  int32_t k = ++m_openCount;
  const int32_t row = int32_t(key >> m_shift), column = int32_t(key & m_mask);
  m_open[size_t(k)] = OpenEntry{g + uint32_t(std::abs(m_goalRow - row) + std::abs(m_goalColumn - column)), g, key};
  while (k > 1 && m_open[size_t(k)].f < m_open[size_t(k / 2)].f) {
    std::swap(m_open[size_t(k)], m_open[size_t(k / 2)]);
    k /= 2;
  }
}

void aPathFinder::PopOpen() {
  m_open[1] = m_open[size_t(m_openCount)];
  --m_openCount;
  int32_t k = 1;
  for (;;) {
    const int32_t left = 2 * k, right = left + 1;
    if (left > m_openCount) break;
    int32_t child = left;
    if (right <= m_openCount && m_open[size_t(right)].f <= m_open[size_t(left)].f) child = right;
    if (!(m_open[size_t(child)].f < m_open[size_t(k)].f)) break;
    std::swap(m_open[size_t(child)], m_open[size_t(k)]);
    k = child;
  }
}

template <bool Wide>
void aPathFinder::Search() {
  // A wide walker's square of cells around the position it would enter: centred for odd sizes, reaching
  // right and down for a size of 2.
  const int64_t base = m_agentSize >= 3 ? -int64_t(m_width + 1) * (m_agentSize / 2) : 0;
  auto footprintFree = [&](int64_t pos) {
    for (int32_t r = 0; r < m_agentSize; ++r)
      for (int32_t c = 0; c < m_agentSize; ++c) {
        const int64_t p = pos + base + int64_t(r) * m_width + c;
        if (p < 0 || p >= int64_t(m_work.size()) || (m_work[size_t(p)] & 0x0f) == m_wallValue) return false;
      }
    return true;
  };

  do {
    m_currentKey = m_open[1].key;
    const uint32_t g = m_open[1].g;
    PopOpen();
    if (m_currentKey == m_goalKey) {
      m_found = true;
      break;
    }
    for (int32_t i = 0; i < m_neighbours; ++i) {
      const Direction& d = m_directions[i];
      const uint32_t key = m_currentKey + uint32_t(d.keyStep);
      // The map's wall ring keeps a search inside; a ring made with another wall value may not.
      const int64_t pos = PositionOf(key);
      if (pos < 0) continue;
      uint8_t& byte = m_work[size_t(pos)];
      if (byte >= m_wallValue) continue;  // a wall, or entered already
      if constexpr (Wide) {
        if (!footprintFree(pos)) continue;
      }
      // No diagonal step between two walls that meet at the corner.
      if (i >= 4 && (m_work[size_t(pos + d.corner[0])] & 0x0f) == m_wallValue &&
          (m_work[size_t(pos + d.corner[1])] & 0x0f) == m_wallValue)
        continue;
      byte |= d.entryCode;
      // The step adds the entered cell's cost times the direction's multiplier: cost 2 on a
      // diagonal with average 3 and factor 2 adds 12.
      PushOpen(key, g + uint32_t(byte & 0x0f) * d.multiplier);
    }
  } while (m_openCount > 0 && !m_found);
}

bool aPathFinder::BuildPath(int32_t maxLength) {
  if (maxLength < 1) return false;
  uint32_t key = m_goalKey;
  m_result->AddPoint(int32_t(key >> m_shift), int32_t(key & m_mask));
  int32_t count = 1;
  while (key != m_startKey) {
    if (++count > maxLength) return false;
    // Back along the direction the cell was entered by.
    const Direction& entered = m_directions[m_work[size_t(PositionOf(key))] >> 5];
    key += uint32_t(m_directions[entered.opposite].keyStep);
    m_result->AddPoint(int32_t(key >> m_shift), int32_t(key & m_mask));
  }
  if (m_smooth) m_result->Smooth(*m_map, m_wallValue);
  return true;
}
