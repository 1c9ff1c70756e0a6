#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ox2k/gui/a_scriptLoader.h"
#include "support/test_support.h"

namespace {

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

// Records the hooks; every block gets id 1 unless its header is "skip".
class Recording : public aScriptLoader {
 public:
  std::vector<std::string> calls;

 protected:
  int32_t OnBlockBegin(int32_t parent, const Tokens& header) override {
    calls.push_back("begin " + std::to_string(parent) + " " + join(header));
    return header[0] == "skip" ? 0 : 1;
  }
  void OnBlockEnd(int32_t id) override { calls.push_back("end " + std::to_string(id)); }
  void OnBlockLine(int32_t id, const Tokens& tokens) override {
    calls.push_back("line " + tokens[0] + "=" + JoinValueTokens(tokens));
  }
  void OnBlockAbandoned(int32_t id) override { calls.push_back("abandoned " + std::to_string(id)); }
  static std::string join(const Tokens& t) {
    std::string s;
    for (const auto& x : t) s += (s.empty() ? "" : "|") + x;
    return s;
  }
};

TEST(ScriptLoader, KeyLinesArriveOneLineLateAndTopLevelLinesAreDropped) {
  TempDir dir;
  writeFile(dir.file("a.agui"), "Stray 1\nwindow w\n; comment\n{\n  A 1\n  B  two   words\n}\n");
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 window|w", "line A=1", "line B=two words", "end 1"}));
}

TEST(ScriptLoader, MacrosAndQuotedValues) {
  TempDir dir;
  writeFile(dir.file("a.agui"),
            "#define COLOR \"ff80ff80\"\nw\n{\nC $COLOR$\nD $NOPE$ x\nText \"a   b\" c\nE \"open\n}\n");
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 w", "line C=ff80ff80", "line D=$NOPE$ x", "line Text=a   b c",
                                               "line E=", "end 1"}));
  EXPECT_EQ(r.GetMacros().at("COLOR"), "ff80ff80");
}

TEST(ScriptLoader, HeaderWithBraceOnTheSameLineIsAnOrdinaryLine) {
  TempDir dir;
  writeFile(dir.file("a.agui"), "outer\n{\nwindow w {\n}\n");
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 outer", "line window=w {", "end 1"}));
}

TEST(ScriptLoader, IgnoredBlocksSkipTheirChildren) {
  TempDir dir;
  writeFile(dir.file("a.agui"), "skip\n{\nchild\n{\nK 1\n}\nL 2\n}\n");
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 skip"}));
}

// Errors name the file's own line, blank lines counted, in the file that holds it.
TEST(ScriptLoader, IncludesShareStateAndErrorsCountTheFilesOwnLines) {
  TempDir dir;
  writeFile(dir.file("inc.agui"), "#define V \"7\"\n\nw\n{\n");
  writeFile(dir.file("a.agui"), "#include \"" + dir.file("inc.agui") + "\"\n\nK $V$\n}\n}\n#define\n");
  LogCapture log;
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 w", "line K=7", "end 1"}));
  const std::string error = "Error in script \"" + dir.file("a.agui") + "\", line ";
  EXPECT_FALSE(log.hasLine(error + "4"));
  EXPECT_TRUE(log.hasLine(error + "5"));  // a "}" with no block open
  EXPECT_TRUE(log.hasLine(error + "6"));  // a "#define" without a name
}

TEST(ScriptLoader, ASelfIncludeIsRefused) {
  TempDir dir;
  const std::string a = dir.file("a.agui"), b = dir.file("b.agui");
  writeFile(a, "#include \"" + b + "\"\n");
  writeFile(b, "#include \"" + a + "\"\n");
  LogCapture log;
  Recording r;
  r.LoadScript(a);
  EXPECT_TRUE(log.hasLine("Error in script \"" + b + "\", line 1"));
}

// A macro defined through itself doubles with each definition; once a line would grow past the longest
// line a script may hold, the line is an error and the macro keeps its last value.
TEST(ScriptLoader, SelfDoublingMacroStopsAtTheLineLimit) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 28; ++i) text += "#define A \"$A$$A$\"\n";
  text += "w\n{\nK $A$\n}\n";
  writeFile(dir.file("a.agui"), text);
  LogCapture log;
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  const std::string a = r.GetMacros().at("A");
  EXPECT_EQ(a.size(), 6u << 8);  // the ninth definition; the tenth would be 3072 long
  const std::string error = "Error in script \"" + dir.file("a.agui") + "\", line ";
  EXPECT_FALSE(log.contains(error + "9"));
  for (int line = 10; line <= 28; ++line) EXPECT_TRUE(log.hasLine(error + std::to_string(line))) << line;
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 w", "line K=" + a, "end 1"}));
}

TEST(ScriptLoader, ExpansionUpToTheLineLimitIsKeptAndOneCharacterMoreIsAnError) {
  TempDir dir;
  const std::string half(1000, 'x');
  writeFile(dir.file("a.agui"), "#define H \"" + half + "\"\n#define B \"$H$$H$\"\nw\n{\nK $B$" + std::string(46, 'y') +
                                    "\nL $B$" + std::string(47, 'y') + "\nM ok\n}\n");
  LogCapture log;
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  const std::string error = "Error in script \"" + dir.file("a.agui") + "\", line ";
  EXPECT_EQ(log.countLines(error + "6"), 1u);  // "L " and 2047 characters
  EXPECT_FALSE(log.contains(error + "5"));      // "K " and 2046 characters: as long as a line may be
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 w", "line K=" + half + half + std::string(46, 'y'), "line M=ok",
                                               "end 1"}));
}

TEST(ScriptLoader, BraceErrors) {
  TempDir dir;
  writeFile(dir.file("a.agui"), "{\n}\n");
  LogCapture log;
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_TRUE(r.calls.empty());
  EXPECT_EQ(log.countLines("Error in script \"" + dir.file("a.agui") + "\", line 1"), 1u);
  EXPECT_EQ(log.countLines("Error in script \"" + dir.file("a.agui") + "\", line 2"), 1u);
}

// A damaged script says in which file and at which line it fails and what is wrong there; parsing goes
// on where it can, and blocks still open at the end are handed back, innermost first, never ended.
TEST(ScriptLoader, DamagedScriptsNameTheirFileAndWhereTheyFail) {
  struct Case {
    const char* what;
    std::string text;
    int line;
    std::string error;
    std::vector<std::string> calls;
  };
  const std::string notText = "not text, the rest of the file is skipped";
  const std::string open = "block not closed by the end of \"";
  // Blank lines stand before every fault: the line named is the file's own, as an editor shows it.
  const Case cases[] = {
      {"bytes that are no text", "w\n{\n\nA 1\n\n\nB " + std::string("\x01\x9c\x00z", 4) + "\nC 3\n}\n", 7, notText,
       {"begin 0 w", "abandoned 1"}},
      {"cut in half", "\n\nw\n{\nA 1\ninner\n{\nB 2\n", 3, open,
       {"begin 0 w", "line A=1", "begin 1 inner", "abandoned 1", "abandoned 1"}},
      {"a stray line before a block, CR LF", "\r\n\r\nStray 1\r\nw\r\n{\r\n}\r\n", 3, "a line outside any block",
       {"begin 0 w", "end 1"}},
      {"a stray last line", "w\n{\n}\n\n\n\nTail\n", 7, "a line outside any block", {"begin 0 w", "end 1"}},
      {"a stray last line, CR only", "w\r{\r\r}\r\rTail", 6, "a line outside any block", {"begin 0 w", "end 1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string path = dir.file("a.agui");
    writeFile(path, c.text);
    LogCapture log;
    Recording r;
    r.LoadScript(path);
    EXPECT_EQ(r.calls, c.calls);
    const std::string error = c.error == open ? open + path + "\"" : c.error;
    EXPECT_TRUE(log.hasLine("Error in script \"" + path + "\", line " + std::to_string(c.line) + ": " + error)) << log.text();
    ASSERT_FALSE(r.GetErrors().empty());
    EXPECT_EQ(r.GetErrors().front().path, path);
    EXPECT_EQ(r.GetErrors().front().line, c.line);
    EXPECT_EQ(r.GetErrors().front().what, error);
  }
}

// A block that an included file opens and the including file closes is whole; one the included file
// leaves open to the end is reported at its header in the included file.
TEST(ScriptLoader, OpenBlocksAreReportedAtTheEndOfTheTopLevelScriptOnly) {
  TempDir dir;
  writeFile(dir.file("inc.agui"), "w\n{\n");
  writeFile(dir.file("a.agui"), "#include \"" + dir.file("inc.agui") + "\"\nK 1\n}\n");
  writeFile(dir.file("b.agui"), "#include \"" + dir.file("inc.agui") + "\"\nK 1\n");
  LogCapture log;
  Recording r;
  r.LoadScript(dir.file("a.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 w", "line K=1", "end 1"}));
  EXPECT_TRUE(r.GetErrors().empty());
  EXPECT_FALSE(log.contains("Error in script"));
  r.calls.clear();
  r.LoadScript(dir.file("b.agui"));
  EXPECT_EQ(r.calls, (std::vector<std::string>{"begin 0 w", "abandoned 1"}));
  EXPECT_TRUE(log.hasLine("Error in script \"" + dir.file("inc.agui") + "\", line 1: block not closed by the end of \"" +
                          dir.file("b.agui") + "\""));
}

TEST(ScriptLoader, Tokens) {
  using T = aScriptLoader::Tokens;
  EXPECT_EQ(aScriptLoader::Tokenize("  a\t\"b c;\"  d\"e"), (T{"a", "b c;", "d\"e"}));
  EXPECT_EQ(aScriptLoader::Tokenize("a \"unclosed rest"), (T{"a"}));
  EXPECT_EQ(aScriptLoader::JoinValueTokens(T{"k"}), "");
}

}  // namespace
