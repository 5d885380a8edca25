#include "engine/compilation/StrataOnThreads.h"

#include <algorithm>
#include <exception>

#include "platform/InOrderPool.h"

StratumRetirer::StratumRetirer() : thread_([this] { Run(); }) {}

StratumRetirer::~StratumRetirer()
{
    {
        const std::lock_guard<std::mutex> hold(lock_);
        done_ = true;
    }
    handed_.notify_one();
    thread_.join();
}

void StratumRetirer::Retire(std::shared_ptr<void> what)
{
    if (!what)
        return;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        waiting_.push_back(std::move(what));
    }
    handed_.notify_one();
}

void StratumRetirer::Run()
{
    std::unique_lock<std::mutex> hold(lock_);
    for (;;) {
        handed_.wait(hold, [this] { return done_ || !waiting_.empty(); });
        if (waiting_.empty())
            return;
        std::vector<std::shared_ptr<void>> taken;
        taken.swap(waiting_);
        hold.unlock();
        taken.clear();
        hold.lock();
    }
}

std::size_t StrataLoadedAhead(std::size_t strata, std::size_t threads)
{
    if (strata <= threads)
        return 0;
    return std::min(strata - threads, std::max<std::size_t>(1, threads / 4));
}

int StratumTreeThreads(std::size_t k, std::size_t strata, int strataThreads, int allThreads)
{
    const std::size_t round = static_cast<std::size_t>(std::max(strataThreads, 1));
    const std::size_t last = strata % round;  // strata of a last round not full
    const std::size_t sharing = last != 0 && k >= strata - last ? last : round;
    return std::max(1, allThreads / static_cast<int>(sharing));
}

namespace {

// Where one stratum stands. Written by the thread that loads or compiles it,
// read by the caller's thread once the pool says the stratum is made.
struct StratumState {
    bool LoadTried = false;
    bool Loaded = false;
    std::exception_ptr Error;  // the first thing one of its steps threw
};

}  // namespace

bool RunStrataOnThreads(std::size_t strata, std::size_t threads, const StrataSteps& steps, StratumRetirer& retirer)
{
    std::vector<StratumState> states(strata);
    platform::InOrderTurns turns;
    bool compiling = true;  // in the turns: no stratum before failed to load or begin
    const auto load = [&](std::size_t k) {
        StratumState& s = states[k];
        s.LoadTried = true;
        try {
            s.Loaded = steps.Load(k);
        } catch (...) {
            s.Error = std::current_exception();
        }
    };
    const std::size_t firstRound = std::min(strata, std::max<std::size_t>(threads, 1));
    const std::size_t ahead = StrataLoadedAhead(strata, firstRound);
    const auto loadAhead = [&](std::size_t k) {
        if (k >= firstRound && k < firstRound + ahead)
            load(k);
        return true;
    };
    const auto make = [&](std::size_t k, std::size_t) {
        StratumState& s = states[k];
        if (!s.LoadTried)
            load(k);
        if (s.Loaded && !s.Error && steps.Ready) {
            try {
                steps.Ready(k);
            } catch (...) {
                s.Error = std::current_exception();
            }
        }
        bool compile = false;
        try {
            // The turn is taken whatever became of the stratum, so that
            // those after it get theirs.
            turns.Take(k, [&] {
                if (!s.Loaded || s.Error)
                    compiling = false;
                if (!compiling)
                    return;
                // A stratum whose entry fails begins none after it.
                compiling = false;
                if (steps.Enter)
                    steps.Enter(k);
                compiling = compile = true;
            });
            if (compile)
                steps.Compile(k);
        } catch (...) {
            if (!s.Error)
                s.Error = std::current_exception();
        }
    };
    // A run that stops lets no stratum wait for its turn any longer: the
    // strata before it that the pool never began would not take theirs.
    bool joinedAll = true;
    const auto use = [&](std::size_t k) {
        StratumState& s = states[k];
        try {
            if (k == 0 && steps.BeforeJoins && !steps.BeforeJoins()) {
                turns.Stop();
                joinedAll = false;
                return false;
            }
            if (s.Error)
                std::rethrow_exception(s.Error);
            if (!s.Loaded) {
                turns.Stop();
                joinedAll = false;
                if (steps.NotLoaded)
                    steps.NotLoaded(k);
                return false;
            }
            if (!steps.Join(k)) {
                turns.Stop();
                joinedAll = false;
                return false;
            }
            if (steps.Retire)
                retirer.Retire(steps.Retire(k));
        } catch (...) {
            turns.Stop();
            throw;
        }
        return true;
    };
    platform::PrepareAndMakeInOrder(strata, firstRound, firstRound + std::max<std::size_t>(1, ahead), loadAhead, make,
                                    use);
    return joinedAll;
}
