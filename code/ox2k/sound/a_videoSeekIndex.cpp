/*
 * Reads, writes and queries the seek index, which is kept as a map from frame number to key frame
 * and file position. Load checks the count against the file size before it fills entries 0..N-1
 * and marks the index ready. Save writes back only the unbroken run of frames from 0. Add and Find
 * work on the map while the player builds or uses the index.
 */
#include "ox2k/sound/a_videoSeekIndex.h"

#include <cstring>
#include <vector>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "platform/pixel_formats.h"

namespace {

constexpr size_t kCountBytes = 4;
constexpr size_t kEntryBytes = 8;

}  // namespace

std::string aVideoSeekIndex::PathFor(const std::string& videoPath) {
  const size_t dot = videoPath.rfind('.');
  const size_t slash = videoPath.find_last_of("/\\:");
  // A dot before the last separator belongs to a directory, so "dir.v/clip" gives
  // "dir.v/clip.seek".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return videoPath + ".seek";
  return videoPath.substr(0, dot) + ".seek";
}

void aVideoSeekIndex::Reset() {
  m_ready = false;
  m_entries.clear();
}

bool aVideoSeekIndex::Load(const std::string& path) {
  Reset();
  m_path = path;
  if (!file_exists(path)) return false;
  aFile file(path);
  const uint8_t* data = file.data();
  const size_t size = file.isLoaded() ? file.size() : 0;
  // A file shorter than 4 bytes yields -1, which the check below refuses.
  const int32_t count = size >= kCountBytes ? int32_t(plat::loadLE32(data)) : -1;
  // The count is checked against the bytes that follow it before any entry is read.
  if (count < 0 || (size - kCountBytes) / kEntryBytes < size_t(count)) {
    a_log("aVideoSeekIndex: damaged index \"%s\" (%zu bytes), building it again", path.c_str(), size);
    return false;
  }
  for (int32_t i = 0; i < count; ++i) {
    const uint8_t* entry = data + kCountBytes + size_t(i) * kEntryBytes;
    // Keys arrive in ascending order, so each insertion at the end hint is cheap.
    m_entries.emplace_hint(m_entries.end(), i, Entry{int32_t(plat::loadLE32(entry)), plat::loadLE32(entry + 4)});
  }
  Finish();
  return true;
}

bool aVideoSeekIndex::Save() const {
  // The file numbers its entries by their places: only frames 0, 1, 2 ... up to the first one missing
  // can be written (a damaged video leaves gaps).
  size_t count = 0;
  // With entries 0, 1, 2 and 4 the count stops at 3, so frame 4 is not written.
  for (auto it = m_entries.find(0); it != m_entries.end() && it->first == int32_t(count); ++it) ++count;
  if (count == 0) return false;
  std::vector<uint8_t> bytes(kCountBytes + count * kEntryBytes);
  plat::storeLE32(bytes.data(), uint32_t(count));
  uint8_t* out = bytes.data() + kCountBytes;
  // The loop stops on the output pointer; the count loop above proves that count consecutive
  // entries exist from frame 0.
  for (auto it = m_entries.find(0); out < bytes.data() + bytes.size(); ++it) {
    const Entry& entry = it->second;
    plat::storeLE32(out, uint32_t(entry.keyFrame));
    plat::storeLE32(out + 4, entry.position);
    out += kEntryBytes;
  }
  if (file_writeFull(m_path, bytes.data(), bytes.size())) return true;
  a_log("aVideoSeekIndex: cannot write \"%s\"", m_path.c_str());
  return false;
}

void aVideoSeekIndex::Add(int32_t frame, int32_t keyFrame, uint32_t position) {
  m_entries[frame] = Entry{keyFrame, position};
}

const aVideoSeekIndex::Entry* aVideoSeekIndex::Find(int32_t frame) const {
  const auto it = m_entries.find(frame);
  return it == m_entries.end() ? nullptr : &it->second;
}
