// The demo's banquet room: its packed path map read back through the path map and searched.
#include <gtest/gtest.h>

#include "ox2k/core/a_PathFinder.h"
#include "ox2k/core/a_PathfindMap.h"
#include "support/test_support.h"

namespace {

TEST(BanquetDemo, ThePackedMapHoldsTheHallItsTablesAndARouteToTheFirstGuest) {
  aPathfindMap map;
  ASSERT_TRUE(map.Load(testing_support::demoDataDir() + "GameData/_Locations/Puzzles/Banquet/dormhallway.map"));
  ASSERT_EQ(map.width, 32);
  ASSERT_EQ(map.height, 24);
  EXPECT_EQ(aPathfindMap::GetWallValue(), 15);
  struct Case {
    int col, row;
    unsigned cost;
  };
  // The hall's edge, the middle of each table, the carpet, a worn spot and the strip of cost 0.
  for (const Case c : {Case{2, 10, 15}, Case{29, 10, 15}, Case{10, 1, 15}, Case{9, 6, 15}, Case{19, 6, 15},
                       Case{14, 13, 15}, Case{3, 9, 1 + (9 * 5 + 3 * 3) % 4}, Case{5, 3, 3}, Case{20, 18, 0},
                       Case{5, 16, 1}})
    EXPECT_EQ(map.GetCell(c.row, c.col), c.cost) << c.col << "," << c.row;
  aPathFinder finder;
  finder.Init(&map, 8, true, true, 1);
  aPathResult route;
  // Drevik's start to the cell beside the first guest, and the seated guest to her place.
  EXPECT_TRUE(finder.FindPath(&route, 23, 15, 5, 16, 1, 8000));
  EXPECT_TRUE(finder.FindPath(&route, 16, 15, 6, 4, 1, 8000));
}

}  // namespace
