/*
 * Routes fatal signals and std::terminate to one registered callback, then lets the process end.
 * installCrashHandler stores the callback, gives the installing thread an alternate stack, and
 * registers onSignal with SA_ONSTACK for each signal in kSignals. onSignal and onTerminate share
 * g_inHandler, so only the first crash reaches the callback. Each handler restores the default
 * dispositions first, then starts an alarm as a watchdog before calling the callback, and
 * disarmCrashWatchdog lets the callback stop that alarm.
 */
#include "platform/crash.h"

#include <execinfo.h>
#include <signal.h>
#include <sys/mman.h>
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
// Set by whichever handler runs first; a later entry, whether from a crash inside the callback or
// on another thread, skips the callback.
std::atomic<bool> g_inHandler{false};
std::atomic<unsigned> g_watchdogSeconds{10};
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

// Both calls are async-signal-safe.
void armWatchdog() {
  ::signal(SIGALRM, SIG_DFL);
  ::alarm(g_watchdogSeconds.load());
}

void onSignal(int sig, siginfo_t* si, void*) {
  // With the defaults restored, raising again ends the process by the default action; _exit covers
  // a signal whose default action returns.
  if (g_inHandler.exchange(true)) {
    restoreDefaults();
    ::raise(sig);
    _exit(128 + sig);
  }
  restoreDefaults();
  CrashInfo info;
  info.signal = sig;
  info.signalName = nameOf(sig);
  // For a fault, si_addr holds the faulting address; si is checked for null before it is read.
  info.address = si ? si->si_addr : nullptr;
  armWatchdog();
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
  armWatchdog();
  CrashInfo info;
  info.signalName = "terminate";
  // Rethrowing the current exception recovers its type; an exception not derived from
  // std::exception is named by its demangled type.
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

bool setThreadCrashStack() {
  // The handler logs, writes the report and shows a box: it gets a roomy stack of its own.
  constexpr size_t kSize = size_t(1) << 18;
  struct ThreadStack {
    void* memory = nullptr;
    ~ThreadStack() {
      if (!memory) return;
      stack_t off{};
      off.ss_flags = SS_DISABLE;
      ::sigaltstack(&off, nullptr);
      ::munmap(memory, kSize);
    }
  };
  thread_local ThreadStack stack;
  stack_t current{};
  // An enabled stack is kept as it is, and the thread_local holder is filled only when this call
  // mapped the memory, so its destructor never unmaps a stack it did not make.
  if (::sigaltstack(nullptr, &current) == 0 && !(current.ss_flags & SS_DISABLE)) return true;
  void* memory = ::mmap(nullptr, kSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
  if (memory == MAP_FAILED) return false;
  stack_t ss{};
  ss.ss_sp = memory;
  ss.ss_size = kSize;
  if (::sigaltstack(&ss, nullptr) != 0) {
    ::munmap(memory, kSize);
    return false;
  }
  stack.memory = memory;
  return true;
}

void installCrashHandler(CrashCallback callback) {
  g_callback = callback;
  // Installed before the handlers, so that a stack overflow on this thread can still run onSignal.
  setThreadCrashStack();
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

void setCrashWatchdogSeconds(unsigned seconds) { g_watchdogSeconds = seconds; }

void disarmCrashWatchdog() { ::alarm(0); }

void writeBacktrace(int fd) {
  void* frames[64];
  const int n = ::backtrace(frames, 64);
  ::backtrace_symbols_fd(frames, n, fd);
}

}  // namespace plat
