/*
 * Reads the PlayClip event's section: the base condition keys first, then the clip, music and
 * animation names through the mode-checked readers, then five playback settings straight from the
 * options file.
 */
#include "game/SpyGame/SpyEvents/EPlayClip.h"

#include "ox2k/core/a_optionsFile.h"

namespace SpyEvents {

const bool EPlayClip::ms_registered = EPlayClip::RegisterClass();

void EPlayClip::ReadFromIniFile(const aOptionsFile& ini) {
  CSpyEventBase::ReadFromIniFile(ini);
  // The base read already returns early without an owner. This check keeps the kind's own keys
  // unread as well, so every field keeps its initialiser.
  if (!m_owner) return;
  m_clipFile = ReadStringKey(ini, "ClipFile", ModeRequired, "");
  m_musicName = ReadStringKey(ini, "MusicName", ModeOptional, "");
  m_animFile = ReadStringKey(ini, "AnimFile", ModeOptional, "");
  m_pauseBeforePlayAnim = ini.GetFloat("PauseBeforePlayAnim", 0.0f);
  m_animZoom = ini.GetFloat("AnimZoom", 1.0f);
  m_localMusicVolume = ini.GetFloat("LocalMusicVolume", -1.0f);
  // Any nonzero integer counts as true. RestoreMusicAtEnd defaults to on when the key is absent,
  // StopMusicAtStart to off.
  m_stopMusicAtStart = ini.GetInt("StopMusicAtStart", 0) != 0;
  m_restoreMusicAtEnd = ini.GetInt("RestoreMusicAtEnd", 1) != 0;
}

}  // namespace SpyEvents
