// Clips: short cut-scenes described by one ini file. Images, localised texts, coloured rectangles and
// sounds (the clip objects, a_clip_baseobj.h) are placed on numbered time lines that play side by side;
// on each time line the objects play one after another, each after a pause of its own (MidInterval).
//
// Model
// - aClip: the time lines by ascending number, the length (the longest time line), the time since Play
//   (−1: stopped), the frame size (Width × Height of "_General_"), its own connection list and one
//   resource holder. A clip after construction, Clear or Load has time 0, so an Update before Play runs
//   it; the first Update in which no time line runs stops it and sends event 4.
// - Events, each sent first to the process-wide list (GetGlobalSender) and then to the clip's own:
//   0 drawing begins, 2 / 3 before / after time line a draws, 1 drawing ended, 4 the clip has finished.
//   A connection whose receiver has let go of it is removed at the next event (a_eventReceiver.h).
// - aClipTimeLine: (MidInterval, object) entries in file order, its length (sum of MidInterval +
//   LifeTime), its time (−1: stopped), the part of the current pause still to wait (0 while the current
//   object shows) and the current index. Only the current entry is touched per update; a seek walks the
//   entries once.
// - aClipResManager: an image and a sound manager of the clip's own, made on the first request, and the
//   clip's text file in the process-wide text tables; all released by the next Load, Clear or the
//   clip's destruction. A name is looked up in "Images/_images.list" (or "Sounds/_sounds.list") under
//   the localised folder first, then under the clip's folder; a list line's name is its text before the
//   first ".", and the line is loaded at once.
// - File format: "_General_" holds Width and Height; "Template:<name>" sections record keys that object
//   sections ("<type>[:<template>...]") take when they lack them, the section's own keys winning, then
//   the first template holding the key; a template is known only below its section. TimeLineNum
//   (default 0) and MidInterval (default 0) place the object.
// Failure: a missing file ("%s. Clip file '%s' not exist!") gives false and leaves the clip as it was;
// an unknown object type ("aClip. Error object type '%s'!") is skipped; a negative MidInterval is
// logged and taken as 0; a missing image or sound is logged and the object goes on without it.
// Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "game/clip/a_clip_baseobj.h"
#include "game/clip/a_eventReceiver.h"
#include "platform/render_types.h"

class aImage;
class aImageManager;
class aOptionsFile;
class aSound;
class aSoundManager;

class aClipResManager {
 public:
  aClipResManager() = default;
  ~aClipResManager();
  aClipResManager(const aClipResManager&) = delete;
  aClipResManager& operator=(const aClipResManager&) = delete;

  // Keeps both folders; with a text file, loads localised folder + file into the text tables under the
  // file's name.
  void Init(const std::string& clipFolder, const std::string& localFolder, const std::string& textFile);
  // Releases both managers and the text file; empties the strings.
  void Clear();
  // The clip's image of that name, loaded from its list line on first request; null, logged ("%s. Not
  // found image '%s' file!"), when neither list names it.
  aImage* GetImage(const std::string& name);
  // The same for sounds ("~SFX~" channel group; "%s. Not found sound '%s' file!").
  aSound* GetSound(const std::string& name);
  // The text of id in the clip's text group; empty (logged by the text tables) when missing.
  std::wstring GetText(const std::string& id) const;

  const std::string& GetClipFolder() const { return m_clipFolder; }
  const std::string& GetTextGroup() const { return m_textGroup; }

 private:
  // The first line named name in folder + sub + list under the localised folder, then the clip folder;
  // gives the list's folder with it. False when neither holds one.
  bool FindLine(const std::string& sub, const std::string& list, const std::string& name, std::string& folder,
                std::string& line) const;

  std::shared_ptr<aImageManager> m_images;
  std::shared_ptr<aSoundManager> m_sounds;
  std::string m_clipFolder;
  std::string m_localFolder;
  std::string m_textPath;
  std::string m_textGroup;
};

class aClipTimeLine {
 public:
  struct Entry {
    float midInterval = 0.0f;
    std::shared_ptr<aClipBaseObj> object;
  };

  // Makes an object of the type from the current section of ini and appends it; an unknown type is
  // logged and adds nothing. The length is recomputed in every case.
  void AddObjFromIniSection(aOptionsFile& ini, const std::string& type, aClipResManager& resources);
  // Stop, then SetTime (t).
  void Play(float t);
  // Stopped; the current object, when active, stops; current index 0.
  void Stop();
  // Seeks: past the end the time line stops; in a pause the object that showed stops; inside an object
  // that object moves to the matching time.
  void SetTime(float t);
  // Advances by dt: pauses end and start their object with the overrun, ended objects give way to the
  // next entry. False once stopped.
  bool Update(float dt);
  // The current object while running and not pausing.
  void Render(const plat::Vec2& position, const plat::Vec2* scale);
  void ComputeLength();

  float GetLength() const { return m_length; }
  float GetTime() const { return m_time; }
  float GetWait() const { return m_wait; }
  uint32_t GetCurrentIndex() const { return m_index; }
  const std::deque<Entry>& GetEntries() const { return m_entries; }

 private:
  std::deque<Entry> m_entries;
  float m_length = 0.0f;
  float m_time = -1.0f;
  float m_wait = 0.0f;
  uint32_t m_index = 0;
};

class aClip {
 public:
  enum Event : int32_t { EventRenderBegin = 0, EventRenderEnd = 1, EventTimeLineBegin = 2, EventTimeLineEnd = 3,
                         EventFinished = 4 };

  aClip();
  ~aClip();
  aClip(const aClip&) = delete;
  aClip& operator=(const aClip&) = delete;

  // Reads the clip file (see the model); false, logged, when it does not exist.
  bool Load(const std::string& path, const std::string& localFolder, const std::string& textFile);
  // Time 0; every time line plays from 0.
  void Play();
  // Time −1; every time line stops. No event.
  void Stop();
  // Seeks every time line to t; a t past the length is ignored.
  void SetTime(float t);
  // Advances by dt; false once stopped (see the model for event 4).
  bool Update(float dt);
  // Draws the frame with its top-left corner at position, clipped to the frame (scaled by scale when
  // given); nothing while stopped.
  void Render(const plat::Vec2& position, const plat::Vec2* scale = nullptr);
  // Length 0, time 0, no frame, no time lines, resources released.
  void Clear();

  float GetTime() const { return m_time; }
  float GetLength() const { return m_length; }
  // The time, or the length once stopped.
  float GetPlayTime() const { return m_time == -1.0f ? m_length : m_time; }
  uint16_t GetWidth() const { return m_width; }
  uint16_t GetHeight() const { return m_height; }
  const std::map<int32_t, aClipTimeLine>& GetTimeLines() const { return m_timeLines; }
  aClipResManager& GetResManager() { return m_resources; }
  aEventConnectionList& GetConnections() { return m_connections; }

  // Calls every connection of the list with the event; connections held by the list alone are removed.
  static void SendEvent(aEventConnectionList& list, aClip* sender, int32_t event, int32_t a, int32_t b);
  // The connection list shared by every clip.
  static aEventConnectionList& GetGlobalSender();

 private:
  void Send(int32_t event, int32_t a = 0, int32_t b = 0);

  aEventConnectionList m_connections;
  aClipResManager m_resources;
  float m_length = 0.0f;
  float m_time = 0.0f;
  uint16_t m_width = 0;
  uint16_t m_height = 0;
  std::map<int32_t, aClipTimeLine> m_timeLines;
};
