// Case-insensitive comparison of byte strings (ASCII letters), for names that compare without case.
#pragma once
#include <string>
#include <string_view>

namespace ox2k {
int caselessCompare(std::string_view a, std::string_view b);
bool caselessEqual(std::string_view a, std::string_view b);
bool caselessStartsWith(std::string_view text, std::string_view prefix);
struct CaselessLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const { return caselessCompare(a, b) < 0; }
};
}  // namespace ox2k
