// A floating-text element: a text with a faint copy of itself (the ghost) drifting away from it.
// Parameters, besides the text's: FT_DX, FT_DY (the ghost's offset at the block's start, 50 and 20),
// FT_SpeedHor, FT_SpeedVert (its drift in pixels per second, 10 and 0), FT_Alpha (its alpha factor,
// 0.3). The element's size grows with the drift: text size + the offset's absolute values.
// Failure: as the text element's.
#pragma once
#include <string>

#include "game/credits/ElementText.h"

namespace UC {

class ElementFloatText : public ElementText {
 public:
  explicit ElementFloatText(const FontMap* fonts) : ElementText(fonts) {}

  void Load(const std::string& value, const ElementParams& params) override;
  plat::Vec2 GetSize() const override;
  void Render() override;
  void Update(float dt) override;
  void Reset() override;

  plat::Vec2 GetGhostOffset() const { return m_ghost; }
  // The ghost's colour: the current colour with its alpha multiplied by FT_Alpha (truncated).
  uint32_t GetGhostColor() const;

 private:
  float m_dx = 50.0f;
  float m_dy = 20.0f;
  float m_speedHor = 10.0f;
  float m_speedVert = 0.0f;
  float m_alpha = 0.3f;
  plat::Vec2 m_ghost;
};

}  // namespace UC
