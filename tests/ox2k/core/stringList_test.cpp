/*
 * Checks aStringList, which splits a text buffer into lines and records each line's number in the
 * source text. It also checks that lines over 2048 characters are cut with a log line, that a
 * cursor walks the lines, that the count caps at 65535, and that the list loads from files. Parse
 * replaces the lines and puts the cursor back on the first one; First, Next, GetLine, IsFirst and
 * IsEnd then read through them.
 */
#include <gtest/gtest.h>

#include "ox2k/core/a_stringList.h"
#include "support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {
// Uses a fresh list on each call, so nothing carries over from an earlier parse.
std::vector<std::string> parse(const std::string& text) {
  aStringList list;
  list.Parse(text.data(), text.size());
  return list.lines();
}
}  // namespace

// Any run of line breaks ends one line and no empty line comes between lines; each line still knows
// the text's own line it stands on (CR LF, lone CR and lone LF each count one).
TEST(StringList, LineBreaks) {
  using Lines = std::vector<std::string>;
  using Numbers = std::vector<int>;
  struct Case { std::string text; Lines lines; Numbers numbers; };
  for (const Case& c : {
           Case{"a\r\n\r\nb", {"a", "b"}, {1, 3}},
           Case{"\na", {"", "a"}, {1, 2}},
           Case{"a\nb\n", {"a", "b"}, {1, 2}},
           Case{"a\rb\n\n\n\r\rc", {"a", "b", "c"}, {1, 2, 7}},
           Case{"a\n\rb\r\n\r\n\nc", {"a", "b", "c"}, {1, 3, 6}},
           Case{"", {}, {}},
           Case{"\r\n", {""}, {1}},
           Case{"only", {"only"}, {1}},
           Case{"  a \t\nb\t", {"  a \t", "b\t"}, {1, 2}},  // blanks and tabs are kept
       }) {
    aStringList list;
    list.Parse(c.text.data(), c.text.size());
    EXPECT_EQ(list.lines(), c.lines) << c.text;
    EXPECT_EQ(list.lineNumbers(), c.numbers) << c.text;
  }
}

// A line of exactly 2048 characters is kept whole. The 3000- and 2049-character lines are each cut
// to 2048, and each cut writes one log line, hence a count of two.
TEST(StringList, LongLinesAreCut) {
  LogCapture log;
  const std::string exact(2048, 'x');
  const auto lines = parse(exact + "\n" + std::string(3000, 'y') + "\n" + std::string(2049, 'z'));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], exact);
  EXPECT_EQ(lines[1], std::string(2048, 'y'));
  EXPECT_EQ(lines[2], std::string(2048, 'z'));
  const std::string text = log.text();
  size_t count = 0;
  // Searching again from one past each hit counts every occurrence of the message.
  for (size_t p = 0; (p = text.find("\taStringList. Long string\n", p)) != std::string::npos; ++p) ++count;
  EXPECT_EQ(count, 2u);
}

TEST(StringList, Cursor) {
  aStringList list;
  EXPECT_TRUE(list.IsEnd());
  EXPECT_FALSE(list.IsFirst());
  EXPECT_EQ(list.GetLine(), "");
  EXPECT_EQ(list.First(), "");
  list.Next();  // no effect on an empty list
  EXPECT_TRUE(list.IsEnd());

  const std::string text = "one\ntwo\nthree";
  list.Parse(text.data(), text.size());
  EXPECT_EQ(list.GetCount(), 3);
  EXPECT_TRUE(list.IsFirst());
  std::vector<std::string> walked;
  // After the walk the cursor stands past the last line, so GetLine gives an empty string and a
  // further Next stays at the end.
  for (list.First(); !list.IsEnd(); list.Next()) walked.push_back(list.GetLine());
  EXPECT_EQ(walked, (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(list.GetLine(), "");
  list.Next();
  EXPECT_TRUE(list.IsEnd());
  // First rewinds the cursor as well as returning the first line.
  EXPECT_EQ(list.First(), "one");
  list.Next();
  EXPECT_FALSE(list.IsFirst());
  EXPECT_EQ(list.GetLine(), "two");
  // A new parse replaces the lines and goes back to the start.
  list.Parse("x\ny", 3);
  EXPECT_TRUE(list.IsFirst());
  EXPECT_EQ(list.GetLine(), "x");
  list.Clear();
  EXPECT_EQ(list.GetCount(), 0);
  EXPECT_TRUE(list.IsEnd());
}

TEST(StringList, CountSaturatesAtSixteenBits) {
  std::string lines;
  for (int i = 0; i < 70000; ++i) lines += "a\n";
  aStringList list;
  list.Parse(lines.data(), lines.size());
  EXPECT_EQ(list.lines().size(), 70000u);
  // lines() keeps all 70000 lines; only the number that GetCount reports stops at 65535.
  EXPECT_EQ(list.GetCount(), 65535);
}

TEST(StringList, LoadsFiles) {
  TempDir dir;
  writeFile(dir.file("list.txt"), "first\r\nsecond\r\n");
  aStringList list(dir.file("list.txt"));
  EXPECT_EQ(list.lines(), (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(list.IsFirst());

  LogCapture log;
  aStringList missing(dir.file("missing.txt"));
  EXPECT_EQ(missing.GetCount(), 0);
  EXPECT_TRUE(missing.IsEnd());
  // A missing file leaves the list empty and is reported by the file reader's log line; Load on a
  // filled list with a missing file empties it too.
  EXPECT_TRUE(log.hasLine("file_readFullAndMalloc. Error open file: " + dir.file("missing.txt"))) << log.text();
  list.Load(dir.file("missing.txt"));
  EXPECT_EQ(list.GetCount(), 0);
}
