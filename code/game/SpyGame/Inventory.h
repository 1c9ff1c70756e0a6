// One personage's quest items, shown as a strip of 41-pixel slots in the game panel. The items belong
// to their rooms' item managers; the inventory only lists them.
//
// Held here: the item list with its add, remove and search operations, the scroll state and the save
// block. The strip's area, its placing of the items on screen, scrolling by the panel's arrows,
// drawing and sounds come with the game panel; until then the strip has no area and no slots.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "ox2k/core/a_serialize.h"
#include "ox2k/util/a_rect.h"

class CInGameDialogs;
class CRoomsManager;
class CSpyItem;

class CInventory : public aSerialize::aSerializeEntity {
 public:
  static constexpr int SlotWidth = 41;

  CInventory() = default;
  CInventory(const CInventory&) = delete;
  CInventory& operator=(const CInventory&) = delete;

  // Binds the strip to its owner (entity name "<Inventory: " + owner + ">"), the in-game dialog set
  // that holds the game panel, and the rooms manager that resolves saved item references.
  void Init(const std::string& ownerName, CInGameDialogs* dialogs, CRoomsManager* roomsManager);

  // Appends an inventory item (flagged as in the inventory) and scrolls it into view; any other item
  // is refused with "CInventory::AddItem(). Error, item '%s' is not quest!".
  void AddItem(CSpyItem* item);
  // Removes and returns the first item of that name; none when there is no such item.
  CSpyItem* RemoveItem(const std::string& name);
  bool HasItem(const std::string& name) const;
  // No items, no scrolling.
  void Clear();
  // The strip active or inactive (an inactive strip hides its arrows); rooms without an inventory
  // make it inactive while they are entered.
  void SetActive(bool active) { m_active = active; }
  bool IsActive() const { return m_active; }
  // Brings the scroll index and the range of placed items in line with the items.
  void UpdateLayout();

  // Inside the inventory's own object: the item count (4 bytes), each item as an item reference (not
  // required: an item that no longer exists is dropped on loading), scroll index and scroll offset.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);

  const std::deque<CSpyItem*>& GetItems() const { return m_items; }
  uint32_t GetScrollIndex() const { return m_scrollIndex; }
  float GetScrollOffset() const { return m_scrollOffset; }
  uint32_t GetFirstDrawn() const { return m_firstDrawn; }
  uint32_t GetEndDrawn() const { return m_endDrawn; }
  CInGameDialogs* GetDialogs() const { return m_dialogs; }

 private:
  CInGameDialogs* m_dialogs = nullptr;
  CRoomsManager* m_roomsManager = nullptr;
  aRect m_area{};
  uint32_t m_slotCount = 0;
  int32_t m_firstSlotX = 0;
  uint32_t m_firstDrawn = 0;
  uint32_t m_endDrawn = 0;
  std::deque<CSpyItem*> m_items;
  uint32_t m_scrollIndex = 0;
  float m_scrollOffset = 0.0f;
  bool m_active = true;
};
