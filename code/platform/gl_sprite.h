// One sprite draw, as the device's batched quad path takes it: a rectangle of a texture, scaled about
// its top-left corner, rotated about a centre, moved to a position, tinted by a colour.
#pragma once
#include <cstdint>

#include "platform/render_types.h"

namespace plat {

class Texture;

struct SpriteDraw {
  const Texture* texture = nullptr;
  // Source rectangle in texels; null for the whole texture. The quad is the rectangle's size.
  const Rect* source = nullptr;
  // Scale about the top-left corner; a negative factor mirrors the quad to the other side of it.
  float scaleX = 1;
  float scaleY = 1;
  // Rotation centre in scaled pixels from the top-left corner, and the angle in radians (a positive
  // angle turns clockwise on the screen).
  float centerX = 0;
  float centerY = 0;
  float angle = 0;
  // Where the top-left corner goes, in render-target pixels.
  float x = 0;
  float y = 0;
  // Multiplies the texture (or takes part in the current colour operation); 0xAARRGGBB.
  uint32_t color = 0xFFFFFFFF;
};

// The quad's four vertices in the order top-left, top-right, bottom-left, bottom-right (of the
// unmirrored source), for a texture of texWidth × texHeight texels and a source of source (the whole
// texture when null). A quad at integer positions with scale 1 and angle 0 covers whole pixels, one
// texel each.
void spriteVertices(const SpriteDraw& draw, const Rect& source, uint32_t texWidth, uint32_t texHeight,
                    Vertex out[4]);

}  // namespace plat
