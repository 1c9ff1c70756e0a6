// A headless device for the drawing tests, with helpers to make textures and read pixels back.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/gl_device.h"
#include "platform/pixel_formats.h"
#include "support/argb.h"
#include "support/keep_video.h"

namespace plat_test {

// Parentheses are not needed here because >> binds tighter than &, so this computes (c >> shift) &
// 0xFF; for example, channel(0xFF336699, 8) gives 0x66.
inline uint32_t channel(uint32_t c, int shift) { return c >> shift & 0xFF; }
using testing_support::hex;
using testing_support::near;

class DeviceTest : public ::testing::Test {
 public:
  // The hidden target's size, which is also the area that readAll reads back and the viewport that
  // tests expect after a reset.
  static constexpr uint16_t kWidth = 64;
  static constexpr uint16_t kHeight = 48;

  static std::unique_ptr<plat::Device> makeDevice(bool pow2 = false);

 protected:
  // Each test gets a new device made with the default, non-power-of-two parameters, and TearDown
  // releases it before the next test.
  void SetUp() override { device = makeDevice(); }
  void TearDown() override { device.reset(); }

  // A texture filled from ARGB pixels (converted to format), rows from the top.
  std::unique_ptr<plat::Texture> makeTexture(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb,
                                             int32_t format = plat::D3DFMT_A8R8G8B8) {
    // The result starts as E_FAIL, so the expectation below fails unless createTexture writes
    // D3D_OK into it.
    plat::Result r = plat::E_FAIL;
    auto t = device->createTexture(w, h, format, &r);
    EXPECT_EQ(r, plat::D3D_OK);
    // A null texture is handed back at once and the fill is skipped.
    if (!t) return t;
    plat::Texture::Locked l;
    EXPECT_EQ(t->lock(l), plat::D3D_OK);
    // argb is read row-major as y * w + x and must hold w * h entries; each destination row starts
    // at a multiple of the lock's pitch, not of w times the pixel size.
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x)
        plat::argbToPixel(format, argb[y * w + x], l.bits + y * l.pitch + x * t->bytesPerPixel());
    EXPECT_EQ(t->unlock(), plat::D3D_OK);
    return t;
  }

  std::unique_ptr<plat::Texture> solidTexture(uint32_t argb, uint32_t w = 1, uint32_t h = 1) {
    // The count is taken in size_t before multiplying, so large sizes do not overflow 32-bit
    // arithmetic.
    return makeTexture(w, h, std::vector<uint32_t>(size_t(w) * h, argb));
  }

  plat::Result sprite(const plat::Texture& t, float x, float y, uint32_t color = 0xFFFFFFFF, float sx = 1,
                      float sy = 1, const plat::Rect* source = nullptr) {
    plat::SpriteDraw s;
    s.texture = &t;
    s.source = source;
    s.x = x;
    s.y = y;
    s.scaleX = sx;
    s.scaleY = sy;
    s.color = color;
    return device->drawSprite(s);
  }

  // A filled rectangle as a triangle strip.
  plat::Result fillRect(float x, float y, float w, float h, uint32_t color) {
    // The vertices are ordered top-left, top-right, bottom-left, bottom-right, so the strip's two
    // triangles share the diagonal and cover the whole rectangle.
    const plat::Vertex v[4] = {{x, y, color}, {x + w, y, color}, {x, y + h, color}, {x + w, y + h, color}};
    return device->drawPrimitive(plat::PrimitiveType::TriangleStrip, v, 4);
  }

  std::vector<uint32_t> readAll() {
    std::vector<uint32_t> out;
    EXPECT_EQ(device->readPixels({0, 0, kWidth, kHeight}, out), plat::D3D_OK);
    return out;
  }

  uint32_t pixel(int x, int y) {
    std::vector<uint32_t> out;
    EXPECT_EQ(device->readPixels({x, y, 1, 1}, out), plat::D3D_OK);
    // If the read gives no pixels, this returns 0 instead of indexing an empty vector.
    return out.empty() ? 0 : out[0];
  }

  std::unique_ptr<plat::Device> device;
};

inline std::unique_ptr<plat::Device> DeviceTest::makeDevice(bool pow2) {
  plat::DeviceParams params;
  params.width = kWidth;
  params.height = kHeight;
  params.powerOfTwoTextures = pow2;
  // The same E_FAIL start as in makeTexture; on failure the message shows the result's name and
  // the reason text.
  plat::Result r = plat::E_FAIL;
  std::string why;
  auto d = plat::Device::createHidden(params, &r, &why);
  EXPECT_TRUE(d) << plat::resultName(r) << ": " << why;
  return d;
}

}  // namespace plat_test
