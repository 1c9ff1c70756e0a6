// One sprite draw, as the device's batched quad path takes it: a rectangle of a texture, scaled about
// its top-left corner, rotated about a centre, moved to a position, tinted by a colour; and the sprite
// object through which a scene's images are drawn.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/render_types.h"
#include "platform/result_codes.h"

namespace plat {

class Device;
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

// The sprite: the one object a scene's images are drawn with, begun once per scene and ended before
// present. Its draws go into the device's batch; end() draws what is batched. A sprite belongs to its
// device and is made again after every device reset; it must not outlive the device.
class Sprite {
 public:
  // D3DERR_INVALIDCALL without a device.
  static std::unique_ptr<Sprite> create(Device* device, Result* result = nullptr);
  Sprite(const Sprite&) = delete;
  Sprite& operator=(const Sprite&) = delete;

  // D3DERR_INVALIDCALL when already begun.
  Result begin();
  // Draws what is batched; D3DERR_INVALIDCALL when not begun.
  Result end();
  bool begun() const { return m_begun; }
  // One quad (Device::drawSprite); drawing works between begin and end and outside them alike.
  Result draw(const SpriteDraw& sprite);
  Device* device() const { return m_device; }

 private:
  explicit Sprite(Device* device) : m_device(device) {}
  Device* m_device;
  bool m_begun = false;
};

}  // namespace plat
