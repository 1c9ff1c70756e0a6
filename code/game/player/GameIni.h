// The installation's settings from "home:Game.ini": display, language, start-up, a debug switch, saving
// and sound switches. One instance (aSingleton) lives inside the application object from its
// construction to process exit; Load reads the file once at start-up and nothing writes it.
// Sections: [Graphics] HiColor, VSync, ShowFPS, ScrWidth, ScrHeight; [Other] Language, SplashScrEnabled,
// FastStart, EnableCheatKeys, DisableSaves; [Sound] Ambient, Music. A missing section or key gives the
// default below, never a value read before.
#pragma once
#include <cstdint>
#include <string>

#include "ox2k/util/a_singleton.h"

class CGameIni : public aSingleton<CGameIni> {
 public:
  bool VSync = true;
  bool HiColor = true;
  bool ShowFPS = false;
  bool EnableCheatKeys = false;
  bool SplashScrEnabled = true;
  bool FastStart = false;
  bool DisableSaves = false;
  bool Ambient = true;
  bool Music = true;
  int32_t ScrWidth = 1024;
  int32_t ScrHeight = 768;
  std::string Language = "English";

  // Reads the file; a missing file leaves every field as it is.
  void Load(const std::string& path);
};
