// Crash handling: fatal signals (on an alternate stack) and std::terminate reach one callback, after
// which the process ends.
#pragma once
#include <string>

namespace plat {

struct CrashInfo {
  int signal = 0;              // 0 for std::terminate
  const char* signalName = "";  // "SIGSEGV", ..., or "terminate"
  const void* address = nullptr;
  std::string what;  // the text of the exception that reached std::terminate, if any
};

using CrashCallback = void (*)(const CrashInfo& info);

// Installs handlers for SIGSEGV, SIGBUS, SIGFPE, SIGILL and SIGABRT and a terminate handler. The callback
// runs once, on the thread that crashed; a crash inside it, or a second crash, ends the process at once.
void installCrashHandler(CrashCallback callback);
// Gives the calling thread an alternate stack for the crash handlers, so that a stack overflow still
// reaches the callback. The installing thread gets one at once; every other thread the engine starts
// calls this first. A thread that already has one keeps it; the memory goes with the thread. False
// when no stack could be set (a crash of that thread may then end without a report).
bool setThreadCrashStack();
// Writes the calling thread's backtrace, one frame a line, to the file descriptor.
void writeBacktrace(int fd);
// The callback runs under a watchdog: a crash inside the allocator or the C library can leave a lock
// held that the report then waits on for ever, so the process is ended by SIGALRM when the callback has
// not finished or called disarmCrashWatchdog within this many seconds (default 10; 0 turns it off).
void setCrashWatchdogSeconds(unsigned seconds);
// Stops the watchdog; the callback calls it once its report is written, before it waits on the player.
void disarmCrashWatchdog();

}  // namespace plat
