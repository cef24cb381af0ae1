#include "engine/os/heap.hpp"

#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace tamri::os {

void release_free_memory() {
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

void use_large_pages() {
#ifdef __GLIBC__
    constexpr int kLargePage = 2 << 20;
    constexpr int kLargestBlockInHeap = 32 << 20;  // as large as the C library allows
    constexpr long kMostReserved = 1 << 30;
    const long page = sysconf(_SC_PAGESIZE);
    const long reserved = std::min(sysconf(_SC_PHYS_PAGES) / 4, kMostReserved / page) * page;

    mallopt(M_ARENA_MAX, 1);  // the heaps of further arenas would have small pages
    mallopt(M_MMAP_THRESHOLD, kLargestBlockInHeap);
    mallopt(M_TRIM_THRESHOLD, INT_MAX);

    // One padded allocation makes the heap take all its addresses now. They cost nothing until they are touched.
    const auto start = reinterpret_cast<std::uintptr_t>(sbrk(0)) / page * page;
    mallopt(M_TOP_PAD, static_cast<int>(reserved));
    void* volatile block = std::malloc(kLargePage);
    mallopt(M_TOP_PAD, kLargePage);
    // NOLINTNEXTLINE(performance-no-int-to-ptr): the start is the heap's own address, rounded down to a page
    madvise(reinterpret_cast<void*>(start), reinterpret_cast<std::uintptr_t>(sbrk(0)) - start, MADV_HUGEPAGE);
    std::free(block);
#endif
}

}  // namespace tamri::os
