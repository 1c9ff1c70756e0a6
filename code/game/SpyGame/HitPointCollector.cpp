// Hit points of an item for the debug overlay.
#include "game/SpyGame/HitPointCollector.h"

#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"

bool HitPointCollector::Overlap(const aRect& a, const aRect& b) {
  return a.left() < b.right() && b.left() < a.right() && a.top() < b.bottom() && b.top() < a.bottom();
}

// Resetting both sources as well as the array makes the next Collect call recompute, even for the
// same item and rectangle.
void HitPointCollector::Clear() {
  m_points.clear();
  m_points.shrink_to_fit();
  m_all = Source();
  m_topmost = Source();
}

// Clearing the other source matters because the array now holds this set; otherwise a later call
// for the other set with the same item would return these points.
bool HitPointCollector::Reuse(Source& source, Source& other, CSpyItem* item, const aRect& rect) {
  if (source.item == item && source.rect == rect) return true;
  m_points.clear();
  m_points.shrink_to_fit();
  source.item = item;
  source.rect = rect;
  other = Source();  // the array no longer holds the other set
  return false;
}

const std::vector<float>& HitPointCollector::CollectAll(CSpyItem* item, const aRect& rect) {
  // Reuse runs before the null check, so a null item is remembered with an empty array and the
  // next null call returns that array at once.
  if (Reuse(m_all, m_topmost, item, rect) || !item) return m_points;
  // Each accepted point adds two floats: a 3×2 rectangle hit everywhere gives 12 floats.
  for (int i = 0; i < rect.height; ++i) {
    for (int j = 0; j < rect.width; ++j) {
      const int x = rect.x + j;
      const int y = rect.y + i;
      if (item->HitTest(x, y)) {
        m_points.push_back(float(x));
        m_points.push_back(float(y));
      }
    }
  }
  return m_points;
}

const std::vector<float>& HitPointCollector::CollectTopmost(const CSpyItemManager& items, CSpyItem* item,
                                                            const aRect& rect) {
  if (Reuse(m_topmost, m_all, item, rect) || !item) return m_points;
  // The items that can cover the given one, topmost first, then the item itself.
  std::vector<CSpyItem*> candidates;
  const CSpyItemManager::ItemList& order = items.GetDrawOrder();
  // Walking the draw order backwards and stopping at the item keeps only items drawn above it; if
  // the item is absent, every visible, non-inventory item is considered.
  for (auto it = order.rbegin(); it != order.rend() && *it != item; ++it) {
    CSpyItem* other = *it;
    if (!other->IsVisible() || other->IsInInventory()) continue;
    const plat::Vec2 pos = other->GetPos();
    const aRect otherRect(int16_t(pos.x), int16_t(pos.y), other->GetWidthRounded(), other->GetHeightRounded());
    if (Overlap(otherRect, rect)) candidates.push_back(other);
  }
  candidates.push_back(item);
  for (int i = 0; i < rect.height; ++i) {
    for (int j = 0; j < rect.width; ++j) {
      const int x = rect.x + j;
      const int y = rect.y + i;
      // The first candidate hit decides the point, and it counts only when that candidate is the
      // item itself.
      for (CSpyItem* candidate : candidates) {
        if (!candidate->HitTest(x, y)) continue;
        if (candidate == item) {
          m_points.push_back(float(x));
          m_points.push_back(float(y));
        }
        break;
      }
    }
  }
  return m_points;
}
