// JPEG decoding through the libjpeg 6b interface with a memory source of our own. libjpeg reports
// errors by longjmp, so every C++ object lives in the caller's frame (JpegRead) and the frame that
// calls setjmp holds none.
#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>

#include <algorithm>
#include <bit>
#include <csetjmp>

#include "platform/image_codecs.h"

namespace plat {
namespace {

struct JpegRead {
  jpeg_decompress_struct cinfo{};
  jpeg_error_mgr errorMgr{};
  jpeg_source_mgr source{};
  std::jmp_buf jump{};
  const uint8_t* data = nullptr;
  size_t size = 0;
  std::vector<uint8_t> row;
  std::string error;
};

JpegRead& self(j_common_ptr c) { return *static_cast<JpegRead*>(c->client_data); }

void onErrorExit(j_common_ptr c) {
  char message[JMSG_LENGTH_MAX] = {};
  (*c->err->format_message)(c, message);
  self(c).error = message;
  std::longjmp(self(c).jump, 1);
}

void onMessage(j_common_ptr) {}

void initSource(j_decompress_ptr) {}

// The whole file is given at once; reading past its end feeds an end-of-image marker, as libjpeg's
// own sources do, so a truncated file decodes what it has.
boolean fillInput(j_decompress_ptr c) {
  static const JOCTET kEoi[2] = {0xFF, JPEG_EOI};
  c->src->next_input_byte = kEoi;
  c->src->bytes_in_buffer = 2;
  return TRUE;
}

void skipInput(j_decompress_ptr c, long count) {
  if (count <= 0) return;
  if (size_t(count) > c->src->bytes_in_buffer) {
    fillInput(c);
    return;
  }
  c->src->next_input_byte += count;
  c->src->bytes_in_buffer -= size_t(count);
}

void termSource(j_decompress_ptr) {}

uint32_t pack(uint32_t r, uint32_t g, uint32_t b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// libjpeg-turbo's output whose bytes, read as one word, are 0xFFRRGGBB: the pixel format of Image.
constexpr J_COLOR_SPACE kWordColorSpace = std::endian::native == std::endian::little ? JCS_EXT_BGRA : JCS_EXT_ARGB;

// Rows the library did not give are 0 rather than left unset.
void clearRowsLeft(const JpegRead& j, Image& out) {
  std::fill(out.pixels.begin() + std::ptrdiff_t(size_t(j.cinfo.output_scanline) * out.width), out.pixels.end(), 0u);
}

bool run(JpegRead& j, Image& out) {
  if (setjmp(j.jump)) return false;
  jpeg_create_decompress(&j.cinfo);
  j.cinfo.src = &j.source;
  jpeg_read_header(&j.cinfo, TRUE);
  const J_COLOR_SPACE space = j.cinfo.jpeg_color_space;
  const bool cmyk = space == JCS_CMYK || space == JCS_YCCK;
  // Grey and colour files decode straight into the pixels; CMYK goes through a row of its own.
  j.cinfo.out_color_space = cmyk ? JCS_CMYK : kWordColorSpace;
  if (!imageSizeAllowed(j.cinfo.image_width, j.cinfo.image_height, &j.error)) return false;
  jpeg_start_decompress(&j.cinfo);
  const uint32_t width = j.cinfo.output_width, height = j.cinfo.output_height;
  const int comps = j.cinfo.output_components;
  if (!imageSizeAllowed(width, height, &j.error)) return false;
  if (comps != 4) {
    j.error = "unexpected component count";
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t(width) * height);
  if (!cmyk) {
    JSAMPROW rows[16];
    while (j.cinfo.output_scanline < height) {
      const uint32_t y = j.cinfo.output_scanline;
      const uint32_t count = std::min<uint32_t>(16, height - y);
      for (uint32_t i = 0; i < count; ++i) rows[i] = reinterpret_cast<JSAMPROW>(out.pixels.data() + size_t(y + i) * width);
      if (jpeg_read_scanlines(&j.cinfo, rows, count) == 0) break;
    }
    clearRowsLeft(j, out);
    jpeg_finish_decompress(&j.cinfo);
    return true;
  }
  // Adobe writes CMYK inverted; other writers almost never write CMYK at all.
  const bool inverted = j.cinfo.saw_Adobe_marker;
  j.row.resize(size_t(width) * 4);
  while (j.cinfo.output_scanline < height) {
    JSAMPROW rowPtr = j.row.data();
    const uint32_t y = j.cinfo.output_scanline;
    if (jpeg_read_scanlines(&j.cinfo, &rowPtr, 1) != 1) break;
    uint32_t* dst = out.pixels.data() + size_t(y) * width;
    const uint8_t* s = j.row.data();
    for (uint32_t x = 0; x < width; ++x, s += 4) {
      uint32_t c = s[0], m = s[1], yl = s[2], k = s[3];
      if (!inverted) c = 255 - c, m = 255 - m, yl = 255 - yl, k = 255 - k;
      dst[x] = pack(c * k / 255, m * k / 255, yl * k / 255);
    }
  }
  clearRowsLeft(j, out);
  jpeg_finish_decompress(&j.cinfo);
  return true;
}

}  // namespace

bool decodeJpeg(const uint8_t* data, size_t size, Image& out, std::string* error) {
  out = Image{};
  if (detectImageType(data, size) != ImageFileType::Jpeg) {
    if (error) *error = "not a JPEG file";
    return false;
  }
  JpegRead j;
  j.data = data;
  j.size = size;
  j.cinfo.err = jpeg_std_error(&j.errorMgr);
  j.errorMgr.error_exit = onErrorExit;
  j.errorMgr.output_message = onMessage;
  j.cinfo.client_data = &j;
  j.source.init_source = initSource;
  j.source.fill_input_buffer = fillInput;
  j.source.skip_input_data = skipInput;
  j.source.resync_to_restart = jpeg_resync_to_restart;
  j.source.term_source = termSource;
  j.source.next_input_byte = data;
  j.source.bytes_in_buffer = size;
  const bool ok = run(j, out);
  jpeg_destroy_decompress(&j.cinfo);
  if (!ok) {
    out = Image{};
    if (error) *error = j.error;
  }
  return ok;
}

}  // namespace plat
