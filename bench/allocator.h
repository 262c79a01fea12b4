// How the benchmarks keep glibc's allocator from measuring itself instead of the parsers.
#pragma once

#include <malloc.h>

#include <cstdlib>

namespace bench {

// Freed memory stays with the allocator, so each run works in memory the previous run already
// touched: page faults (very slow on virtual machines) would otherwise dominate every time.
inline void KeepFreedMemory() {
  mallopt(M_MMAP_THRESHOLD, 1 << 30);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// glibc merges the small blocks a program frees only at the next large request. A contender
// that frees a million nodes (libxml2, TinyXML-2) would leave that work to whichever contender
// runs next; one untimed large request between runs does it outside every measurement.
inline void SettleFreedBlocks() {
  std::free(std::malloc(1 << 20));
}

}  // namespace bench
