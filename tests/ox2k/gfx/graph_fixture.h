// A graph server on a fake display, inside a started application whose log the test reads.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_graphServer.h"
#include "platform/display_modes.h"
#include "platform/pixel_formats.h"
#include "support/argb.h"
#include "support/keep_video.h"
#include "support/test_support.h"

namespace gfx_test {

constexpr uint32_t kX8 = uint32_t(plat::D3DFMT_X8R8G8B8);
constexpr uint32_t kR5 = uint32_t(plat::D3DFMT_R5G6B5);

using testing_support::hex;
using testing_support::near;

class GraphTest : public ::testing::Test {
 protected:
  static constexpr uint16_t kWidth = 64;
  static constexpr uint16_t kHeight = 48;

  // A 1024×768 desktop with its whole area free and full-screen modes of the test screen size.
  static plat::FakeDisplay defaultDisplay() {
    plat::FakeDisplay d;
    d.desktop = {1024, 768, 60, kX8};
    d.modes = {d.desktop, {kWidth, kHeight, 60, kX8}, {kWidth, kHeight, 60, kR5}};
    d.workArea = {0, 0, 1024, 768};
    return d;
  }

  // Sets the display and starts the application (which reads the work area); the log is captured
  // from here on.
  void start(const plat::FakeDisplay& display = defaultDisplay()) {
    plat::setFakeDisplay(&display);
    const std::string title = std::string("Gfx") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    ASSERT_EQ(app.init(title, nullptr, "", "TestCo"), 0);
    log = std::make_unique<testing_support::LogCapture>();
  }

  // Starts (when not yet started) and makes the graph server.
  void make(uint16_t width = kWidth, uint16_t height = kHeight, bool fullscreen = false, bool hiColor = true,
            bool vsync = false) {
    if (!log) start();
    graph = std::make_unique<aGraphServer>(width, height, fullscreen, hiColor, nullptr, 0, vsync, false);
  }

  void TearDown() override {
    graph.reset();
    app.shutdown();
    log.reset();
    plat::setFakeDisplay(nullptr);
  }

  std::unique_ptr<plat::Texture> solid(uint32_t argb, uint32_t w = 1, uint32_t h = 1) {
    auto t = graph->device()->createTexture(w, h, plat::D3DFMT_A8R8G8B8);
    EXPECT_TRUE(t);
    if (!t) return t;
    plat::Texture::Locked l;
    EXPECT_EQ(t->lock(l), plat::D3D_OK);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) plat::argbToPixel(plat::D3DFMT_A8R8G8B8, argb, l.bits + y * l.pitch + x * 4);
    t->unlock();
    return t;
  }

  // The texture drawn through the sprite at (x, y), scaled.
  void draw(const plat::Texture& t, float x, float y, uint32_t color = 0xFFFFFFFF, float scaleX = 1,
            float scaleY = 1) {
    plat::SpriteDraw s;
    s.texture = &t;
    s.x = x;
    s.y = y;
    s.scaleX = scaleX;
    s.scaleY = scaleY;
    s.color = color;
    EXPECT_EQ(graph->sprite()->draw(s), plat::D3D_OK);
  }

  std::vector<uint32_t> read(const plat::Rect& area) {
    std::vector<uint32_t> out;
    EXPECT_EQ(graph->device()->readPixels(area, out), plat::D3D_OK);
    return out;
  }

  // The bounding box of the pixels that differ from background in area.
  plat::Rect coverage(const plat::Rect& area, uint32_t background = 0xFF000000) {
    const std::vector<uint32_t> px = read(area);
    int l = area.width, t = area.height, r = -1, b = -1;
    for (int y = 0; y < area.height; ++y)
      for (int x = 0; x < area.width; ++x)
        if (px[size_t(y) * size_t(area.width) + size_t(x)] != background) {
          l = std::min(l, x);
          t = std::min(t, y);
          r = std::max(r, x);
          b = std::max(b, y);
        }
    if (r < 0) return {};
    return {area.x + l, area.y + t, r - l + 1, b - t + 1};
  }

  uint32_t pixel(int x, int y) {
    const std::vector<uint32_t> p = read({x, y, 1, 1});
    return p.empty() ? 0 : p[0];
  }

  aApplication app;
  std::unique_ptr<testing_support::LogCapture> log;
  std::unique_ptr<aGraphServer> graph;
};

}  // namespace gfx_test
