/*
 * Checks that a region mask is read from 1-bit BMP data, whether held in memory or on disk. Bad or
 * missing files are refused and logged, and a mask loaded earlier stays in force. It also checks
 * that scan codes map to characters and that hotkey texts parse into a key code and modifier bits.
 * The helper bmp1 builds each bitmap byte by byte, so a test can copy it and patch any single
 * header field.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ox2k/gui/a_guiKeys.h"
#include "ox2k/gui/a_region.h"
#include "ox2k/gui/a_widget.h"
#include "support/test_support.h"

namespace {

// A 1-bit BMP of the rows (top first), '#' = bit set; palette entry 0 as given.
std::vector<uint8_t> bmp1(const std::vector<std::string>& rows, uint32_t palette0 = 0) {
  // The width is taken from the first row, so rows must be non-empty and all of the same length.
  const uint32_t w = uint32_t(rows[0].size()), h = uint32_t(rows.size());
  // Rows are padded to whole 32-bit words: for a width of 3, (3 + 31) / 32 * 4 = 4 bytes a row.
  // The offset 62 is the 14-byte file header, plus the 40-byte info header, plus two 4-byte
  // palette entries.
  const uint32_t rowBytes = (w + 31) / 32 * 4, offset = 62;
  std::vector<uint8_t> b(offset + rowBytes * h, 0);
  // Writes v little-endian, as every multi-byte BMP field is stored.
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  // Header fields, by BMP offset: 2 is the file size, 10 is the pixel data offset, 14 is the info
  // header size, 18 and 22 are width and height (a positive height means rows run bottom-up), 26
  // is planes and 28 is bits per pixel.
  put32(2, uint32_t(b.size()));
  put32(10, offset);
  put32(14, 40);
  put32(18, w);
  put32(22, h);
  b[26] = 1;
  b[28] = 1;
  // Palette entry 1 is always white; only entry 0 varies.
  put32(54, palette0);
  put32(58, 0xFFFFFF);
  // Stored rows run bottom-up, so text row r lands at row h - 1 - r; within a byte the leftmost
  // pixel is the high bit.
  for (uint32_t r = 0; r < h; ++r)
    for (uint32_t c = 0; c < w; ++c)
      if (rows[r][c] == '#') b[offset + (h - 1 - r) * rowBytes + c / 8] |= uint8_t(0x80 >> (c % 8));
  return b;
}

TEST(Region, ReadsRowsTopDownWithPadding) {
  GUI::Region region;
  // Test takes (x, y). (2, 3) is the last column of "#.#", and each coordinate just outside the 3
  // × 4 mask tests false.
  const auto b = bmp1({"#..", ".#.", "..#", "#.#"});
  EXPECT_EQ(b.size(), 62u + 4 * 4);  // 3 pixels wide: 4 bytes a row
  ASSERT_TRUE(region.LoadFromMemory(b.data(), b.size(), "r.bmp"));
  EXPECT_EQ(region.GetWidth(), 3);
  EXPECT_TRUE(region.Test(0, 0));
  EXPECT_FALSE(region.Test(1, 0));
  EXPECT_TRUE(region.Test(2, 3));
  EXPECT_FALSE(region.Test(-1, 0));
  EXPECT_FALSE(region.Test(3, 0));
  EXPECT_FALSE(region.Test(0, 4));
}

// With palette entry 0 non-zero, set bits are read as clear and clear bits as set, so "#." reports
// only (1, 0).
TEST(Region, NonZeroFirstPaletteEntryInverts) {
  GUI::Region region;
  const auto b = bmp1({"#."}, 0x00FFFFFF);
  ASSERT_TRUE(region.LoadFromMemory(b.data(), b.size(), "r.bmp"));
  EXPECT_FALSE(region.Test(0, 0));
  EXPECT_TRUE(region.Test(1, 0));
}

TEST(Region, BadFilesAreRefusedAndKeepTheOldMask) {
  testing_support::LogCapture log;
  GUI::Region region;
  const auto good = bmp1({"#"});
  ASSERT_TRUE(region.LoadFromMemory(good.data(), good.size(), "good.bmp"));
  auto patch32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
    return b;
  };
  // Each entry damages a copy of the good file in one way. A height of 1000 needs 4000 bytes of
  // rows where only 4 exist, and the 40-byte cut ends before the palette at offset 54.
  std::vector<std::vector<uint8_t>> bad = {
      {},
      std::vector<uint8_t>(good.begin(), good.begin() + 8),
      patch32(good, 0, 0x4D42 ^ 0x0101),                      // not "BM"
      patch32(good, 28, 8),                                   // 8 bits per pixel
      patch32(good, 18, 0),                                   // width 0
      patch32(good, 18, 0x80000000u),                         // negative width
      patch32(good, 22, 0),                                   // height 0
      patch32(good, 22, 1000),                                // rows past the end
      patch32(good, 10, 100000),                              // data offset past the end
      std::vector<uint8_t>(good.begin(), good.begin() + 40),  // no palette
  };
  for (const auto& b : bad) EXPECT_FALSE(region.LoadFromMemory(b.data(), b.size(), "bad.bmp"));
  // Every refusal logs exactly one line, naming the file as given to LoadFromMemory.
  EXPECT_EQ(log.countLines("Region::LoadFromBitmap - invalid bitmap file 'bad.bmp'"), bad.size());
  // The failed loads leave the mask from good.bmp in place.
  EXPECT_TRUE(region.Test(0, 0));
}

TEST(Region, MissingFileIsInvalid) {
  testing_support::LogCapture log;
  GUI::Region region;
  EXPECT_FALSE(region.LoadFromBitmap("/nonexistent/none.bmp"));
  EXPECT_TRUE(log.hasLine("Region::LoadFromBitmap - invalid bitmap file '/nonexistent/none.bmp'"));
  // With nothing ever loaded, every point tests false.
  EXPECT_FALSE(region.Test(0, 0));
}

// Modifier 1 shifts and flag 8 upper-cases letters only: 'A' with 8 gives 'A', with 1 and 8
// together the two cancel to 'a', while '1' stays '1'. Keys with no character in a given case,
// such as shifted space or scan code 0x3B, give 0.
TEST(Keys, CharacterTable) {
  const int A = 0x1E, ONE = 0x02;
  EXPECT_EQ(GUI::ScanCodeToChar(A, 0), 'a');
  EXPECT_EQ(GUI::ScanCodeToChar(A, 1), 'A');
  EXPECT_EQ(GUI::ScanCodeToChar(A, 8), 'A');
  EXPECT_EQ(GUI::ScanCodeToChar(A, 9), 'a');
  EXPECT_EQ(GUI::ScanCodeToChar(ONE, 8), '1');
  EXPECT_EQ(GUI::ScanCodeToChar(ONE, 1), '!');
  EXPECT_EQ(GUI::ScanCodeToChar(0x39, 0), ' ');
  EXPECT_EQ(GUI::ScanCodeToChar(0x39, 1), 0);
  EXPECT_EQ(GUI::ScanCodeToChar(0x28, 1), '"');
  EXPECT_EQ(GUI::ScanCodeToChar(0x29, 1), '~');
  EXPECT_EQ(GUI::ScanCodeToChar(0x3B, 0), 0);
}

// Modifiers read ctrl as 2 and shift as 1, so ctrl|shift gives 3. '|', space and tab separate
// words, and empty words between separators are skipped. '+' is no separator, and an unknown last
// word or a trailing separator gives code 0 and modifiers 0. An unknown word before the key is
// passed over, as "foo|enter" shows.
TEST(Keys, HotkeyTexts) {
  struct Case {
    const char* text;
    int32_t code;
    uint32_t mods;
  } cases[] = {
      {"ctrl|shift|f5", 0x3F, 3},
      {"ctrl shift f5", 0x3F, 3},
      {"CTRL+A", 0, 0},
      {"ctrl a", 0x1E, 2},
      {"a", 0x1E, 0},
      {"al\tESC", 0x01, 4},
      {"ctrl||num/", 0xB5, 3},
      {"shift bogus", 0, 0},
      {"foo|enter", 0x1C, 0},
      {"\\", 0x2B, 0},
      {"ctrl f5 ", 0, 0},
  };
  for (const Case& c : cases) {
    // Start values that no case expects, so the check shows that ParseHotkey wrote both outputs
    // even where 0 is expected.
    int32_t code = -1;
    uint32_t mods = 99;
    GUI::Widget::ParseHotkey(c.text, code, mods);
    EXPECT_EQ(code, c.code) << c.text;
    EXPECT_EQ(mods, c.mods) << c.text;
  }
}

}  // namespace
