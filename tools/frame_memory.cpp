#include "tools/frame_memory.h"

#include <malloc.h>

void keepFreedMemory()
{
    // Up to 32 MiB a block comes from the heap rather than a mapping of its own, and the heap is
    // not given back before 512 MiB of it lie free; larger blocks (a plane of millions of dots)
    // are mapped and unmapped as before.
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}
