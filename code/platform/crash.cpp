#include "platform/crash.h"

#include <execinfo.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <typeinfo>
#include <cxxabi.h>

namespace plat {
namespace {
CrashCallback g_callback = nullptr;
std::atomic<bool> g_inHandler{false};
const int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

const char* nameOf(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGABRT: return "SIGABRT";
    default: return "signal";
  }
}

void restoreDefaults() {
  for (int s : kSignals) ::signal(s, SIG_DFL);
}

void onSignal(int sig, siginfo_t* si, void*) {
  if (g_inHandler.exchange(true)) {
    restoreDefaults();
    ::raise(sig);
    _exit(128 + sig);
  }
  restoreDefaults();
  CrashInfo info;
  info.signal = sig;
  info.signalName = nameOf(sig);
  info.address = si ? si->si_addr : nullptr;
  if (g_callback) g_callback(info);
  // The default action ends the process: a fault happens again on return, a raised signal is delivered.
  ::raise(sig);
}

void onTerminate() {
  if (g_inHandler.exchange(true)) {
    restoreDefaults();
    std::abort();
  }
  restoreDefaults();
  CrashInfo info;
  info.signalName = "terminate";
  if (std::exception_ptr p = std::current_exception()) {
    try {
      std::rethrow_exception(p);
    } catch (const std::exception& e) {
      info.what = e.what();
    } catch (...) {
      if (const std::type_info* t = abi::__cxa_current_exception_type()) {
        int status = 0;
        char* name = abi::__cxa_demangle(t->name(), nullptr, nullptr, &status);
        info.what = std::string("exception of type ") + (name ? name : t->name());
        std::free(name);
      }
    }
  }
  if (g_callback) g_callback(info);
  std::abort();
}
}  // namespace

void installCrashHandler(CrashCallback callback) {
  g_callback = callback;
  static bool stackSet = false;
  if (!stackSet) {
    static char altStack[1 << 16];
    stack_t ss{};
    ss.ss_sp = altStack;
    ss.ss_size = sizeof altStack;
    ::sigaltstack(&ss, nullptr);
    stackSet = true;
  }
  struct sigaction sa{};
  sa.sa_sigaction = onSignal;
  sa.sa_flags = SA_SIGINFO | SA_ONSTACK;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) ::sigaction(s, &sa, nullptr);
  std::set_terminate(onTerminate);
  // The first backtrace loads the unwinder; do it now rather than inside a signal handler.
  void* frame[1];
  ::backtrace(frame, 1);
}

void writeBacktrace(int fd) {
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, fd);
}

}  // namespace plat
