/*
 * Plays ambient sounds at random moments with random volume and pan, set up in steps guarded by a
 * state. CreateResLoadingLists reads the settings and queues files with the sound manager,
 * CreateSounds copies the loaded sounds, Start and Stop switch playback, and Update runs each
 * entry's wait, fade and pause timers. A map shared by all systems counts live copies per file, so
 * ReleaseUnusedSounds can unload files no copy still uses.
 */
#include "ox2k/sound/a_ambientSoundSystem.h"

#include <charconv>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/sound/a_sound.h"
#include "ox2k/sound/a_soundManager.h"
#include "ox2k/util/a_parsers.h"
#include "ox2k/util/a_random.h"

namespace {
const std::string kGroup = "~Ambients~";
constexpr const char* kBlanks = " \t";

// Reads a float at the start of text as "%f" does (an optional sign included); false when none.
bool readFloat(const char*& text, const char* end, float& value) {
  const char* p = text;
  // from_chars accepts a minus sign but not a plus, so a leading plus is skipped here.
  if (p < end && *p == '+') ++p;
  const auto [next, ec] = std::from_chars(p, end, value);
  if (ec != std::errc() || next == p) return false;
  text = next;
  return true;
}
}  // namespace

std::map<std::string, int>& aAmbientSoundSystem::useCounts() {
  static std::map<std::string, int> counts;
  return counts;
}

int aAmbientSoundSystem::GetUseCount(const std::string& file) {
  const auto it = useCounts().find(file);
  return it == useCounts().end() ? 0 : it->second;
}

float aAmbientSoundSystem::RangeSet::Random() const {
  if (ranges.empty()) return def;
  const auto& [low, high] = ranges[size_t(a_rand()) % ranges.size()];
  // A range is picked at random, then a point inside it; with a_rand giving 16383, the range 2/4
  // yields about 3.0.
  return low + float(a_rand()) * (high - low) / 32767.0f;
}

void aAmbientSoundSystem::RangeSet::Parse(const std::string& value) {
  std::vector<std::string> items;
  aOptionsFile::SplitList(value, items);
  std::vector<std::pair<float, float>> parsed;
  for (const std::string& item : items) {
    const char* p = item.data();
    const char* end = p + item.size();
    float low = 0.0f;
    if (!readFloat(p, end, low)) continue;
    float high = low;
    if (p < end && *p == '/') {
      ++p;
      float second = 0.0f;
      if (readFloat(p, end, second)) high = second;
    }
    parsed.emplace_back(low, high);
  }
  // An item "2" gives (2, 2) and an item with no leading number is skipped; a list with nothing
  // usable keeps the previous ranges.
  if (!parsed.empty()) ranges = std::move(parsed);
}

aAmbientSoundSystem::~aAmbientSoundSystem() { Clear(); }

void aAmbientSoundSystem::CreateResLoadingLists(const std::string& iniPath, const std::string& listPath,
                                                aSoundManager* manager) {
  if (m_state != Empty || !manager) return;
  m_manager = manager;
  aOptionsFile ini(iniPath);
  aStringList list(listPath);
  const std::string folder = file_getPath(listPath);
  for (const aOptionsFile::Section& section : ini.sections()) {
    Entry entry;
    entry.name = section.name;
    const std::string* found = nullptr;
    for (const std::string& line : list.lines()) {
      const size_t dot = line.find('.');
      // The line must begin with exactly the section name and a dot, with a blank somewhere after
      // the dot. For section wind, "wind.wav 3" matches and gives the file "wind.wav", while
      // "windy.wav 3" and "wind.wav" do not match.
      if (dot == std::string::npos || line.compare(0, dot, entry.name) != 0 || dot != entry.name.size()) continue;
      if (line.find_first_of(kBlanks, dot) == std::string::npos) continue;
      found = &line;
      break;
    }
    if (!found) {
      a_log("aAmbientSoundSystem::CreateResLoadingLists(). Sound '%s' not exist!", entry.name.c_str());
      continue;
    }
    entry.file = found->substr(0, found->find_first_of(kBlanks, found->find('.')));
    // The file is queued only if the sound is not loaded in the ambient group and the file is not
    // already queued.
    if (!manager->IsSoundLoaded(entry.name, kGroup) && !manager->IsFileInTask(folder + entry.file))
      manager->AddFileToTask(folder, *found, kGroup, kGroup);

    auto value = [&](const char* key) -> const std::string* {
      for (const auto& [k, v] : section.pairs)
        if (k == key) return &v;
      return nullptr;
    };
    if (const std::string* v = value("volume")) entry.volume.Parse(*v);
    if (const std::string* v = value("pan")) entry.pan.Parse(*v);
    if (const std::string* v = value("pause")) entry.pause.Parse(*v);
    if (const std::string* v = value("delay")) entry.delay.Parse(*v);
    if (const std::string* v = value("loop")) entry.loop = a_atoi(v->c_str()) != 0;
    if (entry.loop) {
      if (const std::string* v = value("playtime")) entry.playtime.Parse(*v);
      if (const std::string* v = value("fade")) entry.fade = float(a_atof(v->c_str()));
    }
    m_entries.push_back(std::move(entry));
  }
  m_state = ListsCreated;
}

void aAmbientSoundSystem::CreateSounds() {
  if (m_state != ListsCreated) return;
  for (Entry& entry : m_entries) {
    aSound* managed = m_manager->GetSound(entry.name, kGroup);
    if (!managed) continue;
    entry.sound = std::make_unique<aSound>(*managed);
    // Each entry gets its own copy of the managed sound. Entries whose sound did not load stay
    // silent, but their timers still run.
    ++useCounts()[entry.file];
  }
  m_state = Stopped;
}

void aAmbientSoundSystem::Start() {
  if (m_state != Stopped) return;
  for (Entry& entry : m_entries) {
    if (entry.sound) entry.sound->Stop();
    entry.playing = false;
    entry.limit = entry.delay.Random();
    entry.timer = 0.0f;
  }
  m_state = Playing;
}

void aAmbientSoundSystem::Stop() {
  if (m_state != Playing) return;
  for (Entry& entry : m_entries) {
    if (entry.sound) entry.sound->Stop();
    entry.playing = false;
  }
  m_state = Stopped;
}

void aAmbientSoundSystem::Update(float dt) {
  if (m_state != Playing) return;
  for (Entry& e : m_entries) {
    e.timer += dt;
    if (!e.sound) continue;
    const float T = e.timer, L = e.limit, F = e.fade;
    if (!e.playing) {
      if (T >= L) {
        e.playing = true;
        e.currentVolume = e.volume.Random();
        e.sound->SetVolume(e.currentVolume);
        e.sound->SetPan(e.pan.Random());
        // A looped sound resets the timer so that it measures play time against playtime; a
        // one-shot sound simply waits until it ends.
        if (e.loop) {
          e.sound->Play(true, false);
          e.limit = e.playtime.Random();
          e.timer = 0.0f;
        } else {
          e.sound->Play(false, false);
        }
      }
    } else {
      const float V = e.currentVolume;
      // Looped sounds follow an envelope: fade in over F, hold until L + F, fade out until L + 2F,
      // then stop; a negative L holds the sound forever. With V 1, F 2 and L 10, T 1 and T 13 both
      // give 0.5, and T 14 stops the sound.
      if (e.loop) {
        if (L >= 0.0f && T >= L + 2.0f * F) e.sound->Stop();
        else if (T < F) e.sound->SetVolume(V * T / F);
        else if (L < 0.0f) e.sound->SetVolume(V);
        else if (T >= L + F) e.sound->SetVolume(V * (L + 2.0f * F - T) / F);
        else e.sound->SetVolume(V);
      }
      // Once the sound has stopped, whether it ended or the envelope stopped it, the entry waits a
      // random pause before it plays again.
      if (!e.sound->IsPlaying()) {
        e.playing = false;
        e.limit = e.pause.Random();
        e.timer = 0.0f;
      }
    }
  }
}

void aAmbientSoundSystem::Clear() {
  // Stopping first makes Stopped the only state that releases copies; right after
  // CreateResLoadingLists no copies exist yet.
  if (m_state == Playing) Stop();
  if (m_state == Stopped) {
    for (Entry& entry : m_entries) {
      if (!entry.sound) continue;
      entry.sound.reset();
      --useCounts()[entry.file];
    }
  }
  m_entries.clear();
  m_state = Empty;
}

void aAmbientSoundSystem::ReleaseUnusedSounds(aSoundManager* manager) {
  std::map<std::string, int>& counts = useCounts();
  for (auto it = counts.begin(); it != counts.end();) {
    if (it->second != 0) {
      ++it;
      continue;
    }
    // A file with no live copy is unloaded when a manager is given and is always dropped from the
    // map.
    if (manager) manager->Unload(it->first, kGroup);
    it = counts.erase(it);
  }
}

void aAmbientSoundSystem::SetGlobalVolume(float volume) {
  // All ambient sounds share one channel group, so this scales them together; nothing happens when
  // the group does not exist.
  if (aSound::aFmodMainChannelsGroup* group = aSound::GetChannelsGroup(kGroup)) group->SetVolume(volume);
}
