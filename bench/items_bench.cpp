// Item frame benchmark: a room's item manager with 300 items on picture objects (eight pictures of
// 24×24 to 96×72 with soft edges, spread over a 1024×768 room) runs whole frames: FrameMoveAll, the
// topmost item under a point that moves each frame (hit tests front to back through the draw order,
// with the pixel test), and RenderItems. The reference, in the same run, draws the same 300 pictures at
// the same places with aImage::draw alone. Prints both frame times and the ratio; exits with 2 when the
// item frame takes more than 1.3 times the pictures alone. Runs headless on SDL's offscreen video and
// dummy audio drivers unless the environment says otherwise.
//
//   bench_items [seconds per round, default 1] [rounds, default 3]
#include <SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "game/resources/ResManager.h"
#include "image_encoders.h"
#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"
#include "ox2k/gfx/a_imageManager.h"
#include "platform/allocator.h"
#include "reference_decoders.h"

namespace {
using namespace bench;

constexpr int kItems = 300;
constexpr int kPictures = 8;
constexpr const char* kRoom = "bench";

void writeText(const std::filesystem::path& path, const std::string& text) {
  writeFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

}  // namespace

int main(int argc, char** argv) {
  plat::configureAllocator();
  const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 1.0;
  const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  if (!startVideo()) return 1;
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("items_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);

  std::string imageList, objects;
  const uint32_t sizes[kPictures][2] = {{24, 24}, {32, 48}, {48, 32}, {40, 40}, {64, 48}, {56, 72}, {96, 72}, {72, 96}};
  for (int i = 0; i < kPictures; ++i) {
    const std::string name = "pic" + std::to_string(i);
    writeFile(dir / (name + ".png"), tools::encodePng(makePicture(sizes[i][0], sizes[i][1], uint32_t(i + 1), true), true));
    imageList += name + ".png 8888 8888\n";
  }
  uint32_t r = 4242;
  auto next = [&r] {
    r = r * 214013u + 2531011u;
    return (r >> 16) & 0x7FFF;
  };
  struct Placed {
    int picture;
    float x, y;
  };
  std::vector<Placed> placed;
  for (int i = 0; i < kItems; ++i) {
    const Placed p{int(next() % kPictures), float(next() % 928), float(next() % 672)};
    placed.push_back(p);
    objects += "[thing" + std::to_string(i) + "]\nClass = image\nImage = pic" + std::to_string(p.picture) +
               "\nX = " + std::to_string(int(p.x)) + "\nY = " + std::to_string(int(p.y)) + "\n";
  }
  writeText(dir / "_images.list", imageList);
  writeText(dir / "objects.ini", objects);

  int result = 0;
  {
    aApplication app;  // the graph server's window belongs to an application
    aGraphServer graph(1024, 768, false, true, "items bench", 0, false, false);
    CResManager res;
    res.GetImageManager()->AddListToTask((dir / "_images.list").string(), kRoom, "");
    res.GetImageManager()->LoadAllTasks();
    const std::string folder = dir.string() + "/";
    CSpyItemManager items;
    items.CreateItems(nullptr, kRoom, folder, folder, folder + "objects.ini", folder + "layouts.list");
    items.ResetAll();
    std::vector<aImage*> pictures;
    for (int i = 0; i < kPictures; ++i) pictures.push_back(res.GetImageManager()->GetImage("pic" + std::to_string(i), kRoom));
    if (items.GetItems().size() != size_t(kItems) ||
        std::count(pictures.begin(), pictures.end(), nullptr) != 0) {
      std::fprintf(stderr, "the items or pictures were not made (%zu items of %d)\n", items.GetItems().size(), kItems);
      result = 1;
    }

    auto finish = [&] {
      graph.endScene();
      std::vector<uint32_t> px;
      graph.device()->readPixels({0, 0, 1, 1}, px);
    };
    int tick = 0;
    size_t hits = 0;
    auto itemFrame = [&] {
      ++tick;
      items.FrameMoveAll(1.0f / 60.0f);
      // The point circles the room; the topmost item under it is the last one hit in draw order.
      const int x = 512 + int(400 * std::cos(tick * 0.05)), y = 384 + int(300 * std::sin(tick * 0.07));
      const auto& order = items.GetDrawOrder();
      for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->HitTest(x, y)) {
          ++hits;
          break;
        }
      if (!graph.beginScene()) return;
      items.RenderItems(1.0f);
      finish();
    };
    auto imageFrame = [&] {
      if (!graph.beginScene()) return;
      for (const Placed& p : placed) pictures[size_t(p.picture)]->draw(p.x, p.y);
      finish();
    };
    double ours = 0, theirs = 0;
    if (result == 0) {
      for (int i = 0; i < rounds; ++i) {
        ours = std::max(ours, measureFps(itemFrame, seconds));
        theirs = std::max(theirs, measureFps(imageFrame, seconds));
      }
      std::printf("Item frame: %d items on %d pictures, 1024x768; best of %d rounds of %.1f s\n", kItems, kPictures,
                  rounds, seconds);
      std::printf("  %-58s %8.3f ms  (%zu hits)\n", "CSpyItemManager FrameMoveAll + topmost hit + RenderItems",
                  1000.0 / ours, hits);
      std::printf("  %-58s %8.3f ms\n", "aImage::draw of the same pictures alone", 1000.0 / theirs);
      const double ratio = theirs / ours;
      std::printf("  Frame time ratio (item manager / pictures alone): %.3f%s\n", ratio,
                  ratio <= 1.3 ? "" : "  ABOVE the 1.3 aim");
      if (ratio > 1.3) result = 2;
    }
  }
  std::filesystem::remove_all(dir);
  SDL_Quit();
  return result;
}
