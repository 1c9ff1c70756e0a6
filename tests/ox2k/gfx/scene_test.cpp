// Scenes, the blend-mode word and its state filtering, texture filter, viewport, colour factor, the
// frame-rate text and measurement, the cursor hook, screenshots and back-buffer captures.
#include <filesystem>

#include "graph_fixture.h"
#include "ox2k/gfx/a_image.h"
#include "platform/clock.h"
#include "platform/image_codecs.h"

namespace gfx_test {
namespace {

using testing_support::TempDir;

TEST_F(GraphTest, ScenesPairUp) {
  make();
  graph->endScene();
  EXPECT_TRUE(log->hasLine("aGraphServer::endScene() - scene not started"));
  ASSERT_TRUE(graph->beginScene());
  EXPECT_TRUE(graph->isSceneStarted());
  EXPECT_FALSE(graph->beginScene());
  EXPECT_TRUE(log->hasLine("aGraphServer::beginScene() - previous scene not finished"));
  EXPECT_TRUE(graph->isSceneStarted());
  graph->endScene();
  EXPECT_FALSE(graph->isSceneStarted());
  EXPECT_FALSE(graph->device()->inScene());
  EXPECT_FALSE(graph->sprite()->begun());
  ASSERT_TRUE(graph->beginScene());
  graph->endScene();
}

TEST_F(GraphTest, SceneStartClearsToTheClearColourUnlessItIsZero) {
  make();
  auto white = solid(0xFFFFFFFF);
  graph->setClearColor(0xFF336699);
  ASSERT_TRUE(graph->beginScene());
  EXPECT_EQ(pixel(0, 0), 0xFF336699u);
  draw(*white, 0, 0, 0xFFFFFFFF, kWidth, kHeight);
  graph->endScene();
  graph->setClearColor(0);
  ASSERT_TRUE(graph->beginScene());
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);  // the last frame stays
  graph->endScene();

  // A viewport set between scenes does not limit the clear, and is the scene's viewport.
  graph->setClearColor(0xFF000000);
  graph->setViewport(aRect(1, 1, 2, 2));
  ASSERT_TRUE(graph->beginScene());
  EXPECT_EQ(pixel(40, 40), 0xFF000000u);
  EXPECT_EQ(graph->viewport(), aRect(1, 1, 2, 2));
  EXPECT_EQ(graph->device()->viewport(), (plat::Rect{1, 1, 2, 2}));
  graph->endScene();
  EXPECT_EQ(graph->viewport(), aRect(0, 0, kWidth, kHeight));
}

TEST_F(GraphTest, BlendWordsDrawTheirColourOperationAndBlending) {
  make();
  graph->setClearColor(0xFF204060);
  auto tex = solid(0xFF804020);
  const uint32_t col = 0xFF40A010;
  struct Case {
    int32_t word;
    uint32_t color;
    uint32_t want;
  };
  const Case cases[] = {
      {0x000, col, 0xFF202802},         // texture × colour
      {0x100, col, 0xFFC0E030},         // texture + colour
      {0x200, col, 0xFF400010},         // texture − colour
      {0x300, col, 0xFF006000},         // colour − texture
      {0x400, col, 0xFF40A010},         // colour alone
      {0x001, col, 0xFF406862},         // additive: background + texture × colour
      {0x101, col, 0xFFE0FF90},         // additive with texture + colour, saturated
      {0x000, 0x8040A010, 0xFF203431},  // half alpha over the background
      {0x10000, col, 0xFF202802},       // bits outside both fields change nothing
      {0x002, col, 0xFF202802},         // no such blending: alpha blending stays
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(graph->beginScene());
    graph->setBlendMode(c.word);
    draw(*tex, 4, 4, c.color);
    graph->endScene();
    EXPECT_TRUE(near(pixel(4, 4), c.want)) << std::hex << c.word << ": " << hex(pixel(4, 4)) << " want " << hex(c.want);
    EXPECT_EQ(pixel(5, 4), 0xFF204060u);
  }
}

TEST_F(GraphTest, BlendWordChangesAreFiltered) {
  make();
  ASSERT_TRUE(graph->beginScene());
  plat::Device& d = *graph->device();
  plat::StateCalls before = d.stateCalls();
  auto sent = [&](uint64_t blend, uint64_t colorOp) {
    const plat::StateCalls now = d.stateCalls();
    EXPECT_EQ(now.blendMode - before.blendMode, blend);
    EXPECT_EQ(now.colorOp - before.colorOp, colorOp);
    before = now;
  };
  graph->setBlendMode(0x101);  // both fields change
  sent(1, 1);
  EXPECT_EQ(d.blendMode(), plat::BlendMode::Additive);
  EXPECT_EQ(d.colorOp(), plat::ColorOp::Add);
  graph->setBlendMode(0x101);  // the same word: nothing
  sent(0, 0);
  graph->setBlendMode(0x100);  // only the blending
  sent(1, 0);
  EXPECT_EQ(d.blendMode(), plat::BlendMode::Alpha);
  graph->setBlendMode(0x10100);  // other bits: stored, nothing sent
  sent(0, 0);
  EXPECT_EQ(graph->blendMode(), 0x10100);

  graph->setBlendMode(0x001);  // both fields differ from 0x10100
  sent(1, 1);
  EXPECT_EQ(d.colorOp(), plat::ColorOp::Modulate);
  graph->setBlendMode(0x002);  // stored, the additive factors stay
  sent(0, 0);
  EXPECT_EQ(graph->blendMode(), 2);
  EXPECT_EQ(d.blendMode(), plat::BlendMode::Additive);
  graph->setBlendMode(0x000);  // measured against 2: the alpha factors go
  sent(1, 0);
  EXPECT_EQ(d.blendMode(), plat::BlendMode::Alpha);
  graph->setBlendMode(0x500);  // no such operation: stored, nothing sent
  sent(0, 0);
  EXPECT_EQ(d.colorOp(), plat::ColorOp::Modulate);
  graph->endScene();
}

TEST_F(GraphTest, SceneStartPutsTheStatesBack) {
  make();
  auto tex = solid(0xFF804020);
  ASSERT_TRUE(graph->beginScene());
  graph->setBlendMode(aBlendMode::ColorFill | aBlendMode::Additive);
  graph->setTextureFilter(false);
  graph->setColorFactor(0.5f, 0.5f, 0.5f, 0.5f);
  graph->endScene();
  const plat::StateCalls before = graph->device()->stateCalls();
  ASSERT_TRUE(graph->beginScene());
  const plat::StateCalls after = graph->device()->stateCalls();
  EXPECT_EQ(after.blendMode - before.blendMode, 1u);  // sent whatever the device had
  EXPECT_EQ(after.filter - before.filter, 1u);
  EXPECT_EQ(graph->blendMode(), 0);
  EXPECT_TRUE(graph->isLinearFilter());
  EXPECT_EQ(graph->device()->filter(), plat::Filter::Linear);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(graph->colorFactor()[i], 255);
  // Word 0 draws texture × colour again, though the last scene ended with the fill operation.
  EXPECT_EQ(graph->device()->colorOp(), plat::ColorOp::Modulate);
  draw(*tex, 0, 0, 0xFF40A010);
  graph->endScene();
  EXPECT_TRUE(near(pixel(0, 0), 0xFF202802)) << hex(pixel(0, 0));
}

TEST_F(GraphTest, TextureFilterIsCached) {
  make();
  auto checker = solid(0xFFFFFFFF, 2, 1);
  {
    plat::Texture::Locked l;
    ASSERT_EQ(checker->lock(l), plat::D3D_OK);
    plat::argbToPixel(plat::D3DFMT_A8R8G8B8, 0xFF000000, l.bits);
    checker->unlock();
  }
  ASSERT_TRUE(graph->beginScene());
  plat::Device& d = *graph->device();
  const uint64_t start = d.stateCalls().filter;
  graph->setTextureFilter(true);
  EXPECT_EQ(d.stateCalls().filter, start);
  graph->setTextureFilter(false);
  graph->setTextureFilter(false);
  EXPECT_EQ(d.stateCalls().filter, start + 1);
  EXPECT_EQ(d.filter(), plat::Filter::Point);
  draw(*checker, 0, 0, 0xFFFFFFFF, 8, 1);  // point: black then white, no blend between
  graph->setTextureFilter(true);
  draw(*checker, 0, 2, 0xFFFFFFFF, 8, 1);
  graph->endScene();
  const std::vector<uint32_t> point = read({0, 0, 16, 1});
  const std::vector<uint32_t> linear = read({0, 2, 16, 1});
  for (int x = 0; x < 16; ++x) EXPECT_EQ(point[size_t(x)], x < 8 ? 0xFF000000u : 0xFFFFFFFFu) << x;
  EXPECT_TRUE(near(linear[8], 0xFF808080, 40)) << hex(linear[8]);
}

TEST_F(GraphTest, ViewportClipsAndKeepsTheCallersRectangle) {
  make();
  auto white = solid(0xFFFFFFFF);
  struct Case {
    aRect viewport;
    plat::Rect clip;
  };
  const Case cases[] = {
      {aRect(10, 8, 6, 4), {10, 8, 6, 4}},
      {aRect(-5, -3, 10, 10), {0, 0, 5, 7}},      // reaches off the top left: its on-screen part
      {aRect(60, 40, 20, 20), {60, 40, 4, 8}},    // and off the bottom right
      {aRect(100, 100, 5, 5), {64, 48, 0, 0}},    // wholly off screen: nothing drawn
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(graph->beginScene());
    graph->setViewport(c.viewport);
    EXPECT_EQ(graph->viewport(), c.viewport);
    EXPECT_EQ(graph->device()->viewport(), c.clip);
    draw(*white, 0, 0, 0xFFFFFFFF, kWidth, kHeight);
    graph->endScene();
    const std::vector<uint32_t> all = read({0, 0, kWidth, kHeight});
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.clip.x && x < c.clip.x + c.clip.width && y >= c.clip.y &&
                            y < c.clip.y + c.clip.height;
        ASSERT_EQ(all[size_t(y * kWidth + x)], inside ? 0xFFFFFFFFu : 0xFF000000u) << x << "," << y;
      }
  }
}

TEST_F(GraphTest, ColourFactorTruncates) {
  make();
  graph->setColorFactor(0.5f, 1.0f, 0.25f, 0.999f);
  const int32_t* f = graph->colorFactor();
  EXPECT_EQ(f[0], 254);  // alpha
  EXPECT_EQ(f[1], 127);  // red
  EXPECT_EQ(f[2], 255);  // green
  EXPECT_EQ(f[3], 63);   // blue
  ASSERT_TRUE(graph->beginScene());
  EXPECT_EQ(graph->colorFactor()[1], 255);
  graph->setColorFactor(0, 0, 0, 0);
  graph->endScene();
  EXPECT_EQ(graph->colorFactor()[0], 255);
}

TEST_F(GraphTest, FrameRateIsMeasuredAndShownInItsColour) {
  EXPECT_EQ(aGraphServer::fpsTextColor(29.9f), 0xFFFF0000u);
  EXPECT_EQ(aGraphServer::fpsTextColor(30.0f), 0xFFFFFFFFu);

  plat::useManualClock(true);
  make();
  graph->setShowFps(true);
  graph->setFpsPosition(2, 3);
  auto frame = [&](uint64_t ns) {
    ASSERT_TRUE(graph->beginScene());
    graph->endScene();
    plat::advanceManualClock(ns);
  };
  auto textColours = [&](bool& red, bool& white) {
    red = white = false;
    for (uint32_t p : read({2, 3, 50, 16})) {
      red |= p == 0xFFFF0000u;
      white |= p == 0xFFFFFFFFu;
    }
  };
  // 1/8 s per frame: after three frames past the first, 0.375 s have passed: 8 frames per second.
  for (int i = 0; i < 4; ++i) frame(125000000);
  EXPECT_EQ(graph->fps(), 8.0f);
  EXPECT_EQ(graph->fpsSamples(), 1);
  bool red = false, white = false;
  textColours(red, white);
  EXPECT_TRUE(red);
  EXPECT_FALSE(white);
  // Then 1/32 s per frame: the second measurement still holds one 1/8 s step, the third is 32 frames
  // per second, drawn in white from the next frame on.
  for (int i = 0; i < 100 && graph->fpsSamples() < 3; ++i) frame(31250000);
  EXPECT_EQ(graph->fpsSamples(), 3);
  EXPECT_EQ(graph->fps(), 32.0f);
  frame(31250000);
  textColours(red, white);
  EXPECT_TRUE(white);
  EXPECT_FALSE(red);
  const float average = graph->fpsSum() / float(graph->fpsSamples());
  graph.reset();
  plat::useManualClock(false);
  char line[64];
  std::snprintf(line, sizeof line, "aGraphServer. Average fps %4.1f", double(average));
  EXPECT_TRUE(log->hasLine(line)) << line;
  EXPECT_EQ(std::string(line), "aGraphServer. Average fps 20.8");  // (8 + 22.4 + 32) / 3

  // Hidden text draws nothing.
  make();
  ASSERT_TRUE(graph->beginScene());
  graph->endScene();
  textColours(red, white);
  EXPECT_FALSE(red || white);
}

TEST_F(GraphTest, CursorHookDrawsAtTheEndOfTheSceneAndAdvances) {
  plat::useManualClock(true);
  make();
  auto white = solid(0xFFFFFFFF);
  bool shown = false;
  int draws = 0;
  std::vector<float> steps;
  aGraphServer::CursorHook hook;
  hook.shown = [&] { return shown; };
  hook.draw = [&] {
    ++draws;
    draw(*white, 30, 20);
  };
  hook.advance = [&](float dt) { steps.push_back(dt); };
  graph->setCursorHook(hook);
  ASSERT_TRUE(graph->beginScene());
  graph->endScene();
  plat::advanceManualClock(50000000);
  EXPECT_EQ(draws, 0);
  EXPECT_EQ(pixel(30, 20), 0xFF000000u);
  shown = true;
  ASSERT_TRUE(graph->beginScene());
  graph->setViewport(aRect(0, 0, 1, 1));  // the cursor is drawn over the whole screen
  graph->setBlendMode(aBlendMode::ColorFill);
  graph->endScene();
  plat::useManualClock(false);
  EXPECT_EQ(draws, 1);
  EXPECT_EQ(pixel(30, 20), 0xFFFFFFFFu);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_FLOAT_EQ(steps[0], 0.05f);
}

TEST_F(GraphTest, ScreenshotsTakeTheFirstFreeNumber) {
  make();
  auto red = solid(0xFFFF0000);
  ASSERT_TRUE(graph->beginScene());
  draw(*red, 3, 2, 0xFFFFFFFF, 2, 1);
  graph->endScene();

  TempDir dir;
  const std::string folder = dir.path() + "shots/";
  EXPECT_TRUE(graph->saveScreenshot(folder, "ScreenShot"));  // the folder is made
  EXPECT_TRUE(log->hasLine("Screenshot saved: " + dir.path() + "shots/ScreenShot000.bmp")) << log->text();
  std::filesystem::rename(folder + "ScreenShot000.bmp", folder + "ScreenShot002.bmp");
  testing_support::writeFile(folder + "ScreenShot000.bmp", "x");
  EXPECT_TRUE(graph->saveScreenshot(folder, "ScreenShot"));
  EXPECT_TRUE(std::filesystem::exists(folder + "ScreenShot001.bmp"));
  EXPECT_TRUE(graph->saveScreenshot(folder, "ScreenShot"));
  EXPECT_TRUE(std::filesystem::exists(folder + "ScreenShot003.bmp"));

  // The file holds the last frame at the game size.
  const std::string bytes = testing_support::readFile(folder + "ScreenShot001.bmp");
  plat::Image image;
  ASSERT_TRUE(plat::decodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), image));
  ASSERT_EQ(image.width, kWidth);
  ASSERT_EQ(image.height, kHeight);
  for (int x = 0; x < 6; ++x)
    EXPECT_EQ(image.pixels[size_t(2 * kWidth + x)], x == 3 || x == 4 ? 0xFFFF0000u : 0xFF000000u) << x;

  // A folder that cannot be made: logged, nothing else.
  testing_support::writeFile(dir.file("file"), "x");
  EXPECT_FALSE(graph->saveScreenshot(dir.file("file") + "/sub/", "Shot"));
  EXPECT_TRUE(log->hasLine("Screenshot save failed: " + dir.file("file") + "/sub/Shot000.bmp")) << log->text();

  // A folder that cannot be looked into (a link loop) ends the search at once.
  std::filesystem::create_directory_symlink(dir.file("loop"), dir.file("loop"));
  EXPECT_FALSE(graph->saveScreenshot(dir.file("loop") + "/", "Shot"));
  EXPECT_TRUE(log->hasLine("Screenshot save failed: " + dir.file("loop") + "/Shot000.bmp")) << log->text();
}

TEST_F(GraphTest, ScreenshotNumbersGrowPastThreeDigits) {
  make();
  TempDir dir;
  for (int n = 0; n < 1000; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "S%03d.bmp", n);
    testing_support::writeFile(dir.file(name), "");
  }
  EXPECT_TRUE(graph->saveScreenshot(dir.path(), "S"));
  EXPECT_TRUE(std::filesystem::exists(dir.file("S1000.bmp")));
}

TEST_F(GraphTest, GrabCopiesTheBackBuffer) {
  make();
  auto red = solid(0x80FF0000);
  graph->setClearColor(0xFF0000FF);
  ASSERT_TRUE(graph->beginScene());
  graph->setBlendMode(aBlendMode::ColorFill);
  draw(*red, 2, 3, 0xFF00FF00, 3, 1);
  aImage during;
  graph->grabBackBuffer(during);  // what has been drawn so far
  graph->endScene();
  ASSERT_TRUE(during.hasTexture());
  EXPECT_TRUE(near(during.getPixel(2, 3), 0xFF00807F)) << hex(during.getPixel(2, 3));

  aImage image;
  aImage other = image;  // shares the empty data: the grab must not write into it
  graph->grabBackBuffer(image);
  ASSERT_TRUE(image.hasTexture());
  EXPECT_FALSE(other.hasTexture());
  EXPECT_EQ(image.getFormat(), plat::D3DFMT_A8R8G8B8);
  EXPECT_EQ(image.getTexture()->format(), plat::D3DFMT_A8R8G8B8);
  EXPECT_EQ(image.getWidth(), kWidth);
  EXPECT_EQ(image.getHeight(), kHeight);
  // Half-transparent green over blue, with an opaque alpha byte.
  EXPECT_TRUE(near(image.getPixel(2, 3), 0xFF00807F)) << hex(image.getPixel(2, 3));
  EXPECT_EQ(image.getPixel(0, 0), 0xFF0000FFu);

  aImage kept = image;  // a grab into a shared image leaves the other handle's picture alone
  const aRect area(2, 3, 4, 2);
  graph->grabBackBuffer(image, &area);
  ASSERT_TRUE(image.hasTexture());
  EXPECT_EQ(image.getWidth(), 4u);
  EXPECT_EQ(image.getHeight(), 2u);
  EXPECT_TRUE(near(image.getPixel(2, 0), 0xFF00807F));
  EXPECT_EQ(image.getPixel(3, 0), 0xFF0000FFu);
  EXPECT_EQ(image.getPixel(0, 1), 0xFF0000FFu);
  EXPECT_EQ(kept.getWidth(), kWidth);

  const aRect outside(60, 40, 10, 10);
  plat::Texture* before = image.getTexture();
  graph->grabBackBuffer(image, &outside);
  EXPECT_EQ(image.getTexture(), before);

  // An area of height 0 gives the image made anew without pixels: it draws nothing and reads 0.
  const aRect flat(0, 0, 10, 0);
  graph->grabBackBuffer(image, &flat);
  EXPECT_FALSE(image.hasTexture());
  EXPECT_NE(image.getData(), nullptr);
  EXPECT_EQ(image.getWidth(), 10u);
  EXPECT_EQ(image.getHeight(), 0u);
  EXPECT_EQ(image.getPixel(0, 0), 0u);
  EXPECT_FALSE(log->contains("load failed"));
}

}  // namespace
}  // namespace gfx_test
