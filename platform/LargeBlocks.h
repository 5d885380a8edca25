#pragma once
// Memory for large blocks that are filled at once (long lists, tree rows):
// aligned to and rounded up to 2 MiB and asked for in huge pages where the
// system grants them on request, so that filling a block costs a page fault
// every 2 MiB rather than every 4 KiB. Freed with FreeLargeBlock (or free).
#include <cstddef>

// Uninitialized memory of at least bytes; throws std::bad_alloc when refused.
void* AllocateLargeBlock(std::size_t bytes);
void FreeLargeBlock(void* block);
// Cleared memory of at least bytes, straight from the system: its pages come
// zeroed, so the block is not written until it is used. Freed only with
// FreeClearedLargeBlock and the same bytes.
void* AllocateClearedLargeBlock(std::size_t bytes);
void FreeClearedLargeBlock(void* block, std::size_t bytes);
