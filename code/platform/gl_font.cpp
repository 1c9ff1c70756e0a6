/*
 * Draws text with the built-in bitmap font. The constructor turns the described height into a
 * whole-number scale, and create checks the device and the face name. drawText measures the whole
 * text, places each '\n'-separated line inside rect according to the flags, and passes each line
 * to the device. When clipping, it narrows the device viewport for the draw and restores it
 * afterwards.
 */
#include "platform/gl_font.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/builtin_font.h"
#include "platform/gl_device.h"

namespace plat {

namespace bf = builtin_font;

Font::Font(Device* device, const LogFont& desc) : m_device(device), m_desc(desc) {
  // The height is widened to 64 bits before std::abs, so INT32_MIN does not overflow. It is then
  // capped at 4096 pixels.
  const int pixels = desc.height == 0 ? bf::kCellHeight : int(std::min<int64_t>(std::abs(int64_t(desc.height)), 4096));
  // Adding half a cell before dividing rounds to the nearest scale. With an 8-pixel cell, 20
  // pixels gives (20 + 4) / 8 = 3. Heights under half a cell give 0, which is raised to 1.
  m_scale = std::max(1, (pixels + bf::kCellHeight / 2) / bf::kCellHeight);
}

std::unique_ptr<Font> Font::create(Device* device, const LogFont& desc, Result* result) {
  const bool terminated = std::memchr(desc.faceName, 0, LF_FACESIZE) != nullptr;
  // *result is written on failure too, before the null return.
  if (result) *result = device && terminated ? D3D_OK : D3DERR_INVALIDCALL;
  if (!device || !terminated) return nullptr;
  return std::unique_ptr<Font>(new Font(device, desc));
}

int Font::drawText(std::string_view text, Rect& rect, uint32_t format, uint32_t argb) {
  const bf::TextSize size = bf::measure(text, m_scale);
  // Only the size is written and x/y stay as they were. This happens before the empty-text check,
  // so empty text still gets its measured size.
  if (format & DT_CALCRECT) {
    rect.width = size.width;
    rect.height = size.height;
    return size.height;
  }
  if (text.empty()) return 0;
  int y = rect.y;
  // The whole text's height is used, and DT_BOTTOM wins over DT_VCENTER. Text taller than rect
  // starts above it.
  if (format & DT_BOTTOM) y = rect.y + rect.height - size.height;
  else if (format & DT_VCENTER) y = rect.y + (rect.height - size.height) / 2;

  const Rect viewport = m_device->viewport();
  const bool clip = (format & DT_NOCLIP) == 0;
  if (clip) {
    const int l = std::max(viewport.x, rect.x), t = std::max(viewport.y, rect.y);
    const int r = std::min(viewport.x + viewport.width, rect.x + std::max(rect.width, 0));
    const int b = std::min(viewport.y + viewport.height, rect.y + std::max(rect.height, 0));
    m_device->setViewport(r > l && b > t ? Rect{l, t, r - l, b - t} : Rect{viewport.x, viewport.y, 0, 0});
  }
  const int lineHeight = bf::kCellHeight * m_scale;
  size_t start = 0;
  for (;;) {
    // find returns npos once no '\n' is left, and min turns that into the text's end. A trailing
    // '\n' therefore yields one last empty line.
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    int x = rect.x;
    const int width = bf::measure(line, m_scale).width;
    // Each line is aligned by its own width, and DT_RIGHT wins over DT_CENTER.
    if (format & DT_RIGHT) x = rect.x + rect.width - width;
    else if (format & DT_CENTER) x = rect.x + (rect.width - width) / 2;
    m_device->drawText(float(x), float(y), line, argb, m_scale);
    y += lineHeight;
    if (end == text.size()) break;
    start = end + 1;
  }
  if (clip) m_device->setViewport(viewport);
  return size.height;
}

}  // namespace plat
