/*
 * A four-phase fade at a fixed anchor. Update counts up through the fade-in, then counts the show,
 * fade-out and after-fade periods down, reloading the timer at each phase change. TransformColor
 * scales every element's alpha by the current factor.
 */
#include "game/credits/TrPos.h"

#include <cstdio>
#include <cstdlib>

#include "ox2k/core/a_optionsFile.h"

namespace UC {

plat::Vec2 TrPos::ParsePosition(const std::string& value) {
  plat::Vec2 p;
  std::sscanf(value.c_str(), "%f %f", &p.x, &p.y);
  return p;
}

void TrPos::LoadTimes(const aOptionsFile& script) {
  for (const char* key : {"FadeUpTime", "FadeDnTime", "PeriodShow", "PeriodAfterDn"})
    SetTime(key, script.GetValue(key));
}

bool TrPos::SetTime(const std::string& key, const std::string& value) {
  // An empty or non-numeric value reads as 0 seconds.
  const float seconds = static_cast<float>(std::atof(value.c_str()));
  if (key == "FadeUpTime") m_fadeUpTime = seconds;
  else if (key == "FadeDnTime") m_fadeDnTime = seconds;
  else if (key == "PeriodShow") m_periodShow = seconds;
  else if (key == "PeriodAfterDn") m_periodAfterDn = seconds;
  else return false;
  return true;
}

void TrPos::Load(const aOptionsFile& script) {
  m_position = ParsePosition(script.GetValue("Position"));
  LoadTimes(script);
}

void TrPos::SetParam(const std::string& key, const std::string& value) {
  if (key == "Position") m_position = ParsePosition(value);
  else SetTime(key, value);
}

void TrPos::Reset() {
  m_timer = 0;
  m_finished = false;
  m_phase = Phase::FadeUp;
}

int32_t TrPos::Update(float dt) {
  if (m_finished) return Finished;
  switch (m_phase) {
    case Phase::FadeUp:
      m_timer += dt;
      // Example: a FadeUpTime of 2 after 0.5 s gives a factor of 0.25; a zero time gives 1 at
      // once.
      m_factor = m_fadeUpTime == 0.0f ? 1.0f : m_timer / m_fadeUpTime;
      if (m_factor >= 1.0f) {
        m_factor = 1.0f;
        m_phase = Phase::Show;
        // Time spent past the end of the fade-in is dropped, so the show period starts whole.
        m_timer = m_periodShow;
      }
      break;
    case Phase::Show:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        m_phase = Phase::FadeDown;
        m_timer = m_fadeDnTime;
      }
      break;
    case Phase::FadeDown:
      m_timer -= dt;
      // The factor falls from 1 toward 0 as the timer counts down from FadeDnTime.
      m_factor = m_fadeDnTime == 0.0f ? 0.0f : m_timer / m_fadeDnTime;
      if (m_factor <= 0.0f) {
        m_factor = 0.0f;
        m_phase = Phase::AfterDown;
        m_timer = m_periodAfterDn;
      }
      break;
    case Phase::AfterDown:
      m_timer -= dt;
      if (m_timer <= 0.0f) {
        m_finished = true;
        // Next and Done are reported together here, and Finished on every later update.
        return NextAndDone;
      }
      break;
  }
  return Running;
}

uint32_t TrPos::TransformColor(uint32_t argb) const { return ScaleAlpha(argb, m_factor); }

}  // namespace UC
