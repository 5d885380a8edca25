#pragma once
// One stratum's trees computed side by side. In a group pass no tree reads
// what an earlier tree tallied: it reads the run settings, the group set-up,
// its plot header and the check pass's fits. The compilation walks the plots
// as always and hands each plot and tree over here in order; workers of their
// own, copies of the compilation's computation object, compute the trees
// batch by batch, each tree deferring what it adds (engine/TreeRecord.h), and
// the compilation's thread applies the records, the plot beginnings and the
// plot ends in their order, so the tallies, the counters and the error file
// are bit for bit those of the trees computed one after another.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/TreeRecord.h"

class CCruiseCalc;

class TreesOnThreads {
public:
    // What the compilation loads into the computation for a plot and for a
    // tree: Keep appends the loaded values to out, Load puts them back and
    // returns where they end.
    struct Loads {
        void (*KeepPlot)(const CCruiseCalc& calc, std::vector<unsigned char>& out);
        const unsigned char* (*LoadPlot)(CCruiseCalc& calc, const unsigned char* in);
        void (*KeepTree)(const CCruiseCalc& calc, std::vector<unsigned char>& out);
        const unsigned char* (*LoadTree)(CCruiseCalc& calc, const unsigned char* in);
    };
    // State outside the computation that the calls made while a batch is
    // applied read (the report-workbook module's view of the document's plot
    // and of the tree's custom values): kept as a plot begins and as a tree
    // is handed over, put back before each is applied. Either may be empty.
    struct Held {
        std::function<void(std::vector<unsigned char>& out)> KeepPlot, KeepTree;
        std::function<void(const unsigned char* in)> PutPlot, PutTree;
    };
    // threads workers (at least 1) for main's trees.
    TreesOnThreads(CCruiseCalc& main, int threads, Loads loads);
    ~TreesOnThreads();
    TreesOnThreads(const TreesOnThreads&) = delete;
    TreesOnThreads& operator=(const TreesOnThreads&) = delete;

    // Before a group pass's first plot, main set up for the pass: the
    // workers take main's settings. plotBegin and plotEnd are what the pass
    // does on main at a plot's beginning and end, with the plot's loads in
    // main.
    void BeginPass(std::function<void()> plotBegin, std::function<void()> plotEnd);
    // What is kept and put back from now on.
    void Hold(Held held) { held_ = std::move(held); }
    // Before a plot is loaded: earlier batches may be applied here (which
    // changes main's current plot and tree).
    void BeforePlot();
    // Main holds the plot's loads.
    void PlotBegin();
    // Main holds the tree's loads, ready to compute.
    void Tree();
    void PlotEnd();
    // Every tree computed and applied; the workers' dbh class range joined
    // into main's.
    void EndPass();

private:
    struct Item {
        enum Kind : unsigned char { PlotBegins, TreeComputed, PlotEnds, MainEntries } kind;
        std::size_t input;  // where its loads begin in the batch's inputs; MainEntries: its record
        std::size_t held;   // where its held state begins in the batch's held bytes
    };
    struct Batch {
        std::vector<Item> items;
        std::vector<unsigned char> inputs;
        std::vector<unsigned char> held;
        std::vector<std::size_t> trees;  // the tree items' inputs, in order
        std::vector<TreeRecord> records;  // by tree, reused
        std::vector<TreeRecord> mainEntries;  // what main logged while the batch was read
        void Clear();
    };
    // What main logged since the last item (an unknown species, say) takes
    // its place among the items.
    void KeepMainEntries();
    void Submit(Batch& batch);
    void Wait();
    void Apply(Batch& batch);
    void Work(std::size_t worker);
    void ComputeTree(CCruiseCalc& worker, const Batch& batch, std::size_t tree);

    CCruiseCalc& main_;
    Loads loads_;
    std::vector<std::unique_ptr<CCruiseCalc>> workers_;
    std::vector<std::thread> threads_;
    std::function<void()> plotBegin_, plotEnd_;
    Held held_;
    Batch batches_[2];
    Batch* gathering_ = &batches_[0];
    Batch* computing_ = nullptr;  // handed out, not yet applied
    TreeRecord mainLogged_;        // main's entries while a pass is read

    std::mutex lock_;
    std::condition_variable work_, done_;
    Batch* job_ = nullptr;
    std::size_t generation_ = 0;
    std::size_t busy_ = 0;
    std::atomic<std::size_t> next_{0};
    bool stop_ = false;
};

// Whether a stratum's trees may be computed side by side in calc, as the
// compilation has set it up: more than one tree thread, and nothing of the
// run that a tree shares with the others (the stem-profile plug-in, the
// procedure modules, the growth simulator and its hand-offs, tree hooks,
// custom and composite reports, the volume function stores, combined runs
// and special convention 1). The report-workbook module does not share a
// tree: its tree calls are kept and made by the applying thread in order.
bool TreesRunSideBySide(const CCruiseCalc& calc, bool usesVolumeFunctions);
