/*
 * Creates the investigation's personages from its settings file, keeps which of them are active
 * and which one is current, and builds a pool of hidden-object tasks per room, grouped by
 * difficulty level. CreatePersonages must run first. It stores the rooms manager that the pool
 * builders look rooms up in, and it fills the name lists that ActivatePersonage and Reset read.
 * Reset rebuilds the pools, restarts every personage's tasks and makes the first start personage
 * current. Serialize handles the active names, the pools, each personage and the current name in
 * that order; when loading, it finds the current personage again by its name.
 */
#include "game/SpyGame/PersonagesManager.h"

#include <algorithm>

#include "game/SpyGame/Dialogs/InGameDialogs.h"
#include "game/SpyGame/Personage.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/core/a_optionsFile.h"
#include "ox2k/core/a_stringList.h"

using aSerialize::aSerializeException;
using aSerialize::aSerializeUnit;

CPersonagesManager::CPersonagesManager() : aSerializeEntity("<PersonagesManager>", 0) {}

CPersonagesManager::~CPersonagesManager() = default;

bool CPersonagesManager::CreatePersonages(const aOptionsFile& investigationIni, CInGameDialogs* dialogs,
                                          CRoomsManager* roomsManager) {
  // Kept for BuildISpyPool and RebuildISpyPools; Unload does not clear it, so it stays set even
  // when creation fails.
  m_roomsManager = roomsManager;
  std::vector<std::string> names;
  investigationIni.GetSectionList("Personages", "PersonagesList", names);
  for (const std::string& name : names) {
    // Each listed name gets its own personage, so a name listed twice gives two personages and two
    // entries in m_names, and GetPersonage only ever finds the first.
    auto personage = std::make_shared<CPersonage>(name);
    personage->SetManager(this);
    // The inventory is tied to the dialogs' panel when dialogs are given, and to no panel
    // otherwise.
    personage->GetInventory().Init(name, dialogs ? &dialogs->GetPanel() : nullptr, roomsManager);
    m_personages.push_back(personage);
    m_names.push_back(name);
  }
  // Start names are not checked against PersonagesList here; Reset makes nothing current when the
  // first start name has no personage.
  investigationIni.GetSectionList("Personages", "StartPersonages", m_startNames);

  // Without a personage to start with the investigation cannot be played; the caller refuses it.
  if (m_personages.empty()) {
    a_log("CPersonagesManager::CreatePersonages(). Error, personages list is empty!");
    // Unload empties the personages and every name list, so a failed call leaves no partial set
    // behind.
    Unload();
    return false;
  }
  if (m_startNames.empty()) {
    a_log("CPersonagesManager::CreatePersonages(). Error, start personages list is empty!");
    Unload();
    return false;
  }
  return true;
}

void CPersonagesManager::LoadGlobalMapAiData(const std::string& folder, const std::string& room) {
  // Every personage reads from the same folder for the one given room.
  for (const auto& personage : m_personages) personage->LoadRoomAiData(folder, room);
}

void CPersonagesManager::LoadRoomsAiData(const std::string& folder, const std::string& investigationName) {
  // The room list is read once. For each personage, the rooms come in file order and then the
  // investigation-level file. With folder "inv/" and lines "hall" and "cellar", a personage reads
  // "inv/hall/" as room "hall", then "inv/cellar/" as "cellar", then "inv/" under the
  // investigation name.
  aStringList rooms(folder + "_rooms.list");
  for (const auto& personage : m_personages) {
    for (const std::string& room : rooms.lines()) personage->LoadRoomAiData(folder + room + "/", room);
    personage->LoadRoomAiData(folder, investigationName);
  }
}

CPersonage* CPersonagesManager::GetPersonage(const std::string& name) const {
  for (const auto& personage : m_personages)
    if (personage->GetName() == name) return personage.get();
  return nullptr;
}

bool CPersonagesManager::ActivatePersonage(const std::string& name) {
  // Only names from PersonagesList can become active; activating an already active name keeps its
  // single entry and still returns true.
  if (std::find(m_names.begin(), m_names.end(), name) == m_names.end()) return false;
  if (std::find(m_activeNames.begin(), m_activeNames.end(), name) == m_activeNames.end())
    m_activeNames.push_back(name);
  return true;
}

// Only the first occurrence is removed, and m_current is left unchanged even when it is the
// personage just deactivated.
bool CPersonagesManager::DeactivatePersonage(const std::string& name) {
  auto it = std::find(m_activeNames.begin(), m_activeNames.end(), name);
  if (it == m_activeNames.end()) return false;
  m_activeNames.erase(it);
  return true;
}

void CPersonagesManager::SelectPersonage(const std::string& name) {
  // An inactive or unknown name is ignored and the current personage stays as it was.
  if (std::find(m_activeNames.begin(), m_activeNames.end(), name) == m_activeNames.end()) return;
  CPersonage* personage = GetPersonage(name);
  if (!personage) return;
  m_current = personage;
  m_current->GetInventory().UpdateLayout();
}

CPersonage* CPersonagesManager::Reset(bool keepPools) {
  // With keepPools, only the pools of rooms flagged EveryFullReset are dropped; either way, rooms
  // left without a pool get one built.
  RebuildISpyPools(!keepPools);
  for (const auto& personage : m_personages) personage->ResetTasks(true);
  // The active list becomes a copy of the start names, and the first of them becomes current.
  m_activeNames = m_startNames;
  m_current = m_activeNames.empty() ? nullptr : GetPersonage(m_activeNames.front());
  return m_current;
}

void CPersonagesManager::Unload() {
  // m_current points at an object held by m_personages, so it is cleared before that list lets go
  // of the personages.
  m_current = nullptr;
  m_personages.clear();
  m_names.clear();
  m_startNames.clear();
  m_activeNames.clear();
}

std::string CPersonagesManager::GetCurrentPersonageName() const {
  return m_current ? m_current->GetName() : std::string();
}

// ---- Hidden-object pools ----

ISpyPool* CPersonagesManager::GetISpyPool(const std::string& room) {
  // Returns null for a room without hidden-object items, because BuildISpyPool erases empty pools.
  auto it = m_pools.find(room);
  return it == m_pools.end() ? nullptr : &it->second;
}

void CPersonagesManager::BuildISpyPool(const std::string& room) {
  CRoomBase* roomObject = m_roomsManager ? m_roomsManager->GetRoom(room) : nullptr;
  if (!roomObject) return;
  const CSpyItemManager& items = roomObject->GetItemManager();
  // operator[] creates the entry; clearing it keeps a rebuild from appending to old tasks.
  ISpyPool& pool = m_pools[room];
  pool.clear();

  // Only hidden-object items that are not inventory items go into pools.
  auto poolable = [](const CSpyItem* item) { return item->IsISpyItem() && !item->IsInventoryItem(); };

  // One task per group; its level is the mean difficulty of its entries, rounded half up.
  for (const auto& [group, members] : items.GetISpyGroups()) {
    RoomTask task;
    // Named after the first member's group, or after the map key when the group has no members.
    task.SetName(members.empty() ? group : members.front()->GetISpyGroup());
    uint32_t sum = 0;
    for (const CSpyItem* item : members) {
      if (!poolable(item)) continue;
      task.AddItem(item->GetName(), TaskPick);
      sum += item->GetDiffLevel();
    }
    // A group with no poolable member yields no task, which also keeps the division below away
    // from zero.
    if (task.GetItems().empty()) continue;
    // Items of levels 1, 2 and 2 give 5 / 3 = 1.67, and adding 0.5 gives 2.17, which truncates to
    // level 2; levels 1 and 2 give 1.5 + 0.5, so level 2.
    const int32_t level = int32_t(double(sum) / double(task.GetItems().size()) + 0.5);
    pool[level].push_back(task);
  }

  // Every other hidden-object item is a task of its own at its difficulty.
  for (const CSpyItem* item : items.GetItems())
    if (poolable(item) && item->GetISpyGroup().empty())
      pool[item->GetDiffLevel()].push_back(RoomTask::RoomTaskFromItem(item->GetName(), TaskPick, 1));

  // A room with nothing poolable keeps no entry, so every later RebuildISpyPools tries to build it
  // again.
  if (pool.empty()) m_pools.erase(room);
}

void CPersonagesManager::RebuildISpyPools(bool all) {
  if (all) {
    m_pools.clear();
  } else {
    for (auto it = m_pools.begin(); it != m_pools.end();) {
      // HasRoom is checked before GetRoom; a pool whose room is unknown or null is kept.
      const auto room = m_roomsManager && m_roomsManager->HasRoom(it->first) ? m_roomsManager->GetRoom(it->first)
                                                                             : nullptr;
      const bool rebuild = room && room->IsEveryFullReset();
      // erase returns the following iterator, so the loop goes on without using an invalidated
      // one.
      it = rebuild ? m_pools.erase(it) : std::next(it);
    }
  }
  if (!m_roomsManager) return;
  for (const auto& entry : m_roomsManager->GetRooms()) {
    if (!entry.second) continue;  // a name without a room yet
    auto pool = m_pools.find(entry.first);
    // Existing non-empty pools are left alone; only missing or empty ones are built.
    if (pool == m_pools.end() || pool->second.empty()) BuildISpyPool(entry.first);
  }
}

// ---- Save ----

void CPersonagesManager::Serialize(aSerializeUnit& parent) {
  // Nothing is read or written when no unit is opened.
  auto unit = beginEntityObject(parent);
  if (!unit) return;
  const bool loading = unit->getMode() == aSerializeUnit::Loading;
  aSerialize::serializeVersion(*unit, 0);

  // Active personages: each name at least its 2-byte length.
  uint32_t count = uint32_t(m_activeNames.size());
  unit->serializeCount(count, 2);
  // When loading, the vector takes the stored count and each string is read into place; when
  // saving, the same loop writes them.
  if (loading) m_activeNames.resize(count);
  for (std::string& name : m_activeNames) aSerialize::serializeStdString(*unit, name);

  // Pools: per room a name and a level count (2 bytes each at least); per level 4 bytes and a task
  // count.
  count = uint32_t(m_pools.size());
  unit->serializeCount(count, 4);
  if (loading) {
    // Loading replaces every pool. A room name that appears twice keeps only its later data,
    // because its pool is cleared when it is met again.
    m_pools.clear();
    for (uint32_t i = 0; i < count; ++i) {
      std::string room;
      aSerialize::serializeStdString(*unit, room);
      ISpyPool& pool = m_pools[room];
      pool.clear();
      uint32_t levels = 0;
      unit->serializeCount(levels, 6);
      for (uint32_t j = 0; j < levels; ++j) {
        int32_t level = 0;
        aSerialize::serializeValue(*unit, level);
        RoomTask::SerializeList(*unit, pool[level]);
      }
    }
  } else {
    for (auto& [room, pool] : m_pools) {
      std::string name = room;
      aSerialize::serializeStdString(*unit, name);
      uint32_t levels = uint32_t(pool.size());
      unit->serializeSize(levels);
      for (auto& [level, tasks] : pool) {
        int32_t value = level;
        aSerialize::serializeValue(*unit, value);
        RoomTask::SerializeList(*unit, tasks);
      }
    }
  }

  // No personage names are written here. The personages' parts follow in list order, so loading
  // expects the list that CreatePersonages built for the same investigation.
  for (const auto& personage : m_personages) personage->Serialize(*unit);

  std::string current = GetCurrentPersonageName();
  aSerialize::serializeStdString(*unit, current);
  // An empty name or one without a personage leaves no current personage.
  if (loading) m_current = current.empty() ? nullptr : GetPersonage(current);

  unit->endOperation();
}
