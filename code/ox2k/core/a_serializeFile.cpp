#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_fileServer.h"
#include "ox2k/core/a_serialize.h"

namespace aSerialize {

namespace {

std::string realPathOf(const std::string& path) {
  const aFileServer* server = aFileServer::get();
  return server ? server->manglePath(path) : path;
}

bool writeAll(int fd, const uint8_t* p, size_t n) {
  while (n > 0) {
    const ssize_t written = ::write(fd, p, n);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    p += written;
    n -= static_cast<size_t>(written);
  }
  return true;
}

std::string folderOf(const std::string& path) {
  const auto slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Writes the bytes to a new file in the same folder, flushes it to the disk and renames it over path:
// until the rename the old file stays whole, so a write cut short never costs the last good copy.
bool replaceFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string temp;
  int fd = -1;
  for (unsigned attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temp = path + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) return false;
  }
  if (fd < 0) return false;
  // The new file keeps the permissions of the one it replaces.
  struct stat old {};
  if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  bool ok = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
  if (!ok) {
    ::unlink(temp.c_str());
    return false;
  }
  // Make the rename itself durable.
  const int dir = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

}  // namespace

void aSerializeFile::beginSave(const std::string& path, bool dropAll) {
  if (getMode() != Idle) throw aSerializeException(ErrBusy);
  m_realPath = realPathOf(path);
  aSerializeUnit::beginSave(dropAll, false);
}

void aSerializeFile::close() {
  switch (getMode()) {
    case Idle:
      throw aSerializeException(ErrNoOperation);
    case Saving:
      if (!replaceFile(m_realPath, makeFileImage(*this))) throw aSerializeException(ErrCreateFile, m_realPath);
      resetOperation();
      break;
    case Loading:
      endOperation();
      break;
  }
}

void aSerializeFile::load(const std::string& path) {
  m_realPath = realPathOf(path);
  const aFile file(path);
  if (!file.isLoaded() || file.size() == 0) throw aSerializeException(ErrOpenFile, m_realPath);
  loadFileImage(*this, file.data(), file.size(), path);
}

}  // namespace aSerialize
