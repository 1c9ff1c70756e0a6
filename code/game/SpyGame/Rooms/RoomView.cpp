// Where a room is drawn: position, zoom and viewport. Moving or zooming the room moves and zooms its
// items with it, so that they keep their place in the picture.
#include <algorithm>
#include <cmath>

#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/items/SpyItem.h"

namespace {

constexpr float kMinZoom = 0.01f;

// A size in pixels rounded half up and truncated to 16 bits; sizes outside the range stop at its ends.
uint16_t ScaledSize(float size, float zoom) {
  const float scaled = std::floor(size * zoom + 0.5f);
  if (!(scaled > 0.0f)) return 0;
  return scaled >= 65535.0f ? uint16_t(65535) : uint16_t(scaled);
}

// Truncation toward zero into the 16-bit range of a viewport corner.
int16_t ViewportCoord(float value) {
  if (std::isnan(value)) return 0;
  return int16_t(std::clamp(std::trunc(value), -32768.0f, 32767.0f));
}

}  // namespace

void CRoomBase::SetPos(const plat::Vec2& pos, const aRect* viewport) {
  const plat::Vec2 d{pos.x - m_pos.x, pos.y - m_pos.y};
  m_pos = pos;
  for (CSpyItem* item : m_itemManager.GetItems()) {
    if (item->IsInInventory()) continue;
    const plat::Vec2 at = item->GetPos();
    item->SetPos({at.x + d.x, at.y + d.y}, false);
  }
  m_viewport = viewport ? *viewport
                        : aRect(ViewportCoord(pos.x), ViewportCoord(pos.y), GetScaledWidth(), GetScaledHeight());
}

uint16_t CRoomBase::GetScaledWidth() const { return ScaledSize(m_roomSize.x, m_zoom.x); }

uint16_t CRoomBase::GetScaledHeight() const { return ScaledSize(m_roomSize.y, m_zoom.y); }

void CRoomBase::SetZoom(const plat::Vec2& zoom, bool aboutCentre) {
  const plat::Vec2 oldZoom = m_zoom;
  const plat::Vec2 oldPos = m_pos;
  const plat::Vec2 z{zoom.x > kMinZoom ? zoom.x : kMinZoom, zoom.y > kMinZoom ? zoom.y : kMinZoom};
  m_zoom = z;
  if (aboutCentre) {
    m_pos.x += (m_roomSize.x * oldZoom.x - m_roomSize.x * z.x) * 0.5f;
    m_pos.y += (m_roomSize.y * oldZoom.y - m_roomSize.y * z.y) * 0.5f;
  }
  // Items scale by the ratio of the zooms, so an item drawn at its own zoom keeps its proportion to the
  // room whatever that zoom is.
  const plat::Vec2 ratio{z.x / oldZoom.x, z.y / oldZoom.y};
  for (CSpyItem* item : m_itemManager.GetItems()) {
    const plat::Vec2 itemZoom = item->GetZoom();
    item->SetZoom({itemZoom.x * ratio.x, itemZoom.y * ratio.y}, false, false);
    if (item->IsInInventory()) continue;
    const plat::Vec2 at = item->GetPos();
    item->SetPos({(at.x - oldPos.x) * ratio.x + m_pos.x, (at.y - oldPos.y) * ratio.y + m_pos.y}, false);
  }
}
