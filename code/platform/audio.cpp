#include "platform/audio.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>

#include "platform/audio_decoder.h"

namespace plat::audio {
namespace {

std::atomic<bool> g_testOutput{false};

constexpr size_t kBytesPerFrame = 2 * sizeof(float);
constexpr size_t kDecodeChunk = 1024;                 // frames decoded at a time
constexpr size_t kMaxSampleBytes = size_t(1) << 30;  // decoded samples larger than this are refused
constexpr size_t kSilentChunk = 1024;

uint64_t steadyNs() {
  return uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count());
}

float clampf(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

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

Sound::~Sound() {
  if (m_converter) SDL_FreeAudioStream(m_converter);
}

Result Sound::release() {
  System* system = m_system;
  bool freeSystem = false;
  {
    std::lock_guard<std::recursive_mutex> lock(system->m_lock);
    for (size_t i = 0; i < system->m_slots.size(); ++i)
      if (system->m_slots[i].sound == this) system->freeSlot(int(i));
    delete this;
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

Result Channel::isPlaying(bool* playing) const {
  if (!playing) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  *playing = true;
  return Ok;
}

Result Channel::stop() {
  CHANNEL_SLOT(slot);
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
  if (ms > sound.m_lengthMs && !(sound.m_stream && sound.m_sourceFrames == 0)) return ErrInvalidPosition;
  const int rate = m_system->m_rate;
  if (!sound.m_stream) {
    slot->cursor = std::min<double>(double(ms) * rate / 1000.0, double(sound.m_frames));
    return Ok;
  }
  if (!m_system->resetStream(sound, uint64_t(ms) * uint64_t(sound.m_sourceRate) / 1000u, sound.m_converterSpeed))
    return ErrInvalidPosition;
  slot->played = double(ms) * rate / 1000.0;
  return Ok;
}

Result Channel::getPosition(uint32_t* ms) const {
  if (!ms) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
  const Sound& sound = *slot->sound;
  const int rate = m_system->m_rate;
  if (!sound.m_stream) {
    *ms = uint32_t(slot->cursor * 1000.0 / rate);
    return Ok;
  }
  uint64_t played = uint64_t(slot->played);
  // A looping stream's position starts again at each pass.
  const uint64_t lengthOut = sound.m_sourceRate ? sound.m_sourceFrames * uint64_t(rate) / uint64_t(sound.m_sourceRate) : 0;
  if (slot->loop && lengthOut) played %= lengthOut;
  *ms = uint32_t(std::min<uint64_t>(played * 1000u / uint64_t(rate), UINT32_MAX));
  return Ok;
}

Result Channel::setChannelGroup(ChannelGroup* group) {
  if (group && group->m_system != m_system) return ErrInvalidParam;
  CHANNEL_SLOT(slot);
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
  if (m_system->isBelow(this, group)) return ErrInvalidParam;
  m_system->detachGroup(group);
  group->m_parent = this;
  m_children.push_back(group);
  return Ok;
}

Result ChannelGroup::getName(char* name, int length) const {
  if (!name || length < 1) return ErrInvalidParam;
  GROUP_LOCK();
  const size_t n = std::min(m_name.size(), size_t(length - 1));
  m_name.copy(name, n);
  name[n] = '\0';
  return Ok;
}

Result ChannelGroup::getNumChannels(int* count) const {
  if (!count) return ErrInvalidParam;
  GROUP_LOCK();
  int n = 0;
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
  if (this == system->m_master) return ErrInvalidParam;
  bool freeSystem = false;
  {
    std::lock_guard<std::recursive_mutex> lock(system->m_lock);
    ChannelGroup* master = system->m_master;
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
    if (m_output == OutputType::NoSound) {
      m_rate = OutputRate;
      m_silentLastNs = steadyNs();
      m_silentCarry = 0.0;
    } else {
      if (g_testOutput) return ErrOutputInit;
      if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return ErrOutputInit;
      SDL_AudioSpec want{}, have{};
      want.freq = OutputRate;
      want.format = AUDIO_F32SYS;
      want.channels = 2;
      want.samples = 1024;
      want.callback = &System::deviceCallback;
      want.userdata = this;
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
  if (m_device || g_testOutput) return Ok;
  // The silent output keeps real time.
  const uint64_t now = steadyNs();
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
  mixSilent(size_t(uint64_t(ms) * uint64_t(m_rate) / 1000u));
  return Ok;
}

void System::mixSilent(size_t frames) {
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
  int rate = 0;
  {
    std::lock_guard<std::recursive_mutex> lock(m_lock);
    if (!m_initialised) return ErrUninitialized;
    rate = m_rate;
  }
  // Decoding runs outside the lock, so the device goes on mixing meanwhile.
  std::unique_ptr<Decoder> decoder = Decoder::open(static_cast<const uint8_t*>(data), length);
  if (!decoder) return ErrFileBad;
  std::unique_ptr<Sound> s(new Sound(this));
  s->m_sourceRate = decoder->rate();
  if (mode & ModeCreateStream) {
    s->m_stream = true;
    s->m_sourceFrames = decoder->frames();
    s->m_decoder = std::move(decoder);
  } else {
    // Decode everything, without trusting the header's frame count for the allocation.
    std::vector<float> pcm;
    std::vector<float> chunk(kDecodeChunk * 2);
    for (;;) {
      const size_t n = decoder->read(chunk.data(), kDecodeChunk);
      if (n == 0) break;
      if ((pcm.size() + n * 2) * sizeof(float) > kMaxSampleBytes) return ErrMemory;
      pcm.insert(pcm.end(), chunk.begin(), chunk.begin() + std::ptrdiff_t(n * 2));
    }
    if (pcm.empty()) return ErrFileBad;
    s->m_sourceFrames = pcm.size() / 2;
    if (s->m_sourceRate != rate) {
      if (double(s->m_sourceFrames) * rate / s->m_sourceRate * kBytesPerFrame > double(kMaxSampleBytes)) return ErrMemory;
      SDL_AudioStream* conv = SDL_NewAudioStream(AUDIO_F32SYS, 2, s->m_sourceRate, AUDIO_F32SYS, 2, rate);
      if (!conv) return ErrMemory;
      const bool put = SDL_AudioStreamPut(conv, pcm.data(), int(pcm.size() * sizeof(float))) == 0 &&
                       SDL_AudioStreamFlush(conv) == 0;
      std::vector<float> converted(put ? size_t(SDL_AudioStreamAvailable(conv)) / sizeof(float) : 0);
      const int got = put ? SDL_AudioStreamGet(conv, converted.data(), int(converted.size() * sizeof(float))) : -1;
      SDL_FreeAudioStream(conv);
      if (got < 0) return ErrMemory;
      converted.resize(size_t(got) / kBytesPerFrame * 2);
      pcm.swap(converted);
    }
    s->m_pcm = std::move(pcm);
    s->m_frames = s->m_pcm.size() / 2;
  }
  s->m_lengthMs = uint32_t(std::min<uint64_t>(s->m_sourceFrames * 1000u / uint64_t(s->m_sourceRate), UINT32_MAX));
  std::lock_guard<std::recursive_mutex> lock(m_lock);
  // The output may have been closed or reopened at another rate meanwhile.
  if (!m_initialised || m_rate != rate) return ErrUninitialized;
  *sound = s.release();
  ++m_liveObjects;
  return Ok;
}

int System::takeSlot() {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (!m_slots[i].sound) return int(i);
  // All busy: the least important channel, the oldest among equals, goes to the new sound.
  int victim = 0;
  for (size_t i = 1; i < m_slots.size(); ++i) {
    const Slot& a = m_slots[i];
    const Slot& b = m_slots[size_t(victim)];
    if (a.priority > b.priority || (a.priority == b.priority && a.startOrder < b.startOrder)) victim = int(i);
  }
  Slot& slot = m_slots[size_t(victim)];
  const uint32_t generation = slot.generation;
  freeSlot(victim);
  slot.stolenGeneration = generation;
  return victim;
}

void System::freeSlot(int index) {
  Slot& slot = m_slots[size_t(index)];
  if (slot.sound && slot.sound->m_stream && slot.sound->m_streamSlot == index) slot.sound->m_streamSlot = -1;
  slot.sound = nullptr;
  slot.group = nullptr;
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
    if (m_slots[size_t(index)].sound) freeSlot(index);
  } else {
    return ErrInvalidParam;
  }
  if (sound->m_stream) {
    // One decoder: the stream leaves the channel it played on and starts again.
    if (sound->m_streamSlot >= 0 && sound->m_streamSlot != slotIndex) freeSlot(sound->m_streamSlot);
    if (!resetStream(*sound, 0, 1.0f)) return ErrFileBad;
    sound->m_streamSlot = slotIndex;
  }
  Slot& slot = m_slots[size_t(slotIndex)];
  const uint32_t generation = slot.generation;
  const uint32_t stolen = slot.stolenGeneration;
  slot = Slot{};
  slot.generation = generation;
  slot.stolenGeneration = stolen;
  slot.sound = sound;
  slot.group = m_master;
  slot.paused = paused;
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

void System::detachGroup(ChannelGroup* group) {
  if (!group->m_parent) return;
  auto& siblings = group->m_parent->m_children;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), group), siblings.end());
  group->m_parent = nullptr;
}

bool System::isBelow(const ChannelGroup* group, const ChannelGroup* ancestor) const {
  for (const ChannelGroup* g = group; g; g = g->m_parent)
    if (g == ancestor) return true;
  return false;
}

void System::stopGroupChannels(ChannelGroup* group) {
  for (size_t i = 0; i < m_slots.size(); ++i)
    if (m_slots[i].sound && isBelow(m_slots[i].group, group)) freeSlot(int(i));
}

bool System::resetStream(Sound& sound, uint64_t sourceFrame, float speed) {
  if (!sound.m_decoder->seek(sourceFrame)) return false;
  sound.m_decoderEnded = false;
  return makeConverter(sound, speed);
}

bool System::makeConverter(Sound& sound, float speed) {
  if (sound.m_converter) SDL_FreeAudioStream(sound.m_converter);
  const int from = std::max(1, int(std::lround(double(sound.m_sourceRate) * speed)));
  sound.m_converter = SDL_NewAudioStream(AUDIO_F32SYS, 2, from, AUDIO_F32SYS, 2, m_rate);
  sound.m_converterSpeed = speed;
  return sound.m_converter != nullptr;
}

size_t System::pullStream(Sound& sound, float* out, size_t frames, bool loop, float speed) {
  // A new speed needs a new converter; what the old one buffered is dropped.
  if (speed != sound.m_converterSpeed) makeConverter(sound, speed);
  SDL_AudioStream* conv = sound.m_converter;
  if (!conv) return 0;
  float decoded[kDecodeChunk * 2];
  size_t got = 0;
  bool wrapped = false;
  while (got < frames) {
    const size_t available = size_t(SDL_AudioStreamAvailable(conv)) / kBytesPerFrame;
    if (available > 0) {
      const size_t want = std::min(available, frames - got);
      const int bytes = SDL_AudioStreamGet(conv, out + 2 * got, int(want * kBytesPerFrame));
      if (bytes <= 0) break;
      got += size_t(bytes) / kBytesPerFrame;
      continue;
    }
    if (sound.m_decoderEnded) break;
    const size_t n = sound.m_decoder->read(decoded, kDecodeChunk);
    if (n == 0) {
      // A loop starts the file again, unless the file gave nothing since the last start.
      if (loop && !wrapped && sound.m_decoder->seek(0)) {
        wrapped = true;
        continue;
      }
      SDL_AudioStreamFlush(conv);
      sound.m_decoderEnded = true;
      continue;
    }
    wrapped = false;
    if (SDL_AudioStreamPut(conv, decoded, int(n * kBytesPerFrame)) != 0) {
      sound.m_decoderEnded = true;
      SDL_AudioStreamFlush(conv);
    }
  }
  return got;
}

bool System::mixSlot(Slot& slot, float* out, size_t frames, float gainL, float gainR, float speed, bool audible) {
  Sound& sound = *slot.sound;
  if (sound.m_stream) {
    if (m_scratch.size() < frames * 2) m_scratch.resize(frames * 2);
    float* buf = m_scratch.data();
    const size_t got = pullStream(sound, buf, frames, slot.loop, speed);
    if (audible)
      for (size_t k = 0; k < got; ++k) {
        out[2 * k] += buf[2 * k] * gainL;
        out[2 * k + 1] += buf[2 * k + 1] * gainR;
      }
    slot.played += double(got) * speed;
    return got == frames;
  }

  const float* pcm = sound.m_pcm.data();
  const uint64_t length = sound.m_frames;
  if (length == 0) return false;
  if (speed == 1.0f) {
    uint64_t pos = uint64_t(slot.cursor);
    size_t done = 0;
    while (done < frames) {
      if (pos >= length) {
        if (!slot.loop) break;
        pos = 0;
      }
      const size_t take = size_t(std::min<uint64_t>(frames - done, length - pos));
      if (audible) {
        const float* src = pcm + 2 * pos;
        float* dst = out + 2 * done;
        for (size_t k = 0; k < take; ++k) {
          dst[2 * k] += src[2 * k] * gainL;
          dst[2 * k + 1] += src[2 * k + 1] * gainR;
        }
      }
      pos += take;
      done += take;
    }
    slot.cursor = double(pos);
    return slot.loop || pos < length;
  }
  // Another speed: step through the frames with linear interpolation.
  double pos = slot.cursor;
  const double end = double(length);
  for (size_t k = 0; k < frames; ++k) {
    if (pos >= end) {
      if (!slot.loop) {
        slot.cursor = end;
        return false;
      }
      pos = std::fmod(pos, end);
    }
    const uint64_t i0 = uint64_t(pos);
    const uint64_t i1 = i0 + 1 < length ? i0 + 1 : (slot.loop ? 0 : i0);
    const float f = float(pos - double(i0));
    if (audible) {
      out[2 * k] += (pcm[2 * i0] + (pcm[2 * i1] - pcm[2 * i0]) * f) * gainL;
      out[2 * k + 1] += (pcm[2 * i0 + 1] + (pcm[2 * i1 + 1] - pcm[2 * i0 + 1]) * f) * gainR;
    }
    pos += speed;
  }
  slot.cursor = pos;
  return slot.loop || pos < end;
}

void System::mix(float* out, size_t frames) {
  std::lock_guard<std::recursive_mutex> lock(m_lock);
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
    for (const ChannelGroup* g = slot.group; g; g = g->m_parent) {
      volume *= g->m_volume;
      speed *= g->m_pitch;
      paused = paused || g->m_paused;
      mute = mute || g->m_mute;
    }
    if (paused) continue;
    const float gainL = volume * std::min(1.0f, 1.0f - slot.pan);
    const float gainR = volume * std::min(1.0f, 1.0f + slot.pan);
    if (!mixSlot(slot, out, frames, gainL, gainR, speed, !mute && volume > 0.0f)) freeSlot(int(i));
  }
  for (size_t k = 0; k < frames * 2; ++k) out[k] = clampf(out[k], -1.0f, 1.0f);
}

void System::deviceCallback(void* user, uint8_t* stream, int bytes) {
  static_cast<System*>(user)->mix(reinterpret_cast<float*>(stream), size_t(bytes) / kBytesPerFrame);
}

}  // namespace plat::audio
