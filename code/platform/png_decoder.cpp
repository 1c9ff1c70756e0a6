// PNG decoding through libpng's classic interface. libpng reports errors by longjmp, so every C++
// object lives in the caller's frame (PngRead) and the frame that calls setjmp holds none.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "platform/image_codecs.h"

namespace plat {
namespace {

struct PngRead {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::vector<png_bytep> rows;
  std::string error;
};

void readBytes(png_structp png, png_bytep dest, png_size_t count) {
  auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
  if (count > r->size - r->pos) png_error(png, "unexpected end of data");
  std::memcpy(dest, r->data + r->pos, count);
  r->pos += count;
}

void onError(png_structp png, png_const_charp message) {
  auto* r = static_cast<PngRead*>(png_get_error_ptr(png));
  r->error = message ? message : "libpng error";
  png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// Runs the decode; false after a libpng error (the reason is in r.error).
bool run(PngRead& r, Image& out) {
  if (setjmp(png_jmpbuf(r.png))) return false;
  png_set_read_fn(r.png, &r, readBytes);
  png_set_user_limits(r.png, kMaxImageSide, kMaxImageSide);
  png_read_info(r.png, r.info);
  const png_uint_32 width = png_get_image_width(r.png, r.info);
  const png_uint_32 height = png_get_image_height(r.png, r.info);
  if (!imageSizeAllowed(width, height, &r.error)) return false;
  const int colorType = png_get_color_type(r.png, r.info);
  if (png_get_bit_depth(r.png, r.info) == 16) png_set_strip_16(r.png);
  png_set_expand(r.png);  // palette -> RGB, grey < 8 bits -> 8 bits, tRNS -> alpha
  if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(r.png);
  png_set_bgr(r.png);
  png_set_filler(r.png, 0xFF, PNG_FILLER_AFTER);  // no effect when alpha is already there
  png_set_interlace_handling(r.png);
  png_read_update_info(r.png, r.info);
  if (png_get_rowbytes(r.png, r.info) != size_t(width) * 4) png_error(r.png, "unexpected row layout");
  out.width = width;
  out.height = height;
  out.pixels.resize(size_t(width) * height);  // every row is read over whole
  r.rows.resize(height);
  for (png_uint_32 y = 0; y < height; ++y)
    r.rows[y] = reinterpret_cast<png_bytep>(out.pixels.data() + size_t(y) * width);
  png_read_image(r.png, r.rows.data());
  png_read_end(r.png, nullptr);
  return true;
}

}  // namespace

bool decodePng(const uint8_t* data, size_t size, Image& out, std::string* error) {
  static_assert(sizeof(uint32_t) == 4);
  out = Image{};
  PngRead r;
  r.data = data;
  r.size = data ? size : 0;
  bool ok = false;
  if (detectImageType(data, size) != ImageFileType::Png) {
    r.error = "not a PNG file";
  } else if (!(r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &r, onError, onWarning)) ||
             !(r.info = png_create_info_struct(r.png))) {
    r.error = "out of memory";
  } else {
    ok = run(r, out);
  }
  if (r.png) png_destroy_read_struct(&r.png, r.info ? &r.info : nullptr, nullptr);
  if (!ok) {
    out = Image{};
    if (error) *error = r.error;
  }
  return ok;
}

}  // namespace plat
