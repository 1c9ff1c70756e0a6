// Elapsed-time timer counting from its last reset.
#pragma once
#include <cstdint>

class aTimer {
 public:
  enum Mode : uint8_t { PerformanceCounter = 0, Milliseconds = 1 };

  explicit aTimer(uint8_t mode = PerformanceCounter);
  void reset();
  // Seconds since the last reset.
  long double getTime() const;
  // Milliseconds since the last reset.
  uint32_t getTimeMs() const;
  uint8_t mode() const { return m_mode; }

 private:
  uint8_t m_mode;
  uint64_t m_start = 0;  // counter value, or millisecond value in its low 32 bits
};
