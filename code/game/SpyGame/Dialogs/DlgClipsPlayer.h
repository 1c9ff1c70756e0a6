// The cut-scene clips player: a clip is a time-line animation of images, texts and sounds shown
// full-window over the game, optionally with an advanced animation that shrinks towards a corner as the
// clip runs, with music the clip switches at key frames and the running music ducked to a local
// volume. The scripted event "PlayClip" starts it and the investigation waits while it is visible.
//
// Model: the clip's name, its key frames from "clips:key_frames.ini" ([KeyFrames], key: the clip name;
// "seconds" or "seconds(music)" separated by commas and blanks), the next key frame, the music
// settings of the event and the advanced animation's name, delay and zoom.
// The clip engine is not part of the program yet: PlayClip logs the clip it cannot play and the
// player stays hidden, so the owner's wait ends at once.
// Failure: a key-frame entry with "(" but no ")" logs "%s. Error in line: %s." and keeps its time
// without music. Main thread only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "game/SpyGame/Dialogs/DialogBase.h"

class CDlgClipsPlayer : public CDialogBase {
 public:
  struct KeyFrame {
    float time = 0.0f;   // seconds of clip time
    std::string music;   // empty: no music change
  };

  // Reads the clip's key frames and the event's music settings, then plays the clip (see the model).
  void PlayClip(const std::string& clipName, const std::string& musicName, const std::string& musicGroup,
                float localMusicVolume, bool restoreMusicAtEnd);
  // The advanced animation shown with the next clip: its file, the delay before it plays and its zoom.
  void PlayAdvAnim(const std::string& file, float pauseBeforePlay, float zoom);
  // While visible: the clip's frame (no clip: hidden).
  void Update(float dt);
  // The clip and the animation are dropped; then hidden.
  void Hide() override;

  const std::string& GetClipName() const { return m_clipName; }
  const std::vector<KeyFrame>& GetKeyFrames() const { return m_keyFrames; }
  uint32_t GetNextKeyFrame() const { return m_nextKeyFrame; }
  float GetLocalMusicVolume() const { return m_localMusicVolume; }
  bool IsRestoreMusic() const { return m_restoreMusic; }
  const std::string& GetAnimFile() const { return m_animFile; }
  float GetAnimDelay() const { return m_animDelay; }
  float GetAnimZoom() const { return m_animZoom; }

  // The key frames of an entry list ("3.5, 10(music) 20"); a "(" without ")" is logged.
  static std::vector<KeyFrame> ParseKeyFrames(const std::string& value);

 private:
  void LoadKeyFrames(const std::string& clipName);

  std::string m_clipName;
  std::vector<KeyFrame> m_keyFrames;
  uint32_t m_nextKeyFrame = 0;
  std::string m_musicName;
  std::string m_musicGroup;
  float m_localMusicVolume = -1.0f;  // -1: the music volume is left alone
  bool m_restoreMusic = false;
  std::string m_animFile;            // empty: no animation
  float m_animStart = 0.0f;
  float m_animDelay = 0.0f;
  float m_animZoom = 1.0f;
};
