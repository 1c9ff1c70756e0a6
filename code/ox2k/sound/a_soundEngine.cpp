/*
 * Carries out the engine's and the channel groups' operations on the one sound system. Engine
 * calls check for a system first and send any failure to aSound_logError. A channel group wrapper
 * holds its system group through a shared pointer whose deleter releases it. A top-level group
 * keeps its sub-groups in a map by name, creates them on demand, and moves channels between them.
 * A sub-group's map entry is erased once its last channel leaves, which releases the group.
 */
#include <cstring>

#include "ox2k/core/a_log.h"
#include "ox2k/sound/a_sound.h"

using namespace plat::audio;

// The engine first and the group map after it: the map is destroyed first at exit, so the groups go
// before the system.
constinit aSound::aFModEngine aSound::ms_Engine;
std::map<std::string, aSound::aFmodMainChannelsGroup> aSound::ms_MainGroups;

// The result is cast to int so that it matches %d, and errorString supplies the system's own text
// for it.
void aSound_logError(const char* operation, Result result) {
  a_log("aFModEngine: %s(). Error code: %d, %s", operation, int(result), errorString(result));
}

// ---------------------------------------------------------------------------------------------------
// Engine

aSound::aFModEngine::~aFModEngine() {
  // Nothing to close when Init never managed to create a system.
  if (!m_system) return;
  if (const Result r = m_system->close(); r != Ok) aSound_logError("aSound::aFModEngine::~aFModEngine", r);
  if (const Result r = m_system->release(); r != Ok) aSound_logError("aSound::aFModEngine::~aFModEngine", r);
  // Cleared after release, so any later engine call takes its no-system path instead of touching
  // the freed system.
  m_system = nullptr;
}

void aSound::aFModEngine::Init() {
  System* system = nullptr;
  if (const Result r = System::create(&system); r != Ok) {
    aSound_logError("aSound::aFModEngine::Init", r);
    return;
  }
  // Stored before init, so a system whose init fails is still closed and released by the
  // destructor.
  m_system = system;
  Result r = m_system->init(64, 0, nullptr);
  if (r == Ok) return;
  aSound_logError("aSound::aFModEngine::Init", r);
  // Only a failure to open the output device gets the silent retry; any other init error stops
  // here after its log line.
  if (r != ErrOutputInit) return;
  a_log("aFModEngine. Initialization failed, forcing no sound!");
  m_system->setOutput(OutputType::NoSound);
  r = m_system->init(64, 0, nullptr);
  if (r != Ok) aSound_logError("aSound::aFModEngine::Init", r);
}

void aSound::aFModEngine::Update() {
  if (m_system) m_system->update();
}

void aSound::aFModEngine::SetMasterVolume(float volume) {
  if (!m_system) return;
  SoundGroup* group = nullptr;
  Result r = m_system->getMasterSoundGroup(&group);
  // The group call runs only when the query succeeded, so a single log line reports whichever call
  // failed first.
  if (r == Ok) r = group->setVolume(volume);
  if (r != Ok) aSound_logError("aSound::aFModEngine::SetMasterVolume", r);
}

float aSound::aFModEngine::GetMasterVolume() {
  if (!m_system) return 0.0f;
  SoundGroup* group = nullptr;
  float volume = 0.0f;
  Result r = m_system->getMasterSoundGroup(&group);
  if (r == Ok) r = group->getVolume(&volume);
  if (r != Ok) {
    aSound_logError("aSound::aFModEngine::GetMasterVolume", r);
    return 0.0f;
  }
  return volume;
}

void aSound::aFModEngine::SetGlobalPause(bool paused) {
  if (!m_system) return;
  ChannelGroup* master = nullptr;
  Result r = m_system->getMasterChannelGroup(&master);
  if (r == Ok) r = master->setPaused(paused);
  if (r != Ok) aSound_logError("aSound::aFModEngine::SetGlobalPause", r);
}

bool aSound::aFModEngine::GetGlobalPause() {
  if (!m_system) return false;
  ChannelGroup* master = nullptr;
  bool paused = false;
  Result r = m_system->getMasterChannelGroup(&master);
  if (r == Ok) r = master->getPaused(&paused);
  if (r != Ok) {
    aSound_logError("aSound::aFModEngine::GetGlobalPause", r);
    return false;
  }
  return paused;
}

void aSound::aFModEngine::Stop() {
  if (!m_system) return;
  ChannelGroup* master = nullptr;
  Result r = m_system->getMasterChannelGroup(&master);
  // Stopping the master channel group reaches every channel in the groups beneath it.
  if (r == Ok) r = master->stop();
  if (r != Ok) aSound_logError("aSound::aFModEngine::Stop", r);
}

// ---------------------------------------------------------------------------------------------------
// Channel groups

void aSound::aFmodChannelsGroup::Stop() {
  // These results are neither checked nor logged, so on failure a getter returns the value it was
  // preset to.
  if (m_group) m_group->stop();
}
void aSound::aFmodChannelsGroup::SetPaused(bool paused) {
  if (m_group) m_group->setPaused(paused);
}
bool aSound::aFmodChannelsGroup::GetPaused() {
  bool paused = false;
  if (m_group) m_group->getPaused(&paused);
  return paused;
}
void aSound::aFmodChannelsGroup::SetMute(bool mute) {
  if (m_group) m_group->setMute(mute);
}
bool aSound::aFmodChannelsGroup::GetMute() {
  bool mute = false;
  if (m_group) m_group->getMute(&mute);
  return mute;
}
void aSound::aFmodChannelsGroup::SetVolume(float volume) {
  if (m_group) m_group->setVolume(volume);
}
float aSound::aFmodChannelsGroup::GetVolume() {
  float volume = 0.0f;
  if (m_group) m_group->getVolume(&volume);
  return volume;
}
void aSound::aFmodChannelsGroup::SetPitch(float pitch) {
  if (m_group) m_group->setPitch(pitch);
}
float aSound::aFmodChannelsGroup::GetPitch() {
  // Preset to 1.0, the unchanged pitch.
  float pitch = 1.0f;
  if (m_group) m_group->getPitch(&pitch);
  return pitch;
}

void aSound::aFmodChannelsGroup::CreateGroup(const std::string& name, ChannelGroup* parent) {
  System* system = ms_Engine.GetSystem();
  // An existing group is kept, so calling this again does nothing. Without a system no group is
  // made and GetFModGroup stays null.
  if (m_group || !system) return;
  ChannelGroup* group = nullptr;
  if (system->createChannelGroup(name.c_str(), &group) != Ok || !group) return;
  // The deleter calls release, so the group goes when the last wrapper copy sharing it is
  // destroyed, for example when its map entry is erased.
  m_group.reset(group, Release());
  if (parent)
    if (const Result r = parent->addGroup(group); r != Ok) aSound_logError("aSound::aFmodChannelsGroup::CreateGroup", r);
}

aSound::aFmodChannelsGroup* aSound::aFmodMainChannelsGroup::GetGroup(const std::string& name) {
  const auto it = m_subGroups.find(name);
  return it == m_subGroups.end() ? nullptr : &it->second;
}

void aSound::aFmodMainChannelsGroup::MoveChannelToGroup(Channel channel, const std::string& name) {
  // operator[] inserts an empty wrapper the first time a name is seen; CreateGroup then fills it
  // in.
  aFmodChannelsGroup& sub = m_subGroups[name];
  if (!sub.GetFModGroup()) sub.CreateGroup(name, GetFModGroup());
  // With an invalid channel the call only makes sure the sub-group exists.
  if (!channel.valid()) return;

  ChannelGroup* previous = nullptr;
  // Room for a name of MaxSubGroupName (128) characters plus its terminator.
  char previousName[129] = {};
  if (channel.getChannelGroup(&previous) == Ok && previous) previous->getName(previousName, sizeof previousName);
  // Compared by group, not only by name: a sub-group of another top-level group may bear the same name.
  if (previous && previous == sub.GetFModGroup()) return;
  channel.setChannelGroup(sub.GetFModGroup());

  // The sub-group left behind goes when it holds no channel any more.
  const auto it = m_subGroups.find(previousName);
  if (previous && it != m_subGroups.end() && it->second.GetFModGroup() == previous) {
    int count = 0;
    // Example: a channel moves from "" to "Buttons" and "" is left with 0 channels, so its entry
    // is erased and the group released. The next sound in "" gets a fresh group at volume 1.
    if (previous->getNumChannels(&count) == Ok && count == 0) m_subGroups.erase(it);
  }
}

// The entry is made elsewhere, when a sound is loaded into that group.
aSound::aFmodMainChannelsGroup* aSound::GetChannelsGroup(const std::string& name) {
  const auto it = ms_MainGroups.find(name);
  return it == ms_MainGroups.end() ? nullptr : &it->second;
}
