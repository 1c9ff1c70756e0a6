#include "platform/allocator.h"

#include <malloc.h>

namespace plat {

// By default glibc maps every block of 128 KB or more (a decoded picture, the GL driver's command and
// vertex buffers) on its own and unmaps it when it is freed, and trims the heap's top as soon as 128 KB
// of it are free. A frame or a loading step then gets fresh pages for the same buffers every time, and
// each new page costs a fault and the kernel's zeroing: the driver's frame went from a few milliseconds
// to over a hundred that way. Both thresholds are set together: a high trim threshold alone keeps the
// mappings and makes loading slower still. Setting them also turns off glibc's own moving of the
// mapping threshold.
bool configureAllocator() {
  constexpr int kMapThreshold = 64 << 20;
  constexpr int kTrimThreshold = 256 << 20;
  // C libraries whose heaps are smaller refuse 64 MB; the largest they take is half their heap size.
  const bool mapped = mallopt(M_MMAP_THRESHOLD, kMapThreshold) == 1 || mallopt(M_MMAP_THRESHOLD, 32 << 20) == 1;
  const bool trimmed = mallopt(M_TRIM_THRESHOLD, kTrimThreshold) == 1;
  return mapped && trimmed;
}

void releaseFreeMemory() { malloc_trim(0); }

}  // namespace plat
