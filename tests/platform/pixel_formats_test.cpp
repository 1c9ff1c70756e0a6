/*
 * Checks the pixel-format table and the round trip of an ARGB colour through each format's stored
 * bytes. Storing keeps each channel's top bits, and reading repeats those bits into the low bits,
 * so narrow formats change most colours. Formats without alpha read it back as 0xFF, and any
 * unused alpha bits are stored set.
 */
#include "platform/pixel_formats.h"

#include <gtest/gtest.h>

namespace {

TEST(PixelFormats, SizesAndStorage) {
  struct Case {
    int32_t format;
    int bytes;
    bool alpha;
  };
  const Case cases[] = {
      {plat::D3DFMT_R8G8B8, 3, false},   {plat::D3DFMT_A8R8G8B8, 4, true},  {plat::D3DFMT_X8R8G8B8, 4, false},
      {plat::D3DFMT_R5G6B5, 2, false},   {plat::D3DFMT_X1R5G5B5, 2, false}, {plat::D3DFMT_A1R5G5B5, 2, true},
      {plat::D3DFMT_A4R4G4B4, 2, true},  {plat::D3DFMT_DXT1, 4, true},      {plat::D3DFMT_DXT3, 4, true},
      {plat::D3DFMT_UNKNOWN, 0, false},  {27, 0, false},                    {0x31545843, 0, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::bytesPerPixel(c.format), c.bytes) << c.format;
    // A zero size marks a non-texture format: the unknown format, 27 and the value one below
    // DXT1's code.
    EXPECT_EQ(plat::isTextureFormat(c.format), c.bytes != 0) << c.format;
    EXPECT_EQ(plat::formatHasAlpha(c.format), c.alpha) << c.format;
  }
  EXPECT_EQ(plat::D3DFMT_DXT1, 0x31545844);
  EXPECT_EQ(plat::storageFormat(plat::D3DFMT_DXT5), plat::D3DFMT_A8R8G8B8);
  EXPECT_EQ(plat::storageFormat(plat::D3DFMT_R5G6B5), plat::D3DFMT_R5G6B5);
}

TEST(PixelFormats, StoreKeepsTopBitsAndReadWidens) {
  struct Case {
    int32_t format;
    uint32_t in;
    uint32_t stored;  // raw little-endian value of the stored pixel
    uint32_t out;
  };
  // R5G6B5 row: 0x00FF8040 keeps R 31, G 0x80>>2 = 32 and B 0x40>>3 = 8, packed as 31<<11|32<<5|8
  // = 0xFC08. Read back, G 32 becomes 0x82 and B 8 becomes 0x42. A1R5G5B5 keeps only alpha's top
  // bit, so 0x7F reads back as alpha 0.
  const Case cases[] = {
      {plat::D3DFMT_A8R8G8B8, 0x12345678, 0x12345678, 0x12345678},
      {plat::D3DFMT_X8R8G8B8, 0x12345678, 0xFF345678, 0xFF345678},
      {plat::D3DFMT_R8G8B8, 0x12345678, 0x345678, 0xFF345678},
      {plat::D3DFMT_R5G6B5, 0xFFFFFFFF, 0xFFFF, 0xFFFFFFFF},
      {plat::D3DFMT_R5G6B5, 0x00FF8040, 0xFC08, 0xFFFF8242},
      {plat::D3DFMT_X1R5G5B5, 0x00FF8040, 0xFE08, 0xFFFF8442},
      {plat::D3DFMT_A1R5G5B5, 0x80FF8040, 0xFE08, 0xFFFF8442},
      {plat::D3DFMT_A1R5G5B5, 0x7FFF8040, 0x7E08, 0x00FF8442},
      {plat::D3DFMT_A4R4G4B4, 0x8FF1A23F, 0x8FA3, 0x88FFAA33},
      {plat::D3DFMT_DXT3, 0x12345678, 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    uint8_t px[4] = {0, 0, 0, 0};
    plat::argbToPixel(c.format, c.in, px);
    const uint32_t raw = uint32_t(px[0]) | uint32_t(px[1]) << 8 | uint32_t(px[2]) << 16 | uint32_t(px[3]) << 24;
    EXPECT_EQ(raw, c.stored) << c.format << " " << std::hex << c.in;
    EXPECT_EQ(plat::pixelToArgb(c.format, px), c.out) << c.format << " " << std::hex << c.in;
  }
  uint8_t untouched[4] = {1, 2, 3, 4};
  // For an unknown format nothing is written, and reading gives 0.
  plat::argbToPixel(99, 0xFFFFFFFF, untouched);
  EXPECT_EQ(untouched[0], 1);
  EXPECT_EQ(plat::pixelToArgb(99, untouched), 0u);
}

}  // namespace
