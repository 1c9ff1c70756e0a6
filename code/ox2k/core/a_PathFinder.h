// Routes between two cells of an aPathfindMap: A* over the cells with 4 or 8 neighbours, cell costs, a
// corner rule for diagonal steps, an optional square footprint for wide walkers and a limit on the
// route's length; the route is then straightened into a few waypoints.
//
// A finder is bound to one presearched map (Init), not owned, and serves any number of searches, one at
// a time, on the main thread. Binding copies the process-wide wall value and sizes everything a search
// needs (work grid, open heap), so a search with a one-cell walker allocates nothing. A work byte holds
// the cell's cost in its low four bits and, once the search has entered the cell, the entry code of the
// direction it came from in its high four bits: the map may have at most 4 bits per cell and a wall
// value of at most 15. Keys pack a cell as (row << shift) | column.
//
// Failure: a map that breaks those limits is refused at binding with a log line, and every search then
// finds nothing. A search gives false, without a message, for a refused request or when no route fits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

class aPathfindMap;

// The result of one search: the route cell by cell and its straightened waypoints.
class aPathResult {
 public:
  struct Point {
    int32_t x = 0;  // column
    int32_t y = 0;  // row
    bool operator==(const Point&) const = default;
  };

  aPathResult() = default;

  // Appends the cell (x = column, y = row) to the raw points.
  void AddPoint(int32_t row, int32_t column);
  // Rebuilds the waypoints from the raw points: from the start, each waypoint jumps to the furthest raw
  // point toward the goal that a straight line reaches without crossing a wall or costing more than the
  // route between them (plus one at the start). Without raw points the waypoints are left empty.
  void Smooth(const aPathfindMap& map, uint8_t wallValue);

  // Visits the cells of the straight line from one cell to another, the start excluded and the end
  // included, while visit (x, y) gives true; gives false when a visit stopped it.
  template <class Visit>
  static bool WalkLine(Point from, Point to, Visit visit);

  // From the goal to the start, both included.
  std::vector<Point> rawPoints;
  // From the start to the goal, both included.
  std::vector<Point> wayPoints;
  // The next waypoint of the walker following the route; 0 when constructed.
  size_t wayCursor = 0;

 private:
  std::vector<int32_t> m_costSums;  // reused by Smooth
};

class aPathFinder {
 public:
  aPathFinder() = default;

  // Binds the map: flags, neighbour count (4 or 8; more counts as 8), diagonal factor, the process-wide
  // wall value, the work grid and the open heap. A map of 0 × 0 cells, with more than 4 bits per cell or
  // a wall value above 15 is refused with "aPathFinder: Init() - ..." in the log and leaves no map bound.
  void Init(aPathfindMap* map, uint8_t neighbours, bool useCosts, bool smooth, uint16_t diagonalFactor);
  // Copies the map's cells into the costs of the work grid, keeping the entry codes. No map: nothing.
  void CopyCosts();
  // Searches a route from the start to the goal and fills the result: raw points and, with smoothing,
  // waypoints. False at once (the result untouched) with no map bound, a map not presearched or changed
  // in size since binding, start equal to goal, a cell outside the map, start and goal in different
  // groups, either on a wall, or when they lie further apart than maxLength. False after the search when
  // no route exists or it holds more than maxLength points (the raw points then hold the walked-back part).
  bool FindPath(aPathResult* result, int32_t startColumn, int32_t startRow, int32_t goalColumn, int32_t goalRow,
                int32_t agentSize, int32_t maxLength);

 private:
  struct Direction {
    uint8_t entryCode = 0;
    uint16_t multiplier = 0;
    int32_t keyStep = 0;
    uint8_t opposite = 0;
    int32_t corner[2] = {0, 0};
  };
  struct OpenEntry {
    uint32_t f = 0;
    uint32_t g = 0;
    uint32_t key = 0;
  };

  void ResetSearch();
  void PushOpen(uint32_t key, uint32_t g);
  void PopOpen();
  template <bool Wide>
  void Search();
  bool BuildPath(int32_t maxLength);
  // Work position of a key, or -1 when the key lies outside the map.
  int64_t PositionOf(uint32_t key) const;

  Direction m_directions[9];  // the ninth stays zero
  uint16_t m_diagonalFactor = 0;
  bool m_smooth = false;
  bool m_useCosts = false;
  int32_t m_openCount = 0;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
  uint32_t m_shift = 0;
  uint32_t m_mask = 0;
  std::vector<uint8_t> m_work;
  // Entries 1..m_openCount, a min-heap on f. Every cell is pushed once when entered, the start at most
  // twice, so cell count + 1 entries always suffice.
  std::vector<OpenEntry> m_open;
  aPathfindMap* m_map = nullptr;
  aPathResult* m_result = nullptr;
  int32_t m_startColumn = 0, m_startRow = 0, m_goalRow = 0, m_goalColumn = 0;
  int32_t m_neighbours = 0;
  int32_t m_agentSize = 1;
  uint32_t m_startKey = 0, m_goalKey = 0, m_currentKey = 0;
  bool m_found = false;
  uint8_t m_wallValue = 0;
};

template <class Visit>
bool aPathResult::WalkLine(Point from, Point to, Visit visit) {
  const int32_t dx = to.x - from.x, dy = to.y - from.y;
  const int32_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
  const int32_t ax = dx >= 0 ? 2 * dx : -2 * dx, ay = dy >= 0 ? 2 * dy : -2 * dy;
  int32_t x = from.x, y = from.y;
  if (ax > ay) {
    int32_t e = 2 * ay - ax;
    do {
      if (e >= 0) {
        y += sy;
        e -= ax;
      }
      x += sx;
      e += ay;
      if (!visit(x, y)) return false;
    } while (x != to.x);
  } else if (from.y != to.y) {
    int32_t e = 2 * ax - ay;
    do {
      if (e >= 0) {
        x += sx;
        e -= ay;
      }
      e += ax;
      y += sy;
      if (!visit(x, y)) return false;
    } while (y != to.y);
  }
  return true;
}
