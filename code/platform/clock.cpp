#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace plat {
namespace {
std::atomic<bool> g_manual{false};
std::atomic<uint64_t> g_manualNs{0};
std::atomic<uint64_t> g_sleptMs{0};
// The thread that turned the manual clock on: only its sleeps move the clock. Worker threads (the music
// fades) go on sleeping for real, or they would spin and run the clock away.
std::atomic<std::thread::id> g_manualThread{};

uint64_t nowNs() {
  if (g_manual.load()) return g_manualNs.load();
  return static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                   std::chrono::steady_clock::now().time_since_epoch())
                                   .count());
}
}  // namespace

uint64_t perfCounter() { return nowNs(); }
uint64_t perfFrequency() { return 1000000000ull; }
uint32_t tickCountMs() { return static_cast<uint32_t>(nowNs() / 1000000ull); }

void sleepMs(uint32_t ms) {
  if (g_manual.load() && std::this_thread::get_id() == g_manualThread.load()) {
    g_manualNs += uint64_t(ms) * 1000000ull;
    g_sleptMs += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void useManualClock(bool on) {
  if (on && !g_manual.load()) {
    g_manualNs = nowNs();
    g_sleptMs = 0;
  }
  if (on) g_manualThread = std::this_thread::get_id();
  g_manual = on;
}
void advanceManualClock(uint64_t nanoseconds) { g_manualNs += nanoseconds; }
uint64_t sleptMs() { return g_sleptMs.load(); }

}  // namespace plat
