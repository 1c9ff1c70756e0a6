/*
 * Checks how aCmdLine splits a command line into words, whether from raw text, from a list already
 * split, or from the running aApplication. In every shape the tests expect, index zero holds
 * "invalid", at most 63 further words are kept, and indexes outside 0..getCount()-1 give nullptr.
 * The words helper reads a command line back through getCount and getArg, so each case compares as
 * one whole vector.
 */
#include <gtest/gtest.h>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_cmdLine.h"
#include "support/test_support.h"

using testing_support::LogCapture;

namespace {
// Walks indexes 0..getCount()-1, so word zero is included and a command line with a count of zero
// gives an empty vector.
std::vector<std::string> words(const aCmdLine& cmd) {
  std::vector<std::string> out;
  for (int i = 0; i < cmd.getCount(); ++i) out.push_back(cmd.getArg(i));
  return out;
}
}  // namespace

TEST(CmdLine, SplitsText) {
  using W = std::vector<std::string>;
  struct Case { std::string text; W words; };
  // Each case lists the expected words with word zero first, and the text is streamed on failure
  // to name the case.
  for (const Case& c : {
           Case{"a \"b c\" d", {"invalid", "a", "b c", "d"}},
           Case{"\"abc", {"invalid", "abc"}},
           Case{"", {"invalid"}},
           Case{" \t ", {"invalid"}},
           Case{"  one\ttwo  ", {"invalid", "one", "two"}},
           Case{"x\r\ny", {"invalid", "x", "", "y"}},  // CR ends a word; LF then starts an empty one
           Case{"\"a b\"c", {"invalid", "a b", "c"}},
           Case{"\"\" z", {"invalid", "", "z"}},
           Case{"p\"q r\"", {"invalid", "p\"q", "r\""}},  // quotes only count at a word's start
       })
    EXPECT_EQ(words(aCmdLine(c.text)), c.words) << c.text;
}

TEST(CmdLine, KeepsAtMost63WordsAfterWordZero) {
  std::string text;
  std::vector<std::string> list;
  // Builds 70 words, w0..w69, each followed by a blank. Word zero takes one of the 64 slots, so
  // "invalid" and w0..w62 fill them and w63..w69 are dropped.
  for (int i = 0; i < 70; ++i) {
    text += "w" + std::to_string(i) + " ";
    list.push_back("w" + std::to_string(i));
  }
  const aCmdLine cmd(text);
  ASSERT_EQ(cmd.getCount(), 64);
  EXPECT_STREQ(cmd.getArg(0), "invalid");
  EXPECT_STREQ(cmd.getArg(1), "w0");
  EXPECT_STREQ(cmd.getArg(63), "w62");
  // Index 64 equals getCount and -1 lies below zero; both are out of range and answer nullptr.
  EXPECT_EQ(cmd.getArg(64), nullptr);
  EXPECT_EQ(cmd.getArg(-1), nullptr);
  // The list constructor keeps the same limit: 70 words in, 64 out.
  const aCmdLine fromWords(list);
  ASSERT_EQ(fromWords.getCount(), 64);
  EXPECT_STREQ(fromWords.getArg(63), "w62");
}

TEST(CmdLine, FromTheApplicationObject) {
  {
    LogCapture log;
    // Built before any aApplication exists, so the default constructor logs the error and stays
    // empty, without even word zero.
    const aCmdLine none;
    EXPECT_EQ(none.getCount(), 0);
    EXPECT_EQ(none.getArg(0), nullptr);
    EXPECT_TRUE(log.hasLine("aCmdLine. Error, aApplication object not created!"));
  }
  {
    // An application object that has not run init is enough to avoid the error; the line then
    // holds word zero alone.
    aApplication app;  // not started: no command line yet
    EXPECT_EQ(words(aCmdLine()), std::vector<std::string>{"invalid"});
  }
  std::string text = "-window \"My Saves\" x";
  aApplication app;
  ASSERT_EQ(app.init("CmdLine", nullptr, text.c_str(), "TestCo"), 0);
  const aCmdLine cmd;
  // Overwriting the caller's string after init shows that aCmdLine does not point into it, since
  // the words still match the original text.
  text.assign(text.size(), '?');  // the words are a copy
  EXPECT_EQ(words(cmd), (std::vector<std::string>{"invalid", "-window", "My Saves", "x"}));
  app.shutdown();
}

TEST(CmdLine, FromWords) {
  // Words already split keep their blanks and quotes.
  const aCmdLine cmd(std::vector<std::string>{"-window", "a \"b\" c", ""});
  EXPECT_EQ(words(cmd), (std::vector<std::string>{"invalid", "-window", "a \"b\" c", ""}));
  // An empty list still yields word zero.
  EXPECT_EQ(words(aCmdLine(std::vector<std::string>{})), std::vector<std::string>{"invalid"});
}
