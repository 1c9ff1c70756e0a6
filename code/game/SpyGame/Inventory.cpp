/*
 * Keeps an ordered list of item pointers plus a scroll position and lays the visible ones out as a
 * row of fixed-width slots inside the panel's inventory rectangle. Init must run first: it caches
 * the area, slot count and first slot x that placement and hit tests rely on. Every change to the
 * list or scroll ends in UpdateLayout, which clamps the scroll index, positions items and records
 * the drawn range that Draw later renders. FrameMove turns panel arrow presses into one-slot
 * scrolls and eases the pixel offset back to zero.
 */
#include "game/SpyGame/Inventory.h"

#include <algorithm>
#include <cmath>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/resources/ResManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/gfx/a_graphServer.h"
#include "ox2k/sound/a_sound.h"

using aSerialize::aSerializeUnit;

namespace {

// A sound of the common group; none, without a log line, when it is not loaded.
aSound* commonSound(const char* name) {
  const CResManager* rm = CResManager::getSingleton();
  return rm ? rm->FindSound(name) : nullptr;
}

void play(aSound* sound) {
  if (sound) sound->Play(false, false);
}

}  // namespace

void CInventory::Init(const std::string& ownerName, CDialogSpyGamePanel* panel, CRoomsManager* roomsManager) {
  setEntityName("<Inventory: " + ownerName + ">");
  setEntityFlag(0);
  m_panel = panel;
  m_roomsManager = roomsManager;
  // The area is cached only here, so a later change to the panel's control rectangle is seen only
  // after Init runs again.
  m_area = GetAreaRect();
  // Slots of 41 pixels inside a 2-pixel border on each side; what is left over centres the slots.
  const int usable = int(m_area.width) - 4;
  // Example: width 200 gives usable 196, which holds 4 slots (164 px) with 32 px left over; a
  // width of 4 or less gives no slots.
  m_slotCount = usable > 0 ? uint32_t(usable / SlotWidth) : 0;
  // With the same 200 px, the first slot's x is area x + 3 + 16.
  m_firstSlotX = int32_t(m_area.x + 3 + (usable > 0 ? usable % SlotWidth : 0) * 0.5);
  // Only a strip can take or put items: without a panel (a personage not yet in play) no sound is needed.
  m_putSound = panel ? commonSound("inventory_item_put") : nullptr;
  m_takeSound = panel ? commonSound("inventory_item_take") : nullptr;
}

aRect CInventory::GetAreaRect() const {
  return m_panel ? m_panel->GetControl(CDialogSpyGamePanel::InventoryArea).area : aRect();
}

void CInventory::AddItem(CSpyItem* item) {
  if (!item) return;
  // The item is refused before it is flagged as in the inventory, so a refused item is left
  // untouched.
  if (!item->IsInventoryItem()) {
    a_log("CInventory::AddItem(). Error, item '%s' is not quest!", item->GetIdent().ToString().c_str());
    return;
  }
  item->SetInInventory(true);
  m_items.push_back(item);
  const uint64_t count = m_items.size();
  // Scrolls so that the new last item fills the last visible slot: with 4 slots, scroll 0 and a
  // fifth item, the scroll becomes 1.
  if (uint64_t(m_slotCount) + m_scrollIndex < count) m_scrollIndex = uint32_t(count - m_slotCount);
  // The offset is zeroed so the strip jumps to the new position instead of sliding.
  m_scrollOffset = 0.0f;
  UpdateLayout();
}

bool CInventory::InsertItem(int x, int y, CSpyItem* item) {
  if (!item || !IsPointInArea(x, y)) return false;
  if (!item->IsInventoryItem()) {
    a_log("CInventory::InsertItem(). Error, item '%s' is not quest!", item->GetIdent().ToString().c_str());
    return false;
  }
  item->SetInInventory(true);
  // Left of the first margin: the first visible slot; right of the last margin: after the visible ones.
  uint64_t slot;
  // Example: area left 100, x 150 gives slot (150 − 103) / 41 = 1, so the item goes before the one
  // at scroll index + 1.
  if (x > m_area.right() - 3) slot = m_slotCount;
  else if (x < m_area.left() + 3) slot = 0;
  else slot = uint64_t(x - m_area.left() - 3) / SlotWidth;
  const uint64_t index = slot + m_scrollIndex;
  // An index at or past the end, as the right-margin case can produce, simply appends.
  if (index >= m_items.size()) m_items.push_back(item);
  else m_items.insert(m_items.begin() + std::ptrdiff_t(index), item);
  m_scrollOffset = 0.0f;
  UpdateLayout();
  // Only a drop plays the put sound; AddItem is silent.
  play(m_putSound);
  return true;
}

CSpyItem* CInventory::TakeItemAt(int x, int y) {
  if (!IsPointInArea(x, y)) return nullptr;
  // Only the items in the visible slots can be picked, never the partly shown ones of a slide.
  const uint64_t end = std::min<uint64_t>(m_items.size(), uint64_t(m_scrollIndex) + m_slotCount);
  for (uint64_t i = m_scrollIndex; i < end; ++i) {
    CSpyItem* item = m_items[i];
    const int left = int(item->GetPos().x);
    // The hit test uses the position set by the last UpdateLayout and the item's own rounded
    // width, so gaps inside a slot miss.
    if (x < left || x >= left + int(item->GetWidthRounded())) continue;
    // UpdateLayout then pulls the scroll index back if removing the item left more than one empty
    // slot at the end.
    m_items.erase(m_items.begin() + std::ptrdiff_t(i));
    UpdateLayout();
    play(m_takeSound);
    return item;
  }
  return nullptr;
}

CSpyItem* CInventory::RemoveItem(const std::string& name) {
  // Only the first match by name is removed; duplicates stay. Unlike TakeItemAt, no sound is
  // played.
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

bool CInventory::IsPointInArea(int x, int y) const {
  return x >= m_area.left() && x < m_area.right() && y >= m_area.top() && y < m_area.bottom();
}

void CInventory::Clear() {
  m_items.clear();
  m_scrollIndex = 0;
  m_scrollOffset = 0.0f;
  UpdateLayout();
}

void CInventory::SetActive(bool shown) {
  // Without a panel there is no flag to store and no arrows to hide.
  if (!m_panel) return;
  m_panel->SetInventoryActive(shown);
  if (shown) {
    UpdateLayout();
    return;
  }
  // Hiding skips UpdateLayout, so the arrows are hidden here directly.
  m_panel->SetControlVisible(CDialogSpyGamePanel::ArrowLeft, false);
  m_panel->SetControlVisible(CDialogSpyGamePanel::ArrowRight, false);
}

// Without a panel the inventory counts as shown.
bool CInventory::IsActive() const { return !m_panel || m_panel->IsInventoryActive(); }

void CInventory::FrameMove(float dt) {
  // Every item is advanced, including those scrolled out of view.
  for (CSpyItem* item : m_items) item->FrameMoveObject(dt);
  const int32_t pressed = m_panel ? m_panel->GetState() : 0;
  if (pressed == PanelArrowLeft && m_scrollIndex > 0) {
    --m_scrollIndex;
    // The index moves at once while the offset compensates: scrolling right, item 3 moves into the
    // first slot with offset +41, so it is drawn where it already was and then slides in.
    m_scrollOffset -= float(SlotWidth);
    UpdateLayout();
  } else if (pressed == PanelArrowRight && uint64_t(m_slotCount) + m_scrollIndex < m_items.size()) {
    ++m_scrollIndex;
    m_scrollOffset += float(SlotWidth);
    UpdateLayout();
  }
  if (m_scrollOffset == 0.0f) return;
  const float step = SlideSpeed * dt;
  // Eases toward zero without overshooting: at dt 0.05 the step is 15, so 41 goes to 26, 11, then
  // 0.
  m_scrollOffset = m_scrollOffset > 0.0f ? std::max(0.0f, m_scrollOffset - step) : std::min(0.0f, m_scrollOffset + step);
  UpdateLayout();
}

void CInventory::UpdateLayout() {
  const int64_t count = int64_t(m_items.size());
  // One empty slot at the end is tolerated; with more, the scroll pulls back. Example: 4 slots,
  // scroll 3, 5 items: 5 < 6, so scroll becomes 1. Signed arithmetic keeps zero slots from
  // wrapping.
  if (count < int64_t(m_slotCount) - 1 + int64_t(m_scrollIndex))
    m_scrollIndex = count < int64_t(m_slotCount) ? 0 : uint32_t(count - m_slotCount);
  // While sliding right the item before the first slot is still partly in view.
  int64_t first = m_scrollIndex;
  float x = float(m_firstSlotX) + m_scrollOffset;
  if (m_scrollOffset > 0.0f && first != 0) {
    --first;
    x -= float(SlotWidth);
  }
  // During a slide one trailing item is also placed. Example: scroll 3, 4 slots, offset 20: items
  // 2 to 7 (capped by the count), starting at first slot x − 21.
  int64_t end = int64_t(m_scrollIndex) + m_slotCount + (m_scrollOffset != 0.0f ? 1 : 0);
  end = std::min(end, count);
  m_firstDrawn = uint32_t(first);
  // Keeping end at least first gives Draw an empty range instead of a wrapped one.
  m_endDrawn = uint32_t(std::max(end, first));
  for (int64_t i = first; i < end; ++i) {
    CSpyItem* item = m_items[size_t(i)];
    // Rounded down: an area 40 high and an item 25 high give y = area y + 7.
    const float y = float(m_area.y) + std::floor((float(m_area.height) - float(item->GetHeightRounded())) / 2.0f);
    item->SetPos({x, y}, false);
    x += float(SlotWidth);
  }
  // The arrows belong to the shown strip: a hidden strip keeps them hidden until it is shown again.
  if (!m_panel) return;
  const bool shown = m_panel->IsInventoryActive();
  m_panel->SetControlVisible(CDialogSpyGamePanel::ArrowLeft, shown && m_scrollIndex != 0);
  m_panel->SetControlVisible(CDialogSpyGamePanel::ArrowRight,
                             shown && uint64_t(m_slotCount) + m_scrollIndex < uint64_t(count));
}

void CInventory::Draw() {
  aGraphServer* graph = aGraphServer::current();
  if (!graph) return;
  const aRect saved = graph->viewport();
  // The size bound keeps indices inside the list even if it shrank after the range was recorded.
  for (uint32_t i = m_firstDrawn; i < m_endDrawn && i < m_items.size(); ++i) {
    CSpyItem* item = m_items[i];
    aRect column = m_area;
    column.x = int16_t(item->GetPos().x);
    column.width = ColumnWidth;
    // Clipping to the area cuts off items that slide past the strip's edges.
    graph->setViewport(m_area.Intersect(column));
    item->RenderIcon();
  }
  graph->setViewport(saved);
}

void CInventory::Serialize(aSerializeUnit& unit, uint8_t version) {
  const bool loading = unit.getMode() == aSerializeUnit::Loading;
  // On saving this is the count written; on loading it is replaced by the stored value.
  uint32_t count = uint32_t(m_items.size());
  aSerialize::serializeValue(unit, count);
  if (loading) {
    // Every item reference is a child object of its own.
    if (count > unit.childrenLeft()) throw aSerialize::aSerializeException(aSerialize::ErrNoChild);
    // Null placeholders, which SerializeItemRef fills with the resolved items.
    m_items.assign(count, nullptr);
  }
  // Without a rooms manager, a default-constructed one still reads and writes the references.
  static const CRoomsManager noRooms;
  const CRoomsManager& rooms = m_roomsManager ? *m_roomsManager : noRooms;
  for (CSpyItem*& item : m_items) rooms.SerializeItemRef(unit, item, false);
  aSerialize::serializeValue(unit, m_scrollIndex);
  aSerialize::serializeValue(unit, m_scrollOffset);
  if (!loading) return;
  // References that resolved to no item are dropped, so the list may be shorter than the stored
  // count.
  std::erase(m_items, nullptr);
  // A stored scroll past the shortened list restarts at the front, with no slide.
  if (m_scrollIndex >= m_items.size()) {
    m_scrollIndex = 0;
    m_scrollOffset = 0.0f;
  }
  // Positions, drawn range and arrows are rebuilt from the loaded list.
  UpdateLayout();
}
