#include "platform/folders.h"

#include <dirent.h>
#include <pwd.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <mutex>
#include <vector>

namespace plat {
namespace {

bool exists(const std::string& path) {
  struct stat st;
  return lstat(path.c_str(), &st) == 0;
}

// A folder path with its trailing separators removed (the root stays "/").
std::string withoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::string homeFolder() {
  const char* home = getenv("HOME");
  if (home && *home) return withoutTrailingSlash(home);
  std::vector<char> buf(16384);
  struct passwd pw;
  struct passwd* result = nullptr;
  if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &result) == 0 && result && result->pw_dir &&
      *result->pw_dir)
    return withoutTrailingSlash(result->pw_dir);
  return {};
}

// An XDG base folder from its variable (used only when absolute), else home + fallback.
std::string xdgBase(const char* variable, const char* fallback) {
  const char* value = getenv(variable);
  if (value && value[0] == '/') return withoutTrailingSlash(value);
  const std::string home = homeFolder();
  if (home.empty()) return {};
  return home + fallback;
}

// One folder of the user-dirs file ($XDG_CONFIG_HOME/user-dirs.dirs): lines of the form
// KEY="$HOME/Folder" or KEY="/absolute/folder". Empty when the key is absent or unusable.
std::string userDir(const char* key) {
  const std::string config = xdgBase("XDG_CONFIG_HOME", "/.config");
  if (config.empty()) return {};
  std::ifstream in(config + "/user-dirs.dirs");
  const std::string prefix = std::string(key) + "=";
  std::string line;
  std::string found;
  while (std::getline(in, line)) {
    size_t start = line.find_first_not_of(" \t");
    if (start == std::string::npos || line[start] == '#') continue;
    if (line.compare(start, prefix.size(), prefix) != 0) continue;
    std::string value = line.substr(start + prefix.size());
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t' || value.back() == '\r'))
      value.pop_back();
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') continue;
    value = value.substr(1, value.size() - 2);
    std::string text;
    for (size_t i = 0; i < value.size(); ++i) {
      if (value[i] == '\\' && i + 1 < value.size()) ++i;
      text += value[i];
    }
    if (text == "$HOME" || text.compare(0, 6, "$HOME/") == 0) {
      const std::string home = homeFolder();
      if (home.empty()) continue;
      found = withoutTrailingSlash(home + text.substr(5));
    } else if (!text.empty() && text[0] == '/') {
      found = withoutTrailingSlash(text);
    }
  }
  return found;
}

std::string userDirOrHome(const char* key) {
  std::string dir = userDir(key);
  return dir.empty() ? homeFolder() : dir;
}

// The entry of folder whose name equals name without regard to case; the first in byte order when
// several do. Empty when none does.
std::string findCaseless(const std::string& folder, const std::string& name) {
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  if (!dir) return {};
  std::string best;
  while (const dirent* entry = readdir(dir)) {
    if (strcasecmp(entry->d_name, name.c_str()) != 0) continue;
    if (best.empty() || best.compare(entry->d_name) > 0) best = entry->d_name;
  }
  closedir(dir);
  return best;
}

// A function's own: the program's one application object asks for the folder during static
// initialisation, maybe before a string at namespace scope here would be made (which then emptied it).
std::string& tempFolderPath() {
  static std::string path;
  return path;
}
bool g_tempMade = false;

}  // namespace

void removeTempFolder() {
  if (g_tempMade) rmdir(tempFolderPath().c_str());
}

std::string specialFolder(Folder folder) {
  switch (folder) {
    case Folder::Profile:
    case Folder::AppData:
    case Folder::CommonAppData:
      return xdgBase("XDG_DATA_HOME", "/.local/share");
    case Folder::Documents:
    case Folder::CommonDocuments:
      return userDirOrHome("XDG_DOCUMENTS_DIR");
    case Folder::Music:
    case Folder::CommonMusic:
      return userDirOrHome("XDG_MUSIC_DIR");
    case Folder::Video:
    case Folder::CommonVideo:
      return userDirOrHome("XDG_VIDEOS_DIR");
    case Folder::Desktop:
      return userDirOrHome("XDG_DESKTOP_DIR");
    case Folder::StartMenu:
    case Folder::Programs:
    case Folder::CommonStartMenu:
    case Folder::CommonPrograms:
      return {};
  }
  return {};
}

std::string tempFolder() {
  static std::once_flag once;
  std::call_once(once, [] {
    const char* tmp = getenv("TMPDIR");
    std::string base = (tmp && tmp[0] == '/') ? withoutTrailingSlash(tmp) : std::string("/tmp");
    if (base != "/") base += '/';
    std::string pattern = base + "ox2k-XXXXXX";
    // Made before the exit handler is registered, so it is still there when the handler runs.
    std::string& path = tempFolderPath();
    if (mkdtemp(pattern.data())) {
      path = pattern + "/";
      g_tempMade = true;
      atexit(removeTempFolder);
    } else {
      path = base;
    }
  });
  return tempFolderPath();
}

std::string exeFolder() {
  static std::once_flag once;
  static std::string folder;
  std::call_once(once, [] {
    std::vector<char> buf(4096);
    for (;;) {
      const ssize_t n = readlink("/proc/self/exe", buf.data(), buf.size());
      if (n < 0) break;
      if (static_cast<size_t>(n) < buf.size()) {
        const std::string exe(buf.data(), static_cast<size_t>(n));
        folder = exe.substr(0, exe.rfind('/') + 1);
        break;
      }
      buf.resize(buf.size() * 2);
    }
    if (folder.empty()) {
      std::vector<char> cwd(4096);
      if (getcwd(cwd.data(), cwd.size())) folder = withoutTrailingSlash(cwd.data());
      if (folder != "/") folder += '/';
    }
  });
  return folder;
}

std::string diskPath(const std::string& path) {
  std::string p = path;
  for (char& c : p)
    if (c == '\\') c = '/';
  if (p.empty() || exists(p)) return p;

  std::string out;
  size_t i = 0;
  if (p[0] == '/') {
    out = "/";
    i = 1;
  }
  while (i <= p.size()) {
    size_t j = p.find('/', i);
    if (j == std::string::npos) j = p.size();
    const std::string component = p.substr(i, j - i);
    if (!component.empty()) {
      std::string candidate = out + component;
      if (component != "." && component != ".." && !exists(candidate)) {
        const std::string match = findCaseless(out, component);
        if (match.empty()) return p;
        candidate = out + match;
      }
      out = candidate;
    }
    if (j < p.size()) out += '/';
    i = j + 1;
  }
  return out;
}

std::string diskPathForCreate(const std::string& path) {
  std::string p = diskPath(path);
  if (p.empty() || exists(p)) return p;
  size_t end = p.size();
  while (end > 1 && p[end - 1] == '/') --end;  // a folder's trailing separator stays with its name
  const size_t slash = p.rfind('/', end - 1);
  if (slash == std::string::npos) return p;
  if (slash == 0) return p;  // directly under the root
  return diskPath(p.substr(0, slash)) + p.substr(slash);
}

}  // namespace plat
