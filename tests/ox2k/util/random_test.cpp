/*
 * Checks a_srand and a_rand, a seeded global generator whose values lie from 0 to A_RAND_MAX, and
 * a_randomFloat, which takes one a_rand draw and scales it into the range from a to b.
 */
#include <gtest/gtest.h>

#include "ox2k/util/a_random.h"

TEST(Random, ClassicSequence) {
  // The well-known first results of this generator from seed 1, and from seed 0.
  a_srand(1);
  // These fixed values pin the exact sequence that seeds 1 and 0 must produce.
  for (int expected : {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464})
    EXPECT_EQ(a_rand(), expected);
  a_srand(0);
  for (int expected : {38, 7719, 21238, 2437})
    EXPECT_EQ(a_rand(), expected);
}

TEST(Random, ReseedingRepeatsTheSequence) {
  a_srand(12345);
  std::vector<int> first;
  for (int i = 0; i < 100; ++i) first.push_back(a_rand());
  a_srand(12345);
  for (int i = 0; i < 100; ++i) {
    EXPECT_EQ(a_rand(), first[i]);
    EXPECT_GE(first[i], 0);
    EXPECT_LE(first[i], A_RAND_MAX);
  }
}

TEST(Random, RandomFloatSpansTheRange) {
  a_srand(7);
  for (int i = 0; i < 1000; ++i) EXPECT_EQ(a_randomFloat(1.0f, 1.0f), 1.0f);
  // Same draw as a_rand: a + r * (b - a) / 32767.
  a_srand(1);
  // With a = 0 and b = 32767 the scale is 1, so the result equals the raw draw, 41.
  EXPECT_FLOAT_EQ(a_randomFloat(0.0f, 32767.0f), 41.0f);
  // The next draw is 18467, so the value is -1 + 18467 × 2 / 32767.
  EXPECT_FLOAT_EQ(a_randomFloat(-1.0f, 1.0f), -1.0f + 18467.0f * 2.0f / 32767.0f);
  a_srand(99);
  float lo = 1e9f, hi = -1e9f;
  for (int i = 0; i < 20000; ++i) {
    const float v = a_randomFloat(2.0f, 4.0f);
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
  EXPECT_GE(lo, 2.0f);
  EXPECT_LE(hi, 4.0f);
  // 20000 draws should come within 0.01 of both ends of the range.
  EXPECT_LT(lo, 2.01f);
  EXPECT_GT(hi, 3.99f);
}
