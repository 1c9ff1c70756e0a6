/*
 * Formats, converts, splits and recases strings, each function working only on its arguments with
 * no state shared between calls. Formatting either measures or grows a buffer and returns exactly
 * the text written. Number parsing accumulates digits and saturates. Splitting alternates between
 * runs of delimiters and runs of other characters.
 */
#include "ox2k/util/a_string.h"

#include <cctype>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cwchar>

#include "ox2k/util/a_parsers.h"

namespace {

int hexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// strtoul in base 16 on a 32-bit unsigned long: leading white space, an optional sign, an optional 0x
// prefix; the magnitude saturates at 0xFFFFFFFF, a minus sign negates.
uint32_t hexToUnsigned(const std::string& text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  // The prefix is skipped only when a hex digit follows it, so "0x" alone stops at the x and gives
  // 0.
  if (i + 2 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') && hexDigit(text[i + 2]) >= 0)
    i += 2;
  uint64_t value = 0;
  for (; i < n && hexDigit(text[i]) >= 0; ++i) {
    value = value * 16 + static_cast<unsigned>(hexDigit(text[i]));
    if (value > UINT32_MAX) return UINT32_MAX;
  }
  const uint32_t v = static_cast<uint32_t>(value);
  // Negation wraps modulo 2^32, so "-1" gives 0xFFFFFFFF.
  return negative ? 0u - v : v;
}

}  // namespace

std::string string_format(const char* format, ...) {
  if (!format) return {};
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  // A null buffer of size 0 only measures the text. The copy is needed because the first vsnprintf
  // consumes its va_list and the second call needs a fresh one.
  const int needed = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out;
  if (needed > 0) {
    out.resize(static_cast<size_t>(needed));
    // Passing size + 1 lets vsnprintf put its terminating NUL in the byte std::string keeps past
    // its data.
    if (std::vsnprintf(out.data(), out.size() + 1, format, args) != needed) out.clear();
  }
  va_end(args);
  return out;
}

std::wstring wstring_format(const wchar_t* format, ...) {
  if (!format) return {};
  // vswprintf does not report the needed length: grow the buffer until the text fits. It also fails
  // on encoding errors, so the growth stops at a limit far above any real text.
  constexpr size_t Limit = size_t(1) << 20;
  std::wstring buffer(256, L'\0');
  for (;;) {
    va_list args;
    va_start(args, format);
    const int written = std::vswprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (written >= 0 && static_cast<size_t>(written) < buffer.size()) {
      buffer.resize(static_cast<size_t>(written));
      return buffer;
    }
    // Tries run at 256, 1024, 4096 and so on up to 1048576 characters; a failure at that size
    // gives the empty string.
    if (buffer.size() >= Limit) return {};
    buffer.resize(buffer.size() * 4);
  }
}

std::string string_fromInt(int value) { return std::to_string(value); }
std::string string_fromUInt(unsigned value) { return std::to_string(value); }
std::wstring wstring_fromInt(int value) { return std::to_wstring(value); }

uint32_t string_toInt(const std::string& text) { return a_strtoul(text.c_str()); }
uint32_t string_hexToInt(const std::string& text) { return hexToUnsigned(text); }

int string_trailingNumber(const std::string& text, int defaultValue) {
  size_t start = text.size();
  while (start > 0 && text[start - 1] >= '0' && text[start - 1] <= '9') --start;
  if (start == text.size()) return defaultValue;
  long long value = 0;
  for (size_t i = start; i < text.size(); ++i) {
    value = value * 10 + (text[i] - '0');
    // The check runs after each digit so the long long never overflows; "room007" gives 7.
    if (value > INT_MAX) return INT_MAX;
  }
  return static_cast<int>(value);
}

void string_split(const std::string& text, const std::string& delimiters, std::vector<std::string>& list) {
  // Each turn takes one piece and then skips the whole delimiter run after it, so ",,a,,b," split
  // on "," appends only "a" and "b".
  size_t pos = text.find_first_not_of(delimiters);
  while (pos != std::string::npos) {
    const size_t end = text.find_first_of(delimiters, pos);
    list.push_back(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
    pos = end == std::string::npos ? end : text.find_first_not_of(delimiters, end);
  }
}

std::vector<std::string> string_split(const std::string& text, const std::string& delimiters) {
  std::vector<std::string> list;
  string_split(text, delimiters, list);
  return list;
}

std::string string_toLower(const std::string& text) {
  std::string out(text);
  // The cast keeps bytes above 127 from reaching tolower as negative values, which it does not
  // accept.
  for (char& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return out;
}

std::string string_toUpper(const std::string& text) {
  std::string out(text);
  for (char& ch : out) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return out;
}
