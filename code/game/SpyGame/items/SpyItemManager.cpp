#include "game/SpyGame/items/SpyItemManager.h"

#include "game/SpyGame/items/SpyItem.h"
#include "ox2k/core/a_log.h"

CSpyItemManager::CSpyItemManager() = default;

CSpyItemManager::~CSpyItemManager() { Clear(); }

bool CSpyItemManager::AddItem(CSpyItem* item) {
  if (!item) return false;
  const std::string& name = item->getEntityName();
  if (m_names.count(name)) {
    a_log("CSpyItemManager::AddItem(). Error, item '%s' already exist!", name.c_str());
    return false;
  }
  m_items.push_back(item);
  m_names.emplace(name, item);
  return true;
}

bool CSpyItemManager::HasItem(const std::string& name) const { return m_names.count(name) != 0; }

CSpyItem* CSpyItemManager::GetItem(const std::string& name) const {
  auto it = m_names.find(name);
  if (it == m_names.end()) {
    a_log("CSpyItemManager::GetItem(). Cannot find item: %s", name.c_str());
    return nullptr;
  }
  return it->second;
}

const CSpyItemManager::ItemList* CSpyItemManager::GetISpyGroupItems(const std::string& group) const {
  auto it = m_iSpyGroups.find(group);
  return it == m_iSpyGroups.end() ? nullptr : &it->second;
}

void CSpyItemManager::BuildGroupLists() {
  m_iSpyGroups.clear();
  for (CSpyItem* item : m_items)
    if (!item->GetISpyGroup().empty()) m_iSpyGroups[item->GetISpyGroup()].push_back(item);
}

void CSpyItemManager::Clear() {
  m_iSpyGroups.clear();
  m_names.clear();
  for (CSpyItem* item : m_items) delete item;
  m_items.clear();
}
