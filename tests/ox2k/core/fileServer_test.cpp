/*
 * Tests aFileServer: one live instance registered process-wide, named assigns such as "home:" that
 * manglePath expands to real folders, folder creation and deletion that match existing names
 * without regard to case, and getRealFile, which gives a real file for a virtual path by copying
 * an archive member or a loose file into a temporary folder named after the title. The Extraction
 * fixture gives each test its own title, and so its own folder, and tears down in order: the
 * server first, which removes its copies, then the cached archives, then whatever is left of the
 * folder.
 */
#include "ox2k/core/a_fileServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "ox2k/core/a_file.h"
#include "platform/folders.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::ZipWriter;

// get returns the instance while it lives and nullptr once its destructor has run.
TEST(FileServer, ProcessWidePointerFollowsTheInstance) {
  EXPECT_EQ(aFileServer::get(), nullptr);
  {
    aFileServer server;
    EXPECT_EQ(aFileServer::get(), &server);
  }
  EXPECT_EQ(aFileServer::get(), nullptr);
}

TEST(FileServer, StandardAssigns) {
  aFileServer server;
  // The three data assigns and the user profile all resolve to XDG_DATA_HOME plus a slash, so the
  // test needs that variable set.
  const std::string data = std::string(getenv("XDG_DATA_HOME")) + "/";
  const std::string temp = plat::tempFolder();
  struct Case {
    const char* name;
    std::string value;
  };
  const Case cases[] = {
      {"home", plat::exeFolder()},
      {"temp", temp},
      {"userappdata", data},
      {"allappdata", data},
      {"userprof", data},
      {"userdocs", plat::specialFolder(plat::Folder::Documents) + "/"},
      {"usermusic", plat::specialFolder(plat::Folder::Music) + "/"},
      {"uservideo", plat::specialFolder(plat::Folder::Video) + "/"},
      {"userdesktop", plat::specialFolder(plat::Folder::Desktop) + "/"},
      {"alldocs", plat::specialFolder(plat::Folder::CommonDocuments) + "/"},
      {"allmusic", plat::specialFolder(plat::Folder::CommonMusic) + "/"},
      {"allvideo", plat::specialFolder(plat::Folder::CommonVideo) + "/"},
      // No menus here: they stand for the temporary folder.
      {"userstart", temp},
      {"userprogs", temp},
      {"allstart", temp},
      {"allprogs", temp},
  };
  // Each name followed by a colon is replaced by its folder and the rest, "x/y", is appended
  // unchanged, which is why every value ends in a slash.
  for (const Case& c : cases) EXPECT_EQ(server.manglePath(std::string(c.name) + ":x/y"), c.value + "x/y") << c.name;

  // The system folders include at least the home, temp and data folders, and each entry ends in a
  // slash.
  const auto& system = server.systemFolders();
  for (const std::string& folder : {plat::exeFolder(), temp, data})
    EXPECT_NE(std::find(system.begin(), system.end(), folder), system.end()) << folder;
  for (const std::string& folder : system) EXPECT_EQ(folder.back(), '/');
}

TEST(FileServer, ManglePath) {
  LogCapture log;
  aFileServer server;
  server.setAssign("gamedata", "/games/q/GameData/");
  const std::string home = plat::exeFolder();
  struct Case {
    std::string in, out;
  };
  // A single letter before the colon is taken as a drive and a colon at index 0 has no name; both
  // are returned as given and nothing is logged. Names match in any letter case, and only the
  // first colon counts, so "a:b.png" stays inside the rest.
  const Case cases[] = {
      {"C:\\x.txt", "C:\\x.txt"},
      {"c:rest", "c:rest"},
      {"no colon/at all", "no colon/at all"},
      {":lead", ":lead"},
      {"home:x", home + "x"},
      {"HOME:x", home + "x"},
      {"GameData:Images/a:b.png", "/games/q/GameData/Images/a:b.png"},
      {"gamedata:", "/games/q/GameData/"},
  };
  for (const Case& c : cases) EXPECT_EQ(server.manglePath(c.in), c.out) << c.in;
  EXPECT_FALSE(log.contains("not valid")) << log.text();

  // A name of two or more letters that is not an assign comes back unchanged, but is logged as not
  // valid.
  EXPECT_EQ(server.manglePath("ab:rest"), "ab:rest");
  EXPECT_TRUE(log.hasLine("aFileServer::manglePath(ab:rest) not valid!"));
}

TEST(FileServer, SetAssignRules) {
  LogCapture log;
  aFileServer server;
  // "home:" alone gives the bare home folder, kept to show later that it never changes.
  const std::string home = server.manglePath("home:");

  // Names under two characters are refused, the same border that lets "c:" pass as a drive.
  server.setAssign("x", "/somewhere/");
  EXPECT_TRUE(log.hasLine("aFileServer::setAssign(x) less than 2 chars, ignored"));

  // "home" is fixed in every letter case; each attempt is logged and leaves the folder as it was.
  for (const char* name : {"home", "HOME", "Home"}) {
    server.setAssign(name, "/elsewhere/");
    EXPECT_TRUE(log.hasLine(std::string("aFileServer::setAssign(") + name + ") override failed!")) << name;
  }
  EXPECT_EQ(server.manglePath("home:a"), home + "a");

  // Values are expanded when set, so later changes of the base do not reach them.
  server.setAssign("base", "/first/");
  // Stored as "/first/d/" at once, so after base becomes "/second/", "data:f" still gives
  // "/first/d/f" while "Base:f" gives "/second/f".
  server.setAssign("data", "BASE:d/");
  server.setAssign("base", "/second/");
  EXPECT_EQ(server.manglePath("data:f"), "/first/d/f");
  EXPECT_EQ(server.manglePath("Base:f"), "/second/f");
  // A name set again in another letter case replaces the same assign.
  server.setAssign("DATA", "home:GameData/");
  EXPECT_EQ(server.manglePath("data:f"), home + "GameData/f");
  // Other built-in assigns may be replaced.
  server.setAssign("temp", "/t/");
  EXPECT_EQ(server.manglePath("temp:f"), "/t/f");
}

TEST(FileServer, MakeDir) {
  LogCapture log;
  TempDir dir;
  aFileServer server;
  server.setAssign("root", dir.path());
  // Every missing folder along the way is made.
  EXPECT_TRUE(server.makeDir("root:a/b/c"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/c")));
  // Backslashes count as separators, and a trailing one is allowed.
  EXPECT_TRUE(server.makeDir("root:a\\b\\d\\"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/d")));
  EXPECT_TRUE(server.makeDir("root:a/b/c/")) << "existing folders are no failure";

  // An existing folder is found without regard to case instead of making a twin.
  EXPECT_TRUE(server.makeDir("root:A/B/New"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/New")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("A")));

  writeFile(dir.file("a/file.txt"), "x");
  // A regular file on the way stops the walk; the log names the path up to that file followed by
  // "...".
  EXPECT_FALSE(server.makeDir("root:a/file.txt/sub/more"));
  EXPECT_TRUE(log.hasLine("aFileServer::makeDir(" + dir.path() + "a/file.txt...) failed!")) << log.text();
  // A file at the target is not a folder, so this fails and the file keeps its bytes.
  EXPECT_FALSE(server.makeDir("root:a/file.txt"));
  EXPECT_EQ(readFile(dir.file("a/file.txt")), "x");
}

TEST(FileServer, DeleteFile) {
  LogCapture log;
  TempDir dir;
  aFileServer server;
  server.setAssign("root", dir.path());
  writeFile(dir.file("Saves/p.sav"), "x");
  // Each level is found in any letter case, so "saves/P.SAV" removes "Saves/p.sav".
  EXPECT_TRUE(server.deleteFile("root:saves/P.SAV"));
  EXPECT_FALSE(std::filesystem::exists(dir.file("Saves/p.sav")));
  // Nothing is left to delete, so this fails and logs the virtual path as it was given.
  EXPECT_FALSE(server.deleteFile("root:saves/p.sav"));
  EXPECT_TRUE(log.hasLine("aFileServer::deleteFile(root:saves/p.sav) failed!"));
}

namespace {

class Extraction : public ::testing::Test {
 protected:
  void SetUp() override {
    m_server = std::make_unique<aFileServer>();
    // A title of this test alone, so tests never meet each other's folders.
    m_title = std::string("Extract ") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    m_server->setTitle(m_title);
    m_server->setAssign("gamedata", m_dir.path() + "GameData/");
    // getRealFile is expected to put its copies in the temporary folder plus the title.
    m_folder = plat::tempFolder() + m_title + "/";
  }
  void TearDown() override {
    // The server goes first so it removes its copies while the archives they came from are still
    // cached.
    m_server.reset();
    file_closeArchives();
    std::error_code ec;
    std::filesystem::remove_all(m_folder, ec);
  }

  TempDir m_dir;
  std::unique_ptr<aFileServer> m_server;
  std::string m_title, m_folder;
};

}  // namespace

TEST_F(Extraction, CopiesOncePerVirtualPath) {
  ZipWriter().addFile("intro.ogv", "video bytes").save(m_dir.file("GameData/Video.zip"));
  // An archive is addressed as a folder named after it without the extension; the second argument
  // is the overwrite flag. The copy lands under m_folder and keeps the member's extension.
  const std::string real = m_server->getRealFile("gamedata:Video/intro.ogv", false);
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(real.substr(0, m_folder.size()), m_folder);
  EXPECT_EQ(file_getExt(real), "ogv");
  EXPECT_EQ(readFile(real), "video bytes");

  // Asked again (in any letter case, with or without overwrite): the stored copy, not written again.
  writeFile(real, "changed");
  // The copy was changed on disk, yet both calls return the same path and the bytes stay changed:
  // copies are looked up by virtual path without regard to case, and overwrite does not force a
  // new write.
  EXPECT_EQ(m_server->getRealFile("GAMEDATA:video/INTRO.ogv", false), real);
  EXPECT_EQ(m_server->getRealFile("gamedata:Video/intro.ogv", true), real);
  EXPECT_EQ(readFile(real), "changed");
}

TEST_F(Extraction, MembersOfOneNameGetCopiesOfTheirOwn) {
  ZipWriter().addFile("intro.ogv", "first").save(m_dir.file("GameData/A.zip"));
  ZipWriter().addFile("intro.ogv", "second").save(m_dir.file("GameData/B.zip"));
  // Two archives hold members of the same name; each gets its own path and keeps its own bytes.
  const std::string a = m_server->getRealFile("gamedata:A/intro.ogv", false);
  const std::string b = m_server->getRealFile("gamedata:B/intro.ogv", true);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  EXPECT_NE(a, b);
  EXPECT_EQ(readFile(a), "first");
  EXPECT_EQ(readFile(b), "second");
}

TEST_F(Extraction, LeftoverFilesAreNeitherTrustedNorDeleted) {
  ZipWriter().addFile("movie.swf", "fresh").save(m_dir.file("GameData/Flash.zip"));
  // Files already in the folder, under every name a copy could be given.
  std::filesystem::create_directories(m_folder);
  // Stale files sit under the plain name and numbered forms of it; the copy must take none of
  // these names, and destruction removes only the copy.
  for (const char* name : {"movie.swf", "1_movie.swf", "2_movie.swf", "note.txt"})
    writeFile(m_folder + name, "stale");

  const std::string real = m_server->getRealFile("gamedata:Flash/movie.swf", false);
  ASSERT_FALSE(real.empty());
  EXPECT_EQ(readFile(real), "fresh");
  for (const char* name : {"movie.swf", "1_movie.swf", "2_movie.swf"}) EXPECT_NE(real, m_folder + name);

  m_server.reset();
  EXPECT_FALSE(std::filesystem::exists(real));
  for (const char* name : {"movie.swf", "1_movie.swf", "2_movie.swf", "note.txt"})
    EXPECT_EQ(readFile(m_folder + name), "stale") << name;
}

TEST_F(Extraction, DestructionRemovesCopiesAndTheirFolder) {
  ZipWriter().addFile("a.ogv", "a").addFile("b.ogv", "b").save(m_dir.file("GameData/Video.zip"));
  writeFile(m_dir.file("GameData/loose.ogv"), "loose");
  const std::string a = m_server->getRealFile("gamedata:Video/a.ogv", false);
  const std::string b = m_server->getRealFile("gamedata:Video/b.ogv", false);
  // A loose file on disk is copied too, so the returned path is never the original file.
  const std::string loose = m_server->getRealFile("gamedata:loose.ogv", false);
  ASSERT_FALSE(a.empty());
  ASSERT_FALSE(b.empty());
  ASSERT_FALSE(loose.empty());
  EXPECT_NE(loose, m_dir.file("GameData/loose.ogv"));
  EXPECT_EQ(readFile(loose), "loose");
  m_server.reset();
  // The whole per-title folder is gone, while the source of the loose copy is left alone.
  EXPECT_FALSE(std::filesystem::exists(m_folder));
  EXPECT_EQ(readFile(m_dir.file("GameData/loose.ogv")), "loose");
}

TEST_F(Extraction, UnreadableFilesGiveAnEmptyPath) {
  // A missing file and an empty file both give an empty path, and with nothing copied no folder is
  // made.
  EXPECT_EQ(m_server->getRealFile("gamedata:Video/none.ogv", false), "");
  writeFile(m_dir.file("GameData/empty.ogv"), "");
  EXPECT_EQ(m_server->getRealFile("gamedata:empty.ogv", true), "");
  m_server.reset();
  EXPECT_FALSE(std::filesystem::exists(m_folder)) << "nothing extracted, nothing made";
}
