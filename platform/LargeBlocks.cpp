#include "platform/LargeBlocks.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include <sys/mman.h>

namespace {
constexpr std::size_t kHugePage = std::size_t{2} << 20;
}

void* AllocateLargeBlock(std::size_t bytes) {
    const std::size_t size = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    void* block = std::aligned_alloc(kHugePage, size == 0 ? kHugePage : size);
    if (!block) throw std::bad_alloc();
    // Only a hint: without huge pages the block works the same.
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void* AllocateClearedLargeBlock(std::size_t bytes) {
    void* block = AllocateLargeBlock(bytes);
    std::memset(block, 0, bytes);
    return block;
}

void FreeLargeBlock(void* block) { std::free(block); }
