// Tasks of a personage: a named group of entries, each naming an item and the action it asks for.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/SpyGame/ItemIdent.h"

namespace aSerialize {
class aSerializeUnit;
}

// Action kinds; an entry asks for one of them.
enum RoomTaskKind : int32_t {
  TaskPick = 1,   // the item is collected or taken to the cursor
  TaskClick = 2,  // the item is clicked, commented on or has an item used on it
  TaskUse = 4,    // the item is used on itself or has another item used on it
  TaskApply = 8,  // the item is applied from the inventory to another item
};

struct RoomTaskItem {
  std::string name;  // bare item name, matched against the item part of an identifier
  int32_t kind = TaskPick;
  uint8_t picked = 0;
  uint8_t clicked = 0;
  uint8_t used = 0;
  uint8_t applied = 0;

  // The flag of the entry's own kind is set; an entry of an unknown kind is never done.
  bool IsDone() const;
  void ClearFlags() { picked = clicked = used = applied = 0; }
  // An anonymous object: version byte 0, name, kind (4 bytes), the four flags (1 byte each).
  void Serialize(aSerialize::aSerializeUnit& parent);
};

class RoomTask {
 public:
  RoomTask() = default;  // empty name, no entries, open 0, initially visible
  // A task without a name holding one entry.
  static RoomTask RoomTaskFromItem(const std::string& itemName, int32_t kind, uint8_t initialVisible);

  // Appends an entry with cleared flags; one more open entry.
  void AddItem(const std::string& itemName, int32_t kind);
  // Clears every flag; all entries open; visibility back to the initial one.
  void Reset();

  // The last entry whose name is the identifier's item part, or none.
  RoomTaskItem* FindItem(const ItemIdent& ident);
  const RoomTaskItem* FindItem(const ItemIdent& ident) const;
  // The same by a plain item name.
  RoomTaskItem* ContainsItem(const std::string& itemName);
  const RoomTaskItem* ContainsItem(const std::string& itemName) const;

  // Mark one action on the entry of the item. False when there is no entry or it was already done;
  // otherwise the flag is set, and true when the entry is done by it (one open entry less).
  bool SetPicked(const ItemIdent& ident);
  bool SetClicked(const ItemIdent& ident);
  bool SetUsed(const ItemIdent& ident);
  bool SetApplied(const ItemIdent& ident);

  // The name, else the first entry's item name, else empty.
  std::string GetName() const;
  bool IsSameName(const RoomTask& other) const { return GetName() == other.GetName(); }
  bool IsComplete() const { return m_open == 0; }

  const std::string& GetRawName() const { return m_name; }
  void SetName(const std::string& name) { m_name = name; }
  int32_t GetKind() const { return m_kind; }
  void SetKind(int32_t kind) { m_kind = kind; }
  const std::vector<RoomTaskItem>& GetItems() const { return m_items; }
  uint16_t GetOpenCount() const { return m_open; }
  void SetOpenCount(uint16_t open) { m_open = open; }
  uint8_t GetInitialVisible() const { return m_initVisible; }
  void SetInitialVisible(uint8_t visible) { m_initVisible = visible; }
  bool IsVisible() const { return m_visible != 0; }
  void SetVisible(bool visible) { m_visible = visible ? 1 : 0; }

  // An anonymous object: version byte 0, name, open count (2 bytes), visibility (1 byte), the entries
  // (count, then each entry). Kind and initial visibility are not saved.
  void Serialize(aSerialize::aSerializeUnit& parent);
  // A list: its count, then each task; loading resizes the list to the count first.
  static void SerializeList(aSerialize::aSerializeUnit& unit, std::vector<RoomTask>& list);

 private:
  bool mark(const ItemIdent& ident, uint8_t RoomTaskItem::*flag);

  std::string m_name;
  int32_t m_kind = TaskPick;  // kind of the entries added when the name is resolved
  std::vector<RoomTaskItem> m_items;
  uint16_t m_open = 0;
  uint8_t m_initVisible = 1;
  uint8_t m_visible = 1;
};

using RoomTaskList = std::vector<RoomTask>;
// Hidden-object tasks of one room by difficulty level.
using ISpyPool = std::map<int32_t, RoomTaskList>;
