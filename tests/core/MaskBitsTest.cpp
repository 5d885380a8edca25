// Selection masks: items address bit n % 32 of word n / 32, setting a bit
// of a missing word grows the mask, and clearing one leaves neighbours and
// the mask's length alone.
#include <gtest/gtest.h>

#include "core/MaskBits.h"

namespace {

TEST(MaskBits, SetAndClearTouchOnlyTheItemsBit) {
    struct Case {
        unsigned item;
        std::size_t word;
        std::uint32_t bit;
    };
    const Case cases[] = {{0, 0, 0x1u}, {31, 0, 0x80000000u}, {32, 1, 0x1u}, {37, 1, 0x20u}, {199, 6, 0x80u}};
    for (const Case& c : cases) {
        std::vector<std::uint32_t> mask(16, 0xF0F0F0F0u);
        const std::uint32_t before = mask[c.word];
        EXPECT_EQ(SetMaskBit(c.item, mask, 1), before | c.bit) << c.item;
        EXPECT_EQ(IsMaskBitSet(c.item, mask), 1) << c.item;
        EXPECT_EQ(SetMaskBit(c.item, mask, 0), before & ~c.bit) << c.item;
        EXPECT_EQ(IsMaskBitSet(c.item, mask), 0) << c.item;
        for (std::size_t w = 0; w < mask.size(); ++w)
            if (w != c.word) {
                EXPECT_EQ(mask[w], 0xF0F0F0F0u) << c.item << " word " << w;
            }
    }
}

TEST(MaskBits, OnlyOneSetsAndShortMasksGrowOnSet) {
    std::vector<std::uint32_t> mask(2, 0u);
    SetMaskBit(3, mask, 1);
    EXPECT_EQ(SetMaskBit(3, mask, 2), 0u) << "any value but 1 clears";
    EXPECT_EQ(IsMaskBitSet(300, mask), 0) << "beyond the mask reads as clear";
    SetMaskBit(300, mask, 0);
    EXPECT_EQ(mask.size(), 2u) << "clearing a missing bit does not grow the mask";
    EXPECT_EQ(SetMaskBit(199, mask, 1), 0x80u);
    ASSERT_EQ(mask.size(), 7u);
    EXPECT_EQ(mask[2], 0u);
    EXPECT_EQ(IsMaskBitSet(199, mask), 1);
}

}  // namespace
