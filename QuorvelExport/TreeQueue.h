#pragma once
// The module's tree accumulation on a thread of its own: while the host
// computes the next trees of a plot, the trees it has handed over are added
// to the module's tables, one after another in the order they came. Every
// other call of the module waits for the trees handed over first, so
// whatever it does sees them all added.
#include "QuorvelExport/TreeAccumulation.h"
#include "core/ExportInterface.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace qx {

class TreeQueue {
public:
    TreeQueue() = default;
    TreeQueue(const TreeQueue&) = delete;
    TreeQueue& operator=(const TreeQueue&) = delete;
    ~TreeQueue();
    // Copies the record and what accumulating it reads through its pointers
    // (the cruise values, grade table, weights and log records; the plot,
    // sampling and initialisation blocks stay the host's until its next
    // call), to be added to the module's state.
    void Push(const ExportTreeRecord& record);
    // Waits until every tree handed over is added; throws what adding one
    // threw (the trees after it are left out).
    void Drain();
    // As Drain, without throwing: a failure is dropped.
    void Wait() noexcept;

private:
    // Of the blocks the record points at, what accumulating reads: 20 cruise
    // values, 12 rows of the grade table, 13 weights.
    struct Slot {
        ExportTreeRecord record;
        std::array<double, 20> cruiseValues;
        std::array<double, 12 * 11> gradeTable;
        std::array<double, 13> weights;
        ExportSamplingBlock sampling;
        ExportPlotRecord plot;
        QvLogList logs;
        std::vector<unsigned char> logBytes;
        char nameA[16], nameB[16];
        TreeCategoryTexts texts;
    };
    static constexpr std::size_t kSlots = 64;
    void Work();
    void WaitEmpty() noexcept;

    std::array<Slot, kSlots> slots_{};
    std::atomic<std::size_t> pushed_{0}, added_{0};
    std::atomic<bool> sleeping_{false}, stop_{false};
    std::atomic<bool> failed_{false};  // a tree failed since the last drain
    std::mutex lock_;
    std::condition_variable wake_;
    std::exception_ptr failure_;  // written by the worker before it counts the tree added
    std::thread worker_;
};

// The module's one queue.
TreeQueue& Trees();

}  // namespace qx
