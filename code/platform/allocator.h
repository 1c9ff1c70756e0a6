// Memory: the C library allocator's settings for the whole process, made once at the start of every
// program (the game, the benchmarks, the test programs), and an allocator for buffers that are written
// whole right after they are sized.
#pragma once
#include <memory>
#include <utility>

namespace plat {

// Keeps freed memory in the process instead of giving it back to the system at once: blocks below
// 64 MB come from the heap rather than from a mapping of their own, and the heap's top is given back
// only when more than 256 MB of it lie free. False when the C library refuses a setting (the program
// runs on with its defaults for that one).
bool configureAllocator();

// Gives the pages of freed memory back to the system: the free top of every heap and every whole free
// page inside them, which the settings above keep. For after a large release (a set of rooms and their
// pictures and sounds); the memory the next loading takes is faulted in again. Cannot fail.
void releaseFreeMemory();

// std::allocator whose elements made without a value are left uninitialised, so that sizing a vector
// of plain numbers does not fill it with zeros first. Elements made with a value get that value.
template <class T>
struct UninitializedAllocator : std::allocator<T> {
  using value_type = T;
  UninitializedAllocator() = default;
  template <class U>
  UninitializedAllocator(const UninitializedAllocator<U>&) noexcept {}
  template <class U>
  void construct(U* p) noexcept {
    ::new (static_cast<void*>(p)) U;
  }
  template <class U, class... Args>
  void construct(U* p, Args&&... args) {
    ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
  }
};

}  // namespace plat
