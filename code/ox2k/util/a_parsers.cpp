/*
 * Parses integers and floats from C strings, sscanf-style, moving a pointer past each field.
 * Integers go through scanDecimal, which skips white space and reads a sign and digits into a
 * 64-bit magnitude; they are then clamped or cut to the target width. Floats use strtof_l and
 * strtod_l with a "C" locale made once, so a process locale with a decimal comma does not change
 * results. The compound readers fill fields in order and stop at the first one they cannot read,
 * leaving the rest as given.
 */
#include "ox2k/util/a_parsers.h"

#include <cstdlib>
#include <limits>
#include <locale.h>

namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// The "C" locale for the floating-point conversions, made once.
locale_t cLocale() {
  // Made on first call and never freed; C++ makes the initialisation of a function-local static
  // thread-safe.
  static const locale_t locale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
  return locale;
}

// White space, an optional sign and decimal digits. Returns false (p unchanged) when no digit follows;
// otherwise the magnitude, saturated just above 32 bits, and p moved past the digits.
bool scanDecimal(const char*& p, bool& negative, uint64_t& magnitude) {
  const char* s = p;
  while (isSpace(*s)) ++s;
  negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  // A lone sign with no digit fails, and p stays at its start because only s moved.
  if (*s < '0' || *s > '9') return false;
  magnitude = 0;
  for (; *s >= '0' && *s <= '9'; ++s)
    if (magnitude <= 0xFFFFFFFFull) magnitude = magnitude * 10 + uint64_t(*s - '0');
  p = s;
  return true;
}

int32_t clampSigned(bool negative, uint64_t magnitude) {
  // "-2147483648" gives magnitude 0x80000000 and lands on the minimum without negating an
  // out-of-range int.
  if (negative) return magnitude >= 0x80000000ull ? std::numeric_limits<int32_t>::min() : -int32_t(magnitude);
  return magnitude > 0x7FFFFFFFull ? std::numeric_limits<int32_t>::max() : int32_t(magnitude);
}

// One "%li" field (32-bit long).
bool scanLong(const char*& p, int32_t& out) {
  bool negative;
  uint64_t magnitude;
  if (!scanDecimal(p, negative, magnitude)) return false;
  out = clampSigned(negative, magnitude);
  return true;
}

// One "%hu" field: the 32-bit unsigned conversion cut to 16 bits.
bool scanUShort(const char*& p, uint16_t& out) {
  bool negative;
  uint64_t magnitude;
  if (!scanDecimal(p, negative, magnitude)) return false;
  const uint32_t v = magnitude > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(magnitude);
  // A minus sign wraps: "-1" gives 0xFFFFFFFF, cut to 0xFFFF.
  out = uint16_t(negative ? 0u - v : v);
  return true;
}

// One "%hi" field: the 32-bit conversion cut to 16 bits.
bool scanShort(const char*& p, int16_t& out) {
  int32_t v;
  if (!scanLong(p, v)) return false;
  // Cut, not clamped: 70000 becomes 4464.
  out = int16_t(v);
  return true;
}

}  // namespace

bool a_scanFloat(const char*& p, float& out) {
  char* end = nullptr;
  const float v = strtof_l(p, &end, cLocale());
  // No conversion shows as end == p; out and p then stay unchanged.
  if (end == p) return false;
  out = v;
  p = end;
  return true;
}

int32_t a_atoi(const char* text) {
  bool negative;
  uint64_t magnitude;
  if (!text || !scanDecimal(text, negative, magnitude)) return 0;
  return clampSigned(negative, magnitude);
}

uint32_t a_strtoul(const char* text) {
  bool negative;
  uint64_t magnitude;
  if (!text || !scanDecimal(text, negative, magnitude)) return 0;
  if (magnitude > 0xFFFFFFFFull) return 0xFFFFFFFFu;
  return negative ? 0u - uint32_t(magnitude) : uint32_t(magnitude);
}

double a_atof(const char* text) {
  if (!text) return 0.0;
  return strtod_l(text, nullptr, cLocale());
}

bool scan_int(const char*& p, int32_t& out) { return p && scanLong(p, out); }

bool scan_hex(const char*& p, uint32_t& out) {
  if (!p) return false;
  const char* s = p;
  while (isSpace(*s)) ++s;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = *s++ == '-';
  auto digit = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  // The prefix is skipped only when a hex digit follows, so a bare "0x" reads as 0 and leaves p at
  // the "x".
  if (s[0] == '0' && (s[1] == 'x' || s[1] == 'X') && digit(s[2]) >= 0) s += 2;
  if (digit(*s) < 0) return false;
  uint64_t v = 0;
  for (; digit(*s) >= 0; ++s)
    if (v <= 0xFFFFFFFFull) v = v * 16 + uint64_t(digit(*s));
  const uint32_t magnitude = v > 0xFFFFFFFFull ? 0xFFFFFFFFu : uint32_t(v);
  out = negative ? 0u - magnitude : magnitude;
  p = s;
  return true;
}

bool scan_float(const char*& p, float& out) { return p && a_scanFloat(p, out); }

std::pair<int32_t, int32_t> string_toIntPair(const std::string& text, std::pair<int32_t, int32_t> initial) {
  const char* p = text.c_str();
  // The second field is read only after the first succeeds, as sscanf stops at its first failure.
  if (scanLong(p, initial.first)) scanLong(p, initial.second);
  return initial;
}

aRect string_toRect(const std::string& text, aRect initial) {
  const char* p = text.c_str();
  // Chained with &&, so a field that cannot be read leaves it and every later field at initial.
  if (scanShort(p, initial.x) && scanShort(p, initial.y) && scanUShort(p, initial.width))
    scanUShort(p, initial.height);
  return initial;
}

std::pair<float, float> string_toVector2(const std::string& text, std::pair<float, float> initial) {
  const char* p = text.c_str();
  if (a_scanFloat(p, initial.first)) a_scanFloat(p, initial.second);
  return initial;
}
