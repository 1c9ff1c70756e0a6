#include "game/credits/TrRandomPos.h"

#include <cstdint>
#include <cstdio>

#include "ox2k/core/a_optionsFile.h"
#include "ox2k/util/a_random.h"

namespace UC {

namespace {

// start + a_rand() % span, the remainder taking the sign of the dividend; start itself for span 0.
int64_t randomFrom(int64_t start, int64_t span) { return span == 0 ? start : start + int64_t(a_rand()) % span; }

// trunc(v) ÷ 2, the remainder dropped; values outside the 32-bit range are clamped first.
int64_t halfOf(float v) {
  if (!(v > -2147483648.0f)) return v != v ? 0 : INT32_MIN / 2;
  if (v >= 2147483647.0f) return INT32_MAX / 2;
  return int64_t(int32_t(v)) / 2;
}

}  // namespace

void TrRandomPos::ParseRect(const std::string& value) {
  int l = 0, t = 0, r = 0, b = 0;
  std::sscanf(value.c_str(), "%i %i %i %i", &l, &t, &r, &b);
  m_left = l;
  m_top = t;
  m_right = r;
  m_bottom = b;
}

void TrRandomPos::Load(const aOptionsFile& script) {
  ParseRect(script.GetValue("Rect"));
  LoadTimes(script);
}

void TrRandomPos::SetParam(const std::string& key, const std::string& value) {
  if (key == "Rect") ParseRect(value);
  else SetTime(key, value);
}

void TrRandomPos::Reset() {
  TrPos::Reset();
  const int64_t hw = halfOf(m_blockWidth);
  const int64_t hh = halfOf(m_blockHeight);
  int64_t x = m_left + hw;
  x = randomFrom(x, m_right - hw - x);
  int64_t y = m_top + hh;
  y = randomFrom(y, m_bottom - hh - y);
  m_position = {float(x), float(y)};
}

}  // namespace UC
