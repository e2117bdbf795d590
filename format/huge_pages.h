#pragma once

#include <QtGlobal>
#include <sys/mman.h>

namespace quelm::format {

// Asks the system to back the whole 2 MiB stretches of a block of memory not yet touched with huge
// pages, where it gives them: a file of megabytes read into memory, or an index of millions of
// its lines, would otherwise wait for a page of memory every 4 KiB.
inline void adviseHugePages(void *data, qsizetype size)
{
#ifdef MADV_HUGEPAGE
    constexpr quintptr huge = quintptr{2} << 20;
    const quintptr from = (quintptr(data) + huge - 1) & ~(huge - 1);
    const quintptr to = (quintptr(data) + quintptr(size)) & ~(huge - 1);
    // Only advice: where the system refuses it, the pages are the usual ones.
    if (to > from) madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

} // namespace quelm::format
