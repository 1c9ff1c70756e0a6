/*
 * Builds the fixed-size texts of aException and the helpers behind the assertion macros:
 * qualifiedFunctionName cuts a compiler signature down to the qualified function name, and
 * assertionFailed logs the failure and throws.
 */
#include "ox2k/core/a_exception.h"

#include <cstring>

aException::aException(const char* expression, const char* function, const char* position) {
  setText(std::string("Application generated exception!\n") + (expression ? expression : "") + "\n" +
          "\nCatch stack:\n" + (function ? function : "") + " " + (position ? position : ""));
}

aException::aException(const aException& inner, const char* function, const char* position) {
  setText(std::string(inner.text()) + "\n" + (function ? function : "") + " " + (position ? position : ""));
}

void aException::setText(const std::string& text) {
  // Text past 4095 characters is cut off, and the buffer always ends with a terminator.
  const size_t n = std::min(text.size(), MaxText - 1);
  std::memcpy(m_text, text.data(), n);
  m_text[n] = '\0';
}

namespace ox2k {

std::string qualifiedFunctionName(const char* prettyFunction) {
  std::string s = prettyFunction ? prettyFunction : "";
  // Drop the parameter list: the '(' that closes the name is the last one at template depth 0
  // before the trailing qualifiers.
  int depth = 0;
  size_t open = std::string::npos;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == '(' && depth == 0) {
      // "operator()" keeps its own parentheses.
      if (i >= 8 && s.compare(i - 8, 8, "operator") == 0 && i + 1 < s.size() && s[i + 1] == ')') {
        // Steps over the closing parenthesis of "operator()", so the next '(' found is the
        // parameter list.
        ++i;
        continue;
      }
      open = i;
      break;
    }
  }
  // "void aImage::LockInfo::SetColorAt(int, int) const" becomes "void
  // aImage::LockInfo::SetColorAt" here; the first '(' outside template brackets ends the name.
  if (open != std::string::npos) s.erase(open);
  // Drop the return type: the last blank at template depth 0.
  depth = 0;
  // Stays 0 when no blank is found, as for a signature with no return type.
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const char c = s[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (c == ' ' && depth == 0) start = i + 1;
  }
  // Continuing the example, the blank after "void" leaves "aImage::LockInfo::SetColorAt".
  return s.substr(start);
}

void assertionFailed(const char* expression, const char* prettyFunction, const char* file, unsigned line) {
  const std::string function = qualifiedFunctionName(prettyFunction);
  const std::string position = a_sourcePos(file, line);
  // The failure is logged before throwing, so it is recorded even if the exception is caught
  // quietly.
  a_log("%s: %s %s", function.c_str(), expression, position.c_str());
  throw aException(expression, function.c_str(), position.c_str());
}

}  // namespace ox2k
