// Builds small zip archives in memory for tests: stored or deflated members and directory entries.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class ZipWriter {
 public:
  enum class Method { Stored, Deflated };

  // Adds a file member. declaredSize, when given, is written as its uncompressed size in place of
  // the real one (to make damaged archives).
  ZipWriter& addFile(const std::string& name, const std::string& data, Method method = Method::Deflated,
                     std::optional<uint32_t> declaredSize = std::nullopt);
  // Adds a directory entry; a '/' is appended to the name unless present.
  ZipWriter& addDirectory(const std::string& name);

  // The whole archive: local headers and data, the central directory and its end record.
  std::string bytes() const;
  // Writes bytes() to path, making its parent folders.
  void save(const std::string& path) const;

 private:
  struct Entry {
    std::string name;
    std::string stored;  // the bytes as they stand in the archive
    uint16_t method = 0;
    uint32_t crc = 0;
    uint32_t size = 0;
    bool directory = false;
  };
  std::vector<Entry> m_entries;
};

}  // namespace testing_support
