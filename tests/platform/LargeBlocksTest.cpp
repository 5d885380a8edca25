#include "platform/LargeBlocks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;

bool AllZero(const unsigned char* p, std::size_t n) {
    return std::all_of(p, p + n, [](unsigned char c) { return c == 0; });
}

// Cleared blocks of several sizes: aligned, zero over every requested byte,
// writable to the end, and zero again when a block is taken after a written
// one was freed.
TEST(LargeBlocks, ClearedBlocksAreAlignedZeroAndWritable) {
    for (std::size_t bytes : {std::size_t{1}, std::size_t{4096} * 800, kHugePage, kHugePage + 1, 3 * kHugePage - 7}) {
        SCOPED_TRACE(bytes);
        for (int round = 0; round < 2; ++round) {
            auto* block = static_cast<unsigned char*>(AllocateClearedLargeBlock(bytes));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePage, 0u);
            EXPECT_TRUE(AllZero(block, bytes));
            std::memset(block, 0xA5, bytes);
            EXPECT_EQ(block[bytes - 1], 0xA5);
            FreeClearedLargeBlock(block, bytes);
        }
    }
    FreeClearedLargeBlock(nullptr, 10);
}

TEST(LargeBlocks, UnclearedBlocksAreAlignedAndFreed) {
    auto* block = static_cast<unsigned char*>(AllocateLargeBlock(kHugePage + 10));
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kHugePage, 0u);
    std::memset(block, 1, kHugePage + 10);
    FreeLargeBlock(block);
}

}  // namespace
