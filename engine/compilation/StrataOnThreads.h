#pragma once
// A run's strata compiled side by side: each stratum is loaded, readied,
// entered in stratum order and compiled on a thread of a pool, and joined on
// the caller's thread in stratum order as soon as it and every stratum before
// it are done, so that what the joins write reads as if the strata had been
// compiled one after another. What a stratum is, and what loading, compiling
// and joining it mean, is the caller's: the steps below are its callbacks.
//
// The pool begins at most one stratum more than it compiles; the few strata
// just past the first round (StrataLoadedAhead) are loaded on the caller's
// thread while the first round compiles, so a thread done with its stratum
// goes straight on to the next rather than load it while the others wait at
// the run's end. Joined strata are handed to a retirer that takes them apart
// on a thread of its own while the joins go on.
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Takes apart, on a thread of its own, what it is handed (strata the run is
// done with give back their memory there), in the order handed over; each
// is taken as soon as it is handed over, so the run holds no more than it
// did. Its destructor waits until everything handed over is taken apart.
class StratumRetirer {
public:
    StratumRetirer();
    ~StratumRetirer();
    StratumRetirer(const StratumRetirer&) = delete;
    StratumRetirer& operator=(const StratumRetirer&) = delete;
    void Retire(std::shared_ptr<void> what);
    template <class T>
    void Retire(std::unique_ptr<T> what)
    {
        Retire(std::shared_ptr<void>(std::move(what)));
    }

private:
    void Run();
    std::mutex lock_;
    std::condition_variable handed_;
    std::vector<std::shared_ptr<void>> waiting_;  // under lock_
    bool done_ = false;                           // under lock_
    std::thread thread_;                          // last: it reads the members above
};

// The steps of one stratum k. Load, Ready, Enter and Compile run on the pool
// (Load of a stratum loaded ahead on the caller's thread); the others on the
// caller's thread, in stratum order. Empty steps are skipped, but Load,
// Compile and Join.
struct StrataSteps {
    // Loads stratum k; false: it could not be loaded, and neither it nor any
    // stratum after it is compiled.
    std::function<bool(std::size_t k)> Load;
    // Once stratum k is loaded, on the thread that compiles it, beside the
    // other strata.
    std::function<void(std::size_t k)> Ready;
    // What the strata share as they begin: one stratum at a time, in stratum
    // order, once stratum k and every stratum before it are loaded.
    std::function<void(std::size_t k)> Enter;
    // Compiles stratum k.
    std::function<void(std::size_t k)> Compile;
    // Before the first join: false stops the run with nothing joined.
    std::function<bool()> BeforeJoins;
    // What stratum k left, taken into the run; false stops the run there.
    std::function<bool(std::size_t k)> Join;
    // Stratum k could not be loaded: called in its place in stratum order,
    // in place of its join, and the run stops there.
    std::function<void(std::size_t k)> NotLoaded;
    // Once stratum k is joined: what it hands over to be taken apart on the
    // retirer's thread (null: nothing).
    std::function<std::shared_ptr<void>(std::size_t k)> Retire;
};

// Strata loaded on the caller's thread while the first round of `threads`
// compiles: those just past it, at most a quarter as many as the threads
// and at least one, where there are any.
std::size_t StrataLoadedAhead(std::size_t strata, std::size_t threads);

// The threads that compute stratum k's trees when `strata` strata are
// compiled on strataThreads threads of allThreads: the threads the strata
// leave over, shared among the strata of a round, and for the strata of the
// last round, fewer than strataThreads, the processors that the strata
// done before leave idle.
int StratumTreeThreads(std::size_t k, std::size_t strata, int strataThreads, int allThreads);

// Runs the steps of `strata` strata on `threads` threads (with 1, one
// stratum after another on the caller's thread); true when every stratum was
// joined. What a step of stratum k throws is thrown here in k's place in
// stratum order, with the strata before it joined and none after it; what
// BeforeJoins, Join, NotLoaded or Retire throw is thrown here as it comes.
// Either way, and when the run stops, every thread has stopped first.
bool RunStrataOnThreads(std::size_t strata, std::size_t threads, const StrataSteps& steps, StratumRetirer& retirer);
