// Makes the demo game's pictures in data/GameData/Images (the images: assign) and their list file:
// a JPEG background of the lighthouse coast, a PNG button with a soft edge, a BMP lamp and a JNG gull
// with alpha. Every picture is drawn from shapes and a fixed-seed noise, so each run writes the same
// bytes.
//
//   make_images OUTPUT_FOLDER
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "image_encoders.h"
#include "platform/bmp_writer.h"

namespace {

// The engine's classic generator, seeded per picture.
struct Noise {
  uint32_t x;
  int next() {
    x = x * 214013u + 2531011u;
    return int(x >> 16 & 0x7FFF);
  }
};

uint32_t argb(int a, int r, int g, int b) {
  auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

plat::Image blank(uint32_t w, uint32_t h) { return plat::Image{w, h, std::vector<uint32_t>(size_t(w) * h)}; }

// The coast at dusk: sky, sea with glints, a cliff and the lighthouse with its beam.
plat::Image background() {
  plat::Image img = blank(1024, 768);
  Noise n{1};
  for (int y = 0; y < 768; ++y)
    for (int x = 0; x < 1024; ++x) {
      uint32_t c;
      const float t = float(y) / 768.0f;
      if (y < 470) {
        c = argb(255, int(40 + 150 * t), int(50 + 90 * t), int(110 + 60 * t));
      } else {
        const int glint = n.next() % 23 == 0 ? 40 : 0;
        c = argb(255, 20 + glint, int(60 + 40 * (1 - t)) + glint, 100 + glint);
      }
      const float cliff = 520 - 140 * std::exp(-float((x - 760) * (x - 760)) / 30000.0f);
      if (x > 560 && float(y) > cliff) c = argb(255, 70 + n.next() % 20, 60, 50);
      if (x >= 745 && x < 775 && y > 230 && float(y) <= cliff + 5) c = (y / 30) % 2 ? argb(255, 230, 230, 220) : argb(255, 190, 40, 40);
      if (x >= 740 && x < 780 && y > 205 && y <= 230) c = argb(255, 255, 240, 150);
      const float beam = float(y - 217) + float(x - 760) * 0.12f;
      if (x < 740 && std::fabs(beam) < float(740 - x) * 0.05f) c = argb(255, 250, 240, 170);
      img.pixels[size_t(y) * 1024 + size_t(x)] = c;
    }
  return img;
}

// A rounded blue button whose edge fades out over eight pixels.
plat::Image button() {
  plat::Image img = blank(96, 32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 96; ++x) {
      const float dx = std::max(0.0f, std::fabs(float(x) - 47.5f) - 40.0f);
      const float dy = std::max(0.0f, std::fabs(float(y) - 15.5f) - 8.0f);
      const float d = std::sqrt(dx * dx + dy * dy);
      img.pixels[size_t(y) * 96 + size_t(x)] = argb(int(255 - d * 32), 40, 90 + y * 3, 200);
    }
  return img;
}

// An oil lamp on a plain ground (BMP has no alpha).
plat::Image lamp() {
  plat::Image img = blank(48, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 48; ++x) {
      uint32_t c = argb(255, 255, 0, 255);  // magenta ground: a BMP carries no alpha
      const float fx = float(x) - 23.5f;
      if (y >= 40 && y < 60 && std::fabs(fx) < 16) c = argb(255, 150, 110, 40);
      if (y >= 16 && y < 40 && std::fabs(fx) < 9 + (40 - y) * 0.1f) c = argb(255, 230, 230, 200);
      if (y >= 22 && y < 34 && std::fabs(fx) < 3) c = argb(255, 255, 170, 40);
      img.pixels[size_t(y) * 48 + size_t(x)] = c;
    }
  return img;
}

// A gull in flight over transparent ground.
plat::Image gull() {
  plat::Image img = blank(64, 32);
  Noise n{7};
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 64; ++x) {
      const float fx = (float(x) - 31.5f) / 32.0f;
      const float wing = 16.0f - 12.0f * std::fabs(fx) + 8.0f * fx * fx;  // the wings' middle line
      const float d = std::fabs(float(y) - (32 - wing));
      const int a = d < 2.5f ? 255 : d < 4.0f ? int(255 * (4.0f - d) / 1.5f) : 0;
      const int shade = 220 + n.next() % 20;
      img.pixels[size_t(y) * 64 + size_t(x)] = argb(a, shade, shade, shade + 10);
    }
  return img;
}

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  return tools::writeFile("make_images", path, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_images OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const plat::Image bmp = lamp();
  bool ok = write(out / "Backgrounds/lighthouse.jpg", tools::encodeJpeg(background(), 85)) &&
            write(out / "Interface/button.png", tools::encodePng(button())) &&
            write(out / "Items/lamp.bmp", plat::encodeBmp24(bmp.pixels.data(), bmp.width, bmp.height, bmp.width)) &&
            write(out / "Items/gull.jng", tools::encodeJng(gull(), 90, true));
  const std::string list =
      "Backgrounds/lighthouse.jpg 0565 0888\n"
      "Interface/button.png 4444 8888\n"
      "Items/lamp.bmp 0565 8888\n"
      "Items/gull.jng 4444 8888\n";
  ok = ok && write(out / "images.list", std::vector<uint8_t>(list.begin(), list.end()));
  return ok ? 0 : 1;
}
