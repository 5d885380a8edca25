// The scheduling of a run's strata on threads: joins in stratum order
// whatever order the strata finish in, at most a bounded number of strata
// begun ahead of the joins (those just past the first round loaded on the
// caller's thread), every joined stratum retired once, in order, off the
// caller's thread, and a run stopped by a join, a failed load or a thrown
// step that stops cleanly at that stratum.
#include "engine/compilation/StrataOnThreads.h"
#include "tests/support/Eventually.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <numeric>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

std::vector<std::size_t> Upto(std::size_t n) {
    std::vector<std::size_t> v(n);
    std::iota(v.begin(), v.end(), std::size_t{0});
    return v;
}

// What the steps saw, under one lock.
struct Journal {
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::size_t> loaded, entered, compiled, joined, notLoaded, retired, takenApart;
    std::vector<std::thread::id> loadThreads, takenApartThreads;
    std::size_t begun = 0, mostBegun = 0;  // loads begun and not yet joined

    void Note(std::vector<std::size_t>& list, std::size_t k) {
        const std::lock_guard<std::mutex> hold(lock);
        list.push_back(k);
        changed.notify_all();
    }
};

// What a joined stratum hands over: it notes where it is taken apart.
struct Retired {
    Journal& journal;
    std::size_t k;
    ~Retired() {
        const std::lock_guard<std::mutex> hold(journal.lock);
        journal.takenApart.push_back(k);
        journal.takenApartThreads.push_back(std::this_thread::get_id());
    }
};

// Steps that note what they are called with; later strata compile faster,
// so they finish before those ahead of them.
StrataSteps NotingSteps(Journal& j, std::size_t strata) {
    StrataSteps steps;
    steps.Load = [&j](std::size_t k) {
        {
            const std::lock_guard<std::mutex> hold(j.lock);
            j.loaded.push_back(k);
            j.loadThreads.resize(std::max(j.loadThreads.size(), k + 1));
            j.loadThreads[k] = std::this_thread::get_id();
            j.mostBegun = std::max(j.mostBegun, ++j.begun);
        }
        j.changed.notify_all();
        return true;
    };
    steps.Enter = [&j](std::size_t k) {
        // Every stratum before k has taken its turn: entries need no lock
        // of their own.
        EXPECT_EQ(j.entered.size(), k);
        j.entered.push_back(k);
    };
    steps.Compile = [&j, strata](std::size_t k) {
        // Earlier strata take longer by a margin a loaded machine's start-up
        // delays of a thread do not cover, so the strata finish out of order.
        std::this_thread::sleep_for(std::chrono::milliseconds(10 * (strata - k)));
        j.Note(j.compiled, k);
    };
    steps.Join = [&j](std::size_t k) {
        {
            const std::lock_guard<std::mutex> hold(j.lock);
            EXPECT_NE(std::find(j.compiled.begin(), j.compiled.end(), k), j.compiled.end()) << k;
            --j.begun;
        }
        j.Note(j.joined, k);
        return true;
    };
    steps.NotLoaded = [&j](std::size_t k) { j.Note(j.notLoaded, k); };
    steps.Retire = [&j](std::size_t k) -> std::shared_ptr<void> {
        j.Note(j.retired, k);
        return std::shared_ptr<Retired>(new Retired{j, k});
    };
    return steps;
}

TEST(StrataOnThreadsScheduling, JoinsAndRetiresInStratumOrderWhateverOrderTheStrataFinishIn) {
    for (const std::size_t threads : {1, 2, 3, 8}) {
        SCOPED_TRACE(threads);
        const std::size_t strata = 11;
        Journal j;
        StrataSteps steps = NotingSteps(j, strata);
        if (threads > 1) {
            // The first stratum finishes only once another has (however late
            // a loaded machine starts the threads), so they finish out of order.
            steps.Compile = [&j](std::size_t k) {
                if (k == 0) {
                    std::unique_lock<std::mutex> hold(j.lock);
                    j.changed.wait_for(hold, qvtest::kEventually, [&] { return !j.compiled.empty(); });
                }
                j.Note(j.compiled, k);
            };
        }
        const std::thread::id caller = std::this_thread::get_id();
        {
            StratumRetirer retirer;
            EXPECT_TRUE(RunStrataOnThreads(strata, threads, steps, retirer));
        }
        EXPECT_EQ(j.joined, Upto(strata));
        EXPECT_EQ(j.entered, Upto(strata));
        EXPECT_EQ(j.retired, Upto(strata));
        // Once each, in the order handed over, on the retirer's thread.
        EXPECT_EQ(j.takenApart, Upto(strata));
        for (const std::thread::id id : j.takenApartThreads) EXPECT_NE(id, caller);
        EXPECT_TRUE(j.notLoaded.empty());
        if (threads > 1) {
            EXPECT_NE(j.compiled, Upto(strata)) << "the strata finished in order: nothing was shown";
        }
    }
}

TEST(StrataOnThreadsScheduling, LoadsAheadOfTheJoinsOnlyAsFarAsTheFirstRoundAndTheFewPastIt) {
    struct Case {
        std::size_t threads, strata, ahead;
    } cases[] = {{2, 9, 1}, {4, 12, 1}, {8, 20, 2}, {8, 9, 1}, {4, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.threads) + " threads, " + std::to_string(c.strata) + " strata");
        EXPECT_EQ(StrataLoadedAhead(c.strata, c.threads), c.ahead);
        const std::size_t most = std::min(c.strata, c.threads + std::max<std::size_t>(1, c.ahead));
        Journal j;
        StrataSteps steps = NotingSteps(j, c.strata);
        // The first stratum compiles until every stratum the run may begin
        // has begun, so the others pile up behind its join.
        steps.Compile = [&j, most](std::size_t k) {
            if (k == 0) {
                std::unique_lock<std::mutex> hold(j.lock);
                j.changed.wait_for(hold, qvtest::kEventually, [&] { return j.begun >= most; });
                hold.unlock();
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
            j.Note(j.compiled, k);
        };
        const std::thread::id caller = std::this_thread::get_id();
        StratumRetirer retirer;
        EXPECT_TRUE(RunStrataOnThreads(c.strata, c.threads, steps, retirer));
        EXPECT_EQ(j.mostBegun, most);
        // Those just past the first round load on the caller's thread.
        for (std::size_t k = 0; k < c.strata; ++k)
            EXPECT_EQ(j.loadThreads[k] == caller, k >= c.threads && k < c.threads + c.ahead) << k;
    }
}

// The strata of a last round that does not fill the threads take the
// processors the finished strata leave idle for their trees; every other
// stratum shares what the strata leave over with its round.
TEST(StrataOnThreadsScheduling, TheLastRoundTakesTheIdleProcessorsForItsTrees) {
    struct Case {
        std::size_t strata;
        int strataThreads, allThreads;
        std::vector<int> treeThreads;  // by stratum
    } cases[] = {
        {10, 4, 4, {1, 1, 1, 1, 1, 1, 1, 1, 2, 2}},
        {5, 4, 4, {1, 1, 1, 1, 4}},
        {8, 4, 4, {1, 1, 1, 1, 1, 1, 1, 1}},
        {3, 3, 8, {2, 2, 2}},
        {4, 3, 8, {2, 2, 2, 8}},
        {7, 2, 2, {1, 1, 1, 1, 1, 1, 2}},
        {1, 1, 4, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.strata) + " strata on " + std::to_string(c.strataThreads) + " of " +
                     std::to_string(c.allThreads) + " threads");
        for (std::size_t k = 0; k < c.strata; ++k)
            EXPECT_EQ(StratumTreeThreads(k, c.strata, c.strataThreads, c.allThreads), c.treeThreads[k]) << k;
    }
}

TEST(StrataOnThreadsScheduling, ARunStoppedAtAStratumJoinsNoneAfterItAndStopsEveryThread) {
    enum class Stop { JoinSaysNo, CompileThrows, LoadFails, LoadThrows, BeforeJoinsSaysNo };
    struct Case {
        const char* name;
        Stop how;
        std::size_t at;
    } cases[] = {
        {"a join that fails", Stop::JoinSaysNo, 3},
        {"a compilation that throws", Stop::CompileThrows, 4},
        {"a document that cannot be loaded", Stop::LoadFails, 2},
        {"a load that throws", Stop::LoadThrows, 5},
        {"the first stratum's load that fails", Stop::LoadFails, 0},
        {"a check before the joins", Stop::BeforeJoinsSaysNo, 0},
    };
    const std::size_t strata = 12;
    for (const Case& c : cases) {
        for (const std::size_t threads : {1, 2, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(threads) + " threads");
            Journal j;
            StrataSteps steps = NotingSteps(j, strata);
            const StrataSteps noting = steps;
            switch (c.how) {
            case Stop::JoinSaysNo:
                steps.Join = [&, at = c.at](std::size_t k) { return noting.Join(k) && k != at; };
                break;
            case Stop::CompileThrows:
                steps.Compile = [&, at = c.at](std::size_t k) {
                    noting.Compile(k);
                    if (k == at) throw std::runtime_error("stratum " + std::to_string(k));
                };
                break;
            case Stop::LoadFails:
                steps.Load = [&, at = c.at](std::size_t k) { return noting.Load(k) && k != at; };
                break;
            case Stop::LoadThrows:
                steps.Load = [&, at = c.at](std::size_t k) {
                    if (k == at) throw std::runtime_error("stratum " + std::to_string(k));
                    return noting.Load(k);
                };
                break;
            case Stop::BeforeJoinsSaysNo: steps.BeforeJoins = [] { return false; }; break;
            }
            std::string thrown;
            bool joinedAll = true;
            {
                StratumRetirer retirer;
                try {
                    joinedAll = RunStrataOnThreads(strata, threads, steps, retirer);
                } catch (const std::runtime_error& e) {
                    thrown = e.what();
                }
            }
            const bool throws = c.how == Stop::CompileThrows || c.how == Stop::LoadThrows;
            EXPECT_EQ(thrown, throws ? "stratum " + std::to_string(c.at) : "");
            if (!throws) {
                EXPECT_FALSE(joinedAll);
            }
            // The strata before the stop are joined and retired, in order;
            // the join that said no was asked, and nothing after it.
            const std::size_t retired = c.how == Stop::BeforeJoinsSaysNo ? 0 : c.at;
            EXPECT_EQ(j.retired, Upto(retired));
            EXPECT_EQ(j.takenApart, Upto(retired));
            EXPECT_EQ(j.joined, Upto(c.how == Stop::JoinSaysNo ? c.at + 1 : retired));
            const std::vector<std::size_t> notLoaded =
                c.how == Stop::LoadFails ? std::vector<std::size_t>{c.at} : std::vector<std::size_t>{};
            EXPECT_EQ(j.notLoaded, notLoaded);
            // A stratum that could not be loaded begins none after it.
            if (c.how == Stop::LoadFails || c.how == Stop::LoadThrows) {
                EXPECT_EQ(j.entered, Upto(c.at));
                for (const std::size_t k : j.compiled) EXPECT_LT(k, c.at);
            }
        }
    }
}

}  // namespace
