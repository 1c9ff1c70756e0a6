#include "game/SpyGame/Inventory.h"

#include <algorithm>

#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_log.h"

using aSerialize::aSerializeUnit;

void CInventory::Init(const std::string& ownerName, CInGameDialogs* dialogs, CRoomsManager* roomsManager) {
  setEntityName("<Inventory: " + ownerName + ">");
  setEntityFlag(0);
  m_dialogs = dialogs;
  m_roomsManager = roomsManager;
  // The area is that of the panel's "InventoryArea"; without it the strip has no slots.
  const int usable = int(m_area.width) - 4;
  m_slotCount = usable > 0 ? uint32_t(usable / SlotWidth) : 0;
  m_firstSlotX = int32_t(m_area.x + 3 + (usable > 0 ? usable % SlotWidth : 0) * 0.5);
}

void CInventory::AddItem(CSpyItem* item) {
  if (!item) return;
  if (!item->IsInventoryItem()) {
    a_log("CInventory::AddItem(). Error, item '%s' is not quest!", item->GetIdent().ToString().c_str());
    return;
  }
  item->SetInInventory(true);
  m_items.push_back(item);
  const uint64_t count = m_items.size();
  if (uint64_t(m_slotCount) + m_scrollIndex < count) m_scrollIndex = uint32_t(count - m_slotCount);
  m_scrollOffset = 0.0f;
  UpdateLayout();
}

CSpyItem* CInventory::RemoveItem(const std::string& name) {
  auto it = std::find_if(m_items.begin(), m_items.end(), [&](CSpyItem* item) { return item->GetName() == name; });
  if (it == m_items.end()) return nullptr;
  CSpyItem* item = *it;
  m_items.erase(it);
  UpdateLayout();
  return item;
}

bool CInventory::HasItem(const std::string& name) const {
  return std::any_of(m_items.begin(), m_items.end(), [&](CSpyItem* item) { return item->GetName() == name; });
}

void CInventory::Clear() {
  m_items.clear();
  m_scrollIndex = 0;
  m_scrollOffset = 0.0f;
  UpdateLayout();
}

void CInventory::UpdateLayout() {
  const int64_t count = int64_t(m_items.size());
  if (count < int64_t(m_slotCount) - 1 + int64_t(m_scrollIndex))
    m_scrollIndex = count < int64_t(m_slotCount) ? 0 : uint32_t(count - m_slotCount);
  int64_t first = m_scrollIndex;
  if (m_scrollOffset > 0.0f && first != 0) --first;
  int64_t end = int64_t(m_scrollIndex) + m_slotCount + (m_scrollOffset != 0.0f ? 1 : 0);
  end = std::min(end, count);
  m_firstDrawn = uint32_t(first);
  m_endDrawn = uint32_t(std::max(end, first));
}

void CInventory::Serialize(aSerializeUnit& unit, uint8_t version) {
  const bool loading = unit.getMode() == aSerializeUnit::Loading;
  uint32_t count = uint32_t(m_items.size());
  aSerialize::serializeValue(unit, count);
  if (loading) {
    // Every item reference is a child object of its own.
    if (count > unit.childrenLeft()) throw aSerialize::aSerializeException(aSerialize::ErrNoChild);
    m_items.assign(count, nullptr);
  }
  static const CRoomsManager noRooms;
  const CRoomsManager& rooms = m_roomsManager ? *m_roomsManager : noRooms;
  for (CSpyItem*& item : m_items) rooms.SerializeItemRef(unit, item, false);
  aSerialize::serializeValue(unit, m_scrollIndex);
  aSerialize::serializeValue(unit, m_scrollOffset);
  if (!loading) return;
  std::erase(m_items, nullptr);
  if (m_scrollIndex >= m_items.size()) {
    m_scrollIndex = 0;
    m_scrollOffset = 0.0f;
  }
  UpdateLayout();
}
