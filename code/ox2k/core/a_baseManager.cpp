/*
 * Keeps a queue of file-loading tasks built from list files and loads them all at once or in
 * time-budgeted steps. A list file is read once and cached by its path, and only its first
 * MaxListEntries lines are used. Tasks are queued by AddFileToTask, AddListToTask or AddTasks, and
 * GetTaskWeights gives their weights in queue order. LoadTasksStep then walks m_cursor through the
 * queue, charging one weight per task, until its forecast passes the step's budget. LoadAllTasks
 * loads every task and empties the queue.
 */
#include "ox2k/core/a_baseManager.h"

#include <algorithm>
#include <limits>

#include "ox2k/core/a_file.h"
#include "ox2k/core/a_log.h"
#include "platform/clock.h"

aBaseManager::aBaseManager() : m_cursor(m_tasks.end()) {}

aBaseManager::~aBaseManager() = default;

void aBaseManager::AddFileToTask(const std::string& folder, const std::string& line, const std::string& group,
                                 const std::string& extra) {
  // A path already in the index is still queued again; the duplicate only gets the log line.
  std::string fileName = GetFileName(line);
  const std::string path = folder + fileName;
  m_tasks.push_back(TaskEntry{group, std::move(fileName), line, folder, extra});
  if (!m_taskIndex.insert(path).second)
    a_log("aBaseManager::AddFileToTask : Iterative adding file to task  \"%s\"", path.c_str());
}

void aBaseManager::AddListToTask(const std::string& listPath, const std::string& group, const std::string& extra) {
  std::vector<std::string> names;
  GetListFileNames(listPath, names);
  LoadListFile(listPath);
  const std::string folder = file_getPath(listPath);
  // The entries are copied: a derived manager may read another list while they are queued.
  const std::vector<std::string> entries = CachedEntries();
  for (size_t i = 0; i < entries.size(); ++i) {
    AddFileToTask(folder, entries[i], group, extra);
    // Each entry is queued before this check, so at most one entry beyond the decoded names is
    // queued before the loop stops.
    if (i >= names.size()) {
      a_log("aBaseManager::AddListToTask decode error! \"%s\"", listPath.c_str());
      break;
    }
  }
}

void aBaseManager::LoadList(const std::string& listPath, const std::string& group) {
  LoadListFile(listPath);
  const std::string folder = file_getPath(listPath);
  for (const std::string& line : CachedEntries()) LoadFile(folder, line, group);
}

uint16_t aBaseManager::GetListCount(const std::string& listPath) {
  LoadListFile(listPath);
  // Clamped to MaxListEntries before the narrowing cast to 16 bits.
  return static_cast<uint16_t>(std::min<size_t>(m_list.lines().size(), MaxListEntries));
}

void aBaseManager::UnloadList(const std::string& listPath, const std::string& group) {
  LoadListFile(listPath);
  for (const std::string& line : CachedEntries()) Unload(line, group);
}

void aBaseManager::GetGroupTasks(TaskList& tasks, const std::string& group) {
  tasks.clear();
  for (const TaskEntry& task : m_tasks)
    if (task.group == group) tasks.push_back(task);
}

void aBaseManager::AddTasks(const TaskList& tasks) {
  // Copied first: the list given may be this manager's own queue.
  TaskList copies(tasks);
  // Tasks added here are not entered in m_taskIndex, so IsFileInTask does not report them.
  m_tasks.splice(m_tasks.end(), copies);
}

void aBaseManager::UnloadFiles(const TaskList& tasks) {
  for (const TaskEntry& task : tasks) Unload(task.line, task.group);
}

void aBaseManager::GetListFileNames(const std::string& listPath, std::vector<std::string>& names) {
  LoadListFile(listPath);
  const std::string folder = file_getPath(listPath);
  for (const std::string& line : CachedEntries()) names.push_back(folder + GetFileName(line));
}

void aBaseManager::LoadListFile(const std::string& listPath) {
  // A repeated call with the same path keeps the earlier contents and does not reread the file.
  if (m_listCached && m_listPath == listPath) return;
  m_list.Load(listPath);
  m_listPath = listPath;
  m_listCached = true;
}

std::string aBaseManager::GetTaskPath(const TaskEntry& task) { return task.folder + task.fileName; }

// Returns a copy, so a later LoadListFile cannot invalidate what the caller iterates.
std::vector<std::string> aBaseManager::CachedEntries() const {
  const std::vector<std::string>& lines = m_list.lines();
  return std::vector<std::string>(lines.begin(),
                                  lines.begin() + std::ptrdiff_t(std::min(lines.size(), MaxListEntries)));
}

bool aBaseManager::IsFileInTask(const std::string& path) const { return m_taskIndex.count(path) != 0; }

void aBaseManager::SetExtWeight(const std::string& ext, float factor, uint32_t minSize) {
  m_extWeights[ext] = ExtWeight{factor, minSize};
}

// Unlisted extensions weigh their byte size; otherwise, with factor 0.5 and minSize 1000, a
// 200-byte file weighs 0.5 × 1000 = 500.
float aBaseManager::GetFileWeight(const std::string& path) {
  const size_t size = file_getSize(path);
  const auto it = m_extWeights.find(file_getExt(path));
  if (it == m_extWeights.end()) return float(size);
  return it->second.factor * float(std::max<size_t>(size, it->second.minSize));
}

void aBaseManager::GetTaskWeights(WeightList& weights) {
  for (const TaskEntry& task : m_tasks) weights.push_back(GetFileWeight(GetTaskPath(task)));
}

// Expects weights in queue order (GetTaskWeights) and consumes one per loaded task; with none
// left, nothing more is charged.
void aBaseManager::LoadTasksStep(WeightList& weights, StepBudget& step) {
  while (HasPendingTasks()) {
    if (!weights.empty()) {
      step.loadedWeight += weights.front();
      weights.pop_front();
    }
    loadTask(*m_cursor);
    ++m_cursor;

    // Forecast when the next task would be done at the step's average speed so far.
    const float elapsed = float(uint32_t(plat::tickCountMs() - step.startTick));
    float prediction = 0.0f;
    if (elapsed > 0.0f) {
      const float next = weights.empty() ? 0.0f : weights.front();
      // Without any weight charged yet the speed is unknown: the step ends.
      prediction = step.loadedWeight != 0.0f ? (next + step.loadedWeight) / (step.loadedWeight / elapsed)
                                             : std::numeric_limits<float>::infinity();
    }
    // Written negated so an infinite forecast also ends the step; an elapsed time of 0 keeps
    // loading.
    if (!(prediction < float(step.budgetMs))) break;
  }
}

void aBaseManager::loadTask(const TaskEntry& task) {
  // The outer task is saved so a load nested inside LoadFile restores it afterwards.
  const TaskEntry* outer = m_currentTask;
  m_currentTask = &task;
  LoadFile(task.folder, task.line, task.group);
  m_currentTask = outer;
}

void aBaseManager::LoadAllTasks() {
  // ClearTasks afterwards also empties the index and moves the cursor to the end.
  for (const TaskEntry& task : m_tasks) loadTask(task);
  ClearTasks();
}

void aBaseManager::ClearTasks() {
  m_tasks.clear();
  m_taskIndex.clear();
  m_cursor = m_tasks.end();
}
