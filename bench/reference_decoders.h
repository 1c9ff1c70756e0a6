// Shared by the loading benchmarks: generated pictures that compress like drawn ones, and the reference
// decoders (libpng's simplified reader, libjpeg) that the engine's loading is compared with.
#pragma once
#include <png.h>
#include <stdio.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <vector>

#include <jpeglib.h>

#include "platform/image_codecs.h"

namespace bench {

// A picture with gradients, shapes and fixed-seed noise, so that it compresses like a drawn one.
inline plat::Image makePicture(uint32_t w, uint32_t h, uint32_t seed, bool alpha) {
  // Pixels are packed as alpha<<24 | red<<16 | green<<8 | blue, row by row. The size_t cast keeps
  // w*h from overflowing 32 bits.
  plat::Image img{w, h, std::vector<uint32_t>(size_t(w) * h)};
  uint32_t x0 = seed;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      // A linear congruential step whose state runs on across rows, so one seed always gives the
      // same noise. Bits 16–19 give n in 0..15, which is added to red and green.
      x0 = x0 * 214013u + 2531011u;
      const int n = int(x0 >> 16 & 0xF);
      const float fx = float(x) / float(w), fy = float(y) / float(h);
      const int r = int(200 * fx) + n, g = int(180 * fy) + n, b = int(120 + 100 * std::sin(fx * 9 + fy * 5));
      const float d = std::hypot(fx - 0.5f, fy - 0.5f);
      // Alpha falls off from the centre and is doubled before clamping. At d=0 it is 510, clamped
      // to 255; at d=0.25 it is int(127.5)*2 = 254; from d=0.5 outward it is 0.
      const int a = alpha ? std::clamp(int(255 * (1.0f - d * 2.0f)) * 2, 0, 255) : 255;
      img.pixels[size_t(y) * w + x] = uint32_t(a) << 24 | uint32_t(std::clamp(r, 0, 255)) << 16 |
                                      uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
    }
  return img;
}

inline void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  // trunc makes a rewrite of an existing file never keep the old file's longer tail.
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The reference decoders: libpng's simplified reader and libjpeg's, into 32-bit BGRA pixels.
inline bool decodePngAlone(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  // If the header cannot be read, the function returns false before out is touched.
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  image.format = PNG_FORMAT_BGRA;
  // With the BGRA format, PNG_IMAGE_SIZE is width*height*4 bytes. The stride of 0 below asks for
  // tightly packed rows of that size.
  out.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
  // The result is kept before freeing, so the image is released on success and on failure alike.
  png_image_free(&image);
  return ok;
}

inline bool decodeJpegAlone(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  jpeg_decompress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, data, static_cast<unsigned long>(size));
  jpeg_read_header(&c, TRUE);
  // Asking for RGB gives 3 bytes per pixel. The loop below swaps red and blue and adds opaque
  // alpha, which yields the same BGRA layout as the PNG path.
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  const size_t w = c.output_width;
  out.resize(w * c.output_height * 4);
  std::vector<uint8_t> row(w * 3);
  while (c.output_scanline < c.output_height) {
    // The destination row is taken before reading, because jpeg_read_scanlines advances
    // output_scanline.
    uint8_t* dst = out.data() + size_t(c.output_scanline) * w * 4;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&c, rows, 1);
    for (size_t x = 0; x < w; ++x) {
      dst[x * 4] = row[x * 3 + 2];
      dst[x * 4 + 1] = row[x * 3 + 1];
      dst[x * 4 + 2] = row[x * 3];
      dst[x * 4 + 3] = 0xFF;
    }
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return true;
}

inline double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace bench
