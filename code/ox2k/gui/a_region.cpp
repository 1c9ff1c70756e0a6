/*
 * Turns a 1-bit BMP into a byte-per-cell mask, row 0 at the top, and answers hit tests against it.
 * LoadFromBitmap reads the whole file and hands the bytes to LoadFromMemory. LoadFromMemory
 * validates the headers before touching m_mask, so a rejected file leaves the previous mask in
 * place.
 */
#include "ox2k/gui/a_region.h"

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"

namespace GUI {

namespace {
// Little-endian reads, the byte order of BMP header fields.
uint32_t read32(const uint8_t* p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
constexpr size_t kPaletteOffset = 54;
}  // namespace

Region::~Region() = default;

bool Region::LoadFromBitmap(const std::string& path) {
  size_t size = 0;
  uint8_t* data = file_readFullAndMalloc(path, &size);
  const bool ok = LoadFromMemory(data, data ? size : 0, path);
  delete[] data;
  return ok;
}

bool Region::LoadFromMemory(const uint8_t* data, size_t size, const std::string& path) {
  auto invalid = [&] {
    a_log("Region::LoadFromBitmap - invalid bitmap file '%s'", path.c_str());
    return false;
  };
  if (!data || size <= 8 || data[0] != 'B' || data[1] != 'M') return invalid();
  // The offset 28 field is bits per pixel; the size check makes sure the first palette entry at 54
  // can be read.
  if (size < kPaletteOffset + 4 || read16(data + 28) != 1) return invalid();
  const int32_t width = int32_t(read32(data + 18));
  const int32_t height = int32_t(read32(data + 22));
  const uint32_t offset = read32(data + 10);
  if (width <= 0 || height <= 0 || offset >= size) return invalid();
  // Each row is padded to whole 32-bit words: width 33 needs 2 words, which is 8 bytes.
  const size_t rowBytes = (size_t(width) + 31) / 32 * 4;
  if (rowBytes * size_t(height) > size - offset) return invalid();

  // A set bit counts as inside unless the first palette entry is nonzero; that flips every cell.
  const bool inverted = read32(data + kPaletteOffset) != 0;
  m_mask.assign(size_t(width) * size_t(height), 0);
  m_width = width;
  m_height = height;
  for (int32_t r = 0; r < height; ++r) {
    // BMP rows are stored bottom-up, so mask row r comes from file row height−1−r.
    const uint8_t* row = data + offset + size_t(height - 1 - r) * rowBytes;
    uint8_t* out = &m_mask[size_t(r) * size_t(width)];
    for (int32_t c = 0; c < width; ++c) {
      // Pixels are packed most significant bit first: column 9 is bit 6 of byte 1.
      const bool bit = (row[c >> 3] >> (7 - (c & 7))) & 1;
      out[c] = uint8_t(bit != inverted);
    }
  }
  return true;
}

bool Region::Test(int x, int y) const {
  if (m_mask.empty()) return false;
  // The unsigned casts make negative coordinates huge, so one comparison per axis rejects both
  // sides.
  if (uint32_t(x) >= uint32_t(m_width) || uint32_t(y) >= uint32_t(m_height)) return false;
  return m_mask[size_t(y) * size_t(m_width) + size_t(x)] != 0;
}

}  // namespace GUI
