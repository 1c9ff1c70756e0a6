// Images on a graph server: pictures written to a temporary folder as PNG, JPEG, BMP or JNG files.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "graph_fixture.h"
#include "image_encoders.h"
#include "ox2k/gfx/a_image.h"
#include "platform/bmp_writer.h"
#include "platform/image_codecs.h"

namespace gfx_test {

class ImageTest : public GraphTest {
 protected:
  // A 256×192 screen, large enough for the drawing cases.
  void makeScreen(bool hiColor = true) { make(256, 192, false, hiColor); }

  static plat::Image picture(uint32_t w, uint32_t h, const std::function<uint32_t(uint32_t, uint32_t)>& color) {
    plat::Image img{w, h, std::vector<uint32_t>(size_t(w) * h)};
    for (uint32_t y = 0; y < h; ++y)
      for (uint32_t x = 0; x < w; ++x) img.pixels[size_t(y) * w + x] = color(x, y);
    return img;
  }
  static plat::Image solidPicture(uint32_t w, uint32_t h, uint32_t argb) {
    return picture(w, h, [argb](uint32_t, uint32_t) { return argb; });
  }

  // Writes bytes as a file of the temporary folder and gives its path.
  std::string file(const std::string& name, const std::vector<uint8_t>& bytes) {
    testing_support::writeFile(dir.file(name), std::string(bytes.begin(), bytes.end()));
    return dir.file(name);
  }
  std::string png(const std::string& name, const plat::Image& img) { return file(name, tools::encodePng(img)); }
  std::string jpeg(const std::string& name, const plat::Image& img) { return file(name, tools::encodeJpeg(img, 95)); }
  std::string jng(const std::string& name, const plat::Image& img, bool alpha = true) {
    return file(name, tools::encodeJng(img, 95, alpha));
  }
  std::string bmp(const std::string& name, const plat::Image& img) {
    return file(name, plat::encodeBmp24(img.pixels.data(), img.width, img.height, img.width));
  }

  // Draws inside a scene cleared to clearColor, with point filtering so that every pixel shows one
  // texel, and keeps the frame for reading.
  void frame(const std::function<void()>& drawing, uint32_t clearColor = 0xFF000000) {
    graph->setClearColor(clearColor);
    ASSERT_TRUE(graph->beginScene());
    graph->setTextureFilter(false);
    drawing();
    graph->endScene();
  }

  testing_support::TempDir dir;
};

}  // namespace gfx_test
