#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "ox2k/core/a_baseManager.h"
#include "platform/clock.h"
#include "support/test_support.h"

using testing_support::LogCapture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

struct Call {
  std::string folder, line, group;
  bool operator==(const Call&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Call& c) {
  return os << "{" << c.folder << "|" << c.line << "|" << c.group << "}";
}

// A manager whose list lines are "name rest": the file name is the text before the first blank.
// Loading advances the manual clock by the time set for the line.
class TestManager : public aBaseManager {
 public:
  std::vector<Call> loads;
  std::vector<Call> unloads;
  std::map<std::string, uint32_t> loadMs;  // per line; lines without an entry take defaultMs
  uint32_t defaultMs = 0;

  bool Unload(const std::string& entry, const std::string& group) override {
    unloads.push_back({"", entry, group});
    return true;
  }
  std::string GetFileName(const std::string& line) override { return line.substr(0, line.find(' ')); }
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override {
    loads.push_back({folder, line, group});
    const auto it = loadMs.find(line);
    plat::advanceManualClock(uint64_t(it == loadMs.end() ? defaultMs : it->second) * 1000000ull);
    CallLoadCallback(line.c_str());
  }
  std::vector<std::string> loadedLines() const {
    std::vector<std::string> lines;
    for (const Call& c : loads) lines.push_back(c.line);
    return lines;
  }
};

// Gives one name fewer than the list has entries.
class ShortNamesManager : public TestManager {
 public:
  void GetListFileNames(const std::string& listPath, std::vector<std::string>& names) override {
    TestManager::GetListFileNames(listPath, names);
    if (!names.empty()) names.pop_back();
  }
};

std::vector<std::string> taskLines(const aBaseManager::TaskList& tasks) {
  std::vector<std::string> lines;
  for (const auto& t : tasks) lines.push_back(t.line);
  return lines;
}

// Queues n tasks "t0".."t(n-1)" under folder "f/".
void queue(TestManager& m, int n) {
  for (int i = 0; i < n; ++i) m.AddFileToTask("f/", "t" + std::to_string(i), "g", "");
}

class BaseManagerStep : public ::testing::Test {
 protected:
  void SetUp() override { plat::useManualClock(true); }
  void TearDown() override { plat::useManualClock(false); }
  aBaseManager::StepBudget begin(uint32_t budget) {
    aBaseManager::StepBudget step;
    step.startTick = plat::tickCountMs();
    step.budgetMs = budget;
    return step;
  }
};

}  // namespace

TEST(BaseManager, QueuesFilesAndLogsRepeatedPaths) {
  LogCapture log;
  TestManager m;
  EXPECT_FALSE(m.HasPendingTasks());
  m.AddFileToTask("data/", "pic.png 4444 8888", "room", "x");
  m.AddFileToTask("data/", "other.png", "", "");
  ASSERT_EQ(m.GetTasks().size(), 2u);
  const auto& t = m.GetTasks().front();
  EXPECT_EQ(t.group, "room");
  EXPECT_EQ(t.fileName, "pic.png");
  EXPECT_EQ(t.line, "pic.png 4444 8888");
  EXPECT_EQ(t.folder, "data/");
  EXPECT_EQ(t.extra, "x");
  EXPECT_EQ(m.GetTaskPath(t), "data/pic.png");
  EXPECT_TRUE(m.IsFileInTask("data/pic.png"));
  EXPECT_FALSE(m.IsFileInTask("data/PIC.png"));  // exact comparison
  EXPECT_FALSE(m.IsFileInTask("pic.png"));
  EXPECT_FALSE(log.contains("Iterative adding"));

  // The same path again, from another line and group: logged, and queued all the same.
  m.AddFileToTask("data/", "pic.png 1 1", "other", "");
  EXPECT_TRUE(log.hasLine("aBaseManager::AddFileToTask : Iterative adding file to task  \"data/pic.png\""))
      << log.text();
  EXPECT_EQ(taskLines(m.GetTasks()), (std::vector<std::string>{"pic.png 4444 8888", "other.png", "pic.png 1 1"}));
  // Queuing does not move the cursor onto the tasks; a batch puts it there.
  EXPECT_FALSE(m.HasPendingTasks());
  m.ResetTaskCursor();
  EXPECT_TRUE(m.HasPendingTasks());

  m.ClearTasks();
  EXPECT_TRUE(m.GetTasks().empty());
  EXPECT_FALSE(m.IsFileInTask("data/pic.png"));
  EXPECT_FALSE(m.HasPendingTasks());
  EXPECT_TRUE(m.loads.empty());
}

TEST(BaseManager, ListFilesQueueLoadAndUnloadRelativeToTheirFolder) {
  TempDir dir;
  const std::string list = dir.file("lists/images.list");
  writeFile(list, "a.png 1 2\r\n\r\nsub/b.png\nc.png");
  const std::string folder = dir.path() + "lists/";

  LogCapture log;
  TestManager m;
  EXPECT_EQ(m.GetListCount(list), 3);

  std::vector<std::string> names{"kept"};
  m.GetListFileNames(list, names);
  EXPECT_EQ(names, (std::vector<std::string>{"kept", folder + "a.png", folder + "sub/b.png", folder + "c.png"}));

  m.AddListToTask(list, "grp", "extra");
  ASSERT_EQ(m.GetTasks().size(), 3u);
  for (const auto& t : m.GetTasks()) {
    EXPECT_EQ(t.folder, folder);
    EXPECT_EQ(t.group, "grp");
    EXPECT_EQ(t.extra, "extra");
  }
  EXPECT_EQ(taskLines(m.GetTasks()), (std::vector<std::string>{"a.png 1 2", "sub/b.png", "c.png"}));
  EXPECT_TRUE(m.IsFileInTask(folder + "sub/b.png"));
  EXPECT_TRUE(m.loads.empty());
  EXPECT_FALSE(log.contains("Iterative adding"));
  EXPECT_FALSE(log.contains("decode error"));

  // Queuing the same list again logs one line per entry.
  m.AddListToTask(list, "grp", "extra");
  EXPECT_EQ(m.GetTasks().size(), 6u);
  for (const char* name : {"a.png", "sub/b.png", "c.png"})
    EXPECT_EQ(log.countLines("aBaseManager::AddFileToTask : Iterative adding file to task  \"" + folder + name + "\""),
              1u)
        << name << "\n" << log.text();

  m.LoadList(list, "now");
  EXPECT_EQ(m.loads, (std::vector<Call>{{folder, "a.png 1 2", "now"}, {folder, "sub/b.png", "now"}, {folder, "c.png", "now"}}));
  m.UnloadList(list, "now");
  EXPECT_EQ(m.unloads, (std::vector<Call>{{"", "a.png 1 2", "now"}, {"", "sub/b.png", "now"}, {"", "c.png", "now"}}));
}

TEST(BaseManager, ListFileIsReadAgainOnlyForAnotherPath) {
  TempDir dir;
  const std::string first = dir.file("first.list");
  const std::string second = dir.file("second.list");
  writeFile(first, "a\nb\n");
  writeFile(second, "x\n");
  TestManager m;
  EXPECT_EQ(m.GetListCount(first), 2);
  writeFile(first, "a\nb\nc\nd\n");
  EXPECT_EQ(m.GetListCount(first), 2);  // still the cached lines
  m.LoadList(first, "");
  EXPECT_EQ(m.loadedLines(), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(m.GetListCount(second), 1);
  EXPECT_EQ(m.GetListCount(first), 4);  // another path was asked for in between
  EXPECT_EQ(m.GetListCount(dir.path() + "./first.list"), 4);  // a different text is a different path
}

TEST(BaseManager, MissingListFileGivesNoEntries) {
  TempDir dir;
  LogCapture log;
  TestManager m;
  const std::string missing = dir.file("missing.list");
  EXPECT_EQ(m.GetListCount(missing), 0);
  EXPECT_TRUE(log.hasLine("file_readFullAndMalloc. Error open file: " + missing)) << log.text();
  m.AddListToTask(missing, "g", "");
  m.LoadList(missing, "g");
  m.UnloadList(missing, "g");
  EXPECT_TRUE(m.GetTasks().empty());
  EXPECT_TRUE(m.loads.empty());
  EXPECT_TRUE(m.unloads.empty());
  EXPECT_FALSE(log.contains("decode error"));
}

TEST(BaseManager, ListsUseAtMost32767Entries) {
  TempDir dir;
  std::string text;
  for (int i = 0; i < 32770; ++i) text += "e" + std::to_string(i) + "\n";
  writeFile(dir.file("big.list"), text);
  TestManager m;
  EXPECT_EQ(m.GetListCount(dir.file("big.list")), 32767);
  m.LoadList(dir.file("big.list"), "");
  ASSERT_EQ(m.loads.size(), 32767u);
  EXPECT_EQ(m.loads.back().line, "e32766");
  m.AddListToTask(dir.file("big.list"), "", "");
  EXPECT_EQ(m.GetTasks().size(), 32767u);
}

TEST(BaseManager, ListWithTooFewNamesStopsWithDecodeError) {
  TempDir dir;
  const std::string list = dir.file("l.list");
  writeFile(list, "a\nb\nc\n");
  LogCapture log;
  ShortNamesManager m;
  m.AddListToTask(list, "g", "");
  // The line without a name is queued before the error stops the walk.
  EXPECT_EQ(taskLines(m.GetTasks()), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(log.hasLine("aBaseManager::AddListToTask decode error! \"" + list + "\"")) << log.text();

  writeFile(dir.file("m.list"), "a\nb\nc\nd\n");
  // Names for one entry only: the second entry is queued, then the walk stops.
  class OneName : public TestManager {
    void GetListFileNames(const std::string& listPath, std::vector<std::string>& names) override {
      TestManager::GetListFileNames(listPath, names);
      names.resize(1);
    }
  } one;
  one.AddListToTask(dir.file("m.list"), "g", "");
  EXPECT_EQ(taskLines(one.GetTasks()), (std::vector<std::string>{"a", "b"}));
}

TEST(BaseManager, GroupTasksCopiesAndUnloads) {
  TestManager m;
  m.AddFileToTask("f/", "a", "g1", "");
  m.AddFileToTask("f/", "b", "G1", "");
  m.AddFileToTask("f/", "c", "g1", "e");
  m.AddFileToTask("f/", "d", "g2", "");

  aBaseManager::TaskList tasks;
  tasks.push_back({"old", "old", "old", "", ""});
  m.GetGroupTasks(tasks, "g1");
  EXPECT_EQ(taskLines(tasks), (std::vector<std::string>{"a", "c"}));  // cleared first; case counts
  EXPECT_EQ(tasks.back().extra, "e");
  m.GetGroupTasks(tasks, "none");
  EXPECT_TRUE(tasks.empty());
  m.GetGroupTasks(tasks, "g1");

  TestManager other;
  other.AddTasks(tasks);
  EXPECT_EQ(taskLines(other.GetTasks()), (std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(other.IsFileInTask("f/a"));  // the index is not updated
  other.AddTasks(other.GetTasks());         // appending a queue to itself doubles it
  EXPECT_EQ(taskLines(other.GetTasks()), (std::vector<std::string>{"a", "c", "a", "c"}));

  m.UnloadFiles(tasks);
  EXPECT_EQ(m.unloads, (std::vector<Call>{{"", "a", "g1"}, {"", "c", "g1"}}));
  EXPECT_EQ(m.GetTasks().size(), 4u);  // unloading leaves the queue alone
}

TEST(BaseManager, FileWeights) {
  TempDir dir;
  writeFile(dir.file("a.jpg"), std::string(10, 'x'));
  writeFile(dir.file("big.jpg"), std::string(1500, 'x'));
  writeFile(dir.file("a.PNG"), std::string(10, 'x'));
  writeFile(dir.file("a.png"), std::string(10, 'x'));
  writeFile(dir.file("a.wav"), std::string(77, 'x'));
  writeFile(dir.file("noext"), std::string(5, 'x'));
  TestManager m;
  m.SetExtWeight("jpg", 2.0f, 1000);
  m.SetExtWeight("png", 3.0f, 0);
  m.SetExtWeight("png", 4.0f, 20);  // replaces
  struct Case { const char* file; float weight; };
  for (const Case& c : {
           Case{"a.jpg", 2000.0f},     // factor × minimum
           Case{"big.jpg", 3000.0f},   // factor × size
           Case{"a.png", 80.0f},
           Case{"a.PNG", 10.0f},       // extensions compare with case
           Case{"a.wav", 77.0f},       // no weight: the size
           Case{"noext", 5.0f},
           Case{"missing.wav", 0.0f},  // unreadable: size 0
           Case{"missing.jpg", 2000.0f},
       })
    EXPECT_FLOAT_EQ(m.GetFileWeight(dir.file(c.file)), c.weight) << c.file;

  m.AddFileToTask(dir.path(), "a.wav", "", "");
  m.AddFileToTask(dir.path(), "a.jpg 1", "", "");
  aBaseManager::WeightList weights{7.0f};
  m.GetTaskWeights(weights);
  EXPECT_EQ(weights, (aBaseManager::WeightList{7.0f, 77.0f, 2000.0f}));
}

namespace {
std::vector<std::string> g_callbackArgs;
void recordCallback(const void* arg) { g_callbackArgs.push_back(static_cast<const char*>(arg)); }
}  // namespace

TEST(BaseManager, LoadAllTasksLoadsInOrderAndEmptiesTheQueue) {
  g_callbackArgs.clear();
  TestManager m;
  m.AddFileToTask("f/", "a", "g1", "");
  m.AddFileToTask("h/", "b x", "g2", "");
  m.AddFileToTask("f/", "a", "g1", "");  // queued twice, loaded twice
  m.LoadFile("f/", "before", "");        // no callback set: nothing is called
  m.loads.clear();
  m.SetLoadCallback(&recordCallback);
  EXPECT_EQ(m.GetLoadCallback(), &recordCallback);
  m.ResetTaskCursor();
  m.LoadAllTasks();
  EXPECT_EQ(m.loads, (std::vector<Call>{{"f/", "a", "g1"}, {"h/", "b x", "g2"}, {"f/", "a", "g1"}}));
  EXPECT_EQ(g_callbackArgs, (std::vector<std::string>{"a", "b x", "a"}));
  EXPECT_TRUE(m.GetTasks().empty());
  EXPECT_FALSE(m.IsFileInTask("f/a"));
  EXPECT_FALSE(m.HasPendingTasks());
  m.LoadAllTasks();  // nothing left
  EXPECT_EQ(m.loads.size(), 3u);
}

TEST_F(BaseManagerStep, StopsWhenTheNextTaskIsForecastPastTheBudget) {
  // Equal weights, 20 ms each, budget 50: after the second task the third is forecast at 60 ms.
  TestManager m;
  m.defaultMs = 20;
  queue(m, 5);
  aBaseManager::WeightList weights(5, 3.0f);
  m.ResetTaskCursor();
  auto step = begin(50);
  m.LoadTasksStep(weights, step);
  EXPECT_EQ(m.loadedLines(), (std::vector<std::string>{"t0", "t1"}));
  EXPECT_FLOAT_EQ(step.loadedWeight, 6.0f);
  EXPECT_EQ(weights.size(), 3u);
  EXPECT_EQ(m.GetTasks().size(), 5u);  // tasks stay; only the cursor moved
  EXPECT_TRUE(m.HasPendingTasks());

  // The next step goes on from the cursor.
  step = begin(50);
  m.LoadTasksStep(weights, step);
  EXPECT_EQ(m.loadedLines(), (std::vector<std::string>{"t0", "t1", "t2", "t3"}));
  step = begin(50);
  m.LoadTasksStep(weights, step);
  EXPECT_EQ(m.loads.size(), 5u);
  EXPECT_TRUE(weights.empty());
  EXPECT_FALSE(m.HasPendingTasks());
  // Called without a pending task, a step loads nothing.
  step = begin(50);
  m.LoadTasksStep(weights, step);
  EXPECT_EQ(m.loads.size(), 5u);
  EXPECT_EQ(m.GetTasks().size(), 5u);
}

TEST_F(BaseManagerStep, ForecastUsesTheWeightsAhead) {
  struct Case {
    const char* name;
    std::vector<uint32_t> ms;     // load time of each queued task
    aBaseManager::WeightList weights;
    uint32_t budget;
    uint32_t spentBefore;         // ms already gone when the step starts
    size_t loaded;
  };
  for (const Case& c : {
           // A first load longer than the budget still loads exactly that task.
           Case{"first load too long", {120, 1, 1}, {1, 1, 1}, 100, 0, 1},
           // A budget already spent still loads one task.
           Case{"budget spent", {1, 1, 1}, {1, 1, 1}, 100, 500, 1},
           // Loads within one tick give no forecast: the step goes on to the end of the queue.
           Case{"same tick", {0, 0, 0, 0}, {1, 1, 1, 1}, 10, 0, 4},
           // Then 30 ms for weight 3: the fourth task is forecast at 40 ms.
           Case{"same tick, then time", {0, 0, 30, 0}, {1, 1, 1, 1}, 35, 0, 3},
           Case{"same tick, then time fits", {0, 0, 30, 0}, {1, 1, 1, 1}, 41, 0, 4},
           // A heavy task ahead stops the step early: 10 ms for weight 1, next weight 9 -> 100 ms.
           Case{"heavy next", {10, 10, 10}, {1, 9, 1}, 100, 0, 1},
           Case{"heavy next fits", {10, 10, 10}, {1, 8, 1}, 100, 0, 3},
           // Forecast exactly at the budget stops.
           Case{"forecast equals budget", {25, 25, 25}, {1, 1, 1}, 50, 0, 1},
           // Without weights nothing is charged and the speed is unknown once time has passed.
           Case{"no weights", {5, 5}, {}, 100, 0, 1},
           Case{"no weights, same tick", {0, 0}, {}, 100, 0, 2},
           // Weights run out: the last charged ones forecast with a next weight of 0.
           Case{"weights run out", {10, 10, 10}, {1}, 100, 0, 3},
       }) {
    TestManager m;
    for (size_t i = 0; i < c.ms.size(); ++i) {
      m.AddFileToTask("f/", "t" + std::to_string(i), "g", "");
      m.loadMs["t" + std::to_string(i)] = c.ms[i];
    }
    m.ResetTaskCursor();
    auto weights = c.weights;
    auto step = begin(c.budget);
    plat::advanceManualClock(uint64_t(c.spentBefore) * 1000000ull);
    m.LoadTasksStep(weights, step);
    EXPECT_EQ(m.loads.size(), c.loaded) << c.name;
    float charged = 0;
    for (size_t i = 0; i < std::min(c.loaded, c.weights.size()); ++i) charged += c.weights[i];
    EXPECT_FLOAT_EQ(step.loadedWeight, charged) << c.name;
    EXPECT_EQ(weights.size(), c.weights.size() - std::min(c.loaded, c.weights.size())) << c.name;
  }
}

TEST_F(BaseManagerStep, OneStepSpansManagersSharingWeightsAndBudget) {
  // The weights list is filled in another order than the managers load: each task takes the front.
  TestManager music, images;
  music.defaultMs = 10;
  images.defaultMs = 10;
  queue(music, 2);
  queue(images, 3);
  aBaseManager::WeightList weights{1, 2, 3, 4, 5};
  music.ResetTaskCursor();
  images.ResetTaskCursor();
  auto step = begin(100);
  music.LoadTasksStep(weights, step);
  EXPECT_EQ(music.loads.size(), 2u);
  EXPECT_FLOAT_EQ(step.loadedWeight, 3.0f);
  // 20 ms spent on weight 3; the images go on with the same record: after their first task (30 ms,
  // weight 6) the next, weight 4, is forecast at 50 ms; after the second (40 ms, weight 10) the third
  // at 60 ms; the third ends the queue.
  images.LoadTasksStep(weights, step);
  EXPECT_EQ(images.loads.size(), 3u);
  EXPECT_FLOAT_EQ(step.loadedWeight, 15.0f);
  EXPECT_TRUE(weights.empty());

  // With a budget of 35 ms the same second manager stops after its first task (forecast 50 ms).
  TestManager music2, images2;
  music2.defaultMs = 10;
  images2.defaultMs = 10;
  queue(music2, 2);
  queue(images2, 3);
  weights = {1, 2, 3, 4, 5};
  music2.ResetTaskCursor();
  images2.ResetTaskCursor();
  step = begin(35);
  music2.LoadTasksStep(weights, step);
  images2.LoadTasksStep(weights, step);
  EXPECT_EQ(music2.loads.size(), 2u);
  EXPECT_EQ(images2.loads.size(), 1u);
  EXPECT_EQ(weights, (aBaseManager::WeightList{4, 5}));
}

TEST_F(BaseManagerStep, ClearingTasksEndsTheBatchAndNewTasksWaitForTheCursor) {
  TestManager m;
  queue(m, 2);
  m.ResetTaskCursor();
  m.ClearTasks();
  EXPECT_FALSE(m.HasPendingTasks());
  queue(m, 2);  // queued after the cursor was placed: the batch has not reached them
  EXPECT_FALSE(m.HasPendingTasks());
  aBaseManager::WeightList weights;
  auto step = begin(100);
  m.LoadTasksStep(weights, step);
  EXPECT_TRUE(m.loads.empty());
  m.ResetTaskCursor();
  m.LoadTasksStep(weights, step);
  EXPECT_EQ(m.loads.size(), 2u);
}

namespace {
// Records the extra string of the task each load belongs to ("-" outside a queued task).
class ExtraManager : public TestManager {
 public:
  std::vector<std::string> extras;
  void LoadFile(const std::string& folder, const std::string& line, const std::string& group) override {
    extras.push_back(CurrentTask() ? CurrentTask()->extra : "-");
    TestManager::LoadFile(folder, line, group);
  }
};
}  // namespace

TEST_F(BaseManagerStep, LoadsKnowTheTaskTheyBelongTo) {
  TempDir dir;
  writeFile(dir.file("l.list"), "x\n");
  ExtraManager m;
  m.AddFileToTask("f/", "a", "g", "~SFX~");
  m.AddFileToTask("f/", "b", "g", "~Ambients~");
  aBaseManager::WeightList weights;
  m.ResetTaskCursor();
  auto step = begin(1000);
  m.LoadTasksStep(weights, step);
  m.AddFileToTask("f/", "c", "g", "");
  m.LoadAllTasks();
  m.LoadList(dir.file("l.list"), "g");
  EXPECT_EQ(m.extras, (std::vector<std::string>{"~SFX~", "~Ambients~", "~SFX~", "~Ambients~", "", "-"}));
}
