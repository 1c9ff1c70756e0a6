// JNG decoding through libmng: colour from the JPEG stream, alpha from the deflated rows, and input
// that is refused before anything is allocated for it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "image_encoders.h"
#include "platform/image_codecs.h"

namespace {

plat::Image gradient(uint32_t w, uint32_t h) {
  plat::Image img{w, h, std::vector<uint32_t>(size_t(w) * h)};
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) img.pixels[y * w + x] = (x * 255 / (w - 1)) << 24 | 0x00306090u;
  return img;
}

// Compares only the three colour bytes, ignoring alpha, each within tolerance.
bool nearColour(uint32_t a, uint32_t b, int tolerance) {
  for (int s = 0; s < 24; s += 8)
    if (std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)) > tolerance) return false;
  return true;
}

// Writes v big-endian at offset at, as JNG chunk fields are stored.
void setBe32(std::vector<uint8_t>& bytes, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) bytes[at + size_t(i)] = uint8_t(v >> (24 - 8 * i));
}

TEST(JngDecoder, ColourAndAlphaComeBack) {
  const plat::Image src = gradient(20, 6);
  plat::Image out;
  std::string why;
  ASSERT_TRUE(plat::decodeJng(tools::encodeJng(src, 95, true).data(), tools::encodeJng(src, 95, true).size(), out, &why))
      << why;
  ASSERT_EQ(out.width, 20u);
  ASSERT_EQ(out.height, 6u);
  for (size_t i = 0; i < out.pixels.size(); ++i) {
    EXPECT_EQ(out.pixels[i] >> 24, src.pixels[i] >> 24) << i;  // alpha is lossless
    // Fully clear pixels are not drawn into the clear canvas: they stay 0.
    if (src.pixels[i] >> 24 == 0) EXPECT_EQ(out.pixels[i], 0u) << i;
    else EXPECT_TRUE(nearColour(out.pixels[i], src.pixels[i], 8)) << i << " " << std::hex << out.pixels[i];
  }
  // Without an alpha channel every pixel must read opaque.
  const std::vector<uint8_t> opaque = tools::encodeJng(src, 95, false);
  ASSERT_TRUE(plat::decodeJng(opaque.data(), opaque.size(), out));
  EXPECT_EQ(out.pixels[0] >> 24, 0xFFu);
}

TEST(JngDecoder, BadInputIsRefusedAndLeavesNothing) {
  const std::vector<uint8_t> good = tools::encodeJng(gradient(8, 8), 90, true);
  std::vector<uint8_t> huge = good;
  setBe32(huge, 16, 100000);  // JHDR width
  std::vector<uint8_t> empty = good;
  setBe32(empty, 20, 0);  // JHDR height
  std::vector<uint8_t> notJng = good;
  notJng[1] = 'X';
  // 60 bytes end partway into the stream.
  std::vector<uint8_t> cut(good.begin(), good.begin() + 60);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  };
  const Case cases[] = {
      {"huge", huge}, {"empty", empty}, {"signature", notJng}, {"cut", cut}, {"three bytes", {0x8B, 'J', 'N'}},
  };
  for (const Case& c : cases) {
    // Out starts non-empty so the test can see a failed decode reset it to width 0 with no pixels.
    plat::Image out{1, 1, {1}};
    std::string why;
    EXPECT_FALSE(plat::decodeJng(c.bytes.data(), c.bytes.size(), out, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_EQ(out.width, 0u) << c.name;
    EXPECT_TRUE(out.pixels.empty()) << c.name;
  }
}

}  // namespace
