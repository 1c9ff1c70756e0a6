// Fixed-step clocks (frame animations, particle systems) advance by at most 1000 steps per second of
// play: a script may ask for a step far shorter than a millisecond, and one frame must not run millions
// of steps (or never finish, when the step is too small to count down the time gathered).
#pragma once
#include <cmath>
#include <cstdint>

constexpr uint32_t a_maxStepsPerSecond = 1000;

// The most steps one update may run for the time gathered t (seconds, what was carried over included):
// the steps a 1000-per-second clock takes in t, and one more for the fraction it carries, so a clock at
// 1000 steps per second or fewer is never held back. 0 for a time that is not a positive number.
inline uint32_t a_fixedStepBudget(float t) {
  if (!(t > 0)) return 0;
  const double steps = std::floor(double(t) * a_maxStepsPerSecond) + 1;
  return steps < 4294967295.0 ? uint32_t(steps) : 4294967295u;
}
