/*
 * Keeps the music tracks as parallel vectors indexed alike (sound, name, group, state, volume,
 * fade), with one index marked current. Play, Stop and Pause only change a track's state and fade
 * target. The worker thread's Update then moves the fades by 0.02 per pass and sets the channel
 * volume to volume × fade, ending a fade-out with a stop or a pause. Operations and Update take
 * the same lock through Guard, so the thread never sees the vectors half-changed.
 */
#include "ox2k/sound/a_musicManager.h"

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "ox2k/sound/a_sound.h"
#include "platform/clock.h"
#include "platform/crash.h"

namespace {
// The file name of a path without folders and extension.
std::string trackName(const std::string& path) {
  const std::string name = file_getName(path);
  return name.substr(0, name.rfind('.'));
}
}  // namespace

aMusicManager::aMusicManager() {
  m_thread = std::thread([this] {
    // Runs on the new thread so that its crashes go through the same crash reporting.
    plat::setThreadCrashStack();  // a crash of the music thread is reported like any other
    threadRoutine();
  });
}

aMusicManager::~aMusicManager() {
  // The thread is joined before any track goes: it may be inside Update.
  m_stop = true;
  if (m_thread.joinable()) m_thread.join();
  // Tracks are deleted from the last to the first.
  for (size_t i = m_sounds.size(); i-- > 0;) delete m_sounds[i];
}

void aMusicManager::threadRoutine() {
  while (!m_stop) {
    // The thread sleeps before each pass, so the first Update comes 20 ms after construction; an
    // application pause skips passes without stopping the thread.
    plat::sleepMs(SleepMs);
    const aApplication* app = aApplication::get();
    if (!(app && app->isPaused())) Update(Step);
  }
}

std::string aMusicManager::GetFileName(const std::string& line) { return file_getName(line); }

void aMusicManager::LoadFile(const std::string& folder, const std::string& line, const std::string& group) {
  Guard guard(*this);
  AddMusic(folder + line, group);
  CallLoadCallback(line.c_str());
}

void aMusicManager::AddFileToTaskLocked(const std::string& folder, const std::string& line, const std::string& group) {
  Guard guard(*this);
  AddFileToTask(folder, line, group, std::string());
}

bool aMusicManager::AddMusic(const std::string& path, const std::string& group) {
  Guard guard(*this);
  aSound* sound = new aSound();
  // The track is loaded as a stream (true) into the group "~Music~".
  const bool loaded = sound->Load(path, "~Music~", true);
  sound->SetVolume(1.0f);
  sound->SetPriority(255);
  if (!loaded) {
    delete sound;
    a_log("aMusicManager. Music with name \"%s\" is invalid!", path.c_str());
    return false;
  }
  // All six vectors are appended together; every index must stay valid in each of them.
  m_sounds.push_back(sound);
  m_names.push_back(trackName(path));
  m_groups.push_back(group);
  m_states.push_back(Stopped);
  m_volumes.push_back(1.0f);
  m_fades.push_back(0.0f);
  return true;
}

int16_t aMusicManager::findTrack(const std::string& name, const std::string& group) const {
  for (size_t i = 0; i < m_names.size(); ++i)
    if (m_groups[i] == group && m_names[i] == name) return int16_t(i);
  return -1;
}

int16_t aMusicManager::FindMusic(const std::string& name, const std::string& group) const {
  return findTrack(name, group);
}

std::string aMusicManager::GetCurrentMusic(std::string& group) const {
  // The index is read once into a local so the check and the lookups use the same value, since
  // this runs without the lock.
  const int16_t current = m_current;
  if (current < 0 || size_t(current) >= m_names.size()) {
    group.clear();
    return std::string();
  }
  group = m_groups[size_t(current)];
  return m_names[size_t(current)];
}

bool aMusicManager::Unload(const std::string& name, const std::string& group) {
  Guard guard(*this);
  int16_t index = findTrack(name, group);
  // A playlist line names its track with folder and extension.
  if (index < 0) index = findTrack(trackName(name), group);
  if (index < 0) return false;
  const size_t i = size_t(index);
  delete m_sounds[i];
  m_sounds.erase(m_sounds.begin() + index);
  m_names.erase(m_names.begin() + index);
  m_groups.erase(m_groups.begin() + index);
  m_states.erase(m_states.begin() + index);
  m_volumes.erase(m_volumes.begin() + index);
  m_fades.erase(m_fades.begin() + index);
  // The current index follows the removal. With current 3 and track 1 removed, current becomes 2.
  if (m_current == index) m_current = -1;
  else if (m_current > index) --m_current;
  return true;
}

void aMusicManager::UnloadAll() {
  Guard guard(*this);
  for (size_t i = m_sounds.size(); i-- > 0;) delete m_sounds[i];
  m_sounds.clear();
  m_names.clear();
  m_groups.clear();
  m_states.clear();
  m_volumes.clear();
  m_fades.clear();
  m_current = -1;
}

void aMusicManager::setTrackVolume(size_t index, float volume) { m_sounds[index]->SetVolume(volume); }

bool aMusicManager::Play(const std::string& name, const std::string& group, bool fadeIn, bool loop) {
  Guard guard(*this);
  const int16_t index = findTrack(name, group);
  if (index < 0) return false;
  const size_t i = size_t(index);
  int& state = m_states[i];
  // A track that is already playing or fading in is only confirmed; loop and volume stay as they
  // are.
  if (state == Playing || state == FadingIn) return true;
  if (!fadeIn) {
    setTrackVolume(i, m_volumes[i]);
  } else if (state != FadingOutToPause && state != FadingOutToStop) {
    m_fades[i] = 0.0f;
    setTrackVolume(i, m_volumes[i] * 0.0f);
  }
  if (state == Stopped) m_sounds[i]->Play(loop, false);
  else if (state == Paused) m_sounds[i]->SetPaused(false);
  // Resuming without a fade jumps to full volume, but the fade value stays as it was.
  state = fadeIn ? FadingIn : Playing;
  m_current = index;
  return true;
}

bool aMusicManager::Stop(bool fade) {
  Guard guard(*this);
  if (m_current < 0) return false;
  const size_t i = size_t(m_current);
  int& state = m_states[i];
  if (state == FadingOutToStop && fade) return true;
  // A paused track cannot fade, so it stops at once. A fading-in track fades out from its current
  // fade, and only a playing one starts from 1.
  if (fade && state != Paused) {
    if (state == Playing) m_fades[i] = 1.0f;
    state = FadingOutToStop;
  } else {
    state = Stopped;
    m_sounds[i]->Stop();
  }
  // The track may still be fading out, but it is no longer current.
  m_current = -1;
  return true;
}

bool aMusicManager::Pause(bool fade) {
  Guard guard(*this);
  if (m_current < 0) return false;
  const size_t i = size_t(m_current);
  int& state = m_states[i];
  // A track fading out to stop is gone as far as the caller is concerned, so pausing it fails.
  if (state == FadingOutToStop) return false;
  if (state == Paused) return true;
  if (fade) {
    if (state == FadingOutToPause) return true;
    if (state == Playing) m_fades[i] = 1.0f;
    state = FadingOutToPause;
    return true;
  }
  state = Paused;
  m_sounds[i]->SetPaused(true);
  return true;
}

void aMusicManager::PlayMusic(const std::string& name, float volume, bool fadeOut, bool fadeIn,
                              const std::string& group) {
  Guard guard(*this);
  // The same track in the same group is left alone, so a repeated call neither restarts it nor
  // changes its volume.
  if (m_current >= 0 && m_groups[size_t(m_current)] == group && m_names[size_t(m_current)] == name) return;
  if (m_current >= 0) Stop(fadeOut);
  SetMusicVolume(name, volume, group);
  Play(name, group, fadeIn, true);
}

bool aMusicManager::SetMusicVolume(const std::string& name, float volume, const std::string& group) {
  Guard guard(*this);
  const int16_t index = findTrack(name, group);
  if (index < 0) return false;
  applyVolume(size_t(index), volume);
  return true;
}

void aMusicManager::SetVolume(float volume) {
  Guard guard(*this);
  for (size_t i = 0; i < m_sounds.size(); ++i) applyVolume(i, volume);
}

void aMusicManager::applyVolume(size_t i, float volume) {
  // A fading track's channel follows its fade; only a lower volume is applied at once.
  const int state = m_states[i];
  // Example: with volume 1.0 while fading in, 0.5 is applied at once; with 0.8 → 1.0, only the
  // stored value changes and the next fade step uses it.
  if ((state != FadingIn && state != FadingOutToStop) || volume < m_volumes[i]) setTrackVolume(i, volume);
  m_volumes[i] = volume;
}

void aMusicManager::Update(float step) {
  Guard guard(*this);
  // While the engine is globally paused, fades freeze where they are.
  if (aSound::ms_Engine.GetGlobalPause()) return;
  for (size_t i = 0; i < m_sounds.size(); ++i) {
    float& fade = m_fades[i];
    int& state = m_states[i];
    switch (state) {
      case FadingOutToStop:
        // A fade of 1 at 0.02 per pass takes 50 passes (about 1 s) to reach 0.
        fade -= step;
        if (fade <= 0.0f) {
          fade = 0.0f;
          state = Stopped;
          m_sounds[i]->Stop();
        }
        setTrackVolume(i, m_volumes[i] * fade);
        break;
      case FadingOutToPause:
        fade -= step;
        if (fade <= 0.0f) {
          fade = 0.0f;
          state = Paused;
          m_sounds[i]->SetPaused(true);
        }
        setTrackVolume(i, m_volumes[i] * fade);
        break;
      case FadingIn:
        fade += step;
        if (fade >= 1.0f) {
          fade = 1.0f;
          state = Playing;
        }
        setTrackVolume(i, m_volumes[i] * fade);
        break;
      case Playing:
        // A non-looped track that ended on its own becomes Stopped, but it stays the current
        // index.
        if (!m_sounds[i]->IsPlaying() && !m_sounds[i]->IsPaused()) state = Stopped;
        break;
      default:
        break;
    }
  }
}

int aMusicManager::GetState(int16_t index) const {
  // Out-of-range indices give neutral values (Stopped, 0, null) instead of failing.
  return index >= 0 && size_t(index) < m_states.size() ? m_states[size_t(index)] : Stopped;
}
float aMusicManager::GetFade(int16_t index) const {
  return index >= 0 && size_t(index) < m_fades.size() ? m_fades[size_t(index)] : 0.0f;
}
float aMusicManager::GetTrackVolume(int16_t index) const {
  return index >= 0 && size_t(index) < m_volumes.size() ? m_volumes[size_t(index)] : 0.0f;
}
aSound* aMusicManager::GetTrackSound(int16_t index) const {
  return index >= 0 && size_t(index) < m_sounds.size() ? m_sounds[size_t(index)] : nullptr;
}
