// Click regions: a mask of width × height cells read from a 1-bit BMP file, row 0 at the top. A widget
// with a region is hit where the mask, scaled to the widget, is set. The GUI server owns its regions.
// Failure: a file that is not a usable 1-bit BMP is logged and the old mask stays; without a mask
// nothing is inside.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace GUI {

class Region {
 public:
  Region() = default;
  virtual ~Region();

  // Reads the file through the file layer. A file of 8 bytes or less, without "BM", not 1 bit per pixel,
  // with a width or height not above 0, with its pixel data or palette past its end, or too short for
  // its rows logs "Region::LoadFromBitmap - invalid bitmap file '%s'" and keeps the old mask.
  bool LoadFromBitmap(const std::string& path);
  // The same from bytes in memory; path names the file in the log line.
  bool LoadFromMemory(const uint8_t* data, size_t size, const std::string& path);
  // Whether the cell is inside; false without mask and outside (negative coordinates are outside).
  bool Test(int x, int y) const;

  int32_t GetWidth() const { return m_width; }
  int32_t GetHeight() const { return m_height; }
  bool HasMask() const { return !m_mask.empty(); }

 private:
  int32_t m_width = 0;
  int32_t m_height = 0;
  std::vector<uint8_t> m_mask;
};

}  // namespace GUI
