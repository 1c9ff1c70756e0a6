/*
 * A software mixer sits behind handle objects. A System owns a fixed array of slots, each playing
 * one Sound through a tree of ChannelGroups, and a Channel is only an index plus a generation that
 * is checked against its slot on every call. A Sound is either a fully decoded sample or a stream
 * that refills a small buffer from its own decoder, so a stream plays on one slot at a time.
 * Mixing runs in the SDL device callback or, for the silent output, from update and
 * advanceSilentOutput, and every entry point takes the one recursive mutex. Sounds and non-master
 * groups count as live objects, so releasing the System defers its deletion until the last of them
 * is released.
 */
#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/audio_decoder.h"

namespace plat::audio {
namespace {

// Set by useTestOutput. While it is on, init refuses any real output and update does not advance
// the silent mixer, so time moves only through advanceSilentOutput.
std::atomic<bool> g_testOutput{false};

constexpr size_t kBytesPerFrame = 2 * sizeof(float);  // of the output
constexpr size_t kDecodeChunk = 1024;                  // frames decoded at a time
constexpr size_t kMaxSampleBytes = size_t(1) << 30;   // decoded samples larger than this are refused
constexpr size_t kReserveBytes = size_t(64) << 20;    // what a header's frame count may reserve at most
constexpr size_t kSilentChunk = 1024;
constexpr int kFractionBits = 32;  // positions and steps are fixed-point frames
// One whole frame: the upper 32 bits of a position index a source frame and the lower 32 bits hold
// the fraction toward the next frame.
constexpr uint64_t kOneFrame = uint64_t(1) << kFractionBits;
constexpr float kFractionScale = 1.0f / float(kOneFrame);

uint64_t steadyNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Source frames per output frame in fixed point, rounded up so that positions never fall behind.
uint64_t stepFor(float speed, int sourceRate, int outputRate) {
  // ceil keeps an exact ratio exact. Equal rates at speed 1 give exactly kOneFrame, which lets
  // mixFrom take the straight path, and 22050 into 44100 gives 2^31. The clamp keeps the step at
  // least 1 and at most 2^52, where doubles still hold integers exactly.
  const double step = std::ceil(double(speed) * sourceRate / outputRate * double(kOneFrame));
  return uint64_t(std::clamp(step, 1.0, double(uint64_t(1) << 52)));
}

// A position of ms milliseconds at rate frames per second, in fixed point.
uint64_t positionAt(uint32_t ms, int rate) {
  const uint64_t scaled = uint64_t(ms) * uint64_t(rate);
  // Whole frames and the remainder are shifted separately, so ms * rate is never shifted left by
  // 32 bits. For example, 1 ms at 22050 gives 22 frames plus 50/1000 of a frame in the fraction.
  return (scaled / 1000u) << kFractionBits | ((scaled % 1000u) << kFractionBits) / 1000u;
}

// Milliseconds of a fixed-point position at rate frames per second (truncated, at most UINT32_MAX).
uint32_t msAt(uint64_t position, int rate) {
  const double ms = double(position) / double(kOneFrame) * 1000.0 / rate;
  return uint32_t(std::min(ms, double(UINT32_MAX)));
}

// One output frame between source frames a and b (Channels floats each) at fraction f.
template <int Channels>
inline void mixFrame(const float* a, const float* b, float f, float* out, float gainL, float gainR) {
  if constexpr (Channels == 1) {
    // Mono is sent to both sides, each with its own gain.
    const float v = a[0] + (b[0] - a[0]) * f;
    out[0] += v * gainL;
    out[1] += v * gainR;
  } else {
    out[0] += (a[0] + (b[0] - a[0]) * f) * gainL;
    out[1] += (a[1] + (b[1] - a[1]) * f) * gainR;
  }
}

// Mixes output frames from src (frames of Channels floats) from the fixed-point position pos, moving
// step per frame, for as long as the frame after the position lies below limit; gives the frames mixed
// and leaves pos after them.
template <int Channels, bool Audible>
size_t mixRun(const float* src, uint64_t limit, uint64_t& pos, uint64_t step, float* out, size_t frames, float gainL,
              float gainR) {
  // Interpolation reads frame a and frame a + 1, so the last usable position lies before frame
  // limit - 1. Fewer than two frames leave nothing to interpolate.
  if (limit < 2) return 0;
  const uint64_t end = (limit - 1) << kFractionBits;
  if (pos >= end) return 0;
  // n counts the steps that keep pos below end. For example, pos 0, end 3 * 2^32 and step 2^31
  // give 6 frames: 0, 0.5 and so on up to 2.5.
  const size_t n = size_t(std::min<uint64_t>(frames, (end - pos + step - 1) / step));
  if constexpr (!Audible) {
    // Inaudible channels only move their position, so they stay where they would have been had
    // they played.
    pos += uint64_t(n) * step;
  } else {
    uint64_t p = pos;
    for (size_t k = 0; k < n; ++k, p += step) {
      const float* a = src + size_t(p >> kFractionBits) * Channels;
      // The low 32 bits of p are the fraction, scaled to the range 0..1 for interpolation.
      mixFrame<Channels>(a, a + Channels, float(uint32_t(p)) * kFractionScale, out + 2 * k, gainL, gainR);
    }
    pos = p;
  }
  return n;
}

// The same at the source's own speed from a whole frame: frames are added as they are, up to limit.
template <int Channels>
size_t mixStraight(const float* src, uint64_t limit, uint64_t& pos, float* out, size_t frames, float gainL,
                   float gainR) {
  const uint64_t first = pos >> kFractionBits;
  if (first >= limit) return 0;
  // No following frame is read here, so the last frame is usable, unlike in mixRun.
  const size_t n = size_t(std::min<uint64_t>(frames, limit - first));
  const float* s = src + size_t(first) * Channels;
  for (size_t k = 0; k < n; ++k, s += Channels) {
    if constexpr (Channels == 1) {
      out[2 * k] += s[0] * gainL;
      out[2 * k + 1] += s[0] * gainR;
    } else {
      out[2 * k] += s[0] * gainL;
      out[2 * k + 1] += s[1] * gainR;
    }
  }
  pos += uint64_t(n) << kFractionBits;
  return n;
}

// Mixes from src as far as limit allows: straight when the step is one frame and the position whole,
// else interpolated.
template <int Channels>
size_t mixFrom(const float* src, uint64_t limit, uint64_t& pos, uint64_t step, float* out, size_t frames, float gainL,
               float gainR, bool audible) {
  if (!audible) return mixRun<Channels, false>(src, limit, pos, step, out, frames, gainL, gainR);
  // A step of exactly one frame from a whole position lands only on whole frames, where
  // interpolation would add nothing.
  if (step == kOneFrame && uint32_t(pos) == 0) return mixStraight<Channels>(src, limit, pos, out, frames, gainL, gainR);
  return mixRun<Channels, true>(src, limit, pos, step, out, frames, gainL, gainR);
}

// Every channel count other than 1 is mixed as stereo.
size_t mixFrom(int channels, const float* src, uint64_t limit, uint64_t& pos, uint64_t step, float* out,
               size_t frames, float gainL, float gainR, bool audible) {
  return channels == 1 ? mixFrom<1>(src, limit, pos, step, out, frames, gainL, gainR, audible)
                       : mixFrom<2>(src, limit, pos, step, out, frames, gainL, gainR, audible);
}

// One output frame between the frames a and b at the position's fraction.
void mixBetween(int channels, const float* a, const float* b, uint64_t pos, float* out, float gainL, float gainR) {
  const float f = float(uint32_t(pos)) * kFractionScale;
  if (channels == 1) mixFrame<1>(a, b, f, out, gainL, gainR);
  else mixFrame<2>(a, b, f, out, gainL, gainR);
}

}  // namespace

const char* errorString(Result result) {
  switch (result) {
    case Ok: return "No errors.";
    case ErrBadCommand: return "Tried to call a function on an object that is not allowed this operation.";
    case ErrChannelStolen: return "The specified channel has been reused to play another sound.";
    case ErrFileBad: return "Error loading file.";
    case ErrInvalidHandle: return "An invalid object handle was used.";
    case ErrInvalidParam: return "An invalid parameter was passed to this function.";
    case ErrInvalidPosition: return "An invalid seek position was passed to this function.";
    case ErrMemory: return "Not enough memory or resources.";
    case ErrOutputInit: return "Error initializing output device.";
    case ErrUninitialized: return "This command failed because System::init was not called.";
  }
  return "Unknown error.";
}

// ---------------------------------------------------------------------------------------------------
// Sound

Sound::Sound(System* system) : m_system(system) {}

Sound::~Sound() = default;

// Every slot still playing this sound is freed before the delete, so no later mix reaches it. The
// System itself is deleted only after the lock is released, because its mutex is the one held
// here.
Result Sound::release() {
  System* system = m_system;
  bool freeSystem = false;
  {
    std::lock_guard<std::recursive_mutex> lock(system->m_lock);
    for (size_t i = 0; i < system->m_slots.size(); ++i)
      if (system->m_slots[i].sound == this) system->freeSlot(int(i));
    delete this;
    // A released System waits for its last sound or group, and the release that brings the count
    // to zero deletes it.
    freeSystem = --system->m_liveObjects == 0 && system->m_released;
  }
  if (freeSystem) delete system;
  return Ok;
}

Result Sound::getLength(uint32_t* ms) const {
  if (!ms) return ErrInvalidParam;
  *ms = m_lengthMs;
  return Ok;
}

// ---------------------------------------------------------------------------------------------------
// Channel

#define CHANNEL_SLOT(slot)                                   \
  if (!m_system) return ErrInvalidHandle;                    \
  std::lock_guard<std::recursive_mutex> lock(m_system->m_lock); \
  Result why = Ok;                                           \
  System::Slot* slot = m_system->slotOf(*this, &why);        \
  if (!slot) return why

// A channel counts as playing exactly while its handle still resolves to its slot. A stopped,
// finished or stolen slot makes the CHANNEL_SLOT check return that error instead.
Result Channel::isPlaying(bool* playing) const {
  if (!playing) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *playing = true;
  return Ok;
}

Result Channel::stop() {
  CHANNEL_SLOT(slot);
  // freeSlot raises the slot's generation, which invalidates this handle and every copy of it.
  m_system->freeSlot(m_index);
  return Ok;
}

Result Channel::setPaused(bool paused) {
  CHANNEL_SLOT(slot);
  slot->paused = paused;
  return Ok;
}

Result Channel::getPaused(bool* paused) const {
  if (!paused) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *paused = slot->paused;
  return Ok;
}

Result Channel::setMute(bool mute) {
  CHANNEL_SLOT(slot);
  slot->mute = mute;
  return Ok;
}

Result Channel::getMute(bool* mute) const {
  if (!mute) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *mute = slot->mute;
  return Ok;
}

Result Channel::setVolume(float volume) {
  CHANNEL_SLOT(slot);
  // NaN becomes silence; every other value is clamped to 0..1.
  slot->volume = std::isnan(volume) ? 0.0f : clampf(volume, 0.0f, 1.0f);
  return Ok;
}

Result Channel::getVolume(float* volume) const {
  if (!volume) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *volume = slot->volume;
  return Ok;
}

Result Channel::setPan(float pan) {
  CHANNEL_SLOT(slot);
  slot->pan = std::isnan(pan) ? 0.0f : clampf(pan, -1.0f, 1.0f);
  return Ok;
}

Result Channel::getPan(float* pan) const {
  if (!pan) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *pan = slot->pan;
  return Ok;
}

Result Channel::setPriority(int priority) {
  // takeSlot steals the slot with the highest number first, so larger values are less important.
  if (priority < 0 || priority > 256) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  slot->priority = priority;
  return Ok;
}

Result Channel::getPriority(int* priority) const {
  if (!priority) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *priority = slot->priority;
  return Ok;
}

Result Channel::setMode(uint32_t mode) {
  CHANNEL_SLOT(slot);
  // Loop-normal wins when both bits are set, and a mode with neither bit leaves looping as it was.
  if (mode & ModeLoopNormal) slot->loop = true;
  else if (mode & ModeLoopOff) slot->loop = false;
  return Ok;
}

Result Channel::getMode(uint32_t* mode) const {
  if (!mode) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *mode = (slot->loop ? ModeLoopNormal : ModeLoopOff) | (slot->sound->m_stream ? ModeCreateStream : ModeCreateSample) |
          ModeOpenMemory | ModeAccurateTime;
  return Ok;
}

Result Channel::setPosition(uint32_t ms) {
  CHANNEL_SLOT(slot);
  Sound& sound = *slot->sound;
  // A stream with a frame count of zero accepts any position, and the decoder's seek then judges
  // it.
  if (ms > sound.m_lengthMs && !(sound.m_stream && sound.m_sourceFrames == 0)) return ErrInvalidPosition;
  const uint64_t position = positionAt(ms, sound.m_sourceRate);
  if (!sound.m_stream) {
    // A sample position is clamped to its end, so the next mix finishes the channel or wraps it.
    slot->cursor = std::min(position, sound.m_sourceFrames << kFractionBits);
    return Ok;
  }
  // The decoder seeks to the whole frame and the emptied buffer keeps the fraction. played carries
  // the full position that getPosition reports.
  if (!m_system->resetStream(sound, position >> kFractionBits)) return ErrInvalidPosition;
  sound.m_bufferPos = position & (kOneFrame - 1);  // between the frame sought and the next
  slot->played = position;
  return Ok;
}

Result Channel::getPosition(uint32_t* ms) const {
  if (!ms) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  const Sound& sound = *slot->sound;
  // Samples read the slot's cursor. Streams read played, because their buffer position counts from
  // the start of the decoded buffer rather than the file.
  if (!sound.m_stream) {
    *ms = msAt(slot->cursor, sound.m_sourceRate);
    return Ok;
  }
  *ms = msAt(slot->played, sound.m_sourceRate);
  return Ok;
}

Result Channel::setChannelGroup(ChannelGroup* group) {
  if (group && group->m_system != m_system) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  // A null group sends the channel back to the master.
  slot->group = group ? group : m_system->m_master;
  return Ok;
}

Result Channel::getChannelGroup(ChannelGroup** group) const {
  if (!group) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *group = slot->group;
  return Ok;
}

Result Channel::getCurrentSound(Sound** sound) const {
  if (!sound) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *sound = slot->sound;
  return Ok;
}

#undef CHANNEL_SLOT

// ---------------------------------------------------------------------------------------------------
// Channel groups

#define GROUP_LOCK() std::lock_guard<std::recursive_mutex> lock(m_system->m_lock)

Result ChannelGroup::stop() {
  GROUP_LOCK();
  m_system->stopGroupChannels(this);
  return Ok;
}

Result ChannelGroup::setPaused(bool paused) {
  GROUP_LOCK();
  m_paused = paused;
  return Ok;
}

Result ChannelGroup::getPaused(bool* paused) const {
  if (!paused) return ErrInvalidParam;
  GROUP_LOCK();
  *paused = m_paused;
  return Ok;
}

Result ChannelGroup::setMute(bool mute) {
  GROUP_LOCK();
  m_mute = mute;
  return Ok;
}

Result ChannelGroup::getMute(bool* mute) const {
  if (!mute) return ErrInvalidParam;
  GROUP_LOCK();
  *mute = m_mute;
  return Ok;
}

Result ChannelGroup::setVolume(float volume) {
  GROUP_LOCK();
  m_volume = std::isnan(volume) ? 0.0f : clampf(volume, 0.0f, 1.0f);
  return Ok;
}

Result ChannelGroup::getVolume(float* volume) const {
  if (!volume) return ErrInvalidParam;
  GROUP_LOCK();
  *volume = m_volume;
  return Ok;
}

Result ChannelGroup::setPitch(float pitch) {
  // The negated range test also rejects NaN.
  if (!(pitch >= 0.01f && pitch <= 100.0f)) return ErrInvalidParam;
  GROUP_LOCK();
  m_pitch = pitch;
  return Ok;
}

Result ChannelGroup::getPitch(float* pitch) const {
  if (!pitch) return ErrInvalidParam;
  GROUP_LOCK();
  *pitch = m_pitch;
  return Ok;
}

Result ChannelGroup::addGroup(ChannelGroup* group) {
  if (!group || group == this || group->m_system != m_system) return ErrInvalidParam;
  GROUP_LOCK();
  // Refuses a group that already lies above this one, which would close a cycle in the tree.
  if (m_system->isBelow(this, group)) return ErrInvalidParam;
  // The group leaves its old parent's list first, so it sits in only one children list.
  m_system->detachGroup(group);
  group->m_parent = this;
  m_children.push_back(group);
  return Ok;
}

Result ChannelGroup::getName(char* name, int length) const {
  if (!name || length < 1) return ErrInvalidParam;
  GROUP_LOCK();
  // Copies at most length - 1 characters and always terminates, so a length of 1 gives an empty
  // string.
  const size_t n = std::min(m_name.size(), size_t(length - 1));
  m_name.copy(name, n);
  name[n] = '\0';
  return Ok;
}

Result ChannelGroup::getNumChannels(int* count) const {
  if (!count) return ErrInvalidParam;
  GROUP_LOCK();
  int n = 0;
  // Counts only the slots directly in this group, not those in its child groups.
  for (const System::Slot& slot : m_system->m_slots)
    if (slot.sound && slot.group == this) ++n;
  *count = n;
  return Ok;
}

Result ChannelGroup::getParent(ChannelGroup** parent) const {
  if (!parent) return ErrInvalidParam;
  GROUP_LOCK();
  *parent = m_parent;
  return Ok;
}

Result ChannelGroup::release() {
  System* system = m_system;
  // The master lives as long as the System, whose destructor deletes it.
  if (this == system->m_master) return ErrInvalidParam;
  bool freeSystem = false;
  {
    std::lock_guard<std::recursive_mutex> lock(system->m_lock);
    ChannelGroup* master = system->m_master;
    // This group's channels and child groups move to the master rather than to this group's
    // parent.
    for (System::Slot& slot : system->m_slots)
      if (slot.sound && slot.group == this) slot.group = master;
    for (ChannelGroup* child : m_children) {
      child->m_parent = master;
      master->m_children.push_back(child);
    }
    m_children.clear();
    system->detachGroup(this);
    system->m_groups.erase(std::find(system->m_groups.begin(), system->m_groups.end(), this));
    delete this;
    freeSystem = --system->m_liveObjects == 0 && system->m_released;
  }
  if (freeSystem) delete system;
  return Ok;
}

Result SoundGroup::setVolume(float volume) {
  GROUP_LOCK();
  m_volume = std::isnan(volume) ? 0.0f : clampf(volume, 0.0f, 1.0f);
  return Ok;
}

Result SoundGroup::getVolume(float* volume) const {
  if (!volume) return ErrInvalidParam;
  GROUP_LOCK();
  *volume = m_volume;
  return Ok;
}

#undef GROUP_LOCK

// ---------------------------------------------------------------------------------------------------
// System

System::System() {
  // The master is in m_groups so the destructor deletes it, but it is not counted as a live
  // object.
  m_master = new ChannelGroup(this, "master");
  m_groups.push_back(m_master);
}

System::~System() {
  for (ChannelGroup* group : m_groups) delete group;
}

Result System::create(System** out) {
  if (!out) return ErrInvalidParam;
  *out = new System();
  return Ok;
}

void System::useTestOutput(bool on) { g_testOutput = on; }

Result System::setOutput(OutputType output) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (m_initialised) return ErrBadCommand;
  m_output = output;
  return Ok;
}

Result System::getOutput(OutputType* output) const {
  if (!output) return ErrInvalidParam;
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  *output = m_output;
  return Ok;
}

Result System::init(int maxChannels, uint32_t flags, void* extra) {
  if (maxChannels < 1 || maxChannels > 4093) return ErrInvalidParam;
  uint32_t device = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (m_initialised) return ErrBadCommand;
    // The silent output mixes on the caller's clock; stamping the time here makes the first update
    // mix only the time since init.
    if (m_output == OutputType::NoSound) {
      m_rate = OutputRate;
      m_silentLastNs = steadyNs();
      m_silentCarry = 0.0;
    } else {
      // With test output on, only the silent output can start.
      if (g_testOutput) return ErrOutputInit;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return ErrOutputInit;
      SDL_AudioSpec want{}, have{};
      want.freq = OutputRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = &System::deviceCallback;
      want.userdata = this;
      // SDL may choose another frequency. have.freq becomes the mixing rate, and stepFor adapts
      // each sound to it.
      device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
      if (device == 0 || have.freq <= 0) {
        if (device) SDL_CloseAudioDevice(device);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return ErrOutputInit;
      }
      m_sdlAudio = true;
      m_device = device;
      m_rate = have.freq;
    }
    // Every slot starts empty, and maxChannels bounds the index of every handle from here on.
    m_slots.assign(size_t(maxChannels), Slot{});
    m_initialised = true;
  }
  // Outside the lock: the device's thread takes it in the callback.
  if (device) SDL_PauseAudioDevice(device, 0);
  return Ok;
}

void System::shutdownOutput() {
  uint32_t device = 0;
  bool sdlAudio = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Freeing every playing channel also detaches each stream from its slot.
    for (size_t i = 0; i < m_slots.size(); ++i)
      if (m_slots[i].sound) freeSlot(int(i));
    m_initialised = false;
    device = m_device;
    sdlAudio = m_sdlAudio;
    m_device = 0;
    m_sdlAudio = false;
  }
  // Closing waits for the device's thread, which may be waiting for the lock: never close under it.
  if (device) SDL_CloseAudioDevice(device);
  if (sdlAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Result System::close() {
  shutdownOutput();
  return Ok;
}

// The output closes first. Deletion waits until every sound and non-master group has also been
// released.
Result System::release() {
  shutdownOutput();
  bool freeNow = false;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    m_released = true;
    freeNow = m_liveObjects == 0;
  }
  if (freeNow) delete this;
  return Ok;
}

Result System::update() {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_initialised) return ErrUninitialized;
  // SDL's callback mixes on its own thread, and test output advances only through
  // advanceSilentOutput.
  if (m_device || g_testOutput) return Ok;
  // The silent output keeps real time.
  const uint64_t now = steadyNs();
  // At most one second is mixed per call, so a long stall does not mix a backlog. Leftover
  // fractions carry over: at a rate of 48000, 10.01 ms gives 480 frames with 0.48 carried.
  const uint64_t elapsed = std::min<uint64_t>(now - m_silentLastNs, 1000000000ull);
  m_silentLastNs = now;
  m_silentCarry += double(elapsed) * m_rate / 1e9;
  const size_t frames = size_t(m_silentCarry);
  m_silentCarry -= double(frames);
  mixSilent(frames);
  return Ok;
}

Result System::advanceSilentOutput(uint32_t ms) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_initialised) return ErrUninitialized;
  if (m_device) return ErrBadCommand;
  // The frame count is truncated and not carried, so 1 ms at 22050 mixes 22 frames and drops the
  // 0.05.
  mixSilent(size_t(uint64_t(ms) * uint64_t(m_rate) / 1000u));
  return Ok;
}

void System::mixSilent(size_t frames) {
  // The mixed frames land in a buffer that is thrown away. The mix still advances positions, ends
  // sounds and frees their slots, in chunks of kSilentChunk frames.
  std::vector<float> sink(kSilentChunk * 2);
  for (size_t done = 0; done < frames;) {
    const size_t n = std::min(kSilentChunk, frames - done);
    mix(sink.data(), n);
    done += n;
  }
}

Result System::createStream(const void* data, uint32_t length, uint32_t mode, Sound** sound) {
  return createSound(data, length, mode | ModeCreateStream, sound);
}

Result System::createSound(const void* data, uint32_t length, uint32_t mode, Sound** sound) {
  if (!sound) return ErrInvalidParam;
  *sound = nullptr;
  if (!data || !(mode & ModeOpenMemory)) return ErrInvalidParam;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    // Checking here first keeps a closed System from decoding for nothing; the check runs again
    // before the sound is handed out.
    if (!m_initialised) return ErrUninitialized;
  }
  // Decoding runs outside the lock, so the device goes on mixing meanwhile.
  std::unique_ptr<Decoder> decoder = Decoder::open(static_cast<const uint8_t*>(data), length);
  if (!decoder) return ErrFileBad;
  std::unique_ptr<Sound> s(new Sound(this));
  s->m_sourceRate = decoder->rate();
  s->m_channels = decoder->outputChannels();
  const size_t channels = size_t(s->m_channels);
  if (mode & ModeCreateStream) {
    s->m_stream = true;
    s->m_sourceFrames = decoder->frames();
    s->m_decoder = std::move(decoder);
    // Holds one frame kept from the previous buffer plus a full chunk of kDecodeChunk newly
    // decoded frames.
    s->m_buffer.resize((kDecodeChunk + 1) * channels);
  } else {
    // Decode everything, straight into the sample while it has room. The header's frame count may lie:
    // it only sizes the first allocation, and only up to a bound; past it the frames come through a
    // piece of our own, which tells the end of the file without growing the sample for nothing.
    Sound::SampleBuffer pcm;
    // The reserve follows the header's frame count but is capped at kReserveBytes. A header
    // claiming a billion stereo frames reserves only 8388608 frames, which is 16777216 floats.
    pcm.reserve(size_t(std::min<uint64_t>(decoder->frames(), kReserveBytes / sizeof(float) / channels)) * channels);
    float piece[kDecodeChunk * 2];
    for (;;) {
      const size_t used = pcm.size();
      // Room is what the current capacity still holds, never past kMaxSampleBytes, so the resize
      // into it does not reallocate.
      const size_t room = std::min(pcm.capacity() - used, kMaxSampleBytes / sizeof(float) - used) / channels;
      size_t n = 0;
      if (room > 0) {
        pcm.resize(used + room * channels);
        n = decoder->read(pcm.data() + used, room);
        // Shrinks back to the frames actually read.
        pcm.resize(used + n * channels);
      } else {
        n = decoder->read(piece, kDecodeChunk);
        // Past the bound the file is still read to its end, and a piece that would exceed
        // kMaxSampleBytes fails the whole sound.
        if ((used + n * channels) * sizeof(float) > kMaxSampleBytes) return ErrMemory;
        // insert grows capacity by the vector's own policy, which gives the next turns room to
        // decode straight into the sample again.
        pcm.insert(pcm.end(), piece, piece + n * channels);
      }
      if (n == 0) break;
    }
    if (pcm.empty()) return ErrFileBad;
    // Spare capacity larger than an eighth of the data is released. With 100 floats, a capacity of
    // 112 stays and a capacity of 113 is shrunk.
    if (pcm.capacity() - pcm.size() > pcm.size() / 8) pcm.shrink_to_fit();
    s->m_sourceFrames = pcm.size() / channels;
    s->m_pcm = std::move(pcm);
  }
  // Length truncates to whole milliseconds, so 22051 frames at 22050 give 1000 ms.
  s->m_lengthMs = uint32_t(std::min<uint64_t>(s->m_sourceFrames * 1000u / uint64_t(s->m_sourceRate), UINT32_MAX));
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // The output may have been closed meanwhile.
  if (!m_initialised) return ErrUninitialized;
  *sound = s.release();
  // The sound counts toward the deferred deletion of the System until Sound::release.
  ++m_liveObjects;
  return Ok;
}

// A free slot is taken first; a slot is stolen only when all of them are busy.
int System::takeSlot() {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (!m_slots[i].sound) return int(i);
  // All busy: the least important channel, the oldest among equals, goes to the new sound.
  int victim = 0;
  for (size_t i = 1; i < m_slots.size(); ++i) {
    const Slot& a = m_slots[i];
    const Slot& b = m_slots[size_t(victim)];
    // The higher priority number loses, and among equals the lower startOrder loses, which is the
    // channel started earliest.
    if (a.priority > b.priority || (a.priority == b.priority && a.startOrder < b.startOrder)) victim = int(i);
  }
  Slot& slot = m_slots[size_t(victim)];
  const uint32_t generation = slot.generation;
  freeSlot(victim);
  // Recording the generation the old handle held lets slotOf answer its owner with
  // ErrChannelStolen instead of ErrInvalidHandle.
  slot.stolenGeneration = generation;
  return victim;
}

void System::freeSlot(int index) {
  Slot& slot = m_slots[size_t(index)];
  // A stream remembers its one slot, and freeing that slot clears the record so the stream may
  // start elsewhere.
  if (slot.sound && slot.sound->m_stream && slot.sound->m_streamSlot == index) slot.sound->m_streamSlot = -1;
  slot.sound = nullptr;
  slot.group = nullptr;
  // The new generation invalidates every Channel handed out for the previous play.
  ++slot.generation;
}

System::Slot* System::slotOf(const Channel& channel, Result* why) {
  if (channel.m_system != this || channel.m_index < 0 || size_t(channel.m_index) >= m_slots.size()) {
    *why = ErrInvalidHandle;
    return nullptr;
  }
  Slot& slot = m_slots[size_t(channel.m_index)];
  if (slot.sound && slot.generation == channel.m_generation) return &slot;
  *why = channel.m_generation == slot.stolenGeneration ? ErrChannelStolen : ErrInvalidHandle;
  return nullptr;
}

Result System::playSound(int index, Sound* sound, bool paused, Channel* channel) {
  if (!sound || !channel || sound->m_system != this) return ErrInvalidParam;
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  if (!m_initialised) return ErrUninitialized;
  int slotIndex = -1;
  // ChannelReuse replays in the channel's own slot while its handle is live, and otherwise takes a
  // slot as ChannelFree does.
  if (index == ChannelReuse) {
    Result why = Ok;
    if (slotOf(*channel, &why)) {
      slotIndex = channel->m_index;
      freeSlot(slotIndex);
    } else {
      slotIndex = takeSlot();
    }
  } else if (index == ChannelFree) {
    slotIndex = takeSlot();
  } else if (index >= 0 && size_t(index) < m_slots.size()) {
    slotIndex = index;
    // An explicit index replaces whatever plays there.
    if (m_slots[size_t(index)].sound) freeSlot(index);
  } else {
    return ErrInvalidParam;
  }
  if (sound->m_stream) {
    // One decoder: the stream leaves the channel it played on and starts again.
    if (sound->m_streamSlot >= 0 && sound->m_streamSlot != slotIndex) freeSlot(sound->m_streamSlot);
    // The decoder restarts from frame 0 even when the stream replays on the same slot.
    if (!resetStream(*sound, 0)) return ErrFileBad;
    sound->m_streamSlot = slotIndex;
  }
  Slot& slot = m_slots[size_t(slotIndex)];
  const uint32_t generation = slot.generation;
  const uint32_t stolen = slot.stolenGeneration;
  // The slot returns to its defaults but keeps both generations, so older handles stay invalid
  // while the new Channel takes the current generation.
  slot = Slot{};
  slot.generation = generation;
  slot.stolenGeneration = stolen;
  slot.sound = sound;
  slot.group = m_master;
  slot.paused = paused;
  // startOrder grows with each play, and takeSlot uses it to find the oldest channel.
  slot.startOrder = ++m_startCounter;
  *channel = Channel(this, slotIndex, generation);
  return Ok;
}

Result System::getMasterChannelGroup(ChannelGroup** group) {
  if (!group) return ErrInvalidParam;
  *group = m_master;
  return Ok;
}

Result System::getMasterSoundGroup(SoundGroup** group) {
  if (!group) return ErrInvalidParam;
  *group = &m_masterSounds;
  return Ok;
}

Result System::createChannelGroup(const char* name, ChannelGroup** group) {
  if (!name || !group) return ErrInvalidParam;
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  ChannelGroup* g = new ChannelGroup(this, name);
  g->m_parent = m_master;
  m_master->m_children.push_back(g);
  m_groups.push_back(g);
  ++m_liveObjects;
  *group = g;
  return Ok;
}

Result System::getChannelsPlaying(int* count) const {
  if (!count) return ErrInvalidParam;
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  *count = int(std::count_if(m_slots.begin(), m_slots.end(), [](const Slot& s) { return s.sound != nullptr; }));
  return Ok;
}

size_t System::soundCount() const {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // Live objects are the sounds and every group but the master.
  return m_liveObjects - (m_groups.size() - 1);
}

void System::detachGroup(ChannelGroup* group) {
  if (!group->m_parent) return;
  auto& siblings = group->m_parent->m_children;
  // Removes every occurrence from the parent's list; a group with no parent is left as it is.
  siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
  group->m_parent = nullptr;
}

bool System::isBelow(const ChannelGroup* group, const ChannelGroup* ancestor) const {
  // Also true when group is the ancestor itself; a null group lies below nothing.
  for (const ChannelGroup* g = group; g; g = g->m_parent)
    if (g == ancestor) return true;
  return false;
}

// Stops channels in this group and in every group below it, unlike getNumChannels, which counts
// only direct members.
void System::stopGroupChannels(ChannelGroup* group) {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i].sound && isBelow(m_slots[i].group, group)) freeSlot(int(i));
}

bool System::resetStream(Sound& sound, uint64_t sourceFrame) {
  // A failed seek leaves the buffer and its flags as they were.
  if (!sound.m_decoder->seek(sourceFrame)) return false;
  sound.m_bufferFrames = 0;
  sound.m_bufferPos = 0;
  sound.m_decoderEnded = false;
  return true;
}

bool System::refillStream(Sound& sound, bool loop) {
  if (sound.m_decoderEnded) return false;
  const size_t channels = size_t(sound.m_channels);
  // Frames wholly before the position are dropped and the rest move to the front, with bufferPos
  // shifted by the same amount. For example, position 5.25 in 8 frames drops 5, keeps 3 and
  // becomes 0.25.
  const size_t drop = size_t(std::min<uint64_t>(sound.m_bufferPos >> kFractionBits, sound.m_bufferFrames));
  float* buffer = sound.m_buffer.data();
  const size_t kept = sound.m_bufferFrames - drop;
  std::copy(buffer + drop * channels, buffer + sound.m_bufferFrames * channels, buffer);
  sound.m_bufferFrames = kept;
  sound.m_bufferPos -= uint64_t(drop) << kFractionBits;
  const size_t room = sound.m_buffer.size() / channels - kept;
  bool wrapped = false;
  for (;;) {
    // There is one successful read per call: any frames returned end the refill even if room
    // remains.
    const size_t n = sound.m_decoder->read(buffer + kept * channels, room);
    if (n > 0) {
      sound.m_bufferFrames += n;
      return true;
    }
    // A loop starts the file again, unless the file gave nothing since the last start.
    if (!loop || wrapped || !sound.m_decoder->seek(0)) break;
    wrapped = true;
  }
  // Once the decoder has ended, refills are refused until resetStream clears the flag.
  sound.m_decoderEnded = true;
  return false;
}

// Returns false once a non-looping sample has run past its end, which makes mix free the slot.
bool System::mixSample(Slot& slot, float* out, size_t frames, float gainL, float gainR, uint64_t step, bool audible) {
  const Sound& sound = *slot.sound;
  const int channels = sound.m_channels;
  const float* pcm = sound.m_pcm.data();
  const uint64_t length = sound.m_sourceFrames;
  const uint64_t end = length << kFractionBits;
  uint64_t pos = slot.cursor;
  size_t done = 0;
  while (done < frames) {
    if (pos >= end) {
      if (!slot.loop) break;
      // Wrapping keeps the fraction and any overshoot, so with 100 frames a position of 101.5
      // continues at 1.5.
      pos %= end;
    }
    done += mixFrom(channels, pcm, length, pos, step, out + 2 * done, frames - done, gainL, gainR, audible);
    // mixFrom stops before the last frame because it needs a frame after the position. Here, a
    // position inside the last frame is mixed by hand, toward frame 0 when looping and otherwise
    // holding that frame.
    if (done < frames && pos < end && (pos >> kFractionBits) + 1 >= length) {
      // The last frame leads to the first one of a loop, or holds.
      const float* last = pcm + size_t(length - 1) * size_t(channels);
      if (audible) mixBetween(channels, last, slot.loop ? pcm : last, pos, out + 2 * done, gainL, gainR);
      pos += step;
      ++done;
    }
  }
  slot.cursor = pos;
  return slot.loop || pos < end;
}

bool System::mixStream(Slot& slot, float* out, size_t frames, float gainL, float gainR, uint64_t step, bool audible) {
  Sound& sound = *slot.sound;
  const int channels = sound.m_channels;
  size_t done = 0;
  while (done < frames) {
    // Both frames around the position must be decoded, unless the file has ended.
    if ((sound.m_bufferPos >> kFractionBits) + 1 >= sound.m_bufferFrames && refillStream(sound, slot.loop)) continue;
    const float* buffer = sound.m_buffer.data();
    const size_t n = mixFrom(channels, buffer, sound.m_bufferFrames, sound.m_bufferPos, step, out + 2 * done,
                             frames - done, gainL, gainR, audible);
    done += n;
    // Frames were mixed, so the next turn may refill or mix again.
    if (n > 0) continue;
    // The file has ended: its last frame holds, then the stream ends.
    const uint64_t index = sound.m_bufferPos >> kFractionBits;
    // The position is past the last decoded frame. The loop ends, done stays below frames and mix
    // frees the slot.
    if (index >= sound.m_bufferFrames) break;
    const float* last = buffer + size_t(index) * size_t(channels);
    if (audible) mixBetween(channels, last, last, sound.m_bufferPos, out + 2 * done, gainL, gainR);
    sound.m_bufferPos += step;
    ++done;
  }
  // played counts source frames, so it follows the file position at any pitch. When looping it
  // wraps modulo the frame count, so with 100 frames 130.5 becomes 30.5.
  slot.played += uint64_t(done) * step;
  // A looping stream's position starts again at each pass.
  if (slot.loop && sound.m_sourceFrames && slot.played >> kFractionBits >= sound.m_sourceFrames)
    slot.played = (slot.played >> kFractionBits) % sound.m_sourceFrames << kFractionBits | (slot.played & (kOneFrame - 1));
  // A stream ends when it could not fill every requested frame.
  return done == frames;
}

bool System::mixSlot(Slot& slot, float* out, size_t frames, float gainL, float gainR, uint64_t step, bool audible) {
  if (slot.sound->m_stream) return mixStream(slot, out, frames, gainL, gainR, step, audible);
  // An empty sample frees its slot at once.
  if (slot.sound->m_sourceFrames == 0) return false;
  return mixSample(slot, out, frames, gainL, gainR, step, audible);
}

void System::mix(float* out, size_t frames) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // The buffer is zeroed before each pass because channels add into it; an uninitialised System
  // gives silence.
  std::fill(out, out + frames * 2, 0.0f);
  if (!m_initialised) return;
  const float master = m_masterSounds.m_volume;
  for (size_t i = 0; i < m_slots.size(); ++i) {
    Slot& slot = m_slots[i];
    if (!slot.sound) continue;
    float volume = slot.volume * master;
    float speed = 1.0f;
    bool paused = slot.paused;
    bool mute = slot.mute;
    // Volume and pitch multiply up the chain from the slot's group to the root, and a pause or
    // mute anywhere on the chain applies to the channel.
    for (const ChannelGroup* g = slot.group; g; g = g->m_parent) {
      volume *= g->m_volume;
      speed *= g->m_pitch;
      paused = paused || g->m_paused;
      mute = mute || g->m_mute;
    }
    // A paused channel keeps both its position and its slot.
    if (paused) continue;
    // Pan only attenuates the far side: pan 0.5 gives the left side half the volume and the right
    // side the full volume.
    const float gainL = volume * std::min(1.0f, 1.0f - slot.pan);
    const float gainR = volume * std::min(1.0f, 1.0f + slot.pan);
    const uint64_t step = stepFor(speed, slot.sound->m_sourceRate, m_rate);
    // Muted or silent channels still advance with audible false, so they stay in time. A false
    // return frees the slot.
    if (!mixSlot(slot, out, frames, gainL, gainR, step, !mute && volume > 0.0f)) freeSlot(int(i));
  }
  // The summed channels are hard-clipped to -1..1.
  for (size_t k = 0; k < frames * 2; ++k) out[k] = clampf(out[k], -1.0f, 1.0f);
}

void System::deviceCallback(void* user, uint8_t* stream, int bytes) {
  // The device was opened as two-channel float and may change only its rate, so dividing the byte
  // count by kBytesPerFrame gives frames.
  static_cast<System*>(user)->mix(reinterpret_cast<float*>(stream), size_t(bytes) / kBytesPerFrame);
}

}  // namespace plat::audio
