#include "QuorvelExport/TreeQueue.h"

#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/TreeAccumulation.h"

#include <chrono>
#include <cstring>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace qx {

namespace {

void Pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

// How long the worker looks for the next tree before it sleeps: a plot's
// trees come a few microseconds apart, and waking a sleeping thread costs more.
constexpr auto kSpin = std::chrono::microseconds(200);

template <std::size_t N>
const double* Copied(const double* from, std::array<double, N>& to) {
    if (from == nullptr) return nullptr;
    std::memcpy(to.data(), from, sizeof(double) * N);
    return to.data();
}

// The category name a tree's list row takes, cut to the row's field.
const char* NameOf(QvStringArray names, int index, char (&to)[16]) {
    if (names == nullptr) return nullptr;
    const char* text = names[index].Text;
    if (text == nullptr) return nullptr;
    const std::size_t n = strnlen(text, sizeof to - 1);
    std::memcpy(to, text, n);
    to[n] = '\0';
    return to;
}

}  // namespace

TreeQueue::~TreeQueue() {
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void TreeQueue::Push(const ExportTreeRecord& r) {
    if (!worker_.joinable()) worker_ = std::thread([this] { Work(); });
    const std::size_t at = pushed_.load(std::memory_order_relaxed);
    // A full queue: the worker is a whole queue behind.
    while (at - added_.load(std::memory_order_acquire) >= kSlots) Pause();
    Slot& slot = slots_[at % kSlots];
    slot.record = r;
    ExportTreeRecord& copy = slot.record;
    // What accumulating reads through the record's pointers is the slot's own.
    copy.CruiseValues = const_cast<double*>(Copied(r.CruiseValues, slot.cruiseValues));
    copy.GradeTable = const_cast<double*>(Copied(r.GradeTable, slot.gradeTable));
    copy.WeightInput = const_cast<double*>(Copied(r.WeightInput, slot.weights));
    if (r.Sampling != nullptr) {
        slot.sampling = *r.Sampling;
        copy.Sampling = &slot.sampling;
    }
    if (r.Plot != nullptr) {
        slot.plot = *r.Plot;
        copy.Plot = &slot.plot;
    }
    if (r.LogList != nullptr) {
        slot.logs = *r.LogList;
        if (r.LogList->Data != nullptr && r.LogList->Count > 0) {
            const auto bytes = static_cast<std::size_t>(r.LogList->Count) * kLogRecordSize;
            slot.logBytes.resize(bytes);
            std::memcpy(slot.logBytes.data(), r.LogList->Data, bytes);
            slot.logs.Data = slot.logBytes.data();
        }
        copy.LogList = &slot.logs;
    }
    const ExportInitBlock* init = r.Init;
    slot.texts.A = init ? NameOf(init->TreeCategoryANames, r.TreeCategoryA, slot.nameA) : nullptr;
    slot.texts.B = init ? NameOf(init->TreeCategoryBNames, r.TreeCategoryB, slot.nameB) : nullptr;
    copy.Init = nullptr;
    pushed_.store(at + 1, std::memory_order_seq_cst);
    if (sleeping_.load(std::memory_order_seq_cst)) {
        const std::lock_guard<std::mutex> hold(lock_);
        wake_.notify_one();
    }
}

void TreeQueue::Work() {
    while (true) {
        const std::size_t at = added_.load(std::memory_order_relaxed);
        if (pushed_.load(std::memory_order_acquire) == at) {
            const auto until = std::chrono::steady_clock::now() + kSpin;
            while (pushed_.load(std::memory_order_acquire) == at && !stop_.load(std::memory_order_relaxed) &&
                   std::chrono::steady_clock::now() < until)
                Pause();
            if (pushed_.load(std::memory_order_acquire) == at) {
                std::unique_lock<std::mutex> hold(lock_);
                sleeping_.store(true, std::memory_order_seq_cst);
                wake_.wait(hold, [&] { return stop_.load() || pushed_.load(std::memory_order_seq_cst) != at; });
                sleeping_.store(false, std::memory_order_relaxed);
                if (pushed_.load(std::memory_order_acquire) == at) return;  // stopped with nothing left
            }
            continue;
        }
        Slot& slot = slots_[at % kSlots];
        // After a failure the run is broken: the trees still coming are left out.
        if (!failed_.load(std::memory_order_acquire)) {
            try {
                AccumulateTree(State(), slot.record, &slot.texts);
            } catch (...) {
                failure_ = std::current_exception();
                failed_.store(true, std::memory_order_release);
            }
        }
        added_.store(at + 1, std::memory_order_release);
    }
}

void TreeQueue::WaitEmpty() noexcept {
    const std::size_t pushed = pushed_.load(std::memory_order_relaxed);
    while (added_.load(std::memory_order_acquire) != pushed) Pause();
}

void TreeQueue::Drain() {
    WaitEmpty();
    if (!failed_.load(std::memory_order_acquire)) return;
    const std::exception_ptr failure = std::exchange(failure_, nullptr);
    failed_.store(false, std::memory_order_release);
    std::rethrow_exception(failure);
}

void TreeQueue::Wait() noexcept {
    WaitEmpty();
    failure_ = nullptr;
    failed_.store(false, std::memory_order_release);
}

TreeQueue& Trees() {
    static TreeQueue queue;
    return queue;
}

}  // namespace qx
