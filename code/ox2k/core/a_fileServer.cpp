/*
 * Keeps the table of assigns, named folder prefixes such as "home:" and "temp:" that manglePath
 * expands, and runs file operations on the expanded paths. The constructor registers the server as
 * the global one and fills the assigns from the exe, temp and platform special folders.
 * getRealFile copies files into a folder of this run, and the destructor deletes those copies. get
 * reaches the server made last, until it is destroyed.
 */
#include "ox2k/core/a_fileServer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "platform/folders.h"

namespace {

// Set by each server's constructor; cleared only when the server being destroyed is still the
// registered one.
aFileServer* g_fileServer = nullptr;

bool isDirectory(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string withSlash(std::string folder) {
  // A trailing '/' lets manglePath append the rest of a path directly.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// Writes the bytes to a new file (never over an existing one); false when it cannot be made whole.
bool writeNewFile(const std::string& path, const uint8_t* data, size_t size, bool* exists) {
  *exists = false;
  // O_EXCL makes the open fail when the name is taken; exists then tells the caller to try another
  // name instead of giving up.
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) {
    *exists = errno == EEXIST;
    return false;
  }
  bool ok = true;
  while (ok && size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) {
      data += n;
      size -= static_cast<size_t>(n);
    }
  }
  // A failed close also counts as a failure, and a partial file is removed so no half copy keeps
  // the name.
  ok = close(fd) == 0 && ok;
  if (!ok) unlink(path.c_str());
  return ok;
}

}  // namespace

aFileServer::aFileServer() {
  g_fileServer = this;

  const std::string home = withSlash(plat::exeFolder());
  const std::string temp = withSlash(plat::tempFolder());
  m_assigns["home"] = home;
  m_assigns["temp"] = temp;
  // m_systemFolders starts with these two and collects each distinct special folder below.
  m_systemFolders = {home, temp};

  struct Special {
    const char* name;
    plat::Folder folder;
  };
  static const Special specials[] = {
      {"userprof", plat::Folder::Profile},          {"userdocs", plat::Folder::Documents},
      {"usermusic", plat::Folder::Music},           {"uservideo", plat::Folder::Video},
      {"userdesktop", plat::Folder::Desktop},       {"userstart", plat::Folder::StartMenu},
      {"userprogs", plat::Folder::Programs},        {"userappdata", plat::Folder::AppData},
      {"alldocs", plat::Folder::CommonDocuments},   {"allmusic", plat::Folder::CommonMusic},
      {"allvideo", plat::Folder::CommonVideo},      {"allstart", plat::Folder::CommonStartMenu},
      {"allprogs", plat::Folder::CommonPrograms},   {"allappdata", plat::Folder::CommonAppData},
  };
  for (const Special& s : specials) {
    const std::string folder = plat::specialFolder(s.folder);
    // A special folder the platform does not give points at the temp folder; setAssign expands
    // "temp:" at once, so the assign holds the temp path itself.
    if (folder.empty()) {
      setAssign(s.name, "temp:");
      continue;
    }
    const std::string value = withSlash(folder);
    setAssign(s.name, value);
    if (std::find(m_systemFolders.begin(), m_systemFolders.end(), value) == m_systemFolders.end())
      m_systemFolders.push_back(value);
  }
}

aFileServer::~aFileServer() {
  removeCopies();
  if (g_fileServer == this) g_fileServer = nullptr;
}

void aFileServer::removeCopies() {
  // Only the copies this server wrote are deleted; the folder goes when nothing else is left in it.
  for (const auto& [path, real] : m_extracted) unlink(real.c_str());
  m_extracted.clear();
  if (!m_extractFolder.empty()) rmdir(m_extractFolder.c_str());
  m_extractFolder.clear();
}

aFileServer* aFileServer::get() { return g_fileServer; }

std::string aFileServer::manglePath(const std::string& path) const {
  const size_t colon = path.find(':');
  // setAssign refuses names under 2 characters, so a colon at index 0 or 1 can never match an
  // assign and the path is returned as it is.
  if (colon == std::string::npos || colon < 2) return path;
  const auto it = m_assigns.find(std::string_view(path).substr(0, colon));
  if (it == m_assigns.end()) {
    a_log("aFileServer::manglePath(%s) not valid!", path.c_str());
    return path;
  }
  // With home set to "/game/", "home:data/a.txt" becomes "/game/data/a.txt".
  return it->second + path.substr(colon + 1);
}

void aFileServer::setAssign(const std::string& name, const std::string& path) {
  if (name.size() < 2) {
    a_log("aFileServer::setAssign(%s) less than 2 chars, ignored", name.c_str());
    return;
  }
  // The constructor sets "home", so a later call naming it (in any case, when the map holds it) is
  // refused.
  if (ox2k::caselessEqual(name, "home") && m_assigns.count(name)) {
    a_log("aFileServer::setAssign(%s) override failed!", name.c_str());
    return;
  }
  // The value is expanded when stored, so a later change to an assign it names does not reach it.
  const std::string value = manglePath(path);
  m_assigns.insert_or_assign(name, value);
}

bool aFileServer::fileExists(const std::string& path, bool withArchives) const {
  return withArchives ? file_exists(path) : file_existsOnDisk(path);
}

bool aFileServer::dirExists(const std::string& path, bool withArchives) const {
  return withArchives ? file_dirExists(path) : file_dirExistsOnDisk(path);
}

bool aFileServer::makeDir(const std::string& path) const {
  std::string p = manglePath(path);
  for (char& c : p)
    if (c == '\\') c = '/';
  // resolved is the part of p made so far, as it is spelled on disk.
  std::string resolved;
  size_t done = 0;
  // i runs up to p.size() so the last component is handled at the end; starting at 1 keeps a
  // leading '/' inside the first component, so "/a/b" yields "/a" then "/b".
  for (size_t i = 1; i <= p.size(); ++i) {
    if (i < p.size() && p[i] != '/') continue;
    // With "a//b", the second '/' is skipped and the final component is "//b".
    if (p[i - 1] == '/') continue;  // an empty component or a trailing separator
    const std::string component = p.substr(done, i - done);
    done = i;
    const std::string existing = plat::diskPath(resolved + component);
    // When a prefix already exists, resolved takes the spelling found on disk, so new folders are
    // made inside the existing ones.
    if (isDirectory(existing)) {
      resolved = existing;
      continue;
    }
    const std::string made = resolved + component;
    // A folder that appears between the test and mkdir, with EEXIST, still counts as made.
    if (mkdir(made.c_str(), 0777) != 0 && !(errno == EEXIST && isDirectory(made))) {
      a_log("aFileServer::makeDir(%s...) failed!", p.substr(0, i).c_str());
      return false;
    }
    resolved = made;
  }
  return true;
}

bool aFileServer::deleteFile(const std::string& path) const {
  if (unlink(plat::diskPath(manglePath(path)).c_str()) != 0) {
    a_log("aFileServer::deleteFile(%s) failed!", path.c_str());
    return false;
  }
  return true;
}

// Copies are written into a folder of this run only, one new file per virtual path, so a copy never
// meets a file of another member or one left from before.
std::string aFileServer::getRealFile(const std::string& path, bool overwrite) {
  // A path copied before returns the same copy without reading the file again.
  if (const auto it = m_extracted.find(path); it != m_extracted.end()) return it->second;

  aFile file(path);
  // file_readFullAndMalloc gives null for an empty file as well, so an empty file also yields an
  // empty string.
  if (!file.isLoaded()) return {};

  if (m_extractFolder.empty()) {
    // Made directly: the title may hold a colon, which manglePath would take for an assign.
    const std::string folder = file_getTempPath() + m_title + "/";
    // The folder is made with mode 0700 and reused when it already exists.
    if (!isDirectory(folder) && mkdir(folder.c_str(), 0700) != 0 && !isDirectory(folder)) return {};
    m_extractFolder = folder;
  }

  const std::string name = file_getName(path);
  for (unsigned attempt = 0; attempt < 1000; ++attempt) {
    // The serial keeps names distinct across all calls: two "a.png" from different folders become
    // "1_a.png" and "2_a.png".
    const std::string real = m_extractFolder + std::to_string(++m_extractSerial) + "_" + name;
    bool exists = false;
    if (writeNewFile(real, file.data(), file.size(), &exists)) {
      m_extracted.emplace(path, real);
      return real;
    }
    // Any failure other than a taken name ends the call; after 1000 taken names it also gives up
    // with an empty string.
    if (!exists) return {};
  }
  return {};
}
