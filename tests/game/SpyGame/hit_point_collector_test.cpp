// Hit points of the debug overlay: every point of a rectangle an item accepts, the points where it is
// the topmost item hit, strict overlap, and when the kept points are reused.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "game/SpyGame/HitPointCollector.h"
#include "memory_room_fixture.h"

using memory_room::OpenRoom;

namespace {

using Points = std::vector<std::pair<int, int>>;

Points pairs(const std::vector<float>& xy) {
  Points out;
  for (size_t i = 0; i + 1 < xy.size(); i += 2) out.emplace_back(int(xy[i]), int(xy[i + 1]));
  return out;
}

// The points of a rectangle row by row, as the collector walks them.
Points grid(int x, int y, int w, int h) {
  Points out;
  for (int i = 0; i < h; ++i)
    for (int j = 0; j < w; ++j) out.emplace_back(x + j, y + i);
  return out;
}

}  // namespace

TEST(HitPointCollector, RectanglesOverlapOnlyWhenTheyShareAnInnerPoint) {
  struct Case {
    aRect a, b;
    bool overlap;
  } cases[] = {
      {{0, 0, 10, 10}, {5, 5, 10, 10}, true},
      {{0, 0, 10, 10}, {10, 0, 10, 10}, false},  // edges touching on the right
      {{0, 0, 10, 10}, {0, 10, 10, 10}, false},  // edges touching below
      {{0, 0, 10, 10}, {9, 9, 1, 1}, true},
      {{0, 0, 10, 10}, {2, 2, 0, 0}, true},      // an empty rectangle strictly inside
      {{5, 5, 2, 2}, {0, 0, 20, 20}, true},
      {{-5, -5, 5, 5}, {0, 0, 5, 5}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HitPointCollector::Overlap(c.a, c.b), c.overlap)
        << c.a.x << "," << c.a.y << " / " << c.b.x << "," << c.b.y;
    EXPECT_EQ(HitPointCollector::Overlap(c.b, c.a), c.overlap);
  }
}

TEST(HitPointCollector, AllPointsAreThoseTheItemAcceptsRowByRow) {
  OpenRoom room;
  CSpyItem* lamp = room.add("Lamp", {10.0f, 20.0f}, 3, 2);
  HitPointCollector collector;
  // A rectangle larger than the item: only the item's own 3 × 2 points.
  EXPECT_EQ(pairs(collector.CollectAll(lamp, aRect(9, 19, 5, 4))), grid(10, 20, 3, 2));
  EXPECT_EQ(collector.GetCount(), 12u);
  EXPECT_TRUE(collector.CollectAll(nullptr, aRect(0, 0, 4, 4)).empty());
}

TEST(HitPointCollector, TopmostPointsLeaveOutWhatItemsAboveCover) {
  OpenRoom room;
  CSpyItem* table = room.add("Table", {0.0f, 0.0f}, 4, 4);
  CSpyItem* cup = room.add("Cup", {2.0f, 0.0f}, 4, 2);     // above the table, covers its top right
  CSpyItem* hidden = room.add("Ghost", {0.0f, 2.0f}, 2, 2);  // above too, but hidden
  room.GetItemManager().ResetAll();
  for (CSpyItem* item : {table, cup, hidden}) item->SetVisible(true);
  hidden->SetVisible(false);

  HitPointCollector collector;
  const Points top = pairs(collector.CollectTopmost(room.GetItemManager(), table, aRect(0, 0, 4, 4)));
  Points expected;
  for (const auto& point : grid(0, 0, 4, 4))
    if (!(point.first >= 2 && point.second < 2)) expected.push_back(point);
  EXPECT_EQ(top, expected);

  // Items below the given one never cover it: the table lies under the cup.
  EXPECT_EQ(pairs(collector.CollectTopmost(room.GetItemManager(), cup, aRect(2, 0, 2, 2))), grid(2, 0, 2, 2));

  // An item put into the inventory counts as collected and covers nothing.
  cup->SetInInventory(true);
  cup->SetVisible(true);
  EXPECT_EQ(pairs(collector.CollectTopmost(room.GetItemManager(), table, aRect(0, 0, 4, 3))), grid(0, 0, 4, 3));
}

TEST(HitPointCollector, TheSameItemAndRectangleReuseThePointsAndTheOtherSetRecomputes) {
  OpenRoom room;
  CSpyItem* table = room.add("Table", {0.0f, 0.0f}, 4, 4);
  CSpyItem* cup = room.add("Cup", {2.0f, 0.0f}, 4, 2);
  room.GetItemManager().ResetAll();
  table->SetVisible(true);
  cup->SetVisible(true);

  HitPointCollector collector;
  const aRect rect(0, 0, 4, 4);
  EXPECT_EQ(collector.CollectAll(table, rect).size(), 32u);
  // Moving the item away shows the reuse: the same item and rectangle give the kept points.
  table->SetPos({50.0f, 50.0f}, false);
  EXPECT_EQ(collector.CollectAll(table, rect).size(), 32u);
  table->SetPos({0.0f, 0.0f}, false);

  // The topmost set replaces the array, so asking for all points again recomputes them.
  EXPECT_EQ(collector.CollectTopmost(room.GetItemManager(), table, rect).size(), 24u);
  EXPECT_EQ(collector.CollectAll(table, rect).size(), 32u);
  // Another rectangle or item recomputes too.
  EXPECT_EQ(collector.CollectAll(table, aRect(0, 0, 2, 2)).size(), 8u);
  EXPECT_EQ(collector.CollectAll(cup, aRect(0, 0, 4, 4)).size(), 8u);
  // No item gives no points, whatever the array held.
  EXPECT_EQ(collector.CollectTopmost(room.GetItemManager(), table, rect).size(), 24u);
  EXPECT_TRUE(collector.CollectAll(nullptr, aRect()).empty());
  EXPECT_EQ(collector.CollectAll(table, rect).size(), 32u);
  collector.Clear();
  EXPECT_EQ(collector.GetCount(), 0u);
}
