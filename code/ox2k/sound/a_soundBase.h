// The settings every sound keeps (groups, volume, pan, priority, loop) and the operations of a sound.
// The stored setters here touch no channel; aSound applies them to the channel that plays.
#pragma once
#include <cstdint>
#include <string>

class aChannelsGroup;

class aSoundBase {
 public:
  static constexpr size_t MaxSubGroupName = 128;

  aSoundBase() = default;
  virtual ~aSoundBase() = default;

  // Loads the file at the virtual path into the top-level channel group; false on failure (logged).
  virtual bool Load(const std::string& path, const std::string& group, bool stream) = 0;
  virtual void Unload() = 0;
  virtual bool IsLoaded() = 0;
  virtual void Play(bool loop, bool multiChannel) = 0;
  virtual bool IsPlaying() = 0;
  virtual void Stop() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool IsPaused() = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool IsMuted() = 0;
  virtual bool IsLooped() { return m_loop; }
  virtual void SetPan(float pan) { m_pan = pan; }
  virtual float GetPan() { return m_pan; }
  virtual void SetVolume(float volume) { m_volume = volume; }
  virtual float GetVolume() { return m_volume; }
  virtual void SetPriority(uint8_t priority) { m_priority = priority; }
  virtual uint8_t GetPriority() { return m_priority; }
  // Milliseconds; 0 when nothing is loaded.
  virtual uint32_t GetLength() = 0;
  virtual void SetPosition(uint32_t ms) = 0;
  // Milliseconds; 0 when nothing plays.
  virtual uint32_t GetPosition() = 0;
  // The sub-group inside the top-level group, cut to MaxSubGroupName characters.
  virtual void SetSoundGroup(const std::string& name) { m_subGroup = name.substr(0, MaxSubGroupName); }
  virtual std::string GetSoundGroup() { return m_subGroup; }
  virtual aChannelsGroup* GetSubGroup() = 0;

 protected:
  std::string m_groupName;  // top-level channel group, set by Load
  std::string m_subGroup;   // sub-group (the sound list's SoundGroup)
  float m_volume = 1.0f;
  float m_pan = 0.0f;
  uint8_t m_priority = 128;
  bool m_loop = false;
};
