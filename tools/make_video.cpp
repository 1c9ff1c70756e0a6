// Writes the demo game's video and Flash movie: a three-second lighthouse clip (Ogg Theora), its sound
// track (Ogg Vorbis: surf noise and a bell, fixed seed), its subtitles and its seek index (built by the
// engine's own player), the four-second intro of the first start with its sound track in the English
// language folder, and a short Flash movie for that folder with its key frames.
// Usage: make_video GAMEDATA_FOLDER (writes Video/, Language/English/Video/ and Language/English/Flash/).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ox2k/core/a_fileServer.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "video_encoders.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kWidth = 320;
constexpr int kHeight = 240;
constexpr int kFps = 25;
constexpr int kFrames = 3 * kFps;
constexpr int kRate = 22050;
// The videos are shown up to the whole screen, 3.2 times their size: at Theora's finest quantizer no
// block edge shows there (coarser ones draw each 8 x 8 block as a flat tile 25 pixels wide), and each
// file stays under 200 KB.
constexpr int kQuality = 63;

bool writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  return bool(out) && !bytes.empty();
}

bool writeText(const std::filesystem::path& path, const std::string& text) {
  return writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

uint32_t rgb(double r, double g, double b) {
  auto c = [](double v) { return uint32_t(std::lround(std::fmin(std::fmax(v, 0.0), 255.0))); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// Night sky over a moving sea, a lighthouse whose beam sweeps once around in the three seconds.
uint32_t lighthouse(int frame, int x, int y) {
  const double t = double(frame) / kFps;
  const double horizon = kHeight * 0.62;
  double r, g, b;
  if (y < horizon) {
    const double k = y / horizon;
    r = 10 + 30 * k, g = 16 + 40 * k, b = 48 + 70 * k;
  } else {
    const double wave = std::sin(x * 0.09 + y * 0.35 - t * 4.0) * 0.5 + 0.5;
    r = 8 + 20 * wave, g = 40 + 40 * wave, b = 70 + 50 * wave;
  }
  // The tower: a tapering white and red column on a rock.
  const double towerX = kWidth * 0.7, top = kHeight * 0.25, base = horizon + 6;
  if (y >= top && y <= base) {
    const double half = 7 + 6 * (y - top) / (base - top);
    if (std::fabs(x - towerX) <= half) {
      const bool red = int((y - top) / 14) % 2 == 1;
      r = red ? 190 : 230, g = red ? 40 : 230, b = red ? 40 : 220;
    }
  }
  if (y > base - 2 && y < base + 14 && std::fabs(x - towerX) < 30 - (y - base)) r = 60, g = 56, b = 50;
  // The beam from the lamp, turning once.
  const double lampY = top - 4;
  const double angle = 2 * kPi * t / 3.0;
  const double dx = x - towerX, dy = y - lampY;
  const double d = std::sqrt(dx * dx + dy * dy);
  const double along = dx * std::cos(angle) + dy * std::sin(angle) * 0.25;
  if (d < 6) r = g = 255, b = 200;
  else if (along > 0 && std::fabs(-dx * std::sin(angle) + dy * std::cos(angle)) < 4 + d * 0.12) {
    const double glow = 120 * std::exp(-d / 160);
    r += glow, g += glow, b += glow * 0.7;
  }
  return rgb(r, g, b);
}

// Surf: noise through a slow low-pass whose level swells, and a bell at 0.5 s.
std::vector<float> soundTrack() {
  std::vector<float> samples(size_t(kRate) * kFrames / kFps);
  uint32_t seed = 0x5EA5EA;
  double low = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = double(int32_t(seed >> 8) - (1 << 23)) / double(1 << 23);
    low += (noise - low) * 0.05;
    const double t = double(i) / kRate;
    const double swell = 0.55 + 0.45 * std::sin(2 * kPi * t / 3.0);
    double v = low * 1.6 * swell;
    if (t >= 0.5) v += 0.3 * std::exp(-(t - 0.5) / 0.6) * std::sin(2 * kPi * 660 * (t - 0.5));
    samples[i] = float(v);
  }
  return samples;
}

const char* kSubtitles =
    "1\n"
    "00:00:00,200 --> 00:00:01,400\n"
    "The lamp still turns.\n"
    "\n"
    "2\n"
    "00:00:01,600 --> 00:00:02,900\n"
    "#video_keeper_line\n";

// The intro: a figure with a lantern walks along a foggy pier at dusk and stops; the picture fades in
// and out. kIntroFrames at kIntroFps.
constexpr int kIntroFps = 15;
constexpr int kIntroFrames = 4 * kIntroFps;

uint32_t intro(int frame, int x, int y) {
  const double t = double(frame) / kIntroFps;
  const double fade = std::fmin(1.0, std::fmin(t / 0.6, (4.0 - t) / 0.6));
  const double horizon = kHeight * 0.55, deck = kHeight * 0.78;
  double r, g, b;
  if (y < horizon) {
    const double k = y / horizon;
    r = 40 + 60 * k, g = 36 + 44 * k, b = 70 + 40 * k;
  } else {
    const double wave = std::sin(x * 0.05 + y * 0.4 - t * 2.0) * 0.5 + 0.5;
    r = 30 + 14 * wave, g = 44 + 18 * wave, b = 64 + 20 * wave;
  }
  if (y >= deck) r = 46, g = 34, b = 28;  // the pier's planks
  if (y >= deck && int(x + 3 * (y - deck)) % 40 < 2) r = 30, g = 22, b = 18;
  // The figure: coat, head and hat, walking in from the left until 2.5 s.
  const double fx = kWidth * (0.15 + 0.3 * std::fmin(t, 2.5) / 2.5);
  const double bob = t < 2.5 ? 2.0 * std::fabs(std::sin(t * 6.0)) : 0.0;
  const double feet = deck + 4, shoulders = deck - 62 - bob;
  const double dx = x - fx;
  const bool coat = y > shoulders && y < feet && std::fabs(dx) < 9 + (y - shoulders) * 0.12;
  const bool head = std::hypot(dx, y - (shoulders - 9)) < 8;
  const bool hat = y > shoulders - 22 && y < shoulders - 14 && std::fabs(dx) < (y > shoulders - 17 ? 14 : 8);
  if (coat || head || hat) r = 14, g = 14, b = 20;
  // The lantern in the figure's hand, and its glow.
  const double lx = fx + 16, ly = deck - 28 - bob;
  const double d = std::hypot(x - lx, y - ly);
  if (d < 4) r = 255, g = 220, b = 140;
  else {
    const double glow = 110 * std::exp(-d / 30);
    r += glow, g += glow * 0.75, b += glow * 0.35;
  }
  // Fog over the water.
  const double fog = 0.35 * std::exp(-std::fabs(y - horizon) / 30.0);
  r += (170 - r) * fog, g += (170 - g) * fog, b += (180 - b) * fog;
  return rgb(r * fade, g * fade, b * fade);
}

// The intro's sound: soft wind and three lantern chimes as the figure stops.
std::vector<float> introSound() {
  std::vector<float> samples(size_t(kRate) * kIntroFrames / kIntroFps);
  uint32_t seed = 0x1A7E57;
  double low = 0;
  for (size_t i = 0; i < samples.size(); ++i) {
    seed = seed * 1664525u + 1013904223u;
    const double noise = double(int32_t(seed >> 8) - (1 << 23)) / double(1 << 23);
    low += (noise - low) * 0.03;
    const double t = double(i) / kRate;
    double v = low * 1.2;
    for (int k = 0; k < 3; ++k) {
      const double at = 2.5 + 0.35 * k;
      if (t >= at) v += 0.2 * std::exp(-(t - at) / 0.5) * std::sin(2 * kPi * (880 + 220 * k) * (t - at));
    }
    samples[i] = float(v);
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_video GAMEDATA_FOLDER\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  const std::filesystem::path video = root / "Video" / "lighthouse.ogv";

  tools::TheoraSpec spec;
  spec.width = kWidth;
  spec.height = kHeight;
  spec.fpsNumerator = kFps;
  spec.frames = kFrames;
  spec.keyFrameInterval = 25;
  spec.quality = kQuality;
  bool ok = writeFile(video, tools::encodeTheora(spec, lighthouse));
  ok = writeFile(root / "Video" / "lighthouse.oga", tools::encodeVorbis(soundTrack(), 1, kRate, 0.2f)) && ok;
  ok = writeText(root / "Video" / "lighthouse.srt", kSubtitles) && ok;
  // The intro played at the first start; its sound track is in the language folder.
  tools::TheoraSpec introSpec = spec;
  introSpec.fpsNumerator = kIntroFps;
  introSpec.frames = kIntroFrames;
  introSpec.keyFrameInterval = 30;
  ok = writeFile(root / "Video" / "Hi_I_am_Mirt.ogv", tools::encodeTheora(introSpec, intro)) && ok;
  ok = writeFile(root / "Language" / "English" / "Video" / "Hi_I_am_Mirt.oga",
                 tools::encodeVorbis(introSound(), 1, kRate, 0.1f)) && ok;
  // 800 × 600 stage, 12 frames per second, two seconds.
  ok = writeFile(root / "Language" / "English" / "Flash" / "lighthouse.swf",
                 tools::encodeFlashMovie(800, 600, 12 << 8, 24, true)) && ok;
  // Its skip button jumps to frame 8, then 16.
  ok = writeText(root / "Language" / "English" / "Flash" / "key_frames.ini",
                 "; Key frames of the Flash movies: frame numbers.\n[KeyFrames]\nlighthouse.swf = 8, 16\n") && ok;
  if (!ok) {
    std::fprintf(stderr, "make_video: writing failed\n");
    return 1;
  }

  // The seek index, built as the game would build it on the first showing.
  aFileServer files;
  std::filesystem::remove(aVideoSeekIndex::PathFor(video.string()));
  aTheoraVideo player;
  if (!player.Play(video.string(), false, true, "", "", "", nullptr, true, false)) {
    std::fprintf(stderr, "make_video: the video does not play\n");
    return 1;
  }
  while (player.IsBuildingIndex()) player.Update(1.0f);
  if (!std::filesystem::exists(aVideoSeekIndex::PathFor(video.string()))) {
    std::fprintf(stderr, "make_video: no seek index\n");
    return 1;
  }
  return 0;
}
