/*
 * Tunes glibc's allocator through its own calls mallopt and malloc_trim.
 */
#include "platform/core/LargeBlocks.h"

#include <malloc.h>

void KeepLargeBlocksInHeap() {
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 128 << 20);
}

void GiveBackFreedMemory() {
    malloc_trim(0);
}
