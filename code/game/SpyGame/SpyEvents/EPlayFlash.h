// "PlayFlash": the Flash player plays FlashFile with MusicName (split at its first ":" by the caller;
// kept as written). Values only; the investigation waits while the player shows.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EPlayFlash : public EventKind<EPlayFlash> {
 public:
  static const char* GetClassStaticName() { return "PlayFlash"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetFlashFile() const { return m_flashFile; }
  const std::string& GetMusicName() const { return m_musicName; }

 private:
  std::string m_flashFile;
  std::string m_musicName;
};

}  // namespace SpyEvents
