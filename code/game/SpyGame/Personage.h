// A character on whose behalf the player works through an investigation: its inventory, the data of
// its .ai scripts (per-room events and tasks, per-item reactions and change scripts), its task lists
// and the answers it gives the rooms about items.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/SpyGame/Inventory.h"
#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/RoomTask.h"
#include "ox2k/core/a_serialize.h"

class CPersonagesManager;

// A scripted change of an item's texts or use list, or of a room's event names (item "ROOM").
struct ItemInfoChange {
  std::string personage;  // empty: the personage running the script; "ALL": every personage
  ItemIdent ident;        // empty parts: the running personage's current room and focused item
  std::string type;
  std::string value;
};

// A scripted change of a personage's state; stored with the item, applied by nothing.
struct PersonageStateChange {
  std::string personage;
  std::string type;
  std::string value;
};

struct PersonageRoomInfo {
  // Configured by the ROOM section.
  std::string firstEnterEvent;
  std::string enterEvent;
  std::string roomTaskEvent;
  RoomTaskList configuredTasks;  // Must*Items, names not yet resolved into items
  uint32_t iSpyCount = 0;        // hidden-object tasks to draw
  uint32_t diffLevel = 2;        // 0..5
  bool shuffle = false;

  // Current state.
  int32_t enterCount = 0;
  std::string curFirstEnterEvent;
  std::string curEnterEvent;
  std::string curRoomTaskEvent;
  RoomTaskList iSpyTasks;  // drawn hidden-object tasks
  RoomTaskList taskList;   // resolved configured tasks followed by the drawn ones

  // Enter count 0, current events from the configured ones, every task reset.
  void Reset();
};

struct PersonageItemInfo {
  int32_t useCount = 0;       // used on itself, or had an item applied to it
  int32_t reactionCount = 0;  // commented on, or took part in a use or an application
  // Current copies (changed by scripts) and initial copies (from the .ai file).
  std::string about, aboutInit;
  std::string clickUse, clickUseInit;
  std::vector<ItemIdent> useTo, useToInit;
  std::string successApply, successApplyInit;
  std::string badUse, badUseInit;
  std::vector<PersonageStateChange> stateChanges;
  std::vector<ItemInfoChange> changesOnUse;
  std::vector<ItemInfoChange> changesOnPick;
  ItemIdent cursorBigItem;
  bool hideCursor = false;
  int32_t pickScore = 0;
  int32_t applyScore = 0;

  // Both counts 0, current copies from the initial ones.
  void Reset();
};

class CPersonage : public aSerialize::aSerializeEntity {
 public:
  using ItemInfoMap = std::map<ItemIdent, PersonageItemInfo>;
  using RoomInfoMap = std::map<std::string, PersonageRoomInfo>;
  using TextMap = std::map<std::string, std::string>;

  // Tag "<Personage:" + name + ">"; the personage joins the list of live personages.
  explicit CPersonage(const std::string& name);
  ~CPersonage();  // leaves the list of live personages
  CPersonage(const CPersonage&) = delete;
  CPersonage& operator=(const CPersonage&) = delete;

  // Every constructed personage not yet destroyed, in order of construction.
  static const std::vector<CPersonage*>& GetLivePersonages();

  const std::string& GetName() const { return m_name; }
  CPersonagesManager* GetManager() const { return m_manager; }
  void SetManager(CPersonagesManager* manager) { m_manager = manager; }
  CInventory& GetInventory() { return m_inventory; }
  const CInventory& GetInventory() const { return m_inventory; }

  // Focus: the item the room last reported under the cursor, in the room the personage is in.
  const ItemIdent& GetFocus() const { return m_focus; }
  const std::string& GetCurrentRoomName() const { return m_focus.room; }
  // Forgets the current room (the room does this when it is left), so that the next update of the
  // room for the personage makes it enter again.
  void ClearCurrentRoom() { m_focus.room.clear(); }

  const std::string& GetInvTaskText() const { return m_invTaskText; }
  const RoomTaskList& GetInvTasks() const { return m_invTasks; }
  const ItemInfoMap& GetItemInfos() const { return m_itemInfos; }
  const RoomInfoMap& GetRoomInfos() const { return m_roomInfos; }
  const TextMap& GetCurrentTexts() const { return m_curTexts; }

  // ---- Scripts ----

  // Reads folder + name + ".ai" with room as the room of its ROOM and item sections. False without
  // reading when the name is empty or the file does not exist.
  bool LoadRoomAiData(const std::string& folder, const std::string& room);
  // Appends the item-info changes of a ChangeItemInfoAt* value to list.
  void ParseKey_ChangeItemInfo(const std::string& value, std::vector<ItemInfoChange>& list) const;
  // Appends the state changes of a ChangeStateAtUse value to list.
  void ChangeState(const std::string& value, std::vector<PersonageStateChange>& list) const;
  // Appends the tasks of a Must*Items value to list (see the token syntax in RoomTaskListParse). The
  // list holds at most 65535 entries in all (a plain token counts as one): what goes beyond is dropped
  // with one log line naming the room and the key, the first time the list is cut.
  void RoomTaskListParse(const std::string& value, RoomTaskList& list, int32_t kind, bool investigationLevel,
                         const std::string& room = std::string(), const char* key = "") const;

  // The room's record, or none with "%s(): Error, personage '%s', info for room '%s' not exist!".
  const PersonageRoomInfo* GetRoomInfoConst(const std::string& room) const;

  // Values of the item's record; the default in brackets when there is none: (0), (0), (empty),
  // (false), (0), (0), (empty), (empty), (empty).
  int32_t GetUseCount(const ItemIdent& ident) const;
  int32_t GetReactionCount(const ItemIdent& ident) const;
  ItemIdent GetCursorBigItem(const ItemIdent& ident) const;
  bool IsHideCursorInRoom(const ItemIdent& ident) const;
  int32_t GetAddScoreOnPick(const ItemIdent& ident) const;
  int32_t GetAddScoreOnApplyItem(const ItemIdent& ident) const;
  std::string GetClickUseText(const ItemIdent& ident) const;
  std::string GetBadUseText(const ItemIdent& ident) const;
  // By the identifier's text form "room:item".
  std::string GetSuccessApplyText(const std::string& identText) const;
  // The record's current use list starts with ONESELF / NONE.
  bool IsUseToOneself(const ItemIdent& ident) const;
  bool IsUseToNone(const ItemIdent& ident) const;

  // ---- Tasks ----

  // The last investigation task of that display name gets no open entry; false when there is none.
  bool CompleteInvTask(const std::string& name);
  // Builds the room's task list: configured tasks resolved against the room's items, then drawn
  // hidden-object tasks; shuffled when the room asks for it.
  void GenItemsListToFind(const std::string& room, PersonageRoomInfo& info);
  // Draws count more hidden-object tasks for the room from its pool.
  void GenISpyTaskInRoom(const std::string& room, uint32_t count);
  // Resets tasks, item and room records, inventory and texts; with regenerate rebuilds the room lists.
  void ResetTasks(bool regenerate);

  // Mark an action on the item in the task lists, each list walked from its last task to its first
  // and stopped at the first task that the action completes an entry of.
  void SetItemPicked(const ItemIdent& ident);
  void SetItemClicked(const ItemIdent& ident);
  void SetItemUsed(const ItemIdent& ident);
  void SetItemApplied(const ItemIdent& ident);

  // True when the room has no record, or exactly n of its hidden-object tasks are complete (n = -1:
  // all of them).
  bool IsISpyDoneCount(const std::string& room, int32_t n) const;
  // True when the room has no record or every task of its task list is complete.
  bool IsISpyListComplete(const std::string& room) const;
  // The room has a record with hidden-object tasks.
  bool HasISpyTasks(const std::string& room) const;
  // Visibility of every investigation task of that display name; a shown one optionally moves to the
  // end of the list.
  void ShowInvTask(const std::string& name, bool visible, bool moveToEnd);
  // The same for the last task of that name in the room's task list.
  void ShowISpyTask(const std::string& room, const std::string& name, bool visible, bool moveToEnd);

  // ---- Reactions ----

  // Focuses on the item in the current room; true when there is a record for it.
  bool SetFocusedItem(const std::string& itemName);
  // Makes the room current and counts the entry.
  void EnterToRoom(const std::string& room);
  // The current room's first-enter event on its first entry (when set), else its enter event.
  std::string GetRoomEnterEvent() const;
  // Sets the current FirstEnter, EnterToRoom or RoomTask event of the room; other keys do nothing.
  void SetRoomEventName(const std::string& room, const std::string& key, const std::string& value);

  // The item may be taken: not used on itself, and it has use targets or a hidden-object task entry.
  bool CanTakeItem(const ItemIdent& ident) const;
  // The first record of the used item (any room, key order) lists the target among its use targets.
  bool CanApplyItemTo(const std::string& usedItemName, const ItemIdent& target) const;

  // The personage's remark on the item (marks it clicked and counts a reaction).
  std::string GetThinkAboutItem(const ItemIdent& ident);
  // The remark on a bad click use (marks it clicked and counts a reaction).
  std::string GetSayAtBadClickUseItem(const ItemIdent& ident);

  // A click on an item used on itself: counts, tasks and its changes on use.
  void OnClickAtFocusedItem(const ItemIdent& ident);
  // The focused item was picked: tasks and its changes on pick.
  void OnPickItem();
  // The inventory item of that name was applied to the focused item.
  void OnApplyItemToFocusedItem(const std::string& usedItemName);

  // Runs item-info changes on this or other personages.
  void ApplyItemScripts(const std::vector<ItemInfoChange>& changes);
  // About, ClickUse, BadUse, SuccessApply: the current text; UseTo: the single use target parsed from
  // the value (none for an empty value). The record is inserted when absent.
  void SetItemInfo(const ItemIdent& ident, const std::string& type, const std::string& value);

  // The personage's object under parent: focus, texts, investigation tasks, inventory, item records,
  // room records.
  void Serialize(aSerialize::aSerializeUnit& parent);

 private:
  PersonageRoomInfo* findRoomInfo(const std::string& room, bool logMissing);
  const PersonageRoomInfo* findRoomInfo(const std::string& room, bool logMissing) const;
  const PersonageItemInfo* findItemInfo(const ItemIdent& ident) const;
  // The first record in key order whose item name is itemName, whatever its room.
  ItemInfoMap::iterator findFirstItemInfoByName(const std::string& itemName);
  ItemInfoMap::const_iterator findFirstItemInfoByName(const std::string& itemName) const;
  std::string commentOn(const ItemIdent& ident, const char* function, std::string PersonageItemInfo::*text);
  void serializeItemInfo(aSerialize::aSerializeUnit& parent, PersonageItemInfo& info);
  void serializeRoomInfo(aSerialize::aSerializeUnit& parent, PersonageRoomInfo& info);

  CPersonagesManager* m_manager = nullptr;
  std::string m_name;
  ItemIdent m_focus;
  TextMap m_curTexts;
  TextMap m_initTexts;
  ItemInfoMap m_itemInfos;
  CInventory m_inventory;
  std::string m_invTaskText;
  RoomTaskList m_invTasks;
  RoomInfoMap m_roomInfos;
};
