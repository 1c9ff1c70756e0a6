// The items of one room, and the room's scene objects through which they are drawn.
//
// Model
// - Owns the room's CSpyObjManager (a member) and every item (deleted by Clear and the destructor).
// - Creation order: the items in the order AddItem took them; FrameMoveAll and ResetAll walk it.
// - Draw order: the same items, back drawn last; empty until ResetAll copies the creation order into it,
//   then changed by BringToFront and MoveItemAfter.
// - Lookups: by name (case-sensitive), by Group (GetGroupItems) and by ISpyGroup, the hidden-object
//   groups the personages' lists take one item from (GetISpyGroupItems).
// - CreateItems builds the objects, then the item definitions from the room's items.ini merged with the
//   investigation's items_ext.ini plus one plain item for every object no section claims, in the
//   objects' order; each definition becomes an item of its Class through SpyItemClassRegistry.
// - Saved in the room's unit named by the entity name "<SpyItemManager: " + room + ">": one named child
//   unit per item, the draw order as names, the object manager in its own named child unit.
// Life cycle: constructed empty with the room, CreateItems once its resources are loaded, ResetAll at
// every room reset, FrameMoveAll / RenderItems every frame, Clear when the room unloads.
// Failure: bad definitions are logged and skipped, never stop loading; archive errors are thrown.
// Main thread only.
#pragma once
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>

#include "game/SpyGame/ItemIdent.h"
#include "game/SpyGame/items/objects/SpyObjManager.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_serialize.h"
#include "platform/render_types.h"

class CRoomsManager;
class CSpyItem;

class CSpyItemManager : public aSerialize::aSerializeEntity {
 public:
  using ItemList = std::deque<CSpyItem*>;

  CSpyItemManager();
  ~CSpyItemManager();
  CSpyItemManager(const CSpyItemManager&) = delete;
  CSpyItemManager& operator=(const CSpyItemManager&) = delete;

  // Names the manager, builds the room's objects, then its items from itemFolder + "items.ini" and
  // extFolder + "items_ext.ini" (either may be missing), binds them and fills the group lists. The items
  // are not reset. An unknown class or a duplicate name is logged and that item skipped.
  void CreateItems(CRoomsManager* roomsManager, const std::string& roomName, const std::string& itemFolder,
                   const std::string& extFolder, const std::string& objectsFile, const std::string& layoutsList);
  // The item definitions, one section per item in creation order, from the room's items file, the
  // investigation's extension file and the objects. Never fails: what names no object makes no item.
  static aOptionsFile BuildItemDefinitions(aOptionsFile items, const aOptionsFile& ext,
                                           const CSpyObjManager& objects);

  // A new item of the class from the registry; null when the class is not registered.
  static CSpyItem* CreateItemOfClass(const std::string& className);

  // Appends the item to the creation order and takes it over; the draw order is not touched. An item
  // whose name is already held is refused after "CSpyItemManager::AddItem(). Error, item '%s' already
  // exist!" (false); the caller keeps and deletes it.
  bool AddItem(CSpyItem* item);
  // A plain item over a new empty object named lower-case(item name), taken over and returned; not
  // reset. Null after "CSpyItemManager::CreateEmptyItem(). Error, item '%s' already exist!".
  CSpyItem* CreateEmptyItem(const ItemIdent& ident, const plat::Vec2& pos, uint32_t width, uint32_t height,
                            bool visible);
  // A copy of the source item named newName over a clone of its object, added with its groups. Null
  // after "CSpyItemManager::CloneItem(). Error, item '%s' already exist!" or GetItem's line for a missing
  // source; a source already reset is cloned after "CSpyItemManager::CloneItem(). Error, clone item
  // after Reset().".
  CSpyItem* CloneItem(const std::string& sourceName, const std::string& newName,
                      const std::optional<plat::Vec2>& startPos = std::nullopt,
                      const std::optional<plat::Vec2>& startZoom = std::nullopt,
                      const std::optional<uint32_t>& startColor = std::nullopt);

  // No message when absent.
  bool HasItem(const std::string& name) const;
  // The item of that name, or null without a message (for items a room may lack).
  CSpyItem* FindItem(const std::string& name) const;
  // Logs "CSpyItemManager::GetItem(). Cannot find item: %s" when absent.
  CSpyItem* GetItem(const std::string& name) const;
  // Logs "CSpyItemManager::GetItemConst(). Cannot find item: %s" when absent.
  const CSpyItem* GetItemConst(const std::string& name) const;

  // Every item of the room in creation order.
  const ItemList& GetItems() const { return m_items; }
  // The items in draw order (back drawn last).
  const ItemList& GetDrawOrder() const { return m_drawOrder; }
  // The item named "BACKGROUND" after CreateItems, else null.
  CSpyItem* GetBackgroundItem() const { return m_background; }
  CSpyObjManager& GetObjManager() { return m_objects; }
  const CSpyObjManager& GetObjManager() const { return m_objects; }
  CRoomsManager* GetRoomsManager() const { return m_roomsManager; }

  // The items whose Group is that name, in creation order, or null.
  const ItemList* GetGroupItems(const std::string& group) const;
  // Hidden-object groups: ISpyGroup value -> its items in creation order, iterated in name order;
  // items without ISpyGroup are in no group.
  const std::map<std::string, ItemList>& GetISpyGroups() const { return m_iSpyGroups; }
  // The items of that hidden-object group, or null.
  const ItemList* GetISpyGroupItems(const std::string& group) const;
  // Rebuilds both kinds of group lists from the items in creation order.
  void BuildGroupLists();

  // Moves the item to the back of the draw order (drawn last), above its first child when asked; false
  // when the item is not in the draw order.
  bool BringToFront(CSpyItem* item, bool withFirstChild);
  // GetItem (with its line), then BringToFront; false when absent.
  bool BringToFrontByName(const std::string& name, bool withFirstChild);
  // Moves the item right after other in the draw order (then its first child when asked); false when
  // either is not in the draw order.
  bool MoveItemAfter(CSpyItem* item, CSpyItem* other, bool withFirstChild);

  // FrameMove of every item in creation order.
  void FrameMoveAll(float dt);
  // Render of every item in draw order, each drawn at alphaFactor times its alpha.
  void RenderItems(float alphaFactor);
  // Reset of every item, then TryUnlock of every item; the draw order becomes the creation order.
  void ResetAll();

  // Deletes every item and empties every table; the objects stay.
  void Clear();

  // Saves or loads the items, the draw order and the objects into the manager's unit. Items without a
  // unit in a save keep their state; draw-order names of vanished items are dropped. Throws the
  // archive's error, also ErrNoData for a draw order longer than the bytes left could hold.
  void Serialize(aSerialize::aSerializeUnit& unit, uint8_t version);
  // An item reference as its name (empty for none). Loading an unknown name gives null, or throws
  // ErrNoObject with the name when the reference is required.
  void SerializeItemRef(aSerialize::aSerializeUnit& unit, CSpyItem*& item, bool required) const;

 private:
  void RemoveFromDrawOrder(CSpyItem* item);
  static void AddToGroup(std::map<std::string, ItemList>& groups, const std::string& name, CSpyItem* item);

  CRoomsManager* m_roomsManager = nullptr;
  CSpyObjManager m_objects;
  ItemList m_items;  // creation order; owned
  CSpyItem* m_background = nullptr;
  ItemList m_drawOrder;
  std::map<std::string, CSpyItem*> m_names;
  std::map<std::string, ItemList> m_groups;
  std::map<std::string, ItemList> m_iSpyGroups;
};
