#include "platform/LargeBlocks.h"

#include <cstdint>
#include <cstdlib>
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

namespace {
std::size_t ClearedSize(std::size_t bytes) {
    return ((bytes == 0 ? 1 : bytes) + kHugePage - 1) / kHugePage * kHugePage;
}
}  // namespace

void* AllocateClearedLargeBlock(std::size_t bytes) {
    const std::size_t size = ClearedSize(bytes);
    // Mapped with a huge page to spare, then cut to a 2 MiB boundary.
    void* mapped = mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    auto* start = static_cast<char*>(mapped);
    const auto address = reinterpret_cast<std::uintptr_t>(start);
    char* block = start + ((kHugePage - address % kHugePage) % kHugePage);
    if (block > start) munmap(start, static_cast<std::size_t>(block - start));
    char* end = block + size;
    if (start + size + kHugePage > end) munmap(end, static_cast<std::size_t>(start + size + kHugePage - end));
    madvise(block, size, MADV_HUGEPAGE);
    return block;
}

void FreeClearedLargeBlock(void* block, std::size_t bytes) {
    if (block != nullptr) munmap(block, ClearedSize(bytes));
}

void FreeLargeBlock(void* block) { std::free(block); }
