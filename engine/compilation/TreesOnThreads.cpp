#include "engine/compilation/TreesOnThreads.h"

#include <algorithm>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/profiles/ProfilePlugin.h"
#include "engine/profiles/StemProfile.h"
#include "engine/TreeHandOffs.h"

namespace {

// Trees handed out at once: enough work to keep the workers busy while the
// compilation's thread applies the batch before and reads the next.
constexpr std::size_t kBatchTrees = 2048;
// Trees a worker takes at a time.
constexpr std::size_t kTakenTrees = 8;

}  // namespace

void TreesOnThreads::Batch::Clear()
{
    items.clear();
    inputs.clear();
    held.clear();
    trees.clear();
    mainEntries.clear();
}

void TreesOnThreads::KeepMainEntries()
{
    if (mainLogged_.steps.empty())
        return;
    gathering_->items.push_back(Item{Item::MainEntries, gathering_->mainEntries.size(), 0});
    gathering_->mainEntries.push_back(std::move(mainLogged_));
    mainLogged_.Clear();
}

TreesOnThreads::TreesOnThreads(CCruiseCalc& main, int threads, Loads loads) : main_(main), loads_(loads)
{
    const std::size_t n = static_cast<std::size_t>(std::max(threads, 1));
    workers_.reserve(n);
    for (std::size_t w = 0; w < n; ++w)
        workers_.push_back(CCruiseCalc::TreeWorkerOf(main));
    threads_.reserve(n);
    for (std::size_t w = 0; w < n; ++w)
        threads_.emplace_back([this, w] { Work(w); });
}

TreesOnThreads::~TreesOnThreads()
{
    if (main_.Deferred == &mainLogged_)
        main_.Deferred = nullptr;
    {
        const std::lock_guard<std::mutex> hold(lock_);
        stop_ = true;
    }
    work_.notify_all();
    for (std::thread& t : threads_)
        t.join();
}

void TreesOnThreads::BeginPass(std::function<void()> plotBegin, std::function<void()> plotEnd)
{
    plotBegin_ = std::move(plotBegin);
    plotEnd_ = std::move(plotEnd);
    // The workers wait for a batch: their computations may be set up.
    for (auto& worker : workers_)
        worker->MakeTreeWorkerOf(main_);
    // Until the pass ends, what main logs waits for its place.
    mainLogged_.Clear();
    main_.Deferred = &mainLogged_;
}

void TreesOnThreads::BeforePlot()
{
    KeepMainEntries();
    if (gathering_->trees.size() < kBatchTrees)
        return;
    // The workers take the batch just read, and the one they computed
    // before is applied meanwhile.
    Batch* applied = computing_;
    if (applied)
        Wait();
    Submit(*gathering_);
    gathering_ = gathering_ == &batches_[0] ? &batches_[1] : &batches_[0];
    if (applied) {
        Apply(*applied);
        applied->Clear();
    }
}

void TreesOnThreads::PlotBegin()
{
    KeepMainEntries();
    gathering_->items.push_back(Item{Item::PlotBegins, gathering_->inputs.size(), gathering_->held.size()});
    loads_.KeepPlot(main_, gathering_->inputs);
    if (held_.KeepPlot)
        held_.KeepPlot(gathering_->held);
}

void TreesOnThreads::Tree()
{
    KeepMainEntries();
    const std::size_t at = gathering_->inputs.size();
    gathering_->items.push_back(Item{Item::TreeComputed, at, gathering_->held.size()});
    gathering_->trees.push_back(at);
    loads_.KeepPlot(main_, gathering_->inputs);
    loads_.KeepTree(main_, gathering_->inputs);
    if (held_.KeepTree)
        held_.KeepTree(gathering_->held);
}

void TreesOnThreads::PlotEnd()
{
    KeepMainEntries();
    gathering_->items.push_back(Item{Item::PlotEnds, gathering_->inputs.size(), 0});
    loads_.KeepPlot(main_, gathering_->inputs);
}

void TreesOnThreads::EndPass()
{
    KeepMainEntries();
    main_.Deferred = nullptr;
    if (!gathering_->items.empty()) {
        Batch* applied = computing_;
        if (applied)
            Wait();
        Submit(*gathering_);
        if (applied) {
            Apply(*applied);
            applied->Clear();
        }
    }
    if (computing_) {
        Wait();
        Apply(*computing_);
        computing_->Clear();
        computing_ = nullptr;
    }
    gathering_ = &batches_[0];
    // The dbh class range is the least and the greatest class any tree met.
    for (const auto& worker : workers_) {
        main_.MinDbhClassSeen = std::min(main_.MinDbhClassSeen, worker->MinDbhClassSeen);
        main_.MaxDbhClassSeen = std::max(main_.MaxDbhClassSeen, worker->MaxDbhClassSeen);
    }
}

void TreesOnThreads::Submit(Batch& batch)
{
    if (batch.records.size() < batch.trees.size())
        batch.records.resize(batch.trees.size());
    {
        const std::lock_guard<std::mutex> hold(lock_);
        job_ = &batch;
        next_ = 0;
        busy_ = workers_.size();
        ++generation_;
    }
    work_.notify_all();
    computing_ = &batch;
}

void TreesOnThreads::Wait()
{
    std::unique_lock<std::mutex> hold(lock_);
    done_.wait(hold, [this] { return busy_ == 0; });
}

void TreesOnThreads::Apply(Batch& batch)
{
    // Applied entries are written, not kept again.
    TreeRecord* const kept = main_.Deferred;
    main_.Deferred = nullptr;
    std::size_t tree = 0;
    for (const Item& item : batch.items) {
        switch (item.kind) {
        case Item::PlotBegins:
            loads_.LoadPlot(main_, batch.inputs.data() + item.input);
            if (held_.PutPlot)
                held_.PutPlot(batch.held.data() + item.held);
            plotBegin_();
            break;
        case Item::TreeComputed:
            if (held_.PutTree)
                held_.PutTree(batch.held.data() + item.held);
            main_.ApplyTreeRecord(batch.records[tree++]);
            break;
        case Item::PlotEnds:
            loads_.LoadPlot(main_, batch.inputs.data() + item.input);
            plotEnd_();
            break;
        case Item::MainEntries:
            main_.ApplyTreeRecord(batch.mainEntries[item.input]);
            break;
        }
    }
    main_.Deferred = kept;
}

void TreesOnThreads::Work(std::size_t w)
{
    CCruiseCalc& worker = *workers_[w];
    CurrentCruiseCalc = &worker;
    std::size_t seen = 0;
    for (;;) {
        Batch* batch = nullptr;
        {
            std::unique_lock<std::mutex> hold(lock_);
            work_.wait(hold, [&] { return stop_ || generation_ != seen; });
            if (stop_)
                return;
            seen = generation_;
            batch = job_;
        }
        const std::size_t n = batch->trees.size();
        for (std::size_t i = next_.fetch_add(kTakenTrees); i < n; i = next_.fetch_add(kTakenTrees))
            for (std::size_t k = i; k < std::min(n, i + kTakenTrees); ++k)
                ComputeTree(worker, *batch, k);
        {
            const std::lock_guard<std::mutex> hold(lock_);
            if (--busy_ == 0)
                done_.notify_all();
        }
    }
}

void TreesOnThreads::ComputeTree(CCruiseCalc& worker, const Batch& batch, std::size_t tree)
{
    // Each tree's record is written by the one worker that took the tree.
    TreeRecord& record = const_cast<Batch&>(batch).records[tree];
    record.Clear();
    const unsigned char* in = loads_.LoadPlot(worker, batch.inputs.data() + batch.trees[tree]);
    loads_.LoadTree(worker, in);
    worker.Deferred = &record;
    worker.ComputeTree();
    worker.Deferred = nullptr;
}

bool TreesRunSideBySide(const CCruiseCalc& calc, bool usesVolumeFunctions)
{
    if (calc.TreeThreads <= 1 || usesVolumeFunctions || calc.CombineGroupsRun || calc.SpecialConvention == 1)
        return false;
    // The report-workbook module takes its calls from the applying thread,
    // in order; a tree hook is called from inside the tree.
    if (FvsBuildMode != 0 || calc.TreeExportHook != nullptr || calc.SharedTempFile != nullptr ||
        calc.CustomReportsOn != 0)
        return false;
    if (calc.CustomProcedureEntry || calc.CustomProcedureIdEntry || calc.CustomProcedureHTEntry ||
        calc.GrowthProcedureEntry || calc.PlugInVolumeFunction)
        return false;
    const StemProfilePlugInBinding& plugIn = StemProfilePlugIn;
    if (plugIn.Module || plugIn.QVProfileSetTreeData || plugIn.QVProfileGetVolumes || plugIn.QVProfileWtFactors ||
        plugIn.QVProfileDobx || plugIn.QVProfileDibx || plugIn.QVProfileHm || PlugInProfileCount > 0 ||
        GrowthSimMerchandizer.Module != nullptr)
        return false;
    return true;
}
