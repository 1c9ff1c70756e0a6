/*
 * Reads GUI property texts into numbers with strtoll, strtoull and a_scanFloat, moving one cursor
 * through the text so that multi-field values read left to right. Each reader starts from zeros
 * and stops at the first field that fails, so later fields stay 0. GetFrameTime and ColorByte turn
 * parsed values into a frame time and a byte.
 */
#include "ox2k/gui/a_guiParsers.h"

#include <cmath>
#include <cstdlib>
#include <limits>

#include "ox2k/core/a_log.h"
#include "ox2k/util/a_parsers.h"

namespace GUI {

namespace {

// One "%i" field, clamped to 32 bits; false (p unchanged) when nothing converts.
bool scanInt(const char*& p, int32_t& out) {
  char* end = nullptr;
  // Base 0 lets strtoll choose decimal, hex after 0x or octal after a leading 0; reading 64 bits
  // first lets large values clamp, so 5000000000 becomes 2147483647.
  const long long v = strtoll(p, &end, 0);
  if (end == p) return false;
  if (v > std::numeric_limits<int32_t>::max())
    out = std::numeric_limits<int32_t>::max();
  else if (v < std::numeric_limits<int32_t>::min())
    out = std::numeric_limits<int32_t>::min();
  else
    out = int32_t(v);
  p = end;
  return true;
}

// One "%x" field, cut to 32 bits.
bool scanHex(const char*& p, uint32_t& out) {
  char* end = nullptr;
  const unsigned long long v = strtoull(p, &end, 16);
  if (end == p) return false;
  // High bits are dropped, not clamped: 1FFFFFFFF becomes FFFFFFFF.
  out = uint32_t(v);
  p = end;
  return true;
}

}  // namespace

int32_t GetInt(const std::string& text) {
  const char* p = text.c_str();
  int32_t v = 0;
  scanInt(p, v);
  return v;
}

float GetFloat(const std::string& text) {
  const char* p = text.c_str();
  float v = 0.0f;
  a_scanFloat(p, v);
  return v;
}

aRect GetRect(const std::string& text) {
  const char* p = text.c_str();
  int32_t v[4] = {0, 0, 0, 0};
  for (int32_t& field : v)
    if (!scanInt(p, field)) break;
  // Width and height pass through uint16_t, so -1 becomes 65535; x and y wrap as int16_t, so 40000
  // becomes -25536.
  return aRect(int16_t(v[0]), int16_t(v[1]), uint16_t(v[2]), uint16_t(v[3]));
}

Point GetPoint(const std::string& text) {
  const char* p = text.c_str();
  Point point;
  // y is read only when x was.
  if (a_scanFloat(p, point.x)) a_scanFloat(p, point.y);
  return point;
}

uint32_t GetColor(const std::string& text) {
  const char* p = text.c_str();
  uint32_t v = 0;
  scanHex(p, v);
  return v;
}

std::array<uint32_t, 4> GetHex4(const std::string& text) {
  const char* p = text.c_str();
  std::array<uint32_t, 4> v = {0, 0, 0, 0};
  for (uint32_t& field : v)
    if (!scanHex(p, field)) break;
  return v;
}

bool GetBool(const std::string& text) { return GetInt(text) != 0; }

float GetFrameTime(const Property& fps, float defaultFps, const char* owner) {
  if (fps.set) {
    // GetFloat gives 0 for unreadable text, so the result is infinite and ends in the log line.
    const float t = 1.0f / GetFloat(fps);
    if (std::isfinite(t) && t > 0.0f) return t;
    a_log("%s - invalid FPS = '%s'", owner, fps.value.c_str());
  }
  return 1.0f / defaultFps;
}

uint8_t ColorByte(float v) {
  if (v >= 1.0f) return 255;
  if (v <= 0.0f) return 0;
  // Rounds to the nearest byte: 0.5 gives 127.5 + 0.5 = 128.
  return uint8_t(v * 255.0f + 0.5f);
}

}  // namespace GUI
