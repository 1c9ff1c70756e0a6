// The items of one room: owned in creation order, found by name, and grouped by their ISpyGroup.
//
// So far it holds what the personages' task lists and hidden-object pools read; creating the items
// from the room's item files, their draw order, stepping, drawing and the save block are still to come.
#pragma once
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "ox2k/core/a_serialize.h"

class CSpyItem;

class CSpyItemManager : public aSerialize::aSerializeEntity {
 public:
  using ItemList = std::deque<CSpyItem*>;

  CSpyItemManager();
  ~CSpyItemManager();
  CSpyItemManager(const CSpyItemManager&) = delete;
  CSpyItemManager& operator=(const CSpyItemManager&) = delete;

  // Appends the item to the creation order and takes it over. An item whose name is already held is
  // refused with a log line (false); the caller keeps and deletes it.
  bool AddItem(CSpyItem* item);
  // No message when absent.
  bool HasItem(const std::string& name) const;
  // Logs "CSpyItemManager::GetItem(). Cannot find item: %s" when absent.
  CSpyItem* GetItem(const std::string& name) const;

  // Every item of the room in creation order.
  const ItemList& GetItems() const { return m_items; }

  // Hidden-object groups: ISpyGroup value -> its items in creation order, iterated in name order;
  // items without ISpyGroup are in no group.
  const std::map<std::string, ItemList>& GetISpyGroups() const { return m_iSpyGroups; }
  // The items of that hidden-object group, or none.
  const ItemList* GetISpyGroupItems(const std::string& group) const;
  // Rebuilds the group lists from the items in creation order (the last step of creating the items).
  void BuildGroupLists();

  // Deletes every item and empties the tables.
  void Clear();

 private:
  ItemList m_items;  // owned
  std::map<std::string, CSpyItem*> m_names;
  std::map<std::string, ItemList> m_iSpyGroups;
};
