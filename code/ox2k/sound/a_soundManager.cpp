/*
 * Parses sound list lines into a file name and a settings block. Each sound is loaded through
 * aSound and stored under a key built from the name without its extension and the group. Unload,
 * GetSound and IsSoundLoaded rebuild that same key from their arguments, so the three look-ups
 * match what LoadFile stored.
 */
#include "ox2k/sound/a_soundManager.h"

#include "ox2k/core/a_log.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/util/a_parsers.h"
#include "ox2k/util/a_string.h"

namespace {
constexpr const char* kBlanks = " \t";

// Trims spaces only, not tabs; text made only of spaces gives an empty string.
std::string trimSpaces(const std::string& text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The file-name part of a line or of a bare name: up to the first blank after the first dot.
std::string namePart(const std::string& entry) {
  // Example: "click.ogg {Volume=1}" gives "click.ogg", and a bare "click" (no dot) gives "click".
  const size_t dot = entry.find('.');
  if (dot == std::string::npos) return entry.substr(0, entry.find_first_of(kBlanks));
  return entry.substr(0, entry.find_first_of(kBlanks, dot));
}

// Cuts at the last dot: "a.b.ogg" gives "a.b". With no dot, rfind gives npos and the whole name is
// kept.
std::string withoutExtension(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }
}  // namespace

aSoundManager::~aSoundManager() = default;

std::string aSoundManager::key(const std::string& name, const std::string& group) {
  // Example: "click" with group "Menu" gives "click:Menu".
  return group.empty() ? name : name + ":" + group;
}

std::string aSoundManager::GetFileName(const std::string& line) {
  const size_t dot = line.find('.');
  // The blank is searched for only after the first dot, so a line that is just "click.ogg" with
  // nothing after it is refused.
  const size_t blank = dot == std::string::npos ? std::string::npos : line.find_first_of(kBlanks, dot);
  if (blank == std::string::npos) {
    a_log("aSoundManager: Error in line: %s", line.c_str());
    return std::string();
  }
  return line.substr(0, blank);
}

bool aSoundManager::ParseParams(const std::string& line, Params& params) {
  const size_t open = line.find('{');
  // No block means the defaults stand and the line counts as clean.
  if (open == std::string::npos) return true;
  const size_t close = line.find('}', open + 1);
  // A missing closing brace takes the rest of the line as the block.
  const std::string block = line.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
  bool clean = true;
  for (const std::string& item : string_split(block, ",")) {
    const size_t eq = item.find('=');
    // Items without '=' are skipped without a log line.
    if (eq == std::string::npos) continue;
    const std::string name = trimSpaces(item.substr(0, eq));
    const std::string value = trimSpaces(item.substr(eq + 1));
    if (name == "Volume") params.volume = float(a_atof(value.c_str()));
    else if (name == "StreamPlay") params.stream = a_atoi(value.c_str()) != 0;
    else if (name == "Priority") params.priority = uint8_t(a_strtoul(value.c_str()) & 0xFF);
    else if (name == "SoundGroup") params.soundGroup = value;
    else {
      a_log("aSoundManager. Error in line: %s", line.c_str());
      // Parsing goes on, so keys after an unknown one still apply.
      clean = false;
    }
  }
  return clean;
}

void aSoundManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group) {
  const std::string fileName = GetFileName(line);
  if (fileName.empty()) {
    // The callback still runs for a bad line, with the empty name.
    CallLoadCallback(fileName.c_str());
    return;
  }
  const std::string name = key(withoutExtension(fileName), group);
  Params params;
  // The result is ignored, so an unknown key never stops the sound from loading.
  ParseParams(line, params);
  // Checked before Load, so a duplicate is never read and the first sound stays.
  if (m_sounds.count(name)) {
    a_log("aSoundManager. Sound with name \"%s\" already loaded!", fileName.c_str());
    return;
  }
  const TaskEntry* task = CurrentTask();
  auto sound = std::make_unique<aSound>();
  // The top-level channel group is the current task's extra string, or empty when there is no
  // task.
  if (sound->Load(folder + fileName, task ? task->extra : std::string(), params.stream)) {
    sound->SetVolume(params.volume);
    sound->SetPriority(params.priority);
    sound->SetSoundGroup(params.soundGroup);
    m_sounds.emplace(name, std::move(sound));
  }
  CallLoadCallback(fileName.c_str());
}

// Each aSound destroyed here stops its own channel; copies already held by users keep the shared
// sound.
void aSoundManager::UnloadAll() { m_sounds.clear(); }

aSound* aSoundManager::GetSound(const std::string& name, const std::string& group) {
  const std::string k = key(name, group);
  const auto it = m_sounds.find(k);
  if (it == m_sounds.end()) {
    // first(k) is true only the first time a key is asked for, so each missing key is logged once.
    if (m_reportedMissing.first(k)) a_log("aSoundManager. Cannot find sound \"%s\"", k.c_str());
    return nullptr;
  }
  return it->second.get();
}

bool aSoundManager::IsSoundLoaded(const std::string& name, const std::string& group) const {
  return m_sounds.count(key(name, group)) != 0;
}

bool aSoundManager::Unload(const std::string& entry, const std::string& group) {
  // The key is made as when loading: the file name up to its last dot.
  const auto it = m_sounds.find(key(withoutExtension(namePart(entry)), group));
  if (it == m_sounds.end()) return false;
  m_sounds.erase(it);
  return true;
}
