/*
 * Builds a complete uncompressed 24-bit BMP in memory from 32-bit pixels and can save it to a
 * file. encodeBmp24 writes the 54-byte header (a 14-byte file header, then a 40-byte info header)
 * and copies the rows in reverse order, keeping the low three bytes of each pixel. writeBmp24
 * encodes first and opens the file only when that succeeded, so bad input never creates a file.
 */
#include "platform/bmp_writer.h"

#include <cstdio>

namespace plat {
namespace {

void put16(uint8_t* p, uint32_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}
void put32(uint8_t* p, uint32_t v) {
  put16(p, v);
  put16(p + 2, v >> 16);
}

}  // namespace

std::vector<uint8_t> encodeBmp24(const uint32_t* argb, uint32_t width, uint32_t height, size_t pitch) {
  std::vector<uint8_t> file;
  if (!argb || width == 0 || height == 0 || pitch < width) return file;
  // Each row is padded to a multiple of 4 bytes: width 5 gives 15 bytes, and (15 + 3) & ~3 = 16.
  const uint64_t stride = (uint64_t(width) * 3 + 3) & ~uint64_t(3);
  const uint64_t imageSize = stride * height;
  // Kept within signed 32 bits so that 54 plus the image size still fits the size fields of the
  // header.
  if (width > 0x7FFFFFFF || height > 0x7FFFFFFF || imageSize > 0x7FFFFFFF - 54) return file;
  file.assign(size_t(54 + imageSize), 0);
  uint8_t* p = file.data();
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, uint32_t(file.size()));
  put32(p + 10, 54);
  put32(p + 14, 40);
  put32(p + 18, width);
  put32(p + 22, height);  // positive: rows bottom-up
  put16(p + 26, 1);
  put16(p + 28, 24);
  put32(p + 34, uint32_t(imageSize));
  put32(p + 38, 2835);  // 72 dpi
  put32(p + 42, 2835);
  for (uint32_t y = 0; y < height; ++y) {
    // Output row y takes source row height-1-y, because a positive height stores the bottom row
    // first.
    const uint32_t* src = argb + size_t(height - 1 - y) * pitch;
    uint8_t* dst = p + 54 + size_t(stride) * y;
    for (uint32_t x = 0; x < width; ++x) {
      // Bytes go out blue, green, red: the pixel's lowest byte first.
      dst[3 * x] = uint8_t(src[x]);
      dst[3 * x + 1] = uint8_t(src[x] >> 8);
      dst[3 * x + 2] = uint8_t(src[x] >> 16);
    }
  }
  return file;
}

bool writeBmp24(const std::string& path, const uint32_t* argb, uint32_t width, uint32_t height, size_t pitch) {
  const std::vector<uint8_t> file = encodeBmp24(argb, width, height, pitch);
  if (file.empty()) return false;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
  // fclose is checked too, since buffered data may only fail to reach the file there.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) std::remove(path.c_str());
  return ok;
}

}  // namespace plat
