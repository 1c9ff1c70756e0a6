// The named sound manager: loads sounds from sound list files through the loading tasks of its base
// and keeps each under a key, the file name without its extension (plus ":" and the group when the
// group is not empty), ordered and found without regard to letter case. It owns the sounds; users
// copy the sound they get to play it on their own channel. The top-level channel group of a sound is
// the extra string of the task that loads it ("~SFX~" for the game's lists, "~Ambients~" for ambient
// sounds).
//
// A sound list line: a file name with its extension, at least one blank, then optionally a block in
// braces, e.g. click.ogg {Volume=0.5, StreamPlay=0, Priority=200, SoundGroup=Buttons}. Keys (exact):
// Volume (float, 1.0), StreamPlay (integer, non-zero streams), Priority (unsigned, low 8 bits, 128),
// SoundGroup (text, empty). Main thread only.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_baseManager.h"
#include "ox2k/core/a_logOnce.h"
#include "ox2k/util/a_caseless.h"

class aSound;

class aSoundManager : public aBaseManager {
 public:
  aSoundManager() = default;
  ~aSoundManager() override;

  // Deletes the sound of the line's (or file name's) key and gives true; false when it is not loaded.
  bool Unload(const std::string& entry, const std::string& group) override;
  // The line's file name; a line without a dot or without a blank after its first dot logs
  // "aSoundManager: Error in line: " with the line and gives an empty name.
  std::string GetFileName(const std::string& line) override;
  // Loads the line's sound under its key. A key already present logs
  // "aSoundManager. Sound with name \"%s\" already loaded!" and keeps the first; an unknown block key
  // logs "aSoundManager. Error in line: %s"; a sound that fails to load is not stored.
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;

  // Deletes every loaded sound; cannot fail.
  void UnloadAll();
  // The sound of the name (and group); null after "aSoundManager. Cannot find sound \"%s\"", logged the
  // first time that name and group are asked for.
  aSound* GetSound(const std::string& name, const std::string& group);
  // The same look-up without a log line.
  bool IsSoundLoaded(const std::string& name, const std::string& group) const;
  size_t GetSoundCount() const { return m_sounds.size(); }

  // The settings of a sound list line's block.
  struct Params {
    float volume = 1.0f;
    bool stream = false;
    uint8_t priority = 128;
    std::string soundGroup;
  };
  // Parses the block of a line; false when it held an unknown key (the line is then logged).
  static bool ParseParams(const std::string& line, Params& params);

 private:
  static std::string key(const std::string& name, const std::string& group);

  std::map<std::string, std::unique_ptr<aSound>, ox2k::CaselessLess> m_sounds;
  aLogOncePerName m_reportedMissing;  // a missing sound asked for again is not logged again
};
