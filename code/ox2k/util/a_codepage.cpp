/*
 * Converts text between bytes and wide characters for Windows-1251 and UTF-8. Windows-1251 decodes
 * through a 128-entry table of the high bytes and encodes through a reverse table built and sorted
 * at compile time for binary search. string_toWide and string_fromWide dispatch on the code page
 * to these or to the full UTF-8 decoder and encoder, which honour the strict flags.
 * string_decodeUtf8 is a separate, lighter decoder that stops where the other substitutes.
 */
#include "ox2k/util/a_codepage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Windows-1251 characters of the bytes 0x80 to 0xFF; 0x98 is undefined.
constexpr std::array<char16_t, 128> Cp1251High = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F,  // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0xFFFD, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F,  // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7,  // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407,  // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457,  // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,  // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,  // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,  // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,  // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,  // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,  // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,  // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,  // F8
};
// Left out of the reverse table, so the table's U+FFFD entry never encodes back to this byte.
constexpr unsigned char Cp1251Undefined = 0x98;

// (character, byte) pairs of the defined high bytes, sorted by character, for the reverse lookup.
using ReverseTable = std::array<std::pair<char16_t, unsigned char>, 127>;
constexpr ReverseTable makeReverse() {
  ReverseTable r{};
  size_t n = 0;
  for (unsigned b = 0x80; b <= 0xFF; ++b)
    if (b != Cp1251Undefined) r[n++] = {Cp1251High[b - 0x80], static_cast<unsigned char>(b)};
  // Sorting by character lets cp1251Byte binary-search the pairs.
  std::sort(r.begin(), r.end());
  return r;
}
constexpr ReverseTable Cp1251Reverse = makeReverse();

bool isAnsi(unsigned codePage) {
  return codePage == CP_ACP || codePage == CP_THREAD_ACP || codePage == CP_WINDOWS1251;
}

// Windows-1251 byte of a character, or 0 when the code page has none.
unsigned char cp1251Byte(wchar_t c) {
  // ASCII maps to itself, NUL included, so callers must tell a real NUL from the not-found 0 by
  // the input.
  if (c >= 0 && c < 0x80) return static_cast<unsigned char>(c);
  // Handles both a signed and a 32-bit wchar_t; nothing outside 16 bits has a byte.
  if (c < 0 || c > 0xFFFF) return 0;
  const char16_t u = static_cast<char16_t>(c);
  const auto it = std::lower_bound(Cp1251Reverse.begin(), Cp1251Reverse.end(), u,
                                   [](const auto& e, char16_t v) { return e.first < v; });
  return (it != Cp1251Reverse.end() && it->first == u) ? it->second : 0;
}

bool isContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// Full UTF-8 decoding: one U+FFFD per malformed sequence (the longest valid start of a sequence counts
// as one). Returns false on malformed input when strict.
bool decodeUtf8Full(const std::string& in, bool strict, std::wstring& out) {
  const size_t n = in.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char b = static_cast<unsigned char>(in[i]);
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
      continue;
    }
    size_t need;
    char32_t c;
    // Only the second byte gets a narrower range; later bytes need only be continuation bytes.
    unsigned char lo = 0x80, hi = 0xBF;  // allowed range of the second byte
    // 0xC0 and 0xC1 could only start overlong forms of ASCII, so two-byte leads begin at 0xC2.
    if (b >= 0xC2 && b <= 0xDF) {
      need = 1;
      c = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
      need = 2;
      c = b & 0x0F;
      if (b == 0xE0) lo = 0xA0;       // no overlong forms
      else if (b == 0xED) hi = 0x9F;  // no surrogates
    } else if (b >= 0xF0 && b <= 0xF4) {
      need = 3;
      c = b & 0x07;
      if (b == 0xF0) lo = 0x90;
      else if (b == 0xF4) hi = 0x8F;  // nothing above U+10FFFF
    } else {
      if (strict) return false;
      out += static_cast<wchar_t>(Replacement);
      ++i;
      continue;
    }
    size_t k = 1;
    // Reaching the end of input leaves k <= need, so a cut-off sequence is handled like a bad
    // byte.
    for (; k <= need && i + k < n; ++k) {
      const unsigned char cb = static_cast<unsigned char>(in[i + k]);
      if (k == 1 ? (cb < lo || cb > hi) : !isContinuation(cb)) break;
      c = (c << 6) | (cb & 0x3F);
    }
    // For E2 82 followed by "A", k stops at 2: one U+FFFD replaces both bytes and "A" is read
    // next.
    if (k <= need) {
      if (strict) return false;
      out += static_cast<wchar_t>(Replacement);
      i += k;
      continue;
    }
    out += static_cast<wchar_t>(c);
    i += need + 1;
  }
  return true;
}

// Expects c <= 0x10FFFF; encodeUtf8 replaces anything larger before calling.
void appendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-8 encoding; surrogate pairs are joined. Returns false on unencodable characters when strict.
bool encodeUtf8(const std::wstring& in, bool strict, std::string& out) {
  for (size_t i = 0; i < in.size(); ++i) {
    char32_t c = static_cast<char32_t>(in[i]);
    // A high surrogate followed by a low one becomes one code point: D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < in.size()) {
      const char32_t low = static_cast<char32_t>(in[i + 1]);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        ++i;
        continue;
      }
    }
    // Lone surrogates, either half without its partner, and values beyond U+10FFFF.
    if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) {
      if (strict) return false;
      c = Replacement;
    }
    appendUtf8(out, c);
  }
  return true;
}

}  // namespace

std::wstring string_toWide(const std::string& text, unsigned codePage, unsigned flags) {
  const bool strict = (flags & MB_ERR_INVALID_CHARS) != 0;
  std::wstring out;
  if (isAnsi(codePage)) {
    // Strict mode rejects the whole string on the undefined byte; otherwise the table turns it
    // into U+FFFD.
    if (strict && text.find(static_cast<char>(Cp1251Undefined)) != std::string::npos) return {};
    return string_cp1251ToWide(text);
  }
  if (codePage == CP_UTF8) {
    out.reserve(text.size());
    // A strict failure discards everything decoded so far.
    if (!decodeUtf8Full(text, strict, out)) return {};
  }
  // Any code page other than the Windows-1251 aliases and UTF-8 reaches here with out still empty.
  return out;
}

std::string string_fromWide(const std::wstring& text, unsigned codePage, unsigned flags) {
  std::string out;
  // This path ignores flags: characters without a byte always become "?".
  if (isAnsi(codePage)) return string_wideToCp1251(text);
  if (codePage == CP_UTF8) {
    out.reserve(text.size());
    if (!encodeUtf8(text, (flags & WC_ERR_INVALID_CHARS) != 0, out)) return {};
  }
  return out;
}

std::wstring string_decodeUtf8(const char* data, size_t length) {
  std::wstring out;
  if (!data) return out;
  const auto* p = reinterpret_cast<const unsigned char*>(data);
  size_t i = 0;
  while (i < length) {
    const unsigned char b = p[i];
    if (b < 0x80) {
      out += static_cast<wchar_t>(b);
      ++i;
      continue;
    }
    // Bit 5 clear: two bytes, the low 6 bits are the high part; set: three bytes, the low 4 bits.
    const bool three = (b & 0x20) != 0;
    const size_t extra = three ? 2 : 1;
    // For E2 82 AC, c starts at 0x2, becomes (0x2 << 6) | 0x02 = 0x82, then (0x82 << 6) | 0x2C =
    // 0x20AC.
    unsigned c = three ? (b & 0x0Fu) : (b & 0x3Fu);
    // Written so it cannot underflow, since i < length here; too few bytes left ends decoding with
    // earlier characters kept.
    if (length - i - 1 < extra) break;
    for (size_t k = 1; k <= extra; ++k) {
      // A byte that is not a continuation byte ends decoding and drops the partial character.
      if (!isContinuation(p[i + k])) return out;
      c = (c << 6) | (p[i + k] & 0x3Fu);
    }
    out += static_cast<wchar_t>(c);
    i += extra + 1;
  }
  return out;
}

std::wstring string_utf8ToWide(const std::string& text) { return string_decodeUtf8(text.data(), text.size()); }

std::wstring string_cp1251ToWide(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  for (const char ch : text) {
    const unsigned char b = static_cast<unsigned char>(ch);
    // High bytes index the table by b - 0x80.
    out += static_cast<wchar_t>(b < 0x80 ? b : Cp1251High[b - 0x80]);
  }
  return out;
}

std::string string_wideToCp1251(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  for (const wchar_t c : text) {
    const unsigned char b = cp1251Byte(c);
    // A 0 from cp1251Byte means no byte, unless the input was NUL itself, which stays NUL.
    out += (b != 0 || c == 0) ? static_cast<char>(b) : '?';
  }
  return out;
}
