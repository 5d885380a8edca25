#pragma once
// Memory for large blocks that are filled at once (long lists, tree rows):
// aligned to and rounded up to 2 MiB and asked for in huge pages where the
// system grants them on request, so that filling a block costs a page fault
// every 2 MiB rather than every 4 KiB. Freed with FreeLargeBlock (or free).
#include <cstddef>

// Uninitialized memory of at least bytes; throws std::bad_alloc when refused.
void* AllocateLargeBlock(std::size_t bytes);
// The same, cleared.
void* AllocateClearedLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block);
