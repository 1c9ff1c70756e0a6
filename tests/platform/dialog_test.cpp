#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/dialog.h"

namespace {

// A message box is as wide as its longest line: long lines break at blanks, a path too long for a line
// after a slash, anything else at the width; the text's own line breaks stay.
TEST(MessageBoxText, LongLinesWrapToTheBoxWidth) {
  struct Case {
    const char* what;
    std::string text;
    size_t columns;
    std::string wrapped;
  };
  const Case cases[] = {
      {"short lines stay", "Could not load.\nTry again.", 20, "Could not load.\nTry again."},
      {"at the last blank that fits", "one two three four", 9, "one two\nthree\nfour"},
      {"a blank just past the width", "abcd efgh", 4, "abcd\nefgh"},
      {"runs of blanks go with the break", "abc    def", 5, "abc\ndef"},
      {"a path after its last slash that fits", "at 'gui:Lang/GUI/InGame.agui' line 801", 16,
       "at\n'gui:Lang/GUI/\nInGame.agui'\nline 801"},
      {"a word with no break point at the width", "abcdefghij", 4, "abcd\nefgh\nij"},
      {"characters, not bytes", "\xc3\xa9\xc3\xa9\xc3\xa9 \xc3\xa9", 3, "\xc3\xa9\xc3\xa9\xc3\xa9\n\xc3\xa9"},
      {"no width is one column", "ab", 0, "a\nb"},
      {"empty lines stay", "a\n\nb", 4, "a\n\nb"},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::wrapText(c.text, c.columns), c.wrapped) << c.what;
}

// The box's width holds the missing-window error of a damaged script on a small screen.
TEST(MessageBoxText, NoLineIsWiderThanTheBox) {
  const std::string text =
      "Could not load required media.\nwindow 'PickItem' of CDialogPickItem is missing from the GUI scripts "
      "'gui:index.agui', 'gui:InGame.agui'; damaged: 'gui:InGame.agui' at line 801 (not text, the rest of the "
      "file is skipped).";
  const std::string wrapped = plat::wrapText(text, plat::BoxColumns);
  size_t start = 0;
  while (start <= wrapped.size()) {
    const size_t end = std::min(wrapped.find('\n', start), wrapped.size());
    EXPECT_LE(end - start, plat::BoxColumns) << wrapped.substr(start, end - start);
    start = end + 1;
  }
  EXPECT_NE(wrapped.find("'gui:InGame.agui' at line 801"), std::string::npos) << wrapped;
}

}  // namespace
