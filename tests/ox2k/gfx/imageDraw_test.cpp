// Drawing images: rectangles with flips, scale and rotation, the colour factor, the overloads, tiling,
// and the blur, bloom and grey effects, checked on the read-back frame.
#include <algorithm>
#include <cmath>

#include "image_fixture.h"

namespace gfx_test {
namespace {

using plat::D3DFMT_A8R8G8B8;

constexpr uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

class ImageDrawTest : public ImageTest {
 protected:
  // 64×32: left half red, right half blue, the top row green.
  aImage halves() {
    return aImage(png("h.png", picture(64, 32, [](uint32_t x, uint32_t y) {
                    return y == 0 ? 0xFF00FF00u : x < 32 ? kRed : kBlue;
                  })),
                  D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  }
  aImage solidImage(uint32_t w, uint32_t h, uint32_t argb, int32_t format = D3DFMT_A8R8G8B8) {
    return aImage(png("s" + std::to_string(w) + "x" + std::to_string(h) + ".png", solidPicture(w, h, argb)), format,
                  format);
  }
};

TEST_F(ImageDrawTest, MirroredDrawsCoverTheUnmirroredRectangle) {
  makeScreen();
  const aImage img = halves();
  struct Case {
    int32_t flags;
    plat::Vec2 scale;
    plat::Rect covered;
    uint32_t leftTop, rightTop, leftBottom;  // (x + 2, y + 2), (right − 2, y + 2), (x + 2, bottom − 1)
  };
  const Case cases[] = {
      {0, {1, 1}, {100, 50, 64, 32}, kRed, kBlue, kRed},
      {aImage::FlipHorizontal, {1, 1}, {100, 50, 64, 32}, kBlue, kRed, kBlue},
      {aImage::FlipHorizontal, {2, 2}, {100, 50, 128, 64}, kBlue, kRed, kBlue},
      {aImage::FlipVertical, {1, 1}, {100, 50, 64, 32}, kRed, kBlue, 0xFF00FF00},
      {aImage::FlipVertical | aImage::FlipHorizontal, {1, 1}, {100, 50, 64, 32}, kBlue, kRed, 0xFF00FF00},
  };
  for (const Case& c : cases) {
    frame([&] { img.draw(100, 50, nullptr, 0xFFFFFFFF, &c.scale, 0, nullptr, c.flags); });
    EXPECT_EQ(coverage({0, 0, 256, 192}), c.covered) << c.flags << " scale " << c.scale.x;
    const plat::Rect& r = c.covered;
    EXPECT_EQ(pixel(r.x + 2, r.y + 2), c.leftTop) << c.flags;
    EXPECT_EQ(pixel(r.x + r.width - 2, r.y + 2), c.rightTop) << c.flags;
    EXPECT_EQ(pixel(r.x + 2, r.y + r.height - 1), c.leftBottom) << c.flags;
  }
}

TEST_F(ImageDrawTest, RotationTurnsAboutTheCentreMirroredOrNot) {
  makeScreen();
  const aImage img = halves();
  const float quarter = float(M_PI / 2);
  // A quarter turn clockwise about the middle of the 64×32 picture at (100, 50): centre (132, 66).
  frame([&] { img.draw(100, 50, nullptr, 0xFFFFFFFF, nullptr, quarter); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{116, 34, 32, 64}));
  EXPECT_EQ(pixel(130, 40), kRed);  // the left half turned to the top
  EXPECT_EQ(pixel(130, 90), kBlue);
  frame([&] { img.draw(100, 50, nullptr, 0xFFFFFFFF, nullptr, quarter, nullptr, aImage::FlipHorizontal); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{116, 34, 32, 64}));
  EXPECT_EQ(pixel(130, 40), kBlue);
  // A centre given in unscaled pixels of the picture: its top-left corner.
  const plat::Vec2 corner{0, 0}, twice{2, 2};
  frame([&] { img.draw(100, 50, nullptr, 0xFFFFFFFF, &twice, quarter, &corner); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{36, 50, 64, 128}));
}

TEST_F(ImageDrawTest, SourceRectanglesAndTheOverloads) {
  makeScreen();
  const aImage img = halves();
  const aRect right(32, 1, 16, 8);
  frame([&] { img.draw(10.0f, 20.0f, &right); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{10, 20, 16, 8}));
  EXPECT_EQ(pixel(10, 20), kBlue);
  frame([&] { img.drawInt(int16_t(-4), int16_t(7), &right); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{0, 7, 12, 8}));
  frame([&] { img.drawVec(plat::Vec2{30, 40}, &right, 0xFFFFFFFF); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{30, 40, 16, 8}));
  frame([&] { img.drawWhole(5.0f, 6.0f); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{5, 6, 64, 32}));
  frame([&] { img.drawWholeInt(int16_t(7), int16_t(8)); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{7, 8, 64, 32}));

  // Nothing for an empty source rectangle or an image without texture.
  const aRect flat(0, 0, 10, 0), thin(0, 0, 0, 10);
  const aImage none;
  frame([&] {
    img.draw(0, 0, &flat);
    img.draw(0, 0, &thin);
    none.drawWhole(0, 0);
  });
  EXPECT_EQ(coverage({0, 0, 256, 192}), plat::Rect{});
}

TEST_F(ImageDrawTest, DrawColourIsScaledByTheColourFactor) {
  makeScreen();
  const aImage white = solidImage(4, 4, 0xFFFFFFFF);
  // 0x80FF8040 under alpha factor 128: drawn as 0x40FF8040 over black.
  frame([&] {
    graph->setColorFactor(1.0f, 1.0f, 1.0f, 0.502f);
    white.drawWhole(0, 0, 0x80FF8040);
    graph->setColorFactor(1.0f, 1.0f, 1.0f, 1.0f);
    white.drawWhole(10, 0, 0x80FF8040);
    graph->setColorFactor(0.5f, 1.0f, 0.0f, 1.0f);
    white.drawWhole(20, 0, 0xFFFFFFFF);
  });
  EXPECT_TRUE(near(pixel(1, 1), 0xFF402010)) << hex(pixel(1, 1));
  EXPECT_TRUE(near(pixel(11, 1), 0xFF804020)) << hex(pixel(11, 1));
  EXPECT_TRUE(near(pixel(21, 1), 0xFF7FFF00)) << hex(pixel(21, 1));
}

TEST_F(ImageDrawTest, TilesFillTheDestinationFromTheirOffsets) {
  makeScreen();
  // Column x of the 50×50 source has red 4x + 2, so every screen pixel tells which source column it shows.
  const aImage src(png("t.png", picture(50, 50, [](uint32_t x, uint32_t) { return 0xFF000000u | (4 * x + 2) << 16; })),
                   D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  auto columns = [&](int y) {
    std::vector<int> out;
    for (uint32_t c : read({0, y, 140, 1})) out.push_back(c == kBlack ? -1 : int((c >> 16 & 0xFF) - 2) / 4);
    return out;
  };
  auto expected = [](std::initializer_list<std::pair<int, int>> tiles) {  // (screen x, first source column)
    std::vector<int> out(140, -1);
    std::vector<std::pair<int, int>> list(tiles);
    for (size_t i = 0; i < list.size(); ++i) {
      const int end = i + 1 < list.size() ? list[i + 1].first : 120;
      for (int x = list[i].first; x < end; ++x) out[size_t(x)] = list[i].second + x - list[i].first;
    }
    return out;
  };
  const aRect whole(0, 0, 50, 50), dst(0, 10, 120, 50);
  struct Case {
    float offsetX;
    bool overlap;
    std::vector<int> want;
  };
  const Case cases[] = {
      {0, false, expected({{0, 0}, {50, 0}, {100, 0}})},
      {0, true, expected({{0, 0}, {49, 0}, {98, 0}})},  // the last tile cut to 22
      {10, false, expected({{0, 10}, {40, 0}, {90, 0}})},
      // Offset 10.75: the grid starts 0.75 pixel to the left, so pixel 0 shows column 11.
      {10.75f, false, expected({{0, 11}, {39, 0}, {89, 0}})},
  };
  for (const Case& c : cases) {
    frame([&] { drawImageTiled(src, whole, dst, 0xFFFFFFFF, 0, c.offsetX, c.overlap); });
    EXPECT_EQ(columns(30), c.want) << c.offsetX << (c.overlap ? " overlap" : "");
    EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{0, 10, 120, 50})) << c.offsetX;
  }
  // Rows: a 20-pixel-high source into 50 pixels with offset y 5 gives rows of 15, 20 and 15.
  const aRect band(0, 0, 50, 20), tall(0, 0, 50, 50);
  frame([&] { drawImageTiled(src, band, tall, 0xFFFFFFFF, 5, 0, false); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), (plat::Rect{0, 0, 50, 50}));
  // An offset beyond the source draws nothing and ends.
  frame([&] { drawImageTiled(src, whole, dst, 0xFFFFFFFF, 0, 60, false); });
  EXPECT_EQ(coverage({0, 0, 256, 192}), plat::Rect{});
}

TEST_F(ImageDrawTest, BlurEnlargesThePictureAndFadesItsEdges) {
  makeScreen();
  aImage img = solidImage(100, 60, 0xFF336699);
  aImage::BlurParam blur;
  blur.radius = 10;
  ASSERT_TRUE(img.setEffect(aImage::EffectBlur, &blur));
  EXPECT_EQ(img.getEffect(), aImage::EffectBlur);
  const aImageTexture* blurred = img.getDrawnTexture();
  ASSERT_TRUE(blurred && blurred->texture);
  EXPECT_EQ(blurred->imageWidth, 120);
  EXPECT_EQ(blurred->imageHeight, 80);
  const plat::Texture& t = *blurred->texture;
  EXPECT_EQ(t.argbAt(60, 40), 0xFF336699u);           // a uniform inside stays exact
  EXPECT_LE(t.argbAt(0, 0) >> 24, 1u);                 // the corner: transparent grey
  EXPECT_TRUE(near(t.argbAt(0, 0) | 0xFF000000, 0xFF808080, 4)) << hex(t.argbAt(0, 0));
  uint32_t previous = 0;
  for (uint32_t x = 0; x <= 20; ++x) {  // alpha grows across the faded band of row 40
    const uint32_t a = t.argbAt(x, 40) >> 24;
    EXPECT_GE(a, previous) << x;
    previous = a;
  }
  EXPECT_LT(t.argbAt(0, 40) >> 24, 0x10u);
  EXPECT_EQ(t.argbAt(20, 40) >> 24, 0xFFu);
  // The blurred picture is what is drawn, at its own size.
  frame([&] { img.drawWhole(10, 10); });
  const plat::Rect drawn = coverage({0, 0, 256, 192});
  EXPECT_EQ(drawn.width, 120);
  EXPECT_EQ(drawn.height, 80);
  // The same radius again builds nothing new.
  const plat::Texture* first = blurred->texture.get();
  img.setEffect(aImage::EffectBlur, &blur);
  EXPECT_EQ(img.getDrawnTexture()->texture.get(), first);
}

// The blur is a triangle kernel of weights radius + 1 − |i| along rows, then along columns, each pass
// divided by (radius + 1)² in integers, with the edge pixels repeated beyond the picture: computed here
// directly, pixel by pixel, and compared with the running-sum blur on a noisy picture.
TEST_F(ImageDrawTest, BlurIsTheTriangleKernelWithRepeatedEdges) {
  makeScreen();
  uint32_t seed = 5;
  const plat::Image noisy = picture(9, 7, [&](uint32_t, uint32_t) {
    seed = seed * 214013u + 2531011u;
    return seed;
  });
  aImage img(png("n.png", noisy), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  const int r = 3, w = 9 + 2 * r, h = 7 + 2 * r, div = (r + 1) * (r + 1);
  aImage::BloomParam p;
  p.radius = r;
  img.setEffect(aImage::EffectBlur, &p);
  const plat::Texture& t = *img.getDrawnTexture()->texture;

  std::vector<uint32_t> padded(size_t(w * h), 0x00808080u);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 9; ++x) padded[size_t((y + r) * w + x + r)] = noisy.pixels[size_t(y * 9 + x)];
  auto pass = [&](const std::vector<uint32_t>& in, bool rows) {
    std::vector<uint32_t> out(in.size());
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        uint32_t result = 0;
        for (int shift = 0; shift < 32; shift += 8) {
          int sum = 0;
          for (int i = -r; i <= r; ++i) {
            const int sx = rows ? std::clamp(x + i, 0, w - 1) : x, sy = rows ? y : std::clamp(y + i, 0, h - 1);
            sum += (r + 1 - std::abs(i)) * int(in[size_t(sy * w + sx)] >> shift & 0xFF);
          }
          result |= uint32_t(sum / div) << shift;
        }
        out[size_t(y * w + x)] = result;
      }
    return out;
  };
  const std::vector<uint32_t> want = pass(pass(padded, true), false);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      ASSERT_EQ(t.argbAt(uint32_t(x), uint32_t(y)), want[size_t(y * w + x)]) << x << "," << y;
}

TEST_F(ImageDrawTest, SixteenBitPicturesBlurAndOtherFormatsAreRefused) {
  makeScreen(false);
  aImage r5 = solidImage(20, 16, 0xFFFFFFFF, plat::D3DFMT_R5G6B5);
  aImage::BlurParam blur;
  blur.radius = 3;
  r5.setEffect(aImage::EffectBlur, &blur);
  ASSERT_TRUE(r5.getDrawnTexture()->texture);
  EXPECT_EQ(r5.getDrawnTexture()->texture->format(), plat::D3DFMT_R5G6B5);
  EXPECT_EQ(r5.getDrawnTexture()->imageWidth, 26);
  const plat::Texture& t = *r5.getDrawnTexture()->texture;
  // In the middle the window holds only picture pixels: white at the widened precision.
  EXPECT_EQ(aImageData::pixelToArgb(plat::D3DFMT_R5G6B5, t.pixels() + 11 * t.pitch() + 13 * 2), 0xFFF8FCF8u);

  // 24-bit pictures have no converter: no effect texture, logged, and drawing it draws nothing.
  aImage rgb(png("rgb.png", solidPicture(10, 6, 0xFFFFFFFF)), plat::D3DFMT_R8G8B8, plat::D3DFMT_R8G8B8);
  ASSERT_TRUE(rgb.hasTexture());
  EXPECT_TRUE(rgb.setEffect(aImage::EffectBlur, &blur));
  EXPECT_FALSE(rgb.getDrawnTexture()->texture);
  EXPECT_TRUE(log->hasLine("aImage: No effects for texture format 20"));
  aImage::GrayScaleParam inPlace;
  inPlace.inPlace = true;
  rgb.setEffect(aImage::EffectGrayScale, &inPlace);
  EXPECT_EQ(log->countLines("aImage: No effects for texture format 20"), 2u);
  frame([&] {
    rgb.setEffect(aImage::EffectBlur);
    rgb.drawWhole(0, 0);
  });
  EXPECT_EQ(coverage({0, 0, 256, 192}), plat::Rect{});
}

TEST_F(ImageDrawTest, BloomGlowsWithClampedAlphaAndRestoresTheBlendWord) {
  makeScreen();
  EXPECT_EQ(aImage::glowColor(0xFF123456, 0.5f), 0x7F123456u);
  EXPECT_EQ(aImage::glowColor(0x80123456, 0.5f), 0x40123456u);
  EXPECT_EQ(aImage::glowColor(0xFF123456, 1.5f), 0xFF123456u);  // no wrap above 255
  EXPECT_EQ(aImage::glowColor(0xFF123456, -1.0f), 0x00123456u);

  aImage img = solidImage(8, 8, 0xFFFFFFFF);
  auto bloomFrame = [&](float intensity) {
    aImage::BloomParam bloom;
    bloom.radius = 4;
    bloom.intensity = intensity;
    EXPECT_TRUE(img.setEffect(aImage::EffectBloom, &bloom));
    frame([&] {
      graph->setBlendMode(0x100);
      img.drawWhole(20, 20, 0xFFFFFFFF);
      EXPECT_EQ(graph->blendMode(), 0x100);
      graph->setBlendMode(0);
    });
    return read({0, 0, 48, 48});
  };
  const std::vector<uint32_t> half = bloomFrame(0.5f), full = bloomFrame(1.0f), over = bloomFrame(1.5f);
  EXPECT_EQ(over, full);
  // The glow reaches outside the picture, brighter with more intensity.
  const size_t outside = 24 * 48 + 18;
  EXPECT_NE(full[outside], kBlack);
  EXPECT_GT(full[outside] & 0xFF, half[outside] & 0xFF);
  EXPECT_EQ(full[24 * 48 + 24], 0xFFFFFFFFu);  // the picture itself
  EXPECT_EQ(img.getDrawnTexture(), &img.getData()->slot(aImageData::Base));

  // The whole picture glows beyond its edges; a source rectangle's glow is the same rectangle of the
  // blurred picture (moved by the radius) drawn over it, so nothing reaches outside.
  frame([&] { img.drawWhole(20, 20); });
  const plat::Rect whole = coverage({0, 0, 64, 64});
  EXPECT_LT(whole.x, 20);
  EXPECT_GT(whole.width, 8);
  const aRect part(2, 2, 4, 4);
  frame([&] { img.draw(20, 20, &part); });
  EXPECT_EQ(coverage({0, 0, 64, 64}), (plat::Rect{20, 20, 4, 4}));
}

TEST_F(ImageDrawTest, GreyCopiesOrTurnsThePictureItself) {
  makeScreen();
  aImage img = solidImage(4, 4, 0x80306090);
  aImage other = img;
  ASSERT_TRUE(img.setEffect(aImage::EffectGrayScale));
  ASSERT_TRUE(img.getDrawnTexture()->texture);
  EXPECT_EQ(img.getDrawnTexture()->texture->argbAt(1, 1), 0x80606060u);
  EXPECT_EQ(img.getPixel(1, 1), 0x80306090u);  // the picture is unchanged
  EXPECT_EQ(img.getData()->effects, std::vector<int32_t>{aImage::EffectGrayScale});

  aImage::GrayScaleParam inPlace;
  inPlace.inPlace = true;
  other.setEffect(aImage::EffectGrayScale, &inPlace);
  EXPECT_EQ(other.getDrawnTexture(), &other.getData()->slot(aImageData::Base));
  EXPECT_EQ(other.getPixel(1, 1), 0x80606060u);
  EXPECT_EQ(img.getData()->effects.size(), 1u);  // parameters made once per data
}

TEST_F(ImageDrawTest, EffectsAreRebuiltAfterAReloadAndCopiesDrawThePicture) {
  makeScreen();
  const std::string path = png("r.png", solidPicture(6, 6, 0xFFFFFFFF));
  aImage img(path, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  aImage::BlurParam blur;
  blur.radius = 3;
  img.setEffect(aImage::EffectBlur, &blur);
  img.setEffect(aImage::EffectGrayScale);
  png("r.png", solidPicture(8, 8, 0xFF0000FF));
  img.getData()->loadTexture();
  EXPECT_EQ(img.getWidth(), 8);
  aImageData& d = *img.getData();
  ASSERT_TRUE(d.slot(aImageData::Blurred).texture);
  EXPECT_EQ(d.slot(aImageData::Blurred).imageWidth, 14);
  EXPECT_EQ(d.slot(aImageData::Blurred).texture->argbAt(7, 7), 0xFF0000FFu);
  ASSERT_TRUE(d.slot(aImageData::Gray).texture);
  EXPECT_EQ(d.slot(aImageData::Gray).texture->argbAt(0, 0), 0xFF555555u);

  aImage copy = img;
  EXPECT_EQ(copy.getEffect(), aImage::EffectNone);
  EXPECT_EQ(copy.getDrawnTexture(), &d.slot(aImageData::Base));
}

TEST_F(ImageDrawTest, SetEffectResults) {
  makeScreen();
  aImage none;
  EXPECT_FALSE(none.setEffect(aImage::EffectNone));
  EXPECT_TRUE(none.setEffect(7));
  EXPECT_EQ(none.getEffect(), 7);
  aImage img = solidImage(4, 4, 0xFFFFFFFF);
  EXPECT_TRUE(img.setEffect(aImage::EffectBlur));  // no parameters: nothing built
  EXPECT_FALSE(img.getDrawnTexture()->texture);
  EXPECT_TRUE(img.setEffect(aImage::EffectNone));
  EXPECT_EQ(img.getDrawnTexture(), &img.getData()->slot(aImageData::Base));
  EXPECT_EQ(img.getData()->effects, std::vector<int32_t>{aImage::EffectBlur});
}

}  // namespace
}  // namespace gfx_test
