/*
 * Checks the number readers: a_atoi, a_strtoul, a_atof, the string_to* readers for pairs and
 * rectangles, and the scan_* functions, which read one field and move a pointer past it. Values
 * beyond 32 bits clamp to the limits. A negative value given to an unsigned reader is negated
 * modulo 2^32. Fields that are missing or unreadable keep the caller's initial values.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

#include "ox2k/util/a_parsers.h"

TEST(Parsers, Atoi) {
  struct Case { const char* text; int32_t value; };
  // Leading whitespace and a sign are accepted, reading stops at the first non-digit, "0x10" stops
  // at the 'x', and "2147483648" clamps to INT32_MAX.
  for (const Case& c : {Case{"42", 42}, Case{"  -17xyz", -17}, Case{"+8", 8}, Case{"\t\n 3", 3}, Case{"", 0},
                        Case{"abc", 0}, Case{"- 5", 0}, Case{"0x10", 0}, Case{"12 34", 12},
                        Case{"2147483647", 2147483647}, Case{"2147483648", std::numeric_limits<int32_t>::max()},
                        Case{"-2147483648", std::numeric_limits<int32_t>::min()},
                        Case{"-99999999999999999999", std::numeric_limits<int32_t>::min()}})
    EXPECT_EQ(a_atoi(c.text), c.value) << c.text;
  EXPECT_EQ(a_atoi(nullptr), 0);
}

TEST(Parsers, StrtoulIsThirtyTwoBit) {
  struct Case { const char* text; uint32_t value; };
  // "4294967296" clamps to UINT32_MAX, and "-5" is negated modulo 2^32: 4294967296 - 5 =
  // 4294967291.
  for (const Case& c : {Case{"4294967295", 4294967295u}, Case{"4294967296", 4294967295u},
                        Case{"99999999999999999999999", 4294967295u}, Case{"-1", 4294967295u},
                        Case{"-5", 4294967291u}, Case{" 7q", 7u}, Case{"x", 0u}})
    EXPECT_EQ(a_strtoul(c.text), c.value) << c.text;
}

TEST(Parsers, AtofIgnoresTheProcessLocale) {
  // The current numeric locale is saved so it can be restored at the end for later tests.
  const std::string old = std::setlocale(LC_NUMERIC, nullptr);
  // A locale with a decimal comma, when this system has one.
  const bool comma = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") || std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");
  EXPECT_DOUBLE_EQ(a_atof("1.5"), 1.5);
  EXPECT_DOUBLE_EQ(a_atof("  -2.25e1 rest"), -22.5);
  EXPECT_DOUBLE_EQ(a_atof("none"), 0.0);
  EXPECT_EQ(string_toVector2("0.5 0.25"), std::make_pair(0.5f, 0.25f));
  std::setlocale(LC_NUMERIC, old.c_str());
  if (!comma) GTEST_LOG_(INFO) << "no decimal-comma locale installed; checked in the C locale only";
}

TEST(Parsers, IntPair) {
  EXPECT_EQ(string_toIntPair("3 -4"), std::make_pair(3, -4));
  EXPECT_EQ(string_toIntPair("  10\t20 30"), std::make_pair(10, 20));
  // Values that cannot be read keep the caller's initial ones.
  EXPECT_EQ(string_toIntPair("7", {1, 2}), std::make_pair(7, 2));
  EXPECT_EQ(string_toIntPair("x 7", {1, 2}), std::make_pair(1, 2));
  EXPECT_EQ(string_toIntPair("", {5, 6}), std::make_pair(5, 6));
  EXPECT_EQ(string_toIntPair("9999999999 -9999999999"),
            std::make_pair(std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::min()));
}

TEST(Parsers, Rect) {
  EXPECT_EQ(string_toRect("1 -2 30 40"), aRect(1, -2, 30, 40));
  EXPECT_EQ(string_toRect("5 6", aRect(9, 9, 9, 9)), aRect(5, 6, 9, 9));
  EXPECT_EQ(string_toRect("5 6 a 8", aRect(9, 9, 9, 9)), aRect(5, 6, 9, 9));
  EXPECT_EQ(string_toRect("", aRect(1, 2, 3, 4)), aRect(1, 2, 3, 4));
  // Out-of-range fields are cut to 16 bits as the scan formats store them.
  EXPECT_EQ(string_toRect("65537 0 -1 70000"), aRect(1, 0, 65535, 4464));
}

TEST(Parsers, Vector2) {
  EXPECT_EQ(string_toVector2("1.5 -2"), std::make_pair(1.5f, -2.0f));
  EXPECT_EQ(string_toVector2("3", {7.f, 8.f}), std::make_pair(3.0f, 8.0f));
  EXPECT_EQ(string_toVector2("q 3", {7.f, 8.f}), std::make_pair(7.0f, 8.0f));
  // An exponent and a number without a leading zero are both read.
  EXPECT_EQ(string_toVector2(" 1e2 .5"), std::make_pair(100.0f, 0.5f));
}

TEST(Parsers, ScanFieldsReadOneFieldEachAndStopAtTheFirstFailure) {
  const char* p = " 12 ff0000FF -0x10 1.5 x";
  int32_t i = 0;
  uint32_t h = 0;
  float f = 0;
  ASSERT_TRUE(scan_int(p, i));
  EXPECT_EQ(i, 12);
  ASSERT_TRUE(scan_hex(p, h));
  EXPECT_EQ(h, 0xFF0000FFu);
  ASSERT_TRUE(scan_hex(p, h));
  // 0x10 negated modulo 2^32 gives 0xFFFFFFF0.
  EXPECT_EQ(h, 0xFFFFFFF0u);  // negated modulo 2^32
  ASSERT_TRUE(scan_float(p, f));
  EXPECT_FLOAT_EQ(f, 1.5f);
  // p now points at " x", which the failed reads below must leave unchanged.
  const char* rest = p;
  EXPECT_FALSE(scan_float(p, f));
  EXPECT_FALSE(scan_int(p, i));
  EXPECT_FALSE(scan_hex(p, h));
  EXPECT_EQ(p, rest);  // unchanged on failure
  EXPECT_FLOAT_EQ(f, 1.5f);

  struct HexCase { const char* text; uint32_t value; };
  // Nine hex digits go beyond 32 bits and clamp to 0xFFFFFFFF, "0x" alone reads as 0, and a
  // leading '+' is accepted.
  for (const HexCase& c : {HexCase{"123456789", 0xFFFFFFFFu}, HexCase{"0x", 0u}, HexCase{"  +aB", 0xABu}}) {
    const char* q = c.text;
    uint32_t v = 0;
    scan_hex(q, v);
    EXPECT_EQ(v, c.value) << c.text;
  }
  const char* big = "99999999999";
  ASSERT_TRUE(scan_int(big, i));
  EXPECT_EQ(i, std::numeric_limits<int32_t>::max());
  // A null pointer makes the scan fail.
  const char* none = nullptr;
  EXPECT_FALSE(scan_float(none, f));
}
