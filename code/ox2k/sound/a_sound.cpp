/*
 * Wraps one playable sound of the audio system: a sample or stream made from an aFile in memory,
 * one channel handle and the settings applied to it. Load makes the sound object and registers the
 * named main channel group; Play makes the channel and moves it into the main group's sub-group.
 * The sound object is held through a shared aFModSample, released when its last holder goes.
 * Streams also keep their file data so copies can make their own stream.
 */
#include "ox2k/sound/a_sound.h"

#include <limits>

#include "ox2k/core/a_log.h"

using namespace plat::audio;

namespace {
// The two mode sets differ only in stream versus sample creation.
constexpr uint32_t kStreamMode = ModeCreateStream | ModeOpenMemory | ModeAccurateTime;  // 0x4880
constexpr uint32_t kSampleMode = ModeCreateSample | ModeOpenMemory | ModeAccurateTime;  // 0x4900
}  // namespace

aSound::aFModSample::~aFModSample() {
  if (!m_sound) return;
  // The sound object is released once, by the last shared holder; a failing release is logged.
  if (const Result r = m_sound->release(); r != Ok) aSound_logError("aSound::aFModSample::~aFModSample", r);
}

aSound::aSound() {
  // The audio engine is started lazily by the first sound made.
  if (!ms_Engine.GetSystem()) ms_Engine.Init();
}

aSound::aSound(const aSound& other) : aSound() {
  m_groupName = other.m_groupName;
  m_subGroup = other.m_subGroup;
  m_volume = other.m_volume;
  m_pan = other.m_pan;
  m_priority = other.m_priority;
  m_loop = other.m_loop;
  m_stream = other.m_stream;
  m_sample = other.m_sample;
  m_fileData = other.m_fileData;
  // A copy of a stream gets a new stream made from the same file data; when that fails it has no
  // sound. A copy of a sample shares the sample, and no copy takes the channel.
  if (m_stream && m_sample) {
    Sound* sound = nullptr;
    if (createStreamFrom(m_fileData, &sound)) m_sample = std::make_shared<aFModSample>(sound);
    else m_sample.reset();
  }
}

aSound& aSound::operator=(const aSound& other) {
  if (this == &other) return *this;
  // Assignment shares the sound object and the channel handle as they are, streams included.
  aSoundBase::operator=(other);
  m_stream = other.m_stream;
  m_sample = other.m_sample;
  m_fileData = other.m_fileData;
  m_channel = other.m_channel;
  return *this;
}

aSound::~aSound() {
  if (IsPlaying()) m_channel.stop();
}

bool aSound::createStreamFrom(const aFilePtr& file, Sound** sound) {
  System* system = ms_Engine.GetSystem();
  Result r = ErrFileBad;
  // The size must fit the 32-bit length the call takes; an empty or missing file stays ErrFileBad
  // and is logged.
  if (system && file && file->size() > 0 && file->size() <= std::numeric_limits<uint32_t>::max())
    r = system->createStream(file->data(), uint32_t(file->size()), kStreamMode, sound);
  if (r == Ok) return true;
  aSound_logError("aSound::aSound", r);
  return false;
}

bool aSound::Load(const std::string& path, const std::string& group, bool stream) {
  System* system = ms_Engine.GetSystem();
  if (!system) return false;
  // The previous sound is stopped and dropped before a new one is tried, so a failed load leaves
  // the object empty.
  Unload();
  m_stream = stream;

  auto file = std::make_shared<aFile>(path);
  Result r = ErrFileBad;
  Sound* sound = nullptr;
  if (file->size() > 0 && file->size() <= std::numeric_limits<uint32_t>::max()) {
    r = stream ? system->createStream(file->data(), uint32_t(file->size()), kStreamMode, &sound)
               : system->createSound(file->data(), uint32_t(file->size()), kSampleMode, &sound);
  }
  if (r != Ok) {
    aSound_logError("aSound::Load", r);
    return false;
  }
  m_sample = std::make_shared<aFModSample>(sound);
  // Only streams keep the file data; copy construction makes their streams from it.
  if (stream) m_fileData = std::move(file);

  ChannelGroup* master = nullptr;
  if (r = system->getMasterChannelGroup(&master); r != Ok) {
    aSound_logError("aSound::Load", r);
    // The sound stays loaded but gets no group name.
    return true;
  }
  m_groupName = group;
  aFmodMainChannelsGroup& main = ms_MainGroups[group];
  // The main group is made on first use of its name and reused afterwards.
  if (!main.GetFModGroup()) main.CreateGroup(group, master);
  return true;
}

void aSound::Unload() {
  Stop();
  m_sample.reset();
  m_fileData.reset();
}

void aSound::moveToSubGroup(Channel channel) {
  if (aFmodMainChannelsGroup* main = GetChannelsGroup(m_groupName)) main->MoveChannelToGroup(channel, m_subGroup);
}

void aSound::Play(bool loop, bool multiChannel) {
  m_loop = loop;
  if (!IsLoaded()) return;
  System* system = ms_Engine.GetSystem();
  // A stream falls back to single-channel play with a warning.
  if (multiChannel && m_stream) {
    a_log("aSound::Play(). Warning, don't play stream sound in multi channel mode!");
    multiChannel = false;
  }
  Result r;
  if (!multiChannel) {
    Stop();
    // The channel starts paused (the true argument), is placed in its group and given priority,
    // volume, loop mode and pan, and only then unpaused.
    r = system->playSound(ChannelReuse, m_sample->get(), true, &m_channel);
  } else {
    Channel channel;
    // In multi-channel play the old channel keeps playing, and m_channel follows only the newest
    // one.
    r = system->playSound(ChannelFree, m_sample->get(), true, &channel);
    if (r == Ok) m_channel = channel;
  }
  if (r != Ok) {
    aSound_logError("aSound::Play", r);
    return;
  }
  moveToSubGroup(m_channel);
  m_channel.setPriority(m_priority);
  m_channel.setVolume(m_volume);
  m_channel.setMode(m_loop ? ModeLoopNormal : ModeLoopOff);
  m_channel.setPan(m_pan);
  m_channel.setPaused(false);
}

bool aSound::IsPlaying() {
  if (!IsLoaded() || !m_channel.valid()) return false;
  bool playing = false;
  const Result r = m_channel.isPlaying(&playing);
  if (r == Ok) return playing;
  // A stolen or invalid channel means the sound has ended, so it counts as not playing without a
  // log.
  if (r != ErrChannelStolen && r != ErrInvalidHandle) aSound_logError("aSound::IsPlaying", r);
  return false;
}

void aSound::Stop() {
  if (IsPlaying()) m_channel.stop();
  // The handle is cleared, so later calls stop at valid() without asking the system.
  m_channel = Channel();
}

void aSound::SetPaused(bool paused) {
  if (IsPlaying()) m_channel.setPaused(paused);
}

bool aSound::IsPaused() {
  bool paused = false;
  if (IsPlaying()) m_channel.getPaused(&paused);
  return paused;
}

void aSound::SetMute(bool mute) {
  if (IsPlaying()) m_channel.setMute(mute);
}

bool aSound::IsMuted() {
  bool mute = false;
  if (IsPlaying()) m_channel.getMute(&mute);
  return mute;
}

void aSound::SetPan(float pan) {
  m_pan = pan;
  if (IsPlaying()) m_channel.setPan(pan);
}

void aSound::SetVolume(float volume) {
  m_volume = volume;
  if (IsPlaying()) m_channel.setVolume(volume);
}

void aSound::SetPriority(uint8_t priority) {
  m_priority = priority;
  if (IsPlaying()) m_channel.setPriority(priority);
}

uint32_t aSound::GetLength() {
  uint32_t ms = 0;
  if (IsLoaded()) m_sample->get()->getLength(&ms);
  return ms;
}

void aSound::SetPosition(uint32_t ms) {
  if (IsPlaying()) m_channel.setPosition(ms);
}

uint32_t aSound::GetPosition() {
  uint32_t ms = 0;
  if (IsPlaying()) m_channel.getPosition(&ms);
  return ms;
}

void aSound::SetSoundGroup(const std::string& name) {
  // Names are cut to MaxSubGroupName characters, and an unchanged name does nothing.
  const std::string cut = name.substr(0, MaxSubGroupName);
  if (cut == m_subGroup) return;
  m_subGroup = cut;
  // A loaded sound that is not playing passes an empty channel handle.
  if (IsLoaded()) moveToSubGroup(IsPlaying() ? m_channel : Channel());
}

aSound::aFmodChannelsGroup* aSound::GetSubGroup() {
  aFmodMainChannelsGroup* main = GetChannelsGroup(m_groupName);
  return main ? main->GetGroup(m_subGroup) : nullptr;
}
