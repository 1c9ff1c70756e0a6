#include "platform/gl_sprite.h"

#include <cmath>

namespace plat {

void spriteVertices(const SpriteDraw& d, const Rect& src, uint32_t texWidth, uint32_t texHeight, Vertex out[4]) {
  const float w = float(src.width), h = float(src.height);
  const float u0 = float(src.x) / float(texWidth), v0 = float(src.y) / float(texHeight);
  const float u1 = float(src.x + src.width) / float(texWidth), v1 = float(src.y + src.height) / float(texHeight);
  const float c = std::cos(d.angle), s = std::sin(d.angle);
  const float local[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
  const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
  for (int i = 0; i < 4; ++i) {
    // Scale about the origin, rotate about the centre (y down: positive angles turn clockwise), move.
    const float px = local[i][0] * d.scaleX - d.centerX;
    const float py = local[i][1] * d.scaleY - d.centerY;
    out[i].x = px * c - py * s + d.centerX + d.x;
    out[i].y = px * s + py * c + d.centerY + d.y;
    out[i].color = d.color;
    out[i].u = uv[i][0];
    out[i].v = uv[i][1];
  }
}

}  // namespace plat
