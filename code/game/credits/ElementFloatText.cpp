/*
 * Draws a text twice: first a ghost copy at an offset that each update grows by the drift speeds,
 * then the text itself on top. Reset puts the ghost back at (FT_DX, FT_DY), and the layout size
 * includes how far the ghost currently is from the text.
 */
#include "game/credits/ElementFloatText.h"

#include <cmath>


namespace UC {

void ElementFloatText::Load(const std::string& value, const ElementParams& params) {
  ElementText::Load(value, params);
  m_dx = GetFloat(params, "FT_DX", 50.0f);
  m_dy = GetFloat(params, "FT_DY", 20.0f);
  m_speedHor = GetFloat(params, "FT_SpeedHor", 10.0f);
  m_speedVert = GetFloat(params, "FT_SpeedVert", 0.0f);
  m_alpha = GetFloat(params, "FT_Alpha", 0.3f);
  Reset();
}

plat::Vec2 ElementFloatText::GetSize() const {
  if (!m_font) return {};
  const plat::Vec2 text = TextSize();
  return {text.x + std::fabs(m_ghost.x), text.y + std::fabs(m_ghost.y)};
}

uint32_t ElementFloatText::GetGhostColor() const {
  const float alpha = float(m_color >> 24) * m_alpha;
  // Example: an alpha byte of 200 with FT_Alpha 0.3 gives 60; a factor above 1 is capped at 255.
  const uint32_t a = alpha <= 0.0f ? 0u : alpha >= 255.0f ? 255u : uint32_t(alpha);
  return (m_color & 0x00FFFFFFu) | (a << 24);
}

void ElementFloatText::Render() {
  DrawText(m_x + m_ghost.x, m_y + m_ghost.y, GetGhostColor());
  DrawText(m_x, m_y, m_color);
}

void ElementFloatText::Update(float dt) {
  m_ghost.x += m_speedHor * dt;
  m_ghost.y += m_speedVert * dt;
}

void ElementFloatText::Reset() { m_ghost = {m_dx, m_dy}; }

}  // namespace UC
