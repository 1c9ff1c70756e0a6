// Where a room is drawn: position, zoom and viewport.
#include "game/SpyGame/Rooms/RoomBase.h"

void CRoomBase::SetPos(const plat::Vec2& pos, const aRect* viewport) {
  m_pos = pos;
  m_viewport = viewport ? *viewport
                        : aRect(int16_t(pos.x), int16_t(pos.y), GetScaledWidth(), GetScaledHeight());
}

uint16_t CRoomBase::GetScaledWidth() const { return uint16_t(m_roomSize.x * m_zoom.x + 0.5f); }

uint16_t CRoomBase::GetScaledHeight() const { return uint16_t(m_roomSize.y * m_zoom.y + 0.5f); }

void CRoomBase::SetZoom(const plat::Vec2& zoom, bool) {
  m_zoom = {zoom.x > 0.01f ? zoom.x : 0.01f, zoom.y > 0.01f ? zoom.y : 0.01f};
}
