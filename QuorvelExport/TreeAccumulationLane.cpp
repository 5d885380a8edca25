#include "QuorvelExport/TreeAccumulationLane.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include <sched.h>

#include "QuorvelExport/PlotCalls.h"
#include "QuorvelExport/RunStartEnd.h"
#include "QuorvelExport/TreeAccumulation.h"
#include "platform/InOrderPool.h"
#include "platform/Prefetch.h"

namespace qx {

namespace {

std::atomic<LaneTreeWork> treeWork{&AccumulateTreeFirst};

// A plot record copied for the lane, with its names; Call: the call it
// was copied for.
struct PlotCopy {
    ExportPlotRecord Plot{};
    std::string StratumId, PlotId;
    std::size_t Call = 0;
};

// One call handed over: a tree, or a plot with its names (copied into
// Plot). A tree the program keeps is read where it is (Kept), its plot the
// last plot call's unless the caller kept a copy in Plot; one it does not
// keep is copied into Copy, the lane's room for the copies (made as first
// needed: a run whose trees are kept needs none). The plot copies have a
// smaller ring of their own: a plot call comes once a plot, and a record
// as large as a plot's in every call made the calls' ring four times the
// size.
struct LaneCall {
    bool IsTree = true;
    bool LastPlot = false;
    const ExportTreeRecord* Kept = nullptr;
    PlotCopy* Plot = nullptr;
    KeptTree* Copy = nullptr;
    TreeSecondPart Part;  // what the first stage hands the second
};

// The caller's side: whether the records are kept, and the last plot
// call's record.
bool recordsKept = false;
const ExportPlotRecord* lastPlotCall = nullptr;
// The calls handed to the lane before the kept records' current lot began.
std::size_t lotBegan = 0;

// Spins of a waiting side before it sleeps. The calls come every few
// microseconds while trees are applied; a lane thread that spun until the
// next took a processor from the tree workers for half its time. It spins
// briefly, then sleeps until the side before it is kLaneWakeCalls calls on
// (or has none left, or the caller waits for the lane), so the calling
// thread wakes it at one call in that many.
constexpr int kCallerSpins = 256, kLaneSpins = 64;
constexpr std::size_t kLaneWakeCalls = 32;
// A caller that finds the ring full sleeps until this many calls are free,
// not one: a wake-up for every call cost the caller a sleep for every call.
constexpr std::size_t kRoomOnWake = 64;
// How far ahead the lane asks for a kept record, and for its tables.
constexpr std::size_t kRecordsAhead = 6, kTablesAhead = 3;

// Asks for a kept record's room ahead of its reading.
constexpr auto Fetch = &platform::PrefetchLines<false>;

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

// The lane's threads are woken by the compilation's own thread, which feeds
// every tree thread: a woken lane thread that took that thread's processor
// at once (as the scheduler lets a woken thread do) stalled the whole run
// until its next turn. As batch threads they wait for their turn instead,
// and keep their full share of the processors.
void YieldOnWake() {
#if defined(__linux__)
    sched_param param{};
    param.sched_priority = 0;
    sched_setscheduler(0, SCHED_BATCH, &param);  // a refusal leaves the thread as it was
#endif
}

void Pause() {
#if defined(__x86_64__)
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// One writer (the calling thread) and two stages of the lane round a ring of
// calls: the first stage takes each tree's first part and the plot calls,
// the second each tree's second part (TreeSecondPart), one call behind
// the other or more.
class Lane {
public:
    ~Lane() { Stop(); }

    // The call to fill, or none when the lane's threads cannot be started.
    // A call that copies the tree's record is let no further than kCopies
    // calls ahead of the lane, so it may take the copy's room of the call
    // kCopies before it (Copy).
    LaneCall* Next(bool copies) {
        if (!Start()) return nullptr;
        const std::size_t n = caller_.Done.load(std::memory_order_relaxed);
        const std::size_t room = copies ? kCopies : kCalls;
        // The second stage's count is read again only when the ring looks
        // full: its line then stays with that stage's thread.
        if (n - caller_.Seen >= room) {
            caller_.Seen = stages_[1].Done.load(std::memory_order_acquire);
            if (n - caller_.Seen >= room) {
                WaitForLane(n + 1 - room, n + std::min(kRoomOnWake, room) - room);
                caller_.Seen = stages_[1].Done.load(std::memory_order_acquire);
            }
        }
        return &calls_[n % kCalls];
    }
    // The room for a copied plot record of the call Next gave last: the
    // copy's room of an earlier call, once the lane is done with that call.
    PlotCopy& PlotRoom() {
        const std::size_t n = caller_.Done.load(std::memory_order_relaxed);
        PlotCopy& copy = plots_[plotsTaken_++ % kPlotCopies];
        if (plotsTaken_ > kPlotCopies && stages_[1].Done.load(std::memory_order_acquire) <= copy.Call)
            WaitForLane(copy.Call + 1, copy.Call + 1);
        copy.Call = n;
        return copy;
    }
    // The room for a copied record of the call Next gave last.
    KeptTree& Copy() {
        std::unique_ptr<KeptTree>& copy = copies_[caller_.Done.load(std::memory_order_relaxed) % kCopies];
        if (!copy) copy = std::make_unique<KeptTree>();
        return *copy;
    }
    void Publish() {
        const std::size_t n = caller_.Done.load(std::memory_order_relaxed) + 1;
        caller_.Done.store(n, std::memory_order_seq_cst);
        if (stages_[0].Sleeps.load(std::memory_order_seq_cst) && n >= stages_[0].WakeAt.load(std::memory_order_relaxed))
            Wake(stages_[0]);
    }
    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    // The calls handed over so far.
    std::size_t Handed() const { return caller_.Done.load(std::memory_order_relaxed); }
    // Waits until the calls before the count are done.
    void DoneBefore(std::size_t count) {
        if (stages_[1].Done.load(std::memory_order_acquire) < count) WaitForLane(count, count);
    }
    // Waits until every call is done; the failure met, if any.
    bool Drain(std::string& failure) {
        const std::size_t all = caller_.Done.load(std::memory_order_relaxed);
        if (stages_[1].Done.load(std::memory_order_acquire) != all) WaitForLane(all, all);
        if (!failed_.load(std::memory_order_acquire)) return false;
        failure = failure_;
        failed_.store(false, std::memory_order_release);
        return true;
    }
    void Stop() {
        if (!threads_[0].joinable()) return;
        {
            const std::lock_guard<std::mutex> hold(lock_);
            stop_ = true;
        }
        for (Count& side : stages_) side.Woken.notify_one();
        for (std::thread& t : threads_)
            if (t.joinable()) t.join();
        stop_ = false;
    }

private:
    // The ring holds four batches of the program's tree threads, so the
    // calling thread hands a whole batch over without waiting for the lane;
    // records it copies (the program does not keep them) take far more
    // room each and have a smaller ring of their own, and so do plot records.
    static constexpr std::size_t kCalls = 4096, kCopies = 256, kPlotCopies = 512;

    // A count of calls, whether its owner sleeps waiting for the count
    // before its own, and the owner's view of that count: on a line of its
    // own, so one side writing does not take the other's line. The caller's
    // count is of the calls handed over, and it waits for the second stage's.
    // Each side sleeps on a condition of its own, so waking one side leaves
    // the others asleep.
    struct alignas(64) Count {
        std::atomic<std::size_t> Done{0};
        std::atomic<bool> Sleeps{false};
        // The count before the owner's own at which it is to be woken.
        std::atomic<std::size_t> WakeAt{0};
        std::size_t Seen = 0;
        std::condition_variable Woken;
    };

    bool Start() {
        if (threads_[0].joinable()) return true;
        if (calls_.empty()) calls_.resize(kCalls);
        if (plots_.empty()) plots_.resize(kPlotCopies);
        try {
            for (int k = 0; k < 2; ++k) threads_[k] = std::thread([this, k] { Run(k); });
        } catch (const std::system_error&) {
            Stop();
            return false;
        }
        return true;
    }
    // Wakes the side if it still shows itself asleep, taking that down: the
    // calls that come while it wakes up do not wake it again (each a turn of
    // the lock the waking side needs).
    void Wake(Count& side) {
        if (!side.Sleeps.exchange(false, std::memory_order_seq_cst)) return;
        { const std::lock_guard<std::mutex> hold(lock_); }
        side.Woken.notify_one();
    }
    // Spins a little, then sleeps until ready, its sleeping shown in the
    // side's Sleeps for the side that makes it ready (see Wake); false when
    // stopped first.
    template <class Ready>
    bool Wait(Count& side, Ready ready, bool stoppable, int spins) {
        for (int k = 0; k < spins; ++k) {
            if (ready()) return true;
            Pause();
        }
        // Sleeps is shown again before each sleep: a side that woke it took
        // it down, so that the calls after its wake-up wake it no more.
        std::unique_lock<std::mutex> hold(lock_);
        for (;;) {
            side.Sleeps.store(true, std::memory_order_seq_cst);
            // The count ready() reads (an acquire load) is read only after
            // the mark is shown: a side that counts on and then finds no
            // mark has its count seen here.
            std::atomic_thread_fence(std::memory_order_seq_cst);
            if ((stoppable && stop_) || ready()) break;
            side.Woken.wait(hold);
        }
        side.Sleeps.store(false, std::memory_order_relaxed);
        return ready();
    }
    // The caller waits until the second stage has done `ready` calls; once
    // asleep, it is woken when that stage has done `wake` (no fewer).
    void WaitForLane(std::size_t ready, std::size_t wake) {
        // A stage asleep until more calls come is woken for those there are.
        for (Count& side : stages_)
            if (side.Sleeps.load(std::memory_order_seq_cst)) Wake(side);
        caller_.WakeAt.store(wake, std::memory_order_relaxed);
        Wait(caller_, [&] { return stages_[1].Done.load(std::memory_order_acquire) >= ready; }, false,
             kCallerSpins);
    }
    void First(ModuleState& s, LaneCall& call) {
        call.Part.Due = false;
        if (!call.IsTree) {
            plot_ = call.Plot->Plot;
            RecordPlot(s, call.Plot->Plot);
            return;
        }
        if (call.Kept != nullptr) {
            // The kept record where it is, its plot the last plot call's.
            const ExportPlotRecord* plot = call.Kept->Plot;
            if (plot != nullptr) plot = call.LastPlot ? &plot_ : &call.Plot->Plot;
            treeWork.load(std::memory_order_relaxed)(s, *call.Kept, plot, call.Part);
        } else {
            treeWork.load(std::memory_order_relaxed)(s, call.Copy->Record, call.Copy->Record.Plot, call.Part);
        }
    }
    void Second(ModuleState& s, const LaneCall& call) {
        if (call.IsTree) AccumulateTreeSecond(s, call.Kept != nullptr ? *call.Kept : call.Copy->Record, call.Part);
    }
    void Run(int stage) {
        YieldOnWake();
        ModuleState& s = State();
        Count& mine = stages_[stage];
        const Count& before = stage == 0 ? caller_ : stages_[0];
        Count& waiter = stage == 0 ? stages_[1] : caller_;
        for (;;) {
            const std::size_t d = mine.Done.load(std::memory_order_relaxed);
            const auto ready = [&] { return (mine.Seen = before.Done.load(std::memory_order_acquire)) != d; };
            if (mine.Seen == d && !ready()) {
                mine.WakeAt.store(d + kLaneWakeCalls, std::memory_order_relaxed);
                if (!Wait(mine, ready, true, kLaneSpins)) return;  // stopped with nothing left
                continue;
            }
            LaneCall& call = calls_[d % kCalls];
            if (stage == 0) {
                // The caller's count is looked at again as the calls known
                // run short, and the kept records ahead, written on other
                // threads, are asked for while this call is worked on: a
                // record some calls on, and what one a little nearer points at.
                if (mine.Seen - d <= kRecordsAhead) mine.Seen = before.Done.load(std::memory_order_acquire);
                if (mine.Seen - d > kRecordsAhead) Ahead(calls_[(d + kRecordsAhead) % kCalls], false);
                if (mine.Seen - d > kTablesAhead) Ahead(calls_[(d + kTablesAhead) % kCalls], true);
            }
            // After a failure the calls are dropped: the run is broken.
            if (!failed_.load(std::memory_order_acquire)) {
                try {
                    if (stage == 0)
                        First(s, call);
                    else
                        Second(s, call);
                } catch (const std::exception& e) {
                    Fail(e.what());
                } catch (...) {
                    Fail("an unexpected failure.");
                }
            }
            mine.Done.store(d + 1, std::memory_order_seq_cst);
            // The second stage is woken at its count, or when the first has
            // done every call it was given.
            if (waiter.Sleeps.load(std::memory_order_seq_cst) &&
                (d + 1 >= waiter.WakeAt.load(std::memory_order_relaxed) ||
                 (stage == 0 && before.Done.load(std::memory_order_seq_cst) == d + 1)))
                Wake(waiter);
        }
    }
    void Fail(const char* what) {
        const std::lock_guard<std::mutex> hold(failureLock_);
        if (failed_.load(std::memory_order_relaxed)) return;
        failure_ = what;
        failed_.store(true, std::memory_order_release);
    }

    // The first stage's copy of the last plot call's record.
    ExportPlotRecord plot_{};
    std::vector<LaneCall> calls_;
    std::vector<PlotCopy> plots_;
    std::size_t plotsTaken_ = 0;  // the plot copies' rooms taken so far, by the caller
    std::unique_ptr<KeptTree> copies_[kCopies];
    Count caller_, stages_[2];
    alignas(64) std::atomic<bool> failed_{false};
    std::mutex failureLock_;
    std::string failure_;  // written before failed_ is set
    std::mutex lock_;
    bool stop_ = false;  // under lock_
    std::thread threads_[2];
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
    LaneCall* next = lane.Next(!recordsKept);
    if (next == nullptr) {
        // The system would start no thread: the calls are worked here.
        threadAllowed.store(0, std::memory_order_relaxed);
        AccumulateTree(State(), record);
        return;
    }
    LaneCall& call = *next;
    call.IsTree = true;
    if (recordsKept) {
        call.Kept = &record;
        call.LastPlot = record.Plot == lastPlotCall;
        if (!call.LastPlot && record.Plot != nullptr) {
            call.Plot = &lane.PlotRoom();
            call.Plot->Plot = *record.Plot;
        }
    } else {
        call.Kept = nullptr;
        call.Copy = &lane.Copy();
        KeepTree(record, *call.Copy);
    }
    lane.Publish();
}

void KeepTreeRecords(int kept) {
    if (kept == 2 && recordsKept) {
        // The lot before the last may go: the lane is done with its calls.
        Lane& lane = TheLane();
        lane.DoneBefore(lotBegan);
        lotBegan = lane.Handed();
        return;
    }
    recordsKept = kept != 0;
    if (recordsKept) lotBegan = TheLane().Handed();
}

void LanePlot(const ExportPlotRecord& record) {
    Lane& lane = TheLane();
    LaneCall* next = lane.Next(false);
    if (next == nullptr) {
        threadAllowed.store(0, std::memory_order_relaxed);
        lastPlotCall = nullptr;
        RecordPlot(State(), record);
        return;
    }
    LaneCall& call = *next;
    call.IsTree = false;
    PlotCopy& copy = lane.PlotRoom();
    call.Plot = &copy;
    copy.Plot = record;
    copy.StratumId = record.StratumId != nullptr ? record.StratumId : "";
    copy.PlotId = record.PlotId != nullptr ? record.PlotId : "";
    copy.Plot.StratumId = record.StratumId != nullptr ? copy.StratumId.c_str() : nullptr;
    copy.Plot.PlotId = record.PlotId != nullptr ? copy.PlotId.c_str() : nullptr;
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
    treeWork.store(work != nullptr ? work : &AccumulateTreeFirst);
}

void StopLane() {
    recordsKept = false;
    lastPlotCall = nullptr;
    std::string failure;
    TheLane().Drain(failure);
    TheLane().Stop();
}

}  // namespace qx
