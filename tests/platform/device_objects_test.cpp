// The sprite and font objects made on a device, and the device's count of render-state calls.
#include <cstring>

#include "device_fixture.h"
#include "platform/builtin_font.h"
#include "platform/gl_font.h"

namespace plat_test {
namespace {

using plat::Rect;

TEST_F(DeviceTest, SpriteBeginsOnceAndDrawsThroughTheBatch) {
  plat::Result r = plat::E_FAIL;
  EXPECT_EQ(plat::Sprite::create(nullptr, &r), nullptr);
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
  auto sprite = plat::Sprite::create(device.get(), &r);
  ASSERT_TRUE(sprite);
  EXPECT_EQ(r, plat::D3D_OK);
  EXPECT_EQ(sprite->end(), plat::D3DERR_INVALIDCALL);
  ASSERT_EQ(sprite->begin(), plat::D3D_OK);
  EXPECT_EQ(sprite->begin(), plat::D3DERR_INVALIDCALL);
  EXPECT_TRUE(sprite->begun());
  auto t = solidTexture(0xFF00FF00);
  plat::SpriteDraw d;
  d.texture = t.get();
  d.x = 3;
  d.y = 4;
  EXPECT_EQ(sprite->draw(d), plat::D3D_OK);
  d.texture = nullptr;
  EXPECT_EQ(sprite->draw(d), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(sprite->end(), plat::D3D_OK);
  EXPECT_FALSE(sprite->begun());
  EXPECT_EQ(pixel(3, 4), 0xFF00FF00u);
}

TEST_F(DeviceTest, FontScaleFollowsTheDescribedHeight) {
  struct Case {
    int32_t height;
    int scale;
  };
  const Case cases[] = {{0, 1}, {-8, 1}, {-11, 1}, {-12, 2}, {-15, 2}, {16, 2}, {-24, 3}, {3, 1}};
  for (const Case& c : cases) {
    plat::LogFont desc;
    desc.height = c.height;
    auto font = plat::Font::create(device.get(), desc);
    ASSERT_TRUE(font);
    EXPECT_EQ(font->scale(), c.scale) << c.height;
  }
  plat::LogFont unterminated;
  std::memset(unterminated.faceName, 'A', sizeof unterminated.faceName);
  plat::Result r = plat::D3D_OK;
  EXPECT_EQ(plat::Font::create(device.get(), unterminated, &r), nullptr);
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(plat::Font::create(nullptr, plat::LogFont(), &r), nullptr);
}

// The bounding box of the pixels that are not black.
Rect inkBox(const std::vector<uint32_t>& frame) {
  int l = DeviceTest::kWidth, t = DeviceTest::kHeight, r = -1, b = -1;
  for (int y = 0; y < DeviceTest::kHeight; ++y)
    for (int x = 0; x < DeviceTest::kWidth; ++x)
      if (frame[size_t(y * DeviceTest::kWidth + x)] != 0xFF000000u) {
        l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
      }
  return r < 0 ? Rect{} : Rect{l, t, r - l + 1, b - t + 1};
}

TEST_F(DeviceTest, FontAlignsAndClipsToItsRectangle) {
  plat::LogFont desc;
  desc.height = 8;
  auto font = plat::Font::create(device.get(), desc);
  ASSERT_TRUE(font);
  // "H" is a full-height glyph: its ink is the 5 × 7 glyph box at the cell's top-left.
  struct Case {
    uint32_t format;
    Rect box;
    Rect ink;
  };
  const Case cases[] = {
      {plat::DT_LEFT, {4, 2, 30, 20}, {4, 2, 5, 7}},
      {plat::DT_RIGHT, {4, 2, 30, 20}, {28, 2, 5, 7}},
      {plat::DT_CENTER | plat::DT_VCENTER, {4, 2, 30, 20}, {16, 8, 5, 7}},
      {plat::DT_BOTTOM, {4, 2, 30, 20}, {4, 14, 5, 7}},
      {plat::DT_LEFT, {4, 2, 3, 4}, {4, 2, 3, 4}},                    // clipped to the rectangle
      {plat::DT_NOCLIP, {4, 2, 3, 4}, {4, 2, 5, 7}},                  // not clipped
  };
  for (const Case& c : cases) {
    device->clear(0xFF000000);
    Rect box = c.box;
    EXPECT_EQ(font->drawText("H", box, c.format, 0xFFFFFFFF), 8);
    device->flush();
    EXPECT_EQ(inkBox(readAll()), c.ink) << c.format;
    EXPECT_EQ(device->viewport(), (Rect{0, 0, kWidth, kHeight}));  // put back
  }
  Rect measure{5, 5, 0, 0};
  EXPECT_EQ(font->drawText("ab\nc", measure, plat::DT_CALCRECT, 0xFFFFFFFF), 16);
  EXPECT_EQ(measure, (Rect{5, 5, 12, 16}));
  Rect empty{0, 0, 10, 10};
  EXPECT_EQ(font->drawText("", empty, 0, 0xFFFFFFFF), 0);
  // Within a narrower device viewport the text is clipped to both.
  device->clear(0xFF000000);
  device->setViewport({0, 0, 6, 48});
  Rect box{4, 2, 30, 20};
  font->drawText("H", box, 0, 0xFFFFFFFF);
  device->flush();
  EXPECT_EQ(inkBox(readAll()), (Rect{4, 2, 2, 7}));
  EXPECT_EQ(device->viewport(), (Rect{0, 0, 6, 48}));
}

TEST_F(DeviceTest, ManyDrawsInOneFrameKeepTheirOrder) {
  // More vertex data than the device's buffers first hold, in long batches and in short ones (every
  // texture change draws what is batched), with primitives between: the last draw on a pixel shows.
  auto red = solidTexture(0xFFFF0000);
  auto green = solidTexture(0xFF00FF00);
  device->clear(0xFF000000);
  const int pixels = kWidth * kHeight;
  for (int round = 0; round < 8; ++round)
    for (int i = 0; i < pixels; ++i) {
      const float x = float(i % kWidth), y = float(i / kWidth);
      if (round % 2 == 0) sprite(*red, x, y);  // one long batch per round
      else sprite((i % 2) ? *red : *green, x, y);  // a batch per draw
    }
  // Last round: green on even pixels, red on odd ones; then a filled row and a line across it.
  fillRect(0, 10, kWidth, 1, 0xFF0000FF);
  const plat::Vertex line[2] = {{0, 20, 0xFFFFFFFF}, {kWidth - 1, 20, 0xFFFFFFFF}};
  device->drawPrimitive(plat::PrimitiveType::LineList, line, 2);
  const std::vector<uint32_t> frame = readAll();
  for (int i = 0; i < pixels; ++i) {
    const int y = i / kWidth;
    const uint32_t want = y == 10 ? 0xFF0000FFu : y == 20 ? 0xFFFFFFFFu : (i % 2) ? 0xFFFF0000u : 0xFF00FF00u;
    ASSERT_EQ(hex(frame[size_t(i)]), hex(want)) << i;
  }
}

TEST_F(DeviceTest, StateCallsCountEveryCall) {
  const plat::StateCalls start = device->stateCalls();
  device->setBlendMode(plat::BlendMode::Alpha);  // unchanged, still counted
  device->setBlendMode(plat::BlendMode::Additive);
  device->setColorOp(plat::ColorOp::Add);
  device->setFilter(plat::Filter::Point);
  device->setViewport({0, 0, 2, 2});
  device->setViewport({0, 0, 200, 2});  // refused, counted
  const plat::StateCalls now = device->stateCalls();
  EXPECT_EQ(now.blendMode - start.blendMode, 2u);
  EXPECT_EQ(now.colorOp - start.colorOp, 1u);
  EXPECT_EQ(now.filter - start.filter, 1u);
  EXPECT_EQ(now.viewport - start.viewport, 2u);
}

}  // namespace
}  // namespace plat_test
