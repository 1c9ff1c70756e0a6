/*
 * Picks a decoder by the file's first bytes and holds the shared size limit that every decoder
 * checks before allocating.
 */
#include "platform/image_codecs.h"

#include <cstring>

namespace plat {

ImageFileType detectImageType(const uint8_t* data, size_t size) {
  static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (!data) return ImageFileType::Unknown;
  // Each check first makes sure enough bytes are present, so a 2-byte "BM" buffer reads as BMP and
  // shorter data falls through to Unknown.
  if (size >= 8 && std::memcmp(data, kPng, 8) == 0) return ImageFileType::Png;
  if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return ImageFileType::Jpeg;
  if (size >= 2 && data[0] == 'B' && data[1] == 'M') return ImageFileType::Bmp;
  return ImageFileType::Unknown;
}

bool imageSizeAllowed(uint64_t width, uint64_t height, std::string* error) {
  const char* why = nullptr;
  if (width == 0 || height == 0)
    why = "empty image";
  else if (width > kMaxImageSide || height > kMaxImageSide || width * height > kMaxImagePixels)
    why = "image too large";
  if (why && error) *error = why;
  return why == nullptr;
}

bool decodeImage(const uint8_t* data, size_t size, Image& out, std::string* error) {
  switch (detectImageType(data, size)) {
    case ImageFileType::Png: return decodePng(data, size, out, error);
    case ImageFileType::Jpeg: return decodeJpeg(data, size, out, error);
    case ImageFileType::Bmp: return decodeBmp(data, size, out, error);
    case ImageFileType::Unknown: break;
  }
  // An unknown signature leaves out empty, as a failing decoder does.
  out = Image{};
  if (error) *error = "unknown image format";
  return false;
}

}  // namespace plat
