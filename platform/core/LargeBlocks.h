#pragma once
// Texts of many megabytes pass through buffers of the same sizes on every
// command. The C library gives each block over 32 MiB fresh pages from the
// system and returns them when freed, so each command paid again for
// zero-filled pages. Kept in the heap, big blocks are reused instead; memory
// beyond 128 MiB that falls free is still given back.
void KeepLargeBlocksInHeap();
