// Decoding pictures from bytes in memory into 32-bit ARGB: PNG (libpng), JPEG (libjpeg, 6b interface)
// and BMP (own reader); JNG (libmng) for the image loader. The texture loader picks the decoder by the file's first bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/allocator.h"

namespace plat {

// Pixel words; resizing leaves new pixels unset, for decoders that write every one of them.
using PixelBuffer = std::vector<uint32_t, UninitializedAllocator<uint32_t>>;

// A decoded picture: width × height ARGB pixels (0xAARRGGBB), rows from the top, no padding.
struct Image {
  Image() = default;
  // A picture of the given pixels (copied), as a program that draws one makes it.
  Image(uint32_t w, uint32_t h, const std::vector<uint32_t>& px) : width(w), height(h), pixels(px.begin(), px.end()) {}

  uint32_t width = 0;
  uint32_t height = 0;
  PixelBuffer pixels;
};

enum class ImageFileType { Unknown, Png, Jpeg, Bmp };

// Pictures wider or taller than this, or with more pixels than kMaxImagePixels, are refused before
// anything is allocated for them.
constexpr uint32_t kMaxImageSide = 16384;
constexpr uint64_t kMaxImagePixels = uint64_t(1) << 26;

// The type by signature: PNG "\x89PNG\r\n\x1a\n", JPEG FF D8 FF, BMP "BM".
ImageFileType detectImageType(const uint8_t* data, size_t size);

// Each decoder fills out and returns true, or returns false with a short reason in *error (when
// error is not null) and leaves out empty.
// PNG: every colour type and bit depth; palettes and tRNS give alpha; 16-bit channels keep their top
// 8 bits; interlaced files are read whole. Gamma chunks are ignored.
bool decodePng(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);
// JPEG: greyscale, YCbCr/RGB and CMYK/YCCK (Adobe inverted) files; alpha is 0xFF.
bool decodeJpeg(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);
// BMP: Windows headers of 12, 40, 52, 56, 108 and 124 bytes (OS/2 1.x core header too), 1, 4 and 8-bit
// palettised, 16-bit (5-5-5 or bit fields), 24-bit and 32-bit (plain or bit fields); bottom-up and
// top-down rows. Alpha comes only from a bit-field alpha mask; otherwise it is 0xFF. Run-length
// compressed files are refused.
bool decodeBmp(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);
// JNG (signature 8B "JNG" 0D 0A 1A 0A) through libmng: the JPEG colour with its optional alpha channel.
// One decode runs at a time.
bool decodeJng(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);
// Dispatches on detectImageType; an unknown signature fails with "unknown image format".
bool decodeImage(const uint8_t* data, size_t size, Image& out, std::string* error = nullptr);

// Shared by the decoders: false (with a reason) when width × height may not be decoded.
bool imageSizeAllowed(uint64_t width, uint64_t height, std::string* error);

}  // namespace plat
