#pragma once

#include <cstddef>
#include <cstdint>
#include <sys/mman.h>

namespace quelm::format {

// Asks the system to back the whole 2 MiB stretches of a block of memory not yet touched with huge
// pages, where it gives them: a file of megabytes read into memory, or an index of millions of
// its lines, would otherwise wait for a page of memory every 4 KiB.
inline void adviseHugePages(void *data, std::size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr std::uintptr_t huge = std::uintptr_t{2} << 20;
    const std::uintptr_t from = (reinterpret_cast<std::uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const std::uintptr_t to = (reinterpret_cast<std::uintptr_t>(data) + size) & ~(huge - 1);
    // Only advice: where the system refuses it, the pages are the usual ones.
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    (void)data;
    (void)size;
#endif
}

} // namespace quelm::format
