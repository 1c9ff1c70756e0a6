/*
 * Tests the file layer: reading, sizing, existence checks and writing through virtual paths that
 * aFileServer expands, with .zip and .pak archives built by ZipWriter searched as if they were
 * folders. The FileLayer fixture maps "gamedata:" to a GameData folder in a fresh temporary
 * directory, captures the log, and closes the cached archives after each test so none stays open
 * into the next. Lookup tries the disk first without regard to case, then cuts the path back one
 * folder at a time, looking for an archive named after the cut folder, .zip before .pak; the first
 * archive found decides. file_writeFull replaces a file by writing a hidden temporary beside it
 * and renaming it, which the limit and kill tests check.
 */
#include "ox2k/core/a_file.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <vector>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "ox2k/core/a_archive.h"
#include "ox2k/core/a_fileServer.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

using testing_support::LogCapture;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::ZipWriter;
using Method = ZipWriter::Method;

namespace {

class FileLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    m_server.setAssign("gamedata", m_dir.path() + "GameData/");
    std::filesystem::create_directories(gd(""));
  }
  void TearDown() override { file_closeArchives(); }

  // The real path of a file under the game data folder.
  std::string gd(const std::string& rest) const { return m_dir.path() + "GameData/" + rest; }

  // The file's bytes read through the file layer, or "<none>".
  static std::string read(const std::string& path) {
    // aFile loads the whole file in its constructor; when it fails, the marker lets a missing file
    // compare as an ordinary string.
    aFile f(path);
    if (!f.isLoaded()) return "<none>";
    return std::string(reinterpret_cast<const char*>(f.data()), f.size());
  }

  TempDir m_dir;
  aFileServer m_server;
  LogCapture m_log;
};

}  // namespace

TEST_F(FileLayer, DiskFileWinsOverArchiveMember) {
  ZipWriter().addFile("hall.png", "from archive").save(gd("Images.zip"));
  writeFile(gd("Images/hall.png"), "from disk");
  // The disk copy wins while it exists, and it is found in any letter case.
  EXPECT_EQ(read("gamedata:Images/hall.png"), "from disk");
  EXPECT_EQ(read("gamedata:images/HALL.png"), "from disk") << "disk lookups ignore case too";
  std::filesystem::remove(gd("Images/hall.png"));
  // Once the disk file is gone, the member of Images.zip is served under the same path.
  EXPECT_EQ(read("gamedata:Images/hall.png"), "from archive");
}

TEST_F(FileLayer, MembersMatchWithoutCase) {
  const std::string big(100000, 'q');
  // Both stored and deflated members are read, names match without case at every level, and the
  // 100000-byte deflated member checks a large member read whole, with file_getSize giving its
  // uncompressed size.
  ZipWriter()
      .addFile("rooms/Hall.PNG", "hall bytes", Method::Deflated)
      .addFile("Rooms/Stored.bin", "stored bytes", Method::Stored)
      .addFile("rooms/big.dat", big, Method::Deflated)
      .save(gd("Images.pak"));
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "hall bytes");
  EXPECT_EQ(read("gamedata:IMAGES/rooms/stored.BIN"), "stored bytes");
  EXPECT_EQ(read("gamedata:Images/rooms/big.dat"), big);
  EXPECT_EQ(file_getSize("gamedata:Images/rooms/big.dat"), big.size());
  EXPECT_TRUE(file_exists("gamedata:images/rooms/HALL.png"));
  EXPECT_FALSE(file_exists("gamedata:Images/Rooms/other.png"));
}

// Each step adds a deeper archive and closes the cache so the new one is seen: GameData.zip holds
// the whole path, Images.pak the part after Images, Images.zip takes over from Images.pak, and the
// deepest, Images/Rooms.pak, wins last.
TEST_F(FileLayer, DeepestArchiveIsTriedFirstAndZipBeforePak) {
  ZipWriter().addFile("Images/Rooms/hall.png", "outer").save(m_dir.file("GameData.zip"));
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "outer");
  file_closeArchives();
  ZipWriter().addFile("Rooms/hall.png", "middle").save(gd("Images.pak"));
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "middle");
  file_closeArchives();
  ZipWriter().addFile("Rooms/hall.png", "middle zip").save(gd("Images.zip"));
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "middle zip");
  file_closeArchives();
  ZipWriter().addFile("hall.png", "inner").save(gd("Images/Rooms.pak"));
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "inner");
}

TEST_F(FileLayer, FirstArchiveFoundDecides) {
  ZipWriter().addFile("Rooms/hall.png", "middle").save(gd("Images.zip"));
  ZipWriter().addFile("other.png", "x").save(gd("Images/Rooms.zip"));
  // Images/Rooms.zip is deeper and found first; it lacks hall.png, and the search does not fall
  // back to Images.zip, so the lookup fails and the read logs.
  EXPECT_FALSE(file_exists("gamedata:Images/Rooms/hall.png"));
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "<none>");
  EXPECT_TRUE(m_log.hasLine("file_readFullAndMalloc. Error open file: gamedata:Images/Rooms/hall.png"));
}

TEST_F(FileLayer, CachedOuterArchiveDoesNotShadowNestedOne) {
  ZipWriter()
      .addFile("Images/Rooms/hall.png", "outer")
      .addFile("Sounds/a.wav", "outer sound")
      .save(m_dir.file("GameData.zip"));
  ZipWriter().addFile("Rooms/hall.png", "nested").save(gd("Images.zip"));
  // The outer archive is opened and cached first; the nested one must still win for its own paths.
  EXPECT_EQ(read("gamedata:Sounds/a.wav"), "outer sound");
  EXPECT_EQ(read("gamedata:Images/Rooms/hall.png"), "nested");
  EXPECT_EQ(read("gamedata:Sounds/a.wav"), "outer sound");
  // Both archives end up cached, the outer and the nested one.
  EXPECT_EQ(ox2k::files::cachedArchiveCount(), 2u);
}

TEST_F(FileLayer, ArchiveIsOpenedOnceAndServedFromTheCache) {
  ZipWriter().addFile("a.png", "a").addFile("b.png", "b").save(gd("Images.zip"));
  EXPECT_EQ(read("gamedata:Images/a.png"), "a");
  // The archive is deleted from disk, but its cached open copy still serves every member.
  std::filesystem::remove(gd("Images.zip"));
  EXPECT_EQ(read("gamedata:images/B.png"), "b") << "the open archive is reused";
  file_closeArchives();
  // Closing empties the cache, so the deleted archive is no longer found.
  EXPECT_EQ(ox2k::files::cachedArchiveCount(), 0u);
  EXPECT_FALSE(file_exists("gamedata:Images/b.png"));
}

TEST_F(FileLayer, CachedBaseIsNotAPrefixOfALongerFolderName) {
  ZipWriter().addFile("a.png", "images").addFile("Ext/a.png", "images ext").save(gd("Images.zip"));
  EXPECT_EQ(read("gamedata:Images/a.png"), "images");
  // The base cached for Images matches only a whole folder name, so "ImagesExt" does not fall into
  // it, and "Images.zip/a.png" is not a path into the archive.
  EXPECT_FALSE(file_exists("gamedata:ImagesExt/a.png"));
  EXPECT_FALSE(file_exists("gamedata:Images.zip/a.png"));
  ZipWriter().addFile("ImagesExt/a.png", "outer").save(m_dir.file("GameData.zip"));
  // With no Images archive for that folder, the outer GameData.zip serves ImagesExt.
  EXPECT_EQ(read("gamedata:ImagesExt/a.png"), "outer");
}

TEST_F(FileLayer, DamagedArchivesFail) {
  writeFile(gd("Images.zip"), "not a zip at all");
  // The damaged Images.zip is found before the good outer archive and blocks it.
  ZipWriter().addFile("Images/a.png", "outer").save(m_dir.file("GameData.zip"));
  EXPECT_FALSE(file_exists("gamedata:Images/a.png")) << "the damaged archive decides";

  // A member whose declared size cannot come from its compressed bytes is refused before allocation.
  ZipWriter().addFile("big.bin", std::string(64, 'z'), Method::Deflated, 10000000u).save(gd("Big.zip"));
  ZipWriter().addFile("odd.bin", "12345", Method::Stored, 6).save(gd("Odd.zip"));
  EXPECT_EQ(read("gamedata:Big/big.bin"), "<none>");
  EXPECT_EQ(read("gamedata:Odd/odd.bin"), "<none>");

  // A truncated archive: the central directory is gone.
  const std::string whole = ZipWriter().addFile("a.png", "abc").bytes();
  // Dropping the last 30 bytes removes the directory at the end of the file.
  writeFile(gd("Cut.zip"), whole.substr(0, whole.size() - 30));
  EXPECT_FALSE(file_exists("gamedata:Cut/a.png"));
}

TEST_F(FileLayer, PathsLongerThan259CharactersFail) {
  // Build real paths of exactly 259 and 260 characters.
  const std::string base = gd("");
  // The folder is the base padded with 'd' to 200 characters plus a slash, 201 in all; the file
  // name fills the rest, so 259 gives a 58-character name and 260 a 59-character one. The base
  // must be shorter than 200 characters.
  auto pathOf = [&](size_t length) {
    std::string folder = base + std::string(200 - base.size(), 'd') + "/";
    return folder + std::string(length - folder.size(), 'f');
  };
  const std::string ok = pathOf(259), tooLong = pathOf(260);
  ASSERT_EQ(ok.size(), 259u);
  writeFile(ok, "fits");
  writeFile(tooLong, "too long");
  EXPECT_EQ(read(ok), "fits");
  // Both files exist on disk, but the layer refuses the 260-character path.
  EXPECT_EQ(read(tooLong), "<none>");
  EXPECT_FALSE(file_exists(tooLong));
}

TEST_F(FileLayer, NameParts) {
  struct Case {
    std::string path, dir, name, ext;
  };
  // A dot inside a folder name or at the very end is no extension, and a virtual path is expanded
  // before it is split.
  const Case cases[] = {
      {"dir.v2/name", "dir.v2/", "name", ""},
      {"a.b.png", "", "a.b.png", "png"},
      {"plain", "", "plain", ""},
      {"x\\y\\movie.ogv", "x\\y\\", "movie.ogv", "ogv"},
      {"dir/trailing.", "dir/", "trailing.", ""},
      {"dir/", "dir/", "", ""},
      {"gamedata:Images/hall.png", gd("Images/"), "hall.png", "png"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_getPath(c.path), c.dir) << c.path;
    EXPECT_EQ(file_getName(c.path), c.name) << c.path;
    EXPECT_EQ(file_getExt(c.path), c.ext) << c.path;
  }
}

TEST_F(FileLayer, DirectoriesOnDiskAndInArchives) {
  ZipWriter()
      .addDirectory("Rooms")
      .addFile("Rooms/hall.png", "x")
      .addFile("Loose/a.png", "y")
      .save(gd("Images.zip"));
  std::filesystem::create_directories(gd("Sounds"));
  struct Case {
    const char* path;
    bool withArchives, onDisk;
  };
  // "Loose" appears in the archive only as a prefix of member names, with no entry of its own, so
  // it is not a directory; an empty path is never one.
  const Case cases[] = {
      {"gamedata:Sounds", true, true},
      {"gamedata:Sounds/", true, true},
      {"gamedata:sounds\\", true, true},
      {"gamedata:Images/Rooms", true, false},
      {"gamedata:Images/rooms/", true, false},
      {"gamedata:Images/Loose", false, false},  // no directory entry in the archive
      {"gamedata:Images/Missing", false, false},
      {"", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_dirExists(c.path), c.withArchives) << c.path;
    EXPECT_EQ(file_dirExistsOnDisk(c.path), c.onDisk) << c.path;
    EXPECT_EQ(m_server.dirExists(c.path, true), c.withArchives) << c.path;
    EXPECT_EQ(m_server.dirExists(c.path, false), c.onDisk) << c.path;
  }
  // file_exists is false for a directory, while file_existsOnDisk is true for it; an archive is
  // itself a plain file on disk.
  EXPECT_FALSE(file_exists("gamedata:Sounds")) << "a directory is not a file";
  EXPECT_TRUE(file_existsOnDisk("gamedata:Sounds"));
  EXPECT_TRUE(m_server.fileExists("gamedata:Images/Rooms/hall.png", true));
  EXPECT_FALSE(m_server.fileExists("gamedata:Images/Rooms/hall.png", false));
  EXPECT_TRUE(m_server.fileExists("gamedata:Images.zip", false));
}

TEST_F(FileLayer, ReadAndSize) {
  writeFile(gd("empty.txt"), "");
  writeFile(gd("text.txt"), "hello");
  size_t size = 99;
  // An empty file gives nullptr and a size of 0 without logging, the same null as a missing file,
  // which does log.
  EXPECT_EQ(file_readFullAndMalloc("gamedata:empty.txt", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(m_log.contains("empty.txt")) << "an empty file is no error";

  uint8_t* data = file_readFullAndMalloc("gamedata:TEXT.txt", &size);
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(data), size), "hello");
  // The buffer is given back with delete[].
  delete[] data;

  size = 99;
  EXPECT_EQ(file_readFullAndMalloc("gamedata:missing.txt", &size), nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_TRUE(m_log.hasLine("file_readFullAndMalloc. Error open file: gamedata:missing.txt"));

  EXPECT_EQ(file_getSize("gamedata:text.txt"), 5u);
  EXPECT_EQ(file_getSize("gamedata:missing.txt"), 0u);
  EXPECT_TRUE(m_log.hasLine("file_getSize. Error open file: gamedata:missing.txt"));

  aFile missing("gamedata:missing.txt");
  EXPECT_FALSE(missing.isLoaded());
  EXPECT_EQ(missing.data(), nullptr);
  EXPECT_EQ(missing.size(), 0u);
}

TEST_F(FileLayer, WriteFullReplacesWholeFilesOnDiskOnly) {
  EXPECT_TRUE(file_writeFull("gamedata:out.bin", "abc", 3));
  EXPECT_EQ(readFile(gd("out.bin")), "abc");
  // The shorter write replaces the whole file, so no tail of the old bytes remains.
  EXPECT_TRUE(file_writeFull("gamedata:out.bin", "x", 1));
  EXPECT_EQ(readFile(gd("out.bin")), "x");
  EXPECT_TRUE(file_writeFull("gamedata:zero.bin", "", 0));
  EXPECT_TRUE(std::filesystem::exists(gd("zero.bin")));
  // An existing folder is found without regard to case.
  std::filesystem::create_directories(gd("Saves"));
  EXPECT_TRUE(file_writeFull("gamedata:saves/p1.sav", "s", 1));
  EXPECT_EQ(readFile(gd("Saves/p1.sav")), "s");

  // A missing folder is not made; errno tells why the write failed: ENOENT here, EISDIR when the
  // target is a folder.
  EXPECT_FALSE(file_writeFull("gamedata:NoFolder/out.bin", "abc", 3));
  EXPECT_EQ(errno, ENOENT);
  EXPECT_FALSE(file_writeFull("gamedata:Saves", "abc", 3)) << "a folder is not replaced";
  EXPECT_EQ(errno, EISDIR);
  ZipWriter().addDirectory("Rooms").save(gd("Images.zip"));
  // Rooms exists only inside an archive, and writes go to disk alone, so this fails.
  EXPECT_FALSE(file_writeFull("gamedata:Images/Rooms/new.png", "p", 1)) << "never into archives";

  // Only the written files remain: no temporary files are left beside them.
  size_t entries = 0;
  // Counts hidden entries, the names a temporary file would have.
  for (const auto& e : std::filesystem::directory_iterator(gd(""))) entries += e.path().filename().string()[0] == '.';
  EXPECT_EQ(entries, 0u);
}

namespace {
// The names in a folder, sorted.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}
}  // namespace

TEST_F(FileLayer, WriteFullTakesOverTheLeftoverOfAKilledWriter) {
  // A writer killed before its rename left its temporary file, named after the file it was replacing.
  std::filesystem::create_directories(gd("Saves"));
  writeFile(gd("Saves/p1.sav"), "old");
  // A leftover of 5000 bytes sits at the temporary name; the write takes it over and leaves only
  // the save.
  writeFile(gd("Saves/.p1.sav.~tmp"), std::string(5000, 'x'));
  EXPECT_TRUE(file_writeFull("gamedata:Saves/p1.sav", "new", 3));
  EXPECT_EQ(readFile(gd("Saves/p1.sav")), "new");
  EXPECT_EQ(namesIn(gd("Saves")), std::vector<std::string>{"p1.sav"});

  // A link in its place is not written through.
  writeFile(gd("Saves/other.bin"), "keep");
  // A symbolic link at the temporary name makes the write fail, and neither the link's target nor
  // the save changes.
  std::filesystem::create_symlink(gd("Saves/other.bin"), gd("Saves/.p1.sav.~tmp"));
  EXPECT_FALSE(file_writeFull("gamedata:Saves/p1.sav", "bad", 3));
  EXPECT_EQ(readFile(gd("Saves/other.bin")), "keep");
  EXPECT_EQ(readFile(gd("Saves/p1.sav")), "new");
}

// The callers' own lines say only that a file could not be made: the failed step and its reason are
// logged here, and left in errno for the caller to tell the player. The old file stays.
TEST_F(FileLayer, WriteFullLogsTheStepThatFailed) {
  std::filesystem::create_directories(gd("Saves"));
  writeFile(gd("Saves/p1.sav"), "old");
  // A full disk, as a file size limit: the write itself fails.
  rlimit saved{};
  // The soft size limit becomes 1 MiB (1 << 20) and the write is 2 MiB (2 << 20), so the write
  // fails. SIGXFSZ is ignored so the call returns EFBIG instead of killing the process; errno is
  // taken at once and the limit and handler are restored before the checks.
  getrlimit(RLIMIT_FSIZE, &saved);
  const auto handler = std::signal(SIGXFSZ, SIG_IGN);
  const rlimit small{1 << 20, saved.rlim_max};
  setrlimit(RLIMIT_FSIZE, &small);
  const std::string big(2 << 20, 'x');
  const bool written = file_writeFull("gamedata:Saves/p1.sav", big.data(), big.size());
  const int error = errno;
  setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, handler);
  EXPECT_FALSE(written);
  EXPECT_EQ(error, EFBIG);
  EXPECT_TRUE(m_log.contains("file_writeFull. Writing \"")) << m_log.text();
  EXPECT_TRUE(m_log.contains("p1.sav\" failed: File too large")) << m_log.text();
  EXPECT_EQ(readFile(gd("Saves/p1.sav")), "old");
  // The failed write leaves no temporary behind, only the old save.
  EXPECT_EQ(namesIn(gd("Saves")), std::vector<std::string>{"p1.sav"});
  // A temporary file that cannot be made.
  std::filesystem::create_directories(gd("Saves/.p1.sav.~tmp"));
  EXPECT_FALSE(file_writeFull("gamedata:Saves/p1.sav", "new", 3));
  EXPECT_EQ(errno, EISDIR);
  EXPECT_TRUE(m_log.contains("p1.sav\" failed: Is a directory")) << m_log.text();
  EXPECT_TRUE(m_log.contains("file_writeFull. Creating \"")) << m_log.text();
  EXPECT_EQ(readFile(gd("Saves/p1.sav")), "old");
}

TEST_F(FileLayer, WritersKilledMidWriteLeaveAtMostOneTemporaryFile) {
  std::filesystem::create_directories(gd("Saves"));
  const std::string big(1 << 20, 's');
  // Twelve rounds: the child rewrites a 1 MiB save in a loop until it is killed after 2000 + 1500
  // * kill microseconds, from 2 ms up to 18.5 ms in the last round.
  for (int kill = 0; kill < 12; ++kill) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (;;) file_writeFull("gamedata:Saves/p1.sav", big.data(), big.size());
    }
    usleep(useconds_t(2000 + 1500 * kill));
    ::kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    const std::vector<std::string> names = namesIn(gd("Saves"));
    // At most the save and one temporary may remain, however far the writer got.
    EXPECT_LE(names.size(), 2u) << names.back();
    // The save itself is never cut short.
    if (std::filesystem::exists(gd("Saves/p1.sav"))) {
      EXPECT_EQ(std::filesystem::file_size(gd("Saves/p1.sav")), big.size());
    }
  }
  // A later write takes over any leftover, so only the save remains.
  EXPECT_TRUE(file_writeFull("gamedata:Saves/p1.sav", "done", 4));
  EXPECT_EQ(namesIn(gd("Saves")), std::vector<std::string>{"p1.sav"});
}

TEST_F(FileLayer, ExeAndTempPaths) {
  // The exe path is the home assign, ending in a slash.
  EXPECT_EQ(file_getExePath(), m_server.manglePath("home:"));
  EXPECT_EQ(file_getTempPath(), m_server.manglePath("temp:"));
  EXPECT_EQ(file_getExePath().back(), '/');
}

// The folders of the built-in assigns are never cut into: userappdata is one of them.
TEST_F(FileLayer, ArchiveSearchStopsBelowSystemFolders) {
  const char* dataHome = getenv("XDG_DATA_HOME");
  ASSERT_NE(dataHome, nullptr);
  const std::string data = dataHome;
  // An archive named after the data folder, beside it, would be found by cutting the path into the
  // system folder, so it must be ignored.
  const std::string outside = data + ".zip";  // the data folder itself as an archive
  ZipWriter().addFile("Quest/a.txt", "outside").save(outside);
  EXPECT_FALSE(file_exists("userappdata:Quest/a.txt"));
  // Inside the data folder the cut is allowed, so Quest.zip is found.
  ZipWriter().addFile("a.txt", "inside").save(data + "/Quest.zip");
  EXPECT_EQ(read("userappdata:Quest/a.txt"), "inside");
  std::filesystem::remove(outside);
  std::filesystem::remove(data + "/Quest.zip");
}

// A relative path may be cut down to its first component; an absolute one never to its root folder.
TEST_F(FileLayer, ArchiveSearchCutsRelativePathsToTheirFirstComponent) {
  const auto cwd = std::filesystem::current_path();
  // Relative paths resolve against the working directory, which is moved into the temporary
  // directory and restored at the end.
  std::filesystem::current_path(m_dir.path());
  ZipWriter().addFile("b/c.txt", "first").save(m_dir.file("a.zip"));
  EXPECT_EQ(read("a/b/c.txt"), "first");
  file_closeArchives();
  ZipWriter().addFile("c.txt", "second").save(m_dir.file("a/b.zip"));
  // With both archives present the deeper one, a/b.zip, wins; cutting stops at "a", the first
  // component.
  EXPECT_EQ(read("a/b/c.txt"), "second");
  std::filesystem::current_path(cwd);
  file_closeArchives();
}

TEST(FileLayerWithoutServer, RealPathsAreUsedAsGiven) {
  ASSERT_EQ(aFileServer::get(), nullptr);
  TempDir dir;
  ZipWriter().addFile("x.txt", "member").save(dir.file("Pack.zip"));
  // Without a server no assign is expanded, yet a real path still finds the archive member in any
  // letter case.
  EXPECT_TRUE(file_exists(dir.file("pack/X.TXT")));
  EXPECT_EQ(file_getName("gamedata:a/b.png"), "b.png");
  // "gamedata:" is kept as plain text when the path is split.
  EXPECT_EQ(file_getPath("gamedata:a/b.png"), "gamedata:a/");
  file_closeArchives();
}
