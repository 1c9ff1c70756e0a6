/*
 * Compares byte strings with only ASCII letters folded to lower case; the equality and prefix
 * tests both reduce to caselessCompare, and CaselessLess orders keys by it.
 */
#include "ox2k/util/a_caseless.h"

namespace ox2k {
namespace {
unsigned char lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c; }
}  // namespace

int caselessCompare(std::string_view a, std::string_view b) {
  const size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    const unsigned char x = lower(a[i]), y = lower(b[i]);
    // Bytes compare unsigned, so any byte from 0x80 sorts after all ASCII.
    if (x != y) return x < y ? -1 : 1;
  }
  // When one is a prefix of the other the shorter sorts first, so "ab" comes before "AbC".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool caselessEqual(std::string_view a, std::string_view b) {
  return a.size() == b.size() && caselessCompare(a, b) == 0;
}

bool caselessStartsWith(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && caselessCompare(text.substr(0, prefix.size()), prefix) == 0;
}
}  // namespace ox2k
