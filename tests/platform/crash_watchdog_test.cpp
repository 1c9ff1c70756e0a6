#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

#include <cstdio>

#include "platform/crash.h"

namespace {
// A report that never finishes, as when the crash left the allocator's lock held.
void hangingReport(const plat::CrashInfo&) {
  for (;;) ::pause();
}
// A report that finishes, then waits on the player longer than the watchdog.
void reportThenWait(const plat::CrashInfo&) {
  plat::disarmCrashWatchdog();
  ::sleep(2);
  std::fputs("waited for the player", stderr);
}

[[noreturn]] void crashWith(plat::CrashCallback report) {
  plat::setCrashWatchdogSeconds(1);
  plat::installCrashHandler(report);
  ::raise(SIGSEGV);
  _exit(0);
}
}  // namespace

TEST(CrashWatchdogDeathTest, AReportThatHangsEndsTheProcess) {
  EXPECT_EXIT(crashWith(&hangingReport), testing::KilledBySignal(SIGALRM), "");
}

TEST(CrashWatchdogDeathTest, AWrittenReportMayWaitOnThePlayer) {
  EXPECT_EXIT(crashWith(&reportThenWait), testing::KilledBySignal(SIGSEGV), "waited for the player");
}
