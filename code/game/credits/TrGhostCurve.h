// "GhostCurve": a Curve whose elements fade near the screen's top and bottom: fully shown between
// y 50 and 568, fading out from 568 down to 730 and from 50 up to −50 (the factor is kept within 0..1).
#pragma once
#include <memory>

#include "game/credits/TrCurve.h"

namespace UC {

class TrGhostCurve : public TrCurve {
 public:
  std::unique_ptr<TrajectoryBase> Clone() const override { return std::make_unique<TrGhostCurve>(*this); }
  // The ghost factor of the current y, then the Curve update.
  int32_t Update(float dt) override;
  // Alpha × the ghost factor.
  uint32_t TransformColor(uint32_t argb) const override;

  // The factor at height y.
  static float FactorAt(float y);
  float GetFactor() const { return m_factor; }

 private:
  float m_factor = 1.0f;
};

}  // namespace UC
