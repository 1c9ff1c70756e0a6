// The music manager: the game's music tracks, streamed, one of them current, with fades.
//
// Model
// - Tracks in the order they were added, each with its sound (a stream in the channel group "~Music~",
//   priority 255), name (file name without folder and extension), group (the queue's group, empty for
//   the playlist), state, volume (1.0 when added) and fade (0.0 when added). While a track fades its
//   channel volume is volume × fade.
// - States: 0 stopped, 1 fading out to stop, 2 paused, 3 fading out to pause, 4 playing, 5 fading in.
// - The current track: the index of the last track played (-1 for none); a pause keeps it.
// - The thread: from construction to destruction a worker wakes every 20 ms and, unless the
//   application is paused, steps the fades by 0.02 s (Update). Update does nothing while the sound
//   engine is globally paused.
// - Every operation except FindMusic and GetCurrentMusic holds the manager's re-entrant lock for its
//   whole run, and so does Update; those two read without it and are for the main thread only.
// - The playlist music:playlist.txt lists one track file per line; its lines (with folder and
//   extension) also name their tracks for Unload.
#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "ox2k/core/a_baseManager.h"
#include "ox2k/util/a_criticalSection.h"

class aSound;

class aMusicManager : public aBaseManager, public aCriticalSection {
 public:
  enum State { Stopped = 0, FadingOutToStop = 1, Paused = 2, FadingOutToPause = 3, Playing = 4, FadingIn = 5 };
  static constexpr float Step = 0.02f;  // seconds per pass of the thread
  static constexpr uint32_t SleepMs = 20;

  // Starts the thread.
  aMusicManager();
  // Stops and joins the thread, then deletes the tracks from the last to the first.
  ~aMusicManager() override;

  // Deletes the track (by name, or by a playlist line) and gives true; false when there is none. The
  // current index follows the tracks it named (none when it was the removed one).
  bool Unload(const std::string& name, const std::string& group) override;
  // The part of the line after its last slash or backslash.
  std::string GetFileName(const std::string& line) override;
  // Adds the track at folder + line, then calls the load callback with the line.
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override;
  // Queues a track with an empty extra string.
  // Deletes every track (the fade thread waits meanwhile); no track is current afterwards. Cannot fail.
  void UnloadAll();
  virtual void AddFileToTaskLocked(const std::string& folder, const std::string& line, const std::string& group);

  // Loads the stream and appends the track; false after
  // "aMusicManager. Music with name \"%s\" is invalid!" when it cannot be loaded.
  bool AddMusic(const std::string& path, const std::string& group);
  // The first track of exactly that name and group, or -1.
  int16_t FindMusic(const std::string& name, const std::string& group) const;
  // The current track's name and, through group, its group; both empty without a current track.
  std::string GetCurrentMusic(std::string& group) const;

  // Starts, resumes or fades in a track and makes it current; false for an unknown track.
  bool Play(const std::string& name, const std::string& group, bool fadeIn, bool loop);
  // Stops the current track (fading out when asked); false without a current track.
  bool Stop(bool fade);
  // Pauses the current track (fading out when asked); false without a current track or while it
  // fades out to stop.
  bool Pause(bool fade);
  // Switches to the track, looped, unless it is current already.
  void PlayMusic(const std::string& name, float volume, bool fadeOut, bool fadeIn, const std::string& group);
  // Sets a track's volume; false for an unknown track.
  bool SetMusicVolume(const std::string& name, float volume, const std::string& group);
  // The same for every track.
  void SetVolume(float volume);
  // One pass of the fades (the thread's work).
  void Update(float step);

  size_t GetTrackCount() const { return m_sounds.size(); }
  int16_t GetCurrentIndex() const { return m_current; }
  int GetState(int16_t index) const;
  float GetFade(int16_t index) const;
  float GetTrackVolume(int16_t index) const;
  aSound* GetTrackSound(int16_t index) const;

 private:
  void threadRoutine();
  void setTrackVolume(size_t index, float volume);
  void applyVolume(size_t index, float volume);
  int16_t findTrack(const std::string& name, const std::string& group) const;

  std::vector<aSound*> m_sounds;
  std::vector<std::string> m_names;
  std::vector<std::string> m_groups;
  std::vector<int> m_states;
  std::vector<float> m_volumes;
  std::vector<float> m_fades;
  int16_t m_current = -1;
  std::atomic<bool> m_stop{false};
  std::thread m_thread;
};
