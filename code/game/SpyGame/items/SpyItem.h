// An item of a room: a named, interactive thing drawn and hit-tested through the room's scene objects.
//
// This is the item's identity and the definition the personages' task lists and hidden-object pools
// read (IsISpyItem, DiffLevel, ISpyGroup, the quest kind). Its scene objects, drawing, locks, sounds
// and save block are added by the item model itself; until then OneTimeInit reads only the keys kept
// here and SetInInventory only switches the inventory, visibility and won flags.
#pragma once
#include <cstdint>
#include <string>

#include "game/SpyGame/ItemIdent.h"
#include "ox2k/core/a_serialize.h"

class aOptionsFile;
class CRoomsManager;
class CSpyItemManager;
class CSpyObjManager;

class CSpyItem : public aSerialize::aSerializeEntity {
 public:
  // Quest kinds (key IsQuestItem).
  enum QuestKind : int32_t { QuestNone = 0, QuestInventory = 1, QuestCursor = 2, QuestOnlyCursor = 3 };

  CSpyItem() = default;
  virtual ~CSpyItem() = default;
  CSpyItem(const CSpyItem&) = delete;
  CSpyItem& operator=(const CSpyItem&) = delete;

  static const char* GetClassStaticName() { return "Item"; }
  virtual std::string GetClassName() const { return GetClassStaticName(); }

  // Identity and owners; the definition gets its defaults. The entity name is the item name.
  virtual void Init(const ItemIdent& ident, CRoomsManager* roomsManager, CSpyItemManager* itemManager,
                    CSpyObjManager* objManager);
  // Reads the item's keys from the options file's current section.
  virtual void OneTimeInit(const aOptionsFile& options);

  // Puts the item into the inventory or takes it out (hidden while inside); returns the won flag,
  // which an item with IsWinItem "InInventory" holds while it is inside.
  virtual bool SetInInventory(bool in);
  virtual bool IsInInventory() const { return m_inInventory; }
  virtual bool IsVisible() const { return m_visible; }
  // Quest kind 1 or 2.
  virtual bool IsInventoryItem() const { return m_questKind == QuestInventory || m_questKind == QuestCursor; }
  // Quest kind 2 or 3.
  virtual bool IsCursorItem() const { return m_questKind == QuestCursor || m_questKind == QuestOnlyCursor; }
  bool IsWon() const { return m_won; }

  ItemIdent GetIdent() const { return m_ident; }
  const std::string& GetName() const { return m_ident.item; }
  bool IsChildItem() const { return m_childItem; }

  // Data of the hidden-object lists.
  bool IsISpyItem() const { return m_isISpyItem; }
  uint8_t GetDiffLevel() const { return m_diffLevel; }
  const std::string& GetISpyGroup() const { return m_iSpyGroup; }
  int32_t GetQuestKind() const { return m_questKind; }

 protected:
  ItemIdent m_ident;
  bool m_childItem = false;
  CRoomsManager* m_roomsManager = nullptr;
  CSpyItemManager* m_itemManager = nullptr;
  CSpyObjManager* m_objManager = nullptr;

  // Definition.
  std::string m_isWinItem;
  std::string m_iSpyGroup;
  int32_t m_questKind = QuestNone;
  bool m_visibleAtStart = true;
  bool m_isISpyItem = false;
  uint8_t m_diffLevel = 1;

  // Runtime state.
  bool m_inInventory = false;
  bool m_visible = true;
  bool m_won = false;
};
