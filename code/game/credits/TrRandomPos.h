// "RandomPosition": a Position whose anchor is drawn anew at every block start (the engine's a_rand) so
// that the block stays half its size inside Rect ("%i %i %i %i": left, top, right, bottom).
// Keys: Rect and the four times of Position (not Position itself).
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "game/credits/TrPos.h"

namespace UC {

class TrRandomPos : public TrPos {
 public:
  std::unique_ptr<TrajectoryBase> Clone() const override { return std::make_unique<TrRandomPos>(*this); }
  void Load(const aOptionsFile& script) override;
  void SetParam(const std::string& key, const std::string& value) override;
  // The Position reset, then a new anchor from the block size given last.
  void Reset() override;

 private:
  void ParseRect(const std::string& value);

  int32_t m_left = 0;
  int32_t m_top = 0;
  int32_t m_right = 0;
  int32_t m_bottom = 0;
};

}  // namespace UC
