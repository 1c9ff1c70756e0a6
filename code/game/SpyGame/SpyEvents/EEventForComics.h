// "EventForComics": the current room is left and the comic ComicsName plays from "language:Comics/"
// with the music ComicsMusic (two parts split at its first ":" by the player's caller; kept as
// written). Values only; the investigation waits while the comic plays.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EEventForComics : public EventKind<EEventForComics> {
 public:
  static const char* GetClassStaticName() { return "EventForComics"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetComicsName() const { return m_comicsName; }
  const std::string& GetComicsMusic() const { return m_comicsMusic; }

 private:
  std::string m_comicsName;
  std::string m_comicsMusic;
};

}  // namespace SpyEvents
