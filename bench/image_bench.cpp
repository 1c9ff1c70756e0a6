// Image loading benchmark: demo-sized pictures (four 1024×768 backgrounds and 100 small items, half PNG,
// half JPEG) written to a temporary folder with an image list, then loaded through aImageManager (file
// layer, decoders, A8R8G8B8 textures uploaded to the device) and, as the reference, read from the same
// files and decoded with libpng and libjpeg alone into 32-bit pixels. Prints both times and the ratio;
// exits with 2 when loading through the manager takes more than 1.15 times the reference. Runs headless
// on SDL's offscreen driver unless SDL_VIDEODRIVER says otherwise.
//
//   bench_image [rounds, default 10]
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <jpeglib.h>

#include "image_encoders.h"
#include "reference_decoders.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"
#include "platform/allocator.h"

namespace {
using namespace bench;

constexpr int kBackgrounds = 4;
constexpr int kItems = 100;

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video cannot start: %s\n", SDL_GetError());
    return 1;
  }
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("image_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::string list;
  std::vector<std::string> names;
  for (int i = 0; i < kBackgrounds + kItems; ++i) {
    const bool background = i < kBackgrounds, png = i % 2 == 0;
    const uint32_t w = background ? 1024 : 48 + uint32_t(i * 37 % 96), h = background ? 768 : 48 + uint32_t(i * 53 % 96);
    const plat::Image img = makePicture(w, h, uint32_t(i + 1), png && !background);
    const std::string name = (background ? "back" : "item") + std::to_string(i) + (png ? ".png" : ".jpg");
    writeFile(dir / name, png ? tools::encodePng(img, !background) : tools::encodeJpeg(img, 90));
    list += name + " 8888 8888\n";
    names.push_back(name);
  }
  writeFile(dir / "bench.list", std::vector<uint8_t>(list.begin(), list.end()));

  int result = 0;
  {
    aApplication app;  // the graph server's window belongs to an application
    aGraphServer graph(1024, 768, false, true, "image bench", 0, false, false);
    const std::string listPath = (dir / "bench.list").string();
    double ours = 1e30, theirs = 1e30;
    size_t loaded = 0;
    for (int r = 0; r < rounds; ++r) {
      {
        aImageManager images;
        ours = std::min(ours, seconds([&] {
                          images.LoadList(listPath, "bench");
                          graph.device()->flush();
                        }));
        loaded = 0;
        for (const auto& entry : images.GetImages()) loaded += entry.second.hasTexture() ? 1 : 0;
      }
      theirs = std::min(theirs, seconds([&] {
                          // Every picture is kept, as the manager keeps its images.
                          std::vector<std::vector<uint8_t>> pictures(names.size());
                          for (size_t i = 0; i < names.size(); ++i) {
                            aFile file((dir / names[i]).string());
                            if (names[i].ends_with(".png")) decodePngAlone(file.data(), file.size(), pictures[i]);
                            else decodeJpegAlone(file.data(), file.size(), pictures[i]);
                          }
                        }));
    }
    std::printf("Pictures: %d backgrounds 1024x768 and %d items, half PNG, half JPEG; best of %d rounds\n",
                kBackgrounds, kItems, rounds);
    std::printf("  %-52s %8.1f ms  (%zu images with texture)\n", "aImageManager (decode + A8R8G8B8 textures)",
                ours * 1000, loaded);
    std::printf("  %-52s %8.1f ms\n", "libpng + libjpeg alone (decode to 32 bits)", theirs * 1000);
    const double ratio = ours / theirs;
    std::printf("  Load time ratio (image manager / libraries alone): %.3f%s\n", ratio,
                ratio <= 1.15 ? "" : "  ABOVE the 1.15 aim");
    if (ratio > 1.15) result = 2;
    if (loaded != names.size()) result = 1;
  }
  std::filesystem::remove_all(dir);
  SDL_Quit();
  return result;
}
