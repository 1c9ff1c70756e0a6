// The sound system: sounds made from files in memory, 64 channels that play them, a tree of channel
// groups and the master sound group, mixed into one float-stereo output.
//
// Model
// - One System per program: create → init (64 channels) → close → release. init starts SDL's audio
//   subsystem and opens one float-stereo device; when no device opens it answers ErrOutputInit and the
//   caller may switch to OutputType::NoSound and init again: the silent output runs the same mixing,
//   unheard, on a clock (real time, advanced by update; by hand in tests, see useTestOutput).
// - Sound: a sample (decoded whole at creation; the bytes may go after) or a stream (decoded piece by
//   piece while it plays from the caller's bytes, which must stay valid until the sound is released;
//   one decoder per stream, so a stream plays on one channel at a time: playing it again restarts it).
//   Either keeps the file's own rate and channels (mono, or the first two): nothing is converted at
//   load. The mixer steps through a sound by speed × source rate / output rate frames per output
//   frame, between frames by linear interpolation, and gives mono to both sides. Lengths and
//   positions are in milliseconds of the file's own time. Released by Sound::release, which stops the
//   channels that play it.
// - Channel: a handle (slot and generation), copied freely. Channels start paused or not, loop or
//   not, and have volume, pan (-1 left .. 1 right), mute, pause and a priority (0 most important,
//   256 levels). A paused channel still "is playing". When a channel ends or is stopped its handle
//   answers ErrInvalidHandle; when every channel is busy the least important playing one (the oldest
//   among equals) is taken for a new sound and its old handle answers ErrChannelStolen.
// - ChannelGroup: a named node under the master channel group. A channel's volume is multiplied by
//   every group above it and by the master sound group; pause and mute of a group reach all channels
//   and groups below it; pitch multiplies down the tree and changes the playing speed. Groups are
//   made by createChannelGroup (a child of the master group) and moved with addGroup; release hands
//   the group's channels and children to the master group.
// - Threads: every call takes the system's one lock, and the device mixes under it, so any thread may
//   call in. Objects are freed by release only; a System released while sounds or groups live stays
//   allocated until the last of them is released.
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/allocator.h"

namespace plat::audio {

// Results of every call. The values 11, 36 and 62 are relied upon by callers.
enum Result : int {
  Ok = 0,
  ErrBadCommand = 3,         // not possible on this object (e.g. a second init)
  ErrChannelStolen = 11,     // the channel was taken for another sound
  ErrFileBad = 13,           // the data is empty, unreadable, or of an unsupported channel count or rate
  ErrInvalidHandle = 36,     // the channel has ended or was never played
  ErrInvalidParam = 37,      // a null pointer or a value out of range
  ErrInvalidPosition = 38,   // a position beyond the sound's end
  ErrMemory = 43,            // the decoded sound would not fit in memory
  ErrOutputInit = 62,        // the output device could not be opened
  ErrUninitialized = 79,     // the system has not been initialised
};
// The text of a result ("No errors.", ...); never null.
const char* errorString(Result result);

// Sound modes: bits of createSound and Channel::setMode.
enum : uint32_t {
  ModeLoopOff = 0x1,
  ModeLoopNormal = 0x2,
  ModeCreateStream = 0x80,
  ModeCreateSample = 0x100,
  ModeOpenMemory = 0x800,
  ModeAccurateTime = 0x4000,
};

enum class OutputType : int { AutoDetect = 0, NoSound = 4 };

// playSound's channel index: any free channel, or the channel of the handle given.
constexpr int ChannelFree = -1;
constexpr int ChannelReuse = -2;

constexpr int DefaultPriority = 128;

class System;
class Sound;
class ChannelGroup;
class Decoder;

class Channel {
 public:
  Channel() = default;
  // True for a handle that came from playSound (whether or not it still plays).
  bool valid() const { return m_system != nullptr; }

  // Every call answers ErrInvalidHandle for an ended or empty handle and ErrChannelStolen for a
  // channel taken by another sound, and then changes nothing; getters leave their output unchanged.
  Result isPlaying(bool* playing) const;
  Result stop();
  Result setPaused(bool paused);
  Result getPaused(bool* paused) const;
  Result setMute(bool mute);
  Result getMute(bool* mute) const;
  Result setVolume(float volume);  // clamped to 0..1
  Result getVolume(float* volume) const;
  Result setPan(float pan);  // clamped to -1..1
  Result getPan(float* pan) const;
  Result setPriority(int priority);  // ErrInvalidParam outside 0..256
  Result getPriority(int* priority) const;
  Result setMode(uint32_t mode);  // ModeLoopOff or ModeLoopNormal; other bits are ignored
  Result getMode(uint32_t* mode) const;
  // ErrInvalidPosition beyond the sound's length.
  Result setPosition(uint32_t ms);
  Result getPosition(uint32_t* ms) const;
  // Null moves the channel to the master channel group.
  Result setChannelGroup(ChannelGroup* group);
  Result getChannelGroup(ChannelGroup** group) const;
  Result getCurrentSound(Sound** sound) const;

  bool operator==(const Channel&) const = default;

 private:
  friend class System;
  Channel(System* system, int index, uint32_t generation) : m_system(system), m_index(index), m_generation(generation) {}
  System* m_system = nullptr;
  int m_index = -1;
  uint32_t m_generation = 0;
};

class ChannelGroup {
 public:
  // Stops every channel in this group and in the groups below it.
  Result stop();
  Result setPaused(bool paused);
  Result getPaused(bool* paused) const;
  Result setMute(bool mute);
  Result getMute(bool* mute) const;
  Result setVolume(float volume);  // clamped to 0..1
  Result getVolume(float* volume) const;
  Result setPitch(float pitch);  // ErrInvalidParam below 0.01 or above 100
  Result getPitch(float* pitch) const;
  // Makes group a child of this one (taking it from its old parent). ErrInvalidParam for null, for
  // this group itself or for a group above this one.
  Result addGroup(ChannelGroup* group);
  // Copies the name, cut to length - 1 bytes and terminated. ErrInvalidParam for a null buffer or a
  // length below 1.
  Result getName(char* name, int length) const;
  // Channels playing in this group itself (not those of its children).
  Result getNumChannels(int* count) const;
  Result getParent(ChannelGroup** parent) const;
  // Frees the group; ErrInvalidParam for the master group, which the system owns.
  Result release();

 private:
  friend class System;
  friend class Channel;
  ChannelGroup(System* system, std::string name) : m_system(system), m_name(std::move(name)) {}
  ~ChannelGroup() = default;

  System* m_system;
  std::string m_name;
  ChannelGroup* m_parent = nullptr;
  std::vector<ChannelGroup*> m_children;
  float m_volume = 1.0f;
  float m_pitch = 1.0f;
  bool m_paused = false;
  bool m_mute = false;
};

class SoundGroup {
 public:
  Result setVolume(float volume);  // clamped to 0..1
  Result getVolume(float* volume) const;

 private:
  friend class System;
  explicit SoundGroup(System* system) : m_system(system) {}
  System* m_system;
  float m_volume = 1.0f;
};

class Sound {
 public:
  // Stops every channel that plays it and frees it.
  Result release();
  Result getLength(uint32_t* ms) const;
  bool isStream() const { return m_stream; }

 private:
  friend class System;
  friend class Channel;
  friend struct std::default_delete<Sound>;
  explicit Sound(System* system);
  ~Sound();

  System* m_system;
  bool m_stream = false;
  int m_sourceRate = 0;
  int m_channels = 0;           // of each frame kept: 1 or 2
  uint64_t m_sourceFrames = 0;  // frames of the file at its own rate (a stream: as its header says)
  uint32_t m_lengthMs = 0;
  // Sample: every frame, interleaved.
  using SampleBuffer = std::vector<float, UninitializedAllocator<float>>;
  SampleBuffer m_pcm;
  // Stream: the decoder and the frames decoded and not yet passed (room for one piece and the frame
  // before it); the position of the next output frame in them, in 1/2^32 frames.
  std::unique_ptr<Decoder> m_decoder;
  std::vector<float> m_buffer;
  size_t m_bufferFrames = 0;
  uint64_t m_bufferPos = 0;
  bool m_decoderEnded = false;
  int m_streamSlot = -1;  // the channel that plays the stream, or -1
};

class System {
 public:
  static constexpr int OutputRate = 48000;  // the rate asked of the device and used by the silent output

  // A new system without output. ErrInvalidParam for a null out.
  static Result create(System** out);

  // Chooses the output for the next init; ErrBadCommand once initialised.
  Result setOutput(OutputType output);
  Result getOutput(OutputType* output) const;
  // Starts the output with maxChannels channels (1..4093); flags and extra are accepted and unused.
  // ErrOutputInit when the device cannot be opened (the system stays uninitialised), ErrBadCommand
  // when already initialised.
  Result init(int maxChannels, uint32_t flags, void* extra);
  // Advances the silent output by the real time since the last call (at most one second of it).
  Result update();
  // Stops every channel and closes the output; the system can be initialised again.
  Result close();
  // Closes and frees the system (see the model for objects still alive).
  Result release();

  // Makes a sound from length bytes at data (ModeOpenMemory; both required). ModeCreateStream keeps
  // the bytes for playing; otherwise the sound is decoded now. ErrFileBad for data that is not a
  // readable sound file (or a sample without frames), ErrMemory for a decoded sample of more than
  // 1 GiB, ErrUninitialized before init; *sound is null on failure.
  Result createSound(const void* data, uint32_t length, uint32_t mode, Sound** sound);
  Result createStream(const void* data, uint32_t length, uint32_t mode, Sound** sound);
  // Starts a sound on a channel (ChannelFree, ChannelReuse with *channel the handle to reuse, or a
  // channel index) at its start, in the master channel group, with default settings; *channel gets
  // the handle. ErrInvalidParam for a null sound or channel or a bad index, ErrUninitialized before
  // init.
  Result playSound(int index, Sound* sound, bool paused, Channel* channel);
  Result getMasterChannelGroup(ChannelGroup** group);
  Result getMasterSoundGroup(SoundGroup** group);
  // A new group named name (copied) under the master group. ErrInvalidParam for a null name or out.
  Result createChannelGroup(const char* name, ChannelGroup** group);
  Result getChannelsPlaying(int* count) const;
  // The sounds made and not yet released (samples and streams).
  size_t soundCount() const;

  // The output's rate in frames per second (the device's, or OutputRate on the silent output).
  int outputRate() const { return m_rate; }
  // Mixes frames of output into out (2 × frames floats, overwritten) and advances every channel; the
  // device calls it, the silent output calls it from its clock, benchmarks call it directly.
  void mix(float* out, size_t frames);
  // Silent output only: mixes ms milliseconds of output. ErrBadCommand on a device output.
  Result advanceSilentOutput(uint32_t ms);

  // Test hook: while on, no device opens (init answers ErrOutputInit) and the silent output's clock
  // moves only through advanceSilentOutput.
  static void useTestOutput(bool on);

 private:
  friend class Channel;
  friend class ChannelGroup;
  friend class SoundGroup;
  friend class Sound;

  struct Slot {
    Sound* sound = nullptr;
    uint32_t generation = 1;
    uint32_t stolenGeneration = 0;
    ChannelGroup* group = nullptr;
    float volume = 1.0f;
    float pan = 0.0f;
    int priority = DefaultPriority;
    bool paused = false;
    bool mute = false;
    bool loop = false;
    uint64_t cursor = 0;      // sample: the source frame, in 1/2^32 frames
    uint64_t played = 0;      // stream: source frames since the start of the pass, in 1/2^32 frames
    uint64_t startOrder = 0;  // when it started, to steal the oldest among equals
  };

  System();
  ~System();
  // The slot of a live handle, or null with the result why not.
  Slot* slotOf(const Channel& channel, Result* why);
  void freeSlot(int index);
  int takeSlot();
  void detachGroup(ChannelGroup* group);
  bool isBelow(const ChannelGroup* group, const ChannelGroup* ancestor) const;
  void stopGroupChannels(ChannelGroup* group);
  void shutdownOutput();
  // Mixing of one channel, moving step/2^32 source frames per output frame; false when it ended.
  bool mixSlot(Slot& slot, float* out, size_t frames, float gainL, float gainR, uint64_t step, bool audible);
  bool mixSample(Slot& slot, float* out, size_t frames, float gainL, float gainR, uint64_t step, bool audible);
  bool mixStream(Slot& slot, float* out, size_t frames, float gainL, float gainR, uint64_t step, bool audible);
  // Decodes the next piece of a stream into its buffer, after dropping the frames before the position
  // (a loop starts the file again); false when the file has ended.
  bool refillStream(Sound& sound, bool loop);
  bool resetStream(Sound& sound, uint64_t sourceFrame);
  void mixSilent(size_t frames);
  static void deviceCallback(void* user, uint8_t* stream, int bytes);

  mutable std::recursive_mutex m_lock;
  bool m_initialised = false;
  bool m_released = false;
  OutputType m_output = OutputType::AutoDetect;
  uint32_t m_device = 0;  // SDL audio device id, 0 on the silent output
  bool m_sdlAudio = false;
  int m_rate = OutputRate;
  std::vector<Slot> m_slots;
  uint64_t m_startCounter = 0;
  ChannelGroup* m_master = nullptr;
  SoundGroup m_masterSounds{this};
  std::vector<ChannelGroup*> m_groups;  // every group made, the master first
  size_t m_liveObjects = 0;             // sounds and groups not yet released
  uint64_t m_silentLastNs = 0;
  double m_silentCarry = 0.0;           // fractions of a frame the silent clock owes
};

}  // namespace plat::audio
