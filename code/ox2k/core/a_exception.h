// The engine exception thrown by failed assertions, and the assertion itself.
#pragma once
#include <string>

#include "ox2k/core/a_log.h"

class aException {
 public:
  static constexpr size_t MaxText = 4096;  // terminator included

  // "Application generated exception!\n" + expression + "\n" + "\nCatch stack:\n" + function + " " +
  // position: an empty line stands between the expression and the catch stack.
  aException(const char* expression, const char* function, const char* position);
  // Thrown on from a catch site: the inner text followed by one more catch-stack line.
  aException(const aException& inner, const char* function, const char* position);

  const char* text() const { return m_text; }

 private:
  void setText(const std::string& text);
  char m_text[MaxText];
};

namespace ox2k {
// The qualified function name ("aImage::LockInfo::SetColorAt") cut out of a compiler signature.
std::string qualifiedFunctionName(const char* prettyFunction);
// Logs "%s: %s %s" and throws aException; the body of a failed assertion.
[[noreturn]] void assertionFailed(const char* expression, const char* prettyFunction, const char* file,
                                  unsigned line);
}  // namespace ox2k

#define A_ASSERT(expr)                                                             \
  do {                                                                             \
    if (!(expr)) ox2k::assertionFailed(#expr, __PRETTY_FUNCTION__, __FILE__, __LINE__); \
  } while (0)

// Throws an aException on, adding the current function to its catch stack.
#define A_RETHROW(e)                                                                          \
  throw aException((e), ox2k::qualifiedFunctionName(__PRETTY_FUNCTION__).c_str(), \
                   a_sourcePos(__FILE__, __LINE__))
