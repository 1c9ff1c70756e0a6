// The file layer: opening, reading, writing and testing files on disk or inside zip/pak archives.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

bool file_existsOnDisk(const std::string& path);
bool file_dirExistsOnDisk(const std::string& path);
bool file_exists(const std::string& path);
bool file_dirExists(const std::string& path);
// The whole file in a new array (the caller frees it with delete[]); null and size 0 when it cannot be
// opened or is empty.
uint8_t* file_readFullAndMalloc(const std::string& path, size_t* size);
// Replaces the file whole: written to "." + name + ".~tmp" beside it (waiting for a live writer of the
// same file, taking over the leftover of a killed one), flushed, renamed over it, then the folder is
// synced. False, with the old file unchanged, when the folder is missing, the path names a folder or
// lies inside an archive, or a write fails; a step that fails (creating, writing, flushing, replacing,
// closing) is logged as "file_writeFull. <Step> \"<path>\" failed: <reason>". After a failure errno
// holds the failed step's error (ENOENT for a missing folder, EISDIR for a folder in the file's place).
bool file_writeFull(const std::string& path, const void* data, size_t size);
size_t file_getSize(const std::string& path);
std::string file_getPath(const std::string& path);
std::string file_getName(const std::string& path);
std::string file_getExt(const std::string& path);
std::string file_getExePath();
std::string file_getTempPath();
void file_closeArchives();

// A whole file read into memory.
class aFile {
 public:
  explicit aFile(const std::string& path);
  ~aFile();
  aFile(const aFile&) = delete;
  aFile& operator=(const aFile&) = delete;

  bool isLoaded() const { return m_loaded; }
  const uint8_t* data() const { return m_data; }
  size_t size() const { return m_size; }

 private:
  uint8_t* m_data = nullptr;
  bool m_loaded = false;
  size_t m_size = 0;
};
using aFilePtr = std::shared_ptr<aFile>;
