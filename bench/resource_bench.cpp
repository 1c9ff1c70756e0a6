// Background loading benchmark: ten 1024×768 backgrounds (JPEG), 200 small PNG items and 40 sounds
// (Ogg Vorbis, one second each) written to a temporary folder with their lists, then loaded by the
// resource manager's batch (BeginLoading, then LoadStep until finished: file layer, decoders, textures
// uploaded to the device, sounds decoded into memory) and, as the reference in the same run, read from
// the same files and decoded with libpng, libjpeg and libsndfile alone. Prints both times, the number of
// steps and the ratio (also for the pictures and the sounds each alone); exits with 2 when the batch, or
// the batch of the sounds alone, takes more than 1.15 times the reference. Runs headless on SDL's
// offscreen video and dummy audio drivers unless the environment says otherwise.
//
//   bench_resources [rounds, default 5]
#include <SDL.h>
#include <sndfile.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/resources/ResManager.h"
#include "image_encoders.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "ox2k/sound/a_soundManager.h"
#include "platform/allocator.h"
#include "reference_decoders.h"

namespace {
using namespace bench;

constexpr int kBackgrounds = 10;
constexpr int kItems = 200;
constexpr int kSounds = 40;

// One second of a fading two-tone chime as Ogg Vorbis, 22050 Hz mono.
bool writeSound(const std::string& path, int index) {
  SF_INFO info{};
  info.samplerate = 22050;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!f) return false;
  std::vector<float> samples(22050);
  const float f1 = 220.0f * float(1 + index % 7), f2 = f1 * 1.5f;
  for (size_t i = 0; i < samples.size(); ++i) {
    const float t = float(i) / 22050.0f;
    samples[i] = 0.4f * std::exp(-3.0f * t) * (std::sin(6.2831853f * f1 * t) + 0.5f * std::sin(6.2831853f * f2 * t));
  }
  sf_writef_float(f, samples.data(), sf_count_t(samples.size()));
  sf_close(f);
  return true;
}

// The whole file decoded into floats, as the sound manager keeps a sound that does not stream.
bool decodeSoundAlone(const std::string& path, std::vector<float>& out) {
  SF_INFO info{};
  SNDFILE* f = sf_open(path.c_str(), SFM_READ, &info);
  if (!f) return false;
  out.resize(size_t(info.frames) * size_t(info.channels));
  sf_readf_float(f, out.data(), info.frames);
  sf_close(f);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video cannot start: %s\n", SDL_GetError());
    return 1;
  }
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("resource_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string imageList, soundList;
  std::vector<std::string> pictures, sounds;
  for (int i = 0; i < kBackgrounds + kItems; ++i) {
    const bool background = i < kBackgrounds;
    const uint32_t w = background ? 1024 : 32 + uint32_t(i * 37 % 64);
    const uint32_t h = background ? 768 : 32 + uint32_t(i * 53 % 64);
    const plat::Image img = makePicture(w, h, uint32_t(i + 1), !background);
    const std::string name = background ? "back" + std::to_string(i) + ".jpg" : "item" + std::to_string(i) + ".png";
    writeFile(dir / name, background ? tools::encodeJpeg(img, 90) : tools::encodePng(img, true));
    imageList += name + " 8888 8888\n";
    pictures.push_back(name);
  }
  for (int i = 0; i < kSounds; ++i) {
    const std::string name = "sound" + std::to_string(i) + ".ogg";
    if (!writeSound((dir / name).string(), i)) {
      std::fprintf(stderr, "libsndfile cannot write Ogg Vorbis\n");
      return 1;
    }
    soundList += name + " {Volume=1}\n";
    sounds.push_back(name);
  }
  writeFile(dir / "_images.list", std::vector<uint8_t>(imageList.begin(), imageList.end()));
  writeFile(dir / "_sounds.list", std::vector<uint8_t>(soundList.begin(), soundList.end()));

  int result = 0;
  {
    aApplication app;  // the graph server's window belongs to an application
    aGraphServer graph(1024, 768, false, true, "resource bench", 0, false, false);
    // What the batch takes for the given lists; counts what it loaded.
    size_t images = 0, loadedSounds = 0;
    int steps = 0;
    auto batch = [&](bool withImages, bool withSounds) {
      CResManager res;
      if (withImages) res.GetImageManager()->AddListToTask((dir / "_images.list").string(), "", "");
      if (withSounds) res.GetSoundManager()->AddListToTask((dir / "_sounds.list").string(), "", "~SFX~");
      steps = 0;
      const double t = seconds([&] {
        res.BeginLoading();
        while (!res.IsLoadingFinished()) {
          res.LoadStep();
          ++steps;
        }
        graph.device()->flush();
      });
      images = 0;
      for (const auto& entry : res.GetImageManager()->GetImages()) images += entry.second.hasTexture() ? 1 : 0;
      loadedSounds = res.GetSoundManager()->GetSoundCount();
      return t;
    };
    // Everything is kept, as the managers keep what they load.
    auto decodePictures = [&] {
      std::vector<std::vector<uint8_t>> pixels(pictures.size());
      for (size_t i = 0; i < pictures.size(); ++i) {
        aFile file((dir / pictures[i]).string());
        if (pictures[i].ends_with(".png")) decodePngAlone(file.data(), file.size(), pixels[i]);
        else decodeJpegAlone(file.data(), file.size(), pixels[i]);
      }
    };
    auto decodeSounds = [&] {
      std::vector<std::vector<float>> samples(sounds.size());
      for (size_t i = 0; i < sounds.size(); ++i) decodeSoundAlone((dir / sounds[i]).string(), samples[i]);
    };
    double ours = 1e30, theirs = 1e30, oursImages = 1e30, theirsImages = 1e30, oursSounds = 1e30, theirsSounds = 1e30;
    for (int r = 0; r < rounds; ++r) {
      oursImages = std::min(oursImages, batch(true, false));
      theirsImages = std::min(theirsImages, seconds(decodePictures));
      oursSounds = std::min(oursSounds, batch(false, true));
      theirsSounds = std::min(theirsSounds, seconds(decodeSounds));
      ours = std::min(ours, batch(true, true));
      theirs = std::min(theirs, seconds([&] {
                          decodePictures();
                          decodeSounds();
                        }));
    }
    std::printf("Batch: %d backgrounds 1024x768 (JPEG), %d PNG items, %d Ogg sounds of 1 s; best of %d rounds\n",
                kBackgrounds, kItems, kSounds, rounds);
    std::printf("  pictures alone: batch %.1f ms, libraries %.1f ms (ratio %.3f)\n", oursImages * 1000,
                theirsImages * 1000, oursImages / theirsImages);
    const double soundRatio = oursSounds / theirsSounds;
    std::printf("  sounds alone:   batch %.1f ms, libraries %.1f ms (ratio %.3f)%s\n", oursSounds * 1000,
                theirsSounds * 1000, soundRatio, soundRatio <= 1.15 ? "" : "  ABOVE the 1.15 aim");
    std::printf("  %-56s %8.1f ms  (%d steps, %zu images, %zu sounds)\n",
                "CResManager BeginLoading + LoadStep until finished", ours * 1000, steps, images, loadedSounds);
    std::printf("  %-56s %8.1f ms\n", "libpng + libjpeg + libsndfile alone", theirs * 1000);
    const double ratio = ours / theirs;
    std::printf("  Load time ratio (resource manager / libraries alone): %.3f%s\n", ratio,
                ratio <= 1.15 ? "" : "  ABOVE the 1.15 aim");
    if (ratio > 1.15 || soundRatio > 1.15) result = 2;
    if (images != pictures.size() || loadedSounds != sounds.size()) result = 1;
  }
  std::filesystem::remove_all(dir);
  SDL_Quit();
  return result;
}
