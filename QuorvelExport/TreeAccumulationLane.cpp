#include "QuorvelExport/TreeAccumulationLane.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "QuorvelExport/PlotCalls.h"
#include "QuorvelExport/RunStartEnd.h"
#include "QuorvelExport/TreeAccumulation.h"
#include "platform/InOrderPool.h"

namespace qx {

namespace {

void AddTree(ModuleState& s, const ExportTreeRecord& r, const ExportPlotRecord* plot) { AccumulateTree(s, r, plot); }
std::atomic<LaneTreeWork> treeWork{&AddTree};

// One call handed over: a tree, or a plot with its names. A tree the
// program keeps is read where it is (Kept), its plot the last plot call's
// unless the caller kept a copy in Tree.Plot.
struct LaneCall {
    bool IsTree = true;
    const ExportTreeRecord* Kept = nullptr;
    bool LastPlot = false;
    KeptTree Tree;
    ExportPlotRecord Plot{};
    std::string StratumId, PlotId;
};

// The caller's side: whether the records are kept, and the last plot
// call's record.
bool recordsKept = false;
const ExportPlotRecord* lastPlotCall = nullptr;

// Spins of the waiting side before it sleeps: the calls come every few
// microseconds while trees are applied, and a sleeping side costs the other
// a wake-up.
constexpr int kSpins = 256;
// How far ahead the lane asks for a kept record, and for its tables.
constexpr std::size_t kRecordsAhead = 6, kTablesAhead = 3;

void Fetch(const void* data, std::size_t bytes) {
    const char* const p = static_cast<const char*>(data);
    for (std::size_t at = 0; at < bytes; at += 64) __builtin_prefetch(p + at, 0, 3);
}

// A kept tree's record, or (tables) what it points at that the work reads.
void Ahead(const LaneCall& call, bool tables) {
    const ExportTreeRecord* r = call.Kept;
    if (!call.IsTree || r == nullptr) return;
    if (!tables) {
        Fetch(r, sizeof *r);
        return;
    }
    if (r->LogList != nullptr && r->LogList->Data != nullptr && r->LogList->Count > 0)
        Fetch(r->LogList->Data, static_cast<std::size_t>(r->LogList->Count) * kLogRecordSize);
    if (r->CruiseValues != nullptr) Fetch(r->CruiseValues, sizeof(double) * 20);
    if (r->WeightInput != nullptr) Fetch(r->WeightInput, sizeof(double) * 22);
    if (r->GradeTable != nullptr && r->TreeKind >= 2 && r->TreeKind <= 4) Fetch(r->GradeTable, sizeof(double) * 12 * 11);
}

void Pause() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// One writer (the calling thread) and one reader (the lane's thread) round
// a ring of calls.
class Lane {
public:
    ~Lane() { Stop(); }

    LaneCall& Next() {
        Start();
        const std::size_t n = pushed_.load(std::memory_order_relaxed);
        // The lane's count is read again only when the ring looks full: its
        // line then stays with the lane's thread.
        if (n - doneSeen_ >= kCalls) {
            doneSeen_ = done_.load(std::memory_order_acquire);
            if (n - doneSeen_ >= kCalls) {
                WaitForLane([&] { return n - done_.load(std::memory_order_acquire) < kCalls; });
                doneSeen_ = done_.load(std::memory_order_acquire);
            }
        }
        return calls_[n % kCalls];
    }
    void Publish() {
        pushed_.store(pushed_.load(std::memory_order_relaxed) + 1, std::memory_order_seq_cst);
        if (laneSleeps_.load(std::memory_order_seq_cst)) Wake();
    }
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    // Waits until every call is done; the failure met, if any.
    bool Drain(std::string& failure) {
        if (pushed_.load(std::memory_order_relaxed) != done_.load(std::memory_order_acquire))
            WaitForLane([&] { return pushed_.load(std::memory_order_relaxed) == done_.load(std::memory_order_acquire); });
        if (!failed_.load(std::memory_order_acquire)) return false;
        failure = failure_;
        failed_.store(false, std::memory_order_release);
        return true;
    }
    void Stop() {
        if (!thread_.joinable()) return;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
        stop_ = false;
    }

private:
    static constexpr std::size_t kCalls = 256;

    void Start() {
        if (thread_.joinable()) return;
        if (calls_.empty()) calls_.resize(kCalls);
        thread_ = std::thread([this] { Run(); });
    }
    void Wake() {
        { const std::lock_guard<std::mutex> hold(lock_); }
        wake_.notify_all();
    }
    template <class Ready>
    void WaitForLane(Ready ready) {
        for (int k = 0; k < kSpins; ++k) {
            if (ready()) return;
            Pause();
        }
        std::unique_lock<std::mutex> hold(lock_);
        callerSleeps_.store(true, std::memory_order_seq_cst);
        wake_.wait(hold, ready);
        callerSleeps_.store(false, std::memory_order_relaxed);
    }
    void Run() {
        ModuleState& s = State();
        for (;;) {
            const std::size_t d = done_.load(std::memory_order_relaxed);
            const auto waiting = [&] { return (pushedSeen_ = pushed_.load(std::memory_order_acquire)) != d; };
            if (pushedSeen_ == d && !waiting()) {
                int k = 0;
                while (k < kSpins && !waiting()) {
                    Pause();
                    ++k;
                }
                if (k == kSpins) {
                    std::unique_lock<std::mutex> hold(lock_);
                    laneSleeps_.store(true, std::memory_order_seq_cst);
                    wake_.wait(hold, [&] { return stop_ || waiting(); });
                    laneSleeps_.store(false, std::memory_order_relaxed);
                    if (!waiting()) return;  // stopped with nothing left
                }
                continue;
            }
            // The caller's count is looked at again as the calls known
            // run short, so the calls ahead are seen in time to be asked for.
            if (pushedSeen_ - d <= kRecordsAhead) pushedSeen_ = pushed_.load(std::memory_order_acquire);
            LaneCall& call = calls_[d % kCalls];
            // The kept records ahead, written on other threads, are asked
            // for while this call is worked on: a record some calls on, and
            // what one a little nearer points at.
            if (pushedSeen_ - d > kRecordsAhead) Ahead(calls_[(d + kRecordsAhead) % kCalls], false);
            if (pushedSeen_ - d > kTablesAhead) Ahead(calls_[(d + kTablesAhead) % kCalls], true);
            // After a failure the calls are dropped: the run is broken.
            if (!failed_.load(std::memory_order_relaxed)) {
                try {
                    if (call.IsTree && call.Kept != nullptr) {
                        // The kept record where it is, its plot the last plot call's.
                        const ExportPlotRecord* plot = call.Kept->Plot;
                        if (plot != nullptr) plot = call.LastPlot ? &plot_ : &call.Tree.Plot;
                        treeWork.load(std::memory_order_relaxed)(s, *call.Kept, plot);
                    } else if (call.IsTree) {
                        treeWork.load(std::memory_order_relaxed)(s, call.Tree.Record, call.Tree.Record.Plot);
                    } else {
                        plot_ = call.Plot;
                        RecordPlot(s, call.Plot);
                    }
                } catch (const std::exception& e) {
                    failure_ = e.what();
                    failed_.store(true, std::memory_order_release);
                } catch (...) {
                    failure_ = "an unexpected failure.";
                    failed_.store(true, std::memory_order_release);
                }
            }
            done_.store(d + 1, std::memory_order_seq_cst);
            if (callerSleeps_.load(std::memory_order_seq_cst)) Wake();
        }
    }

    // The lane's own copy of the last plot call's record.
    ExportPlotRecord plot_{};
    std::vector<LaneCall> calls_;
    // Each side's count and flag on a line of its own, with its view of
    // the other's count: one side writing does not take the other's line.
    alignas(64) std::atomic<std::size_t> pushed_{0};
    std::atomic<bool> callerSleeps_{false};
    std::size_t doneSeen_ = 0;
    alignas(64) std::atomic<std::size_t> done_{0};
    std::atomic<bool> laneSleeps_{false};
    std::size_t pushedSeen_ = 0;
    alignas(64) std::atomic<bool> failed_{false};
    std::string failure_;  // written before failed_ is set
    std::mutex lock_;
    std::condition_variable wake_;
    bool stop_ = false;  // under lock_
    std::thread thread_;
};

Lane& TheLane() {
    static Lane lane;
    return lane;
}

}  // namespace

namespace {
// Whether the thread caps leave the lane a thread: read again after every
// call but the tree and plot calls (the caps are read from the environment
// and the settings).
std::atomic<int> threadAllowed{-1};
}  // namespace

bool LaneTakesCalls(const ModuleState& s) {
    if (s.SelectedReportCount == 0 || s.Custom.Handle != nullptr || s.Options.DatabaseExportMode > 0) return false;
    int allowed = threadAllowed.load(std::memory_order_relaxed);
    if (allowed < 0) {
        allowed = platform::MachineThreads() > 1 ? 1 : 0;
        threadAllowed.store(allowed, std::memory_order_relaxed);
    }
    return allowed == 1;
}

void LaneTree(const ExportTreeRecord& record) {
    Lane& lane = TheLane();
    LaneCall& call = lane.Next();
    call.IsTree = true;
    if (recordsKept) {
        call.Kept = &record;
        call.LastPlot = record.Plot == lastPlotCall;
        if (!call.LastPlot && record.Plot != nullptr) call.Tree.Plot = *record.Plot;
    } else {
        call.Kept = nullptr;
        KeepTree(record, call.Tree);
    }
    lane.Publish();
}

void KeepTreeRecords(bool kept) {
    recordsKept = kept;
}

void LanePlot(const ExportPlotRecord& record) {
    Lane& lane = TheLane();
    LaneCall& call = lane.Next();
    call.IsTree = false;
    call.Plot = record;
    call.StratumId = record.StratumId != nullptr ? record.StratumId : "";
    call.PlotId = record.PlotId != nullptr ? record.PlotId : "";
    call.Plot.StratumId = record.StratumId != nullptr ? call.StratumId.c_str() : nullptr;
    call.Plot.PlotId = record.PlotId != nullptr ? call.PlotId.c_str() : nullptr;
    lastPlotCall = &record;
    lane.Publish();
}

void SettleLane(ModuleState& s, bool all) {
    Lane& lane = TheLane();
    if (all) {
        threadAllowed.store(-1, std::memory_order_relaxed);
        // Whether the plot calls go to the lane is settled again: a tree
        // after this copies its plot until the next plot call.
        lastPlotCall = nullptr;
    }
    if (!all && !lane.Failed()) return;
    std::string failure;
    if (lane.Drain(failure)) BreakRun(s, failure);
}

void SetLaneTreeWork(LaneTreeWork work) {
    std::string failure;
    TheLane().Drain(failure);
    treeWork.store(work != nullptr ? work : &AddTree);
}

void StopLane() {
    recordsKept = false;
    lastPlotCall = nullptr;
    std::string failure;
    TheLane().Drain(failure);
    TheLane().Stop();
}

}  // namespace qx
