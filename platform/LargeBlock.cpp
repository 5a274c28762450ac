#include "platform/LargeBlock.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseLargeBlock(void* data, std::size_t bytes)
{
#ifdef MADV_HUGEPAGE
    // The huge page of the processors the program runs on (x86-64, arm64 with 4 KiB pages).
    constexpr std::uintptr_t kHugePage = 2 * 1024 * 1024;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const std::uintptr_t end = (begin + bytes) & ~(kHugePage - 1);
    // Advice only: a system that declines it loses nothing.
    if (end > first)
        madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}
