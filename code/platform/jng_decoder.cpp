// JNG decoding through libmng's read-and-display interface: libmng reads the stream from memory through
// a read callback, then draws the picture line by line into a BGRA8 canvas (bytes blue, green, red,
// alpha: the little-endian ARGB words of Image). Decodes run one at a time (libmng keeps its state in the
// handle, the reader here is process-wide as in the rest of the loader).
#include <cstdio>  // libmng includes jpeglib.h, which needs FILE
#include <libmng.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/clock.h"
#include "platform/image_codecs.h"

namespace plat {
namespace {

struct JngRead {
  const uint8_t* data = nullptr;
  size_t size = 0;
  size_t pos = 0;
  Image* image = nullptr;  // the canvas, once its size is known
};

std::mutex g_decodeLock;

mng_ptr MNG_DECL memAlloc(mng_size_t length) { return std::calloc(1, length); }
void MNG_DECL memFree(mng_ptr p, mng_size_t) { std::free(p); }
mng_bool MNG_DECL openStream(mng_handle) { return MNG_TRUE; }
mng_bool MNG_DECL closeStream(mng_handle) { return MNG_TRUE; }

mng_bool MNG_DECL readData(mng_handle handle, mng_ptr buffer, mng_uint32 length, mng_uint32p read) {
  auto* r = static_cast<JngRead*>(mng_get_userdata(handle));
  const size_t n = std::min<size_t>(length, r->size - r->pos);
  std::memcpy(buffer, r->data + r->pos, n);
  r->pos += n;
  *read = mng_uint32(n);
  return MNG_TRUE;
}

mng_ptr MNG_DECL canvasLine(mng_handle handle, mng_uint32 line) {
  auto* r = static_cast<JngRead*>(mng_get_userdata(handle));
  if (!r->image || line >= r->image->height) return nullptr;
  return r->image->pixels.data() + size_t(line) * r->image->width;
}

mng_uint32 MNG_DECL tickCount(mng_handle) { return mng_uint32(tickCountMs()); }
mng_bool MNG_DECL setTimer(mng_handle, mng_uint32) { return MNG_TRUE; }
mng_bool MNG_DECL refresh(mng_handle, mng_uint32, mng_uint32, mng_uint32, mng_uint32) { return MNG_TRUE; }

}  // namespace

bool decodeJng(const uint8_t* data, size_t size, Image& out, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    out = Image();
    return false;
  };
  out = Image();
  if (!data || size < 8 || data[0] != 0x8B || data[1] != 'J' || data[2] != 'N' || data[3] != 'G')
    return fail("not a JNG file");
  // The size is checked before libmng allocates anything for the picture: the first chunk is JHDR.
  auto be32 = [&](size_t at) {
    return uint32_t(data[at]) << 24 | uint32_t(data[at + 1]) << 16 | uint32_t(data[at + 2]) << 8 | data[at + 3];
  };
  if (size < 8 + 8 + 16 || be32(8) != 16 || std::memcmp(data + 12, "JHDR", 4) != 0) return fail("JNG without header");
  std::string why;
  if (be32(16) == 0 || be32(20) == 0) return fail("JNG without picture");
  if (!imageSizeAllowed(be32(16), be32(20), &why)) {
    if (error) *error = why;
    out = Image();
    return false;
  }
  std::lock_guard<std::mutex> hold(g_decodeLock);
  JngRead r{data, size, 0, nullptr};
  mng_handle h = mng_initialize(&r, memAlloc, memFree, MNG_NULL);
  if (!h) return fail("libmng cannot start");
  struct Cleanup {
    mng_handle& h;
    ~Cleanup() { mng_cleanup(&h); }
  } cleanup{h};
  if (mng_setcb_openstream(h, openStream) || mng_setcb_closestream(h, closeStream) ||
      mng_setcb_readdata(h, readData) || mng_setcb_getcanvasline(h, canvasLine) ||
      mng_setcb_gettickcount(h, tickCount) || mng_setcb_settimer(h, setTimer) || mng_setcb_refresh(h, refresh))
    return fail("libmng callbacks refused");
  if (mng_read(h) != MNG_NOERROR) return fail("JNG stream cannot be read");
  const uint32_t width = mng_get_imagewidth(h), height = mng_get_imageheight(h);
  if (width == 0 || height == 0) return fail("JNG without picture");
  if (!imageSizeAllowed(width, height, &why)) {
    if (error) *error = why;
    out = Image();
    return false;
  }
  out.width = width;
  out.height = height;
  out.pixels.assign(size_t(width) * size_t(height), 0u);  // transparent: libmng copies over alpha 0
  r.image = &out;
  if (mng_set_canvasstyle(h, MNG_CANVAS_BGRA8) != MNG_NOERROR) return fail("libmng refuses the BGRA8 canvas");
  const mng_retcode shown = mng_display(h);
  if (shown != MNG_NOERROR && shown != MNG_NEEDTIMERWAIT) return fail("JNG picture cannot be displayed");
  return true;
}

}  // namespace plat
