// The engine's sound interfaces: the sound engine (one per program, aSound::ms_Engine) and a family of
// channels whose volume, pause, mute and pitch are set at once (aSound's channel groups). The
// implementations live in a_sound.h.
#pragma once

class aSoundEngine {
 public:
  constexpr aSoundEngine() = default;
  virtual ~aSoundEngine() = default;
  virtual void Init() = 0;
  virtual void Update() = 0;
  virtual void SetMasterVolume(float volume) = 0;
  virtual float GetMasterVolume() = 0;
  virtual void SetGlobalPause(bool paused) = 0;
  virtual bool GetGlobalPause() = 0;
  virtual void Stop() = 0;
};

class aChannelsGroup {
 public:
  virtual ~aChannelsGroup() = default;
  virtual void Stop() = 0;
  virtual void SetPaused(bool paused) = 0;
  virtual bool GetPaused() = 0;
  virtual void SetMute(bool mute) = 0;
  virtual bool GetMute() = 0;
  virtual void SetVolume(float volume) = 0;
  virtual float GetVolume() = 0;
  virtual void SetPitch(float pitch) = 0;
  virtual float GetPitch() = 0;
};
