#include "ox2k/core/a_archive.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zzip/zzip.h>

#include <cerrno>
#include <map>

#include "ox2k/core/a_fileServer.h"
#include "ox2k/util/a_caseless.h"
#include "platform/folders.h"

namespace ox2k::files {
namespace {

// Deflate cannot expand data by more than about 1032 to 1; a member claiming more is damaged.
constexpr uint64_t MaxDeflateRatio = 1032;

class DiskFile final : public ReadFile {
 public:
  explicit DiskFile(int fd) : m_fd(fd) {}
  ~DiskFile() override { close(m_fd); }
  size_t size() override {
    const off_t here = lseek(m_fd, 0, SEEK_CUR);
    const off_t end = lseek(m_fd, 0, SEEK_END);
    lseek(m_fd, here, SEEK_SET);
    return end > 0 ? static_cast<size_t>(end) : 0;
  }
  bool read(uint8_t* dst, size_t count) override {
    while (count > 0) {
      const ssize_t n = ::read(m_fd, dst, count);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      dst += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }

 private:
  int m_fd;
};

class MemberFile final : public ReadFile {
 public:
  MemberFile(ZZIP_FILE* file, size_t size) : m_file(file), m_size(size) {}
  ~MemberFile() override { zzip_file_close(m_file); }
  size_t size() override { return m_size; }
  bool read(uint8_t* dst, size_t count) override {
    while (count > 0) {
      const zzip_ssize_t n = zzip_file_read(m_file, dst, count);
      if (n <= 0) return false;
      dst += n;
      count -= static_cast<size_t>(n);
    }
    return true;
  }

 private:
  ZZIP_FILE* m_file;
  size_t m_size;
};

// Opened archives by base path (the archive's path without its extension).
struct ArchiveCache {
  std::map<std::string, ZZIP_DIR*, CaselessLess> dirs;
  ~ArchiveCache() { closeAll(); }
  void closeAll() {
    for (auto& [base, dir] : dirs) zzip_dir_close(dir);
    dirs.clear();
  }
};

ArchiveCache& cache() {
  static ArchiveCache c;
  return c;
}

std::unique_ptr<ReadFile> fail(int error) {
  errno = error;
  return nullptr;
}

bool isRegularFile(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The index a slash must lie beyond to cut the path there: below the deepest system folder the path
// lies in (so that folder is never cut), and for an absolute path never at its first component (no
// "/home.zip"). npos when the path cannot be cut at all.
size_t lowestCut(const std::string& path) {
  size_t bound = path.empty() || path[0] != '/' ? 0 : path.find('/', 1);
  if (bound == std::string::npos) return bound;
  if (const aFileServer* server = aFileServer::get()) {
    for (std::string folder : server->systemFolders()) {
      for (char& c : folder)
        if (c == '\\') c = '/';
      if (folder.empty() || folder.back() != '/') folder += '/';
      if (folder.size() - 1 > bound && caselessStartsWith(path, folder)) bound = folder.size() - 1;
    }
  }
  return bound;
}

// Opens the archive base + ".zip", else base + ".pak". Null with *found false when neither exists;
// null with *found true when one exists but cannot be read as an archive.
ZZIP_DIR* openArchive(const std::string& base, bool* found, int* error) {
  *found = false;
  for (const char* ext : {".zip", ".pak"}) {
    const std::string file = plat::diskPath(base + ext);
    if (!isRegularFile(file)) continue;
    *found = true;
    zzip_error_t code = ZZIP_NO_ERROR;
    ZZIP_DIR* dir = zzip_dir_open(file.c_str(), &code);
    if (!dir) *error = zzip_errno(code);
    return dir;
  }
  return nullptr;
}

std::unique_ptr<ReadFile> openMember(ZZIP_DIR* dir, const std::string& member) {
  if (member.empty()) return fail(ENOENT);
  ZZIP_FILE* file = zzip_file_open(dir, member.c_str(), ZZIP_CASELESS);
  if (!file) {
    const int error = zzip_errno(zzip_error(dir));
    return fail(error ? error : ENOENT);
  }
  ZZIP_STAT st;
  if (zzip_file_stat(file, &st) != 0 || st.st_size < 0 || st.d_csize < 0) {
    zzip_file_close(file);
    return fail(EIO);
  }
  // The sizes come from the archive: check them before anyone allocates by them.
  const uint64_t usize = static_cast<uint64_t>(st.st_size);
  const uint64_t csize = static_cast<uint64_t>(st.d_csize);
  struct stat archive;
  bool plausible = fstat(zzip_dirfd(dir), &archive) == 0 && csize <= static_cast<uint64_t>(archive.st_size);
  if (st.d_compr == 0) plausible = plausible && usize == csize;
  else plausible = plausible && usize <= csize * MaxDeflateRatio + 1024;
  if (!plausible) {
    zzip_file_close(file);
    return fail(EIO);
  }
  return std::make_unique<MemberFile>(file, static_cast<size_t>(usize));
}

}  // namespace

std::unique_ptr<ReadFile> openRead(const std::string& realPath) {
  if (realPath.size() > MaxPath) return fail(ENAMETOOLONG);
  if (realPath.empty()) return fail(ENOENT);

  const std::string onDisk = plat::diskPath(realPath);
  const int fd = open(onDisk.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd >= 0) {
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return std::make_unique<DiskFile>(fd);
    close(fd);
  }

  std::string path = realPath;
  for (char& c : path)
    if (c == '\\') c = '/';
  const size_t bound = lowestCut(path);
  if (bound == std::string::npos) return fail(ENOENT);

  for (size_t cut = path.rfind('/'); cut != std::string::npos && cut > bound; cut = path.rfind('/', cut - 1)) {
    if (path[cut - 1] == '/') continue;  // an empty component
    const std::string base = path.substr(0, cut);
    const std::string member = path.substr(cut + 1);
    auto& dirs = cache().dirs;
    if (auto it = dirs.find(base); it != dirs.end()) return openMember(it->second, member);
    bool found = false;
    int error = 0;
    ZZIP_DIR* dir = openArchive(base, &found, &error);
    if (!found) continue;
    if (!dir) return fail(error ? error : EIO);
    dirs.emplace(base, dir);
    return openMember(dir, member);
  }
  return fail(ENOENT);
}

void closeArchives() { cache().closeAll(); }

size_t cachedArchiveCount() { return cache().dirs.size(); }

}  // namespace ox2k::files
