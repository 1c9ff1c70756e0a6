#include "ox2k/util/a_random.h"

#include <atomic>

namespace {
// One generator for the process; the update is atomic so that a call from another thread cannot
// tear the state.
std::atomic<uint32_t> g_state{1};
}  // namespace

void a_srand(uint32_t seed) { g_state.store(seed, std::memory_order_relaxed); }

int a_rand() {
  uint32_t x = g_state.load(std::memory_order_relaxed);
  uint32_t next;
  do {
    next = x * 214013u + 2531011u;
  } while (!g_state.compare_exchange_weak(x, next, std::memory_order_relaxed));
  return int((next >> 16) & 0x7FFF);
}

float a_randomFloat(float a, float b) { return a + float(a_rand()) * (b - a) / float(A_RAND_MAX); }
