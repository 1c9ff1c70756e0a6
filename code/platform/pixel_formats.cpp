/*
 * Converts one stored texture pixel to and from 32-bit ARGB. Every entry point first maps the
 * format through storageFormat, so the DXT formats are handled as A8R8G8B8 and the switches only
 * ever see uncompressed formats. bytesPerPixel also serves as the validity test behind
 * isTextureFormat.
 */
#include "platform/pixel_formats.h"


namespace plat {
namespace {

// Widens a channel by repeating its top bits in the low bits: 31 gives 248|7 = 255, 16 gives 128|4
// = 132.
uint32_t widen5(uint32_t v) { return v << 3 | v >> 2; }
// 63 gives 252|3 = 255, so full intensity stays full.
uint32_t widen6(uint32_t v) { return v << 2 | v >> 4; }
uint32_t widen4(uint32_t v) { return v << 4 | v; }
uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b) { return a << 24 | r << 16 | g << 8 | b; }

bool isDxt(int32_t format) {
  return format == D3DFMT_DXT1 || format == D3DFMT_DXT2 || format == D3DFMT_DXT3 || format == D3DFMT_DXT4 ||
         format == D3DFMT_DXT5;
}

}  // namespace

// A format is valid exactly when it has a nonzero size, so a new case in bytesPerPixel also makes
// that format valid here.
bool isTextureFormat(int32_t format) { return bytesPerPixel(format) != 0; }

int bytesPerPixel(int32_t format) {
  switch (storageFormat(format)) {
    case D3DFMT_A8R8G8B8:
    case D3DFMT_X8R8G8B8: return 4;
    case D3DFMT_R8G8B8: return 3;
    case D3DFMT_R5G6B5:
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5:
    case D3DFMT_A4R4G4B4: return 2;
    default: return 0;
  }
}

bool formatHasAlpha(int32_t format) {
  const int32_t s = storageFormat(format);
  return s == D3DFMT_A8R8G8B8 || s == D3DFMT_A1R5G5B5 || s == D3DFMT_A4R4G4B4;
}

int32_t storageFormat(int32_t format) { return isDxt(format) ? D3DFMT_A8R8G8B8 : format; }

uint32_t pixelToArgb(int32_t format, const uint8_t* p) {
  switch (storageFormat(format)) {
    case D3DFMT_A8R8G8B8: return loadLE32(p);
    case D3DFMT_X8R8G8B8: return loadLE32(p) | 0xFF000000u;
    // Memory order is B, G, R, so p[2] holds red.
    case D3DFMT_R8G8B8: return argb(0xFF, p[2], p[1], p[0]);
    case D3DFMT_R5G6B5: {
      const uint32_t v = loadLE16(p);
      return argb(0xFF, widen5(v >> 11), widen6(v >> 5 & 0x3F), widen5(v & 0x1F));
    }
    case D3DFMT_X1R5G5B5:
    case D3DFMT_A1R5G5B5: {
      const uint32_t v = loadLE16(p);
      // X1R5G5B5 ignores bit 15 and always reads opaque; A1R5G5B5 reads 0xFF only when bit 15 is
      // set.
      const uint32_t a = storageFormat(format) == D3DFMT_X1R5G5B5 || (v & 0x8000) ? 0xFF : 0;
      return argb(a, widen5(v >> 10 & 0x1F), widen5(v >> 5 & 0x1F), widen5(v & 0x1F));
    }
    case D3DFMT_A4R4G4B4: {
      const uint32_t v = loadLE16(p);
      return argb(widen4(v >> 12), widen4(v >> 8 & 0xF), widen4(v >> 4 & 0xF), widen4(v & 0xF));
    }
    default: return 0;
  }
}

void argbToPixel(int32_t format, uint32_t c, uint8_t* p) {
  const uint32_t a = c >> 24, r = c >> 16 & 0xFF, g = c >> 8 & 0xFF, b = c & 0xFF;
  switch (storageFormat(format)) {
    case D3DFMT_A8R8G8B8: storeLE32(p, c); break;
    case D3DFMT_X8R8G8B8: storeLE32(p, c | 0xFF000000u); break;
    case D3DFMT_R8G8B8:
      p[0] = uint8_t(b);
      p[1] = uint8_t(g);
      p[2] = uint8_t(r);
      break;
    // Narrowing truncates rather than rounds: a red of 0x07 stores as 0.
    case D3DFMT_R5G6B5: storeLE16(p, (r >> 3) << 11 | (g >> 2) << 5 | b >> 3); break;
    case D3DFMT_X1R5G5B5: storeLE16(p, 0x8000u | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3); break;
    // Only alpha's top bit survives: 0x80 and above stores as opaque, and 0x7F reads back as 0.
    case D3DFMT_A1R5G5B5: storeLE16(p, (a >> 7) << 15 | (r >> 3) << 10 | (g >> 3) << 5 | b >> 3); break;
    case D3DFMT_A4R4G4B4: storeLE16(p, (a >> 4) << 12 | (r >> 4) << 8 | (g >> 4) << 4 | b >> 4); break;
    default: break;
  }
}

}  // namespace plat
