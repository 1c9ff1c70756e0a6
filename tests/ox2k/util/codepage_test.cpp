/*
 * Checks the text conversions: Windows-1251 to and from wide text, string_toWide and
 * string_fromWide with a code-page number and an error flag, and the UTF-8 decoders
 * string_decodeUtf8 and string_utf8ToWide. Cp1251Chars lists the expected characters for bytes
 * 0x80 to 0xFF, so the whole table is checked in both directions. decodeExact copies its input
 * into a heap block of exactly that size, so a decoder reading past the given length goes outside
 * the allocation.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ox2k/util/a_codepage.h"

namespace {

// The characters of the Windows-1251 bytes 0x80 to 0xFF, row by row (0x98 is undefined).
const std::wstring Cp1251Chars =
    L"ЂЃ‚ѓ„…†‡€‰Љ‹ЊЌЋЏђ‘’“”•–—\uFFFD™љ›њќћџ"
    L"\u00A0ЎўЈ¤Ґ¦§Ё©Є«¬\u00AD®Ї°±Ііґµ¶·ё№є»јЅѕї"
    L"АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"
    L"абвгдежзийклмнопрстуфхцчшщъыьэюя";

// Builds a byte string from int values, used to pass a single lead byte.
std::string bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// Decodes from a heap block of exactly the given bytes, so a read past its end is caught.
std::wstring decodeExact(const std::string& in, size_t length) {
  std::unique_ptr<char[]> block(new char[in.size() ? in.size() : 1]);
  std::copy(in.begin(), in.end(), block.get());
  // The length may be shorter than the block, which checks that decoding stops at the length and
  // not at the block's end.
  return string_decodeUtf8(block.get(), length);
}

}  // namespace

TEST(Cp1251, WholeTableToWide) {
  // One character for each byte from 0x80 to 0xFF.
  ASSERT_EQ(Cp1251Chars.size(), 128u);
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::wstring wide = string_cp1251ToWide(all);
  ASSERT_EQ(wide.size(), 256u);
  // Bytes below 0x80 map to the character with the same code.
  for (int b = 0; b < 0x80; ++b) EXPECT_EQ(wide[b], static_cast<wchar_t>(b)) << b;
  EXPECT_EQ(wide.substr(0x80), Cp1251Chars);
  EXPECT_EQ(wide[0x98], L'\uFFFD');
  EXPECT_EQ(wide[0x88], L'\u20AC');
  EXPECT_EQ(wide[0xC0], L'\u0410');
  EXPECT_EQ(wide[0xFF], L'\u044F');
}

TEST(Cp1251, WholeTableFromWide) {
  // Every defined byte comes back from its character; the undefined byte's U+FFFD has no byte.
  for (int b = 0; b < 256; ++b) {
    // The undefined slot in the table holds U+FFFD, which has no byte and so comes back as '?'.
    const std::wstring one(1, b < 0x80 ? static_cast<wchar_t>(b) : Cp1251Chars[b - 0x80]);
    const std::string back = string_wideToCp1251(one);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(static_cast<unsigned char>(back[0]), b == 0x98 ? '?' : b) << b;
  }
  // Across the whole 16-bit range exactly the 127 table characters (and ASCII) have a byte, and each
  // maps back to itself.
  int mapped = 0;
  // ASCII is skipped, so at most the table's 128 characters can map, and one of those is the
  // undefined U+FFFD, which leaves 127.
  for (wchar_t c = 0x80; c <= 0xFFFF; ++c) {
    const std::string b = string_wideToCp1251(std::wstring(1, c));
    ASSERT_EQ(b.size(), 1u);
    if (b[0] == '?') continue;
    ++mapped;
    EXPECT_EQ(string_cp1251ToWide(b), std::wstring(1, c)) << static_cast<int>(c);
  }
  EXPECT_EQ(mapped, 127);
}

TEST(Cp1251, UnmappedCharactersBecomeQuestionMarks) {
  EXPECT_EQ(string_wideToCp1251(L"\u20AC"), "\x88");
  EXPECT_EQ(string_wideToCp1251(L"\u4E2D"), "?");
  struct Case { std::wstring in; std::string out; };
  // Values beyond 16 bits, such as 0x10410 or -1, must not be cut down to a table character; an
  // embedded NUL passes through.
  for (const Case& c : {Case{L"\u00E9", "?"}, Case{L"\u0098", "?"}, Case{L"\uFFFD", "?"},
                        Case{std::wstring(1, static_cast<wchar_t>(0x1F600)), "?"},
                        Case{std::wstring(1, static_cast<wchar_t>(0x10410)), "?"},  // not U+0410
                        Case{std::wstring(1, static_cast<wchar_t>(-1)), "?"},
                        Case{std::wstring(L"a\0b", 3), std::string("a\0b", 3)},
                        Case{L"Привет, world!", "\xCF\xF0\xE8\xE2\xE5\xF2, world!"}})
    EXPECT_EQ(string_wideToCp1251(c.in), c.out);
  EXPECT_EQ(string_cp1251ToWide("\xCF\xF0\xE8\xE2\xE5\xF2, world!"), L"Привет, world!");
  EXPECT_EQ(string_cp1251ToWide(""), L"");
}

TEST(CodePage, AnsiIsWindows1251) {
  const std::string text = "\xC0\xE1\x98 z";
  // All three code-page constants behave as Windows-1251. With MB_ERR_INVALID_CHARS the undefined
  // byte 0x98 empties the whole result instead of becoming U+FFFD.
  for (unsigned cp : {CP_ACP, CP_THREAD_ACP, CP_WINDOWS1251}) {
    EXPECT_EQ(string_toWide(text, cp), L"Аб\uFFFD z") << cp;
    EXPECT_EQ(string_toWide(text, cp, MB_ERR_INVALID_CHARS), L"") << cp;
    EXPECT_EQ(string_toWide("\xC0\xE1", cp, MB_ERR_INVALID_CHARS), L"Аб") << cp;
    EXPECT_EQ(string_fromWide(L"Аб\u4E2D z", cp), "\xC0\xE1? z") << cp;
  }
  // Without a code-page argument the conversion uses the same Windows-1251 table.
  EXPECT_EQ(string_toWide("\xC0"), L"А");
  EXPECT_EQ(string_fromWide(L"А"), "\xC0");
}

TEST(CodePage, Utf8BothWays) {
  // These four characters take 1, 2, 3 and 4 bytes in UTF-8, ten bytes in all.
  const std::wstring wide = L"a\u00E9\u20AC" + std::wstring(1, static_cast<wchar_t>(0x1F600));
  const std::string utf8 = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";
  EXPECT_EQ(string_toWide(utf8, CP_UTF8), wide);
  EXPECT_EQ(string_fromWide(wide, CP_UTF8), utf8);
  EXPECT_EQ(string_toWide(utf8, CP_UTF8, MB_ERR_INVALID_CHARS), wide);
  // A surrogate pair (16-bit text kept in a wide string) joins into one character.
  EXPECT_EQ(string_fromWide(L"\xD83D\xDE00", CP_UTF8), "\xF0\x9F\x98\x80");
}

TEST(CodePage, MalformedUtf8) {
  struct Case { std::string in; std::wstring out; };
  // Without the flag, a truncated sequence gives one U+FFFD for its whole prefix, while overlong
  // forms, surrogates and values above U+10FFFF give one U+FFFD per byte. With
  // MB_ERR_INVALID_CHARS any malformed input gives an empty result.
  for (const Case& c : {Case{"\xC3", L"\uFFFD"},                      // truncated at the end
                        Case{"\xE2\x82", L"\uFFFD"},
                        Case{"\xE2\x82x", L"\uFFFDx"},                // truncated inside
                        Case{"\x80z", L"\uFFFDz"},                    // stray continuation byte
                        Case{"\xC0\x80", L"\uFFFD\uFFFD"},            // overlong
                        Case{"\xE0\x80\x80", L"\uFFFD\uFFFD\uFFFD"},  // overlong
                        Case{"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD"},  // surrogate
                        Case{"\xF4\x90\x80\x80", L"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
                        Case{"\xFF", L"\uFFFD"}}) {
    EXPECT_EQ(string_toWide(c.in, CP_UTF8), c.out);
    EXPECT_EQ(string_toWide(c.in, CP_UTF8, MB_ERR_INVALID_CHARS), L"");
  }
}

TEST(CodePage, UnencodableWideToUtf8) {
  const std::wstring lone = L"a\xD800" L"b";
  // The lone surrogate becomes the UTF-8 form of U+FFFD; with WC_ERR_INVALID_CHARS the whole
  // result is empty.
  EXPECT_EQ(string_fromWide(lone, CP_UTF8), "a\xEF\xBF\xBD" "b");
  EXPECT_EQ(string_fromWide(lone, CP_UTF8, WC_ERR_INVALID_CHARS), "");
  EXPECT_EQ(string_fromWide(L"\xDC00\xD800", CP_UTF8), "\xEF\xBF\xBD\xEF\xBF\xBD");  // wrong order
  EXPECT_EQ(string_fromWide(std::wstring(1, static_cast<wchar_t>(0x110000)), CP_UTF8), "\xEF\xBF\xBD");
}

// A code page these functions don't handle, such as 437 or CP_UTF7, gives an empty result instead
// of an error.
TEST(CodePage, UnsupportedCodePageGivesNothing) {
  EXPECT_EQ(string_toWide("abc", 437), L"");
  EXPECT_EQ(string_fromWide(L"abc", 437), "");
  EXPECT_EQ(string_toWide("abc", CP_UTF7), L"");
}

TEST(DecodeUtf8, Sequences) {
  struct Case { std::string in; std::wstring out; };
  // Each input is decoded over its full length, so an embedded NUL is decoded too.
  for (const Case& c : {Case{"", L""},
                        Case{"plain", L"plain"},
                        Case{"\xC3\xA9", L"\u00E9"},
                        Case{"\xE2\x82\xAC", L"\u20AC"},
                        Case{"\xD0\x9F\xD1\x80\xD0\xB8", L"При"},
                        Case{"\xEF\xBF\xBF", L"\uFFFF"},
                        Case{std::string("a\0b", 3), std::wstring(L"a\0b", 3)}})
    EXPECT_EQ(decodeExact(c.in, c.in.size()), c.out);
}

TEST(DecodeUtf8, StopsAtTheFirstBrokenSequence) {
  struct Case { std::string in; std::wstring out; };
  // Unlike string_toWide, string_decodeUtf8 stops at the first broken sequence and keeps only what
  // came before it. A stray continuation byte is read as the lead of a two-byte pair, so 0x80 0x80
  // gives a NUL character.
  for (const Case& c : {Case{"\xE2\x82", L""},            // truncated three-byte sequence
                        Case{"ab\xC3", L"ab"},            // lead byte at the end
                        Case{"a\xC3" "Ab", L"a"},         // continuation byte missing
                        Case{"a\xE2\x82" "b\xC3\xA9", L"a"},
                        Case{"a\x80" "b", L"a"},          // a stray continuation byte leads a pair
                        Case{"\x80\x80z", std::wstring(L"\0z", 2)},
                        // Four-byte sequences are not understood: the lead counts as a three-byte one.
                        Case{"\xF0\x9F\x98\x80", L"\u07D8"}})
    EXPECT_EQ(decodeExact(c.in, c.in.size()), c.out);
}

TEST(DecodeUtf8, NeverReadsPastTheLength) {
  const std::string in = "x\xC3\xA9\xE2\x82\xAC";
  // Each length keeps only whole characters: 2 cuts the two-byte character after "x", and 5 cuts
  // the three-byte one that starts after 1 + 2 bytes.
  EXPECT_EQ(decodeExact(in, 0), L"");
  EXPECT_EQ(decodeExact(in, 1), L"x");
  EXPECT_EQ(decodeExact(in, 2), L"x");
  EXPECT_EQ(decodeExact(in, 3), L"x\u00E9");
  EXPECT_EQ(decodeExact(in, 5), L"x\u00E9");
  EXPECT_EQ(decodeExact(in, 6), L"x\u00E9\u20AC");
  // A null pointer with length zero gives an empty string.
  EXPECT_EQ(string_decodeUtf8(nullptr, 0), L"");
  EXPECT_EQ(string_utf8ToWide(in), L"x\u00E9\u20AC");
  // A lone lead byte gives an empty result here as well.
  EXPECT_EQ(string_utf8ToWide(bytes({0xC3})), L"");
}
