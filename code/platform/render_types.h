// Plain types shared by the device's drawing interface: rectangles, vertices and render-state values.
#pragma once
#include <cstdint>

#include "platform/rect.h"

namespace plat {

// A screen-space vertex: position in render-target pixels (x right, y down), colour as 0xAARRGGBB,
// texture coordinates (0..1 across the texture).
struct Vertex {
  float x = 0;
  float y = 0;
  uint32_t color = 0xFFFFFFFF;
  float u = 0;
  float v = 0;
};

// A 2D vector of floats: positions, scales and centres of sprite draws.
struct Vec2 {
  float x = 0;
  float y = 0;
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
