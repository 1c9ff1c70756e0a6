/*
 * Shared alpha scaling for the fading trajectories, and the factory that turns a script Class word
 * into a new trajectory.
 */
#include "game/credits/TrajectoryBase.h"

#include "game/credits/TrCascadePos.h"
#include "game/credits/TrCurve.h"
#include "game/credits/TrGhostCurve.h"
#include "game/credits/TrPos.h"
#include "game/credits/TrRandomPos.h"

namespace UC {

uint32_t TrajectoryBase::ScaleAlpha(uint32_t argb, float factor) {
  if (!(factor > 0.0f)) factor = 0.0f;
  if (factor > 1.0f) factor = 1.0f;
  // Example: alpha 128 with factor 0.5 gives 64; a NaN factor counts as 0.
  const uint32_t alpha = uint32_t(float(argb >> 24) * factor);
  return (argb & 0x00FFFFFFu) | (alpha << 24);
}

std::unique_ptr<TrajectoryBase> TrajectoryBase::Create(const std::string& className) {
  if (className == "Curve") return std::make_unique<TrCurve>();
  if (className == "GhostCurve") return std::make_unique<TrGhostCurve>();
  if (className == "Position") return std::make_unique<TrPos>();
  if (className == "RandomPosition") return std::make_unique<TrRandomPos>();
  if (className == "CascadePosition") return std::make_unique<TrCascadePos>();
  // The loader skips a section whose Class gives null, without logging it.
  return nullptr;
}

}  // namespace UC
