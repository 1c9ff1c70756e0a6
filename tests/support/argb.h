// Comparing ARGB pixels read back from a frame.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace testing_support {

// True when every channel of a and b differs by at most tolerance.
inline bool near(uint32_t a, uint32_t b, int tolerance = 2) {
  for (int s = 0; s < 32; s += 8)
    if (std::abs(int(a >> s & 0xFF) - int(b >> s & 0xFF)) > tolerance) return false;
  return true;
}

// "AARRGGBB", for failure messages.
inline std::string hex(uint32_t c) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%08X", c);
  return buf;
}

}  // namespace testing_support
