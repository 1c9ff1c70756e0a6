/*
 * Checks the string helpers: printf-style formatting to narrow and wide strings, numbers to text
 * and back, hex reading, trailing numbers, splitting, and case changes that touch ASCII only.
 * Formatting gives an empty string when a conversion fails. The number readers clamp values that
 * don't fit.
 */
#include <gtest/gtest.h>

#include <climits>

#include "ox2k/util/a_string.h"

TEST(StringFormat, ExactLengthAndFailure) {
  EXPECT_EQ(string_format("%d-%s-%.2f", 42, "ab", 1.5), "42-ab-1.50");
  EXPECT_EQ(string_format("%s", ""), "");
  const std::string big(5000, 'q');
  const std::string out = string_format("<%s>", big.c_str());
  // The output holds exactly the 5000 characters and the two brackets, 5002 in all.
  EXPECT_EQ(out.size(), 5002u);
  EXPECT_EQ(out, "<" + big + ">");
  // A wide argument that the "C" locale cannot encode makes formatting fail.
  EXPECT_EQ(string_format("x%ls", L"\u00E9"), "");
}

TEST(StringFormat, Wide) {
  EXPECT_EQ(wstring_format(L"%d: %ls %s", -7, L"При", "ok"), L"-7: При ok");
  const std::wstring big(3000, L'ж');
  EXPECT_EQ(wstring_format(L"[%ls]", big.c_str()), L"[" + big + L"]");
  // The byte 0xC0 can't be converted in the "C" locale, so the result is empty.
  EXPECT_EQ(wstring_format(L"%s", "\xC0"), L"");  // not convertible in the "C" locale
  EXPECT_EQ(wstring_format(L""), L"");
}

TEST(StringNumbers, Text) {
  EXPECT_EQ(string_fromInt(INT_MIN), "-2147483648");
  EXPECT_EQ(string_fromInt(0), "0");
  EXPECT_EQ(string_fromUInt(UINT_MAX), "4294967295");
  EXPECT_EQ(wstring_fromInt(-42), L"-42");
}

TEST(StringNumbers, ToInt) {
  struct Case { const char* in; uint32_t out; };
  // A value out of range in either direction, including "-4294967296", gives 0xFFFFFFFF. "-5" is
  // within range and becomes 2^32 - 5.
  for (const Case& c : {Case{"123", 123}, Case{"  \t42abc", 42}, Case{"abc", 0}, Case{"", 0},
                        Case{"+7", 7}, Case{"0x10", 0}, Case{"4294967295", 0xFFFFFFFFu},
                        Case{"4294967296", 0xFFFFFFFFu}, Case{"99999999999999999999999", 0xFFFFFFFFu},
                        Case{"-1", 0xFFFFFFFFu}, Case{"-5", 0xFFFFFFFBu}, Case{"-4294967296", 0xFFFFFFFFu},
                        Case{"- 5", 0}})
    EXPECT_EQ(string_toInt(c.in), c.out) << c.in;
}

TEST(StringNumbers, HexToInt) {
  struct Case { const char* in; uint32_t out; };
  // The "0x" prefix is optional in either case. "100000000" needs nine hex digits and clamps to
  // 0xFFFFFFFF, and "-0x10" is negated modulo 2^32.
  for (const Case& c : {Case{"ff", 255}, Case{"0x1A", 26}, Case{"0X1a", 26}, Case{" 7f z", 127},
                        Case{"0x", 0}, Case{"0xg", 0}, Case{"g", 0}, Case{"FFFFFFFF", 0xFFFFFFFFu},
                        Case{"100000000", 0xFFFFFFFFu}, Case{"-1", 0xFFFFFFFFu}, Case{"-0x10", 0xFFFFFFF0u}})
    EXPECT_EQ(string_hexToInt(c.in), c.out) << c.in;
}

TEST(StringNumbers, TrailingNumber) {
  struct Case { const char* in; int out; };
  // Only the digits at the very end are read, so "x-5" gives 5 and "a1b2" gives 2. With no
  // trailing digit the default -3 comes back, and too many digits clamp to INT_MAX.
  for (const Case& c : {Case{"item12", 12}, Case{"item", -3}, Case{"", -3}, Case{"007", 7},
                        Case{"a1b2", 2}, Case{"x-5", 5}, Case{"room 0", 0},
                        Case{"x99999999999", INT_MAX}})
    EXPECT_EQ(string_trailingNumber(c.in, -3), c.out) << c.in;
}

TEST(StringSplit, RunsOfDelimitersGiveNoEmptyPieces) {
  using V = std::vector<std::string>;
  EXPECT_EQ(string_split(",,a,,b,", ","), (V{"a", "b"}));
  EXPECT_EQ(string_split("a b,,c", " ,"), (V{"a", "b", "c"}));
  EXPECT_EQ(string_split("", ","), V{});
  EXPECT_EQ(string_split(",,,", ","), V{});
  // An empty set of delimiters never splits.
  EXPECT_EQ(string_split("abc", ""), V{"abc"});
  EXPECT_EQ(string_split("abc", ";"), V{"abc"});
  V list{"x"};
  // This form appends the pieces to the list it is given and keeps what was already there.
  string_split("1;2", ";", list);
  EXPECT_EQ(list, (V{"x", "1", "2"}));
}

TEST(StringLower, LowersAsciiOnly) {
  EXPECT_EQ(string_toLower("AbC-Z09"), "abc-z09");
  // Bytes above 0x7F stay unchanged, and an embedded NUL is kept.
  EXPECT_EQ(string_toLower("\xC0\xD0x"), "\xC0\xD0x");
  EXPECT_EQ(string_toLower(std::string("A\0B", 3)), std::string("a\0b", 3));
}

TEST(StringUpper, RaisesAsciiOnly) {
  EXPECT_EQ(string_toUpper("aBc-z09"), "ABC-Z09");
  EXPECT_EQ(string_toUpper("\xE0\xF0x"), "\xE0\xF0X");
}
