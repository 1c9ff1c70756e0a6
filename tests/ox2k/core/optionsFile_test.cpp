#include <gtest/gtest.h>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_stringList.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::ZipWriter;

namespace {
using Pairs = std::vector<std::pair<std::string, std::string>>;

aOptionsFile fromText(const std::string& text, const std::string& path = "mem.ini") {
  aOptionsFile ini;
  ini.LoadMemory(text.data(), text.size(), path);
  return ini;
}

// "name{k=v,...}" for each section, to compare whole files at a glance.
std::string dump(const aOptionsFile& ini) {
  std::string out;
  for (const auto& s : ini.sections()) {
    out += s.name + "{";
    for (size_t i = 0; i < s.pairs.size(); ++i) out += (i ? "," : "") + s.pairs[i].first + "=" + s.pairs[i].second;
    out += "}";
  }
  return out;
}

}  // namespace

TEST(OptionsFile, LineSyntax) {
  struct Case { const char* text; const char* sections; };
  for (const Case& c : {
           Case{"[S]\nkey = value ; note", "S{key=value }"},
           Case{"[S]\nkey==5", "S{key=5}"},
           Case{"[S]\nkey", "S{key=}"},
           Case{"[S]\nkey = a = b", "S{key=a = b}"},
           Case{"[S]\nkey=  trailing  ", "S{key=trailing  }"},
           Case{"[S]\nk=v;c;d", "S{k=v}"},
           Case{"[S]\nk=;only comment", "S{k=}"},
           Case{"[S]\n  indented = 1", "S{indented=1}"},
           Case{"  [Main]\nk=1", "Main{k=1}"},
           Case{"[Main\nk=1", "Main{k=1}"},
           Case{"[Main] extra\nk=1", "Main{k=1}"},
           Case{"[]\nk=1", "{k=1}"},
           Case{"[S]\n; comment\n\n   \n  ;indented comment\nk=1", "S{k=1}"},
           Case{"[S]\n#define x", "S{#define=x}"},
           Case{"[S]\n# note", "S{#=note}"},
           Case{"[S]\n\t[Main]", "S{\t[Main]=}"},  // a tab is not skipped: a key line
           Case{"[S]\nkey\t= v", "S{key\t=v}"},     // keys end at a blank or "=", not at a tab
           Case{"[S]\r\na=1\r\n[T]\r\nb=2\r\n", "S{a=1}T{b=2}"},
           Case{"[A]\na=1\n[B]\n[A]\na=2\na=3", "A{a=1}B{}A{a=2,a=3}"},
       })
    EXPECT_EQ(dump(fromText(c.text)), c.sections) << c.text;
}

TEST(OptionsFile, KeysOutsideASectionAreDropped) {
  LogCapture log;
  const aOptionsFile ini = fromText("a=1\nb=2\n[S]\nc=3", "dir/odd.ini");
  EXPECT_EQ(dump(ini), "S{c=3}");
  // Said once for the file, however many lines lie outside a section.
  EXPECT_EQ(log.countLines("aOptionsFile. Incorrect file: dir/odd.ini"), 1u);
  // A tab before "[" before any section is such a key line too.
  EXPECT_EQ(dump(fromText("\t[S]\nk=1")), "");
}

TEST(OptionsFile, LongTextIsCut) {
  const std::string longKey(1500, 'k'), longValue(1500, 'v'), longName(1500, 'n');
  const aOptionsFile ini = fromText("[" + longName + "]\n" + longKey + "=1\nk=" + longValue + "\n" + "l=" +
                                    std::string(2100, 'w'));
  ASSERT_EQ(ini.sections().size(), 1u);
  EXPECT_EQ(ini.sections()[0].name, longName.substr(0, 1023));
  EXPECT_EQ(dump(ini), longName.substr(0, 1023) + "{" + longKey.substr(0, 1023) + "=1,k=" +
                           longValue.substr(0, 1023) + ",l=" + std::string(1023, 'w') + "}");
}

TEST(OptionsFile, SectionsAndCurrentSection) {
  aOptionsFile ini = fromText("[A]\nx=1\n[B]\ny=2\n[A]\nx=3\nz=4");
  EXPECT_EQ(ini.GetSectionName(), "A");  // the first section is current after loading
  EXPECT_EQ(ini.GetValue("x"), "1");
  EXPECT_TRUE(ini.SetSection("B"));
  EXPECT_EQ(ini.GetValue("y"), "2");
  EXPECT_FALSE(ini.SetSection("C"));
  EXPECT_EQ(ini.GetSectionName(), "B");
  EXPECT_FALSE(ini.SetSection("a"));  // names compare with case
  // Only the first section of a repeated name is seen by SetSection and GetSectionValue...
  EXPECT_TRUE(ini.SetSection("A"));
  EXPECT_EQ(ini.GetValue("x"), "1");
  EXPECT_FALSE(ini.HasKey("z"));
  EXPECT_EQ(ini.GetSectionValue("A", "x"), "1");
  EXPECT_EQ(ini.GetSectionValue("A", "z"), "");  // z stands only in the second [A]
  // ...while HasSectionKey looks in all of them, without moving the current section.
  EXPECT_TRUE(ini.SetSection("B"));
  EXPECT_TRUE(ini.HasSectionKey("A", "z"));
  EXPECT_FALSE(ini.HasSectionKey("A", "y"));
  EXPECT_FALSE(ini.HasSectionKey("Q", "x"));
  EXPECT_EQ(ini.GetSectionName(), "B");

  // The section walk makes each section current for the getters.
  std::vector<std::string> seen;
  for (ini.First(); !ini.IsEnd(); ini.Next()) seen.push_back(ini.GetSectionName() + ":" + ini.GetString("x", "-"));
  EXPECT_EQ(seen, (std::vector<std::string>{"A:1", "B:-", "A:3"}));
  EXPECT_EQ(ini.GetSectionName(), "");
  ini.Next();  // no effect at the end
  EXPECT_TRUE(ini.IsEnd());
  EXPECT_EQ(ini.First(), "A");
}

TEST(OptionsFile, GettersWithDefaults) {
  LogCapture log;
  const aOptionsFile ini = fromText(
      "[S]\n"
      "int=  -42abc\nuint=4294967295\nbig=99999999999\nneg=-1\nt=1\nf=0\nword=yes\n"
      "float=2.5\nrect=1 -2 30 40\nhalfrect=7 8\nvec=0.5 -1.25\nhalfvec=3\nstr=hello world \nempty=\n"
      "pair=-12 340\nhalfpair=5\n");
  EXPECT_EQ(ini.GetInt("int", 7), -42);
  EXPECT_EQ(ini.GetInt("word", 7), 0);
  EXPECT_EQ(ini.GetInt("missing", 7), 7);
  EXPECT_EQ(ini.GetUInt("uint", 1), 4294967295u);
  EXPECT_EQ(ini.GetUInt("big", 1), 4294967295u);
  EXPECT_EQ(ini.GetUInt("neg", 1), 4294967295u);
  EXPECT_EQ(ini.GetUInt("missing", 1), 1u);
  EXPECT_TRUE(ini.GetBool("t", false));
  EXPECT_FALSE(ini.GetBool("f", true));
  EXPECT_FALSE(ini.GetBool("word", true));  // atoi of "yes" is 0
  EXPECT_TRUE(ini.GetBool("missing", true));
  EXPECT_FLOAT_EQ(ini.GetFloat("float", 0), 2.5f);
  EXPECT_FLOAT_EQ(ini.GetFloat("missing", 1.5f), 1.5f);
  EXPECT_EQ(ini.GetRect("rect", aRect()), aRect(1, -2, 30, 40));
  EXPECT_EQ(ini.GetRect("halfrect", aRect(1, 2, 3, 4)), aRect(7, 8, 3, 4));
  EXPECT_EQ(ini.GetRect("missing", aRect(1, 2, 3, 4)), aRect(1, 2, 3, 4));
  EXPECT_EQ(ini.GetVector2("vec", {}), std::make_pair(0.5f, -1.25f));
  EXPECT_EQ(ini.GetVector2("halfvec", {9.f, 9.f}), std::make_pair(3.f, 9.f));
  EXPECT_EQ(ini.GetVector2("missing", {9.f, 8.f}), std::make_pair(9.f, 8.f));
  EXPECT_EQ(ini.GetIntPair("pair", {}), std::make_pair(-12, 340));
  EXPECT_EQ(ini.GetIntPair("halfpair", {9, 9}), std::make_pair(5, 9));
  EXPECT_EQ(ini.GetIntPair("empty", {9, 8}), std::make_pair(9, 8));
  EXPECT_EQ(ini.GetIntPair("missing", {9, 8}), std::make_pair(9, 8));
  EXPECT_EQ(ini.GetString("str", "d"), "hello world ");
  EXPECT_EQ(ini.GetString("empty", "d"), "");
  EXPECT_EQ(ini.GetString("missing", "d"), "d");
  EXPECT_STREQ(ini.GetStringC("str", "d"), "hello world ");
  EXPECT_STREQ(ini.GetStringC("missing", "d"), "d");
  EXPECT_EQ(ini.GetStringC("missing", nullptr), nullptr);
  EXPECT_TRUE(ini.GetSectionBool("S", "t", false));
  EXPECT_FALSE(ini.GetSectionBool("S", "f", true));
  EXPECT_TRUE(ini.GetSectionBool("S", "missing", true));
  EXPECT_TRUE(ini.GetSectionBool("Nope", "t", true));
  // Without a current section every getter gives its default.
  aOptionsFile none = ini;
  none.First();
  while (!none.IsEnd()) none.Next();
  EXPECT_EQ(none.GetInt("int", 5), 5);
  EXPECT_EQ(none.GetString("str", "d"), "d");
  EXPECT_FALSE(none.HasKey("int"));
  EXPECT_EQ(log.text(), "");  // none of these log
}

TEST(OptionsFile, GettersWithoutDefaultsLog) {
  LogCapture log;
  aOptionsFile ini = fromText("[S]\nn=12\nlist=1, 2,,3\n[T]\nm=x");
  EXPECT_EQ(ini.GetValueInt("n"), 12);
  EXPECT_EQ(ini.GetSectionValueInt("S", "n"), 12);
  EXPECT_EQ(log.text(), "");

  EXPECT_EQ(ini.GetValueInt("missing"), 0);
  EXPECT_TRUE(log.hasLine("aOptionsFile. Cannot find key \"missing\" in current section!"));
  EXPECT_EQ(ini.GetSectionValue("Q", "n"), "");
  EXPECT_TRUE(log.hasLine("aOptionsFile. Cannot find section: [Q]"));
  EXPECT_EQ(ini.GetSectionValueInt("T", "n"), 0);
  EXPECT_TRUE(log.hasLine("aOptionsFile. Cannot find key: [T].n"));
  std::vector<std::string> strs{"keep"};
  ini.GetSectionList("T", "none", strs);
  EXPECT_EQ(strs, std::vector<std::string>{"keep"});
  EXPECT_TRUE(log.hasLine("aOptionsFile. Cannot find key: [T].none"));

  ini.Clear();
  EXPECT_EQ(ini.GetValue("n"), "");
  EXPECT_TRUE(log.hasLine("aOptionsFile. Error get key \"n\" from unspecified current section!"));
}

TEST(OptionsFile, Lists) {
  struct Case { const char* value; std::vector<std::string> items; };
  for (const Case& c : {Case{"1, 2,,3", {"1", "2", "3"}}, Case{"", {}}, Case{" , ,", {}}, Case{"a", {"a"}},
                        Case{",a b,c ,", {"a", "b", "c"}}, Case{"x\ty", {"x\ty"}}}) {
    std::vector<std::string> items{"old"};
    aOptionsFile::SplitList(c.value, items);
    std::vector<std::string> expected{"old"};
    expected.insert(expected.end(), c.items.begin(), c.items.end());
    EXPECT_EQ(items, expected) << c.value;
  }
  std::vector<int32_t> ints{9};
  aOptionsFile::SplitIntList("1, 2,,3 -4 x", ints);
  EXPECT_EQ(ints, (std::vector<int32_t>{9, 1, 2, 3, -4, 0}));

  const aOptionsFile ini = fromText("[S]\nnames=a, b\nnums=5 6\n[T]\nnums=7,8");
  std::vector<std::string> names{"z"};
  ini.GetList("names", names);
  ini.GetSectionList("S", "names", names);
  EXPECT_EQ(names, (std::vector<std::string>{"z", "a", "b", "a", "b"}));
  std::vector<int32_t> nums;
  ini.GetIntList("nums", nums);
  ini.GetSectionIntList("T", "nums", nums);
  EXPECT_EQ(nums, (std::vector<int32_t>{5, 6, 7, 8}));
}

TEST(OptionsFile, KeyCursor) {
  aOptionsFile ini = fromText("[S]\na=1\nb=2\na=3\n[E]\n");
  Pairs walked;
  EXPECT_TRUE(ini.FirstKey());
  for (; !ini.IsKeysEnd(); ini.NextKey()) walked.emplace_back(ini.GetKeyName(), ini.GetKeyValue());
  EXPECT_EQ(walked, (Pairs{{"a", "1"}, {"b", "2"}, {"a", "3"}}));
  EXPECT_FALSE(ini.NextKey());
  EXPECT_EQ(ini.GetKeyName(), "");
  EXPECT_EQ(ini.GetKeyValue(), "");
  // Adding a pair does not move a cursor that is past the end.
  ini.SetValue("c", "4");
  EXPECT_TRUE(ini.IsKeysEnd());

  ASSERT_TRUE(ini.SetSection("E"));
  EXPECT_TRUE(ini.FirstKey());  // an empty section: the cursor is at once at the end
  EXPECT_TRUE(ini.IsKeysEnd());

  ini.Clear();
  EXPECT_FALSE(ini.FirstKey());
  EXPECT_TRUE(ini.IsKeysEnd());
  EXPECT_FALSE(ini.NextKey());
}

TEST(OptionsFile, Setters) {
  LogCapture log;
  aOptionsFile ini = fromText("[A]\nk=1\nk=2\n[B]\n[A]\n");
  ini.SetValue("k", "x");   // the first pair of the key
  ini.SetValue("new", "y"); // appended
  ini.SetInt("n", -12);
  EXPECT_EQ(dump(ini), "A{k=x,k=2,new=y,n=-12}B{}A{}");
  // Every section of the name.
  ini.SetSectionValue("A", "k", "z");
  EXPECT_EQ(dump(ini), "A{k=z,k=2,new=y,n=-12}B{}A{k=z}");
  ini.SetSectionValue("Q", "k", "z");
  EXPECT_TRUE(log.hasLine("aOptionsFile. Cannot find section for set: Q"));
  ini.AddSection("B");
  EXPECT_EQ(dump(ini), "A{k=z,k=2,new=y,n=-12}B{}A{k=z}B{}");
  EXPECT_EQ(ini.GetSectionName(), "A");  // adding does not change the current section
  EXPECT_EQ(ini.GetValueInt("n"), -12);
  // A copied section keeps its repeated keys in order.
  ini.AddSection(ini.sections()[0]);
  EXPECT_EQ(dump(ini), "A{k=z,k=2,new=y,n=-12}B{}A{k=z}B{}A{k=z,k=2,new=y,n=-12}");

  ini.Clear();
  EXPECT_EQ(dump(ini), "");
  EXPECT_TRUE(ini.IsEnd());
  ini.SetValue("k", "v");
  EXPECT_TRUE(log.hasLine("aOptionsFile. Error set key \"k\" to unspecified current section!"));
  // A section added to an empty file does not become current by itself.
  ini.AddSection("N");
  EXPECT_TRUE(ini.IsEnd());
  EXPECT_EQ(ini.First(), "N");
  ini.SetValue("k", "v");
  EXPECT_EQ(ini.GetValue("k"), "v");
}

TEST(OptionsFile, CopiesAreIndependent) {
  aOptionsFile a = fromText("[A]\nk=1\n[B]\nk=2");
  a.SetSection("B");
  aOptionsFile b = a;
  EXPECT_EQ(b.GetSectionName(), "B");
  EXPECT_EQ(b.GetValue("k"), "2");
  b.SetValue("k", "3");
  b.First();
  EXPECT_EQ(a.GetValue("k"), "2");
  EXPECT_EQ(a.GetSectionName(), "B");
  a = b;
  EXPECT_EQ(a.GetSectionName(), "A");
  EXPECT_EQ(a.GetSectionValue("B", "k"), "3");
}

TEST(OptionsFile, LoadsFiles) {
  TempDir dir;
  writeFile(dir.file("a.ini"), "[Main]\r\nName = Demo\r\n");
  aOptionsFile ini(dir.file("a.ini"));
  EXPECT_EQ(ini.GetSectionName(), "Main");
  EXPECT_EQ(ini.GetValue("Name"), "Demo");

  LogCapture log;
  ini.Load(dir.file("none.ini"));
  EXPECT_TRUE(ini.sections().empty());
  EXPECT_TRUE(ini.IsEnd());
  EXPECT_TRUE(log.hasLine("file_readFullAndMalloc. Error open file: " + dir.file("none.ini"))) << log.text();
}

TEST(OptionsFile, Includes) {
  TempDir dir;
  writeFile(dir.file("part.ini"), "p=inTop\n[Part]\nq=1\n");
  writeFile(dir.file("sub/more.ini"), "[More]\nm=1\n");
  LogCapture log;
  aOptionsFile ini;
  // A name without a folder is taken from the including file's folder; one with a folder is used as
  // it is.
  writeFile(dir.file("main.ini"), "[Top]\na=1\n#include \"part.ini\"\nb=2\n  #include \"" +
                                      dir.file("sub/more.ini") + "\" trailing\n[Last]\nz=9\n");
  ini.Load(dir.file("main.ini"));
  // Pairs after an include go to the included file's last section; the included file's leading
  // pairs go to the including file's section.
  EXPECT_EQ(dump(ini), "Top{a=1,p=inTop}Part{q=1,b=2}More{m=1}Last{z=9}");
  EXPECT_EQ(ini.GetSectionName(), "Top");
  EXPECT_EQ(log.text(), "");
}

TEST(OptionsFile, IncludeEdgeCases) {
  TempDir dir;
  LogCapture log;
  // A file included before any section has opened has no section for its leading pairs.
  writeFile(dir.file("lead.ini"), "x=1\n[L]\ny=2\n");
  writeFile(dir.file("main.ini"), "#include \"lead.ini\"\nafter=3\n#include \"missing.ini\"\n#include\n"
                                  "#include \"\n#INCLUDE \"lead.ini\"\n");
  aOptionsFile ini(dir.file("main.ini"));
  // "#INCLUDE" is not the directive (it compares with case): it is an ordinary key line.
  EXPECT_EQ(dump(ini), "L{y=2,after=3,#INCLUDE=\"lead.ini\"}");
  EXPECT_TRUE(log.hasLine("aOptionsFile. Incorrect file: " + dir.file("lead.ini")));
  // A missing include is logged by the reader and the including file goes on.
  EXPECT_TRUE(log.hasLine("file_readFullAndMalloc. Error open file: " + dir.file("missing.ini")));
}

TEST(OptionsFile, RecursiveIncludesAreRefused) {
  TempDir dir;
  LogCapture log;
  writeFile(dir.file("self.ini"), "[S]\na=1\n#include \"self.ini\"\nb=2\n");
  aOptionsFile self(dir.file("self.ini"));
  EXPECT_EQ(dump(self), "S{a=1,b=2}");
  EXPECT_TRUE(log.hasLine("aOptionsFile. Recursive include skipped: " + dir.file("self.ini"))) << log.text();

  // A cycle through another file, and the same file spelled another way.
  writeFile(dir.file("x.ini"), "[X]\n#include \"y.ini\"\n");
  writeFile(dir.file("y.ini"), "[Y]\n#include \"x.ini\"\n#include \"" + dir.path() + "./sub/../X.INI\"\n");
  aOptionsFile cycle(dir.file("x.ini"));
  EXPECT_EQ(dump(cycle), "X{}Y{}");
  EXPECT_EQ(log.countLines("aOptionsFile. Recursive include skipped: " + dir.file("x.ini")), 1u);

  // The same file twice, one after the other, is not a cycle.
  writeFile(dir.file("twice.ini"), "[T]\n#include \"leaf.ini\"\n#include \"leaf.ini\"\n");
  writeFile(dir.file("leaf.ini"), "k=1\n");
  aOptionsFile twice(dir.file("twice.ini"));
  EXPECT_EQ(dump(twice), "T{k=1,k=1}");

  // Two files on disk whose names differ only in case are two files.
  writeFile(dir.file("case.ini"), "[L]\n#include \"CASE.ini\"\n");
  writeFile(dir.file("CASE.ini"), "u=1\n");
  aOptionsFile cased(dir.file("case.ini"));
  EXPECT_EQ(dump(cased), "L{u=1}");
  EXPECT_FALSE(log.contains("skipped: " + dir.file("CASE.ini")));
}

TEST(OptionsFile, VirtualPathsAndArchives) {
  TempDir dir;
  LogCapture log;
  {
    aFileServer server;
    server.setAssign("gamedata", dir.path() + "GameData/");
    ZipWriter()
        .addFile("main.ini",
                 "[M]\nk=1\n#include \"part.ini\"\n#include \"gamedata:Shared/common.ini\"\n"
                 "#include \"main.ini\"\n#include \"gamedata:config/MAIN.ini\"\n")
        .addFile("part.ini", "[P]\np=1\n")
        .addFile("list.txt", "one\ntwo\n")
        .save(dir.file("GameData/Config.zip"));
    writeFile(dir.file("GameData/Shared/common.ini"), "[C]\nc=1\n");

    // Includes without a folder come from the including file's folder, inside the archive too;
    // assigns expand; the file's own name, in any spelling, is refused.
    const aOptionsFile ini("gamedata:Config/main.ini");
    EXPECT_EQ(dump(ini), "M{k=1}P{p=1}C{c=1}");
    EXPECT_TRUE(log.hasLine("aOptionsFile. Recursive include skipped: " + dir.file("GameData/Config/main.ini")))
        << log.text();
    EXPECT_TRUE(log.hasLine("aOptionsFile. Recursive include skipped: " + dir.file("GameData/config/MAIN.ini")))
        << log.text();

    const aStringList list("gamedata:Config/list.txt");
    EXPECT_EQ(list.lines(), (std::vector<std::string>{"one", "two"}));
    file_closeArchives();
  }
}
