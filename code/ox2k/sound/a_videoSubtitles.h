// The subtitles of a video: the cues of a SubRip (.srt) file and the cue that goes with the video's
// current time.
//
// Model
// - Cues in file order, each with a start and end time (seconds) and its text lines (wide). A timing
//   line "h:m:s,ms --> h:m:s,ms" starts a cue; the line just before it (the cue's number in a SubRip
//   file) is taken off the previous cue. A text line that begins with "#" is a key into the text tables
//   (no group), any other is UTF-8.
// - The current time and the current cue index: the first cue that contains the time or starts after
//   it; the number of cues when there is none. The video player moves them with SetTime and Advance;
//   drawing the text is left to the owner (GetCurrentCue).
// - Failure: a missing file gives no cues (the list reader logs it); a line that is not a complete
//   timing line is text. Main thread only.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

class aVideoSubtitles {
 public:
  struct Cue {
    float start = 0.0f;  // seconds
    float end = 0.0f;
    std::vector<std::wstring> lines;
  };

  // Drops the old cues, time and index 0, then reads the file (see the model).
  void Load(const std::string& path);
  // The same from lines already in memory.
  void Parse(const std::vector<std::string>& lines);
  // No cues; time and index 0.
  void Clear();
  // Time := t; index := the first cue that contains t (start <= t <= end) or starts after it, else the
  // number of cues.
  void SetTime(float t);
  // Nothing for dt 0. Moves the time by dt; forward the index passes every cue that has ended
  // (end <= time), backward it goes down while the cue at the index starts at or after the time.
  void Advance(float dt);

  const std::vector<Cue>& GetCues() const { return m_cues; }
  size_t GetIndex() const { return m_index; }
  float GetTime() const { return m_time; }
  // The cue at the index when it contains the time (start <= time <= end), else null.
  const Cue* GetCurrentCue() const;

 private:
  std::vector<Cue> m_cues;
  float m_time = 0.0f;
  size_t m_index = 0;
};
