/*
 * Measures time since the last reset, using either the platform's high-resolution counter or its
 * 32-bit millisecond tick, chosen per timer at construction.
 */
#include "ox2k/core/a_timer.h"

#include "platform/clock.h"

namespace {
// Read once per process, when the first counter-mode timer is made.
uint64_t counterFrequency() {
  static const uint64_t frequency = plat::perfFrequency();
  return frequency;
}
}  // namespace

aTimer::aTimer(uint8_t mode) : m_mode(mode) {
  // Reads the frequency now, not on the first getTime.
  if (m_mode == PerformanceCounter) counterFrequency();
  reset();
}

void aTimer::reset() {
  m_start = m_mode == PerformanceCounter ? plat::perfCounter() : plat::tickCountMs();
}

long double aTimer::getTime() const {
  if (m_mode == PerformanceCounter)
    return static_cast<long double>(plat::perfCounter() - m_start) / counterFrequency();
  // The difference is taken in 32 bits so it stays correct across a tick wrap: a timer started at
  // 0xFFFFFF00 and read at 0x100 gives 512 ms.
  return static_cast<long double>(uint32_t(plat::tickCountMs() - uint32_t(m_start))) / 1000.0L;
}

uint32_t aTimer::getTimeMs() const {
  if (m_mode == PerformanceCounter) return static_cast<uint32_t>(getTime() * 1000.0L);
  return uint32_t(plat::tickCountMs() - uint32_t(m_start));
}
