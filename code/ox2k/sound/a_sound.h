// The engine's one sound object and the sound engine behind it.
//
// Model
// - aSound: a sound file read whole through the file layer (disk or archive) and handed to the sound
//   system as a decoded sample or as a stream, plus its settings and the channel of its latest Play.
//   Managers own one aSound per name; every user plays a copy: copies of a sample share the decoded
//   sound, copies of a stream share the file bytes and each own a stream (one decoder per copy).
// - aSound::ms_Engine: the one engine, constant-initialised without a system so that sounds made
//   during static initialisation can use it; the first aSound constructed starts it (Init). When no
//   output device opens it logs "aFModEngine. Initialization failed, forcing no sound!" and runs on the
//   silent output, where everything behaves the same without being heard.
// - Channel groups: aSound::ms_MainGroups maps a top-level name ("~SFX~", "~Ambients~", "~Music~",
//   "aTheoraVideoPlayer") to its group under the master channel group; each holds sub-groups by name
//   (a sound list's SoundGroup, "" by default). Every playing channel sits in a sub-group, so a top-level
//   group's volume, pause and mute reach all its sounds. A sub-group that its last channel leaves is
//   released; a later sound of that name makes a fresh one (volume 1).
// - Failures: every looked-at call of the sound system that fails logs
//   "aFModEngine: %s(). Error code: %d, %s" (operation, result, the system's text) and the operation
//   gives its default (false, 0, nothing).
// - Threads: the main thread; music tracks also from the music thread, under the music manager's lock.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_file.h"
#include "ox2k/sound/a_soundBase.h"
#include "ox2k/sound/a_soundEngine.h"
#include "platform/audio.h"

// Writes the sound system's failure line for an operation.
void aSound_logError(const char* operation, plat::audio::Result result);

class aSound : public aSoundBase {
 public:
  // The engine over the one sound system. Every operation except Update does nothing (or gives its
  // default) while there is no system.
  class aFModEngine : public aSoundEngine {
   public:
    constexpr aFModEngine() = default;
    // Closes and releases the system, logging failures.
    ~aFModEngine() override;
    // Creates and starts the system with 64 channels; see the model for the silent fallback. A failed
    // creation leaves no system (the next aSound tries again).
    void Init() override;
    void Update() override;
    // Master sound group volume; 0.0 without a system or when the group cannot be had.
    void SetMasterVolume(float volume) override;
    float GetMasterVolume() override;
    // Pause of the master channel group; false without a system or on failure.
    void SetGlobalPause(bool paused) override;
    bool GetGlobalPause() override;
    // Stops every channel.
    void Stop() override;
    plat::audio::System* GetSystem() const { return m_system; }

   private:
    plat::audio::System* m_system = nullptr;
  };

  // One channel group. Copies share the group, which is released with the last of them.
  class aFmodChannelsGroup : public aChannelsGroup {
   public:
    aFmodChannelsGroup() = default;
    // Getters give false, 0.0 (volume) or 1.0 (pitch) without a group or on failure.
    void Stop() override;
    void SetPaused(bool paused) override;
    bool GetPaused() override;
    void SetMute(bool mute) override;
    bool GetMute() override;
    void SetVolume(float volume) override;
    float GetVolume() override;
    void SetPitch(float pitch) override;
    float GetPitch() override;
    // Creates the group named name (a child of parent when given) unless it exists already; a failed
    // addGroup is logged.
    void CreateGroup(const std::string& name, plat::audio::ChannelGroup* parent);
    plat::audio::ChannelGroup* GetFModGroup() const { return m_group.get(); }

   private:
    struct Release {
      void operator()(plat::audio::ChannelGroup* group) const { group->release(); }
    };
    std::shared_ptr<plat::audio::ChannelGroup> m_group;
  };

  // A top-level group and its sub-groups by exact name.
  class aFmodMainChannelsGroup : public aFmodChannelsGroup {
   public:
    // The sub-group of that exact name, or null.
    aFmodChannelsGroup* GetGroup(const std::string& name);
    // Makes sure the sub-group exists, then moves the channel (when given and not already there) into
    // it; the sub-group it leaves is released when no channel is left in it.
    void MoveChannelToGroup(plat::audio::Channel channel, const std::string& name);

   private:
    std::map<std::string, aFmodChannelsGroup> m_subGroups;
  };

  // Holds one sound of the system; releasing it on destruction (a failure is logged).
  class aFModSample {
   public:
    explicit aFModSample(plat::audio::Sound* sound) : m_sound(sound) {}
    ~aFModSample();
    aFModSample(const aFModSample&) = delete;
    aFModSample& operator=(const aFModSample&) = delete;
    plat::audio::Sound* get() const { return m_sound; }

   private:
    plat::audio::Sound* m_sound;
  };

  // Defaults; starts the engine when it has no system yet.
  aSound();
  // A copy that plays on its own channel; a stream's copy opens its own stream from the shared bytes
  // (on failure logged under "aSound::aSound", and the copy is not loaded).
  aSound(const aSound& other);
  // Copies every field, the channel and the shared sound and bytes included.
  aSound& operator=(const aSound& other);
  // Stops the channel when it plays.
  ~aSound() override;

  // False without a system, for a missing or empty file or one the system cannot read (logged under
  // "aSound::Load"); the sound is then unloaded. A failed master-group query is logged and the sound
  // stays loaded without a group.
  bool Load(const std::string& path, const std::string& group, bool stream) override;
  void Unload() override;
  bool IsLoaded() override { return m_sample != nullptr; }
  // Stores the loop flag; plays nothing when unloaded; a failure is logged under "aSound::Play".
  // Multi-channel plays leave earlier channels playing; a stream always plays single-channel.
  void Play(bool loop, bool multiChannel) override;
  // A paused channel plays; a stolen or ended channel does not (without a log line).
  bool IsPlaying() override;
  void Stop() override;
  void SetPaused(bool paused) override;
  bool IsPaused() override;
  void SetMute(bool mute) override;
  bool IsMuted() override;
  void SetPan(float pan) override;
  void SetVolume(float volume) override;
  void SetPriority(uint8_t priority) override;
  uint32_t GetLength() override;
  void SetPosition(uint32_t ms) override;
  uint32_t GetPosition() override;
  void SetSoundGroup(const std::string& name) override;
  aFmodChannelsGroup* GetSubGroup() override;

  bool IsStream() const { return m_stream; }
  const std::string& GetChannelGroupName() const { return m_groupName; }

  // The top-level group of that exact name, or null before any sound has been loaded into it.
  static aFmodMainChannelsGroup* GetChannelsGroup(const std::string& name);

  static aFModEngine ms_Engine;
  static std::map<std::string, aFmodMainChannelsGroup> ms_MainGroups;

 private:
  bool createStreamFrom(const aFilePtr& file, plat::audio::Sound** sound);
  void moveToSubGroup(plat::audio::Channel channel);

  bool m_stream = false;
  std::shared_ptr<aFModSample> m_sample;
  aFilePtr m_fileData;  // streams only: the bytes the stream reads while it plays
  plat::audio::Channel m_channel;
};
