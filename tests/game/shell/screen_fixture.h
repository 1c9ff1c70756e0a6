// Start-up screens on a graph server inside a started application: an input server fed by hand, the
// sound engine on its silent output, and pictures and scripts written into a temporary folder.
#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ox2k/core/a_inputServer.h"
#include "ox2k/gfx/graph_fixture.h"
#include "ox2k/sound/a_sound.h"
#include "platform/audio.h"
#include "platform/bmp_writer.h"
#include "platform/keyboard.h"
#include "support/test_support.h"

namespace shell_test {

class ScreenTest : public gfx_test::GraphTest {
 protected:
  // The graph server of that size, then the input server; the sound engine without a device.
  void makeScreen(uint16_t width, uint16_t height, bool fullscreen = false) {
    plat::audio::System::useTestOutput(true);
    { aSound warmUp; }
    plat::setInputFocus(true);
    plat::clearInputState();
    make(width, height, fullscreen);
    input = std::make_unique<aInputServer>();
  }
  void TearDown() override {
    input.reset();
    plat::clearInputState();
    GraphTest::TearDown();
  }

  // A 24-bit BMP of the temporary folder, each pixel from color(x, y); gives its path.
  std::string picture(const std::string& name, uint32_t w, uint32_t h,
                      const std::function<uint32_t(uint32_t, uint32_t)>& color) {
    std::vector<uint32_t> pixels(size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) pixels[size_t(y) * w + x] = color(x, y);
    testing_support::writeFile(dir.file(name), "");
    EXPECT_TRUE(plat::writeBmp24(dir.file(name), pixels.data(), w, h, w));
    return dir.file(name);
  }
  std::string solid(const std::string& name, uint32_t w, uint32_t h, uint32_t argb) {
    return picture(name, w, h, [argb](uint32_t, uint32_t) { return argb; });
  }
  std::string text(const std::string& name, const std::string& body) {
    testing_support::writeFile(dir.file(name), body);
    return dir.file(name);
  }

  // One input frame: the mouse buttons and keys given go down (or stay down) in it, all others are up.
  void inputFrame(std::vector<int> buttons = {}, std::vector<uint8_t> keys = {}) {
    plat::MouseState m;
    for (int b : buttons) m.buttons[b] = 0x80;
    input->applyMouse(m, 16, 500, graph->screenWidth(), graph->screenHeight());
    uint8_t raw[256] = {};
    for (uint8_t k : keys) raw[k] = 0x80;
    input->applyKeyboard(raw);
  }

  // One frame cleared to the graph server's clear colour, with point filtering.
  void frame(const std::function<void()>& drawing) {
    ASSERT_TRUE(graph->beginScene());
    graph->setTextureFilter(false);
    drawing();
    graph->endScene();
  }

  testing_support::TempDir dir;
  std::unique_ptr<aInputServer> input;
};

}  // namespace shell_test
