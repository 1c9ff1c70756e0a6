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

// Reads the system's figures; a figure that cannot be read stays 0 or empty. Never blocks on a network
// file system.
SystemInfo systemInfo();

// The drives listed in a mount table (the text of /proc/mounts): one entry per mount point with a
// type, fixed drives measured through measure (which gives false and leaves 0 when it cannot);
// remote, unknown and the system's small memory file systems are not measured. Fields have their
// octal escapes ("\040" for a blank) decoded.
using MeasureDrive = bool (*)(const std::string& mountPoint, uint64_t& freeBytes, uint64_t& totalBytes);
std::vector<DriveInfo> drivesOf(const std::string& mountsText, MeasureDrive measure);
// A mount-table field with its octal escapes decoded; a backslash not followed by three octal digits
// stays as it is.
std::string decodeMountField(const std::string& field);

}  // namespace plat
