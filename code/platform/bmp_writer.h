// Writing 24-bit BMP files (screenshots, saved render-target areas).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// A complete 24-bit bottom-up BMP file of width × height ARGB pixels (alpha dropped); rows of the
// source are pitch pixels apart, from the top. Empty when the size is 0 or too large for the format.
std::vector<uint8_t> encodeBmp24(const uint32_t* argb, uint32_t width, uint32_t height, size_t pitch);
// Writes that file to path; false when it cannot be written completely (a partial file is removed).
bool writeBmp24(const std::string& path, const uint32_t* argb, uint32_t width, uint32_t height, size_t pitch);

}  // namespace plat
