// "Position": a fixed anchor; the elements fade in (FadeUpTime), stay (PeriodShow), fade out
// (FadeDnTime), then the block waits (PeriodAfterDn) and ends, letting the next block start (flags 6).
// Keys: Position "%f %f" and the four times in seconds; a zero fade time jumps at the first update.
#pragma once
#include <memory>
#include <string>

#include "game/credits/TrajectoryBase.h"

namespace UC {

class TrPos : public TrajectoryBase {
 public:
  enum class Phase { FadeUp, Show, FadeDown, AfterDown };

  std::unique_ptr<TrajectoryBase> Clone() const override { return std::make_unique<TrPos>(*this); }
  void Load(const aOptionsFile& script) override;
  void SetParam(const std::string& key, const std::string& value) override;
  void Reset() override;
  plat::Vec2 GetPosition() const override { return m_position; }
  int32_t Update(float dt) override;
  // Alpha × the fade factor.
  uint32_t TransformColor(uint32_t argb) const override;

  float GetFactor() const { return m_factor; }
  Phase GetPhase() const { return m_phase; }
  bool IsFinished() const { return m_finished; }
  void SetPosition(const plat::Vec2& position) { m_position = position; }
  // "%f %f"; fields that cannot be read are 0.
  static plat::Vec2 ParsePosition(const std::string& value);

 protected:
  // Reads the four times from the section (each logged when missing, then 0).
  void LoadTimes(const aOptionsFile& script);
  // Sets a time of that key; false when the key is none of the four.
  bool SetTime(const std::string& key, const std::string& value);

  plat::Vec2 m_position;
  float m_fadeUpTime = 0;
  float m_fadeDnTime = 0;
  float m_periodShow = 0;
  float m_periodAfterDn = 0;
  bool m_finished = false;
  Phase m_phase = Phase::FadeUp;
  float m_timer = 0;
  float m_factor = 0;
};

}  // namespace UC
