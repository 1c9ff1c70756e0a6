// A player's profile: the player's own settings (three volumes, full screen, tips, the game mode) and
// whether the game has been completed. One process-wide current profile, named "Player" until the
// profiles file is read, is what every part of the game reads for these settings.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/core/a_serialize.h"

class Profile : public aSerialize::aClassVersion<Profile, 0> {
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

  // The defaults; with a template the flag and full screen are copied from it.
  explicit Profile(std::string profileName, const Profile* templ = nullptr) : name(std::move(profileName)) {
    if (templ) {
      flag = templ->flag;
      fullScreen = templ->fullScreen;
    }
  }

  // The current profile.
  static Profile& Current() {
    static Profile current("Player");
    return current;
  }
};
