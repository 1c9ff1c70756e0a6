// Makes the demo game's animations in data/GameData/Anims: the magnifying-glass mouse cursor (a sheet
// of eight 32 × 32 frames whose glint runs round the lens), a flapping gull (a sheet of six 64 × 32
// frames in one row), and the lighthouse beacon, an advanced animation: its lamp swells and fades, then
// its beam sweeps out and back, for ever. Pictures go to Images/ with their list file, the animation's
// ini and list to AdvAnims/. With a second folder (the game's AdvAnims/, where the clips player looks)
// it also writes the keeper swinging his lantern, the cut-scene's animation: its ini and its JNG
// texture. Everything is drawn from shapes, so each run writes the same bytes.
//
//   make_anims OUTPUT_FOLDER [CLIP_ANIMS_FOLDER]
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "image_encoders.h"

namespace {

constexpr float kPi = 3.14159265f;

uint32_t argb(int a, int r, int g, int b) {
  auto c = [](int v) { return uint32_t(v < 0 ? 0 : v > 255 ? 255 : v); };
  return c(a) << 24 | c(r) << 16 | c(g) << 8 | c(b);
}

plat::Image blank(uint32_t w, uint32_t h) { return plat::Image{w, h, std::vector<uint32_t>(size_t(w) * h)}; }

// Coverage of a pixel centre by a band of half-width w around distance d (one pixel of soft edge).
float band(float d, float w) { return std::clamp(w + 0.5f - std::fabs(d), 0.0f, 1.0f); }

// Distance from p to the segment a-b.
float segmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float vx = bx - ax, vy = by - ay;
  const float t = std::clamp(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
  return std::hypot(px - ax - t * vx, py - ay - t * vy);
}

// Over-blends colour c with coverage a onto the pixel.
void blend(uint32_t& dst, uint32_t c, float a) {
  if (a <= 0) return;
  const float sa = float(c >> 24) / 255.0f * a;
  const float da = float(dst >> 24) / 255.0f;
  const float oa = sa + da * (1 - sa);
  if (oa <= 0) return;
  auto ch = [&](int s) {
    const float sc = float(c >> s & 0xFF), dc = float(dst >> s & 0xFF);
    return int(std::lround((sc * sa + dc * da * (1 - sa)) / oa));
  };
  dst = argb(int(std::lround(oa * 255)), ch(16), ch(8), ch(0));
}

// The lens's centre, which is the cursor's hot spot.
constexpr float kLensX = 12, kLensY = 12;

// Eight frames of the magnifying glass in a 4 × 2 grid.
plat::Image lensCursor() {
  plat::Image img = blank(128, 64);
  for (int frame = 0; frame < 8; ++frame) {
    const int ox = frame % 4 * 32, oy = frame / 4 * 32;
    const float glint = 2 * kPi * float(frame) / 8 - kPi * 0.75f;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        uint32_t& p = img.pixels[size_t(oy + y) * 128 + size_t(ox + x)];
        const float r = std::hypot(px - kLensX, py - kLensY);
        blend(p, argb(70, 190, 220, 255), r < 8.5f ? 1.0f : 0.0f);                   // glass
        const float handle = segmentDistance(px, py, 18.5f, 18.5f, 29.0f, 29.0f);
        blend(p, argb(255, 40, 25, 10), band(handle, 3.2f));                        // handle outline
        blend(p, argb(255, 130, 80, 35), band(handle, 2.0f));                       // handle
        blend(p, argb(255, 30, 30, 30), band(r - 9.0f, 2.6f));                      // ring outline
        blend(p, argb(255, 200, 165, 60), band(r - 9.0f, 1.4f));                    // brass ring
        const float gx = kLensX + 5.0f * std::cos(glint), gy = kLensY + 5.0f * std::sin(glint);
        blend(p, argb(255, 255, 255, 255), band(std::hypot(px - gx, py - gy), 1.2f));  // glint
      }
  }
  return img;
}

// Six frames of a gull beating its wings, side by side.
plat::Image gullFlap() {
  plat::Image img = blank(384, 32);
  for (int frame = 0; frame < 6; ++frame) {
    const float lift = 9.0f * std::cos(2 * kPi * float(frame) / 6);
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 64; ++x) {
        const float fx = (float(x) + 0.5f - 32.0f) / 32.0f;
        const float wing = 16.0f + lift * std::fabs(fx) - 4.0f * fx * fx;  // height of the wing's middle line
        const float d = float(y) + 0.5f - (32.0f - wing);
        uint32_t& p = img.pixels[size_t(y) * 384 + size_t(frame * 64 + x)];
        const float thickness = 2.6f * (1.0f - 0.6f * std::fabs(fx));
        blend(p, argb(255, 235, 235, 245), band(d, thickness));
        if (std::fabs(fx) > 0.8f) blend(p, argb(255, 40, 40, 50), band(d, thickness));  // dark wing tips
      }
  }
  return img;
}

// Four 160 × 48 frames of the lamp at the right end, its glow growing, in a 2 × 2 grid.
plat::Image beaconGlow() {
  plat::Image img = blank(320, 96);
  for (int frame = 0; frame < 4; ++frame) {
    const int ox = frame % 2 * 160, oy = frame / 2 * 48;
    const float radius = 8.0f + 6.0f * float(frame);
    for (int y = 0; y < 48; ++y)
      for (int x = 0; x < 160; ++x) {
        const float r = std::hypot(float(x) + 0.5f - 144.0f, float(y) + 0.5f - 24.0f);
        uint32_t& p = img.pixels[size_t(oy + y) * 320 + size_t(ox + x)];
        const float glow = std::clamp(1.0f - r / radius, 0.0f, 1.0f);
        blend(p, argb(int(220 * glow * glow), 255, 230, 140), 1.0f);
        blend(p, argb(255, 255, 250, 210), band(r, 4.0f));
      }
  }
  return img;
}

// Three beams of growing length, each 136 × 24, stacked: the light fans out to the left of its tip.
plat::Image beaconBeam() {
  plat::Image img = blank(136, 72);
  for (int frame = 0; frame < 3; ++frame) {
    const float length = 60.0f + 38.0f * float(frame);
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 136; ++x) {
        const float along = 136.0f - (float(x) + 0.5f);  // distance from the lamp end
        const float spread = 2.0f + along * 0.08f;
        const float across = std::fabs(float(y) + 0.5f - 12.0f);
        const float fade = std::clamp(1.0f - along / length, 0.0f, 1.0f);
        const float edge = std::clamp(spread - across, 0.0f, 1.0f);
        img.pixels[size_t(frame * 24 + y) * 136 + size_t(x)] = argb(int(200 * fade * edge), 255, 240, 170);
      }
  }
  return img;
}

const char* kBeaconIni =
    "; The lighthouse beacon: the lamp swells and fades twice, then the beam sweeps out and back.\n"
    "[_General_]\n"
    "Width = 160\n"
    "Height = 48\n"
    "NLoops = 0\n"
    "AutoStart = 1\n"
    "ShowStoped = 1\n"
    "\n"
    "[_Play_]\n"
    "Glow = (Fps=8)(NLoops=2)(PingPong=1)\n"
    "Sweep = (Fps=10)(NLoops=2)(PingPong=1)\n"
    "\n"
    "[Glow]\n"
    "Texture = beacon_glow\n"
    "AutoFrames = 4\n"
    "\n"
    "[Sweep]\n"
    "Texture = beacon_glow\n"
    "Frame = (Rect=160 48 160 48)\n"
    "Texture = beacon_beam\n"
    "Frame = (Disp=8 12)(Rect=0 0 136 24)\n"
    "Frame = (Disp=8 12)(Rect=0 24 136 24)\n"
    "Frame = (Disp=8 12)(Rect=0 48 136 24)\n";

// The keeper of the cut-scene: four 160 × 240 frames in a 2 × 2 grid of a man in a dark coat holding
// out a lantern that swings on its handle and glows brighter and dimmer; transparent around him.
constexpr int kKeeperW = 160, kKeeperH = 240;

plat::Image keeperSwing() {
  plat::Image img = blank(2 * kKeeperW, 2 * kKeeperH);
  for (int frame = 0; frame < 4; ++frame) {
    const int ox = frame % 2 * kKeeperW, oy = frame / 2 * kKeeperH;
    const float swing = 0.3f * std::sin(2 * kPi * float(frame) / 4);  // the lantern's angle off the vertical
    const float hx = 116.0f, hy = 104.0f;                              // the hand holding the handle
    const float lx = hx + 34.0f * std::sin(swing), ly = hy + 34.0f * std::cos(swing);
    const float glowRadius = 28.0f + 5.0f * std::cos(2 * kPi * float(frame) / 4);
    for (int y = 0; y < kKeeperH; ++y)
      for (int x = 0; x < kKeeperW; ++x) {
        const float px = float(x) + 0.5f, py = float(y) + 0.5f;
        uint32_t& p = img.pixels[size_t(oy + y) * size_t(2 * kKeeperW) + size_t(ox + x)];
        const float glow = std::clamp(1.0f - std::hypot(px - lx, py - ly) / glowRadius, 0.0f, 1.0f);
        blend(p, argb(int(200 * glow * glow), 255, 214, 120), 1.0f);                        // the light's halo
        const float half = 22.0f + (py - 84.0f) * 0.12f;                                      // the coat widens
        blend(p, argb(255, 45, 55, 85), py > 84 && py < 232 && std::fabs(px - 64.0f) < half ? 1.0f : 0.0f);
        blend(p, argb(255, 45, 55, 85), band(segmentDistance(px, py, 80, 96, hx, hy), 6.0f));  // the arm
        blend(p, argb(255, 226, 190, 160), band(std::hypot(px - 64.0f, py - 62.0f) - 9.0f, 9.0f));  // the head
        blend(p, argb(255, 30, 30, 40), py < 52 && py > 38 && std::fabs(px - 64.0f) < 20 ? 1.0f : 0.0f);  // the cap
        blend(p, argb(255, 60, 45, 30), band(segmentDistance(px, py, hx, hy, lx, ly - 12), 1.5f));  // the handle
        const bool lantern = std::fabs(px - lx) < 9 && py > ly - 12 && py < ly + 14;
        const bool flame = std::fabs(px - lx) < 5 && py > ly - 6 && py < ly + 9;
        blend(p, argb(255, 40, 35, 30), lantern ? 1.0f : 0.0f);
        blend(p, argb(255, 255, 236, 150), flame ? 1.0f : 0.0f);
      }
  }
  return img;
}

const char* kKeeperIni =
    "; The keeper holding out his lantern, which swings and glows; the lantern clip shows him.\n"
    "[_General_]\n"
    "Width = 160\n"
    "Height = 240\n"
    "NLoops = 0\n"
    "AutoStart = 1\n"
    "ShowStoped = 1\n"
    "\n"
    "[_Play_]\n"
    "Swing = (Fps=5)(NLoops=0)\n"
    "\n"
    "[Swing]\n"
    "Texture = keeper_swing\n"
    "AutoFrames = 4\n";

bool write(const std::filesystem::path& path, const std::string& bytes) {
  return tools::writeFile("make_anims", path, bytes.data(), bytes.size());
}

bool writePng(const std::filesystem::path& path, const plat::Image& image) {
  const std::vector<uint8_t> png = tools::encodePng(image);
  return write(path, std::string(png.begin(), png.end()));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: make_anims OUTPUT_FOLDER [CLIP_ANIMS_FOLDER]\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  const bool ok = writePng(out / "Images/lens_cursor.png", lensCursor()) &&
                  writePng(out / "Images/gull_flap.png", gullFlap()) &&
                  writePng(out / "Images/beacon_glow.png", beaconGlow()) &&
                  writePng(out / "Images/beacon_beam.png", beaconBeam()) &&
                  write(out / "Images/_images.list",
                        "lens_cursor.png 4444 8888\n"
                        "gull_flap.png 4444 8888\n"
                        "beacon_glow.png 4444 8888\n"
                        "beacon_beam.png 4444 8888\n") &&
                  write(out / "AdvAnims/beacon.ini", kBeaconIni) && write(out / "AdvAnims/_animations.list", "beacon\n");
  if (!ok) return 1;
  if (argc == 3) {
    // The clips player loads each texture as "<Texture>.jng" beside the animation's ini.
    const std::filesystem::path clipAnims = argv[2];
    const std::vector<uint8_t> jng = tools::encodeJng(keeperSwing(), 90, true);
    if (!write(clipAnims / "keeper.ini", kKeeperIni) ||
        !write(clipAnims / "keeper_swing.jng", std::string(jng.begin(), jng.end())))
      return 1;
  }
  return 0;
}
