/*
 * Checks the engine's logging and assertion helpers: formatting elapsed milliseconds as a
 * timestamp, writing prefixed lines, cutting long messages, returning 0 when no log file is open,
 * trimming source paths, and building aException text. The exception text comes either from
 * A_ASSERT or from wrapping one aException in another. Tests that read log output first create a
 * LogCapture and then query it with text, hasLine, contains or countLines.
 */
#include <gtest/gtest.h>

#include "ox2k/core/a_exception.h"
#include "ox2k/core/a_log.h"
#include "support/test_support.h"

using testing_support::LogCapture;

TEST(Log, TimePrefixFormat) {
  struct Case { uint64_t ms; const char* text; };
  // 3723004 ms is 3600000 + 120000 + 3000 + 4, giving 01:02:03.004; the last case shows that hours
  // do not wrap at 24 and may use more than two digits.
  for (const Case& c : {Case{0, "00:00:00.000"}, Case{1250, "00:00:01.250"},
                        Case{3723004, "01:02:03.004"}, Case{59999, "00:00:59.999"},
                        Case{100ull * 3600 * 1000, "100:00:00.000"}})
    EXPECT_EQ(ox2k::log::timePrefix(c.ms), c.text) << c.ms;
}

TEST(Log, WritesPrefixedFlushedLines) {
  LogCapture log;
  a_log("value %d", 42);
  // A null format produces a fixed notice line instead of a message.
  a_log(nullptr);
  a_log("two\nlines");
  const std::string text = log.text();
  EXPECT_TRUE(log.hasLine("value 42"));
  EXPECT_TRUE(log.hasLine("a_log. NULL log string"));
  // An embedded newline is written as is after a single prefix, so only the first line carries the
  // timestamp.
  EXPECT_NE(text.find("\ttwo\nlines\n"), std::string::npos);
  // Every prefixed line starts with hh:mm:ss.mmm and a tab.
  EXPECT_EQ(text.substr(12, 1), "\t");
}

TEST(Log, LongMessageIsCutTo1999Characters) {
  LogCapture log;
  a_log("%s", std::string(5000, 'x').c_str());
  const std::string text = log.text();
  const auto tab = text.find('\t');
  // This subtracts the tab and the trailing newline from everything after the prefix, leaving the
  // message length.
  EXPECT_EQ(text.size() - tab - 2, 1999u);
}

TEST(Log, NothingIsWrittenWithoutAnOpenFile) {
  ox2k::log::close();
  // With the log closed, a_log returns 0 to report that nothing was written.
  EXPECT_EQ(a_log("dropped"), 0);
}

TEST(Log, SourcePosKeepsOnlyTheName) {
  EXPECT_STREQ(a_sourcePos("file.cpp", 7), "(file.cpp, line 7)");
  EXPECT_STREQ(a_sourcePos("a\\b\\c", 12), "(c, line 12)");
  EXPECT_STREQ(a_sourcePos("/src/x/y.cpp", 3), "(y.cpp, line 3)");
}

namespace testns {
struct Widget {
  int check(int v) {
    // The assertion fires inside a member function, so the catch stack records the qualified name
    // testns::Widget::check.
    A_ASSERT(v > 0 && v < 10);
    return v;
  }
};
}  // namespace testns

TEST(Assertion, LogsAndThrowsTheEngineException) {
  LogCapture log;
  testns::Widget w;
  EXPECT_EQ(w.check(3), 3);
  try {
    w.check(12);
    FAIL() << "no exception";
  } catch (const aException& e) {
    const std::string text = e.text();
    // rfind at position 0 acts as a starts-with check, so the line number that follows is not
    // pinned.
    EXPECT_EQ(text.rfind("Application generated exception!\nv > 0 && v < 10\n\nCatch stack:\ntestns::Widget::check (log_test.cpp, line ", 0), 0u) << text;
  }
  EXPECT_TRUE(log.contains("\ttestns::Widget::check: v > 0 && v < 10 (log_test.cpp, line "));
}

TEST(Assertion, ChainingAddsOneCatchStackLinePerLevel) {
  aException inner("x", "f", "(a.cpp, line 1)");
  aException outer(inner, "g", "(b.cpp, line 2)");
  EXPECT_STREQ(outer.text(), "Application generated exception!\nx\n\nCatch stack:\nf (a.cpp, line 1)\ng (b.cpp, line 2)");
  // A message that merely starts with "App" is still a new exception with both headers.
  aException fresh("Apple", "h", "(c, line 3)");
  EXPECT_STREQ(fresh.text(), "Application generated exception!\nApple\n\nCatch stack:\nh (c, line 3)");
  // The text is cut to 4095 characters.
  aException big(std::string(10000, 'e').c_str(), "f", "p");
  EXPECT_EQ(std::string(big.text()).size(), 4095u);
}

TEST(Assertion, QualifiedFunctionNames) {
  // The return type, the parameter list and any trailing template note are dropped; template
  // arguments inside the return type do not mislead the cut.
  EXPECT_EQ(ox2k::qualifiedFunctionName("void aImage::LockInfo::SetColorAt(int, int)"), "aImage::LockInfo::SetColorAt");
  EXPECT_EQ(ox2k::qualifiedFunctionName("static T* aSingleton<T>::getSingleton() [with T = CResManager]"),
            "aSingleton<T>::getSingleton");
  EXPECT_EQ(ox2k::qualifiedFunctionName("int main()"), "main");
  EXPECT_EQ(ox2k::qualifiedFunctionName("std::map<int, int> f(int)"), "f");
}
