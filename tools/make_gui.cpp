// Makes the pictures of the GUI resources in the gui: folder (data/GameData/Language/English/GUI): a
// nine-slice frame, the four frames of the default mouse cursor, a round 1-bit click region and the
// image list of the two pictures. Everything is drawn from shapes, so each run writes the same bytes.
//
//   make_gui OUTPUT_FOLDER
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image_encoders.h"

namespace {

uint32_t argb(int a, int r, int g, int b) {
  auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

plat::Image blank(uint32_t w, uint32_t h) { return plat::Image{w, h, std::vector<uint32_t>(size_t(w) * h)}; }

// A 48 × 48 frame cut in 16-pixel cells: a rounded brass border around a dark-blue panel.
plat::Image frame() {
  plat::Image img = blank(48, 48);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 48; ++x) {
      const float dx = std::fmax(0.0f, std::fabs(float(x) - 23.5f) - 15.5f);
      const float dy = std::fmax(0.0f, std::fabs(float(y) - 23.5f) - 15.5f);
      const float corner = std::sqrt(dx * dx + dy * dy);  // 0 inside the inner square
      const int edge = std::min(std::min(x, 47 - x), std::min(y, 47 - y));
      uint32_t c;
      if (corner > 8.0f)
        c = 0;
      else if (edge < 5)
        c = argb(255, 180 + edge * 10, 140 + edge * 8, 60);
      else
        c = argb(230, 20, 30, 60 + (x + y) % 7);
      img.pixels[size_t(y) * 48 + size_t(x)] = c;
    }
  return img;
}

// Four 32 × 32 frames of an arrow whose outline brightens and fades.
plat::Image cursor() {
  plat::Image img = blank(128, 32);
  const int glow[4] = {0, 40, 80, 40};
  for (int f = 0; f < 4; ++f)
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        // The arrow: a triangle from the tip at (1, 1), 20 pixels tall, with a short tail.
        const bool head = y >= 1 && y <= 20 && x >= 1 && x <= 1 + (y - 1) * 2 / 3;
        const bool tail = y > 14 && y < 28 && x >= 6 + (y - 14) / 3 && x <= 9 + (y - 14) / 3;
        if (!head && !tail) continue;
        const bool inner = head ? (x > 2 && x < (y - 1) * 2 / 3 && y > 3 && y < 19)
                                : (x > 6 + (y - 14) / 3 && x < 9 + (y - 14) / 3 && y < 27);
        img.pixels[size_t(y) * 128 + size_t(f * 32 + x)] =
            inner ? argb(255, 250, 245, 230) : argb(255, 40 + glow[f], 30 + glow[f], 10);
      }
  return img;
}

// A 1-bit BMP of a circle filling the size; set bits are inside (palette entry 0 black).
std::vector<uint8_t> roundRegion(int size) {
  const int rowBytes = (size + 31) / 32 * 4;
  const int offset = 62;
  std::vector<uint8_t> b(size_t(offset + rowBytes * size), 0);
  auto put32 = [&](size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
  };
  b[0] = 'B';
  b[1] = 'M';
  put32(2, uint32_t(b.size()));
  put32(10, uint32_t(offset));
  put32(14, 40);
  put32(18, uint32_t(size));
  put32(22, uint32_t(size));
  b[26] = 1;
  b[28] = 1;
  put32(34, uint32_t(rowBytes * size));
  put32(54, 0x000000);
  put32(58, 0xFFFFFF);
  const float r = float(size) / 2.0f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float dx = float(x) + 0.5f - r, dy = float(y) + 0.5f - r;
      if (dx * dx + dy * dy <= r * r) b[size_t(offset + (size - 1 - y) * rowBytes + x / 8)] |= uint8_t(0x80 >> (x % 8));
    }
  return b;
}

bool write(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  return tools::writeFile("make_gui", path, bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_gui OUTPUT_FOLDER\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  bool ok = write(out / "gui_frame.png", tools::encodePng(frame())) &&
            write(out / "gui_cursor.png", tools::encodePng(cursor())) && write(out / "round.bmp", roundRegion(64));
  const std::string list =
      "gui_frame.png 4444 8888\n"
      "gui_cursor.png 4444 8888\n";
  ok = ok && write(out / "images.list", std::vector<uint8_t>(list.begin(), list.end()));
  return ok ? 0 : 1;
}
