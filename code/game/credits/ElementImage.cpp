/*
 * Looks up a picture by the line's value and ImageGroup, then draws it scaled and turned with the
 * colour and angle the block sets. Its layout size is the picture's own and ignores ImageSize.
 */
#include "game/credits/ElementImage.h"

#include <cstdio>

#include "ox2k/gfx/a_imageManager.h"

namespace UC {

void ElementImage::Load(const std::string& value, const ElementParams& params) {
  LoadBase(params);
  m_imageSize = {1.0f, 1.0f};
  if (const std::string* size = Find(params, "ImageSize")) {
    float w = 1.0f, h = 1.0f;
    // Both numbers must parse; otherwise the scale stays 1 × 1.
    if (std::sscanf(size->c_str(), "%f %f", &w, &h) == 2) m_imageSize = {w, h};
  }
  const std::string* group = Find(params, "ImageGroup");
  m_image = m_images ? m_images->GetImage(value, group ? *group : std::string()) : nullptr;
}

plat::Vec2 ElementImage::GetSize() const {
  if (!m_image) return {};
  return {float(m_image->getWidth()), float(m_image->getHeight())};
}

void ElementImage::Render() {
  if (m_image) m_image->draw(m_x, m_y, nullptr, m_color, &m_imageSize, m_angle);
}

}  // namespace UC
