#pragma once
// What ended computations leave for the next ones to take (worker
// computations, tally tables, record rooms), so that a run's many
// computations do not make and fault in the same large parts again: no more
// are kept than the program may use processors. One keeper per kind, never
// freed: a computation still ending at exit may give its part back.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/UsableProcessors.h"

template <class T>
class KeptForNext {
public:
    static KeptForNext& Instance()
    {
        static KeptForNext* const kept = new KeptForNext;
        return *kept;
    }
    // A kept part moved into into; false, into left as it was, when none is kept.
    bool Take(T& into)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (items_.empty())
            return false;
        into = std::move(items_.back());
        items_.pop_back();
        return true;
    }
    // False, item left as it was (its owner frees it), when as many are kept
    // as may be.
    bool Keep(T&& item)
    {
        const std::lock_guard<std::mutex> hold(lock_);
        if (items_.size() >= most_)
            return false;
        items_.push_back(std::move(item));
        return true;
    }
    // Frees every kept part, outside the lock.
    void Free()
    {
        std::vector<T> freed;
        const std::lock_guard<std::mutex> hold(lock_);
        freed.swap(items_);
    }

private:
    std::mutex lock_;
    std::vector<T> items_;
    const std::size_t most_ = platform::UsableProcessors();
};
