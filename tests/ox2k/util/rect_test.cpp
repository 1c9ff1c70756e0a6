#include <gtest/gtest.h>

#include "ox2k/util/a_rect.h"

TEST(Rect, FieldsAreSixteenBitInOrder) {
  static_assert(sizeof(aRect) == 8);
  const aRect r(-3, 4, 65535, 7);
  EXPECT_EQ(r.x, -3);
  EXPECT_EQ(r.y, 4);
  EXPECT_EQ(r.width, 65535);
  EXPECT_EQ(r.height, 7);
  EXPECT_EQ(reinterpret_cast<const char*>(&r.width) - reinterpret_cast<const char*>(&r), 4);
}

TEST(Rect, ContainsIsHalfOpen) {
  const aRect r(10, 10, 5, 5);
  struct Case { int16_t x, y; bool in; };
  for (const Case& c : {Case{14, 14, true}, Case{15, 10, false}, Case{10, 10, true}, Case{9, 12, false},
                        Case{12, 15, false}, Case{12, 9, false}})
    EXPECT_EQ(r.Contains(c.x, c.y), c.in) << c.x << "," << c.y;
  EXPECT_FALSE(aRect(0, 0, 0, 0).Contains(0, 0));
  // Negative positions and edges beyond 16 bits are compared as plain numbers.
  EXPECT_TRUE(aRect(-10, -10, 5, 5).Contains(-6, -6));
  EXPECT_TRUE(aRect(32000, 0, 2000, 1).Contains(32767, 0));
}

TEST(Rect, Intersect) {
  struct Case { aRect a, b, expected; };
  for (const Case& c : {
           Case{{0, 0, 10, 10}, {20, 20, 5, 5}, {0, 0, 0, 0}},
           Case{{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
           Case{{0, 0, 10, 10}, {2, 3, 4, 5}, {2, 3, 4, 5}},
           // Touching edges: a zero-width or zero-height rectangle on the shared line.
           Case{{0, 0, 10, 10}, {10, 2, 5, 5}, {10, 2, 0, 5}},
           Case{{0, 0, 10, 10}, {2, 10, 5, 5}, {2, 10, 5, 0}},
           // Apart in one direction only is still no overlap.
           Case{{0, 0, 10, 10}, {11, 0, 5, 5}, {0, 0, 0, 0}},
           Case{{-5, -5, 10, 10}, {0, 0, 10, 10}, {0, 0, 5, 5}},
       }) {
    EXPECT_EQ(c.a.Intersect(c.b), c.expected);
    EXPECT_EQ(c.b.Intersect(c.a), c.expected);
  }
}

TEST(Rect, IncludeGrowsToThePoint) {
  aRect r(10, 10, 5, 5);
  r.Include(2, 20);
  EXPECT_EQ(r, aRect(2, 10, 13, 10));
  r.Include(5, 5);  // inside in x, above in y
  EXPECT_EQ(r, aRect(2, 5, 13, 15));
  r.Include(30, 6);  // right of it: the point ends on the right edge
  EXPECT_EQ(r, aRect(2, 5, 28, 15));
  r.Include(10, 10);  // inside: no change
  EXPECT_EQ(r, aRect(2, 5, 28, 15));
}

TEST(Rect, UnionIsTheBoundingRectangle) {
  EXPECT_EQ(aRect(0, 0, 10, 10).Union(aRect(20, 20, 5, 5)), aRect(0, 0, 25, 25));
  EXPECT_EQ(aRect(5, 5, 2, 2).Union(aRect(-5, 6, 1, 1)), aRect(-5, 5, 12, 2));
  EXPECT_EQ(aRect(0, 0, 10, 10).Union(aRect(2, 2, 3, 3)), aRect(0, 0, 10, 10));
}
