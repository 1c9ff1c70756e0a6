#include "platform/sysinfo.h"

#include <pwd.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace plat {
namespace {
std::string osName() {
  std::string pretty;
  std::ifstream in("/etc/os-release");
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
  }
  utsname u{};
  std::string kernel;
  if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
  if (pretty.empty()) return kernel;
  return pretty + " (" + kernel + ")";
}

std::map<std::string, uint64_t> memInfo() {
  std::map<std::string, uint64_t> m;
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t value;
  std::string unit;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    if (ls >> key >> value) {
      if (!key.empty() && key.back() == ':') key.pop_back();
      m[key] = value * 1024;
    }
  }
  return m;
}

std::string driveType(const std::string& device, const std::string& fs) {
  static const std::set<std::string> remote = {"nfs", "nfs4", "cifs", "smb3", "sshfs", "fuse.sshfs", "9p", "afs"};
  if (remote.count(fs)) return "remote";
  if (fs == "iso9660" || fs == "udf") return "cdrom";
  if (fs == "tmpfs" || fs == "ramfs") return "ramdisk";
  if (device.rfind("/dev/", 0) != 0) return "unknown";
  // /sys/block/<disk>/removable tells removable disks apart.
  std::string name = device.substr(5);
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  if (!name.empty() && name.back() == 'p' && name.find("nvme") == 0) name.pop_back();
  std::ifstream rem("/sys/block/" + name + "/removable");
  int r = 0;
  if (rem >> r && r == 1) return "removable";
  return "fixed";
}
}  // namespace

SystemInfo systemInfo() {
  SystemInfo info;
  info.operatingSystem = osName();
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) info.computerName = host;
  if (passwd* pw = getpwuid(getuid())) info.userName = pw->pw_name;

  auto mem = memInfo();
  info.physTotal = mem["MemTotal"];
  info.physAvail = mem.count("MemAvailable") ? mem["MemAvailable"] : mem["MemFree"];
  info.pageTotal = mem["SwapTotal"];
  info.pageAvail = mem["SwapFree"];
  info.virtTotal = mem["CommitLimit"];
  info.virtAvail = info.virtTotal > mem["Committed_AS"] ? info.virtTotal - mem["Committed_AS"] : 0;
  if (info.physTotal) info.memoryLoad = int(100 - (info.physAvail * 100) / info.physTotal);

  std::ifstream mounts("/proc/mounts");
  std::string device, mountPoint, fs, rest;
  std::set<std::string> seen;
  while (mounts >> device >> mountPoint >> fs && std::getline(mounts, rest)) {
    const std::string type = driveType(device, fs);
    if (type == "unknown" || !seen.insert(mountPoint).second) continue;
    if (type == "ramdisk" && mountPoint != "/tmp") continue;  // the many small system tmpfs mounts say nothing
    DriveInfo d;
    d.mountPoint = mountPoint;
    d.type = type;
    d.fileSystem = fs;
    d.label = device;
    struct statvfs st{};
    if (statvfs(mountPoint.c_str(), &st) == 0) {
      d.freeBytes = uint64_t(st.f_bavail) * st.f_frsize;
      d.totalBytes = uint64_t(st.f_blocks) * st.f_frsize;
    }
    info.drives.push_back(d);
  }
  return info;
}

}  // namespace plat
