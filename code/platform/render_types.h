// Plain types shared by the device's drawing interface: rectangles, vertices and render-state values.
#pragma once
#include <cstdint>

namespace plat {

// A rectangle in pixels or texels: top-left corner and size.
struct Rect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

// A screen-space vertex: position in render-target pixels (x right, y down), colour as 0xAARRGGBB,
// texture coordinates (0..1 across the texture).
struct Vertex {
  float x = 0;
  float y = 0;
  uint32_t color = 0xFFFFFFFF;
  float u = 0;
  float v = 0;
};

// Framebuffer blending. Alpha: src × srcAlpha + dst × (1 − srcAlpha). Additive: src × srcAlpha + dst.
enum class BlendMode { Alpha, Additive };

// The colour operation of the texture stage (the result is saturated to 0..1 per channel; alpha is
// always texture alpha × colour alpha):
enum class ColorOp {
  Modulate,         // texture × colour
  Add,              // texture + colour
  Subtract,         // texture − colour
  ReverseSubtract,  // colour − texture
  SelectColor,      // colour alone (the texture still gives the alpha)
};

enum class Filter { Point, Linear };

enum class PrimitiveType { PointList, LineList, LineStrip, TriangleList, TriangleStrip, TriangleFan };

}  // namespace plat
