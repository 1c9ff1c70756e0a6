// Textures: creation, lock and upload in every format, loading from memory, power-of-two devices.
#include <png.h>

#include "device_fixture.h"
#include "platform/bmp_writer.h"
#include "platform/pixel_formats.h"

namespace plat_test {
namespace {

using plat::Filter;
using plat::Rect;

// Expected result of drawing the stored texel over a background with alpha blending.
uint32_t blendOver(uint32_t src, uint32_t dst) {
  // a is the source alpha byte; each colour byte at shifts 0, 8 and 16 is mixed as src·a +
  // dst·(255−a), rounded to nearest by the +127. For 0x80C06030 over 0xFF808080, red is (192·128 +
  // 128·127 + 127) / 255 = 160. The result alpha is always 0xFF.
  const uint32_t a = src >> 24;
  uint32_t out = 0xFF000000;
  for (int s = 0; s < 24; s += 8) {
    const uint32_t v = (channel(src, s) * a + channel(dst, s) * (255 - a) + 127) / 255;
    out |= v << s;
  }
  return out;
}

// bytes is the expected bytesPerPixel(); the DXT formats are listed with 4, so the texture is
// expected to report four bytes per texel for them.
struct FormatCase {
  int32_t format;
  int bytes;
  const char* name;
};

const FormatCase kFormats[] = {
    {plat::D3DFMT_A8R8G8B8, 4, "A8R8G8B8"}, {plat::D3DFMT_X8R8G8B8, 4, "X8R8G8B8"},
    {plat::D3DFMT_R8G8B8, 3, "R8G8B8"},     {plat::D3DFMT_R5G6B5, 2, "R5G6B5"},
    {plat::D3DFMT_X1R5G5B5, 2, "X1R5G5B5"}, {plat::D3DFMT_A1R5G5B5, 2, "A1R5G5B5"},
    {plat::D3DFMT_A4R4G4B4, 2, "A4R4G4B4"}, {plat::D3DFMT_DXT1, 4, "DXT1"},
    {plat::D3DFMT_DXT5, 4, "DXT5"},
};

// Eight colours fill the 4x2 test texture row by row; the half, zero and quarter alphas exercise
// blending and the formats that drop alpha.
const std::vector<uint32_t> kColours = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF,
                                        0x80C06030, 0x00123456, 0xFF7F3F1F, 0x40FFFFFF};

TEST_F(DeviceTest, LockAndUploadRoundTripInEveryFormat) {
  const uint32_t bg = 0xFF808080;
  for (const FormatCase& f : kFormats) {
    SCOPED_TRACE(f.name);
    auto t = makeTexture(4, 2, kColours, f.format);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->format(), f.format);
    EXPECT_EQ(t->bytesPerPixel(), f.bytes);
    // A 4-texel-wide texture is expected to have no row padding.
    EXPECT_EQ(t->pitch(), 4 * f.bytes);
    device->clear(bg);
    // Point filtering makes each read-back pixel come from exactly one texel, so the 4x2 rectangle
    // at the draw position maps one to one onto the texture.
    device->setFilter(Filter::Point);
    sprite(*t, 5, 5);
    std::vector<uint32_t> got;
    ASSERT_EQ(device->readPixels({5, 5, 4, 2}, got), plat::D3D_OK);
    for (int i = 0; i < 8; ++i) {
      // Index i is texel (i % 4, i / 4); for example, i = 5 is (1, 1).
      const uint32_t stored = t->argbAt(i % 4, i / 4);
      // What was stored is the colour at the format's precision.
      uint8_t px[4] = {};
      // The expected stored value is the colour pushed through the format and back, so lossy
      // formats such as R5G6B5 or DXT1 are compared at their own precision.
      plat::argbToPixel(f.format, kColours[i], px);
      EXPECT_EQ(stored, plat::pixelToArgb(f.format, px));
      // Formats without alpha must read back opaque, so 0x00123456 is drawn fully covering the
      // background.
      if (!plat::formatHasAlpha(f.format)) {
        EXPECT_EQ(stored >> 24, 0xFFu);
      }
      // A tolerance of 2 per channel allows for rounding in the device's blend.
      EXPECT_TRUE(near(got[i], blendOver(stored, bg), 2)) << i << ": " << hex(got[i]) << " vs " << hex(blendOver(stored, bg));
    }
  }
}

TEST_F(DeviceTest, UnlockUploadsOnlyTheLockedArea) {
  auto t = solidTexture(0xFF000080, 4, 4);
  plat::Texture::Locked l;
  // Column 1, row 2, two texels wide and one high.
  const Rect area{1, 2, 2, 1};
  ASSERT_EQ(t->lock(l, &area), plat::D3D_OK);
  // The pitch is a full 4-texel row even for a partial lock, so bits points at the area's first
  // texel and bits + 4 at the next one.
  EXPECT_EQ(l.pitch, 16);
  plat::argbToPixel(plat::D3DFMT_A8R8G8B8, 0xFFFF0000, l.bits);
  plat::argbToPixel(plat::D3DFMT_A8R8G8B8, 0xFF00FF00, l.bits + 4);
  ASSERT_EQ(t->unlock(), plat::D3D_OK);
  device->clear(0xFF000000);
  device->setFilter(Filter::Point);
  sprite(*t, 0, 0);
  std::vector<uint32_t> got;
  ASSERT_EQ(device->readPixels({0, 0, 4, 4}, got), plat::D3D_OK);
  for (int i = 0; i < 16; ++i) {
    // Texels 9 and 10 are (1, 2) and (2, 2), the two written in the locked area.
    const uint32_t want = i == 9 ? 0xFFFF0000 : i == 10 ? 0xFF00FF00 : 0xFF000080;
    EXPECT_EQ(hex(got[i]), hex(want)) << i;
    // The texture's own copy is updated as well as what is drawn.
    EXPECT_EQ(t->argbAt(i % 4, i / 4), want);
  }
}

TEST_F(DeviceTest, ReadOnlyLockUploadsNothing) {
  auto t = solidTexture(0xFF0000FF, 2, 2);
  plat::Texture::Locked l;
  // The third argument asks for a read-only lock; the write through bits below must not reach the
  // drawn texture.
  ASSERT_EQ(t->lock(l, nullptr, true), plat::D3D_OK);
  plat::argbToPixel(plat::D3DFMT_A8R8G8B8, 0xFFFFFFFF, l.bits);
  ASSERT_EQ(t->unlock(), plat::D3D_OK);
  device->clear(0xFF000000);
  sprite(*t, 0, 0);
  EXPECT_EQ(pixel(0, 0), 0xFF0000FFu);
}

TEST_F(DeviceTest, LockRulesAndCreationErrors) {
  auto t = solidTexture(0xFF000000, 4, 4);
  plat::Texture::Locked l;
  // Unlock without a lock is refused.
  EXPECT_EQ(t->unlock(), plat::D3DERR_INVALIDCALL);
  // From left to right: past the right edge, zero width, negative x, and starting below the last
  // row.
  for (const Rect& bad : {Rect{3, 0, 2, 1}, Rect{0, 0, 0, 1}, Rect{-1, 0, 1, 1}, Rect{0, 4, 1, 1}})
    EXPECT_EQ(t->lock(l, &bad), plat::D3DERR_INVALIDCALL) << bad.x << "," << bad.y << " " << bad.width << "x" << bad.height;
  // With no rectangle, the whole texture is locked.
  ASSERT_EQ(t->lock(l), plat::D3D_OK);
  EXPECT_TRUE(t->locked());
  // A second lock while one is held is refused; locks do not nest.
  EXPECT_EQ(t->lock(l), plat::D3DERR_INVALIDCALL);
  EXPECT_EQ(t->unlock(), plat::D3D_OK);
  // x = 4 is outside the 4-wide texture and reads as 0.
  EXPECT_EQ(t->argbAt(4, 0), 0u);

  plat::Result r = plat::D3D_OK;
  EXPECT_FALSE(device->createTexture(0, 4, plat::D3DFMT_A8R8G8B8, &r));
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
  // 99 is not a known format.
  EXPECT_FALSE(device->createTexture(4, 4, 99, &r));
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
  EXPECT_FALSE(device->createTexture(device->caps().maxTextureWidth + 1, 1, plat::D3DFMT_A8R8G8B8, &r));
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
  auto fresh = device->createTexture(3, 5, plat::D3DFMT_R5G6B5, &r);
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->width(), 3u);
  EXPECT_EQ(fresh->height(), 5u);
  for (int i = 0; i < fresh->pitch() * 5; ++i) ASSERT_EQ(fresh->pixels()[i], 0);
}

TEST_F(DeviceTest, TextureOutlivesItsDevice) {
  auto t = solidTexture(0xFF123456, 2, 2);
  // The texture keeps its own pixels after the device is destroyed; lock, unlock and argbAt still
  // work on them.
  device.reset();
  plat::Texture::Locked l;
  ASSERT_EQ(t->lock(l), plat::D3D_OK);
  plat::argbToPixel(plat::D3DFMT_A8R8G8B8, 0xFF654321, l.bits);
  EXPECT_EQ(t->unlock(), plat::D3D_OK);
  EXPECT_EQ(t->argbAt(0, 0), 0xFF654321u);
  EXPECT_EQ(t->argbAt(1, 1), 0xFF123456u);
}

// A PNG of ARGB pixels, written with libpng.
std::vector<uint8_t> pngBytes(uint32_t w, uint32_t h, const std::vector<uint32_t>& argb) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = w;
  image.height = h;
  // On a little-endian host, each uint32_t ARGB value lies in memory as B, G, R, A bytes, which is
  // the byte order PNG_FORMAT_BGRA reads.
  image.format = PNG_FORMAT_BGRA;
  png_alloc_size_t size = 0;
  // The first call only measures the encoded size; the second writes into a buffer of that size
  // and may report fewer bytes, hence the resize.
  EXPECT_TRUE(png_image_write_get_memory_size(image, size, 0, argb.data(), 0, nullptr));
  std::vector<uint8_t> out(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, out.data(), &size, 0, argb.data(), 0, nullptr));
  out.resize(size);
  return out;
}

TEST_F(DeviceTest, LoadsPicturesFromMemoryIntoAFormat) {
  const std::vector<uint32_t> picture = {0xFFFF8040, 0x80102030, 0x00FFFFFF, 0xFF0000FF, 0xFFFFFFFF, 0xC0F0E0D0};
  const auto png = pngBytes(3, 2, picture);
  // A 24-bit BMP has no alpha, so these cases expect every loaded texel to be opaque.
  const auto bmp = plat::encodeBmp24(picture.data(), 3, 2, 3);
  struct Case {
    const std::vector<uint8_t>* bytes;
    int32_t format;
    plat::ImageFileType type;
    bool alpha;  // the file carries alpha
  };
  for (const Case& c : {Case{&png, plat::D3DFMT_A8R8G8B8, plat::ImageFileType::Png, true},
                        Case{&png, plat::D3DFMT_R5G6B5, plat::ImageFileType::Png, true},
                        Case{&png, plat::D3DFMT_A4R4G4B4, plat::ImageFileType::Png, true},
                        Case{&bmp, plat::D3DFMT_A8R8G8B8, plat::ImageFileType::Bmp, false},
                        Case{&bmp, plat::D3DFMT_X1R5G5B5, plat::ImageFileType::Bmp, false}}) {
    SCOPED_TRACE(testing::Message() << int(c.type) << " into " << c.format);
    plat::ImageInfo info;
    plat::Result r = plat::E_FAIL;
    auto t = device->createTextureFromMemory(c.bytes->data(), c.bytes->size(), c.format, &info, &r);
    ASSERT_TRUE(t) << plat::resultName(r);
    EXPECT_EQ(r, plat::D3D_OK);
    EXPECT_EQ(info.width, 3u);
    EXPECT_EQ(info.height, 2u);
    EXPECT_EQ(info.type, c.type);
    EXPECT_EQ(t->format(), c.format);
    for (uint32_t i = 0; i < 6; ++i) {
      // For BMP, the expected colour is the picture colour with its alpha forced to 0xFF.
      const uint32_t source = c.alpha ? picture[i] : picture[i] | 0xFF000000u;
      uint8_t px[4] = {};
      plat::argbToPixel(c.format, source, px);
      EXPECT_EQ(hex(t->argbAt(i % 3, i / 3)), hex(plat::pixelToArgb(c.format, px))) << i;
    }
  }
  // What was loaded is drawn.
  auto t = device->createTextureFromMemory(png.data(), png.size(), plat::D3DFMT_A8R8G8B8);
  ASSERT_TRUE(t);
  device->clear(0xFF000000);
  sprite(*t, 1, 1);
  // Screen (1, 1) shows picture[0], and (1, 2) shows picture[3], the first texel of the second
  // row.
  EXPECT_EQ(pixel(1, 1), 0xFFFF8040u);
  EXPECT_EQ(pixel(1, 2), 0xFF0000FFu);
}

TEST_F(DeviceTest, UndecodableDataIsInvalidData) {
  // Starts like a BMP, but the rest does not decode. It is tried empty, at 3 bytes and in full,
  // and each time must give INVALIDDATA and a non-empty reason.
  const uint8_t junk[] = {'B', 'M', 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
  for (size_t size : {size_t(0), size_t(3), sizeof junk}) {
    plat::Result r = plat::D3D_OK;
    std::string why;
    EXPECT_FALSE(device->createTextureFromMemory(junk, size, plat::D3DFMT_A8R8G8B8, nullptr, &r, &why));
    EXPECT_EQ(r, plat::D3DXERR_INVALIDDATA);
    EXPECT_FALSE(why.empty());
  }
  const auto png = pngBytes(1, 1, {0xFFFFFFFF});
  plat::Result r = plat::D3D_OK;
  // Format 0 is refused as an invalid call even though the PNG itself decodes.
  EXPECT_FALSE(device->createTextureFromMemory(png.data(), png.size(), 0, nullptr, &r));
  EXPECT_EQ(r, plat::D3DERR_INVALIDCALL);
}

TEST(PowerOfTwoDevice, TexturesAreEnlargedWithThePictureTopLeft) {
  // true makes a device whose caps demand power-of-two texture sizes.
  auto device = DeviceTest::makeDevice(true);
  ASSERT_TRUE(device);
  EXPECT_TRUE(device->caps().pow2);
  std::vector<uint32_t> picture(100 * 60, 0xFF336699);
  const auto png = pngBytes(100, 60, picture);
  plat::ImageInfo info;
  auto t = device->createTextureFromMemory(png.data(), png.size(), plat::D3DFMT_A8R8G8B8, &info);
  ASSERT_TRUE(t);
  EXPECT_EQ(info.width, 100u);
  EXPECT_EQ(info.height, 60u);
  // 100 and 60 round up to the next powers of two, 128 and 64. The picture sits at the top left,
  // and the padding texels read as 0.
  EXPECT_EQ(t->width(), 128u);
  EXPECT_EQ(t->height(), 64u);
  EXPECT_EQ(t->argbAt(99, 59), 0xFF336699u);
  EXPECT_EQ(t->argbAt(100, 0), 0u);
  EXPECT_EQ(t->argbAt(0, 60), 0u);
  auto made = device->createTexture(5, 8, plat::D3DFMT_A8R8G8B8);
  ASSERT_TRUE(made);
  // 5 rounds up to 8, and 8 is already a power of two.
  EXPECT_EQ(made->width(), 8u);
  EXPECT_EQ(made->height(), 8u);
}

}  // namespace
}  // namespace plat_test
