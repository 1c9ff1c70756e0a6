/*
 * Small drawing helpers: ARGB words converted to and from float RGBA, a font height that tolerates
 * null, and a scope guard that narrows the graph server's viewport and restores it on destruction.
 */
#include "ox2k/gui/a_textDraw.h"

#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_font.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gui/a_guiParsers.h"

namespace GUI {

void UnpackColor(uint32_t argb, float out[4]) {
  out[0] = float((argb >> 16) & 0xFF) / 255.0f;
  out[1] = float((argb >> 8) & 0xFF) / 255.0f;
  out[2] = float(argb & 0xFF) / 255.0f;
  // Alpha is the top byte: 0x80FF0000 gives red 1, green 0, blue 0 and alpha 128/255.
  out[3] = float(argb >> 24) / 255.0f;
}

uint32_t PackColor(const float color[4], float alphaFactor) {
  return uint32_t(ColorByte(color[3] * alphaFactor)) << 24 | uint32_t(ColorByte(color[0])) << 16 |
         uint32_t(ColorByte(color[1])) << 8 | ColorByte(color[2]);
}

float FontHeight(const aFont* font) { return font && font->getLoader() ? font->getFontHeight() : 0.0f; }

ViewportClip::ViewportClip(const aRect& rect, bool clipX, bool clipY) {
  aApplication* app = aApplication::get();
  m_graph = app ? app->graphServer() : nullptr;
  if (!m_graph) return;
  m_saved = m_graph->viewport();
  aRect clip = rect;
  if (!clipX) {
    clip.x = 0;
    clip.width = m_graph->screenWidth();
  }
  if (!clipY) {
    clip.y = 0;
    clip.height = m_graph->screenHeight();
  }
  // Intersecting with the saved viewport means nested clips can only shrink the drawing area.
  m_graph->setViewport(m_saved.Intersect(clip));
}

ViewportClip::~ViewportClip() {
  if (m_graph) m_graph->setViewport(m_saved);
}

}  // namespace GUI
