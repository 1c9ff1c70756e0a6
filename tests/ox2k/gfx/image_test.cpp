// Image handles and data: loading each file type, sized images, shared data, locking, pixel tables and
// bad input.
#include "image_fixture.h"
#include "ox2k/core/a_exception.h"
#include "platform/pixel_formats.h"

namespace gfx_test {
namespace {

using plat::D3DFMT_A1R5G5B5;
using plat::D3DFMT_A4R4G4B4;
using plat::D3DFMT_A8R8G8B8;
using plat::D3DFMT_R5G6B5;
using plat::D3DFMT_R8G8B8;
using plat::D3DFMT_X8R8G8B8;

// pixelToArgb reads a pixel from little-endian bytes and moves each channel to the top of its
// byte, leaving the low bits zero. R5G6B5 word 0xFFFF gives red 0x1F<<3 = 0xF8, green 0x3F<<2 =
// 0xFC and blue 0xF8, with alpha FF because the format has none. A4R4G4B4 bytes 0x21, 0xF3 form
// 0xF321, and each nibble moves up to give 0xF0302010. Formats it does not handle, such as
// X1R5G5B5, read 0.
TEST(ImagePixels, StoredPixelsReadWithTheLowBitsClear) {
  struct Case {
    int32_t format;
    std::vector<uint8_t> bytes;
    uint32_t argb;
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, {0x40, 0x80, 0xC0, 0x7F}, 0x7FC08040},
      {plat::D3DFMT_DXT5, {0x40, 0x80, 0xC0, 0x7F}, 0x7FC08040},  // stored as A8R8G8B8
      {D3DFMT_X8R8G8B8, {0x40, 0x80, 0xC0, 0x00}, 0xFFC08040},    // opaque, so it can be hit
      {D3DFMT_R8G8B8, {0x40, 0x80, 0xC0}, 0xFFC08040},
      {D3DFMT_R5G6B5, {0xFF, 0xFF}, 0xFFF8FCF8},
      {D3DFMT_R5G6B5, {0x1F, 0x00}, 0xFF0000F8},
      {D3DFMT_A1R5G5B5, {0xFF, 0xFF}, 0xFFF8F8F8},
      {D3DFMT_A1R5G5B5, {0x00, 0x7C}, 0x00F80000},
      {D3DFMT_A4R4G4B4, {0x21, 0xF3}, 0xF0302010},
      {plat::D3DFMT_X1R5G5B5, {0xFF, 0xFF}, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(aImageData::pixelToArgb(c.format, c.bytes.data()), c.argb) << c.format << " " << hex(c.argb);
}

// argbToPixel keeps only each channel's top bits. In R5G6B5, r 0x87, g 0x43, b 0x21 give 0x87>>3 =
// 0x10 at bit 11, 0x43>>2 = 0x10 at bit 5 and 0x21>>3 = 4, so 0x8204. The A1R5G5B5 alpha bit is
// set for 128 but not 127.
TEST(ImagePixels, ChannelsStoredKeepTheirTopBits) {
  struct Case {
    int32_t format;
    uint32_t a, r, g, b;
    uint32_t stored;  // the 16- or 32-bit word
  };
  const Case cases[] = {
      {D3DFMT_A8R8G8B8, 0x12, 0x34, 0x56, 0x78, 0x12345678},
      {D3DFMT_R5G6B5, 0xFF, 0xFF, 0xFF, 0xFF, 0xFFFF},
      {D3DFMT_R5G6B5, 0, 0x87, 0x43, 0x21, 0x8204},
      {D3DFMT_A1R5G5B5, 128, 0xF8, 0, 0x08, 0xFC01},
      {D3DFMT_A1R5G5B5, 127, 0xF8, 0, 0x08, 0x7C01},
      {D3DFMT_A4R4G4B4, 0x80, 0x80, 0x80, 0x80, 0x8888},
      {D3DFMT_A4R4G4B4, 0x00, 0x80, 0x80, 0x80, 0x0888},
  };
  for (const Case& c : cases) {
    uint8_t p[4] = {0, 0, 0, 0};
    aImageData::argbToPixel(c.format, c.a, c.r, c.g, c.b, p);
    // Reassembles the little-endian bytes so each case can state the stored word as one number.
    const uint32_t word = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    EXPECT_EQ(word, c.stored) << c.format;
  }
  uint8_t untouched[4] = {1, 2, 3, 4};
  // argbToPixel does not write R8G8B8, so the byte keeps its 1.
  aImageData::argbToPixel(D3DFMT_R8G8B8, 255, 255, 255, 255, untouched);
  EXPECT_EQ(untouched[0], 1);
}

// With HiColor on, the second format is used for the texture and reported by getFormat. PNG and
// BMP then read back exactly.
TEST_F(ImageTest, FileTypesLoadInTheFormatInForce) {
  makeScreen();
  const plat::Image img = picture(8, 4, [](uint32_t x, uint32_t y) { return 0xFF000000u | x * 30 << 16 | y * 60 << 8 | 0x80; });
  const std::string pngPath = png("a.png", img), jpegPath = jpeg("a.jpg", img), bmpPath = bmp("a.bmp", img);

  aImage p(pngPath, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8);  // HiColor on: the second format
  ASSERT_TRUE(p.hasTexture());
  EXPECT_EQ(p.getFormat(), D3DFMT_A8R8G8B8);
  EXPECT_EQ(p.getTexture()->format(), D3DFMT_A8R8G8B8);
  EXPECT_EQ(p.getWidth(), 8);
  EXPECT_EQ(p.getHeight(), 4);
  // Picture pixels are stored row by row, so (3, 2) of an 8-wide picture is index 2·8+3 = 19.
  EXPECT_EQ(p.getPixel(3, 2), img.pixels[2 * 8 + 3]);

  aImage b(bmpPath, 0, D3DFMT_A8R8G8B8);
  EXPECT_EQ(b.getPixel(7, 3), img.pixels[3 * 8 + 7]);
  aImage j(jpegPath, 0, D3DFMT_A8R8G8B8);
  // JPEG is lossy, so the pixel is only compared within a tolerance of 12.
  EXPECT_TRUE(near(j.getPixel(4, 1), img.pixels[1 * 8 + 4], 12)) << hex(j.getPixel(4, 1));
  EXPECT_FALSE(log->contains("load failed"));
}

// With HiColor off, the first format applies. 0xFF keeps its top bits: 0xF8 in five bits, 0xFC in
// six, 0xF0 in four. R5G6B5 and X8R8G8B8 read opaque, A4R4G4B4 keeps alpha 0x80 exactly, and
// A1R5G5B5 sets its alpha bit because 0x80 is 128.
TEST_F(ImageTest, SixteenBitImagesKeepTheTopBitsOfEachChannel) {
  makeScreen(false);  // HiColor off: the first format
  const std::string path = png("c.png", solidPicture(4, 4, 0x80FFFFFF));
  aImage r5(path, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8);
  EXPECT_EQ(r5.getTexture()->format(), D3DFMT_R5G6B5);
  EXPECT_EQ(r5.getPixel(0, 0), 0xFFF8FCF8u);
  aImage a4(path, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8);
  EXPECT_EQ(a4.getPixel(1, 1), 0x80F0F0F0u);
  aImage a1(path, D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8);
  EXPECT_EQ(a1.getPixel(1, 1), 0xFFF8F8F8u);
  aImage x8(path, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_EQ(x8.getPixel(1, 1), 0xFFFFFFFFu);
}

// With HiColor on and a second format of 0, the texture keeps the file's A8R8G8B8 pixels while
// getFormat reports 0.
TEST_F(ImageTest, FormatZeroKeepsTheFilesOwnPixels) {
  makeScreen();
  aImage img(png("z.png", solidPicture(2, 2, 0x40112233)), D3DFMT_R5G6B5, 0);
  ASSERT_TRUE(img.hasTexture());
  EXPECT_EQ(img.getTexture()->format(), D3DFMT_A8R8G8B8);
  EXPECT_EQ(img.getFormat(), 0);
  EXPECT_EQ(img.getPixel(0, 0), 0u);  // format 0 reads nothing
  EXPECT_EQ(img.getTexture()->argbAt(0, 0), 0x40112233u);
}

// On a device that needs power-of-two textures, 100×60 is padded to 128×64. Width and height still
// report the picture, and getPixel stops at the picture's edge.
TEST_F(ImageTest, PowerOfTwoDevicesPadTheTexture) {
  plat::FakeDisplay display = defaultDisplay();
  display.powerOfTwoTextures = true;
  start(display);
  makeScreen();
  aImage img(png("p.png", solidPicture(100, 60, 0xFF00FF00)), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_EQ(img.getWidth(), 100);
  EXPECT_EQ(img.getHeight(), 60);
  EXPECT_EQ(img.getTexWidth(), 128);
  EXPECT_EQ(img.getTexHeight(), 64);
  EXPECT_EQ(img.getPixel(99, 59), 0xFF00FF00u);
  EXPECT_EQ(img.getPixel(100, 0), 0u);  // outside the picture, though inside the texture
}

// The JNG is found by its contents despite the .png name. Its alpha compares exactly, while colour
// is lossy and compared within 10.
TEST_F(ImageTest, JngGoesByItsSignatureWhateverTheName) {
  makeScreen();
  const plat::Image img = picture(16, 8, [](uint32_t x, uint32_t) { return (x < 8 ? 0xFF000000u : 0x40000000u) | 0x3060C0; });
  aImage j(jng("disguised.png", img), D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8);
  ASSERT_TRUE(j.hasTexture());
  EXPECT_EQ(j.getWidth(), 16);
  EXPECT_EQ(j.getHeight(), 8);
  EXPECT_EQ(j.getPixel(2, 2) >> 24, 0xFFu);  // alpha is stored losslessly
  EXPECT_EQ(j.getPixel(12, 2) >> 24, 0x40u);
  EXPECT_TRUE(near(j.getPixel(2, 2), 0xFF3060C0, 10)) << hex(j.getPixel(2, 2));

  // A JNG written without alpha reads opaque even where the picture's alpha was 0x40.
  aImage opaque(jng("plain.jng", img, false), D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8);
  EXPECT_EQ(opaque.getPixel(12, 2) >> 24, 0xFFu);
  EXPECT_FALSE(log->contains("createFromMNG"));
}

// JNG pixels are converted into each requested format; the tolerances cover JPEG loss plus the
// dropped low bits.
TEST_F(ImageTest, JngConvertsToEverySixteenBitFormat) {
  makeScreen(false);
  const std::string path = jng("g.jng", solidPicture(8, 8, 0x80FFFFFF));
  aImage a4(path, D3DFMT_A4R4G4B4, D3DFMT_A8R8G8B8);
  EXPECT_TRUE(near(a4.getPixel(3, 3), 0x80F0F0F0, 0x10)) << hex(a4.getPixel(3, 3));
  aImage a1(path, D3DFMT_A1R5G5B5, D3DFMT_A8R8G8B8);
  EXPECT_EQ(a1.getPixel(3, 3) >> 24, 0xFFu);
  aImage r5(path, D3DFMT_R5G6B5, D3DFMT_A8R8G8B8);
  EXPECT_TRUE(near(r5.getPixel(3, 3), 0xFFF8FCF8, 8));
  // A format outside the four is converted too.
  aImage x8(path, D3DFMT_X8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_TRUE(near(x8.getPixel(3, 3), 0xFFFFFFFF, 8)) << hex(x8.getPixel(3, 3));
}

// Each bad file leaves an image without a texture, with width 0 and pixels that read 0, and logs
// the load failure. Only the cut JNG, whose signature is intact, also logs the mnglib error.
// Drawing such an image leaves the black clear colour.
TEST_F(ImageTest, BadFilesLeaveAnImageWithoutTexture) {
  makeScreen();
  std::vector<uint8_t> truncated = tools::encodePng(solidPicture(32, 32, 0xFFFFFFFF));
  truncated.resize(truncated.size() / 2);
  std::vector<uint8_t> badJng = tools::encodeJng(solidPicture(8, 8, 0xFFFFFFFF), 90, true);
  // Keeping the first 40 bytes leaves the JNG signature but cuts off the data that follows.
  badJng.resize(40);
  std::vector<uint8_t> huge = tools::encodePng(solidPicture(1, 1, 0));
  // In a PNG, byte 16 is the first byte of the IHDR width, after the 8-byte signature and the
  // chunk's 4-byte length and 4-byte type. 0x7F there makes the width at least 0x7F000000.
  huge[16] = 0x7F;  // width in IHDR far beyond any texture
  struct Case {
    std::string path;
    bool jngLine;
  };
  const Case cases[] = {
      {dir.file("missing.png"), false},
      {file("three.jng", {0x8B, 'J', 'N'}), false},  // too short for the JNG signature
      {file("truncated.png", truncated), false},
      {file("text.png", {'h', 'e', 'l', 'l', 'o'}), false},
      {file("huge.png", huge), false},
      {file("broken.jng", badJng), true},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture caseLog;
    aImage img(c.path, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
    EXPECT_FALSE(img.hasTexture()) << c.path;
    EXPECT_EQ(img.getWidth(), 0);
    EXPECT_EQ(img.getPixel(0, 0), 0u);
    EXPECT_TRUE(caseLog.contains("Texture \"" + c.path + "\" load failed (")) << c.path;
    EXPECT_EQ(caseLog.hasLine("aImage::createFromMNG - mnglib init/read error!"), c.jngLine) << c.path;
    frame([&] { img.drawWhole(0, 0); });
    EXPECT_EQ(pixel(0, 0), 0xFF000000u);
  }
}

// start() without make creates no graph server, so the image logs the error and gets no texture.
TEST_F(ImageTest, LoadingNeedsTheGraphServer) {
  start();
  aImage noGraph(png("n.png", solidPicture(2, 2, 0xFFFFFFFF)), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_FALSE(noGraph.hasTexture());
  EXPECT_TRUE(log->hasLine("aImage. Error, aGraphServer object not created!"));
}

// Without the fixture there is no application object; construction logs that, and drawing
// afterwards must still return.
TEST(ImageWithoutApplication, LoadingLogsTheMissingApplication) {
  testing_support::LogCapture log;
  testing_support::TempDir dir;
  aImage img(dir.file("any.png"), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_FALSE(img.hasTexture());
  EXPECT_TRUE(log.hasLine("aImage. Error, aApplication object not created!"));
  img.drawWhole(0, 0);  // nothing to draw with: no crash
}

// Handle copies point at one aImageData whose refCount counts the handles. Leaving the block drops
// the two inner handles. release detaches only its own handle, leaving it null while the other
// keeps the data.
TEST_F(ImageTest, CopiesShareOneDataUntilTheLastLetsGo) {
  makeScreen();
  aImage a(png("s.png", solidPicture(4, 4, 0xFF102030)), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  aImageData* data = a.getData();
  {
    aImage b = a;
    EXPECT_EQ(b.getData(), data);
    EXPECT_EQ(data->refCount, 2);
    aImage c;
    c = b;
    c = c;  // self-assignment changes nothing
    EXPECT_EQ(data->refCount, 3);
  }
  EXPECT_EQ(data->refCount, 1);
  EXPECT_TRUE(a.hasTexture());
  EXPECT_EQ(a.getPixel(1, 1), 0xFF102030u);
  aImage d = a;
  a.release();
  EXPECT_EQ(a.getData(), nullptr);
  EXPECT_EQ(d.getData(), data);
  EXPECT_EQ(data->refCount, 1);
  EXPECT_EQ(d.getPixel(0, 0), 0xFF102030u);
}

// Loading through a handle whose data is shared gives that handle new data, so the other handle
// keeps its picture.
TEST_F(ImageTest, LoadingIntoSharedDataLeavesTheOtherHandleAlone) {
  makeScreen();
  const std::string first = png("1.png", solidPicture(4, 4, 0xFF0000FF));
  const std::string second = png("2.png", solidPicture(2, 2, 0xFFFF0000));
  aImage a(first, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  aImage b = a;
  b.load(second, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_NE(a.getData(), b.getData());
  EXPECT_EQ(a.getPixel(0, 0), 0xFF0000FFu);
  EXPECT_EQ(b.getPixel(0, 0), 0xFFFF0000u);

  // Shared data without a picture is not rewritten either.
  aImage empty;
  aImage other = empty;
  other.load(second, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_FALSE(empty.hasTexture());
  EXPECT_TRUE(empty.getData()->path.empty());
  EXPECT_TRUE(other.hasTexture());

  // Unshared data without a picture is reused.
  aImage alone;
  // Data held by one handle and without a picture is loaded in place rather than replaced.
  aImageData* kept = alone.getData();
  alone.load(first, D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  EXPECT_EQ(alone.getData(), kept);
}

// A sized image is created as a zero-filled A8R8G8B8 texture even with HiColor off. Colours
// written through lock reach the image after unlock.
TEST_F(ImageTest, SizedImagesAreMadeOnceAndFilledThroughLock) {
  makeScreen(false);
  aImage img(3, 2);
  ASSERT_TRUE(img.hasTexture());
  EXPECT_EQ(img.getFormat(), D3DFMT_A8R8G8B8);  // both formats are A8R8G8B8, whatever the mode
  EXPECT_EQ(img.getPixel(2, 1), 0u);
  aImage::LockInfo info;
  ASSERT_TRUE(img.lock(info));
  EXPECT_EQ(info.rect, aRect(0, 0, 3, 2));
  info.SetColorAt(2, 1, 0x80FF00FF);
  EXPECT_EQ(info.GetColorAt(2, 1), 0x80FF00FFu);
  // An access outside the locked rect throws aException and logs the failed condition.
  EXPECT_THROW(info.GetColorAt(3, 0), aException);
  EXPECT_TRUE(log->contains("data && (x < rect.width && y < rect.height ) (a_image, line 123)"));
  EXPECT_THROW(info.SetColorAt(0, 2, 0), aException);
  EXPECT_TRUE(log->contains("(a_image, line 127)"));
  img.unlock();
  EXPECT_EQ(img.getPixel(2, 1), 0x80FF00FFu);

  const aRect part(1, 1, 2, 1);
  // Coordinates inside a partial lock are relative to the part, so (1, 0) in the rect starting at
  // (1, 1) is image pixel (2, 1), written above.
  ASSERT_TRUE(img.lock(info, &part, true));
  EXPECT_EQ(info.GetColorAt(1, 0), 0x80FF00FFu);
  img.unlock();

  plat::Texture* texture = img.getTexture();
  // A sized image has no file to reload, so loadTexture keeps the same texture and its contents.
  img.getData()->loadTexture();  // a sized image is never made again
  EXPECT_EQ(img.getTexture(), texture);
  EXPECT_EQ(img.getPixel(2, 1), 0x80FF00FFu);
}

// Lock needs A8R8G8B8 in force. With HiColor on, A4R4G4B4 is the format in force, so the lock
// fails and leaves info.data null.
TEST_F(ImageTest, LockRefusesFormatsOtherThanA8R8G8B8) {
  makeScreen();
  aImage img(png("l.png", solidPicture(2, 2, 0xFFFFFFFF)), D3DFMT_A8R8G8B8, D3DFMT_A4R4G4B4);
  aImage::LockInfo info;
  EXPECT_FALSE(img.lock(info));
  EXPECT_TRUE(log->hasLine("Image format != A8R8G8B8, lock failed!"));
  EXPECT_EQ(info.data, nullptr);

  aImage none;
  // Both formats are forced to A8R8G8B8, but there is no texture, so the lock still fails.
  none.getData()->format = none.getData()->hiColorFormat = D3DFMT_A8R8G8B8;
  EXPECT_FALSE(none.lock(info));
  EXPECT_TRUE(log->hasLine("Image lock failed!"));
  aImage sized(4, 4);
  // A rect from (2, 2) spanning 4×4 reaches 6, beyond the 4×4 image, so it is refused.
  const aRect outside(2, 2, 4, 4);
  EXPECT_FALSE(sized.lock(info, &outside));
  EXPECT_EQ(log->countLines("Image lock failed!"), 2u);
}

TEST_F(ImageTest, PixelsOutsideThePictureReadZero) {
  makeScreen();
  aImage img(png("o.png", solidPicture(3, 3, 0xFFFFFFFF)), D3DFMT_A8R8G8B8, D3DFMT_A8R8G8B8);
  // Coordinates below 0 or at the width or height read 0, and so does an image without a picture.
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {3, 0}, {0, 3}}) EXPECT_EQ(img.getPixel(x, y), 0u) << x << "," << y;
  EXPECT_EQ(img.getPixel(2, 2), 0xFFFFFFFFu);
  aImage empty;
  EXPECT_EQ(empty.getPixel(0, 0), 0u);
}

}  // namespace
}  // namespace gfx_test
