// A tiny fixed-cell bitmap font for diagnostic text (the frame-rate counter): printable ASCII, 5×7
// glyphs in 6×8 cells. The device draws it (Device::drawText); this holds the glyphs and the layout.
#pragma once
#include <cstdint>
#include <string_view>

namespace plat::builtin_font {

constexpr int kCellWidth = 6;
constexpr int kCellHeight = 8;
constexpr int kGlyphWidth = 5;
constexpr int kGlyphHeight = 7;
constexpr unsigned char kFirstChar = 32;
constexpr unsigned char kLastChar = 126;

// The glyph shown for a byte: itself when printable ASCII, otherwise '?'.
unsigned char displayedChar(unsigned char c);
// True when the glyph of c covers column x (0..4), row y (0..6) of its cell; false elsewhere.
bool glyphPixel(unsigned char c, int x, int y);

struct TextSize {
  int width = 0;
  int height = 0;
};
// Size of text drawn at an integer scale: lines split at '\n', each character one cell; the widest
// line gives the width. Empty text is 0 × 0.
TextSize measure(std::string_view text, int scale = 1);

}  // namespace plat::builtin_font
