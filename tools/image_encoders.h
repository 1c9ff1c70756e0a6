// Picture writers for the data generators, the tests and the benchmarks: PNG (libpng), JPEG (libjpeg)
// and JNG (our own chunk writer: the colour as a JPEG stream, the alpha as deflated 8-bit rows). The
// pictures are ARGB words (plat::Image). Each writer returns the whole file, empty when it fails.
#pragma once
#include <cstdint>
#include <filesystem>
#include <vector>

#include "platform/image_codecs.h"

namespace tools {

// 8-bit RGBA PNG, or RGB when withAlpha is false.
std::vector<uint8_t> encodePng(const plat::Image& image, bool withAlpha = true);
// Baseline colour JPEG at quality 1..100 (alpha dropped).
std::vector<uint8_t> encodeJpeg(const plat::Image& image, int quality);
// JNG: JHDR, one JDAT with the JPEG colour, with withAlpha the alpha channel as PNG-style IDAT
// (8-bit grey rows, filter 0, zlib), IEND.
std::vector<uint8_t> encodeJng(const plat::Image& image, int quality, bool withAlpha);
// Writes a generated file, making its folder; false, with a line on standard error naming the tool, when
// nothing or not all could be written (an empty file counts as a failure).
bool writeFile(const char* tool, const std::filesystem::path& path, const void* bytes, size_t size);

}  // namespace tools
