// Settings of the C library's allocator for the whole process, made once at the start of every program
// (the game, the benchmarks, the test programs) before anything is allocated in earnest.
#pragma once

namespace plat {

// Keeps freed memory in the process instead of giving it back to the system at once: blocks below
// 64 MB come from the heap rather than from a mapping of their own, and the heap's top is given back
// only when more than 256 MB of it lie free. False when the C library refuses a setting (the program
// runs on with its defaults for that one).
bool configureAllocator();

}  // namespace plat
