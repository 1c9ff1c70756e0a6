// The seek index of a video: for every frame number, the key frame it depends on and the byte position
// in the video file from which decoding can reach that key frame again.
//
// Model
// - It lives in a ".seek" file beside the video (the video's path with its extension replaced), little-
//   endian, no header: a signed 32-bit count N, then N entries of 8 bytes for frames 0..N-1 in order
//   (signed 32-bit key frame, unsigned 32-bit position). 4 + 8·N bytes in all.
// - The video player owns the index. While it is not ready the player builds it by decoding the whole
//   video once (Add per frame), then Finish and Save; a loaded file is ready at once.
// - Failure: a missing file leaves the index not ready (so it is built); a file that is too short for
//   its count, or has a negative count, is refused with a log line and built again too. Positions are
//   32-bit: a video of 4 GB or more cannot be indexed.
// Main thread only.
#pragma once
#include <cstdint>
#include <map>
#include <string>

class aVideoSeekIndex {
 public:
  struct Entry {
    int32_t keyFrame = 0;   // the key frame this frame depends on (the frame itself for a key frame)
    uint32_t position = 0;  // byte position in the video file
  };

  // The index file's name for a video: the extension replaced by ".seek", or ".seek" appended when the
  // file name has no dot.
  static std::string PathFor(const std::string& videoPath);

  // Not ready, no entries (the path is kept).
  void Reset();
  // Resets and keeps path; reads the file (disk or archive) into entries 0..N-1 and sets the index
  // ready. Returns whether it is ready: false for a missing file, and for a damaged one (negative count,
  // fewer bytes than the count announces; logged), which leaves no entries.
  bool Load(const std::string& path);
  // Writes the count and the entries in frame order to the kept path through file_writeFull: the
  // frames from 0 on up to the first one missing (the file cannot hold a gap). False when nothing was
  // written (no entry for frame 0, or the write failed, logged).
  bool Save() const;
  // Sets (or replaces) the entry of frame.
  void Add(int32_t frame, int32_t keyFrame, uint32_t position);
  // The entry of frame, or null.
  const Entry* Find(int32_t frame) const;
  int32_t GetCount() const { return int32_t(m_entries.size()); }
  bool IsBuilding() const { return !m_ready; }
  // Marks the index ready (after building).
  void Finish() { m_ready = true; }
  const std::string& GetPath() const { return m_path; }

 private:
  std::string m_path;
  std::map<int32_t, Entry> m_entries;
  bool m_ready = false;
};
