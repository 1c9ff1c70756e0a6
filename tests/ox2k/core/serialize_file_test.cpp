/*
 * Tests aSerializeFile, which saves a unit tree to a file and loads it back. It covers byte-exact
 * file contents, the error codes and names carried by aSerializeException, and saves that must
 * leave the previous file whole when they fail. It also covers virtual paths resolved through
 * aFileServer assigns, and saves read from inside a zip archive. saveText and loadText each make
 * one full round trip of a single named "Profile" object, so tests can swap contents without
 * repeating the unit calls. FileSizeLimit lets a test make the disk write fail partway through.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_serialize.h"
#include "serialize_support.h"
#include "support/test_support.h"
#include "support/zip_writer.h"

using namespace aSerialize;
using serialize_support::errorOf;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;
using testing_support::ZipWriter;

namespace {

std::string imageOf(const aSerializeUnit& root) {
  // makeFileImage returns bytes; converting them to a string lets the result be compared directly
  // with readFile's output.
  const std::vector<uint8_t> image = makeFileImage(root);
  return std::string(image.begin(), image.end());
}

// Saves a root holding one named object with the given text and n bytes of filler.
void saveText(const std::string& path, const std::string& text, size_t filler = 0) {
  aSerializeFile file;
  // In the unit tests, a true first flag drops all old children before the new ones are written.
  file.beginSave(path, true);
  auto unit = file.beginObject("Profile", 0);
  std::string t = text;
  serializeStdString(*unit, t);
  std::string pad(filler, 'x');
  // The filler is a second string, so a large filler can make the file outgrow a size limit.
  serializeStdString(*unit, pad);
  unit->endOperation();
  file.close();
}

std::string loadText(const std::string& path) {
  aSerializeFile file;
  file.load(path);
  auto unit = file.beginObject("Profile", 0);
  std::string text, pad;
  // Both strings must be read, since closing a load fails with ErrDataLeft when bytes are left
  // unread.
  serializeStdString(*unit, text);
  serializeStdString(*unit, pad);
  unit->endOperation();
  file.close();
  return text;
}

std::vector<std::string> folderEntries(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // Sorting makes the listing independent of directory order. Tests use it to show that no
  // temporary file was left behind.
  std::sort(names.begin(), names.end());
  return names;
}

// Limits the size of files this process may write; writes past it fail instead of raising a signal.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    // Ignoring SIGXFSZ turns a write past the limit into a failed call instead of killing the test
    // process.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    // Only the soft limit changes; the hard limit is kept from m_old.
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    // The old limit and handler are restored, so later tests write without a cap.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int);
};

}  // namespace

TEST(SerializeFile, SavesAndLoadsThroughAFile) {
  TempDir dir;
  const std::string path = dir.file("empty.sav");
  aSerializeFile empty;
  empty.beginSave(path, true);
  EXPECT_EQ(empty.getRealPath(), path);
  empty.close();
  EXPECT_EQ(empty.getMode(), aSerializeUnit::Idle);
  // These are the same eleven bytes as the empty-unit image in the unit tests: an empty root
  // followed by its CRC.
  EXPECT_EQ(readFile(path), std::string("\x00\xF0\x00\xF0\x00\xF0\x00\x7D\x31\x24\x1A", 11));

  saveText(dir.file("p.sav"), "hello");
  EXPECT_EQ(loadText(dir.file("p.sav")), "hello");
  saveText(dir.file("p.sav"), "second");
  EXPECT_EQ(loadText(dir.file("p.sav")), "second");
  // Only the two saved files exist, so neither save left a temporary file.
  EXPECT_EQ(folderEntries(dir.path()), (std::vector<std::string>{"empty.sav", "p.sav"}));
}

TEST(SerializeFile, OperationErrors) {
  TempDir dir;
  aSerializeFile file;
  // Calling close with no save or load begun fails before any file is touched.
  EXPECT_EQ(errorOf([&] { file.close(); }), ErrNoOperation);
  file.beginSave(dir.file("a.sav"), true);
  EXPECT_EQ(errorOf([&] { file.beginSave(dir.file("b.sav"), true); }), ErrBusy);
  file.close();  // still the first path
  EXPECT_TRUE(std::filesystem::exists(dir.file("a.sav")));
  EXPECT_FALSE(std::filesystem::exists(dir.file("b.sav")));

  // Closing a load runs the root's end-of-object tests.
  aSerializeFile saved;
  saved.beginSave(dir.file("data.sav"), true);
  uint16_t value = 513;
  serializeValue(saved, value);
  saved.close();
  aSerializeFile loaded;
  loaded.load(dir.file("data.sav"));
  // The saved value was never read, so the root's end check finds data left over.
  EXPECT_EQ(errorOf([&] { loaded.close(); }), ErrDataLeft);
  // A failed close leaves the operation open, so it must be reset before the next load.
  loaded.resetOperation();
  loaded.load(dir.file("data.sav"));
  serializeValue(loaded, value);
  EXPECT_EQ(value, 513);
  EXPECT_NO_THROW(loaded.close());
}

TEST(SerializeFile, LoadFailures) {
  TempDir dir;
  std::string name;
  aSerializeFile file;
  EXPECT_EQ(errorOf([&] { file.load(dir.file("missing.sav")); }, &name), ErrOpenFile);
  EXPECT_EQ(name, dir.file("missing.sav"));
  writeFile(dir.file("empty.sav"), "");
  // An empty file is reported as an open error, but a three-byte file reaches the CRC check and
  // fails there.
  EXPECT_EQ(errorOf([&] { file.load(dir.file("empty.sav")); }, &name), ErrOpenFile);
  writeFile(dir.file("short.sav"), "abc");
  EXPECT_EQ(errorOf([&] { file.load(dir.file("short.sav")); }, &name), ErrCrc);
  EXPECT_EQ(name, dir.file("short.sav"));

  saveText(dir.file("p.sav"), "hello");
  std::string bytes = readFile(dir.file("p.sav"));
  // Flipping one bit in the middle of the file is enough for the CRC to reject it.
  bytes[bytes.size() / 2] ^= 1;
  writeFile(dir.file("p.sav"), bytes);
  EXPECT_EQ(errorOf([&] { file.load(dir.file("p.sav")); }, &name), ErrCrc);
  // A failed load ends with the file object idle, unlike the failed save below.
  EXPECT_EQ(file.getMode(), aSerializeUnit::Idle);
}

TEST(SerializeFile, UnwritableFileIsReported) {
  TempDir dir;
  std::string name;
  aSerializeFile file;
  file.beginSave(dir.file("no/such/folder/p.sav"), true);
  EXPECT_EQ(errorOf([&] { file.close(); }, &name), ErrCreateFile);
  EXPECT_EQ(name, dir.file("no/such/folder/p.sav"));
  EXPECT_EQ(file.getMode(), aSerializeUnit::Saving);  // the caller resets after a failure
  file.resetOperation();

  // A folder in the way: the rename fails and the temporary file is removed.
  std::filesystem::create_directories(dir.file("taken.sav/inside"));
  aSerializeFile other;
  other.beginSave(dir.file("taken.sav"), true);
  EXPECT_EQ(errorOf([&] { other.close(); }), ErrCreateFile);
  // Only the blocking folder remains, so the temporary file was removed after the rename failed.
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"taken.sav"});
}

TEST(SerializeFile, WriteCutShortLeavesThePreviousFile) {
  TempDir dir;
  const std::string path = dir.file("p.sav");
  saveText(path, "good");
  const std::string good = readFile(path);
  {
    // A 4096-byte cap is far below the 100000 filler bytes, so the write is cut short.
    FileSizeLimit limit(4096);
    std::string name;
    EXPECT_EQ(errorOf([&] { saveText(path, "lost", 100000); }, &name), ErrCreateFile);
    EXPECT_EQ(name, path);
  }
  // The earlier file is byte-for-byte unchanged, so the failed write never touched it.
  EXPECT_EQ(readFile(path), good);
  EXPECT_EQ(loadText(path), "good");
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"p.sav"});
  // Without the limit the same save goes through.
  saveText(path, "big", 100000);
  EXPECT_EQ(loadText(path), "big");
}

TEST(SerializeFile, SaveReplacesTheFileInsteadOfRewritingIt) {
  TempDir dir;
  const std::string path = dir.file("p.sav");
  saveText(path, "old");
  const std::string old = readFile(path);
  // These permissions are checked after the save, to show that replacing the file keeps its mode.
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  // A reader that opened the old file keeps reading the old, whole contents.
  std::ifstream reader(path, std::ios::binary);
  saveText(path, "new, and longer than the old one");
  const std::string seen((std::istreambuf_iterator<char>(reader)), std::istreambuf_iterator<char>());
  EXPECT_EQ(seen, old);
  EXPECT_EQ(loadText(path), "new, and longer than the old one");
  struct stat st {};
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(folderEntries(dir.path()), std::vector<std::string>{"p.sav"});
}

TEST(SerializeFile, LoadedFileMatchesItsImage) {
  TempDir dir;
  aSerializeFile file;
  file.beginSave(dir.file("tree.sav"), true);
  // The names are given out of order; the loaded tree must still hold both.
  for (const char* name : {"b", "A"}) {
    auto child = file.beginObject(name, 1);
    child->beginObject("", 0)->endOperation();
    child->endOperation();
  }
  file.close();
  // The file on disk equals the in-memory image of the same root.
  EXPECT_EQ(readFile(dir.file("tree.sav")), imageOf(file));
  aSerializeFile loaded;
  loaded.load(dir.file("tree.sav"));
  EXPECT_TRUE(loaded.hasEntity("A"));
  EXPECT_TRUE(loaded.hasEntity("b"));
  EXPECT_EQ(imageOf(loaded), imageOf(file));
}

TEST(SerializeFile, VirtualPathsAndArchives) {
  TempDir dir;
  aFileServer server;
  // From here, the "saves:" prefix resolves to the Saves folder inside the temporary directory.
  server.setAssign("saves", dir.path() + "Saves/");
  std::filesystem::create_directories(dir.file("Saves"));

  aSerializeFile file;
  file.beginSave("saves:Profile.sav", true);
  EXPECT_EQ(file.getRealPath(), dir.file("Saves/Profile.sav"));
  file.close();
  EXPECT_TRUE(std::filesystem::exists(dir.file("Saves/Profile.sav")));
  saveText("saves:Profile.sav", "virtual");
  EXPECT_EQ(loadText("saves:Profile.sav"), "virtual");

  // Error 2 names the real path, error 3 the path as given.
  std::string name;
  aSerializeFile missing;
  EXPECT_EQ(errorOf([&] { missing.load("saves:None.sav"); }, &name), ErrOpenFile);
  EXPECT_EQ(name, dir.file("Saves/None.sav"));
  writeFile(dir.file("Saves/Bad.sav"), "damaged bytes");
  EXPECT_EQ(errorOf([&] { missing.load("saves:Bad.sav"); }, &name), ErrCrc);
  EXPECT_EQ(name, "saves:Bad.sav");

  // A save kept inside an archive loads like one on disk.
  ZipWriter().addFile("Shipped.sav", readFile(dir.file("Saves/Profile.sav"))).save(dir.file("Saves.zip"));
  std::filesystem::remove_all(dir.file("Saves"));
  EXPECT_EQ(loadText("saves:Shipped.sav"), "virtual");
  // This closes the archives that were opened while loading from Saves.zip.
  file_closeArchives();
}
