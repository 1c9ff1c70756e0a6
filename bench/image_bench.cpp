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
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_imageManager.h"

namespace {

constexpr int kBackgrounds = 4;
constexpr int kItems = 100;

// A picture with gradients, shapes and fixed-seed noise, so that it compresses like a drawn one.
plat::Image makePicture(uint32_t w, uint32_t h, uint32_t seed, bool alpha) {
  plat::Image img{w, h, std::vector<uint32_t>(size_t(w) * h)};
  uint32_t x0 = seed;
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) {
      x0 = x0 * 214013u + 2531011u;
      const int n = int(x0 >> 16 & 0xF);
      const float fx = float(x) / float(w), fy = float(y) / float(h);
      const int r = int(200 * fx) + n, g = int(180 * fy) + n, b = int(120 + 100 * std::sin(fx * 9 + fy * 5));
      const float d = std::hypot(fx - 0.5f, fy - 0.5f);
      const int a = alpha ? std::clamp(int(255 * (1.0f - d * 2.0f)) * 2, 0, 255) : 255;
      img.pixels[size_t(y) * w + x] = uint32_t(a) << 24 | uint32_t(std::clamp(r, 0, 255)) << 16 |
                                      uint32_t(std::clamp(g, 0, 255)) << 8 | uint32_t(std::clamp(b, 0, 255));
    }
  return img;
}

void writeFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// The reference decoders: libpng's simplified reader and libjpeg's, into 32-bit BGRA pixels.
bool decodePngAlone(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data, size)) return false;
  image.format = PNG_FORMAT_BGRA;
  out.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, out.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool decodeJpegAlone(const uint8_t* data, size_t size, std::vector<uint8_t>& out) {
  jpeg_decompress_struct c;
  jpeg_error_mgr err;
  c.err = jpeg_std_error(&err);
  jpeg_create_decompress(&c);
  jpeg_mem_src(&c, data, static_cast<unsigned long>(size));
  jpeg_read_header(&c, TRUE);
  c.out_color_space = JCS_RGB;
  jpeg_start_decompress(&c);
  const size_t w = c.output_width;
  out.resize(w * c.output_height * 4);
  std::vector<uint8_t> row(w * 3);
  while (c.output_scanline < c.output_height) {
    uint8_t* dst = out.data() + size_t(c.output_scanline) * w * 4;
    JSAMPROW rows[1] = {row.data()};
    jpeg_read_scanlines(&c, rows, 1);
    for (size_t x = 0; x < w; ++x) {
      dst[x * 4] = row[x * 3 + 2];
      dst[x * 4 + 1] = row[x * 3 + 1];
      dst[x * 4 + 2] = row[x * 3];
      dst[x * 4 + 3] = 0xFF;
    }
  }
  jpeg_finish_decompress(&c);
  jpeg_destroy_decompress(&c);
  return true;
}

double seconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main(int argc, char** argv) {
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
