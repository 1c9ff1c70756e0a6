// The hit points of one item for the investigation's debug overlay: the screen points of a rectangle
// where the item's hit test accepts (all points), or where the item is the topmost item hit
// (topmost points).
//
// Model
// - One growable array of floats holding (x, y) pairs, row by row, and the item (with its rectangle)
//   for which each of the two point sets was last computed. The array holds one set at a time:
//   computing one set forgets the other, so asking again for the same item and rectangle returns the
//   kept points at once, and a new item frees the array first.
// - Items are not owned; Clear forgets them (the room that owns them may be unloaded).
// Failure: none; an item without a main object accepts no point. Main thread only.
#pragma once
#include <cstddef>
#include <vector>

#include "ox2k/util/a_rect.h"

class CSpyItem;
class CSpyItemManager;

class HitPointCollector {
 public:
  // The points of rect, row by row from the top, where item's hit test accepts; none for no item.
  const std::vector<float>& CollectAll(CSpyItem* item, const aRect& rect);
  // The points of rect where item is the first item hit among the visible, not collected items of
  // the draw order above it (topmost first) whose rectangles overlap rect, then item itself.
  const std::vector<float>& CollectTopmost(const CSpyItemManager& items, CSpyItem* item, const aRect& rect);
  // Forgets the points and the items.
  void Clear();

  // The points held: x, y pairs.
  const std::vector<float>& GetPoints() const { return m_points; }
  size_t GetCount() const { return m_points.size(); }

  // Strict overlap: a.x < b.x + b.w, b.x < a.x + a.w, and the same for y; touching edges do not.
  static bool Overlap(const aRect& a, const aRect& b);

 private:
  struct Source {
    CSpyItem* item = nullptr;
    aRect rect;
  };
  // True when the array already holds that set; otherwise the array is freed and source remembered.
  bool Reuse(Source& source, Source& other, CSpyItem* item, const aRect& rect);

  std::vector<float> m_points;
  Source m_all;
  Source m_topmost;
};
