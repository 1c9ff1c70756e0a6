/*
 * Tests aLocaleServer, which turns text tables of key and quoted-value lines into wide strings
 * found by group and key. The tables come from memory through loadText, via the load helper, or
 * from disk through loadFile. Each file and group pair is remembered, so a second load of the same
 * pair reads nothing, and unloadFile erases that file's keys from its group. The tests check the
 * line syntax, the byte order mark, errors logged with the file's own line numbers, values read
 * from other files, and virtual paths that resolve into zip archives.
 */
#include <gtest/gtest.h>

#include <vector>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_localeServer.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::ZipWriter;

namespace {

// The path is only the name that error lines report, as BadLinesAreLoggedAndSkipped checks; the
// group defaults to empty, which stores bare keys.
void load(aLocaleServer& ls, const std::string& text, const std::string& group = "",
          const std::string& path = "language:Text/Main.txt") {
  ls.loadText(text.data(), text.size(), path, group);
}

// Returns the marker "<missing>" when findString gives null, so an absent key reads differently
// from a key whose value is empty.
std::wstring text(const aLocaleServer& ls, const std::string& key, const std::string& group = "") {
  const std::wstring* s = ls.findString(key, group);
  return s ? *s : L"<missing>";
}

}  // namespace

// get() points at the live instance only while it exists: it is null before construction and null
// again after destruction.
TEST(LocaleServer, ProcessWidePointer) {
  EXPECT_EQ(aLocaleServer::get(), nullptr);
  {
    aLocaleServer ls;
    EXPECT_EQ(aLocaleServer::get(), &ls);
  }
  EXPECT_EQ(aLocaleServer::get(), nullptr);
}

// A key ends at a blank, a tab or '=', and any words before the first quote are skipped. The value
// runs to the last quote on the line, so inner quotes stay and "trailing" is dropped. Lines whose
// first non-blank is ';' are comments. That leaves nine entries.
TEST(LocaleServer, LineForms) {
  aLocaleServer ls;
  load(ls,
       "app_name \"Quenmoor Manor\"\n"
       "two_lines = \"first\\nsecond\"\n"
       "  \t indented\t\"tab\"\r\n"
       "eq=\"no blanks\"\n"
       "junk ignored here \"value\"\n"
       "quoted \"say \"hi\" now\" trailing\n"
       "slashes \"a\\\\nb\\ c\\\"\n"
       "empty \"\"\n"
       "utf \"\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82 \xE2\x82\xAC\"\n"
       "; comment \"ignored\"\n"
       "   ;also_comment \"x\"\n");
  EXPECT_EQ(text(ls, "app_name"), L"Quenmoor Manor");
  EXPECT_EQ(text(ls, "two_lines"), L"first\nsecond");
  EXPECT_EQ(text(ls, "indented"), L"tab");
  EXPECT_EQ(text(ls, "eq"), L"no blanks");
  EXPECT_EQ(text(ls, "junk"), L"value");
  EXPECT_EQ(text(ls, "quoted"), L"say \"hi\" now");
  EXPECT_EQ(text(ls, "slashes"), L"a\\\nb\\ c\\");
  EXPECT_EQ(text(ls, "empty"), L"");
  EXPECT_EQ(text(ls, "utf"), L"Привет €");
  EXPECT_EQ(ls.findString(";"), nullptr);
  EXPECT_EQ(ls.findString(";also_comment"), nullptr);
  EXPECT_EQ(ls.stringCount(), 9u);
}

TEST(LocaleServer, ByteOrderMarkOnTheFirstLineOnly) {
  aLocaleServer a, b;
  load(a, "\xEF\xBB\xBFtitle \"T\"\n\xEF\xBB\xBFsecond \"S\"\n");
  load(b, "title \"T\"\n");
  EXPECT_EQ(text(a, "title"), L"T");
  EXPECT_EQ(text(a, "title"), text(b, "title"));
  // Later in the file the same bytes are part of the key.
  EXPECT_EQ(text(a, "\xEF\xBB\xBFsecond"), L"S");
  // A first line that holds only the mark is no entry and no error.
  LogCapture log;
  // The mark followed by CR LF gives an empty first line, so the only entry is k.
  aLocaleServer c;
  load(c, "\xEF\xBB\xBF\r\nk \"v\"");
  EXPECT_EQ(text(c, "k"), L"v");
  EXPECT_EQ(c.stringCount(), 1u);
  EXPECT_FALSE(log.contains("Error in file"));
}

// fullKey joins the group and the key with a colon, and an empty group gives the bare key. A
// lookup by group therefore matches a lookup by the prefixed key.
TEST(LocaleServer, GroupsMakeFullKeys) {
  aLocaleServer ls;
  load(ls, "exit \"Door\"", "room1");
  load(ls, "exit \"Main exit\"", "");
  EXPECT_EQ(aLocaleServer::fullKey("exit", "room1"), "room1:exit");
  EXPECT_EQ(aLocaleServer::fullKey("exit", ""), "exit");
  EXPECT_EQ(text(ls, "exit", "room1"), L"Door");
  EXPECT_EQ(text(ls, "room1:exit"), L"Door");
  EXPECT_EQ(text(ls, "exit"), L"Main exit");
  EXPECT_EQ(ls.findString("exit", "room2"), nullptr);
}

// Both loads target the full key g:k, so each later line overwrites the value and the count stays
// 1.
TEST(LocaleServer, LaterDefinitionReplacesEarlier) {
  aLocaleServer ls;
  load(ls, "k \"one\"\nk \"two\"\n", "g");
  EXPECT_EQ(text(ls, "k", "g"), L"two");
  load(ls, "k \"three\"", "g");
  EXPECT_EQ(text(ls, "k", "g"), L"three");
  EXPECT_EQ(ls.stringCount(), 1u);
}

// A line with no quote, with only one quote or with only a key is logged with its number and
// skipped. A line of blanks is neither an entry nor an error.
TEST(LocaleServer, BadLinesAreLoggedAndSkipped) {
  LogCapture log;
  aLocaleServer ls;
  load(ls,
       "ok1 \"a\"\n"
       "no_quote value\n"    // line 2
       "one_quote \"open\n"  // line 3
       "keyonly\n"           // line 4: nothing after the key
       "  \t  \n"            // line 5: blanks only, no key and no error
       "ok2 \"b\"\n",
       "", "language:Text/Main.txt");
  EXPECT_EQ(text(ls, "ok1"), L"a");
  EXPECT_EQ(text(ls, "ok2"), L"b");
  EXPECT_EQ(ls.stringCount(), 2u);
  for (int line : {2, 3, 4})
    EXPECT_TRUE(log.hasLine("aLocaleServer. Error in file language:Text/Main.txt, line " + std::to_string(line)))
        << line;
  EXPECT_FALSE(log.contains("line 1\n"));
  EXPECT_FALSE(log.contains("line 5"));
}

// A faulty line is reported by its line in the file as an editor numbers it: blank lines count, and CR
// LF, a lone CR and a lone LF each end one line.
TEST(LocaleServerFiles, ErrorsNameTheFilesOwnLine) {
  struct Case {
    const char* what;
    std::string text;
    std::vector<int> errorLines;
  };
  const Case cases[] = {
      {"blank lines before the fault", "ok \"a\"\n\n\nbroken\n", {4}},
      {"a text starting with breaks", "\r\n\r\nbroken\nok \"a\"", {3}},
      {"CR LF line ends", "ok \"a\"\r\n\r\n\r\nbroken\r\nok2 \"b\"\r\nalso broken\r\n", {4, 6}},
      {"lone CR line ends", "ok \"a\"\r\rbroken\rok2 \"b\"\r\r\ralso broken", {3, 7}},
      {"mixed line ends", "\xEF\xBB\xBFok \"a\"\n\r\n\rbroken\n\n\r\nbroken \"x", {4, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("t.txt");
    writeFile(path, c.text);
    LogCapture log;
    aLocaleServer ls;
    ls.loadFile(path, "");
    std::vector<int> reported;
    const std::string prefix = "aLocaleServer. Error in file " + path + ", line ";
    for (int line = 1; line <= 10; ++line)
      if (log.hasLine(prefix + std::to_string(line))) reported.push_back(line);
    EXPECT_EQ(reported, c.errorLines);
    EXPECT_EQ(text(ls, "ok"), L"a");
  }
}

// The 3000-character line is cut by the string list, which logs "Long string" and so loses the
// closing quote, and the line is reported as an error. The short line, at 2048 bytes with its key
// and quotes, is kept whole.
TEST(LocaleServer, OverlongLinesAreCut) {
  LogCapture log;
  aLocaleServer ls;
  const std::string longValue(3000, 'x');
  load(ls, "long \"" + longValue + "\"\nshort \"" + std::string(2040, 'y') + "\"\n", "", "t.txt");
  // The cut loses the closing quote of the long line.
  EXPECT_TRUE(log.hasLine("aStringList. Long string"));
  EXPECT_TRUE(log.hasLine("aLocaleServer. Error in file t.txt, line 1"));
  EXPECT_EQ(ls.findString("long"), nullptr);
  EXPECT_EQ(text(ls, "short"), std::wstring(2040, L'y'));
}

// Decoding stops at a truncated sequence but keeps the characters before it: "ab" for k, and é
// before the lone lead byte for m.
TEST(LocaleServer, MalformedUtf8ValueKeepsWhatDecoded) {
  aLocaleServer ls;
  load(ls, "k \"ab\xE2\x82\" \nm \"\xC3\xA9\xC3\"");
  EXPECT_EQ(text(ls, "k"), L"ab");
  EXPECT_EQ(text(ls, "m"), L"\u00E9");
}

// findString fails silently, while getString logs the full key and returns an empty string.
// Without a group, "exit" is looked up bare, and it was loaded only as room1:exit.
TEST(LocaleServer, GetStringLogsMissingKeys) {
  LogCapture log;
  aLocaleServer ls;
  load(ls, "exit \"Door\"", "room1");
  EXPECT_EQ(ls.getString("exit", "room1"), L"Door");
  EXPECT_EQ(ls.findString("nope", "room1"), nullptr);
  EXPECT_FALSE(log.contains("not found"));
  EXPECT_EQ(ls.getString("nope", "room1"), L"");
  EXPECT_TRUE(log.hasLine("aLocaleServer. String [room1:nope] not found"));
  EXPECT_EQ(ls.getString("exit"), L"");
  EXPECT_TRUE(log.hasLine("aLocaleServer. String [exit] not found"));
}

// isLoaded tracks the path and group pair. The repeat load for inv1 keeps "First" although the
// file changed, while inv2 parses the new content.
TEST(LocaleServerFiles, EachFileAndGroupIsLoadedOnce) {
  TempDir dir;
  const std::string path = dir.file("Main.txt");
  writeFile(path, "\xEF\xBB\xBFtitle \"First\"\r\n");
  aLocaleServer ls;
  ls.loadFile(path, "inv1");
  EXPECT_TRUE(ls.isLoaded(path, "inv1"));
  EXPECT_FALSE(ls.isLoaded(path, "inv2"));
  writeFile(path, "title \"Second\"\r\n");
  ls.loadFile(path, "inv1");  // already loaded: not read again
  EXPECT_EQ(text(ls, "title", "inv1"), L"First");
  ls.loadFile(path, "inv2");  // another group: parsed again
  EXPECT_EQ(text(ls, "title", "inv2"), L"Second");
  EXPECT_EQ(text(ls, "title", "inv1"), L"First");
}

// room1.txt is loaded twice, into room1 and into the empty group, and extra.txt redefines lamp and
// broken in room1.
TEST(LocaleServerFiles, UnloadErasesTheFilesKeysOfItsGroup) {
  TempDir dir;
  writeFile(dir.file("room1.txt"), "exit \"Door\"\nlamp \"Lamp\"\n; note \"x\"\nbroken no quotes\n");
  writeFile(dir.file("room2.txt"), "exit \"Gate\"\n");
  writeFile(dir.file("extra.txt"), "lamp \"Other lamp\"\nbroken \"fixed\"\n");
  aLocaleServer ls;
  ls.loadFile(dir.file("room1.txt"), "room1");
  ls.loadFile(dir.file("room2.txt"), "room2");
  ls.loadFile(dir.file("extra.txt"), "room1");
  ls.loadFile(dir.file("room1.txt"), "");
  EXPECT_EQ(text(ls, "lamp", "room1"), L"Other lamp");
  EXPECT_EQ(text(ls, "broken", "room1"), L"fixed");

  // unloadFile returns false for a pair that is not loaded, and true when it erases.
  EXPECT_FALSE(ls.unloadFile(dir.file("room1.txt"), "room3"));
  EXPECT_TRUE(ls.unloadFile(dir.file("room1.txt"), "room1"));
  EXPECT_FALSE(ls.isLoaded(dir.file("room1.txt"), "room1"));
  EXPECT_EQ(ls.findString("exit", "room1"), nullptr);
  // Redefined by another file of the group, still erased by key; so is a key of a line that had no value.
  EXPECT_EQ(ls.findString("lamp", "room1"), nullptr);
  EXPECT_EQ(ls.findString("broken", "room1"), nullptr);
  // Other groups keep theirs.
  EXPECT_EQ(text(ls, "exit", "room2"), L"Gate");
  EXPECT_EQ(text(ls, "exit"), L"Door");
  EXPECT_EQ(text(ls, "lamp"), L"Lamp");
  EXPECT_FALSE(ls.unloadFile(dir.file("room1.txt"), "room1"));

  // Once forgotten, the pair loads again.
  ls.loadFile(dir.file("room1.txt"), "room1");
  EXPECT_EQ(text(ls, "exit", "room1"), L"Door");
}

// Unloading parses the file as it is now, so b, named after the new byte order mark, is erased
// while a, no longer in the file, survives.
TEST(LocaleServerFiles, UnloadReadsTheFileAsItIsNow) {
  TempDir dir;
  const std::string path = dir.file("t.txt");
  writeFile(path, "a \"1\"\nb \"2\"\n");
  aLocaleServer ls;
  ls.loadFile(path, "g");
  writeFile(path, "\xEF\xBB\xBF" "b \"changed\"\n");
  EXPECT_TRUE(ls.unloadFile(path, "g"));
  EXPECT_EQ(text(ls, "a", "g"), L"1");
  EXPECT_EQ(ls.findString("b", "g"), nullptr);
}

// A value written as file, "name" is read from that file. A relative name is found beside the
// table in Text/, and an absolute path is used as given. Inside the read file the byte order mark
// is dropped, CR LF becomes a break and a backslash-n stays literal. A missing file gives an empty
// value and a log line naming it.
TEST(LocaleServerFiles, ValuesFromFiles) {
  TempDir dir;
  writeFile(dir.file("Text/Main.txt"),
            "intro file, \"intro.txt\"\n"
            "story = file,\"" + dir.file("Other/story.txt") + "\"\n"
            "plain junk \"not file, here\"\n"
            "gone file, \"missing.txt\"\n");
  writeFile(dir.file("Text/intro.txt"), "\xEF\xBB\xBFLine one\r\nLine two\\n\xC3\xA9\r\n");
  writeFile(dir.file("Other/story.txt"), "Once \"upon\" a time");
  LogCapture log;
  aLocaleServer ls;
  ls.loadFile(dir.file("Text/Main.txt"), "");
  EXPECT_EQ(text(ls, "intro"), L"Line one\nLine two\\n\u00E9\n");
  EXPECT_EQ(text(ls, "story"), L"Once \"upon\" a time");
  EXPECT_EQ(text(ls, "plain"), L"not file, here");
  EXPECT_EQ(text(ls, "gone"), L"");
  EXPECT_TRUE(log.contains("missing.txt"));
}

// A table that cannot be opened still counts as loaded, so it can be unloaded and is not retried.
TEST(LocaleServerFiles, MissingTableGivesNothing) {
  TempDir dir;
  LogCapture log;
  aLocaleServer ls;
  ls.loadFile(dir.file("nothing.txt"), "g");
  EXPECT_EQ(ls.stringCount(), 0u);
  EXPECT_TRUE(ls.isLoaded(dir.file("nothing.txt"), "g"));
  EXPECT_TRUE(log.hasLine("file_readFullAndMalloc. Error open file: " + dir.file("nothing.txt")));
  EXPECT_TRUE(ls.unloadFile(dir.file("nothing.txt"), "g"));
}

TEST(LocaleServerFiles, VirtualPathsAndArchives) {
  TempDir dir;
  {
    aFileServer server;
    server.setAssign("language", dir.path() + "Language/");
    ZipWriter()
        .addFile("Main.txt", "title \"Manor\"\nintro file, \"Intro.txt\"\nshared file,\"language:Shared/s.txt\"\n")
        .addFile("intro.txt", "From the archive\r\n")
        .save(dir.file("Language/Text.zip"));
    writeFile(dir.file("Language/Shared/s.txt"), "Loose file");
    aLocaleServer ls;
    ls.loadFile("language:Text/Main.txt", "");
    EXPECT_EQ(text(ls, "title"), L"Manor");
    EXPECT_EQ(text(ls, "intro"), L"From the archive\n");
    EXPECT_EQ(text(ls, "shared"), L"Loose file");
    EXPECT_TRUE(ls.unloadFile("language:Text/Main.txt", ""));
    EXPECT_EQ(ls.stringCount(), 0u);
    // The archives are closed inside the block, while the file server still exists.
    file_closeArchives();
  }
}
