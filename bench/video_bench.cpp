// Video decoding benchmark: a 1024×768 Theora clip (moving gradients and shapes with fixed-seed noise,
// a key frame every 30 frames) written to a temporary folder, then played through aTheoraVideo
// (file reads, Ogg, decoding and the conversion into its A8R8G8B8 texture, uploaded to the device) and,
// as the reference, decoded with libogg and libtheora alone from the same file. Prints frames per
// second of both and the time ratio; exits with 2 when the player takes more than 1.2 times the
// reference. Runs headless on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
//
//   bench_video [rounds, default 5]
#include <SDL.h>
#include <ogg/ogg.h>
#include <theora/theora.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/sound/a_theoraVideo.h"
#include "platform/allocator.h"
#include "video_encoders.h"

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 60;

uint32_t clipPixel(int frame, int x, int y) {
  uint32_t n = uint32_t(x * 73856093) ^ uint32_t(y * 19349663) ^ uint32_t(frame * 83492791);
  n = n * 214013u + 2531011u;
  const int noise = int(n >> 16 & 0x1F) - 16;
  const double fx = double(x) / kWidth, fy = double(y) / kHeight, t = frame / 25.0;
  int r = int(128 + 100 * std::sin(fx * 7 + t * 2)) + noise;
  int g = int(128 + 100 * std::sin(fy * 5 - t * 3)) + noise;
  int b = int(128 + 100 * std::sin((fx + fy) * 4 + t)) + noise;
  const double cx = 0.5 + 0.3 * std::cos(t * 2), cy = 0.5 + 0.3 * std::sin(t * 2);
  if (std::hypot(fx - cx, fy - cy) < 0.12) r = 240, g = 220, b = 60;
  auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
  return c(r) << 16 | c(g) << 8 | c(b);
}

// libogg and libtheora alone: every frame of the file decoded and fetched; the frames decoded.
int decodeAlone(const std::vector<uint8_t>& file) {
  ogg_sync_state sync;
  ogg_sync_init(&sync);
  char* buffer = ogg_sync_buffer(&sync, long(file.size()));
  std::copy(file.begin(), file.end(), buffer);
  ogg_sync_wrote(&sync, long(file.size()));
  theora_info info;
  theora_comment comment;
  theora_info_init(&info);
  theora_comment_init(&comment);
  theora_state decoder{};
  ogg_stream_state stream{};
  bool haveStream = false, ready = false;
  int headers = 0, frames = 0;
  ogg_page page;
  ogg_packet packet;
  yuv_buffer yuv;
  while (ogg_sync_pageout(&sync, &page) == 1) {
    if (!haveStream) {
      ogg_stream_init(&stream, ogg_page_serialno(&page));
      haveStream = true;
    }
    ogg_stream_pagein(&stream, &page);
    while (ogg_stream_packetout(&stream, &packet) == 1) {
      if (headers < 3) {
        if (theora_decode_header(&info, &comment, &packet) == 0) ++headers;
        if (headers == 3) ready = theora_decode_init(&decoder, &info) == 0;
        continue;
      }
      if (ready && theora_decode_packetin(&decoder, &packet) == 0 && theora_decode_YUVout(&decoder, &yuv) == 0) ++frames;
    }
  }
  if (ready) theora_clear(&decoder);
  if (haveStream) ogg_stream_clear(&stream);
  theora_comment_clear(&comment);
  theora_info_clear(&info);
  ogg_sync_clear(&sync);
  return frames;
}

// Through the player: every frame decoded and converted into its texture.
int playThrough(aTheoraVideo& player, const std::string& path) {
  if (!player.Play(path, false, false, "", "", "", nullptr, false, false)) return 0;
  int frames = 0;
  while (player.DecodeNextFrame()) {
    player.ConvertFrame();
    ++frames;
  }
  return frames;
}

double seconds(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video cannot start: %s\n", SDL_GetError());
    return 1;
  }
  int result = 0;
  {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "bench_video";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "clip.ogv").string();
    tools::TheoraSpec spec;
    spec.width = kWidth;
    spec.height = kHeight;
    spec.frames = kFrames;
    spec.keyFrameInterval = 30;
    spec.quality = 40;
    const std::vector<uint8_t> clip = tools::encodeTheora(spec, clipPixel);
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(clip.data()), std::streamsize(clip.size()));

    aApplication app;  // the graph server's window belongs to an application
    aGraphServer graph(kWidth, kHeight, false, true, "video bench", 0, false, false);
    aTheoraVideo player;
    double ours = 1e30, theirs = 1e30;
    int ourFrames = 0, theirFrames = 0;
    for (int round = 0; round < rounds; ++round) {
      auto start = std::chrono::steady_clock::now();
      theirFrames = decodeAlone(clip);
      theirs = std::min(theirs, seconds(start));
      start = std::chrono::steady_clock::now();
      ourFrames = playThrough(player, path);
      ours = std::min(ours, seconds(start));
    }
    std::printf("Clip: %dx%d, %d frames, %zu bytes; best of %d rounds\n", kWidth, kHeight, kFrames, clip.size(), rounds);
    std::printf("  %-50s %8.1f frames/s  (%d frames)\n", "aTheoraVideo (read, decode, convert, upload)",
                ourFrames / ours, ourFrames);
    std::printf("  %-50s %8.1f frames/s  (%d frames)\n", "libogg + libtheora alone (decode)", theirFrames / theirs,
                theirFrames);
    const double ratio = ours / theirs;
    std::printf("  Time ratio (player / decoder alone): %.3f%s\n", ratio, ratio <= 1.2 ? "" : "  ABOVE the 1.2 aim");
    if (ratio > 1.2 || ourFrames != kFrames || theirFrames != kFrames) result = 2;
    std::filesystem::remove_all(folder);
  }
  SDL_Quit();
  return result;
}
