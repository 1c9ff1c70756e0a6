/*
 * Implements the shared test helpers: temporary folders removed with their contents, a guard that
 * makes a folder refuse new files, whole-file reading and writing, a log capture, and a writer of
 * minimal game saves. The log capture routes the engine log into a temporary file and searches its
 * lines. LogCapture owns its TempDir, and its destructor closes the log before that member folder
 * is removed.
 */
#include "support/test_support.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ox2k/core/a_log.h"
#include "ox2k/core/a_serialize.h"

namespace testing_support {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "ox2k-test-XXXXXX").string();
  // mkdtemp fills in the Xs in place and creates the folder. On failure the constructor throws, so
  // a TempDir never exists without its folder.
  if (!mkdtemp(tmpl.data())) throw std::runtime_error("mkdtemp failed");
  m_path = tmpl + "/";
}

TempDir::~TempDir() {
  // The error_code form keeps the destructor from throwing when removal fails.
  std::error_code ec;
  std::filesystem::remove_all(m_path, ec);
}

namespace {

// The folder's inode flags changed by the immutable flag; false when the file system or the caller's
// rights do not allow it.
bool setImmutable(const std::string& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  int flags = 0;
  // The current flags are read first so that only the immutable bit changes. If either ioctl fails
  // the result is false, and the descriptor is closed either way.
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (done) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    done = ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  close(fd);
  return done;
}

// Whether a file can be made in the folder (it is removed again).
bool takesNewFiles(const std::string& folder) {
  const std::string probe = folder + "/.ox2k-probe";
  // O_EXCL lets the open succeed only by creating a new file, so success shows the folder took a
  // creation.
  const int fd = open(probe.c_str(), O_CREAT | O_EXCL | O_WRONLY, 0600);
  if (fd < 0) return false;
  close(fd);
  unlink(probe.c_str());
  return true;
}

}  // namespace

ReadOnlyFolder::ReadOnlyFolder(const std::string& path) : m_path(path) {
  // Root ignores permission bits, so for root the immutable flag is used instead of chmod.
  if (geteuid() == 0) {
    m_immutable = setImmutable(m_path, true);
  } else if (struct stat st {}; stat(m_path.c_str(), &st) == 0 && chmod(m_path.c_str(), st.st_mode & 05555) == 0) {
    m_mode = st.st_mode & 07777;
  }
  // The guard is active only when a change was made and the probe then fails, so a file system
  // that ignores both reports inactive.
  m_active = (m_immutable || m_mode != 0) && !takesNewFiles(m_path);
}

ReadOnlyFolder::~ReadOnlyFolder() {
  if (m_immutable) setImmutable(m_path, false);
  if (m_mode != 0) chmod(m_path.c_str(), m_mode);
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream ss;
  // Copying through rdbuf reads the whole file in binary; a file that cannot be opened gives an
  // empty string.
  ss << in.rdbuf();
  return ss.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  // Parent folders are created first so that writing into a new tree works.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string dataDir() { return std::string(OX2K_TEST_DATA) + "/"; }
std::string demoDataDir() { return std::string(OX2K_DEMO_DATA) + "/"; }

LogCapture::LogCapture() { ox2k::log::open(m_dir.file("test.log"), 1 << 30); }
LogCapture::~LogCapture() { ox2k::log::close(); }

std::string LogCapture::text() const { return readFile(m_dir.file("test.log")); }

bool LogCapture::hasLine(const std::string& line) const {
  std::istringstream in(text());
  std::string l;
  while (std::getline(in, l)) {
    const auto tab = l.find('\t');
    // Only the text after the first tab is compared, so the time prefix is ignored; a line without
    // a tab never matches.
    if (tab != std::string::npos && l.substr(tab + 1) == line) return true;
  }
  return false;
}

size_t LogCapture::countLines(const std::string& line) const {
  // Wrapping the message in a tab and a newline matches whole messages only.
  const std::string text = this->text(), needle = "\t" + line + "\n";
  size_t count = 0;
  // Restarting one character past each match start moves the search on.
  for (size_t p = 0; (p = text.find(needle, p)) != std::string::npos; ++p) ++count;
  return count;
}

bool LogCapture::contains(const std::string& fragment) const { return text().find(fragment) != std::string::npos; }

void writeGameSave(const std::string& path, const std::string& investigation, bool withBody) {
  aSerialize::aSerializeFile file;
  file.beginSave(path, true);
  // The header fields are written in this order: version 0, the investigation name, the counters
  // 10, 2 and 1, and 5.0 s of play time. endOperation closes each object before the next one
  // begins.
  auto header = file.beginObject("<SpyMain>", 1);
  uint8_t version = 0;
  std::string name = investigation;
  int32_t counters[3] = {10, 2, 1};
  float playTime = 5.0f;
  aSerialize::serializeValue(*header, version);
  header->serializeString(name);
  for (int32_t& c : counters) aSerialize::serializeValue(*header, c);
  aSerialize::serializeValue(*header, playTime);
  header->endOperation();
  if (withBody) {
    auto body = file.beginObject("<Investigation: " + investigation + ">", 0);
    aSerialize::serializeValue(*body, version);
    uint32_t junk = 7;
    aSerialize::serializeValue(*body, junk);
    body->endOperation();
  }
  file.close();
}

}  // namespace testing_support
