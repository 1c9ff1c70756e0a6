// Personage task lists: building a room's list, drawing hidden-object tasks, marking actions and the
// completion queries.
#include <algorithm>
#include <utility>

#include "game/SpyGame/Personage.h"
#include "game/SpyGame/PersonagesManager.h"
#include "game/SpyGame/Rooms/RoomBase.h"
#include "game/SpyGame/Rooms/RoomsManager.h"
#include "game/SpyGame/items/SpyItem.h"
#include "game/SpyGame/items/SpyItemManager.h"
#include "ox2k/core/a_log.h"
#include "ox2k/util/a_random.h"

namespace {

// Difficulty level to draw from, indexed by rand() % (difficulty + 1).
constexpr int32_t LevelTable[6] = {0, 1, 1, 2, 2, 2};

// Levels probed from a start level: down to 0, 0 once more, then up to 2.
std::vector<int32_t> probeOrder(int32_t start) {
  // Lower levels are preferred when the drawn one is empty. Start 2 gives 2,1,0,0,1,2. Start 0
  // gives 0,0,1,2.
  std::vector<int32_t> order;
  for (int32_t level = start; level >= 0; --level) order.push_back(level);
  for (int32_t level = 0; level <= 2; ++level) order.push_back(level);
  return order;
}

// The standard forward shuffle on the engine's generator.
void shuffleTasks(RoomTaskList& list) {
  // Position k is swapped with a random index from 0 to k. Lists of zero or one task are left as
  // they are.
  for (size_t k = 1; k < list.size(); ++k) std::swap(list[k], list[size_t(a_rand()) % (k + 1)]);
}

// Walks a list from its last task to its first; stops at the first task whose setter answers true.
template <class Setter>
void markLast(RoomTaskList& list, const ItemIdent& ident, Setter setter) {
  // The setter is a RoomTask member taking the identifier and returning bool. At most one task per
  // list takes the mark, the one nearest the end.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if ((*it.*setter)(ident)) return;
}

}  // namespace

// Only the last task with that display name has its open count set to 0; earlier tasks of the same
// name keep theirs.
bool CPersonage::CompleteInvTask(const std::string& name) {
  for (auto it = m_invTasks.rbegin(); it != m_invTasks.rend(); ++it) {
    if (it->GetName() == name) {
      it->SetOpenCount(0);
      return true;
    }
  }
  return false;
}

// The list restarts from the configured tasks, so earlier resolutions and drawn tasks are dropped.
// Names are resolved only when the manager, its rooms manager and the room object all exist;
// otherwise the tasks stay without items.
void CPersonage::GenItemsListToFind(const std::string& room, PersonageRoomInfo& info) {
  info.taskList = info.configuredTasks;

  CRoomsManager* rooms = m_manager ? m_manager->GetRoomsManager() : nullptr;
  CRoomBase* roomObject = rooms ? rooms->GetRoom(room) : nullptr;
  if (roomObject) {
    const CSpyItemManager& items = roomObject->GetItemManager();
    for (RoomTask& task : info.taskList) {
      if (task.GetRawName().empty() || !task.GetItems().empty()) continue;
      const std::string name = task.GetRawName();
      // A plain item name becomes a single-item task and loses its display name. A hidden-object
      // group keeps its name and gets every item of the group. An unknown name is logged twice,
      // and the task is left empty.
      if (items.HasItem(name)) {
        task.AddItem(name, task.GetKind());
        task.SetName(std::string());
      } else if (const CSpyItemManager::ItemList* group = items.GetISpyGroupItems(name)) {
        for (CSpyItem* item : *group) task.AddItem(item->GetName(), task.GetKind());
      } else {
        a_log("CPersonage::GenItemsListToFind(). Room '%s', task '%s' - not found required item or ISpy group!",
              room.c_str(), name.c_str());
        a_log("CPersonage::GenItemsListToFind(). Not found ISpy group '%s' in room '%s'!", name.c_str(),
              room.c_str());
      }
    }
  }

  // Clearing first means the refill in GenISpyTaskInRoom excludes only the tasks drawn now. That
  // function finds the record by room name and appends to its iSpyTasks and taskList. Shuffling
  // afterwards mixes the configured and drawn tasks.
  info.iSpyTasks.clear();
  GenISpyTaskInRoom(room, info.iSpyCount);
  if (info.shuffle) shuffleTasks(info.taskList);
}

void CPersonage::GenISpyTaskInRoom(const std::string& room, uint32_t count) {
  PersonageRoomInfo* info = findRoomInfo(room, true);
  if (!info || !m_manager) return;
  ISpyPool* pool = m_manager->GetISpyPool(room);
  if (!pool) return;

  // The cap keeps the index rand % (difficulty + 1) inside the six-entry LevelTable. With 5, the
  // six indices give level 0 once, level 1 twice and level 2 three times.
  const uint32_t difficulty = std::min<uint32_t>(info->diffLevel, 5);
  RoomTaskList drawn;
  bool refilled = false;
  while (drawn.size() < count) {
    RoomTaskList* list = nullptr;
    if (pool) {
      const int32_t level = LevelTable[uint32_t(a_rand()) % (difficulty + 1)];
      for (int32_t probe : probeOrder(level)) {
        RoomTaskList& candidate = (*pool)[probe];
        if (!candidate.empty()) {
          list = &candidate;
          break;
        }
      }
    }
    // A drawn task is removed from the manager's pool, so it cannot be drawn again until the pool
    // is rebuilt, in this call or a later one.
    if (list) {
      const size_t index = size_t(a_rand()) % list->size();
      drawn.push_back((*list)[index]);
      drawn.back().Reset();
      list->erase(list->begin() + ptrdiff_t(index));
    } else if (!refilled) {
      // Refill the pool minus the tasks in use. Rebuilding may remove the room's pool entry, so the
      // pool is looked up again.
      refilled = true;
      m_manager->BuildISpyPool(room);
      pool = m_manager->GetISpyPool(room);
      if (!pool) continue;
      // Each task in use removes one same-named task, the first one found in levels 0 to 2.
      auto removeInUse = [pool](const RoomTask& used) {
        for (int32_t level = 0; level <= 2; ++level) {
          auto found = pool->find(level);
          if (found == pool->end()) continue;
          RoomTaskList& tasks = found->second;
          for (auto it = tasks.begin(); it != tasks.end(); ++it) {
            if (it->IsSameName(used)) {
              tasks.erase(it);
              return;
            }
          }
        }
      };
      for (const RoomTask& used : info->iSpyTasks) removeInUse(used);
      for (const RoomTask& used : drawn) removeInUse(used);
    } else {
      a_log("%s(). Room: %s. Warning, scarce ISpy items!", "CPersonage::GenISpyTaskInRoom", room.c_str());
      break;
    }
  }

  // The drawn tasks are copied into both lists, so each list later needs its own marks.
  shuffleTasks(drawn);
  info->iSpyTasks.insert(info->iSpyTasks.end(), drawn.begin(), drawn.end());
  info->taskList.insert(info->taskList.end(), drawn.begin(), drawn.end());
}

// Lists are rebuilt before the room records are reset, so the new tasks are reset too. Without
// regenerate, the existing lists are kept but reset. The focus is left as it is.
void CPersonage::ResetTasks(bool regenerate) {
  for (RoomTask& task : m_invTasks) task.Reset();
  if (regenerate)
    for (auto& [room, info] : m_roomInfos) GenItemsListToFind(room, info);
  for (auto& entry : m_itemInfos) entry.second.Reset();
  for (auto& entry : m_roomInfos) entry.second.Reset();
  m_inventory.Clear();
  m_curTexts = m_initTexts;
}

// Investigation tasks are marked whatever the room. Both room lists are marked because iSpyTasks
// and taskList hold separate copies of the drawn tasks. A missing record is logged here, but not
// by SetItemClicked, which comments on items in rooms without records also reach.
void CPersonage::SetItemPicked(const ItemIdent& ident) {
  markLast(m_invTasks, ident, &RoomTask::SetPicked);
  if (ident.room.empty()) return;
  if (PersonageRoomInfo* info = findRoomInfo(ident.room, true)) {
    markLast(info->iSpyTasks, ident, &RoomTask::SetPicked);
    markLast(info->taskList, ident, &RoomTask::SetPicked);
  }
}

void CPersonage::SetItemClicked(const ItemIdent& ident) {
  markLast(m_invTasks, ident, &RoomTask::SetClicked);
  if (ident.room.empty()) return;
  if (PersonageRoomInfo* info = findRoomInfo(ident.room, false)) {
    markLast(info->iSpyTasks, ident, &RoomTask::SetClicked);
    markLast(info->taskList, ident, &RoomTask::SetClicked);
  }
}

// Uses and applications mark only taskList, never the copies in iSpyTasks.
void CPersonage::SetItemUsed(const ItemIdent& ident) {
  markLast(m_invTasks, ident, &RoomTask::SetUsed);
  if (ident.room.empty()) return;
  if (PersonageRoomInfo* info = findRoomInfo(ident.room, true)) markLast(info->taskList, ident, &RoomTask::SetUsed);
}

void CPersonage::SetItemApplied(const ItemIdent& ident) {
  markLast(m_invTasks, ident, &RoomTask::SetApplied);
  if (ident.room.empty()) return;
  if (PersonageRoomInfo* info = findRoomInfo(ident.room, true))
    markLast(info->taskList, ident, &RoomTask::SetApplied);
}

// With 3 tasks of which 2 are complete: n=2 is true, n=3 and -1 are false. With no tasks, n=-1 and
// n=0 are true. Other negative n never match.
bool CPersonage::IsISpyDoneCount(const std::string& room, int32_t n) const {
  const PersonageRoomInfo* info = GetRoomInfoConst(room);
  if (!info) return true;
  int64_t done = 0;
  for (const RoomTask& task : info->iSpyTasks)
    if (task.IsComplete()) ++done;
  return n == -1 ? done == int64_t(info->iSpyTasks.size()) : done == n;
}

// An empty task list counts as complete.
bool CPersonage::IsISpyListComplete(const std::string& room) const {
  const PersonageRoomInfo* info = GetRoomInfoConst(room);
  if (!info) return true;
  for (const RoomTask& task : info->taskList)
    if (!task.IsComplete()) return false;
  return true;
}

bool CPersonage::HasISpyTasks(const std::string& room) const {
  const PersonageRoomInfo* info = findRoomInfo(room, false);
  return info && !info->iSpyTasks.empty();
}

// Walking by index from the end lets the erase at i and the append leave the indices still to
// visit unchanged. The copy is taken before push_back, which may reallocate. For example, A1, B,
// A2 named A becomes A1, B, A2, then B, A2, A1, so the moved tasks end in reverse order.
void CPersonage::ShowInvTask(const std::string& name, bool visible, bool moveToEnd) {
  for (size_t i = m_invTasks.size(); i-- > 0;) {
    if (m_invTasks[i].GetName() != name) continue;
    m_invTasks[i].SetVisible(visible);
    if (visible && moveToEnd) {
      RoomTask copy = m_invTasks[i];
      m_invTasks.push_back(copy);
      m_invTasks.erase(m_invTasks.begin() + ptrdiff_t(i));
    }
  }
}

// Only the last task of that name is changed, whether it is shown or hidden. A room without a
// record is logged and left alone.
void CPersonage::ShowISpyTask(const std::string& room, const std::string& name, bool visible, bool moveToEnd) {
  PersonageRoomInfo* info = findRoomInfo(room, true);
  if (!info) return;
  RoomTaskList& list = info->taskList;
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i].GetName() != name) continue;
    list[i].SetVisible(visible);
    if (visible && moveToEnd) {
      RoomTask copy = list[i];
      list.push_back(copy);
      list.erase(list.begin() + ptrdiff_t(i));
    }
    return;
  }
}
