// Base of the named-resource managers: reads list files (one resource per line), loads the listed
// resources at once or queues them as loading tasks, and loads queued tasks in time-budgeted steps
// whose size is forecast from per-file load weights. What a line means, how a resource is loaded and
// under which name it is kept belong to the derived manager.
#pragma once
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ox2k/core/a_stringList.h"
#include "ox2k/util/a_root.h"

class aBaseManager : public aRoot {
 public:
  // One queued resource.
  struct TaskEntry {
    std::string group;
    std::string fileName;  // what GetFileName made of the line
    std::string line;      // the list line as read
    std::string folder;    // the list file's folder, ending with a separator
    std::string extra;     // kept for derived managers (see CurrentTask); the base does not use it
  };
  using TaskList = std::list<TaskEntry>;
  // Load weights of queued tasks, one per task, consumed from the front.
  using WeightList = std::deque<float>;

  // The record one loading step shares among the managers it drives.
  struct StepBudget {
    uint32_t startTick = 0;     // tick count (ms) when the step began
    float loadedWeight = 0.0f;  // weight charged during the step
    uint32_t budgetMs = 0;      // time the step may take
  };

  // Called by derived managers after each resource they load, with a pointer to its text.
  using LoadCallback = void (*)(const void* arg);

  // List files use at most this many entries.
  static constexpr size_t MaxListEntries = 32767;

  aBaseManager();
  ~aBaseManager() override;
  aBaseManager(const aBaseManager&) = delete;
  aBaseManager& operator=(const aBaseManager&) = delete;

  // Queues one task (folder, list line, group, extra); a path queued twice is logged and kept twice.
  virtual void AddFileToTask(const std::string& folder, const std::string& line, const std::string& group,
                             const std::string& extra);
  // Queues every entry of a list file; entries are relative to the list file's folder.
  virtual void AddListToTask(const std::string& listPath, const std::string& group, const std::string& extra);
  // Loads every entry of a list file at once.
  virtual void LoadList(const std::string& listPath, const std::string& group);
  // Reads the list file into the cache and gives its number of entries.
  virtual uint16_t GetListCount(const std::string& listPath);
  // Releases one resource; true when it was loaded.
  virtual bool Unload(const std::string& entry, const std::string& group) = 0;
  // Unloads every entry of a list file.
  virtual void UnloadList(const std::string& listPath, const std::string& group);
  // Clears tasks, then copies into it every queued task of the group (exact comparison), in order.
  virtual void GetGroupTasks(TaskList& tasks, const std::string& group);
  // Appends copies of the tasks to the queue; the index of queued paths is not updated.
  virtual void AddTasks(const TaskList& tasks);
  // Unloads the resource of every given task.
  virtual void UnloadFiles(const TaskList& tasks);
  // Appends, for every entry of the list file, its folder + the file name the entry names.
  virtual void GetListFileNames(const std::string& listPath, std::vector<std::string>& names);
  // The file name that a list line names.
  virtual std::string GetFileName(const std::string& line) = 0;
  // Fills the list-file cache unless it already holds that path (exact comparison).
  virtual void LoadListFile(const std::string& listPath);
  // Loads one resource and registers it.
  virtual void LoadFile(const std::string& folder, const std::string& line, const std::string& group) = 0;
  // The task's folder + file name.
  virtual std::string GetTaskPath(const TaskEntry& task);

  void SetLoadCallback(LoadCallback callback) { m_loadCallback = callback; }
  LoadCallback GetLoadCallback() const { return m_loadCallback; }

  // True when the full path (folder + file name) has been queued since the last clear.
  bool IsFileInTask(const std::string& path) const;
  // Sets or replaces the weight of an extension (without the dot; case-sensitive).
  void SetExtWeight(const std::string& ext, float factor, uint32_t minSize);
  // The file's size in bytes (0 when unreadable); with a weight for its extension,
  // factor × max(size, minimum size).
  float GetFileWeight(const std::string& path);
  // Appends the weight of every queued task, in queue order.
  void GetTaskWeights(WeightList& weights);

  // Puts the task cursor on the first queued task, as a loading batch begins.
  void ResetTaskCursor() { m_cursor = m_tasks.begin(); }
  // True while the cursor is on a queued task.
  bool HasPendingTasks() const { return !m_tasks.empty() && m_cursor != m_tasks.end(); }
  // Loads tasks from the cursor on, at least one, while the forecast finish of the next task stays
  // within the budget. Each loaded task takes the front weight off the list into step.loadedWeight.
  // Does nothing when no task is pending.
  void LoadTasksStep(WeightList& weights, StepBudget& step);
  // Loads every queued task in order, then empties the queue and the index.
  void LoadAllTasks();
  // Empties the queue and the index without loading.
  void ClearTasks();

  const TaskList& GetTasks() const { return m_tasks; }

 protected:
  // Calls the load callback, when one is set.
  void CallLoadCallback(const void* arg) const {
    if (m_loadCallback) m_loadCallback(arg);
  }
  // The entries of the cached list file that are used (at most MaxListEntries).
  std::vector<std::string> CachedEntries() const;
  // The queued task whose LoadFile runs now; null when LoadFile was not called for a queued task.
  const TaskEntry* CurrentTask() const { return m_currentTask; }

 private:
  void loadTask(const TaskEntry& task);

  struct ExtWeight {
    float factor = 1.0f;
    uint32_t minSize = 0;
  };

  LoadCallback m_loadCallback = nullptr;
  aStringList m_list;      // lines of the list file read last
  std::string m_listPath;  // its path
  bool m_listCached = false;
  TaskList m_tasks;
  std::set<std::string> m_taskIndex;
  TaskList::iterator m_cursor;
  const TaskEntry* m_currentTask = nullptr;
  std::map<std::string, ExtWeight> m_extWeights;
};
