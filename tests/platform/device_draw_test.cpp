// Drawing through the device, checked pixel by pixel on the read-back render target.
#include <cmath>
#include <numbers>

#include "device_fixture.h"
#include "platform/builtin_font.h"

namespace plat_test {
namespace {

using plat::BlendMode;
using plat::ColorOp;
using plat::Filter;
using plat::PrimitiveType;
using plat::Rect;
using plat::Vertex;

// Opaque black in the 0xAARRGGBB order used throughout.
constexpr uint32_t kBlack = 0xFF000000;

// A 4×3 picture with a different colour in every texel.
std::vector<uint32_t> pattern4x3() {
  std::vector<uint32_t> p;
  // Red is 10 + 20i, green 250 − 20i and blue 7i for i = 0..11. Texel 0 is (10, 250, 0) and texel
  // 11 is (230, 30, 77).
  for (uint32_t i = 0; i < 12; ++i) p.push_back(0xFF000000u | (i * 20 + 10) << 16 | (250 - i * 20) << 8 | (i * 7));
  return p;
}

// Checks that the area starting at (x0, y0) shows the expected pixels and that the rest of the
// target is the background colour.
void expectArea(const std::vector<uint32_t>& frame, int x0, int y0, int w, int h, const std::vector<uint32_t>& expected,
                uint32_t background = kBlack) {
  // Walks the whole target, not just the area, so any draw that spills outside fails too. expected
  // is row-major with width w, and ASSERT_EQ leaves this helper at the first mismatch.
  for (int y = 0; y < DeviceTest::kHeight; ++y)
    for (int x = 0; x < DeviceTest::kWidth; ++x) {
      const bool inside = x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
      const uint32_t want = inside ? expected[(y - y0) * w + (x - x0)] : background;
      ASSERT_EQ(hex(frame[y * DeviceTest::kWidth + x]), hex(want)) << "at " << x << "," << y;
    }
}

TEST_F(DeviceTest, QuadAtIntegerPositionMapsTexelsOneToOneWithEitherFilter) {
  const auto picture = pattern4x3();
  auto t = makeTexture(4, 3, picture);
  for (Filter f : {Filter::Point, Filter::Linear}) {
    ASSERT_EQ(device->clear(kBlack), plat::D3D_OK);
    // The same picture must come out with point and with linear filtering at an integer position
    // and unit scale.
    device->setFilter(f);
    ASSERT_EQ(sprite(*t, 10, 5), plat::D3D_OK);
    expectArea(readAll(), 10, 5, 4, 3, picture);
  }
}

TEST_F(DeviceTest, SourceRectangleSelectsTexels) {
  const auto picture = pattern4x3();
  auto t = makeTexture(4, 3, picture);
  device->clear(kBlack);
  const Rect src{1, 1, 2, 2};
  // Rect is x, y, w, h. This picks texels (1,1), (2,1), (1,2) and (2,2) of the 4-wide picture, at
  // indices 5, 6, 9 and 10.
  sprite(*t, 20, 30, 0xFFFFFFFF, 1, 1, &src);
  expectArea(readAll(), 20, 30, 2, 2, {picture[5], picture[6], picture[9], picture[10]});
}

TEST_F(DeviceTest, ScaleGrowsFromTheTopLeftCorner) {
  auto t = makeTexture(2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF});
  device->clear(kBlack);
  device->setFilter(Filter::Point);
  // Scale 2 × 3 turns each texel into a 2 × 3 block, so the picture covers 4 × 6 pixels from (10,
  // 10).
  sprite(*t, 10, 10, 0xFFFFFFFF, 2, 3);
  std::vector<uint32_t> want;
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 4; ++x) want.push_back(y < 3 ? (x < 2 ? 0xFFFF0000 : 0xFF00FF00) : (x < 2 ? 0xFF0000FF : 0xFFFFFFFF));
  expectArea(readAll(), 10, 10, 4, 6, want);
}

TEST_F(DeviceTest, NegativeScaleMirrorsAcrossTheTopLeftCorner) {
  // Mirroring as the image layer does it: move right by the width, then draw with scale -1.
  auto t = makeTexture(4, 1, {0xFF100000, 0xFF200000, 0xFF300000, 0xFF400000});
  device->clear(kBlack);
  // With scale −1 the picture extends left from x = 14, covering x 10 to 13 in reverse order.
  sprite(*t, 10 + 4, 7, 0xFFFFFFFF, -1, 1);
  expectArea(readAll(), 10, 7, 4, 1, {0xFF400000, 0xFF300000, 0xFF200000, 0xFF100000});
}

TEST_F(DeviceTest, PositiveAngleTurnsClockwiseAboutTheCentre) {
  // 4×2 picture turned a quarter clockwise about its middle (2, 1), top-left at (10, 10): it covers
  // x 11..12, y 9..12, and its top-left texel lands in the top-right corner.
  auto t = makeTexture(4, 2, {0xFF000001, 0xFF000002, 0xFF000003, 0xFF000004,
                              0xFF000005, 0xFF000006, 0xFF000007, 0xFF000008});
  device->clear(kBlack);
  device->setFilter(Filter::Point);
  plat::SpriteDraw s;
  s.texture = t.get();
  s.x = 10;
  s.y = 10;
  s.centerX = 2;
  s.centerY = 1;
  // A quarter turn in radians; with y pointing down the target, a positive angle turns clockwise.
  s.angle = std::numbers::pi_v<float> / 2;
  ASSERT_EQ(device->drawSprite(s), plat::D3D_OK);
  expectArea(readAll(), 11, 9, 2, 4,
             {0xFF000005, 0xFF000001,  //
              0xFF000006, 0xFF000002,  //
              0xFF000007, 0xFF000003,  //
              0xFF000008, 0xFF000004});
}

TEST_F(DeviceTest, ColourOperationsSaturate) {
  constexpr uint32_t kTexel = 0xFF804020, kColor = 0xFF406080;
  struct Case {
    ColorOp op;
    uint32_t textured;    // texture 0x804020 with colour 0x406080
    uint32_t untextured;  // a shape: the stage reads opaque white
  };
  // Modulate: 0x80 × 0x40 / 255 ≈ 0x20, 0x40 × 0x60 ≈ 0x18 and 0x20 × 0x80 ≈ 0x10. Add sums the
  // channels (0x80 + 0x40 = 0xC0) and saturates at 0xFF with white. Subtract is texel − colour
  // clamped at 0, and white − colour gives 0xBF9F7F. ReverseSubtract is colour − texel (0, 0x20,
  // 0x60), and colour − white is 0.
  const Case cases[] = {
      {ColorOp::Modulate, 0xFF201810, 0xFF406080},
      {ColorOp::Add, 0xFFC0A0A0, 0xFFFFFFFF},
      {ColorOp::Subtract, 0xFF400000, 0xFFBF9F7F},
      {ColorOp::ReverseSubtract, 0xFF002060, 0xFF000000},
      {ColorOp::SelectColor, 0xFF406080, 0xFF406080},
  };
  auto t = solidTexture(kTexel, 4, 4);
  for (const Case& c : cases) {
    SCOPED_TRACE(int(c.op));
    // Modulate is restored before each clear, so every case starts from the same state.
    device->setColorOp(ColorOp::Modulate);
    device->clear(kBlack);
    device->setColorOp(c.op);
    sprite(*t, 0, 0, kColor);
    fillRect(10, 0, 4, 4, kColor);
    EXPECT_TRUE(near(pixel(1, 1), c.textured, 1)) << hex(pixel(1, 1));
    EXPECT_TRUE(near(pixel(11, 1), c.untextured, 1)) << hex(pixel(11, 1));
  }
}

TEST_F(DeviceTest, AlphaIsTextureAlphaTimesColourAlphaInEveryOperation) {
  // Texture alpha 0x80 × colour alpha 0x80 = 0x40 over white, for modulate and for colour alone.
  auto t = solidTexture(0x80FF0000, 2, 2);
  for (ColorOp op : {ColorOp::Modulate, ColorOp::SelectColor}) {
    device->setColorOp(ColorOp::Modulate);
    device->clear(0xFFFFFFFF);
    device->setColorOp(op);
    sprite(*t, 0, 0, 0x80FF0000);
    // Red stays 255; green and blue keep 255 × (1 − 0.25).
    EXPECT_TRUE(near(pixel(0, 0), 0xFFFFBFBF, 2)) << hex(pixel(0, 0));
  }
}

TEST_F(DeviceTest, BlendModes) {
  auto white = solidTexture(0xFFFFFFFF, 2, 2);
  struct Case {
    BlendMode mode;
    uint32_t want;
  };
  // Background 0x204060, source white at alpha 0x80.
  for (const Case& c : {Case{BlendMode::Alpha, 0xFF90A0B0}, Case{BlendMode::Additive, 0xFFA0C0E0}}) {
    // Alpha blending is set for the clear, then the case's mode for the sprite.
    device->setBlendMode(BlendMode::Alpha);
    device->clear(0xFF204060);
    device->setBlendMode(c.mode);
    sprite(*white, 0, 0, 0x80FFFFFF);
    EXPECT_TRUE(near(pixel(0, 0), c.want, 1)) << hex(pixel(0, 0));
    // Pixels outside the 2 × 2 sprite keep the background.
    EXPECT_EQ(pixel(5, 5), 0xFF204060u);
  }
  // Additive saturates.
  device->clear(0xFFC0C0C0);
  // The mode is still Additive from the last case, and 0xC0 + 0xFF clamps to 0xFF in every
  // channel.
  sprite(*white, 0, 0, 0xFFFFFFFF);
  EXPECT_EQ(pixel(0, 0), 0xFFFFFFFFu);
}

TEST_F(DeviceTest, PointAndLinearFiltering) {
  // Black|white texture stretched to 16 pixels wide.
  auto t = makeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
  device->clear(0xFF808080);
  device->setFilter(Filter::Point);
  // Scale 8 turns 2 texels into 16 pixels. Row 0 uses point filtering, giving 8 black then 8
  // white, and row 1 uses linear filtering.
  sprite(*t, 0, 0, 0xFFFFFFFF, 8, 1);
  device->setFilter(Filter::Linear);
  sprite(*t, 0, 1, 0xFFFFFFFF, 8, 1);
  std::vector<uint32_t> row;
  // A 16 × 2 read gives row 0 then row 1, so row[16 + x] is the linear row.
  ASSERT_EQ(device->readPixels({0, 0, 16, 2}, row), plat::D3D_OK);
  for (int x = 0; x < 16; ++x) EXPECT_EQ(row[x], x < 8 ? 0xFF000000u : 0xFFFFFFFFu) << x;
  // Linear: clamped ends, a rising ramp through the middle.
  EXPECT_EQ(row[16 + 0], 0xFF000000u);
  EXPECT_EQ(row[16 + 15], 0xFFFFFFFFu);
  for (int x = 1; x < 16; ++x) EXPECT_GE(channel(row[16 + x], 0), channel(row[16 + x - 1], 0)) << x;
  // The two middle pixels straddle the black-to-white edge: x = 7 must be darker than mid grey and
  // x = 8 lighter, neither at the extreme.
  EXPECT_GT(channel(row[16 + 7], 0), 0x20u);
  EXPECT_LT(channel(row[16 + 7], 0), 0x80u);
  EXPECT_GT(channel(row[16 + 8], 0), 0x80u);
  EXPECT_LT(channel(row[16 + 8], 0), 0xE0u);
}

TEST_F(DeviceTest, ViewportClipsEveryKindOfDrawingAndClear) {
  auto t = solidTexture(0xFFFF0000, 4, 4);
  device->clear(kBlack);
  ASSERT_EQ(device->setViewport({10, 8, 5, 4}), plat::D3D_OK);
  // The sprite is scaled to cover the whole target, yet only the 5 × 4 viewport at (10, 8)
  // changes.
  sprite(*t, 0, 0, 0xFFFFFFFF, float(kWidth) / 4, float(kHeight) / 4);
  expectArea(readAll(), 10, 8, 5, 4, std::vector<uint32_t>(20, 0xFFFF0000));

  device->setViewport({0, 0, kWidth, kHeight});
  device->clear(kBlack);
  device->setViewport({20, 20, 3, 2});
  fillRect(0, 0, kWidth, kHeight, 0xFF00FF00);
  expectArea(readAll(), 20, 20, 3, 2, std::vector<uint32_t>(6, 0xFF00FF00));

  device->setViewport({30, 1, 2, 2});
  // clear() is clipped too: only the 2 × 2 at (30, 1) turns blue, while the earlier green and the
  // black elsewhere stay.
  device->clear(0xFF0000FF);
  const auto frame = readAll();
  EXPECT_EQ(frame[1 * kWidth + 30], 0xFF0000FFu);
  EXPECT_EQ(frame[20 * kWidth + 20], 0xFF00FF00u);
  EXPECT_EQ(frame[0], kBlack);

  // An empty viewport clips everything; one outside the target is refused and changes nothing.
  device->setViewport({0, 0, 0, 0});
  fillRect(0, 0, kWidth, kHeight, 0xFFFFFFFF);
  EXPECT_EQ(readAll(), frame);
  device->setViewport({1, 1, 2, 2});
  // kWidth − 2 + 3 runs one pixel past the right edge, and x = −1 starts before the left edge.
  // Both are refused and the last viewport is kept.
  EXPECT_EQ(device->setViewport({kWidth - 2, 0, 3, 1}), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->setViewport({-1, 0, 2, 1}), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->viewport(), (Rect{1, 1, 2, 2}));
}

// Outline of a w × h rectangle as the immediate-mode layer draws it: a closed line strip whose right
// and bottom edges lie one pixel inside.
std::vector<Vertex> outline(float x, float y, float w, float h, uint32_t c) {
  // The vertices stop at x + w − 1 and y + h − 1 because lines light both of their ends. For a 1 ×
  // 1 rectangle all five vertices are the same point.
  return {{x, y, c}, {x + w - 1, y, c}, {x + w - 1, y + h - 1, c}, {x, y + h - 1, c}, {x, y, c}};
}

TEST_F(DeviceTest, OutlineRectangleCoversExactlyItsBorderPixels) {
  struct Case {
    int x, y, w, h;
  };
  // The cases include a single pixel, a single row, a single column and a 2 × 2, where the edges
  // overlap.
  for (const Case& c : {Case{5, 5, 6, 4}, Case{10, 10, 1, 1}, Case{3, 20, 7, 1}, Case{40, 2, 1, 5}, Case{20, 30, 2, 2}}) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
    device->clear(kBlack);
    const auto v = outline(float(c.x), float(c.y), float(c.w), float(c.h), 0xFFFFFFFF);
    ASSERT_EQ(device->drawPrimitive(PrimitiveType::LineStrip, v.data(), v.size()), plat::D3D_OK);
    const auto frame = readAll();
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) {
        const bool inside = x >= c.x && x < c.x + c.w && y >= c.y && y < c.y + c.h;
        const bool border = inside && (x == c.x || x == c.x + c.w - 1 || y == c.y || y == c.y + c.h - 1);
        ASSERT_EQ(frame[y * kWidth + x], border ? 0xFFFFFFFFu : kBlack) << x << "," << y;
      }
  }
}

TEST_F(DeviceTest, LinesCoverBothEndsAndPointsTheirPixel) {
  device->clear(kBlack);
  const uint32_t w = 0xFFFFFFFF;
  // Three segments. (3,2)–(8,2) lights 6 pixels including both ends, (0,10)–(4,14) lights the 5
  // diagonal pixels, and the zero-length (20,5)–(20,5) still lights its one pixel.
  const Vertex lines[] = {{3, 2, w}, {8, 2, w}, {0, 10, w}, {4, 14, w}, {20, 5, w}, {20, 5, w}};
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::LineList, lines, 6), plat::D3D_OK);
  const Vertex points[] = {{30, 30, w}, {31, 40, w}};
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::PointList, points, 2), plat::D3D_OK);
  const auto frame = readAll();
  std::vector<std::pair<int, int>> lit;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (frame[y * kWidth + x] != kBlack) lit.push_back({x, y});
  const std::vector<std::pair<int, int>> want = {{3, 2}, {4, 2}, {5, 2}, {6, 2}, {7, 2}, {8, 2}, {20, 5},  {0, 10},
                                                 {1, 11}, {2, 12}, {3, 13}, {4, 14}, {30, 30}, {31, 40}};
  // Orders by y then x, so the comparison ignores scan order.
  auto sorted = [](std::vector<std::pair<int, int>> v) {
    std::sort(v.begin(), v.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    return v;
  };
  EXPECT_EQ(sorted(lit), sorted(want));
}

TEST_F(DeviceTest, FilledShapesCoverExactlyTheirArea) {
  device->clear(kBlack);
  ASSERT_EQ(fillRect(4, 6, 7, 3, 0xFFFF0000), plat::D3D_OK);
  expectArea(readAll(), 4, 6, 7, 3, std::vector<uint32_t>(21, 0xFFFF0000));

  device->clear(kBlack);
  const uint32_t c = 0xFF00FF00;
  // A fan from the centre (22, 12) round the square's corners, closing on (20, 10). Its four
  // triangles together cover the 4 × 4 pixels from (20, 10).
  const Vertex fan[] = {{22, 12, c}, {20, 10, c}, {24, 10, c}, {24, 14, c}, {20, 14, c}, {20, 10, c}};
  ASSERT_EQ(device->drawPrimitive(PrimitiveType::TriangleFan, fan, 6), plat::D3D_OK);
  expectArea(readAll(), 20, 10, 4, 4, std::vector<uint32_t>(16, c));
}

TEST_F(DeviceTest, PrimitiveCountsAreChecked) {
  // Each call breaks one rule: an odd line-list count, or a strip of one vertex. Others give a
  // triangle list not a multiple of 3, a strip under 3, or no points. The rest pass null vertices,
  // index 4 against 4 vertices, or an index count not a multiple of 3. A default SpriteDraw is
  // refused too.
  const Vertex v[4] = {};
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::LineList, v, 3), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::LineStrip, v, 1), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleList, v, 4), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::TriangleStrip, v, 2), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::PointList, v, 0), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->drawPrimitive(PrimitiveType::PointList, nullptr, 1), plat::D3DERR_INVALIDCALL);
  const uint16_t bad[3] = {0, 1, 4};
  EXPECT_EQ(device->drawIndexedTriangles(nullptr, v, 4, bad, 3), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(device->drawIndexedTriangles(nullptr, v, 4, bad, 2), plat::D3DERR_INVALIDCALL);
  plat::SpriteDraw s;
  EXPECT_EQ(device->drawSprite(s), plat::D3DERR_INVALIDCALL);
}

TEST_F(DeviceTest, IndexedTrianglesDrawTexturedQuads) {
  // Two quads in the particle layout: corners TL, TR, BL, BR and indices k, k+2, k+1, k+1, k+2, k+3.
  auto t = makeTexture(2, 1, {0xFFFF0000, 0xFF0000FF});
  device->clear(kBlack);
  device->setFilter(Filter::Point);
  std::vector<Vertex> v;
  std::vector<uint16_t> idx;
  for (int q = 0; q < 2; ++q) {
    const float x = 10.0f + 10.0f * q, y = 10;
    const uint32_t c = q == 0 ? 0xFFFFFFFF : 0xFF808080;
    const uint16_t k = uint16_t(v.size());
    v.push_back({x, y, c, 0, 0});
    v.push_back({x + 4, y, c, 1, 0});
    v.push_back({x, y + 2, c, 0, 1});
    v.push_back({x + 4, y + 2, c, 1, 1});
    // Each quad is drawn as triangles (TL, BL, TR) and (TR, BL, BR).
    for (uint16_t i : {0, 2, 1, 1, 2, 3}) idx.push_back(uint16_t(k + i));
  }
  ASSERT_EQ(device->drawIndexedTriangles(t.get(), v.data(), v.size(), idx.data(), idx.size()), plat::D3D_OK);
  EXPECT_EQ(pixel(10, 10), 0xFFFF0000u);
  EXPECT_EQ(pixel(13, 11), 0xFF0000FFu);
  // The second quad's 0x80 grey scales red to 0x80 and blue to 0x80. (14, 10) lies just right of
  // the first quad, which covers x 10 to 13.
  EXPECT_EQ(pixel(20, 10), 0xFF800000u);  // texture × grey
  EXPECT_EQ(pixel(23, 11), 0xFF000080u);
  EXPECT_EQ(pixel(14, 10), kBlack);
  // Without a texture the colour alone shows.
  const uint16_t first[6] = {0, 2, 1, 1, 2, 3};
  // Only the second quad's four vertices, with indices counted from 0.
  ASSERT_EQ(device->drawIndexedTriangles(nullptr, v.data() + 4, 4, first, 6), plat::D3D_OK);
  EXPECT_EQ(pixel(21, 11), 0xFF808080u);
}

TEST_F(DeviceTest, DrawOrderIsKeptAcrossKinds) {
  // Each draw overlaps the previous one; every overlap must show the later draw.
  auto red = solidTexture(0xFFFF0000);
  auto blue = solidTexture(0xFF0000FF);
  device->clear(kBlack);
  sprite(*red, 0, 0, 0xFFFFFFFF, 10, 4);    // x 0..9
  fillRect(5, 0, 10, 4, 0xFF00FF00);        // x 5..14 green
  sprite(*blue, 10, 0, 0xFFFFFFFF, 10, 4);  // x 10..19
  const Vertex v[4] = {{15, 0, 0xFFFFFF00}, {25, 0, 0xFFFFFF00}, {15, 4, 0xFFFFFF00}, {25, 4, 0xFFFFFF00}};
  const uint16_t idx[6] = {0, 2, 1, 1, 2, 3};
  device->drawIndexedTriangles(nullptr, v, 4, idx, 6);  // x 15..24 yellow
  sprite(*red, 20, 0, 0xFFFFFFFF, 10, 4);                // x 20..29 red
  device->setColorOp(ColorOp::SelectColor);
  sprite(*red, 25, 0, 0xFFFFFFFF, 10, 4);  // x 25..34 white (colour alone)
  device->setColorOp(ColorOp::Modulate);
  sprite(*blue, 30, 0, 0xFFFFFFFF, 10, 4);  // x 30..39 blue
  const uint32_t want[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00, 0xFFFF0000, 0xFFFFFFFF, 0xFF0000FF, 0xFF0000FF};
  // Samples the middle of each 5-pixel band at x = 2, 7, …, 37. Each band must show the last draw
  // made over it.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(hex(pixel(i * 5 + 2, 2)), hex(want[i])) << i;
}

TEST_F(DeviceTest, TextureChangedAfterADrawKeepsTheEarlierDraw) {
  auto t = solidTexture(0xFFFF0000, 2, 2);
  device->clear(kBlack);
  sprite(*t, 0, 0);
  plat::Texture::Locked l;
  ASSERT_EQ(t->lock(l), plat::D3D_OK);
  // The lock rewrites all four texels green after the first sprite was issued. That sprite must
  // still show red, so each draw uses the texels as they were when it was made.
  for (int i = 0; i < 4; ++i) plat::argbToPixel(plat::D3DFMT_A8R8G8B8, 0xFF00FF00, l.bits + i * 4);
  ASSERT_EQ(t->unlock(), plat::D3D_OK);
  sprite(*t, 4, 0);
  EXPECT_EQ(pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(pixel(4, 0), 0xFF00FF00u);
}

TEST_F(DeviceTest, BuiltInTextFollowsTheGlyphsAndLeavesStatesAlone) {
  device->clear(kBlack);
  device->setBlendMode(BlendMode::Additive);
  device->setColorOp(ColorOp::Add);
  // "8A" is drawn at scale 2 with the blend mode and colour op set to non-default values. drawText
  // must leave these, and the Linear filter, as they were.
  ASSERT_EQ(device->drawText(3, 4, "8A", 0xFFFF0000, 2), plat::D3D_OK);
  EXPECT_EQ(device->blendMode(), BlendMode::Additive);
  EXPECT_EQ(device->colorOp(), ColorOp::Add);
  EXPECT_EQ(device->filter(), Filter::Linear);
  const auto frame = readAll();
  namespace bf = plat::builtin_font;
  int lit = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Each scaled cell is 2 × kCellWidth wide; the glyph pixel is found by undoing the scale of
      // 2.
      const int cx = x - 3, cy = y - 4;
      bool on = false;
      if (cx >= 0 && cy >= 0 && cx < 2 * bf::kCellWidth * 2 && cy < bf::kCellHeight * 2) {
        const unsigned char ch = cx < 2 * bf::kCellWidth ? '8' : 'A';
        on = bf::glyphPixel(ch, (cx % (2 * bf::kCellWidth)) / 2, cy / 2);
      }
      lit += on;
      ASSERT_EQ(frame[y * kWidth + x], on ? 0xFFFF0000u : kBlack) << x << "," << y;
    }
  // Requires the text to have lit real pixels, so an empty frame cannot pass the match against the
  // glyphs.
  EXPECT_GT(lit, 40);
}

}  // namespace
}  // namespace plat_test
