// The engine's random numbers: its own rand/srand with 15-bit results, so sequences are the same on
// every system, and a random float built on them.
#pragma once
#include <cstdint>

constexpr int A_RAND_MAX = 0x7FFF;

// Seeds the generator (the start value is 1).
void a_srand(uint32_t seed);
// Next value in 0..A_RAND_MAX: x = x * 214013 + 2531011, result (x >> 16) & 0x7FFF.
int a_rand();
// a + r * (b - a) / 32767 with r from a_rand; b itself can come out.
float a_randomFloat(float a, float b);
