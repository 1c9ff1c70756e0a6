// One personage's quest items, shown as a horizontal strip of 41-pixel slots in the game panel's
// "InventoryArea". The items belong to their rooms' item managers; the inventory only lists them.
//
// Model
// - The strip: the area (the panel's "InventoryArea" as bound at Init), slot count = (width - 4) / 41
//   and the first slot's x = area x + 3 + half the width left over, truncated.
// - The items in strip order; the scroll index is the item in the first visible slot; the scroll offset
//   is the pixel offset of the slide that follows a scroll (0 at rest, back to 0 at 300 px/s).
// - First drawn / end drawn: the index range of the items placed on screen and drawn (end exclusive);
//   during a slide one extra item is placed so that the strip never shows a gap.
// - The panel reports the arrow presses in its state (6 left, 7 right), holds the arrow controls and the
//   inventory-shown flag and draws the strip (Draw) only while that flag is set.
// - The put and take sounds ("inventory_item_put", "inventory_item_take", common group) are the sound
//   manager's own; none when not loaded.
// Life cycle: constructed empty with its personage -> Init -> items added, inserted, taken, removed ->
// Serialize with the personage. Without a panel the strip has no area and no slots: items are still
// listed, none is placed or drawn, and no point lies in the strip.
// Failure: an item that is not an inventory item is refused with a log line and changes nothing.
// Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"

class aSound;
class CDialogSpyGamePanel;
class CRoomsManager;
class CSpyItem;

class CInventory : public aSerialize::aSerializeEntity {
 public:
  static constexpr int SlotWidth = 41;
  // Width of an item's drawn column inside its slot.
  static constexpr int ColumnWidth = 39;
  // Speed of the slide after a scroll, in pixels per second.
  static constexpr float SlideSpeed = 300.0f;

  CInventory() = default;
  CInventory(const CInventory&) = delete;
  CInventory& operator=(const CInventory&) = delete;

  // Binds the strip to its owner (entity name "<Inventory: " + owner + ">"), the game panel (its
  // "InventoryArea" gives the area; none: no area, no slots) and the rooms manager that resolves saved
  // item references; looks up the put and take sounds (none when not loaded).
  void Init(const std::string& ownerName, CDialogSpyGamePanel* panel, CRoomsManager* roomsManager);

  // Appends an inventory item (flagged as in the inventory) and scrolls it into view; any other item
  // is refused with "CInventory::AddItem(). Error, item '%s' is not quest!" and nothing changes.
  void AddItem(CSpyItem* item);
  // Drops an item into the strip at a screen point: before the item of the slot under the point (left
  // of the first slot's margin: the first visible item; right of the last margin: after the visible
  // slots), then the put sound. False, nothing changed, when the point is outside the area or the item
  // is no inventory item ("CInventory::InsertItem(). Error, item '%s' is not quest!").
  bool InsertItem(int x, int y, CSpyItem* item);
  // Takes the visible item whose column holds the screen point out of the strip, with the take sound;
  // none, nothing changed, when no item is there.
  CSpyItem* TakeItemAt(int x, int y);
  // Removes and returns the first item of that name; none when there is no such item.
  CSpyItem* RemoveItem(const std::string& name);
  bool HasItem(const std::string& name) const;
  // Inside the strip's area (left and top edges included, right and bottom excluded).
  bool IsPointInArea(int x, int y) const;
  // No items, no scrolling.
  void Clear();
  // Stores the shown flag in the panel; hidden, both arrows are hidden; shown, the layout is renewed.
  // Rooms without an inventory hide it while they are entered. Nothing without a panel.
  void SetActive(bool shown);
  // The panel's inventory-shown flag; true without a panel.
  bool IsActive() const;
  // One frame: the items' main objects advance, an arrow press in the panel's state scrolls by one slot
  // (none past either end), the slide moves toward rest by 300 px/s.
  void FrameMove(float dt);
  // Brings the scroll index in line with the items, places the items from first drawn to end drawn in
  // their slots (vertically centred, rounded down) and shows the arrows that can scroll.
  void UpdateLayout();
  // Draws the placed items' icons, each clipped to its 39-pixel column of the area; the graph server's
  // viewport is restored afterwards. Nothing without a graph server. The panel's drawing calls it at its
  // end while the inventory is shown.
  void Draw();

  // Inside the inventory's own object: the item count (4 bytes), each item as an item reference (not
  // required: an item that no longer exists is dropped on loading), scroll index and scroll offset.
  // Archive errors are thrown; a count beyond the objects left is refused before anything is allocated.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  // The panel's "InventoryArea" rectangle; all zeros without a panel.
  aRect GetAreaRect() const;

  const std::deque<CSpyItem*>& GetItems() const { return m_items; }
  const aRect& GetArea() const { return m_area; }
  uint32_t GetSlotCount() const { return m_slotCount; }
  int32_t GetFirstSlotX() const { return m_firstSlotX; }
  uint32_t GetScrollIndex() const { return m_scrollIndex; }
  float GetScrollOffset() const { return m_scrollOffset; }
  uint32_t GetFirstDrawn() const { return m_firstDrawn; }
  uint32_t GetEndDrawn() const { return m_endDrawn; }
  CDialogSpyGamePanel* GetPanel() const { return m_panel; }
  aSound* GetPutSound() const { return m_putSound; }
  aSound* GetTakeSound() const { return m_takeSound; }

 private:
  CDialogSpyGamePanel* m_panel = nullptr;
  CRoomsManager* m_roomsManager = nullptr;
  aRect m_area{};
  uint32_t m_slotCount = 0;
  int32_t m_firstSlotX = 0;
  aSound* m_putSound = nullptr;
  aSound* m_takeSound = nullptr;
  uint32_t m_firstDrawn = 0;
  uint32_t m_endDrawn = 0;
  std::deque<CSpyItem*> m_items;
  uint32_t m_scrollIndex = 0;
  float m_scrollOffset = 0.0f;
};
