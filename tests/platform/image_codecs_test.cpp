// Decoding PNG, JPEG and BMP from memory, and the BMP writer. Test pictures are made here with libpng,
// libjpeg and by hand.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <jpeglib.h>

#include <cstring>

#include "platform/bmp_writer.h"
#include "platform/image_codecs.h"

namespace {

using plat::Image;

// ---- PNG through libpng's classic writer, so that every colour type can be made ----

struct PngPicture {
  uint32_t width = 0, height = 0;
  int colorType = PNG_COLOR_TYPE_RGB_ALPHA;
  int bitDepth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> paletteAlpha;  // tRNS for palettes
  // Raw bytes per row for the chosen colour type and depth; packed depths share bytes, so 3 pixels
  // at 4 bits fill 2 bytes, and 16-bit samples take 2 bytes each, high byte first.
  std::vector<std::vector<png_byte>> rows;
};

// libpng write callback: appends each block to the vector registered as io pointer by
// png_set_write_fn, so the whole file builds up in memory.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// Nothing to flush, since the output is a vector in memory.
void noFlush(png_structp) {}

std::vector<uint8_t> writePng(const PngPicture& s) {
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // libpng reports errors by longjmp back to this point; the failure is recorded in the test and
  // an empty vector is returned.
  if (setjmp(png_jmpbuf(png))) {
    ADD_FAILURE() << "libpng write failed";
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  png_set_IHDR(png, info, s.width, s.height, s.bitDepth, s.colorType,
               s.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  // PLTE and tRNS are written only when the picture supplies them; a tRNS with fewer entries than
  // the palette leaves the remaining entries opaque.
  if (!s.palette.empty()) png_set_PLTE(png, info, s.palette.data(), int(s.palette.size()));
  if (!s.paletteAlpha.empty()) png_set_tRNS(png, info, s.paletteAlpha.data(), int(s.paletteAlpha.size()), nullptr);
  png_write_info(png, info);
  std::vector<png_bytep> rows;
  // png_write_image takes non-const row pointers, hence the const_cast; the rows are only read.
  for (auto& r : const_cast<PngPicture&>(s).rows) rows.push_back(r.data());
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return out;
}

// Passes a byte vector to decodeImage, which picks the format from the bytes themselves.
bool decode(const std::vector<uint8_t>& bytes, Image& image, std::string* why = nullptr) {
  return plat::decodeImage(bytes.data(), bytes.size(), image, why);
}

// Each case writes a PNG and expects pixels back as 0xAARRGGBB; the RGBA bytes 11 22 33 44 read
// back as 0x44112233, so channel order and alpha placement are checked alongside each colour type.
TEST(PngDecoder, EveryColourType) {
  // RGBA 8-bit.
  PngPicture rgba;
  rgba.width = 2;
  rgba.height = 1;
  rgba.rows = {{0x11, 0x22, 0x33, 0x44, 0xFF, 0x00, 0x80, 0xFF}};
  // Palette with transparency, 4-bit.
  PngPicture pal;
  pal.width = 3;
  pal.height = 1;
  pal.colorType = PNG_COLOR_TYPE_PALETTE;
  pal.bitDepth = 4;
  pal.palette = {{0xFF, 0, 0}, {0, 0xFF, 0}, {0, 0, 0xFF}};
  pal.paletteAlpha = {0x00, 0x80};
  // Two 4-bit indices per byte, high nibble first: 0x01 0x20 gives indices 0, 1, 2; tRNS makes
  // index 0 clear and index 1 half alpha, and index 2 has no tRNS entry and stays 0xFF.
  pal.rows = {{0x01, 0x20}};
  // Grey 16-bit keeps the high byte.
  PngPicture grey;
  grey.width = 2;
  grey.height = 1;
  grey.colorType = PNG_COLOR_TYPE_GRAY;
  grey.bitDepth = 16;
  // The samples ABCD and 1234 keep their high bytes AB and 12, expanded to opaque grey.
  grey.rows = {{0xAB, 0xCD, 0x12, 0x34}};
  // Grey + alpha.
  PngPicture greyAlpha;
  greyAlpha.width = 1;
  greyAlpha.height = 1;
  greyAlpha.colorType = PNG_COLOR_TYPE_GRAY_ALPHA;
  greyAlpha.rows = {{0x40, 0x80}};
  // RGB, interlaced, 3 rows.
  PngPicture rgb;
  rgb.width = 3;
  rgb.height = 3;
  rgb.colorType = PNG_COLOR_TYPE_RGB;
  rgb.interlaced = true;
  for (int y = 0; y < 3; ++y) {
    std::vector<png_byte> row;
    // Red is x*80 and green y*80, giving 0, 0x50, 0xA0, with blue fixed at 7, so every pixel is
    // distinct and each Adam7 pass must land in its right place.
    for (int x = 0; x < 3; ++x) row.insert(row.end(), {png_byte(x * 80), png_byte(y * 80), png_byte(7)});
    rgb.rows.push_back(row);
  }
  struct Case {
    const PngPicture* picture;
    std::vector<uint32_t> want;
  };
  const Case cases[] = {
      {&rgba, {0x44112233, 0xFFFF0080}},
      {&pal, {0x00FF0000, 0x8000FF00, 0xFF0000FF}},
      {&grey, {0xFFABABAB, 0xFF121212}},
      {&greyAlpha, {0x80404040}},
      {&rgb, {0xFF000007, 0xFF500007, 0xFFA00007, 0xFF005007, 0xFF505007, 0xFFA05007, 0xFF00A007, 0xFF50A007, 0xFFA0A007}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture->colorType);
    const auto bytes = writePng(*c.picture);
    Image image;
    std::string why;
    ASSERT_TRUE(decode(bytes, image, &why)) << why;
    EXPECT_EQ(image.width, c.picture->width);
    EXPECT_EQ(image.height, c.picture->height);
    EXPECT_THAT(image.pixels, ::testing::ElementsAreArray(c.want));
  }
}

TEST(PngDecoder, DamagedFilesFail) {
  PngPicture s;
  s.width = 8;
  s.height = 8;
  // 8 RGBA pixels of 4 bytes make 32 bytes per row.
  s.rows.assign(8, std::vector<png_byte>(32, 0x5A));
  const auto good = writePng(s);
  Image image;
  ASSERT_TRUE(decode(good, image));
  // Cut short, and with a broken chunk checksum.
  for (size_t keep : {size_t(8), size_t(40), good.size() - 20}) {
    std::vector<uint8_t> cut(good.begin(), good.begin() + long(keep));
    std::string why;
    EXPECT_FALSE(decode(cut, image, &why)) << keep;
    EXPECT_TRUE(image.pixels.empty());
    EXPECT_FALSE(why.empty());
  }
  auto broken = good;
  broken[30] ^= 0xFF;  // inside IHDR: its CRC no longer matches
  EXPECT_FALSE(decode(broken, image));
}

TEST(PngDecoder, HugeDimensionsAreRefusedBeforeDecoding) {
  PngPicture s;
  s.width = 1;
  s.height = 1;
  s.rows = {{1, 2, 3, 4}};
  auto bytes = writePng(s);
  // Patch IHDR to 20000 × 20000 and fix its CRC.
  const uint32_t big = 20000;
  // IHDR data starts at byte 16, after the 8-byte signature and the chunk's length and type; width
  // is at 16..19 and height at 20..23, both big-endian.
  for (int i = 0; i < 4; ++i) bytes[16 + i] = bytes[20 + i] = uint8_t(big >> (24 - 8 * i));
  // The CRC covers the chunk type and its 13 data bytes, 17 bytes from offset 12, and sits right
  // after them at 29..32; recomputing it means the refusal must come from the dimensions rather
  // than a checksum.
  const uint32_t crc = uint32_t(crc32(0, bytes.data() + 12, 17));
  for (int i = 0; i < 4; ++i) bytes[29 + i] = uint8_t(crc >> (24 - 8 * i));
  Image image;
  std::string why;
  EXPECT_FALSE(decode(bytes, image, &why));
  EXPECT_FALSE(why.empty());
}

// ---- JPEG through libjpeg ----

std::vector<uint8_t> writeJpeg(uint32_t w, uint32_t h, int components, const std::vector<uint8_t>& samples) {
  // Compresses tightly packed samples, w*components bytes per row, into a buffer that
  // jpeg_mem_dest allocates and grows.
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = w;
  c.image_height = h;
  c.input_components = components;
  c.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&c);
  // Quality 98 keeps decoded error within the few levels the tests allow.
  jpeg_set_quality(&c, 98, TRUE);
  jpeg_start_compress(&c, TRUE);
  while (c.next_scanline < h) {
    // The compressor only reads through this pointer; the cast just meets the non-const JSAMPROW
    // type.
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + size_t(c.next_scanline) * w * components);
    jpeg_write_scanlines(&c, &row, 1);
  }
  jpeg_finish_compress(&c);
  // The buffer is copied out before being freed with free, as jpeg_mem_dest leaves it to the
  // caller.
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

// Largest absolute difference over the four bytes of two packed pixels, alpha included: 0xFF102030
// against 0xFF0F2233 gives 3.
int channelDiff(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s = 0; s < 32; s += 8) d = std::max(d, std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)));
  return d;
}

TEST(JpegDecoder, ColourAndGreyPictures) {
  // 16×16 in four flat quadrants, so compression keeps the colours closely.
  const uint32_t quad[4] = {0xFFE02010, 0xFF20C040, 0xFF3050D0, 0xFFF0F0F0};
  std::vector<uint8_t> rgb, grey;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Quadrant index (y/8)*2 + x/8 maps top-left, top-right, bottom-left and bottom-right to
      // entries 0 to 3, so each 8x8 JPEG block is one flat colour.
      const uint32_t c = quad[(y / 8) * 2 + x / 8];
      rgb.insert(rgb.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
      // Grey ramp of x*16, from 0 to 240 across each row and the same on every row.
      grey.push_back(uint8_t(x * 16));
    }
  Image image;
  std::string why;
  ASSERT_TRUE(decode(writeJpeg(16, 16, 3, rgb), image, &why)) << why;
  ASSERT_EQ(image.width, 16u);
  ASSERT_EQ(image.height, 16u);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // Away from the block edges the colour survives within a few levels.
      if (x % 8 == 0 || x % 8 == 7 || y % 8 == 0 || y % 8 == 7) continue;
      EXPECT_LE(channelDiff(image.pixels[y * 16 + x], quad[(y / 8) * 2 + x / 8]), 6) << x << "," << y;
    }
  ASSERT_TRUE(decode(writeJpeg(16, 16, 1, grey), image, &why)) << why;
  for (int x = 0; x < 16; ++x) {
    // Row 5 is sampled; the ramp varies only along x.
    const uint32_t p = image.pixels[5 * 16 + x];
    EXPECT_EQ(p >> 24, 0xFFu);
    EXPECT_EQ(p >> 16 & 0xFF, p & 0xFF);  // grey stays grey
    EXPECT_LE(channelDiff(p, 0xFF000000u | uint32_t(x * 16) * 0x010101u), 6) << x;
  }
}

// Rows arrive from the library several at a time; each lands in its own place, the last ones of a
// height that is no multiple of the batch too.
TEST(JpegDecoder, EveryRowOfATallPictureLandsInPlace) {
  const uint32_t w = 5, h = 37;
  std::vector<uint8_t> grey;
  // Row y holds y*6, from 0 up to 216 at row 36, so every value fits a byte.
  for (uint32_t y = 0; y < h; ++y)
    for (uint32_t x = 0; x < w; ++x) grey.push_back(uint8_t(y * 6));
  for (int components : {1, 3}) {
    std::vector<uint8_t> samples;
    // Each grey value is repeated once per component, so the 3-component picture is grey RGB.
    for (uint8_t v : grey) samples.insert(samples.end(), size_t(components), v);
    Image image;
    std::string why;
    ASSERT_TRUE(decode(writeJpeg(w, h, components, samples), image, &why)) << why;
    ASSERT_EQ(image.pixels.size(), size_t(w) * h);
    for (uint32_t y = 0; y < h; ++y)
      EXPECT_LE(channelDiff(image.pixels[y * w + 2], 0xFF000000u | y * 6 * 0x010101u), 8) << components << " row " << y;
  }
}

TEST(JpegDecoder, TruncatedFileDecodesWhatItHasAndJunkFails) {
  // Noise, so that most of the file is scan data and a cut lands inside it.
  std::vector<uint8_t> rgb(32 * 32 * 3);
  uint32_t seed = 12345;
  // Linear congruential sequence with its top byte taken as each sample, so the data compresses
  // poorly and the scan data fills most of the file.
  for (uint8_t& b : rgb) b = uint8_t((seed = seed * 1103515245u + 12345u) >> 24);
  const auto good = writeJpeg(32, 32, 3, rgb);
  Image image;
  // A file cut at two thirds must still decode, with the picture's full size.
  std::vector<uint8_t> cut(good.begin(), good.begin() + long(good.size() * 2 / 3));
  std::string cutWhy;
  EXPECT_TRUE(decode(cut, image, &cutWhy)) << cutWhy << " size " << good.size();
  EXPECT_EQ(image.width, 32u);
  // 20 bytes end before any frame header, so no size is known and the decode must fail with a
  // reason.
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 20);
  std::string why;
  EXPECT_FALSE(decode(headerOnly, image, &why));
  EXPECT_FALSE(why.empty());
  // A start-of-image marker followed by bytes that form no valid marker.
  const std::vector<uint8_t> junk = {0xFF, 0xD8, 0xFF, 0x00, 0x01, 0x02, 0x03};
  EXPECT_FALSE(decode(junk, image));
  EXPECT_TRUE(image.pixels.empty());
}

// ---- BMP ----

// A BMP file from its parts: header size, width, height (negative = top-down), bit count,
// compression, palette (BGRA entries), masks after the header, pixel bytes.
std::vector<uint8_t> bmpFile(int32_t w, int32_t h, uint16_t bits, uint32_t compression, const std::vector<uint32_t>& palette,
                             const std::vector<uint32_t>& masks, const std::vector<uint8_t>& pixels, uint32_t headerSize = 40) {
  // File header of 14 bytes plus a zero-filled info header; fields sit at 2 (file size), 10 (pixel
  // offset), 14 (header size), 18 (width), 22 (height), 26 (planes), 28 (bit count), 30
  // (compression) and 46 (colours used).
  std::vector<uint8_t> f(14 + headerSize, 0);
  // Little-endian writer of the low n bytes of v at offset at.
  auto put = [&](size_t at, uint32_t v, int n) {
    for (int i = 0; i < n; ++i) f[at + i] = uint8_t(v >> (8 * i));
  };
  f[0] = 'B';
  f[1] = 'M';
  put(14, headerSize, 4);
  put(18, uint32_t(w), 4);
  put(22, uint32_t(h), 4);
  put(26, 1, 2);
  put(28, bits, 2);
  put(30, compression, 4);
  put(46, uint32_t(palette.size()), 4);
  size_t i = 0;
  // Masks go inside a header of 52 bytes or more, from its byte 40 as far as it reaches, and the
  // rest follow the header; with 108 bytes all four masks fit inside, with 40 all three land after
  // it.
  for (; headerSize >= 52 && i < masks.size() && 40 + 4 * i < headerSize; ++i) put(14 + 40 + 4 * i, masks[i], 4);
  for (; i < masks.size(); ++i) f.insert(f.end(), {uint8_t(masks[i]), uint8_t(masks[i] >> 8), uint8_t(masks[i] >> 16), uint8_t(masks[i] >> 24)});
  // Each 0xRRGGBB entry is stored as B, G, R, 0.
  for (uint32_t p : palette) f.insert(f.end(), {uint8_t(p), uint8_t(p >> 8), uint8_t(p >> 16), 0});
  // The pixel offset is set once header, masks and palette are in, so it points at the first pixel
  // byte; the file size is set last.
  put(10, uint32_t(f.size()), 4);
  f.insert(f.end(), pixels.begin(), pixels.end());
  put(2, uint32_t(f.size()), 4);
  return f;
}

TEST(BmpDecoder, IndexedAndDirectColourLayouts) {
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t w, h;
    std::vector<uint32_t> want;
  };
  const std::vector<uint32_t> pal = {0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
  const Case cases[] = {
      // 8-bit, bottom-up, rows padded to 4 bytes: file row 0 is the picture's bottom row.
      {"8-bit", bmpFile(3, 2, 8, 0, pal, {}, {3, 2, 1, 0, 0, 1, 2, 0}), 3, 2,
       {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF123456, 0xFF0000FF, 0xFF00FF00}},
      // 8-bit index past the palette reads black.
      {"8-bit out of palette", bmpFile(1, 1, 8, 0, pal, {}, {200, 0, 0, 0}), 1, 1, {0xFF000000}},
      {"4-bit top-down", bmpFile(3, -1, 4, 0, pal, {}, {0x01, 0x30, 0, 0}), 3, 1, {0xFFFF0000, 0xFF00FF00, 0xFF123456}},
      {"1-bit", bmpFile(10, 1, 1, 0, {0x000000, 0xFFFFFF}, {}, {0xA0, 0x40, 0, 0}), 10, 1,
       {0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFF000000, 0xFFFFFFFF}},
      // 24-bit with row padding.
      {"24-bit", bmpFile(1, 2, 24, 0, {}, {}, {0x30, 0x20, 0x10, 0, 0x60, 0x50, 0x40, 0}), 1, 2, {0xFF405060, 0xFF102030}},
      // 32-bit plain: the fourth byte is not alpha.
      {"32-bit", bmpFile(1, 1, 32, 0, {}, {}, {0x03, 0x02, 0x01, 0x00}), 1, 1, {0xFF010203}},
      // 32-bit bit fields with alpha in a V4 header.
      {"32-bit alpha", bmpFile(1, 1, 32, 3, {}, {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}, {0x03, 0x02, 0x01, 0x80}, 108),
       1, 1, {0x80010203}},
      // 16-bit 5-6-5 through bit fields after a 40-byte header.
      {"16-bit 565", bmpFile(2, 1, 16, 3, {}, {0xF800, 0x07E0, 0x001F}, {0x00, 0xF8, 0x1F, 0x00}), 2, 1, {0xFFFF0000, 0xFF0000FF}},
      // 16-bit plain is 5-5-5; channels widen by repeating their bits.
      {"16-bit 555", bmpFile(1, 1, 16, 0, {}, {}, {0x10, 0x42, 0, 0}), 1, 1, {0xFF848484}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Image image;
    std::string why;
    ASSERT_TRUE(plat::decodeBmp(c.file.data(), c.file.size(), image, &why)) << why;
    EXPECT_EQ(image.width, c.w);
    EXPECT_EQ(image.height, c.h);
    EXPECT_THAT(image.pixels, ::testing::ElementsAreArray(c.want));
  }
}

TEST(BmpDecoder, BadFilesFailWithoutReadingPastTheEnd) {
  // 4 pixels of 3 bytes make 12 bytes per row, already a multiple of 4, so 48 bytes fill the 4
  // rows exactly.
  const auto good = bmpFile(4, 4, 24, 0, {}, {}, std::vector<uint8_t>(48, 0x77));
  Image image;
  ASSERT_TRUE(plat::decodeBmp(good.data(), good.size(), image));
  struct Case {
    const char* name;
    std::vector<uint8_t> file;
  };
  auto withPixelOffset = good;
  // Bytes 10 and 11 make the pixel offset 0xFFF0, far past the end of the file.
  withPixelOffset[10] = 0xF0;
  withPixelOffset[11] = 0xFF;
  auto hugeHeader = good;
  // Header size 0xFFFF, larger than the whole file.
  hugeHeader[14] = 0xFF;
  hugeHeader[15] = 0xFF;
  // 256 palette entries take 1024 bytes, so cutting the file to 200 bytes ends inside the palette.
  auto shortPalette = bmpFile(2, 2, 8, 0, std::vector<uint32_t>(256, 0), {}, {});
  shortPalette.resize(200);
  const Case cases[] = {
      {"pixels cut short", std::vector<uint8_t>(good.begin(), good.end() - 1)},
      {"pixel offset past the end", withPixelOffset},
      {"header larger than the file", hugeHeader},
      {"palette cut short", shortPalette},
      {"run-length compressed", bmpFile(2, 2, 8, 1, {0}, {}, {0, 0, 0, 0, 0, 0, 0, 0})},
      {"zero width", bmpFile(0, 2, 24, 0, {}, {}, {})},
      {"giant", bmpFile(100000, 100000, 24, 0, {}, {}, {1, 2, 3})},
      {"bad bit count", bmpFile(1, 1, 7, 0, {}, {}, {0, 0, 0, 0})},
      {"only the file header", std::vector<uint8_t>(good.begin(), good.begin() + 14)},
  };
  // The picture from the good decode above must be cleared by each failure.
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(plat::decodeBmp(c.file.data(), c.file.size(), image, &why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
    EXPECT_TRUE(image.pixels.empty()) << c.name;
  }
}

TEST(BmpWriter, RoundTripThroughTheReader) {
  // 5 wide: rows need padding; pitch 7 skips two source pixels per row.
  std::vector<uint32_t> src(7 * 3);
  // Alpha 0x7F cannot survive a 24-bit file and must read back as 0xFF.
  for (size_t i = 0; i < src.size(); ++i) src[i] = 0x7F000000u | uint32_t(i * 0x0A0B0C);
  const auto file = plat::encodeBmp24(src.data(), 5, 3, 7);
  // 5 pixels of 3 bytes are 15, padded to 16 per row; 54 header bytes plus 3 rows.
  ASSERT_EQ(file.size(), 54u + 16u * 3u);
  Image image;
  ASSERT_TRUE(plat::decodeImage(file.data(), file.size(), image));
  ASSERT_EQ(image.width, 5u);
  ASSERT_EQ(image.height, 3u);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(image.pixels[y * 5 + x], src[y * 7 + x] | 0xFF000000u);
  // Width zero, or wider than the pitch of 7, yields an empty file.
  EXPECT_TRUE(plat::encodeBmp24(src.data(), 0, 3, 7).empty());
  EXPECT_TRUE(plat::encodeBmp24(src.data(), 8, 3, 7).empty());
}

TEST(ImageType, BySignature) {
  // PNG needs all 8 signature bytes, JPEG 3 and BMP 2; one byte short, or a null pointer, gives
  // Unknown.
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint8_t jpg[] = {0xFF, 0xD8, 0xFF};
  const uint8_t bmp[] = {'B', 'M'};
  EXPECT_EQ(plat::detectImageType(png, 8), plat::ImageFileType::Png);
  EXPECT_EQ(plat::detectImageType(png, 7), plat::ImageFileType::Unknown);
  EXPECT_EQ(plat::detectImageType(jpg, 3), plat::ImageFileType::Jpeg);
  EXPECT_EQ(plat::detectImageType(jpg, 2), plat::ImageFileType::Unknown);
  EXPECT_EQ(plat::detectImageType(bmp, 2), plat::ImageFileType::Bmp);
  EXPECT_EQ(plat::detectImageType(nullptr, 8), plat::ImageFileType::Unknown);
  Image image;
  std::string why;
  // One byte of BM matches no signature, so decodeImage fails with this reason.
  EXPECT_FALSE(plat::decodeImage(bmp, 1, image, &why));
  EXPECT_EQ(why, "unknown image format");
}

}  // namespace
