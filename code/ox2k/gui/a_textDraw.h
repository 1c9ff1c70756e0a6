// Helpers shared by the text widgets: colour packing and clipping to a rectangle while drawing.
#pragma once
#include <cstdint>

#include "ox2k/util/a_rect.h"

class aFont;
class aGraphServer;

namespace GUI {

// Each byte of the ARGB word / 255 into R, G, B, A floats.
void UnpackColor(uint32_t argb, float out[4]);
// R, G, B and A × alphaFactor packed into ARGB (each channel through ColorByte).
uint32_t PackColor(const float color[4], float alphaFactor = 1.0f);

// The font's height in texture pixels; 0 for null or a font without description.
float FontHeight(const aFont* font);

// Narrows the graph server's viewport to its intersection with the rectangle for its lifetime and then
// restores it. clipX / clipY false: that axis keeps the whole screen. Nothing without a graph server.
class ViewportClip {
 public:
  ViewportClip(const aRect& rect, bool clipX = true, bool clipY = true);
  ~ViewportClip();
  ViewportClip(const ViewportClip&) = delete;
  ViewportClip& operator=(const ViewportClip&) = delete;

 private:
  aGraphServer* m_graph = nullptr;
  aRect m_saved;
};

}  // namespace GUI
