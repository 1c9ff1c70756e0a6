/*
 * Turns plat::Image ARGB words into complete PNG, JPEG and JNG files in memory, and writes
 * generated files to disk. PNG goes through libpng with a write callback that appends to a vector,
 * and a separate setjmp frame catches libpng errors. JPEG uses libjpeg's memory destination. JNG
 * reuses encodeJpeg for the colour stream and wraps it in PNG-style chunks built by putBe32 and
 * putChunk, adding a zlib-compressed alpha channel when asked.
 */
#include "image_encoders.h"

#include <fstream>

#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <jpeglib.h>

namespace tools {
namespace {

// This is the libpng write callback; its io pointer is the output vector that encodePng registers
// with png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t n) {
  auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
  out->insert(out->end(), data, data + n);
}
// The output is held in memory, so there is nothing to flush.
void noFlush(png_structp) {}

// libpng's error exit needs a frame without C++ objects.
bool writePngRows(png_structp png, png_infop info, const plat::Image& image, bool withAlpha,
                  std::vector<png_bytep>& rows) {
  // libpng longjmps back here on any error, which makes this call return false.
  if (setjmp(png_jmpbuf(png))) return false;
  png_set_IHDR(png, info, image.width, image.height, 8, withAlpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
               PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // rows must hold height pointers to rows of width × channels bytes that stay valid through this
  // call.
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  return true;
}

void putBe32(std::vector<uint8_t>& out, uint32_t v) {
  // Writes big-endian, so 266 gives 00 00 01 0A.
  for (int s = 24; s >= 0; s -= 8) out.push_back(uint8_t(v >> s));
}

// Lays out a PNG-style chunk: the data length, the four-byte type, the data, then a CRC over the
// type and data only, which is why start is taken after the length is written.
void putChunk(std::vector<uint8_t>& out, const char type[4], const std::vector<uint8_t>& data) {
  putBe32(out, uint32_t(data.size()));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  putBe32(out, uint32_t(crc32(crc32(0, nullptr, 0), out.data() + start, uInt(out.size() - start))));
}

}  // namespace

std::vector<uint8_t> encodePng(const plat::Image& image, bool withAlpha) {
  if (image.width == 0 || image.height == 0) return {};
  const int channels = withAlpha ? 4 : 3;
  std::vector<uint8_t> bytes(size_t(image.width) * image.height * size_t(channels));
  for (size_t i = 0; i < size_t(image.width) * image.height; ++i) {
    // Each word unpacks to R, G, B and, with alpha, A: 0x80FF4010 gives FF 40 10 80.
    const uint32_t c = image.pixels[i];
    uint8_t* p = &bytes[i * size_t(channels)];
    p[0] = uint8_t(c >> 16);
    p[1] = uint8_t(c >> 8);
    p[2] = uint8_t(c);
    if (withAlpha) p[3] = uint8_t(c >> 24);
  }
  std::vector<png_bytep> rows(image.height);
  // The row pointers aim into bytes, so bytes must not be resized while libpng uses them.
  for (uint32_t y = 0; y < image.height; ++y) rows[y] = &bytes[size_t(y) * image.width * size_t(channels)];
  std::vector<uint8_t> out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  // If either allocation fails, the result is empty.
  if (!png || !info) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &out, appendBytes, noFlush);
  const bool ok = writePngRows(png, info, image, withAlpha, rows);
  png_destroy_write_struct(&png, &info);
  // A failed write may have appended part of a file, so that partial output is discarded.
  if (!ok) out.clear();
  return out;
}

std::vector<uint8_t> encodeJpeg(const plat::Image& image, int quality) {
  if (image.width == 0 || image.height == 0) return {};
  jpeg_compress_struct c;
  jpeg_error_mgr err;
  // Errors go to libjpeg's standard error manager; this function has no error path of its own past
  // the empty-image check.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* mem = nullptr;
  unsigned long size = 0;
  // libjpeg allocates the output buffer and fills in mem and size when compression finishes.
  jpeg_mem_dest(&c, &mem, &size);
  c.image_width = image.width;
  c.image_height = image.height;
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // jpeg_set_defaults reads in_color_space, so it has to come after the colour settings.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, quality, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(image.width) * 3);
  // jpeg_write_scanlines advances next_scanline, which picks the source row on each pass.
  while (c.next_scanline < c.image_height) {
    const uint32_t* src = image.pixels.data() + size_t(c.next_scanline) * image.width;
    for (uint32_t x = 0; x < image.width; ++x) {
      row[x * 3] = uint8_t(src[x] >> 16);
      row[x * 3 + 1] = uint8_t(src[x] >> 8);
      row[x * 3 + 2] = uint8_t(src[x]);
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&c, rows, 1);
  }
  jpeg_finish_compress(&c);
  // The bytes are copied out before libjpeg's buffer is freed.
  std::vector<uint8_t> out(mem, mem + size);
  jpeg_destroy_compress(&c);
  std::free(mem);
  return out;
}

std::vector<uint8_t> encodeJng(const plat::Image& image, int quality, bool withAlpha) {
  const std::vector<uint8_t> jpeg = encodeJpeg(image, quality);
  if (jpeg.empty()) return {};
  std::vector<uint8_t> out = {0x8B, 'J', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
  std::vector<uint8_t> header;
  putBe32(header, image.width);
  putBe32(header, image.height);
  header.push_back(withAlpha ? 14 : 10);  // colour, with or without alpha
  header.push_back(8);                    // image sample depth
  header.push_back(8);                    // JPEG baseline
  header.push_back(0);                    // sequential
  header.push_back(withAlpha ? 8 : 0);    // alpha sample depth
  header.push_back(0);                    // alpha as deflated PNG rows
  header.push_back(0);                    // alpha filter method
  header.push_back(0);                    // alpha not interlaced
  putChunk(out, "JHDR", header);
  putChunk(out, "JDAT", jpeg);
  if (withAlpha) {
    std::vector<uint8_t> rows;
    // Each alpha row is one filter byte followed by one byte per pixel, so a 3 × 2 image needs 8
    // bytes.
    rows.reserve(size_t(image.width + 1) * image.height);
    for (uint32_t y = 0; y < image.height; ++y) {
      rows.push_back(0);  // filter: none
      for (uint32_t x = 0; x < image.width; ++x) rows.push_back(uint8_t(image.pixels[size_t(y) * image.width + x] >> 24));
    }
    uLongf packedSize = compressBound(uLong(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    // compress2 writes a zlib stream with header and checksum, the form IDAT data takes; if it
    // fails, the whole file is dropped.
    if (compress2(packed.data(), &packedSize, rows.data(), uLong(rows.size()), 9) != Z_OK) return {};
    packed.resize(packedSize);
    putChunk(out, "IDAT", packed);
  }
  // The empty IEND chunk closes the file.
  putChunk(out, "IEND", {});
  return out;
}

bool writeFile(const char* tool, const std::filesystem::path& path, const void* bytes, size_t size) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(static_cast<const char*>(bytes), std::streamsize(size));
  // A stream failure and a zero size both count as failure, so an empty encoder result leaves an
  // empty file and is reported.
  if (!f || size == 0) {
    std::fprintf(stderr, "%s: cannot write %s\n", tool, path.c_str());
    return false;
  }
  return true;
}

}  // namespace tools
