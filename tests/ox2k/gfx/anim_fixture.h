// Pictures for the sprite and animation tests: images painted pixel by pixel, and BMP files of them.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ox2k/gfx/a_image.h"
#include "platform/bmp_writer.h"
#include "support/test_support.h"

namespace gfx_test {

using PixelFn = std::function<uint32_t(int x, int y)>;

// An A8R8G8B8 image of that size, each pixel from f. Needs the application's graph server.
inline aImage paintedImage(uint16_t width, uint16_t height, const PixelFn& f) {
  aImage image(width, height);
  aImage::LockInfo info;
  EXPECT_TRUE(image.lock(info));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) info.SetColorAt(uint32_t(x), uint32_t(y), f(x, y));
  image.unlock();
  return image;
}

// A BMP file (opaque) of that size, each pixel from f.
inline void writeBmp(const std::string& path, uint32_t width, uint32_t height, const PixelFn& f) {
  std::vector<uint32_t> pixels(size_t(width) * height);
  for (uint32_t y = 0; y < height; ++y)
    for (uint32_t x = 0; x < width; ++x) pixels[y * width + x] = f(int(x), int(y));
  testing_support::writeFile(path, "");
  ASSERT_TRUE(plat::writeBmp24(path, pixels.data(), width, height, width));
}

// Opaque cells of 16 × 16 pixels in distinct colours, so a pixel tells which frame of a grid it came
// from: the red channel tells the cell's column, the green channel its row.
inline uint32_t cellColour(int x, int y) { return 0xFF000000u | uint32_t(x / 16 * 40 + 20) << 16 | uint32_t(y / 16 * 40 + 20) << 8; }

}  // namespace gfx_test
