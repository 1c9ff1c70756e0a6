// The game panel's two task lists: the personage's and the current room's, with the room list's line
// records that follow the finds reported by the rooms.
#include <algorithm>

#include "game/SpyGame/Dialogs/DialogSpyGamePanel.h"
#include "game/resources/ResManager.h"
#include "game/player/Profile.h"

std::string CDialogSpyGamePanel::TaskTextId(const RoomTask& task) {
  if (task.GetRawName().empty()) return task.GetItems().empty() ? std::string() : task.GetItems().front().name;
  const uint16_t open = task.GetOpenCount();
  return task.GetRawName() + "_" + std::to_string(open == 0 ? 1 : open);
}

void CDialogSpyGamePanel::SetPersonageTasks(const std::string& headerId, const RoomTaskList* tasks,
                                            const std::string& group) {
  m_personageList = tasks;
  m_personageGroup = group;
  m_personageHeaderId = headerId;
}

void CDialogSpyGamePanel::SetRoomTasks(const std::string& headerId, const RoomTaskList* tasks,
                                       const std::string& group, bool searchActive) {
  m_taskLines.clear();
  m_foundNames.clear();
  m_roomList = tasks;
  m_roomGroup = group;
  m_searchActive = searchActive;
  SetPause(!searchActive);
  m_roomHeaderId = headerId;
  UpdateTaskList();
  if (Profile::Current().carefree) {
    m_clockText.clear();
    m_lowTime = false;
    m_clockWarning = false;
    m_clockWarningTime = 0.0f;
  } else if (!searchActive) {
    const CResManager* rm = CResManager::getSingleton();
    m_clockText = rm ? rm->GetString("pause") : std::wstring();
  }
  m_controls[ItemsToFind].visible = searchActive;
}

void CDialogSpyGamePanel::ClearTasks() {
  m_personageList = m_roomList = nullptr;
  if (!m_currentPersonage.empty()) {
    SetRoomTasks(std::string(), nullptr, std::string(), false);
    SetPersonageTasks(std::string(), nullptr, std::string());
  }
  m_evidencesBlink = m_cluesBlink = false;
  m_searchActive = false;
  m_taskLines.clear();
  m_foundNames.clear();
  m_clockWarningTime = 0.0f;
  m_clockWarning = false;
}

void CDialogSpyGamePanel::MarkItemFound(const std::string& itemIdent) {
  const auto record = std::find_if(m_taskLines.begin(), m_taskLines.end(),
                                   [&](const TaskLineRecord& r) { return r.textId == itemIdent; });
  if (record != m_taskLines.end()) record->state = TaskLineRecord::Changing;
  m_foundNames.push_back(itemIdent);
  m_findsPending = true;
}

void CDialogSpyGamePanel::UpdateTaskList() {
  if (!m_roomList) return;
  for (const RoomTask& task : *m_roomList) {
    const std::string& name = task.GetRawName();
    const bool named = !name.empty();
    if (!named && task.GetItems().empty()) continue;
    const uint16_t open = task.GetOpenCount();
    const std::string textId = TaskTextId(task);

    auto record = std::find_if(m_taskLines.begin(), m_taskLines.end(), [&](const TaskLineRecord& r) {
      return named ? r.key == name : r.textId == textId;
    });
    if (record == m_taskLines.end()) {
      m_taskLines.push_back({textId, name, open == 0 ? TaskLineRecord::Done : TaskLineRecord::Open});
      record = std::prev(m_taskLines.end());
    }

    if (record->state != TaskLineRecord::Done && m_findsPending) {
      const std::string lastId = name + "_1";
      for (auto found = m_foundNames.begin(); found != m_foundNames.end(); ++found) {
        if (!task.ContainsItem(*found)) continue;
        m_foundNames.erase(found);
        const bool lastOfNamed = named && open <= 1 && record->textId == lastId;
        if (!named || (open == 1 && record->textId == lastId)) {
          record->state = TaskLineRecord::Done;
          m_findsPending = !m_foundNames.empty();
        } else {
          record->state = TaskLineRecord::Changing;
        }
        if (named && !lastOfNamed) {
          // The count a line shows goes down by one per find.
          for (uint32_t i = open; i >= 2; --i) {
            if (record->textId == name + "_" + std::to_string(i)) {
              record->textId = name + "_" + std::to_string(i - 1);
              break;
            }
          }
        }
        break;
      }
    }

    if (record->state == TaskLineRecord::Open && open == 0) record->state = TaskLineRecord::Done;
    if (record->state == TaskLineRecord::Changing) {
      if (record->textId == name + "_" + std::to_string(open)) record->state = TaskLineRecord::Open;
      if (open == 0) record->state = TaskLineRecord::Done;
    }
  }
}
