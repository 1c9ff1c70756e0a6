/*
 * Checks how mount-table text becomes a list of drives. Fields have their octal escapes decoded,
 * and block-device mounts are fixed and measured through the callback. Network and FUSE remote
 * mounts are listed without being measured, and a tmpfs at /tmp is a ramdisk. fakeMeasure records
 * each mount point it is asked about in g_measured, which the second test clears first.
 */
#include "platform/sysinfo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
std::vector<std::string> g_measured;

bool fakeMeasure(const std::string& mountPoint, uint64_t& freeBytes, uint64_t& totalBytes) {
  g_measured.push_back(mountPoint);
  // Reports 3 MiB free of 8 MiB, so a measured drive's figures are easy to recognise.
  freeBytes = 3u << 20;
  totalBytes = 8u << 20;
  return true;
}
}  // namespace

TEST(SystemInfo, MountFieldsHaveTheirOctalEscapesDecoded) {
  struct Case {
    const char* field;
    const char* want;
  };
  // An escape is decoded only when a backslash is followed by three octal digits; anything
  // shorter, or with a digit 8 or 9, stays as written.
  const Case cases[] = {
      {"/media/My\\040Disk", "/media/My Disk"},
      {"/a\\011b\\012c\\134d", "/a\tb\nc\\d"},
      {"/plain", "/plain"},
      {"/cut\\04", "/cut\\04"},      // too short: kept
      {"/not\\089", "/not\\089"},    // not octal: kept
      {"\\040", " "},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::decodeMountField(c.field), c.want) << c.field;
}

TEST(SystemInfo, OnlyFixedDrivesAreMeasuredAndRemoteOnesAreListed) {
  g_measured.clear();
  const std::string mounts =
      "/dev/oxtestdisk1 / ext4 rw,relatime 0 0\n"
      "/dev/oxtestdisk2 /media/My\\040Disk ext4 rw 0 0\n"
      "server:/export /mnt/nfs nfs4 rw 0 0\n"
      "//nas/share /mnt/smb cifs rw 0 0\n"
      "me@host:/home /mnt/ssh fuse.sshfs rw 0 0\n"
      "remote: /mnt/cloud fuse.rclone rw 0 0\n"
      "proc /proc proc rw 0 0\n"
      "tmpfs /run tmpfs rw 0 0\n"
      "tmpfs /tmp tmpfs rw 0 0\n"
      "/dev/oxtestdisk1 / ext4 rw 0 0\n"
      "broken line\n";
  const std::vector<plat::DriveInfo> drives = plat::drivesOf(mounts, &fakeMeasure);
  std::vector<std::string> listed;
  for (const plat::DriveInfo& d : drives) listed.push_back(d.mountPoint + " " + d.type);
  // Left out are /proc, tmpfs on /run, the second "/" line and the malformed line. The rest keep
  // the order of the text.
  EXPECT_EQ(listed, (std::vector<std::string>{"/ fixed", "/media/My Disk fixed", "/mnt/nfs remote", "/mnt/smb remote",
                                               "/mnt/ssh remote", "/mnt/cloud remote", "/tmp ramdisk"}));
  // The measure callback gets the decoded path, and only for fixed drives.
  EXPECT_EQ(g_measured, (std::vector<std::string>{"/", "/media/My Disk"}));
  EXPECT_EQ(drives[1].freeBytes, 3u << 20);
  EXPECT_EQ(drives[1].fileSystem, "ext4");
  // A remote drive is not measured, so its size stays 0.
  EXPECT_EQ(drives[2].totalBytes, 0u);
}
