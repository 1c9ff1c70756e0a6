/*
 * Resolves a font by name from the server's font map and a text by id from the locale tables, then
 * measures and draws that text. The font is shared, so each measure and draw sets its size (and
 * each draw its colour) just before use.
 */
#include "game/credits/ElementText.h"

#include "ox2k/core/a_localeServer.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_font.h"

namespace UC {

void ElementText::Load(const std::string& value, const ElementParams& params) {
  LoadBase(params);
  m_fontSize = GetFloat(params, "FontSize", 1.0f);
  const std::string* name = Find(params, "Font");
  // Cleared first, so a reload with an unknown Font measures 0 × 0 instead of keeping the previous
  // font.
  m_font = nullptr;
  if (name && m_fonts) {
    const auto it = m_fonts->find(*name);
    if (it != m_fonts->end()) m_font = it->second.get();
  }
  if (!m_font) a_log("UC: font '%s' not found!", name ? name->c_str() : "");
  const aLocaleServer* texts = aLocaleServer::get();
  m_text = texts ? texts->getString(value) : std::wstring();
}

plat::Vec2 ElementText::TextSize() const {
  if (!m_font) return {};
  m_font->setSize(m_fontSize);
  return m_font->getTextSize(m_text);
}

void ElementText::DrawText(float x, float y, uint32_t color) const {
  if (!m_font) return;
  m_font->setSize(m_fontSize);
  m_font->color = color;
  m_font->drawText(x, y, m_text, 0);
}

plat::Vec2 ElementText::GetSize() const { return TextSize(); }

void ElementText::Render() { DrawText(m_x, m_y, m_color); }

}  // namespace UC
