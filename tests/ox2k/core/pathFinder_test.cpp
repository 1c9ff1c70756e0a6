#include <gtest/gtest.h>

#include <algorithm>

#include "ox2k/core/a_PathFinder.h"
#include "ox2k/core/a_PathfindMap.h"
#include "ox2k/core/pathmap_support.h"
#include "support/test_support.h"

using namespace pathmap_support;
using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {
using Rows = std::vector<std::string>;
using Points = std::vector<aPathResult::Point>;

// The 10 × 6 hall: a wall in column 5 from row 1 to row 3, every other inner cell costing 1.
const Rows kHall = {
    "##########",
    "#....#...#",
    "#....#...#",
    "#....#...#",
    "#........#",
    "##########",
};

// A map loaded from a drawing and a finder bound to it as the organizer binds its own.
struct Bound {
  TempDir dir;
  aPathfindMap map;
  aPathFinder finder;
  aPathResult result;
  explicit Bound(const Rows& rows, bool useCosts = true, uint16_t diagonalFactor = 1) {
    EXPECT_TRUE(loadDrawn(map, dir, rows));
    finder.Init(&map, 8, useCosts, true, diagonalFactor);
  }
  bool find(int sc, int sr, int gc, int gr, int maxLength = 8000, int agentSize = 1) {
    finder.CopyCosts();
    return finder.FindPath(&result, sc, sr, gc, gr, agentSize, maxLength);
  }
};

Points line(aPathResult::Point from, aPathResult::Point to) {
  Points cells;
  aPathResult::WalkLine(from, to, [&](int32_t x, int32_t y) {
    cells.push_back({x, y});
    return true;
  });
  return cells;
}
}  // namespace

TEST(PathFinder, HallRouteGoesRoundTheWallAndSmoothsToFourWaypoints) {
  Bound b(kHall);
  ASSERT_TRUE(b.find(1, 1, 8, 1));
  EXPECT_EQ(b.result.rawPoints, (Points{{8, 1}, {7, 2}, {6, 3}, {5, 4}, {4, 3}, {3, 2}, {2, 1}, {1, 1}}));
  EXPECT_EQ(b.result.wayPoints, (Points{{1, 1}, {4, 3}, {5, 4}, {8, 1}}));
  // The same search again gives the same route: the entry codes of the last one are cleared.
  ASSERT_TRUE(b.find(1, 1, 8, 1));
  EXPECT_EQ(b.result.rawPoints.size(), 8u);
}

TEST(PathFinder, RefusedRequestsLeaveTheResultUntouched) {
  const Rows rooms = {
      "#######",
      "#..#..#",
      "#..#..#",
      "#######",
  };
  struct Case { const char* name; int sc, sr, gc, gr, maxLength; };
  for (const Case& c : {
           Case{"start is goal", 1, 1, 1, 1, 8000},
           Case{"start on a wall", 0, 1, 2, 2, 8000},
           Case{"goal on a wall", 1, 1, 3, 1, 8000},
           Case{"other group", 1, 1, 4, 1, 8000},
           Case{"start column outside", -1, 1, 2, 2, 8000},
           Case{"goal row outside", 1, 1, 2, 4, 8000},
           Case{"goal column outside", 1, 1, 7, 1, 8000},
           Case{"further than the limit", 1, 1, 2, 2, 0},
       }) {
    Bound b(rooms);
    b.result.rawPoints = {{9, 9}};
    b.result.wayPoints = {{9, 9}};
    EXPECT_FALSE(b.find(c.sc, c.sr, c.gc, c.gr, c.maxLength)) << c.name;
    EXPECT_EQ(b.result.rawPoints, (Points{{9, 9}})) << c.name;
    EXPECT_EQ(b.result.wayPoints, (Points{{9, 9}})) << c.name;
  }

  // Goal 5 columns and 2 rows away: refused before the search with a limit of 4.
  Bound open({"########", "#......#", "#......#", "#......#", "########"});
  open.result.rawPoints = {{9, 9}};
  EXPECT_FALSE(open.find(1, 1, 6, 3, 4));
  EXPECT_EQ(open.result.rawPoints, (Points{{9, 9}}));
  EXPECT_TRUE(open.find(1, 1, 6, 3, 6));

  // Unbound, or bound to a map that is not presearched.
  aPathFinder unbound;
  aPathResult result;
  EXPECT_FALSE(unbound.FindPath(&result, 1, 1, 2, 2, 1, 8000));
  aPathfindMap blank;
  blank.CreateBlank(6, 6, 4);
  aPathFinder finder;
  finder.Init(&blank, 8, true, true, 1);
  EXPECT_FALSE(finder.FindPath(&result, 1, 1, 2, 2, 1, 8000));
  blank.Presearch();
  EXPECT_TRUE(finder.FindPath(&result, 1, 1, 2, 2, 1, 8000));
}

TEST(PathFinder, RouteOfExactlyTheLimitIsAccepted) {
  Bound b({"#########", "#.......#", "#########"});
  EXPECT_TRUE(b.find(1, 1, 7, 1, 7));
  EXPECT_EQ(b.result.rawPoints.size(), 7u);
  EXPECT_EQ(b.result.wayPoints, (Points{{1, 1}, {7, 1}}));  // a straight corridor: start and goal
  // Round a wall the route is longer than the distance: refused after the search, keeping the part from
  // the goal that was walked back.
  Bound hall(kHall);
  EXPECT_TRUE(hall.find(1, 1, 8, 1, 8));
  EXPECT_FALSE(hall.find(1, 1, 8, 1, 7));
  EXPECT_EQ(hall.result.rawPoints, (Points{{8, 1}, {7, 2}, {6, 3}, {5, 4}, {4, 3}, {3, 2}, {2, 1}}));
}

TEST(PathFinder, DiagonalStepNeedsOneOpenCornerCell) {
  Bound shut({"####", "#.##", "##.#", "####"});
  EXPECT_EQ(shut.map.GetGroup(1, 1), shut.map.GetGroup(2, 2));  // one group: they touch at the corner
  EXPECT_FALSE(shut.find(1, 1, 2, 2));

  Bound half({"####", "#..#", "##.#", "####"});
  ASSERT_TRUE(half.find(1, 1, 2, 2));
  EXPECT_EQ(half.result.rawPoints, (Points{{2, 2}, {1, 1}}));
  EXPECT_EQ(half.result.wayPoints, (Points{{1, 1}, {2, 2}}));
}

TEST(PathFinder, CostsSteerTheRouteUnlessTurnedOff) {
  const Rows band = {
      "#######",
      "#.....#",
      "#.eee.#",
      "#.eee.#",
      "#.....#",
      "#######",
  };
  Bound costly(band);
  ASSERT_TRUE(costly.find(3, 1, 3, 4));
  for (const auto& p : costly.result.rawPoints) EXPECT_NE(costly.map.GetCell(p.y, p.x), 14) << p.x << "," << p.y;
  // Without costs only the distance to the goal orders the cells: straight through the band.
  Bound free(band, false);
  ASSERT_TRUE(free.find(3, 1, 3, 4));
  EXPECT_EQ(free.result.rawPoints, (Points{{3, 4}, {3, 3}, {3, 2}, {3, 1}}));
}

TEST(PathFinder, LinesVisitTheCellsToTheEnd) {
  using P = aPathResult::Point;
  struct Case { P to; Points cells; };
  for (const Case& c : {
           Case{{4, 1}, {{1, 0}, {2, 0}, {3, 1}, {4, 1}}},
           Case{{6, 2}, {{1, 0}, {2, 1}, {3, 1}, {4, 1}, {5, 2}, {6, 2}}},
           Case{{1, 4}, {{0, 1}, {0, 2}, {1, 3}, {1, 4}}},
           Case{{-3, 0}, {{-1, 0}, {-2, 0}, {-3, 0}}},
           Case{{0, 0}, {}},
       })
    EXPECT_EQ(line({0, 0}, c.to), c.cells) << c.to.x << "," << c.to.y;
}

TEST(PathFinder, WideWalkerKeepsItsSquareOffWalls) {
  const Rows rows = {
      "#########",
      "#.......#",
      "#.......#",
      "#.......#",
      "###..####",
      "#.......#",
      "#.......#",
      "#.......#",
      "#########",
  };
  Bound b(rows);
  EXPECT_TRUE(b.find(2, 2, 2, 6, 8000, 1));
  // A 2 × 2 walker covers its cell and those right and below it: it fits the gap of two.
  EXPECT_TRUE(b.find(2, 2, 2, 6, 8000, 2));
  EXPECT_TRUE(std::any_of(b.result.rawPoints.begin(), b.result.rawPoints.end(),
                          [](const aPathResult::Point& p) { return p == aPathResult::Point{3, 4}; }));
  EXPECT_FALSE(b.find(2, 2, 2, 6, 8000, 3));  // a 3 × 3 walker, centred, does not
  EXPECT_TRUE(b.find(2, 2, 6, 2, 8000, 3));
  for (const auto& p : b.result.rawPoints) EXPECT_EQ(p.y, 2);
}

TEST(PathFinder, BoundFinderKeepsItsWallValue) {
  Bound b(kHall);
  aPathfindMap other;
  other.CreateBlank(4, 4, 2);  // every later binding takes 3 for the wall
  ASSERT_EQ(aPathfindMap::GetWallValue(), 3);
  ASSERT_TRUE(b.find(1, 1, 8, 1));
  EXPECT_EQ(b.result.wayPoints, (Points{{1, 1}, {4, 3}, {5, 4}, {8, 1}}));
}

TEST(PathFinder, MapsItCannotHoldAreRefusedAtBinding) {
  struct Case { const char* line; std::string layer; };
  for (const Case& c : {
           Case{"aPathFinder: Init() - map with 5 bits per cell refused", unpackedLayer(4, 4, 5, 15, std::vector<unsigned>(16, 1))},
           Case{"aPathFinder: Init() - wall value 16 refused", unpackedLayer(4, 4, 4, 16, std::vector<unsigned>(16, 1))},
           Case{"aPathFinder: Init() - wall value 255 refused", unpackedLayer(4, 4, 1, 255, std::vector<unsigned>(16, 0))},
       }) {
    aPathfindMap map;
    ASSERT_EQ(map.Decode(reinterpret_cast<const uint8_t*>(c.layer.data()), c.layer.size()), nullptr);
    map.Presearch();
    LogCapture log;
    aPathFinder finder;
    finder.Init(&map, 8, true, true, 1);
    EXPECT_TRUE(log.hasLine(c.line)) << log.text();
    aPathResult result;
    EXPECT_FALSE(finder.FindPath(&result, 1, 1, 2, 2, 1, 8000)) << c.line;
  }
  aPathfindMap empty;
  empty.Presearch();
  LogCapture log;
  aPathFinder finder;
  finder.Init(&empty, 8, true, true, 1);
  EXPECT_TRUE(log.hasLine("aPathFinder: Init() - map of 0 x 0 cells refused"));
  aPathResult result;
  EXPECT_FALSE(finder.FindPath(&result, 0, 0, 0, 0, 1, 8000));
  // A finder refused after a good binding forgets the map it had.
  Bound b(kHall);
  b.finder.Init(&empty, 8, true, true, 1);
  EXPECT_FALSE(b.find(1, 1, 8, 1));
}

TEST(PathFinder, RouteSurvivesMoreThan8192OpenCells) {
  // A band three cells high: every step along its middle opens two side cells by dear diagonal steps,
  // which wait in the heap unexplored, 8400 of them when the band ends. The way on leaves the band's end
  // by a diagonal step up, with a dead end by the diagonal step down pushed right after it.
  const int length = 4200, width = length + 5;
  const Rows rows = {
      std::string(width, '#'),
      "#" + std::string(length, '.') + "...#",
      "#" + std::string(length, '.') + "####",
      "#" + std::string(length, '.') + ".###",
      std::string(width, '#'),
  };
  Bound b(rows, true, 5000);
  ASSERT_TRUE(b.find(1, 2, length + 3, 1));
  ASSERT_EQ(b.result.rawPoints.size(), size_t(length + 3));
  EXPECT_EQ(b.result.rawPoints[2], (aPathResult::Point{length + 1, 1}));
}

TEST(PathFinder, CostsBeyondSixteenBitsKeepTheirOrder) {
  // The diagonal to the 2 costs 2 × 32769: taken as 2 it would beat the straight step onto the 9.
  Bound b({"#####", "#.9.#", "#92.#", "#####"}, true, 2979);  // average cost 11: diagonal multiplier 32769
  ASSERT_TRUE(b.find(1, 1, 3, 1));
  EXPECT_EQ(b.result.rawPoints, (Points{{3, 1}, {2, 1}, {1, 1}}));
}
