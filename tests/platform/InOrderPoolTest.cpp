// Pieces prepared in order on the caller's thread, made side by side and
// used in order: each piece is prepared before it is made, at most the
// window's pieces wait prepared and unused, and a prepare that refuses ends
// the pieces there.
#include "platform/InOrderPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace {

struct Case {
    std::size_t threads, window, refusedAt;  // refusedAt: the piece whose prepare refuses (n: none)
};

class PreparedInOrder : public ::testing::TestWithParam<Case> {};

TEST_P(PreparedInOrder, PreparesBeforeMakingAndKeepsTheWindow)
{
    const Case c = GetParam();
    constexpr std::size_t n = 40;
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::atomic<int>> prepared(n), made(n);
    std::vector<std::size_t> usedOrder;
    std::atomic<bool> madeUnprepared{false}, preparedElsewhere{false};
    std::size_t preparedCount = 0, mostWaiting = 0;
    platform::PrepareAndMakeInOrder(
        n, c.threads, c.window,
        [&](std::size_t i) {
            if (std::this_thread::get_id() != caller)
                preparedElsewhere = true;
            if (i == c.refusedAt)
                return false;
            EXPECT_EQ(i, preparedCount);
            prepared[i] = 1;
            ++preparedCount;
            mostWaiting = std::max(mostWaiting, preparedCount - usedOrder.size());
            return true;
        },
        [&](std::size_t i, std::size_t) {
            if (prepared[i] == 0)
                madeUnprepared = true;
            // Uneven work, so pieces finish out of order.
            volatile std::size_t spin = 0;
            for (std::size_t k = 0; k < (i % 5) * 20000; ++k)
                spin = spin + k;
            made[i] = 1;
        },
        [&](std::size_t i) { usedOrder.push_back(i); });
    const std::size_t pieces = c.refusedAt < n ? c.refusedAt : n;
    EXPECT_FALSE(madeUnprepared);
    EXPECT_FALSE(preparedElsewhere);
    ASSERT_EQ(usedOrder.size(), pieces);
    for (std::size_t i = 0; i < pieces; ++i)
        EXPECT_EQ(usedOrder[i], i);
    for (std::size_t i = pieces; i < n; ++i)
        EXPECT_EQ(made[i], 0) << i;
    if (c.window > 0) {
        EXPECT_LE(mostWaiting, c.window);
    }
}

INSTANTIATE_TEST_SUITE_P(Pool, PreparedInOrder,
                         ::testing::Values(Case{1, 3, 40}, Case{4, 3, 40}, Case{4, 0, 40}, Case{8, 1, 40},
                                           Case{4, 5, 17}, Case{4, 5, 0}, Case{1, 2, 9}));

}  // namespace

// Threads that each hold a piece take their turns in piece order, one at a
// time; a run that stops early lets the pieces still waiting for a turn go.
struct TurnsCase {
    std::size_t threads, stopAt;  // stopAt: the piece whose use ends the run (n: none)
};

class InOrderTurns : public ::testing::TestWithParam<TurnsCase> {};

TEST_P(InOrderTurns, TurnsFollowThePiecesAndAStopReleasesThem)
{
    const TurnsCase c = GetParam();
    constexpr std::size_t n = 40;
    platform::InOrderTurns turns;
    std::vector<std::size_t> turnOrder;  // changed only in the turns
    int inTurn = 0;
    std::atomic<bool> overlapped{false};
    std::vector<std::atomic<int>> taken(n);
    platform::PrepareAndMakeInOrder(
        n, c.threads, c.threads + 1, [](std::size_t) { return true; },
        [&](std::size_t i, std::size_t) {
            // Uneven work before the turn, so pieces reach it out of order.
            volatile std::size_t spin = 0;
            for (std::size_t k = 0; k < ((n - i) % 7) * 20000; ++k)
                spin = spin + k;
            taken[i] = turns.Take(i, [&] {
                if (++inTurn != 1)
                    overlapped = true;
                turnOrder.push_back(i);
                --inTurn;
            }) ? 1 : 0;
        },
        [&](std::size_t i) {
            if (i != c.stopAt)
                return true;
            turns.Stop();
            return false;
        });
    EXPECT_FALSE(overlapped);
    for (std::size_t i = 0; i < turnOrder.size(); ++i)
        EXPECT_EQ(turnOrder[i], i);
    if (c.stopAt >= n) {
        EXPECT_EQ(turnOrder.size(), n);
    } else {
        EXPECT_GT(turnOrder.size(), c.stopAt);
    }
    for (std::size_t i = 0; i < n; ++i)
        EXPECT_EQ(taken[i] == 1, i < turnOrder.size()) << i;
}

INSTANTIATE_TEST_SUITE_P(Pool, InOrderTurns,
                         ::testing::Values(TurnsCase{1, 40}, TurnsCase{4, 40}, TurnsCase{8, 40}, TurnsCase{4, 3},
                                           TurnsCase{8, 0}));
