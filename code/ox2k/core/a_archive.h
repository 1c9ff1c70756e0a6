// Opening files for reading on disk or as members of zip/pak archives found along their path, and the
// process-wide cache of opened archives. Used by the file layer (a_file.cpp); paths are real paths.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace ox2k::files {

// A file opened for reading: a regular file on disk or an archive member.
class ReadFile {
 public:
  virtual ~ReadFile() = default;
  // Size in bytes (for a member, its uncompressed size).
  virtual size_t size() = 0;
  // Reads exactly count bytes from the current position; false when fewer could be read.
  virtual bool read(uint8_t* dst, size_t count) = 0;
};

// Longest path the open accepts.
constexpr size_t MaxPath = 259;

// The archive-aware open of a real path (read-only, binary); null with errno set when it fails.
// A regular file on disk wins; otherwise the path is cut at its slashes, the deepest cut first, and
// each cut is tried as an archive (cached, else cut + ".zip", then cut + ".pak" on disk); the first
// archive found decides, its member matched without regard to case. Cuts never reach into a system
// folder of the file server, nor down to the first component of a path.
std::unique_ptr<ReadFile> openRead(const std::string& realPath);

// Closes every cached archive and empties the cache.
void closeArchives();

// Number of archives in the cache (for tests).
size_t cachedArchiveCount();

}  // namespace ox2k::files
