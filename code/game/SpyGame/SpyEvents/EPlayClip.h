// "PlayClip": the clips player plays ClipFile with MusicName (split at its first ":" by the caller;
// kept as written), after the advanced animation AnimFile when given. The last five keys are plain
// settings, read without mode. Values only; the investigation waits while the player shows.
#pragma once
#include <string>

#include "game/SpyGame/SpyEvents/EventKind.h"

namespace SpyEvents {

class EPlayClip : public EventKind<EPlayClip> {
 public:
  static const char* GetClassStaticName() { return "PlayClip"; }
  static const bool ms_registered;

  // The base keys, then the kind's own in the order below; nothing without owner.
  void ReadFromIniFile(const aOptionsFile& ini) override;

  const std::string& GetClipFile() const { return m_clipFile; }
  const std::string& GetMusicName() const { return m_musicName; }
  const std::string& GetAnimFile() const { return m_animFile; }
  // Seconds.
  float GetPauseBeforePlayAnim() const { return m_pauseBeforePlayAnim; }
  float GetAnimZoom() const { return m_animZoom; }
  // Negative: the music keeps its volume.
  float GetLocalMusicVolume() const { return m_localMusicVolume; }
  bool IsStopMusicAtStart() const { return m_stopMusicAtStart; }
  bool IsRestoreMusicAtEnd() const { return m_restoreMusicAtEnd; }

 private:
  std::string m_clipFile;
  std::string m_musicName;
  std::string m_animFile;
  float m_pauseBeforePlayAnim = 0.0f;
  float m_animZoom = 1.0f;
  float m_localMusicVolume = -1.0f;
  bool m_stopMusicAtStart = false;
  bool m_restoreMusicAtEnd = true;
};

}  // namespace SpyEvents
