// A small rectangle of 16-bit values: source rectangles of images, viewports, hit areas, GUI areas.
#pragma once
#include <algorithm>
#include <cstdint>

struct aRect {
  int16_t x = 0;
  int16_t y = 0;
  uint16_t width = 0;
  uint16_t height = 0;

  constexpr aRect() = default;
  constexpr aRect(int16_t x_, int16_t y_, uint16_t width_, uint16_t height_)
      : x(x_), y(y_), width(width_), height(height_) {}

  constexpr int left() const { return x; }
  constexpr int top() const { return y; }
  constexpr int right() const { return int(x) + int(width); }
  constexpr int bottom() const { return int(y) + int(height); }

  // True when the point lies in [x, x + width) and [y, y + height).
  constexpr bool Contains(int16_t px, int16_t py) const {
    return px >= left() && px < right() && py >= top() && py < bottom();
  }

  // The common part; all zeros when the rectangles do not meet. Rectangles that only touch give a
  // zero-width or zero-height rectangle on the touching line.
  constexpr aRect Intersect(const aRect& other) const {
    const int l = std::max(left(), other.left());
    const int t = std::max(top(), other.top());
    const int r = std::min(right(), other.right());
    const int b = std::min(bottom(), other.bottom());
    if (r < l || b < t) return aRect();
    return fromEdges(l, t, r, b);
  }

  // Grows the rectangle so that it reaches the point (a point beyond the right or bottom edge ends up
  // on that edge).
  constexpr void Include(int16_t px, int16_t py) {
    if (px < x) {
      width = uint16_t(width + (x - px));
      x = px;
    } else if (px > right()) {
      width = uint16_t(px - x);
    }
    if (py < y) {
      height = uint16_t(height + (y - py));
      y = py;
    } else if (py > bottom()) {
      height = uint16_t(py - y);
    }
  }

  // The bounding rectangle of both.
  constexpr aRect Union(const aRect& other) const {
    return fromEdges(std::min(left(), other.left()), std::min(top(), other.top()),
                     std::max(right(), other.right()), std::max(bottom(), other.bottom()));
  }

  constexpr bool operator==(const aRect&) const = default;

 private:
  static constexpr aRect fromEdges(int l, int t, int r, int b) {
    return aRect(int16_t(l), int16_t(t), uint16_t(r - l), uint16_t(b - t));
  }
};
