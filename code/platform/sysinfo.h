// System information for the log's configuration block.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace plat {

struct DriveInfo {
  std::string mountPoint;
  std::string type;        // "fixed", "removable", "remote", "cdrom", "ramdisk" or "unknown"
  std::string fileSystem;  // for fixed drives
  std::string label;       // the device, for fixed drives
  uint64_t freeBytes = 0, totalBytes = 0;
};

struct SystemInfo {
  std::string operatingSystem;
  std::string computerName;
  std::string userName;
  int memoryLoad = 0;  // percent of physical memory in use
  uint64_t physAvail = 0, physTotal = 0, virtAvail = 0, virtTotal = 0, pageAvail = 0, pageTotal = 0;
  std::vector<DriveInfo> drives;
};

SystemInfo systemInfo();

}  // namespace plat
