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
// runs once; a crash inside it, or a second crash, ends the process at once.
void installCrashHandler(CrashCallback callback);
// Writes the calling thread's backtrace, one frame a line, to the file descriptor.
void writeBacktrace(int fd);

}  // namespace plat
