#pragma once
// Work made side by side and used in order: the pieces of a long list or a
// large sheet are made on threads while the caller's thread takes each one
// as soon as it and every piece before it are ready.
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "platform/UsableProcessors.h"

namespace platform {

// The cap the user's "Compilation threads" setting puts on the run under
// way (0: none); a run that reads the setting sets it as it starts.
inline std::atomic<std::size_t> RunThreadCap{0};
inline void SetRunThreadCap(int setting) {
    RunThreadCap.store(setting > 0 ? static_cast<std::size_t>(setting) : 0);
}

// The threads a pool takes when the caller leaves it open: one a processor
// the program may use, at most eight, and no more than QUORVEL_THREADS and
// the run's "Compilation threads" allow.
inline std::size_t MachineThreads() {
    return std::min<std::size_t>(8, ThreadBudget(RunThreadCap.load()));
}

// Runs make(i, t) for i in 0 .. n - 1 on up to `threads` threads of their own
// (t, below `threads`, names the thread, so each can keep scratch space of
// its own) and, on the caller's thread, use(i) in order as each is made. A
// use that returns false stops the rest. With one thread everything runs on
// the caller's thread, make and use taking turns. With ahead above 0 no
// piece is begun while ahead pieces before it wait to be used, so that at
// most that many made pieces are held at once. The first exception thrown
// is thrown again once every thread has stopped.
//
// prepare(i), when given, readies piece i on the caller's thread, in order,
// before any thread makes it, and at most `window` pieces are prepared and
// not yet used at once (window 0: no limit); a prepare that returns false
// ends the pieces there (the pieces before it are still made and used).
template <class Prepare, class Make, class Use>
void PrepareAndMakeInOrder(std::size_t n, std::size_t threads, std::size_t window, Prepare prepare, Make make,
                           Use use, std::size_t ahead = 0) {
    auto used = [&](std::size_t i) {
        if constexpr (std::is_same_v<decltype(use(i)), void>) {
            use(i);
            return true;
        } else {
            return static_cast<bool>(use(i));
        }
    };
    if (window == 0) window = n;
    if (threads > n) threads = n;
    if (threads <= 1) {
        for (std::size_t i = 0; i < n; ++i) {
            if (!prepare(i)) break;
            make(i, std::size_t{0});
            if (!used(i)) break;
        }
        return;
    }
    std::mutex lock;
    std::condition_variable madeOne;
    std::vector<char> made(n, 0);
    std::vector<std::exception_ptr> failures(n);
    std::atomic<std::size_t> next{0};
    std::size_t usedCount = 0;  // under lock
    std::size_t ready = 0;      // pieces prepared, under lock
    std::size_t limit = n;      // pieces there are, under lock
    bool stopping = false;      // under lock
    std::condition_variable usedOne, readyOne;
    auto work = [&](std::size_t t) {
        for (std::size_t i = next++; i < n; i = next++) {
            {
                std::unique_lock<std::mutex> hold(lock);
                readyOne.wait(hold, [&] { return i < ready || i >= limit || stopping; });
                if (stopping || i >= limit) break;
                if (ahead > 0) {
                    usedOne.wait(hold, [&] { return i < usedCount + ahead || stopping; });
                    if (stopping) break;
                }
            }
            try {
                make(i, t);
            } catch (...) {
                failures[i] = std::current_exception();
            }
            {
                const std::lock_guard<std::mutex> hold(lock);
                made[i] = 1;
            }
            madeOne.notify_all();
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(threads);
    for (std::size_t t = 0; t < threads; ++t) pool.emplace_back(work, t);
    std::exception_ptr failure;
    try {
        std::size_t prepared = 0;  // the caller's own count of ready
        bool more = true;
        for (std::size_t i = 0; i < n; ++i) {
            // Pieces are prepared as far as the window allows before the
            // caller waits for piece i.
            while (more && prepared < n && prepared < i + window) {
                more = prepare(prepared);
                {
                    const std::lock_guard<std::mutex> hold(lock);
                    if (more)
                        ready = ++prepared;
                    else
                        limit = prepared;
                }
                readyOne.notify_all();
            }
            if (i >= prepared) break;
            {
                std::unique_lock<std::mutex> hold(lock);
                madeOne.wait(hold, [&] { return made[i] != 0; });
            }
            if (failures[i]) std::rethrow_exception(failures[i]);
            if (!used(i)) break;
            {
                const std::lock_guard<std::mutex> hold(lock);
                ++usedCount;
            }
            usedOne.notify_all();
        }
    } catch (...) {
        failure = std::current_exception();
    }
    {
        // Nothing more is begun; a thread waiting for room stops.
        const std::lock_guard<std::mutex> hold(lock);
        stopping = true;
        next = n;
    }
    usedOne.notify_all();
    readyOne.notify_all();
    for (std::thread& t : pool) t.join();
    if (failure) std::rethrow_exception(failure);
}

// Turns taken in index order by threads that each hold one index: Take(i, f)
// runs f once the turns of every index below i have been taken, one turn at
// a time (so what f changes needs no other lock among them). Work that stops
// early leaves turns nobody will take: Stop() lets every waiting and later
// Take return false without running its f. A turn whose f throws is still
// taken.
class InOrderTurns {
public:
    template <class F>
    bool Take(std::size_t i, F&& f) {
        std::unique_lock<std::mutex> hold(lock_);
        changed_.wait(hold, [&] { return next_ == i || stopped_; });
        if (stopped_) return false;
        struct Passed {
            InOrderTurns& turns;
            ~Passed() {
                ++turns.next_;
                turns.changed_.notify_all();
            }
        } passed{*this};
        f();
        return true;
    }
    void Stop() {
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stopped_ = true;
        }
        changed_.notify_all();
    }

private:
    std::mutex lock_;
    std::condition_variable changed_;
    std::size_t next_ = 0;  // under lock_
    bool stopped_ = false;  // under lock_
};

template <class Make, class Use>
void MakeInOrder(std::size_t n, std::size_t threads, Make make, Use use, std::size_t ahead = 0) {
    PrepareAndMakeInOrder(n, threads, 0, [](std::size_t) { return true; }, make, use, ahead);
}

}  // namespace platform
