// Makes the demo game's pictures in data/GameData/Images (the images: assign) and their list file:
// a JPEG background of the lighthouse coast, a PNG button with a soft edge, a BMP lamp and a JNG gull
// with alpha. With a second folder (the language's Comics/) it also writes the keeper's comic, three
// full-window JPEG pages: the storm and a ship in peril, the keeper climbing with his lantern, the beam
// lit over the sea. Every picture is drawn from shapes and a fixed-seed noise, so each run writes the
// same bytes.
//
//   make_images OUTPUT_FOLDER [COMICS_FOLDER]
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

// A comic page: the drawing of the page in a black-framed panel on a cream sheet. draw gives the colour
// of a point of the panel (u, v in 0..1).
template <class Draw>
plat::Image comicPage(Draw draw) {
  constexpr int W = 1024, H = 768, margin = 24, frame = 6;
  plat::Image img = blank(W, H);
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      uint32_t c = argb(255, 240, 230, 205);
      const bool inFrame = x >= margin && x < W - margin && y >= margin && y < H - margin;
      const int inner = margin + frame;
      const bool inPanel = x >= inner && x < W - inner && y >= inner && y < H - inner;
      if (inFrame) c = argb(255, 20, 18, 16);
      if (inPanel) {
        const float u = float(x - margin - frame) / float(W - 2 * (margin + frame));
        const float v = float(y - margin - frame) / float(H - 2 * (margin + frame));
        c = draw(u, v);
      }
      img.pixels[size_t(y) * W + size_t(x)] = c;
    }
  return img;
}

// Night sea below a sky from top to horizon; the colours mix by v.
uint32_t nightSea(float u, float v, float horizon, int glow) {
  if (v < horizon) return argb(255, 20 + glow, 24 + glow, int(60 + 50 * v) + glow);
  const int crest = std::sin(u * 90.0f + v * 40.0f) > 0.93f ? 50 : 0;
  return argb(255, 10 + crest, int(30 + 30 * v) + crest, int(60 + 20 * v) + crest);
}

// A lighthouse tower at u centre, its lamp at the top, and the rock it stands on.
bool tower(float u, float v, float centre, float top, float& lampV) {
  lampV = top;
  const float half = 0.02f + (v - top) * 0.05f;
  return v > top && v < 0.8f && std::fabs(u - centre) < half;
}
bool rock(float u, float v, float centre) { return v > 0.76f && std::fabs(u - centre) < 0.07f + (v - 0.76f) * 0.9f; }

// Page 1: the storm: rain over a rough sea, a ship leaning in the waves, the lighthouse dark.
plat::Image comicStorm() {
  return comicPage([](float u, float v) {
    uint32_t c = nightSea(u, v, 0.55f, 0);
    float lamp;
    if (tower(u, v, 0.82f, 0.22f, lamp)) c = argb(255, 60, 58, 62);
    if (rock(u, v, 0.82f)) c = argb(255, 40, 36, 34);
    const float deck = 0.62f + (u - 0.3f) * 0.25f;  // the hull leans
    if (u > 0.2f && u < 0.42f && v > deck && v < deck + 0.06f) c = argb(255, 70, 40, 25);
    if (std::fabs(u - 0.3f - (0.55f - v) * 0.2f) < 0.004f && v > 0.35f && v < deck) c = argb(255, 70, 40, 25);
    const float streak = u * 40.0f - v * 12.0f + float(int(v * 20.0f) % 3) * 0.37f;
    const bool dash = v * 20.0f - std::floor(v * 20.0f) < 0.5f;
    if (streak - std::floor(streak) < 0.03f && dash) c = argb(255, 150, 160, 190);  // rain
    return c;
  });
}

// Page 2: the keeper on the spiral stairs, his lantern held out, the stone wall lit around it.
plat::Image comicStairs() {
  return comicPage([](float u, float v) {
    const float light = std::clamp(1.0f - std::hypot(u - 0.62f, v - 0.42f) * 2.2f, 0.0f, 1.0f);
    const int stone = (int(u * 14) + int(v * 10)) % 2 ? 12 : 0;
    uint32_t c = argb(255, int(40 + 170 * light) + stone, int(34 + 140 * light) + stone, int(30 + 70 * light) + stone);
    const float step = v * 8.0f - u * 5.0f;
    if (step - std::floor(step) < 0.08f && v > 0.5f) c = argb(255, 25, 20, 18);  // the stairs' edges
    if (v > 0.3f && v < 0.85f && std::fabs(u - 0.45f) < 0.05f + (v - 0.3f) * 0.08f) c = argb(255, 45, 55, 85);  // coat
    if (std::hypot((u - 0.45f) * 1.33f, v - 0.24f) < 0.06f) c = argb(255, 226, 190, 160);  // head
    if (std::fabs(u - 0.62f) < 0.025f && std::fabs(v - 0.42f) < 0.05f) c = argb(255, 255, 236, 150);  // lantern
    return c;
  });
}

// Page 3: the beam lit: the lamp blazes, its beam crosses the calm sea and the ship sails past safe.
plat::Image comicBeam() {
  return comicPage([](float u, float v) {
    uint32_t c = nightSea(u, v, 0.55f, 10);
    float lamp;
    if (tower(u, v, 0.82f, 0.22f, lamp)) c = (int(v * 30) % 2) ? argb(255, 230, 230, 220) : argb(255, 190, 40, 40);
    if (rock(u, v, 0.82f)) c = argb(255, 40, 36, 34);
    const float beam = std::fabs(v - lamp - (0.82f - u) * 0.1f);
    if (u < 0.8f && beam < (0.82f - u) * 0.08f) c = argb(255, 250, 240, 170);
    if (std::hypot(u - 0.82f, v - lamp) < 0.03f) c = argb(255, 255, 250, 210);
    if (u > 0.2f && u < 0.42f && v > 0.6f && v < 0.65f) c = argb(255, 70, 40, 25);  // the hull upright
    if (std::fabs(u - 0.3f) < 0.004f && v > 0.35f && v < 0.6f) c = argb(255, 70, 40, 25);
    return c;
  });
}

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  return tools::writeFile("make_images", path, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_images OUTPUT_FOLDER [COMICS_FOLDER]\n");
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
  if (ok && argc == 3) {
    // Pages are found by their numbered names ("<comic>_p<n>.jpg"); no list.
    const std::filesystem::path comics = argv[2];
    ok = write(comics / "keeper_night_p1.jpg", tools::encodeJpeg(comicStorm(), 80)) &&
         write(comics / "keeper_night_p2.jpg", tools::encodeJpeg(comicStairs(), 80)) &&
         write(comics / "keeper_night_p3.jpg", tools::encodeJpeg(comicBeam(), 80));
  }
  return ok ? 0 : 1;
}
