#include "ox2k/core/a_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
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

namespace {

// The temporary file a writer of target uses: a hidden name in the same folder that tells which file
// it replaces, so a writer killed before its rename leaves one file that the next writer takes over.
std::string tempNameFor(const std::string& folder, const std::string& name) { return folder + "." + name + ".~tmp"; }

// Opens the temporary file temp and holds its lock: a live writer of the same file is waited
// for, the leftover of a dead one is taken over and emptied. -1 when it cannot be opened.
int openTempLocked(const std::string& temp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (fd < 0) return -1;
    int locked;
    do locked = flock(fd, LOCK_EX);
    while (locked != 0 && errno == EINTR);
    // The writer held before may have renamed the file away: the name must still lead to what is locked.
    struct stat held, named;
    if (locked == 0 && fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && lstat(temp.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      if (ftruncate(fd, 0) == 0) return fd;
      close(fd);
      return -1;
    }
    close(fd);
  }
  return -1;
}

// Makes a rename in folder durable: the folder's entries are written out.
void syncFolder(const std::string& folder) {
  const int fd = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  fsync(fd);
  close(fd);
}

}  // namespace

// Written to the temporary file beside the target, flushed and renamed over it, so a failed or killed
// write leaves the old file whole and at most one temporary file beside it.
bool file_writeFull(const std::string& path, const void* data, size_t size) {
  const std::string target = plat::diskPathForCreate(expand(path));
  if (target.empty()) {
    errno = ENOENT;
    return false;
  }
  struct stat old;
  const bool hadOld = stat(target.c_str(), &old) == 0;
  if (hadOld && !S_ISREG(old.st_mode)) {
    errno = EISDIR;
    return false;
  }

  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string temp = tempNameFor(folder, slash == std::string::npos ? target : target.substr(slash + 1));
  // The first step that fails is logged with its reason: the callers' own lines name only the file.
  const char* failed = nullptr;
  int error = 0;
  const auto check = [&](bool ok, const char* step) {
    if (!ok && !failed) {
      failed = step;
      error = errno;
    }
  };
  errno = 0;
  const int fd = openTempLocked(temp);
  check(fd >= 0, "Creating");
  if (fd >= 0) {
    if (hadOld) fchmod(fd, old.st_mode & 07777);
    check(writeAll(fd, static_cast<const uint8_t*>(data), size), "Writing");
    check(fsync(fd) == 0, "Flushing");
    if (!failed) check(rename(temp.c_str(), target.c_str()) == 0, "Replacing");
    if (failed) unlink(temp.c_str());
    // The lock is held until the name is gone, so a waiting writer never empties the renamed file.
    check(close(fd) == 0, "Closing");
  }
  if (failed) {
    a_log("file_writeFull. %s \"%s\" failed: %s", failed, target.c_str(),
          error ? std::strerror(error) : "nothing was written");
    errno = error ? error : EIO;  // what the caller tells the player
    return false;
  }
  syncFolder(folder);
  return true;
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
