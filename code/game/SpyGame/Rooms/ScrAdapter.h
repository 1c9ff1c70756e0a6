// Places an item in room-local coordinates: the room's current position plus the point scaled by the
// room's horizontal zoom (one factor for both axes). One adapter per item, made by the item's first Reset
// and shared with its clones; it points into the room (which outlives its items) and at the item.
// Without a room (none found) the point is taken as it is. Main thread only.
#pragma once
#include "platform/render_types.h"

class CSpyItem;

class CScrAdapter {
 public:
  // roomPos and roomZoomX may be null together (no room).
  CScrAdapter(const plat::Vec2* roomPos, const float* roomZoomX, CSpyItem* item)
      : m_roomPos(roomPos), m_roomZoomX(roomZoomX), m_item(item) {}

  // Item position := room position + room zoom x × local (CSpyItem::SetPos without children).
  void SetPos(const plat::Vec2& local);
  CSpyItem* GetItem() const { return m_item; }

 private:
  const plat::Vec2* m_roomPos;
  const float* m_roomZoomX;
  CSpyItem* m_item;
};
