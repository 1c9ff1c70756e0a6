/*
 * spriteVertices turns one SpriteDraw into four coloured, textured vertices. Sprite only tracks
 * whether a scene has begun: it passes each draw to the device and flushes the device's batch at
 * end().
 */
#include "platform/gl_sprite.h"

#include <cmath>

#include "platform/gl_device.h"

namespace plat {

void spriteVertices(const SpriteDraw& d, const Rect& src, uint32_t texWidth, uint32_t texHeight, Vertex out[4]) {
  const float w = float(src.width), h = float(src.height);
  // Texel edges are divided by the texture size. A source at x 16, 32 wide, in a 64-wide texture
  // gives u from 0.25 to 0.75.
  const float u0 = float(src.x) / float(texWidth), v0 = float(src.y) / float(texHeight);
  const float u1 = float(src.x + src.width) / float(texWidth), v1 = float(src.y + src.height) / float(texHeight);
  const float c = std::cos(d.angle), s = std::sin(d.angle);
  const float local[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  for (int i = 0; i < 4; ++i) {
    // Scale about the origin, rotate about the centre (y down: positive angles turn clockwise), move.
    const float px = local[i][0] * d.scaleX - d.centerX;
    const float py = local[i][1] * d.scaleY - d.centerY;
    // With angle 0, c is 1 and s is 0, so the centre shifts cancel and x becomes local × scaleX +
    // d.x.
    out[i].x = px * c - py * s + d.centerX + d.x;
    out[i].y = px * s + py * c + d.centerY + d.y;
    out[i].color = d.color;
    out[i].u = uv[i][0];
    out[i].v = uv[i][1];
  }
}

std::unique_ptr<Sprite> Sprite::create(Device* device, Result* result) {
  if (result) *result = device ? D3D_OK : D3DERR_INVALIDCALL;
  if (!device) return nullptr;
  return std::unique_ptr<Sprite>(new Sprite(device));
}

Result Sprite::begin() {
  if (m_begun) return D3DERR_INVALIDCALL;
  m_begun = true;
  return D3D_OK;
}

Result Sprite::end() {
  if (!m_begun) return D3DERR_INVALIDCALL;
  // The batch is flushed before m_begun is cleared, so the queued quads are drawn when end()
  // returns.
  m_device->flush();
  m_begun = false;
  return D3D_OK;
}

Result Sprite::draw(const SpriteDraw& sprite) { return m_device->drawSprite(sprite); }

}  // namespace plat
