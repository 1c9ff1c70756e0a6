/*
 * Sets the item's position from a room-local point; e.g. room (100,50), zoom 2, local (10,5) gives
 * (120,60).
 */
#include "game/SpyGame/Rooms/ScrAdapter.h"

#include "game/SpyGame/items/SpyItem.h"

void CScrAdapter::SetPos(const plat::Vec2& local) {
  if (!m_item) return;
  const plat::Vec2 origin = m_roomPos ? *m_roomPos : plat::Vec2{};
  const float zoom = m_roomZoomX ? *m_roomZoomX : 1.0f;
  m_item->SetPos({origin.x + zoom * local.x, origin.y + zoom * local.y}, false);
}
