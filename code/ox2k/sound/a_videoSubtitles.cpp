#include "ox2k/sound/a_videoSubtitles.h"

#include <cstdio>

#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_codepage.h"

namespace {

bool isBlankLine(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

// In floating point: the fields of a damaged line may be as large as an int holds.
float seconds(int h, int m, int s, int ms) { return float(double(h) * 3600.0 + double(m) * 60.0 + s + ms / 1000.0); }

}  // namespace

void aVideoSubtitles::Load(const std::string& path) {
  aStringList list(path);
  Parse(list.lines());
}

void aVideoSubtitles::Parse(const std::vector<std::string>& lines) {
  Clear();
  for (const std::string& line : lines) {
    int h1, m1, s1, ms1, h2, m2, s2, ms2;
    if (std::sscanf(line.c_str(), "%d:%d:%d,%d --> %d:%d:%d,%d", &h1, &m1, &s1, &ms1, &h2, &m2, &s2, &ms2) == 8) {
      // The line before a timing line is the new cue's number, not text of the previous cue.
      if (!m_cues.empty() && !m_cues.back().lines.empty()) m_cues.back().lines.pop_back();
      m_cues.push_back(Cue{seconds(h1, m1, s1, ms1), seconds(h2, m2, s2, ms2), {}});
      continue;
    }
    if (m_cues.empty() || isBlankLine(line)) continue;
    const aLocaleServer* texts = aLocaleServer::get();
    if (line[0] == '#' && texts) m_cues.back().lines.push_back(texts->getString(line.substr(1)));
    else m_cues.back().lines.push_back(string_toWide(line, CP_UTF8));
  }
}

void aVideoSubtitles::Clear() {
  m_cues.clear();
  m_time = 0.0f;
  m_index = 0;
}

void aVideoSubtitles::SetTime(float t) {
  m_time = t;
  m_index = 0;
  while (m_index < m_cues.size() && m_cues[m_index].end < t) ++m_index;
}

void aVideoSubtitles::Advance(float dt) {
  if (dt == 0.0f) return;
  m_time += dt;
  if (dt > 0.0f) {
    while (m_index < m_cues.size() && m_cues[m_index].end <= m_time) ++m_index;
  } else {
    // Past the last cue there is no cue at the index: step onto the last one first.
    while (m_index > 0 && (m_index >= m_cues.size() || m_cues[m_index].start >= m_time)) --m_index;
  }
}

const aVideoSubtitles::Cue* aVideoSubtitles::GetCurrentCue() const {
  if (m_index >= m_cues.size()) return nullptr;
  const Cue& cue = m_cues[m_index];
  return cue.start <= m_time && m_time <= cue.end ? &cue : nullptr;
}
