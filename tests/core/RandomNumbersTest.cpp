#include "core/RandomNumbers.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

std::vector<int> Selected(const std::vector<unsigned char>& buffer) {
    std::vector<int> positions;
    for (std::size_t i = 0; i < buffer.size(); ++i)
        if (buffer[i]) positions.push_back(static_cast<int>(i));
    return positions;
}

std::vector<int> Mark(int k, int n, std::uint32_t seed) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(n), 7);
    EXPECT_EQ(MarkRandomSample(k, n, buffer.data(), seed), 1);
    return Selected(buffer);
}

TEST(RandomGenerator, FollowsThePublishedRanduSequence) {
    // RANDU from 1 (V(j+1) = 65539 V(j) mod 2^31), as published; our states are
    // the same recurrence mod 2^32, so they agree modulo 2^31.
    const std::uint32_t randu[] = {65539,    393225,    1769499,    7077969,    26542323,   95552217,
                                   334432395, 1146624417, 1722371299, 14608041, 1766175739, 1875647473};
    std::uint32_t state = 1;
    for (std::uint32_t expected : randu) {
        double value = NextRandom(&state);
        EXPECT_EQ(state % 2147483648u, expected);
        EXPECT_EQ(value, static_cast<double>(state) * 2.3283064370807974e-10);
    }
    std::uint32_t first = 1;
    NextRandom(&first);
    EXPECT_EQ(first, 65539u);  // the first state of the sequence is exact, not only mod 2^31
}

TEST(RandomGenerator, ZeroStateRestartsAndTopStateGivesOne) {
    std::uint32_t state = 0;
    NextRandom(&state);
    EXPECT_EQ(state, 65539u);
    // 3817755989 * 65539 = 2^32 - 1 (mod 2^32): the only draw of exactly 1.
    state = 3817755989u;
    EXPECT_EQ(NextRandom(&state), 1.0);
    EXPECT_EQ(state, 4294967295u);
}

TEST(RandomSample, SeededSelectionsMatchTheRecurrence) {
    // Positions worked out from the recurrence by hand-written reference code.
    struct Case {
        int k, n;
        std::uint32_t seed;
        std::vector<int> selected;
    };
    const Case cases[] = {
        {3, 10, 12345, {0, 1, 3}},
        {7, 10, 12345, {2, 4, 5, 6, 7, 8, 9}},  // works on the 3 left out
        {5, 20, 20240601, {2, 4, 9, 17, 19}},
        {12, 20, 987654321, {0, 2, 3, 4, 6, 8, 11, 12, 13, 16, 18, 19}},
        {10, 10, 5, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {0, 10, 5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(Mark(c.k, c.n, c.seed), c.selected);
        EXPECT_EQ(Mark(c.k, c.n, c.seed), c.selected);  // the same seed, the same plots
    }
}

TEST(RandomSample, TimeSeedStillSelectsExactlyK) {
    EXPECT_EQ(Mark(4, 9, 0).size(), 4u);
    EXPECT_EQ(Mark(6, 9, 0).size(), 6u);
}

TEST(RandomSample, StuckGeneratorStillEnds) {
    // From 2^31 the state never changes, so every draw is position 5; the
    // plain redraw would never find a second item.
    EXPECT_EQ(Mark(2, 10, 2147483648u), (std::vector<int>{0, 5}));
    EXPECT_EQ(Mark(8, 10, 2147483648u), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
    EXPECT_EQ(Mark(50, 100, 1u << 30).size(), 50u);
}

TEST(RandomSample, RefusesImpossibleCounts) {
    std::vector<unsigned char> buffer(5, 7);
    EXPECT_EQ(MarkRandomSample(6, 5, buffer.data(), 1), 0);
    EXPECT_EQ(MarkRandomSample(-1, 5, buffer.data(), 1), 0);
    EXPECT_EQ(buffer, std::vector<unsigned char>(5, 7));
}

}  // namespace
