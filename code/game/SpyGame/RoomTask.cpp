/*
 * Keeps a task as a list of entries, each naming an item and one action kind, plus a count of
 * entries still open and a visibility flag. SetPicked, SetClicked, SetUsed and SetApplied all go
 * through mark, which finds the entry by item name, sets one flag through a member pointer and
 * lowers the open count only when that flag completes the entry. IsComplete reads only the open
 * count, so AddItem, Reset and mark must keep it in step with the entries. Serialize writes name,
 * open count, visibility and entries, and loading resizes the vectors from the stored count before
 * each child reads itself.
 */
#include "game/SpyGame/RoomTask.h"

#include "ox2k/core/a_serialize.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

// Only the flag that matches the entry's kind counts: a TaskClick entry (kind 2) with picked 1 and
// clicked 0 is still not done.
bool RoomTaskItem::IsDone() const {
  switch (kind) {
    case TaskPick: return picked != 0;
    case TaskClick: return clicked != 0;
    case TaskUse: return used != 0;
    case TaskApply: return applied != 0;
    default: return false;
  }
}

// Loading reads the same sequence, so reordering these calls changes the stored layout.
void RoomTaskItem::Serialize(aSerializeUnit& parent) {
  auto unit = parent.beginObject(std::string(), 0);
  // Without a child object to work in, the entry is left untouched.
  if (!unit) return;
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeStdString(*unit, name);
  aSerialize::serializeValue(*unit, kind);
  aSerialize::serializeValue(*unit, picked);
  aSerialize::serializeValue(*unit, clicked);
  aSerialize::serializeValue(*unit, used);
  aSerialize::serializeValue(*unit, applied);
  unit->endOperation();
}

// The name stays empty, so GetName falls back to itemName.
RoomTask RoomTask::RoomTaskFromItem(const std::string& itemName, int32_t kind, uint8_t initialVisible) {
  RoomTask task;
  task.m_kind = kind;
  task.m_initVisible = initialVisible;
  task.m_visible = initialVisible;
  task.AddItem(itemName, kind);
  return task;
}

void RoomTask::AddItem(const std::string& itemName, int32_t kind) {
  RoomTaskItem entry;
  entry.name = itemName;
  entry.kind = kind;
  m_items.push_back(entry);
  // The count stops at 65535 instead of wrapping to 0, which IsComplete would read as finished.
  if (m_open < UINT16_MAX) ++m_open;
}

void RoomTask::Reset() {
  for (RoomTaskItem& entry : m_items) entry.ClearFlags();
  // Same cap as AddItem: every entry is open again, counted up to 65535.
  m_open = static_cast<uint16_t>(m_items.size() < UINT16_MAX ? m_items.size() : UINT16_MAX);
  m_visible = m_initVisible;
}

const RoomTaskItem* RoomTask::ContainsItem(const std::string& itemName) const {
  // The search runs backwards, so with duplicate names the most recently added entry wins.
  for (auto it = m_items.rbegin(); it != m_items.rend(); ++it)
    if (it->name == itemName) return &*it;
  return nullptr;
}

RoomTaskItem* RoomTask::ContainsItem(const std::string& itemName) {
  // The const overload does the search; the object is non-const here, so the entry it returns may
  // be changed.
  return const_cast<RoomTaskItem*>(static_cast<const RoomTask*>(this)->ContainsItem(itemName));
}

// Only the item part of the identifier is matched; its other parts play no role.
const RoomTaskItem* RoomTask::FindItem(const ItemIdent& ident) const { return ContainsItem(ident.item); }

RoomTaskItem* RoomTask::FindItem(const ItemIdent& ident) { return ContainsItem(ident.item); }

bool RoomTask::mark(const ItemIdent& ident, uint8_t RoomTaskItem::*flag) {
  RoomTaskItem* entry = FindItem(ident);
  // An entry that is already done returns before any flag is touched, so repeating an action
  // cannot lower the count twice.
  if (!entry || entry->IsDone()) return false;
  // The flag is stored even when it is not the entry's own kind: SetPicked on a TaskUse entry
  // leaves picked at 1 and returns false on the next line.
  entry->*flag = 1;
  if (!entry->IsDone()) return false;
  // A task completed by CPersonage::CompleteInvTask already counts no open entry.
  if (m_open > 0) --m_open;
  return true;
}

bool RoomTask::SetPicked(const ItemIdent& ident) { return mark(ident, &RoomTaskItem::picked); }
bool RoomTask::SetClicked(const ItemIdent& ident) { return mark(ident, &RoomTaskItem::clicked); }
bool RoomTask::SetUsed(const ItemIdent& ident) { return mark(ident, &RoomTaskItem::used); }
bool RoomTask::SetApplied(const ItemIdent& ident) { return mark(ident, &RoomTaskItem::applied); }

std::string RoomTask::GetName() const {
  if (!m_name.empty()) return m_name;
  if (!m_items.empty()) return m_items.front().name;
  return std::string();
}

void RoomTask::Serialize(aSerializeUnit& parent) {
  auto unit = parent.beginObject(std::string(), 0);
  if (!unit) return;
  aSerialize::serializeVersion(*unit, 0);
  aSerialize::serializeStdString(*unit, m_name);
  aSerialize::serializeValue(*unit, m_open);
  aSerialize::serializeValue(*unit, m_visible);
  // On saving this is the current size; on loading serializeSize replaces it with the stored
  // count.
  uint32_t count = static_cast<uint32_t>(m_items.size());
  unit->serializeSize(count);
  if (unit->getMode() == aSerializeUnit::Loading) {
    // Every entry is a child object of its own: the count cannot exceed the children left.
    if (count > unit->childrenLeft()) throw aSerializeException(aSerialize::ErrNoChild);
    // Drops extra entries or adds default ones so that each slot can read its own child object.
    m_items.resize(count);
  }
  for (RoomTaskItem& entry : m_items) entry.Serialize(*unit);
  unit->endOperation();
}

// Unlike Serialize, no object of its own is opened: the count and the tasks go straight into the
// given unit.
void RoomTask::SerializeList(aSerializeUnit& unit, std::vector<RoomTask>& list) {
  uint32_t count = static_cast<uint32_t>(list.size());
  unit.serializeSize(count);
  if (unit.getMode() == aSerializeUnit::Loading) {
    if (count > unit.childrenLeft()) throw aSerializeException(aSerialize::ErrNoChild);
    list.resize(count);
  }
  for (RoomTask& task : list) task.Serialize(unit);
}
