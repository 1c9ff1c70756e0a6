// The background sounds of one place (a room, the main menu), from an ambient ini file.
//
// Model
// - One entry per ini section (named like the sound file without its extension), in file order; each
//   plays a private copy of the sound that the sound manager loaded under the group "~Ambients~".
//   An entry starts after a random delay with a random volume and pan, plays once or loops for a
//   random play time with a fade in and out, rests for a random pause and starts again.
// - Range set: a default and (low, high) pairs; a draw with no pairs gives the default, otherwise the
//   pair at a_rand() % count and then low + a_rand() × (high − low) / 32767.
// - State: 0 empty → 1 lists created (sounds queued) → 2 stopped (sounds created) → 3 playing → 2 by
//   Stop; Clear returns to 0 from 2 or 3. Each operation does nothing in any other state.
// - A use count per ambient file, shared by all systems, tells ReleaseUnusedSounds which loaded ambient
//   sounds no system holds a copy of any more.
// - Ini keys: volume, pan, pause, delay (lists of ranges, "low/high" or one number, split at commas and
//   blanks; items that do not begin with a number are skipped), loop (integer), and for loops only
//   playtime (list of ranges, -1 = no end) and fade (seconds). Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class aSound;
class aSoundManager;

class aAmbientSoundSystem {
 public:
  struct RangeSet {
    float def = 0.0f;
    std::vector<std::pair<float, float>> ranges;
    // A random value (see the model); draws a_rand twice when there are ranges, else not at all.
    float Random() const;
    // Replaces the ranges with those of a list value; a value without a readable item keeps them.
    void Parse(const std::string& value);
  };

  struct Entry {
    std::string name;
    std::string file;
    std::unique_ptr<aSound> sound;
    bool loop = false;
    RangeSet playtime{-1.0f, {}};
    RangeSet volume{1.0f, {}};
    RangeSet pan{0.0f, {}};
    RangeSet pause{0.0f, {}};
    RangeSet delay{0.0f, {}};
    float fade = 0.1f;
    bool playing = false;
    float limit = 0.0f;
    float timer = 0.0f;
    float currentVolume = 0.0f;
  };

  enum State { Empty = 0, ListsCreated = 1, Stopped = 2, Playing = 3 };

  aAmbientSoundSystem() = default;
  virtual ~aAmbientSoundSystem();
  aAmbientSoundSystem(const aAmbientSoundSystem&) = delete;
  aAmbientSoundSystem& operator=(const aAmbientSoundSystem&) = delete;

  // Reads the entries and queues their sounds with the manager (state 0 only). A section without a
  // line in the sound list logs "aAmbientSoundSystem::CreateResLoadingLists(). Sound '%s' not exist!"
  // and is dropped.
  void CreateResLoadingLists(const std::string& iniPath, const std::string& listPath, aSoundManager* manager);
  // Gives each entry a copy of its loaded sound (state 1 only); a missing sound is logged by the
  // manager and leaves the entry silent.
  void CreateSounds();
  void Start();
  void Stop();
  // Advances every entry by dt seconds (state 3 only).
  void Update(float dt);
  void Clear();

  // Unloads every ambient sound that no system holds a copy of.
  static void ReleaseUnusedSounds(aSoundManager* manager);
  // The volume of the channel group "~Ambients~", when it exists.
  static void SetGlobalVolume(float volume);
  // The use count of an ambient file (0 when it has none).
  static int GetUseCount(const std::string& file);

  int GetState() const { return m_state; }
  const std::vector<Entry>& GetEntries() const { return m_entries; }

 private:
  static std::map<std::string, int>& useCounts();

  int m_state = Empty;
  aSoundManager* m_manager = nullptr;
  std::vector<Entry> m_entries;
};
