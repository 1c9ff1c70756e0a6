/*
 * Parses image list lines, files each loaded aImage in the caseless map under its name or
 * name:group, and finds, reports and removes them. A line is read in two stages: splitFile takes
 * the name and file part around the line's last dot, then parseLine takes the two format words
 * after it, which FormatFromCode turns into texture formats. Every lookup goes through Find, which
 * keeps its result in m_last. Each removal shown resets m_last to end when its element goes or the
 * map is cleared, so the cached iterator never outlives its node.
 */
#include "ox2k/gfx/a_imageManager.h"

#include <algorithm>

#include "ox2k/core/a_log.h"
#include "platform/pixel_formats.h"

namespace {

constexpr const char* kBlanks = " \t";

// A parsed list line.
struct ListLine {
  std::string name;  // before the last "."
  std::string file;  // up to the first blank after it
  std::string format, hiColorFormat;
};

// The file part of a line; false when the line has no "." or no blank after its last one.
bool splitFile(const std::string& line, ListLine& out) {
  // The dot sought is the last one in the whole line. For example, "gfx/door.png 8888 0565" gives
  // name "gfx/door" and file "gfx/door.png". A dot in a later word moves the split there.
  const size_t dot = line.rfind('.');
  if (dot == std::string::npos) return false;
  const size_t blank = line.find_first_of(kBlanks, dot);
  if (blank == std::string::npos) return false;
  out.name = line.substr(0, dot);
  out.file = line.substr(0, blank);
  return true;
}

// The whole line; false when malformed.
bool parseLine(const std::string& line, ListLine& out) {
  if (!splitFile(line, out)) return false;
  // The file part starts at 0, so its length is the index of the blank after it. The format word
  // starts at the next non-blank character.
  const size_t formatAt = line.find_first_not_of(kBlanks, out.file.size());
  if (formatAt == std::string::npos) return false;
  const size_t formatEnd = line.find_first_of(kBlanks, formatAt);
  // A blank must follow the format word, so a line that ends right after it is malformed.
  if (formatEnd == std::string::npos) return false;
  const size_t hiAt = line.find_first_not_of(kBlanks, formatEnd);
  if (hiAt == std::string::npos) return false;
  out.format = line.substr(formatAt, formatEnd - formatAt);
  // The second code runs to the next blank or, when none follows, to the end of the line, because
  // npos minus hiAt is more than what is left.
  out.hiColorFormat = line.substr(hiAt, line.find_first_of(kBlanks, hiAt) - hiAt);
  return true;
}

}  // namespace

// m_last starts at end, meaning no cached lookup.
aImageManager::aImageManager() : m_last(m_images.end()) {}

aImageManager::~aImageManager() {
  // m_last is reset because clear invalidates every iterator into the map.
  m_images.clear();
  m_last = m_images.end();
}

void aImageManager::UnloadAll() {
  m_images.clear();
  m_last = m_images.end();
}

int32_t aImageManager::FormatFromCode(const std::string& code) {
  static const std::pair<const char*, int32_t> kCodes[] = {
      {"1555", plat::D3DFMT_A1R5G5B5}, {"4444", plat::D3DFMT_A4R4G4B4}, {"0565", plat::D3DFMT_R5G6B5},
      {"8888", plat::D3DFMT_A8R8G8B8}, {"0888", plat::D3DFMT_R8G8B8},   {"DXT1", plat::D3DFMT_DXT1},
      {"DXT2", plat::D3DFMT_DXT2},     {"DXT3", plat::D3DFMT_DXT3},     {"DXT4", plat::D3DFMT_DXT4},
      {"DXT5", plat::D3DFMT_DXT5},
  };
  // Matching is exact and case-sensitive, unlike the image keys, so "dxt1" is not a code.
  for (const auto& [word, format] : kCodes)
    if (code == word) return format;
  return -1;
}

std::string aImageManager::MakeKey(const std::string& name, const std::string& group) {
  return group.empty() ? name : name + ":" + group;
}

void aImageManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group) {
  ListLine parsed;
  if (!parseLine(line, parsed)) {
    a_log("aImageManager: Error in line: %s", line.c_str());
    return;
  }
  int32_t format = FormatFromCode(parsed.format);
  int32_t hiColorFormat = FormatFromCode(parsed.hiColorFormat);
  if (format < 0 || hiColorFormat < 0) {
    a_log("aImageManager. Unknown image format: %s", line.c_str());
    // Only the unknown code drops to 0; a known code keeps its format.
    format = std::max(format, 0);
    hiColorFormat = std::max(hiColorFormat, 0);
  }
  const std::string key = MakeKey(parsed.name, group);
  // The map's caseless order makes "Door" and "door" the same key here.
  if (m_images.count(key)) {
    a_log("aImageManager. Image with name \"%s\" already loaded!", parsed.file.c_str());
    return;
  }
  // The image is built in place from the full path and both formats. The callback runs only for a
  // newly filed image.
  m_images.try_emplace(key, folder + parsed.file, format, hiColorFormat);
  CallLoadCallback(parsed.file.c_str());
}

std::string aImageManager::GetFileName(const std::string& line) {
  ListLine parsed;
  if (!splitFile(line, parsed)) {
    a_log("aImageManager: Error in line: %s", line.c_str());
    return std::string();
  }
  return parsed.file;
}

bool aImageManager::Unload(const std::string& file, const std::string& group) {
  const size_t dot = file.rfind('.');
  // Text after the last dot is dropped, so a whole list line finds the same key as its name:
  // "door.png 8888 0565" looks up "door".
  const std::string name = dot == std::string::npos ? file : file.substr(0, dot);
  auto it = m_images.find(MakeKey(name, group));
  if (it == m_images.end()) return false;
  // The cached iterator is reset before erase would leave it dangling.
  if (it == m_last) m_last = m_images.end();
  m_images.erase(it);
  return true;
}

aImageManager::ImageMap::iterator aImageManager::Find(const std::string& name, const std::string& group) {
  m_last = m_images.find(MakeKey(name, group));
  return m_last;
}

aImage* aImageManager::GetImage(const std::string& name, const std::string& group) {
  auto it = Find(name, group);
  if (it == m_images.end()) {
    // Misses after the first one for a key return null without logging.
    if (!m_reportedMissing.first(MakeKey(name, group))) return nullptr;
    if (group.empty()) a_log("aImageManager. Cannot find image: %s", name.c_str());
    else a_log("aImageManager. Cannot find image: %s : %s", name.c_str(), group.c_str());
    return nullptr;
  }
  return &it->second;
}

bool aImageManager::HasImage(const std::string& name, const std::string& group) {
  return Find(name, group) != m_images.end();
}
