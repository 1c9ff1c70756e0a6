// A rectangle in pixels or texels: top-left corner and size.
#pragma once

namespace plat {

struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace plat
