/*
 * Fills the settings from the ini file section by section, and each Get call returns its default
 * when the key is absent.
 */
#include "game/player/GameIni.h"

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_optionsFile.h"

void CGameIni::Load(const std::string& path) {
  // A missing file returns before any field is touched.
  if (!file_exists(path)) return;
  aOptionsFile ini(path);
  // A missing section skips its block, so those fields keep their current values.
  if (ini.SetSection("Graphics")) {
    HiColor = ini.GetBool("HiColor", true);
    VSync = ini.GetBool("VSync", true);
    ShowFPS = ini.GetBool("ShowFPS", false);
    ScrWidth = ini.GetInt("ScrWidth", 1024);
    ScrHeight = ini.GetInt("ScrHeight", 768);
  }
  if (ini.SetSection("Other")) {
    Language = ini.GetString("Language", "English");
    SplashScrEnabled = ini.GetBool("SplashScrEnabled", true);
    FastStart = ini.GetBool("FastStart", false);
    EnableCheatKeys = ini.GetBool("EnableCheatKeys", false);
    DisableSaves = ini.GetBool("DisableSaves", false);
  }
  if (ini.SetSection("Sound")) {
    Ambient = ini.GetBool("Ambient", true);
    Music = ini.GetBool("Music", true);
  }
}
