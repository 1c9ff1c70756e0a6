// Writes the demo game's splash screens (the program's home folder + "SplashScr/"): the studio emblem as a
// centred picture with a chime (a click skips it), then a two-second engine clip with its own sound track
// (a click skips the rest of the sequence), and the settings file that plays them. About five seconds in
// all. Fixed seeds: the same bytes on every run.
// Usage: make_splash HOME_FOLDER
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "image_encoders.h"
#include "video_encoders.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRate = 22050;
constexpr int kEmblemW = 384;
constexpr int kEmblemH = 256;
constexpr int kClipW = 320;
constexpr int kClipH = 240;
constexpr int kFps = 25;
constexpr int kClipFrames = 2 * kFps;

const char* const kSettings =
    "; The splash screens shown at start-up, in order. Paths are relative to this folder.\n"
    "; skip: 0 not skippable, 1 a click or key skips this splash, 2 it skips the rest of the sequence.\n"
    "; Colours are hexadecimal ARGB (\"0x\" optional); times are seconds.\n"
    "\n"
    "[splash]\n"
    "image = brindlewick.png\n"
    "sound = chime.ogg\n"
    "video = 0\n"
    "centered = 1\n"
    "skip = 1\n"
    "fadeintime = 0.6\n"
    "showtime = 1.4\n"
    "fadeouttime = 0.5\n"
    "fadeincolor = 0xFF000000\n"
    "fadeoutcolor = 0xFF000000\n"
    "\n"
    "[splash]\n"
    "image = engine.ogv\n"
    "sound = engine.oga\n"
    "video = 1\n"
    "centered = 0\n"
    "skip = 2\n"
    "fadeintime = 0.3\n"
    "showtime = 1.4\n"
    "fadeouttime = 0.3\n"
    "fadeincolor = FF06101C\n"
    "fadeoutcolor = FF000000\n";

// A small linear congruential generator: the noise of the sounds.
struct Noise {
  uint32_t state;
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24) * 2.0f - 1.0f;
  }
};

uint8_t channel(double v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); }
uint32_t argb(double r, double g, double b, double a = 255.0) {
  return uint32_t(channel(a)) << 24 | uint32_t(channel(r)) << 16 | uint32_t(channel(g)) << 8 | channel(b);
}
double smooth(double edge0, double edge1, double x) {
  const double t = std::fmin(std::fmax((x - edge0) / (edge1 - edge0), 0.0), 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// The studio emblem on black: a brass ring around a lantern whose flame glows, and a row of small
// diamonds beneath. Everything is drawn with soft edges so that the picture scales well.
plat::Image emblem() {
  plat::Image img{kEmblemW, kEmblemH, std::vector<uint32_t>(size_t(kEmblemW) * kEmblemH)};
  const double cx = kEmblemW / 2.0, cy = 112.0;
  for (int y = 0; y < kEmblemH; ++y)
    for (int x = 0; x < kEmblemW; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      const double d = std::sqrt(dx * dx + dy * dy);
      double r = 0, g = 0, b = 0;
      // Warm glow behind everything.
      const double glow = std::exp(-d * d / (2 * 70.0 * 70.0));
      r += 60 * glow, g += 34 * glow, b += 10 * glow;
      // The brass ring, with a bright rim on its upper left.
      const double ring = smooth(4.0, 2.5, std::fabs(d - 92.0));
      const double light = 0.75 + 0.25 * (-(dx + dy) / (d + 1e-9));
      r = r * (1 - ring) + 205 * light * ring, g = g * (1 - ring) + 160 * light * ring, b = b * (1 - ring) + 70 * light * ring;
      // The lantern: a trapezoid body with glass panes.
      const double top = cy - 40, bottom = cy + 46;
      if (y >= top && y <= bottom) {
        const double half = 26 + 10 * (y - top) / (bottom - top);
        const double edge = smooth(1.5, -0.5, std::fabs(dx) - half);
        const bool frame = std::fabs(dx) > half - 5 || y < top + 5 || y > bottom - 6 || std::fabs(dx) < 2.5;
        const double pr = frame ? 120 : 40, pg = frame ? 84 : 30, pb = frame ? 36 : 20;
        r = r * (1 - edge) + pr * edge, g = g * (1 - edge) + pg * edge, b = b * (1 - edge) + pb * edge;
      }
      // The cap and the handle.
      if (std::fabs(dx) < 34 - (top - y) * 1.2 && y < top && y > top - 14) r = 150, g = 110, b = 50;
      const double handle = smooth(2.5, 1.0, std::fabs(std::sqrt(dx * dx + (dy + 62) * (dy + 62)) - 14.0));
      if (y < top - 10) r = r * (1 - handle) + 150 * handle, g = g * (1 - handle) + 110 * handle, b = b * (1 - handle) + 50 * handle;
      // The flame inside the panes.
      const double fy = (dy - 4) / 26.0, fx = dx / (10.0 * (1.0 - std::fmin(std::fabs(fy), 1.0)) + 1e-9);
      const double flame = std::fabs(fy) < 1.0 ? smooth(1.0, 0.6, std::fabs(fx)) : 0.0;
      r = r * (1 - flame) + 255 * flame, g = g * (1 - flame) + (200 - 60 * fy) * flame, b = b * (1 - flame) + 90 * flame;
      // Five diamonds under the ring.
      for (int i = -2; i <= 2; ++i) {
        const double mx = cx + i * 26.0, my = 228.0;
        const double diamond = smooth(1.0, -0.5, std::fabs(x + 0.5 - mx) + std::fabs(y + 0.5 - my) - (i == 0 ? 9.0 : 6.0));
        r = r * (1 - diamond) + 205 * diamond, g = g * (1 - diamond) + 160 * diamond, b = b * (1 - diamond) + 70 * diamond;
      }
      img.pixels[size_t(y) * kEmblemW + size_t(x)] = argb(r, g, b);
    }
  return img;
}

// A soft bell: three decaying partials and a breath of noise, 1.8 s.
std::vector<float> chime() {
  Noise noise{0x5EED01u};
  std::vector<float> out(size_t(kRate * 1.8));
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    const double attack = std::fmin(t / 0.01, 1.0);
    double v = 0.45 * std::sin(2 * kPi * 659.25 * t) * std::exp(-t * 2.2) +
               0.25 * std::sin(2 * kPi * 1318.5 * t) * std::exp(-t * 3.5) +
               0.12 * std::sin(2 * kPi * 1977.0 * t) * std::exp(-t * 5.0);
    v = v * attack + 0.02 * noise.next() * std::exp(-t * 8.0);
    out[i] = float(v * 0.8);
  }
  return out;
}

// The engine clip: gear-toothed rings turning in opposite directions over a deep blue field, and a light
// that sweeps across once.
uint32_t engineFrame(int frame, int x, int y) {
  const double t = double(frame) / kFps;
  const double cx = kClipW / 2.0, cy = kClipH / 2.0;
  const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double a = std::atan2(dy, dx);
  double r = 6 + 10 * (1 - y / double(kClipH)), g = 16 + 14 * (1 - y / double(kClipH)), b = 28 + 30 * (1 - y / double(kClipH));
  struct Gear {
    double radius, teeth, speed;
  };
  const Gear gears[] = {{90.0, 18, 0.9}, {58.0, 12, -1.4}, {30.0, 8, 2.2}};
  for (const Gear& gear : gears) {
    const double tooth = std::sin(gear.teeth * (a - gear.speed * t)) > 0.3 ? 6.0 : 0.0;
    const double outer = gear.radius + tooth;
    if (d <= outer && d >= gear.radius - 9) {
      const double shade = 0.7 + 0.3 * std::cos(a + 0.8);
      r = 170 * shade, g = 180 * shade, b = 200 * shade;
    }
  }
  // The sweeping light, left to right over the two seconds.
  const double sweep = -60 + (kClipW + 120) * t / 2.0;
  const double beam = std::exp(-std::pow((x - sweep + (y - cy) * 0.4) / 18.0, 2));
  r += 90 * beam, g += 80 * beam, b += 50 * beam;
  // Fade the first and last frames toward the splash colours.
  const double edge = std::fmin(std::fmin(t / 0.2, (2.0 - t) / 0.2), 1.0);
  return argb(r * edge, g * edge, b * edge) & 0xFFFFFFu;
}

// A low hum rising in pitch, ticks of the turning gears, 2 s, mono.
std::vector<float> engineSound() {
  Noise noise{0x5EED02u};
  std::vector<float> out(size_t(kRate * 2));
  double phase = 0.0;
  for (size_t i = 0; i < out.size(); ++i) {
    const double t = double(i) / kRate;
    phase += 2 * kPi * (70.0 + 30.0 * t) / kRate;
    const double envelope = std::fmin(t / 0.2, 1.0) * std::fmin((2.0 - t) / 0.3, 1.0);
    double v = 0.35 * std::sin(phase) + 0.15 * std::sin(2 * phase + 0.5);
    const double tick = std::fmod(t, 0.125);
    v += 0.25 * noise.next() * std::exp(-tick * 120.0);
    out[i] = float(v * envelope * 0.7);
  }
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_splash HOME_FOLDER\n");
    return 2;
  }
  const std::filesystem::path root = std::filesystem::path(argv[1]) / "SplashScr";
  auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
    return tools::writeFile("make_splash", root / name, bytes.data(), bytes.size());
  };
  bool ok = write("brindlewick.png", tools::encodePng(emblem(), false));
  ok = write("chime.ogg", tools::encodeVorbis(chime(), 1, kRate, 0.3f, 0x5C1A01)) && ok;
  tools::TheoraSpec spec;
  spec.width = kClipW;
  spec.height = kClipH;
  spec.fpsNumerator = kFps;
  spec.frames = kClipFrames;
  spec.keyFrameInterval = 25;
  spec.quality = 40;
  spec.serial = 0x5C1A02;
  ok = write("engine.ogv", tools::encodeTheora(spec, engineFrame)) && ok;
  ok = write("engine.oga", tools::encodeVorbis(engineSound(), 1, kRate, 0.2f, 0x5C1A03)) && ok;
  const std::string settings = kSettings;
  ok = tools::writeFile("make_splash", root / "settings.ini", settings.data(), settings.size()) && ok;
  return ok ? 0 : 1;
}
