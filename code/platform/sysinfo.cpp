/*
 * Collects the figures for SystemInfo on Linux: the system name from /etc/os-release and uname,
 * memory sizes from /proc/meminfo, the host and user names, and a drive list from /proc/mounts.
 * drivesOf works on the mount table as text and takes the measuring function as a parameter, so
 * systemInfo passes it the live table and measure. driveType classifies each mount, and it checks
 * for remote file systems before anything reads the disk. Figures the system does not give stay at
 * their zero or empty defaults.
 */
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
  // Every PRETTY_NAME line is read, so the last one wins. 12 is the length of "PRETTY_NAME=", and
  // one pair of surrounding quotes is removed.
  while (std::getline(in, line)) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
  }
  utsname u{};
  std::string kernel;
  if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release + " " + u.machine;
  // Without a pretty name only the uname text is returned; it is empty if uname failed too.
  if (pretty.empty()) return kernel;
  return pretty + " (" + kernel + ")";
}

// Keys lose their trailing colon, and values in kB become bytes: "MemTotal: 16384 kB" maps
// MemTotal to 16777216.
std::map<std::string, uint64_t> memInfo() {
  std::map<std::string, uint64_t> m;
  std::ifstream in("/proc/meminfo");
  std::string key;
  uint64_t value;
  std::string unit;
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream ls(line);
    // Lines that do not start with a key followed by a number are skipped.
    if (ls >> key >> value) {
      if (!key.empty() && key.back() == ':') key.pop_back();
      m[key] = value * 1024;
    }
  }
  return m;
}

bool isRemote(const std::string& device, const std::string& fs) {
  static const std::set<std::string> remote = {"nfs",  "nfs4", "cifs", "smbfs", "smb3", "ncpfs", "sshfs", "9p",
                                               "afs",  "coda", "ceph", "glusterfs", "lustre", "davfs", "curlftpfs"};
  if (remote.count(fs)) return true;
  // A type that is neither in the set nor a FUSE type counts as local.
  if (fs.rfind("fuse", 0) != 0) return false;
  // A FUSE file system is remote when its type names one of the above ("fuse.sshfs") or its source
  // names a host ("user@host:/path", "//host/share").
  const size_t dot = fs.find('.');
  if (dot != std::string::npos && remote.count(fs.substr(dot + 1))) return true;
  static const std::set<std::string> remoteFuse = {"rclone", "s3fs", "gcsfuse", "goofys", "gvfsd-fuse", "ftpfs"};
  if (dot != std::string::npos && remoteFuse.count(fs.substr(dot + 1))) return true;
  // Last resort: a source that holds a colon or starts with "//" names a host.
  return device.find(':') != std::string::npos || device.rfind("//", 0) == 0;
}

std::string driveType(const std::string& device, const std::string& fs) {
  // Remote is checked first, so a network mount is never looked up in /sys or measured.
  if (isRemote(device, fs)) return "remote";
  if (fs == "iso9660" || fs == "udf") return "cdrom";
  if (fs == "tmpfs" || fs == "ramfs") return "ramdisk";
  // Sources that are not device files are "unknown", and drivesOf drops them.
  if (device.rfind("/dev/", 0) != 0) return "unknown";
  // /sys/block/<disk>/removable tells removable disks apart.
  std::string name = device.substr(5);
  while (!name.empty() && std::isdigit(static_cast<unsigned char>(name.back()))) name.pop_back();
  // Partition numbers are stripped to find the disk: "/dev/sda1" gives "sda", and "/dev/nvme0n1p2"
  // gives "nvme0n1p" and then "nvme0n1".
  if (!name.empty() && name.back() == 'p' && name.find("nvme") == 0) name.pop_back();
  std::ifstream rem("/sys/block/" + name + "/removable");
  int r = 0;
  // A missing file or any value other than 1 counts as fixed.
  if (rem >> r && r == 1) return "removable";
  return "fixed";
}

bool measure(const std::string& mountPoint, uint64_t& freeBytes, uint64_t& totalBytes) {
  struct statvfs st{};
  if (statvfs(mountPoint.c_str(), &st) != 0) return false;
  // f_bavail counts the blocks free to unprivileged users, so reserved blocks are left out.
  // Widening to 64 bits before multiplying keeps large disks from wrapping.
  freeBytes = uint64_t(st.f_bavail) * st.f_frsize;
  totalBytes = uint64_t(st.f_blocks) * st.f_frsize;
  return true;
}
}  // namespace

std::string decodeMountField(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // The first digit is limited to 0–3 so the value fits in a byte (at most 0377). "\040" gives
    // 4*8 = 32, a blank. All three digits must lie inside the field.
    if (field[i] == '\\' && i + 3 < field.size() && field[i + 1] >= '0' && field[i + 1] <= '3' &&
        field[i + 2] >= '0' && field[i + 2] <= '7' && field[i + 3] >= '0' && field[i + 3] <= '7') {
      out += char((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0'));
      i += 3;
    } else {
      out += field[i];
    }
  }
  return out;
}

std::vector<DriveInfo> drivesOf(const std::string& mountsText, MeasureDrive measureDrive) {
  std::vector<DriveInfo> drives;
  std::istringstream lines(mountsText);
  std::string line;
  std::set<std::string> seen;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    std::string device, mountPoint, fs;
    // Lines with fewer than three fields are skipped.
    if (!(fields >> device >> mountPoint >> fs)) continue;
    device = decodeMountField(device);
    mountPoint = decodeMountField(mountPoint);
    fs = decodeMountField(fs);
    const std::string type = driveType(device, fs);
    // The first entry for a mount point is kept and later ones are skipped. An unknown entry never
    // claims its mount point, because || stops before the insert.
    if (type == "unknown" || !seen.insert(mountPoint).second) continue;
    if (type == "ramdisk" && mountPoint != "/tmp") continue;  // the many small system tmpfs mounts say nothing
    DriveInfo d;
    d.mountPoint = mountPoint;
    d.type = type;
    d.fileSystem = fs;
    d.label = device;
    // Only fixed drives are measured: a stale network mount would hang here.
    if (type == "fixed" && measureDrive) measureDrive(mountPoint, d.freeBytes, d.totalBytes);
    drives.push_back(d);
  }
  return drives;
}

SystemInfo systemInfo() {
  SystemInfo info;
  info.operatingSystem = osName();
  char host[256] = {};
  // host is zero-filled and one byte is held back, so the name stays terminated even when it is
  // cut short.
  if (gethostname(host, sizeof host - 1) == 0) info.computerName = host;
  if (passwd* pw = getpwuid(getuid())) info.userName = pw->pw_name;

  auto mem = memInfo();
  // operator[] yields 0 for any key the kernel does not list, so that figure stays 0.
  info.physTotal = mem["MemTotal"];
  // MemFree stands in when the kernel does not report MemAvailable.
  info.physAvail = mem.count("MemAvailable") ? mem["MemAvailable"] : mem["MemFree"];
  info.pageTotal = mem["SwapTotal"];
  info.pageAvail = mem["SwapFree"];
  info.virtTotal = mem["CommitLimit"];
  // Committed memory can exceed CommitLimit; virtAvail is then 0 rather than a wrapped value.
  info.virtAvail = info.virtTotal > mem["Committed_AS"] ? info.virtTotal - mem["Committed_AS"] : 0;
  // For example, 16 GiB total and 4 GiB available give 100 - 25 = 75. This is skipped when the
  // total is 0.
  if (info.physTotal) info.memoryLoad = int(100 - (info.physAvail * 100) / info.physTotal);

  std::ifstream mounts("/proc/mounts");
  std::stringstream text;
  text << mounts.rdbuf();
  info.drives = drivesOf(text.str(), &measure);
  return info;
}

}  // namespace plat
