// Windows and OS/2 bitmap files. Every offset and count is checked against the file's size before it
// is used.
#include <bit>

#include "platform/image_codecs.h"

namespace plat {
namespace {

// BMP compression codes: plain RGB, and masks giving three or four channels.
constexpr uint32_t kBiRgb = 0, kBiBitfields = 3, kBiAlphaBitfields = 6;

uint32_t u16(const uint8_t* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t u32(const uint8_t* p) { return u16(p) | u16(p + 2) << 16; }

// One channel described by a bit mask, widened to 8 bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;
  // A field wider than 8 bits keeps its top 8: mask 0x3FF gives shift 2 and bits 8.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (!m) return;
    shift = std::countr_zero(m);
    bits = std::popcount(m >> shift);
    if (bits > 8) {  // keep the top 8 bits of a wide field
      shift += bits - 8;
      bits = 8;
    }
  }
  uint32_t get(uint32_t v, uint32_t absent) const {
    if (!mask) return absent;
    const uint32_t x = (v & mask) >> shift & ((1u << bits) - 1);
    // Replicate the field's bits down to fill 8 bits.
    uint32_t r = 0;
    for (int have = 0; have < 8; have += bits) r = r << bits | x;
    // Bits are rounded up to the whole copies made and the top 8 kept. A 5-bit field 22 gives r =
    // 22<<5|22 = 726, total 10, so 726>>2 = 181, close to 22/31 × 255.
    const int total = ((8 + bits - 1) / bits) * bits;
    return (r >> (total - 8)) & 0xFF;
  }
};

bool fail(std::string* error, const char* why, Image& out) {
  out = Image{};
  if (error) *error = why;
  return false;
}

}  // namespace

bool decodeBmp(const uint8_t* data, size_t size, Image& out, std::string* error) {
  out = Image{};
  if (!data || size < 14 + 12 || data[0] != 'B' || data[1] != 'M') return fail(error, "not a BMP file", out);
  const uint32_t pixelOffset = u32(data + 10);
  const uint8_t* h = data + 14;
  const uint32_t headerSize = u32(h);
  // Takes the 12-byte OS/2 header or a Windows header of 40 bytes or more that fits in the file.
  // Both keep 14 + headerSize at most size, which the later size - afterHeader steps rely on.
  if (headerSize != 12 && (headerSize < 40 || headerSize > size - 14))
    return fail(error, "bad BMP header", out);

  int64_t width, height;
  uint32_t bitCount, compression = kBiRgb, colorsUsed = 0;
  uint32_t paletteEntry = 4;
  if (headerSize == 12) {
    width = u16(h + 4);
    // The height is read as signed, so a negative value, as in the Windows header, marks top-down
    // rows.
    height = int16_t(u16(h + 6));
    bitCount = u16(h + 10);
    paletteEntry = 3;
  } else {
    width = int32_t(u32(h + 4));
    height = int32_t(u32(h + 8));
    bitCount = u16(h + 14);
    compression = u32(h + 16);
    colorsUsed = u32(h + 32);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  if (width <= 0 || height <= 0) return fail(error, "empty image", out);
  // The reason comes from imageSizeAllowed through error, so only the image is cleared.
  if (!imageSizeAllowed(uint64_t(width), uint64_t(height), error)) {
    out = Image{};
    return false;
  }

  // Bit-field masks: inside the header from 52 bytes on, else the 12 (or 16) bytes after it.
  size_t afterHeader = 14 + size_t(headerSize);
  uint32_t masks[4] = {0, 0, 0, 0};
  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (compression != kBiRgb && !bitfields) return fail(error, "compressed BMP not supported", out);
  if (bitfields) {
    if (bitCount != 16 && bitCount != 32) return fail(error, "bad BMP bit fields", out);
    const size_t count = compression == kBiAlphaBitfields ? 4 : 3;
    const uint8_t* m;
    // A header of 52 bytes or more holds three masks from byte 40, and one of 56 or more holds
    // four.
    if (headerSize >= 40 + 4 * count) {
      m = h + 40;
    } else {
      if (size - afterHeader < 4 * count) return fail(error, "truncated BMP", out);
      m = data + afterHeader;
      afterHeader += 4 * count;
    }
    for (size_t i = 0; i < count; ++i) masks[i] = u32(m + 4 * i);
    // A three-mask file still takes an alpha mask when the header is long enough to hold it.
    if (compression == kBiBitfields && headerSize >= 56) masks[3] = u32(h + 52);
  } else if (bitCount == 16) {
    // Plain 16-bit pixels use 5 bits each of red, green and blue, with no alpha.
    masks[0] = 0x7C00;
    masks[1] = 0x03E0;
    masks[2] = 0x001F;
  } else if (bitCount == 24 || bitCount == 32) {
    masks[0] = 0xFF0000;
    masks[1] = 0x00FF00;
    masks[2] = 0x0000FF;
  } else if (bitCount != 1 && bitCount != 4 && bitCount != 8) {
    return fail(error, "unsupported BMP bit count", out);
  }

  // Palette for the indexed formats.
  uint32_t palette[256];
  for (uint32_t& p : palette) p = 0xFF000000u;  // indices past the palette read as black
  if (bitCount <= 8) {
    const uint32_t maxColors = 1u << bitCount;
    // A count of 0 or one above 2^bitCount means the full palette.
    const uint32_t colors = colorsUsed == 0 || colorsUsed > maxColors ? maxColors : colorsUsed;
    const size_t available = afterHeader <= size ? (size - afterHeader) / paletteEntry : 0;
    if (colors > available) return fail(error, "truncated BMP palette", out);
    for (uint32_t i = 0; i < colors; ++i) {
      const uint8_t* e = data + afterHeader + size_t(i) * paletteEntry;
      palette[i] = 0xFF000000u | uint32_t(e[2]) << 16 | uint32_t(e[1]) << 8 | e[0];
    }
  }

  // Rows are padded to 4 bytes: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 × 4 = 12 bytes.
  const uint64_t stride = (uint64_t(width) * bitCount + 31) / 32 * 4;
  // pixelOffset is tested first so that size - pixelOffset cannot wrap.
  if (pixelOffset > size || stride * uint64_t(height) > size - pixelOffset)
    return fail(error, "truncated BMP pixel data", out);

  const Channel red(masks[0]), green(masks[1]), blue(masks[2]), alpha(masks[3]);
  out.width = uint32_t(width);
  out.height = uint32_t(height);
  out.pixels.assign(size_t(width) * size_t(height), 0);
  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* src = data + pixelOffset + size_t(stride) * size_t(row);
    // Rows stored bottom-up fill the image from its last row.
    const int64_t y = topDown ? row : height - 1 - row;
    uint32_t* dst = out.pixels.data() + size_t(y) * size_t(width);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t v;
      switch (bitCount) {
        // The leftmost pixel is the top bit of its byte.
        case 1: dst[x] = palette[src[x >> 3] >> (7 - (x & 7)) & 1]; continue;
        // In 4-bit rows the high nibble is the left pixel.
        case 4: dst[x] = palette[src[x >> 1] >> ((x & 1) ? 0 : 4) & 0xF]; continue;
        case 8: dst[x] = palette[src[x]]; continue;
        case 16: v = u16(src + 2 * x); break;
        case 24: v = uint32_t(src[3 * x]) | uint32_t(src[3 * x + 1]) << 8 | uint32_t(src[3 * x + 2]) << 16; break;
        default: v = u32(src + 4 * x); break;
      }
      // Packed as 0xAARRGGBB; without an alpha mask every pixel is opaque.
      dst[x] = alpha.get(v, 0xFF) << 24 | red.get(v, 0) << 16 | green.get(v, 0) << 8 | blue.get(v, 0);
    }
  }
  return true;
}

}  // namespace plat
