// Drawing images through the graph server's sprite: the draw overloads, bloom's three draws and tiling.
#include <algorithm>
#include <cmath>

#include "ox2k/core/a_application.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/gfx/a_image.h"

namespace {

// Each channel × the graph server's factor for it / 255 (factors in the order alpha, red, green, blue).
uint32_t factorColor(uint32_t color, const int32_t* factor) {
  // Example: colour 0xFF808080 with factors {255, 128, 255, 255} gives red 128 × 128 / 255 = 64,
  // so 0xFF408080. The clamp covers factors outside 0..255.
  uint32_t out = 0;
  for (int i = 0; i < 4; ++i) {
    const int shift = 24 - 8 * i;
    const int64_t c = int64_t(color >> shift & 0xFF) * factor[i] / 255;
    out |= uint32_t(std::clamp<int64_t>(c, 0, 255)) << shift;
  }
  return out;
}

void spriteDraw(aGraphServer& gs, const aImageTexture& slot, const aRect& src, float x, float y, float sx, float sy,
                float cx, float cy, float angle, uint32_t color) {
  // A slot without texture draws nothing. This covers the blurred and grey slots, which draw does
  // not check.
  if (!slot.texture) return;
  const plat::Rect r{src.x, src.y, src.width, src.height};
  plat::SpriteDraw d;
  d.texture = slot.texture.get();
  d.source = &r;
  d.scaleX = sx;
  d.scaleY = sy;
  d.centerX = cx;
  d.centerY = cy;
  d.angle = angle;
  d.x = x;
  d.y = y;
  d.color = color;
  gs.sprite()->draw(d);
}

}  // namespace

void aImage::draw(float x, float y, const aRect* src, uint32_t color, const plat::Vec2* scale, float angle,
                  const plat::Vec2* center, int32_t flags) const {
  aGraphServer* gs = aGraphServer::current();
  if (!gs || !gs->sprite() || !m_data || !m_drawn) return;
  const aImageTexture* base = m_data->slots[aImageData::Base].get();
  if (!base || !base->texture) return;
  // A null src draws the drawn slot's picture size, so a blurred or grey slot uses its own size.
  if (src && (src->width == 0 || src->height == 0)) return;
  const aRect rect = src ? *src : aRect(0, 0, m_drawn->imageWidth, m_drawn->imageHeight);
  const float w = rect.width, h = rect.height;

  // The factor is applied once here, and the glow colour is derived from the result.
  const uint32_t drawColor = factorColor(color, gs->colorFactor());
  float sx = scale ? scale->x : 1.0f, sy = scale ? scale->y : 1.0f;
  float cx = center ? center->x : w / 2, cy = center ? center->y : h / 2;
  if (flags != 0) {
    // The mirrored picture stays where the unmirrored one would be, turning about the same point.
    if (flags & FlipHorizontal) {
      x += sx * w;
      sx = -sx;
      cx += sx < 0 ? -w : w;
    }
    if (flags & FlipVertical) {
      y += sy * h;
      sy = -sy;
      cy += sy < 0 ? -h : h;
    }
  }

  // Anything but bloom with its parameters set is one plain draw of the chosen slot.
  const auto* bloom = static_cast<const BloomParam*>(m_data->params[EffectBloom].get());
  if (m_effect != EffectBloom || !bloom) {
    // The centre is passed in scaled pixels, |scale| × centre.
    spriteDraw(*gs, *m_drawn, rect, x, y, sx, sy, std::fabs(sx) * cx, std::fabs(sy) * cy, angle, drawColor);
    return;
  }

  // Bloom: the glow under the picture, the picture, the glow added over it.
  const aImageTexture& blurred = *m_data->slots[aImageData::Blurred];
  const float r = float(bloom->radius);
  // The blend mode is saved so the additive pass can restore it.
  const int32_t savedBlend = gs->blendMode();
  const uint32_t glow = glowColor(drawColor, bloom->intensity);
  aRect glowRect;
  float gx, gy, gcx, gcy;
  // For the whole picture the glow uses the blurred slot's own size and starts radius scaled
  // pixels up-left. Example: x = 10, sx = 2, radius 4 gives gx = 2.
  if (!src) {
    glowRect = aRect(0, 0, blurred.imageWidth, blurred.imageHeight);
    gx = x - sx * r;
    gy = y - sy * r;
    if (center) {
      gcx = (cx + r) * sx;
      gcy = (cy + r) * sy;
    } else {
      gcx = sx * float(blurred.imageWidth) / 2;
      gcy = sy * float(blurred.imageHeight) / 2;
    }
  } else {
    // For a sub-rectangle the same rectangle is taken from the blurred slot, shifted by radius,
    // and drawn at the picture's own position.
    glowRect = aRect(int16_t(rect.x + bloom->radius), int16_t(rect.y + bloom->radius), rect.width, rect.height);
    gx = x;
    gy = y;
    gcx = center ? cx * sx : sx * w / 2;
    gcy = center ? cy * sy : sy * h / 2;
  }
  const float icx = center ? cx * sx : w * sx / 2, icy = center ? cy * sy : h * sy / 2;
  // Order: the glow in the current blend, then the picture, then the glow again added on top.
  spriteDraw(*gs, blurred, glowRect, gx, gy, sx, sy, gcx, gcy, angle, glow);
  spriteDraw(*gs, *m_drawn, rect, x, y, sx, sy, icx, icy, angle, drawColor);
  gs->setBlendMode(aBlendMode::Additive);
  spriteDraw(*gs, blurred, glowRect, gx, gy, sx, sy, gcx, gcy, angle, glow);
  gs->setBlendMode(savedBlend);
}

uint32_t aImage::glowColor(uint32_t drawColor, float intensity) {
  const float alpha = intensity * float(drawColor >> 24);
  // Example: alpha 0x80 with intensity 1.5 gives 192; intensity 3 gives 384, clamped to 255.
  const uint32_t a = alpha <= 0.0f ? 0 : alpha >= 255.0f ? 255 : uint32_t(alpha);
  return a << 24 | (drawColor & 0x00FFFFFFu);
}

void aImage::drawVec(const plat::Vec2& pos, const aRect* src, uint32_t color, const plat::Vec2* scale, float angle,
                     const plat::Vec2* center, int32_t flags) const {
  draw(pos.x, pos.y, src, color, scale, angle, center, flags);
}

void aImage::drawInt(int16_t x, int16_t y, const aRect* src, uint32_t color, const plat::Vec2* scale, float angle,
                     const plat::Vec2* center, int32_t flags) const {
  draw(float(x), float(y), src, color, scale, angle, center, flags);
}

void aImage::drawWhole(float x, float y, uint32_t color, const plat::Vec2* scale, float angle,
                       const plat::Vec2* center, int32_t flags) const {
  draw(x, y, nullptr, color, scale, angle, center, flags);
}

void aImage::drawWholeInt(int16_t x, int16_t y, uint32_t color, const plat::Vec2* scale, float angle,
                          const plat::Vec2* center, int32_t flags) const {
  draw(float(x), float(y), nullptr, color, scale, angle, center, flags);
}

void drawImageTiled(const aImage& image, const aRect& src, const aRect& dst, uint32_t color, float offsetY,
                    float offsetX, bool overlap) {
  // offsetY comes before offsetX in the parameters. The whole part moves into the source on the
  // first row or column, and the fraction starts drawing earlier. Example: width 32, offsetX 5.5
  // gives a first tile of 27 pixels from src.x + 5, drawn at dst.x − 0.5.
  const int ix = int(offsetX), iy = int(offsetY);
  const float fx = offsetX - float(ix), fy = offsetY - float(iy);
  const float right = float(dst.right()), bottom = float(dst.bottom());
  float y = float(dst.y) - fy;
  bool firstRow = true;
  while (y < bottom) {
    const int srcY = firstRow ? src.y + iy : src.y;
    int rowHeight = firstRow ? int(src.height) - iy : int(src.height);
    // The last row is cut to end at bottom.
    if (y + float(rowHeight) > bottom) rowHeight = int(bottom) - int(y);
    if (rowHeight <= 0) break;  // an offset past the source leaves nothing to draw
    float x = float(dst.x) - fx;
    bool firstColumn = true;
    while (x < right) {
      const int srcX = firstColumn ? src.x + ix : src.x;
      int width = firstColumn ? int(src.width) - ix : int(src.width);
      // The last column is cut to end at right.
      if (x + float(width) > right) width = int(right) - int(x);
      if (width <= 0) break;
      const aRect tile{int16_t(srcX), int16_t(srcY), uint16_t(width), uint16_t(rowHeight)};
      image.draw(x, y, &tile, color);
      x += float(width);
      // Tiles one pixel wide would never move on if they also stepped back.
      if (overlap && x < right && width > 1) x -= 1.0f;
      firstColumn = false;
    }
    y += float(rowHeight);
    // Same one-pixel step back as for columns, so neighbouring rows share an edge.
    if (overlap && y < bottom && rowHeight > 1) y -= 1.0f;
    firstRow = false;
  }
}
