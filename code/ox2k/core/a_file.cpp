#include "ox2k/core/a_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <new>

#include "ox2k/core/a_archive.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_log.h"
#include "platform/folders.h"

namespace {

std::string expand(const std::string& path) {
  const aFileServer* server = aFileServer::get();
  return server ? server->manglePath(path) : path;
}

size_t lastSeparator(const std::string& path) { return path.find_last_of("/\\"); }

bool isDirectoryOnDisk(std::string realPath) {
  if (!realPath.empty() && (realPath.back() == '/' || realPath.back() == '\\')) realPath.pop_back();
  if (realPath.empty()) return false;
  struct stat st;
  return stat(plat::diskPath(realPath).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool writeAll(int fd, const uint8_t* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

bool file_existsOnDisk(const std::string& path) {
  struct stat st;
  return stat(plat::diskPath(expand(path)).c_str(), &st) == 0;
}

bool file_dirExistsOnDisk(const std::string& path) { return isDirectoryOnDisk(expand(path)); }

bool file_exists(const std::string& path) { return ox2k::files::openRead(expand(path)) != nullptr; }

bool file_dirExists(const std::string& path) {
  if (path.empty()) return false;
  std::string real = expand(path);
  if (isDirectoryOnDisk(real)) return true;
  if (real.empty() || (real.back() != '/' && real.back() != '\\')) real += '/';
  return ox2k::files::openRead(real) != nullptr;
}

uint8_t* file_readFullAndMalloc(const std::string& path, size_t* size) {
  if (size) *size = 0;
  auto file = ox2k::files::openRead(expand(path));
  if (!file) {
    a_log("file_readFullAndMalloc. Error open file: %s", path.c_str());
    return nullptr;
  }
  const size_t length = file->size();
  if (length == 0) return nullptr;
  uint8_t* data = new (std::nothrow) uint8_t[length];
  if (!data || !file->read(data, length)) {
    delete[] data;
    a_log("file_readFullAndMalloc. Error read file: %s", path.c_str());
    return nullptr;
  }
  if (size) *size = length;
  return data;
}

// Written to a new file beside the target, flushed and renamed over it, so a failed write leaves the
// old file whole.
bool file_writeFull(const std::string& path, const void* data, size_t size) {
  static std::atomic<unsigned> serial{0};
  const std::string target = plat::diskPathForCreate(expand(path));
  if (target.empty()) return false;
  struct stat old;
  const bool hadOld = stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) return false;

  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  std::string temp;
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = folder + ".~" + std::to_string(getpid()) + "-" + std::to_string(serial++) + ".tmp";
    fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  if (hadOld) fchmod(fd, old.st_mode & 07777);
  bool ok = writeAll(fd, static_cast<const uint8_t*>(data), size);
  ok = fsync(fd) == 0 && ok;
  ok = close(fd) == 0 && ok;
  ok = ok && rename(temp.c_str(), target.c_str()) == 0;
  if (!ok) unlink(temp.c_str());
  return ok;
}

size_t file_getSize(const std::string& path) {
  auto file = ox2k::files::openRead(expand(path));
  if (!file) {
    a_log("file_getSize. Error open file: %s", path.c_str());
    return 0;
  }
  return file->size();
}

std::string file_getPath(const std::string& path) {
  const std::string real = expand(path);
  const size_t sep = lastSeparator(real);
  return sep == std::string::npos ? std::string() : real.substr(0, sep + 1);
}

std::string file_getName(const std::string& path) {
  const std::string real = expand(path);
  const size_t sep = lastSeparator(real);
  return sep == std::string::npos ? real : real.substr(sep + 1);
}

std::string file_getExt(const std::string& path) {
  const std::string name = file_getName(path);
  const size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : name.substr(dot + 1);
}

std::string file_getExePath() {
  static const std::string exe = plat::exeFolder();
  return exe;
}

std::string file_getTempPath() { return plat::tempFolder(); }

void file_closeArchives() { ox2k::files::closeArchives(); }

aFile::aFile(const std::string& path) {
  m_data = file_readFullAndMalloc(path, &m_size);
  m_loaded = m_data != nullptr;
}

aFile::~aFile() {
  if (m_loaded) delete[] m_data;
}
