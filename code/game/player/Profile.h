// A player's profile: the player's own settings (three volumes, full screen, tips, the game mode) and
// whether the game has been completed. One process-wide current profile, named "Player" until the
// profiles file is read, is what every part of the game reads for these settings. A profile's game
// progress lies in a save file named after it in the application's saved-games folder. Profiles are
// plain values: copies take every field. A profile is stored as an anonymous archive object: version, name,
// the three volumes, the value, then the flag, show tips, full screen, carefree and game completed as single
// bytes (show tips before full screen, unlike the fields). Version 1 adds the mode-lost mark as one more
// byte; a profile without the mark is written as version 0, the layout of every earlier file, and
// version 0 reads as unmarked. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ox2k/core/a_serialize.h"

class Profile : public aSerialize::aClassVersion<Profile, 1> {
 public:
  std::string name;
  float soundVolume = 1.0f;
  float musicVolume = 0.2f;
  float ambientVolume = 1.0f;
  int32_t value = 0;      // no behaviour attached; kept and stored
  uint8_t flag = 1;       // no behaviour attached; kept, stored and copied into new profiles
  bool fullScreen = true;
  bool showTips = true;
  bool carefree = false;  // the game mode: false Timed, true Carefree
  bool gameCompleted = false;
  // Made anew for a save kept after the profiles were lost: the mode that case was played in is not known,
  // and Play asks for it before the case goes on. Stored, so the question outlives a quit until answered.
  bool modeLost = false;

  // The defaults; with a template the flag and full screen are copied from it.
  explicit Profile(std::string profileName, const Profile* templ = nullptr) : name(std::move(profileName)) {
    if (templ) {
      flag = templ->flag;
      fullScreen = templ->fullScreen;
    }
  }

  // The profile's content in its own unit (see above). Throws the archive's errors; a version above 1 is
  // ErrBadData.
  void Serialize(aSerialize::aSerializeUnit& unit);

  // The saved-games folder of the application (none: no folder), then GetSaveFileBaseName.
  std::string GetSaveFileName() const;
  // The save file's name without its folder: the escaped name and ".save".
  std::string GetSaveFileBaseName() const;
  // The names, without their folder, of the files of the saved-games folder whose names end in ".save"
  // (in any case), in byte order. None when there is no application or the folder is missing; a folder
  // that cannot be read is logged as "Cannot list the saved games in <folder>: <reason>" and gives what
  // was listed before the error.
  static std::vector<std::string> ListSaveFiles();
  // Deletes the save file when it exists; false when there was none or it cannot be deleted.
  bool DeleteSaveFile() const;
  // The name as a file name: letters, digits and '_' stay; every other byte is "%" and its value in
  // "%2x", and each run of such bytes opens with "+" and closes with "+" before the next plain byte.
  static std::string EscapeName(const std::string& name);

  // The current profile.
  static Profile& Current() {
    static Profile current("Player");
    return current;
  }
};
