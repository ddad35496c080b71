#pragma once
// Texts of many megabytes pass through buffers of the same sizes on every
// command. The C library gives each block over 32 MiB fresh pages from the
// system and returns them when freed, so each command paid again for
// zero-filled pages. Kept in the heap, big blocks are reused instead.
void KeepLargeBlocksInHeap();

// The heap's free pages back to the system, wherever they lie: once a big text
// is gone (the editor cleared, our clipboard data dropped), a program that runs
// all day in the tray must not keep what the text needed.
void GiveBackFreedMemory();
