/*
 * Exercises the crash handler inside gtest death tests: each child process sets up an aApplication
 * and then dies by a raised signal, by an assertion failing on a thread with no handler, or by
 * stack overflow on the loader thread. After the child dies, the parent reads the dump report and
 * the log that the handler wrote in the application data folder for that title, and matches the
 * message on stderr. The last test checks that the loader thread, and any thread that calls
 * setThreadCrashStack, has an enabled alternate signal stack of at least 16384 bytes.
 */
#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <ctime>
#include <filesystem>
#include <thread>

#include "ox2k/core/a_application.h"
#include "ox2k/core/a_crash.h"
#include "ox2k/core/a_exception.h"
#include "platform/crash.h"
#include "platform/folders.h"
#include "support/test_support.h"

namespace {
// The dump name depends only on the local date, so this path is the one the handler wrote today,
// and a second crash on the same day writes the same file.
std::string todaysDump(const std::string& title) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  return plat::specialFolder(plat::Folder::AppData) + "/TestCo/" + title + "/" +
         ox2k::crashDumpName(unsigned(t.tm_year + 1900), unsigned(t.tm_mon + 1), unsigned(t.tm_mday));
}

// The title passed to init picks the folder of the dump and the log; raise delivers SIGSEGV to
// this thread at once.
void crashWithSignal() {
  aApplication app;
  app.init("Crash", nullptr, "", "TestCo");
  std::raise(SIGSEGV);
}

// The assertion is false on purpose, and nothing on this thread catches what it throws, so the
// report must carry the expression and the place it failed.
void* failingThread(void*) {
  A_ASSERT(1 + 1 == 3);
  return nullptr;
}

// Read through volatile on each call, so the recursion test stays in the code; nothing here ever
// clears it.
volatile bool g_deeper = true;

// Recurses until the thread's stack is used up.
uint32_t overflowStack(void* depth) {
  // Each level holds a 2048-byte volatile frame and uses it after the inner call returns, so every
  // level keeps its own frame until the stack runs out.
  volatile char frame[2048];
  frame[0] = char(reinterpret_cast<uintptr_t>(depth));
  if (!g_deeper) return 0;
  return overflowStack(reinterpret_cast<void*>(reinterpret_cast<uintptr_t>(depth) + 1)) + uint32_t(frame[0]);
}

void overflowOnLoaderThread() {
  aApplication app;
  app.init("LoaderCrash", nullptr, "", "TestCo");
  // overflowStack matches the loader thread's function shape, so the overflow happens on that
  // thread and the handler has to run on the thread's alternate stack.
  app.startLoadingThread(&overflowStack, nullptr);
  while (!app.isLoadingThreadFinished()) usleep(1000);
}

// True only when this thread has an alternate signal stack that is installed, not disabled, and at
// least 16384 bytes long.
bool hasCrashStack() {
  stack_t current{};
  return sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE) && current.ss_size >= 16384;
}

// -1 means the loader never ran; 1 or 0 records what it found.
std::atomic<int> g_loaderHadStack{-1};
uint32_t noteCrashStack(void*) {
  g_loaderHadStack = hasCrashStack() ? 1 : 0;
  return 0;
}

// The exception leaves a thread that has no handler at all, as it would leave the program's entry.
void crashWithEngineException() {
  aApplication app;
  app.init("Crash", nullptr, "", "TestCo");
  // The joined thread never returns normally: the process is expected to abort while waiting here.
  pthread_t thread;
  pthread_create(&thread, nullptr, failingThread, nullptr);
  pthread_join(thread, nullptr);
}
}  // namespace

TEST(CrashHandler, DumpName) { EXPECT_EQ(ox2k::crashDumpName(2026, 3, 7), "crash_2026.03.07.dmp"); }

TEST(CrashHandlerDeathTest, ReportLogAndMessage) {
  // The stderr pattern needs the dump file name and the folder for this title.
  EXPECT_EXIT(crashWithSignal(), testing::KilledBySignal(SIGSEGV),
              "Error!: Critical error! File \"crash_[0-9.]+dmp\" has been saved to\n.*/TestCo/Crash/");
  const std::string report = testing_support::readFile(todaysDump("Crash"));
  EXPECT_NE(report.find("Signal: SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("Backtrace:"), std::string::npos);
  const std::string log = testing_support::readFile(plat::specialFolder(plat::Folder::AppData) + "/TestCo/Crash/ox2k.log");
  // The log gets a separator line and the same message, both tab-indented.
  EXPECT_NE(log.find("\t== !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! == !!! ==\n"), std::string::npos);
  EXPECT_NE(log.find("\tCritical error! File \"crash_"), std::string::npos);

  // A second crash the same day replaces the report; an uncaught engine exception carries its text.
  EXPECT_EXIT(crashWithEngineException(), testing::KilledBySignal(SIGABRT), "Critical error!");
  const std::string second = testing_support::readFile(todaysDump("Crash"));
  EXPECT_EQ(second.find("SIGSEGV"), std::string::npos);
  EXPECT_NE(second.find("Exception: Application generated exception!\n1 + 1 == 3\n\nCatch stack:\n"), std::string::npos)
      << second;
  // The catch stack names the function and the source file in which the assertion failed.
  EXPECT_NE(second.find("failingThread (crash_test.cpp, line "), std::string::npos) << second;
}

TEST(CrashHandlerDeathTest, StackOverflowOnTheLoaderThreadIsReported) {
  const std::string folder = plat::specialFolder(plat::Folder::AppData) + "/TestCo/LoaderCrash/";
  // Removed first, so the log read afterwards holds only this crash.
  std::filesystem::remove_all(folder);
  EXPECT_EXIT(overflowOnLoaderThread(), testing::KilledBySignal(SIGSEGV), "Critical error! File \"crash_");
  const std::string report = testing_support::readFile(todaysDump("LoaderCrash"));
  EXPECT_NE(report.find("Signal: SIGSEGV"), std::string::npos) << report;
  EXPECT_NE(report.find("Backtrace:"), std::string::npos);
  const std::string log = testing_support::readFile(folder + "ox2k.log");
  EXPECT_NE(log.find("\tCritical error! File \"crash_"), std::string::npos) << log;
}

TEST(CrashHandler, EveryThreadTheEngineStartsHasACrashStack) {
  aApplication app;
  // No init here: starting the loader thread does not depend on it.
  app.startLoadingThread(&noteCrashStack, nullptr);
  while (!app.isLoadingThreadFinished()) usleep(1000);
  EXPECT_EQ(g_loaderHadStack, 1);
  // Any thread: the helper gives it one, and asking again keeps it.
  bool had = false, kept = false;
  // A thread made with std::thread starts without the engine's help; both calls to
  // setThreadCrashStack must succeed and leave a usable stack.
  std::thread([&] {
    had = plat::setThreadCrashStack() && hasCrashStack();
    kept = plat::setThreadCrashStack() && hasCrashStack();
  }).join();
  EXPECT_TRUE(had);
  EXPECT_TRUE(kept);
}
