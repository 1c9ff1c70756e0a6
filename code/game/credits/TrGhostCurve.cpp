/*
 * Fades a Curve's elements by the anchor's height. The factor comes from the position before each
 * Curve update moves it, and it scales every element's alpha.
 */
#include "game/credits/TrGhostCurve.h"

namespace UC {

float TrGhostCurve::FactorAt(float y) {
  float factor;
  if (y > 730.0f) factor = 0.0f;
  else if (y >= 568.0f) factor = (730.0f - y) / 162.0f;
  else if (y > 50.0f) factor = 1.0f;
  else factor = (y + 50.0f) / 100.0f;
  // Above y = −50 the fade would turn negative.
  return factor < 0.0f ? 0.0f : factor > 1.0f ? 1.0f : factor;
}

int32_t TrGhostCurve::Update(float dt) {
  m_factor = FactorAt(GetPosition().y);
  return TrCurve::Update(dt);
}

uint32_t TrGhostCurve::TransformColor(uint32_t argb) const { return ScaleAlpha(argb, m_factor); }

}  // namespace UC
