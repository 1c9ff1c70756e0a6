// Clocks and sleeping: the high-resolution counter, the millisecond clock and Sleep.
#pragma once
#include <cstdint>

namespace plat {

// High-resolution counter and its frequency (counts per second).
uint64_t perfCounter();
uint64_t perfFrequency();
// Millisecond clock since an arbitrary start; wraps at 32 bits like the system tick count.
uint32_t tickCountMs();
// Sleeps the calling thread for at least ms milliseconds.
void sleepMs(uint32_t ms);

// Test hook: a manual clock that moves only when advanced; while it is on, sleepMs on the thread that
// turned it on advances it instead of sleeping and adds the milliseconds to the total that sleptMs
// reports. Other threads still sleep for real.
void useManualClock(bool on);
void advanceManualClock(uint64_t nanoseconds);
uint64_t sleptMs();

}  // namespace plat
