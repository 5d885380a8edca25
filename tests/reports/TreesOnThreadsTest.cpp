// One stratum's trees computed side by side: every group's tallies and
// counters, the error file (with its 500-entry limit and page breaks) and
// the report read byte for byte as those of the trees computed one after
// another, on 2 threads and on 8.
#include "engine/compilation/StratumCompilation.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ReportSink.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/TreesOnThreads.h"
#include "platform/UsableProcessors.h"
#include "run/RunCompilation.h"
#include "tests/run/CompiledRunFiles.h"
#include "tests/reports/VariedStratum.h"
#include "tests/support/TestSupport.h"

namespace {


template <class T>
void AppendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Every group's tallies and counters as the compilation leaves them for the
// reports (the per-tree scratch tables excepted).
class TallyRecorder : public ReportSink {
public:
    std::vector<std::string> Groups;
    void BeginStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void CruiseInformation(CQuorvelDoc&, CCruiseCalc&) override {}
    void EndStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void GroupTables(CQuorvelDoc&, CCruiseCalc& calc, int, int) override
    {
        std::string bytes(reinterpret_cast<const char*>(calc.Tally.get()),
                          offsetof(StandTallyTables, TreeCruiseValues));
        if (calc.LogTally)
            bytes.append(reinterpret_cast<const char*>(calc.LogTally), sizeof(LogTallyBlock));
        AppendBytes(bytes, calc.ClassProductCounts);
        AppendBytes(bytes, calc.ReproClassTally);
        AppendBytes(bytes, calc.SubMerchClassTally);
        AppendBytes(bytes, calc.ProductTreeCount);
        for (const double v : {calc.TalliedTrees, calc.TalliedBasalArea, calc.TalliedCubicOb, calc.TalliedBoardFeet,
                               calc.TalliedBoleTons, calc.LastTallyWeight, calc.LastExportFactor})
            AppendBytes(bytes, v);
        for (const int v : {calc.ComputedTreeCount, calc.TallyCount, calc.ExportCount, calc.MinDbhClassSeen,
                            calc.MaxDbhClassSeen, calc.CordWeightMissingReported, calc.LastTallyCategory,
                            calc.LastExportClass})
            AppendBytes(bytes, v);
        Groups.push_back(std::move(bytes));
    }
};

struct StratumRun {
    std::vector<std::string> Groups;
    std::string Errors;
    int ErrorCount = 0;
    int TreeThreads = 0;
};

StratumRun CompileOn(CQuorvelDoc& doc, int threads, int batchTrees = 0,
                     int (*customProcedure)(int, int, void*, void*) = nullptr)
{
    StratumRun run;
    std::FILE* errors = std::tmpfile();
    EXPECT_NE(errors, nullptr);
    auto calc = std::make_unique<CCruiseCalc>();
    calc->TreeThreads = threads;
    calc->TreeBatchTrees = batchTrees;
    calc->CustomProcedureEntry = customProcedure;
    calc->AllocateLogTally();
    TallyRecorder recorder;
    CompileStratum(doc, *calc, errors, &run.ErrorCount, 0, &recorder);
    run.Groups = std::move(recorder.Groups);
    run.TreeThreads = calc->TreeThreadsUsed;
    std::rewind(errors);
    char buffer[4096];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, errors)) > 0;)
        run.Errors.append(buffer, n);
    std::fclose(errors);
    return run;
}

class TreesOnThreads : public qvtest::ServerRunTest {};

TEST_F(TreesOnThreads, TalliesAndErrorsEqualThoseOfOneThread)
{
    auto doc = qvtest::VariedStratum();
    const StratumRun one = CompileOn(*doc, 1);
    EXPECT_EQ(one.TreeThreads, 1);
    ASSERT_EQ(one.Groups.size(), 2u);
    // The fixture reaches the entry limit, and the missing cord weight is
    // reported once.
    EXPECT_GE(one.ErrorCount, 500);
    std::size_t cords = 0;
    for (std::size_t at = one.Errors.find("Weight per cord of species group Pines is 0"); at != std::string::npos;
         at = one.Errors.find("Weight per cord of species group Pines is 0", at + 1))
        ++cords;
    EXPECT_EQ(cords, 1u);
    // Batches of 37 trees: plots, error rows and the reader's own entries
    // fall on every side of a batch's end, and the batches go round many
    // times while others are computed and applied.
    const struct {
        int threads, batchTrees;
    } runs[] = {{2, 0}, {4, 0}, {8, 0}, {8, 37}, {3, 1}};
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << r.threads << " threads, batches of " << r.batchTrees);
        const StratumRun many = CompileOn(*doc, r.threads, r.batchTrees);
        EXPECT_EQ(many.TreeThreads, r.threads);
        ASSERT_EQ(many.Groups.size(), one.Groups.size());
        for (std::size_t g = 0; g < one.Groups.size(); ++g)
            EXPECT_TRUE(many.Groups[g] == one.Groups[g]) << "group " << g << "'s tallies differ";
        EXPECT_EQ(many.ErrorCount, one.ErrorCount);
        EXPECT_EQ(many.Errors, one.Errors);
    }
}

// A stratum of fewer trees than a batch holds is computed on the
// compilation's own thread, whatever the threads asked for: the workers'
// copies and the trees' records would cost more than they share. One of a
// batch or more goes to the threads. The tallies are the same either way.
TEST_F(TreesOnThreads, AStratumOfFewerTreesThanABatchRunsOnOneThread)
{
    auto doc = GeneratedStratum(3, 20);  // 60 trees
    const StratumRun one = CompileOn(*doc, 1);
    ASSERT_FALSE(one.Groups.empty());
    const struct {
        int batchTrees, threadsUsed;
    } runs[] = {{0, 1}, {61, 1}, {60, 4}, {7, 4}};
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << "batches of " << r.batchTrees);
        const StratumRun many = CompileOn(*doc, 4, r.batchTrees);
        EXPECT_EQ(many.TreeThreads, r.threadsUsed);
        EXPECT_TRUE(many.Groups == one.Groups);
        EXPECT_EQ(many.Errors, one.Errors);
    }
}

// The check pass lays a tree's group values in full only where the tree
// before it in the plot had another group; the groups here differ in every
// value the check reads (record top, product tops, thresholds and usable
// heights, stump),
// and the trees alternate between them in pairs. A custom procedure that
// answers nothing makes every tree lay its group in full: the same tallies
// and errors, on one thread and on several.
int AnswersNothing(int, int, void*, void*) { return 0; }

TEST_F(TreesOnThreads, CheckedTreesOfAlternatingGroupsAsIfEachLaidItsGroup)
{
    auto doc = qvtest::VariedStratum();
    doc->HeightRecordTopDiameter[5] = 6.0f;
    doc->StumpHeight[5] = 1.5f;
    doc->SawlogMinTopDiameter[5] = 10.0f;
    doc->PulpwoodThresholdDbh[5] = 7.0f;
    doc->SawlogThresholdDbh[5] = 14.0f;
    // Group 5's trees are short of its usable merchantable heights.
    doc->RedirectShortSawlogToPulpwood = 0;
    for (auto* minimum : {&doc->GroupFloats1, &doc->GroupFloats2, &doc->GroupFloats3, &doc->GroupFloats4})
        (*minimum)[5] = 500.0f;
    for (const int threads : {1, 8}) {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const StratumRun skipping = CompileOn(*doc, threads);
        const StratumRun everyTree = CompileOn(*doc, threads, 0, &AnswersNothing);
        ASSERT_EQ(skipping.Groups.size(), 2u);
        ASSERT_EQ(everyTree.Groups.size(), skipping.Groups.size());
        for (std::size_t g = 0; g < skipping.Groups.size(); ++g)
            EXPECT_TRUE(everyTree.Groups[g] == skipping.Groups[g]) << "group " << g << "'s tallies differ";
        EXPECT_EQ(everyTree.ErrorCount, skipping.ErrorCount);
        EXPECT_TRUE(everyTree.Errors == skipping.Errors) << "the error files differ";
    }
}

// The workers' computations are kept from one compilation to the next: what
// a compilation of other settings left in them, on more threads or fewer, is
// not seen by the next; nor is anything when the kept room was given back in
// between and the next makes its workers and batches anew.
TEST_F(TreesOnThreads, WorkersKeptFromAnotherRunLeaveNothingBehind)
{
    auto doc = qvtest::VariedStratum();
    const StratumRun one = CompileOn(*doc, 1);
    ASSERT_EQ(one.Groups.size(), 2u);
    const float oaks = doc->WeightPerCord[3];
    const struct {
        int otherThreads, threads;
        bool givenBack;
    } runs[] = {{8, 8, false}, {2, 8, false}, {8, 3, false}, {8, 8, true}, {1, 8, true}};
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << r.otherThreads << " threads, then " << r.threads
                                        << (r.givenBack ? ", the kept room given back" : ""));
        // Pines weigh by the cord and Oaks take no products' weights: other
        // tallies and other errors.
        doc->WeightPerCord[5] = 2.5f;
        doc->WeightPerCord[3] = 0.0f;
        const StratumRun between = CompileOn(*doc, r.otherThreads);
        EXPECT_EQ(between.TreeThreads, r.otherThreads);
        EXPECT_FALSE(between.Groups == one.Groups);
        if (r.givenBack)
            ::TreesOnThreads::GiveBackKept();
        doc->WeightPerCord[5] = 0.0f;
        doc->WeightPerCord[3] = oaks;
        const StratumRun many = CompileOn(*doc, r.threads);
        ASSERT_EQ(many.Groups.size(), one.Groups.size());
        for (std::size_t g = 0; g < one.Groups.size(); ++g)
            EXPECT_TRUE(many.Groups[g] == one.Groups[g]) << "group " << g << "'s tallies differ";
        EXPECT_EQ(many.Errors, one.Errors);
    }
}

// The run of the whole document, as the window's run command makes it.
TEST_F(TreesOnThreads, RunFilesEqualThoseOfOneThread)
{
    // Eight processors whatever the machine has: the runs get their threads.
    const platform::ScopedUsableProcessors processors(8);
    auto doc = qvtest::VariedStratum();
    const CompiledRunFiles one = CompileRunFiles(*doc, 1);
    ASSERT_TRUE(one.Run.Compiled) << one.Run.Failure;
    EXPECT_EQ(one.Run.TreeThreads, 1);
    EXPECT_NE(one.Report.find("General cruise information"), std::string::npos);
    for (const int threads : {2, 4, 8}) {
        SCOPED_TRACE(threads);
        const CompiledRunFiles many = CompileRunFiles(*doc, threads);
        ASSERT_TRUE(many.Run.Compiled) << many.Run.Failure;
        EXPECT_GT(many.Run.TreeThreads, 1);
        EXPECT_TRUE(many.Report == one.Report) << "the reports differ";
        EXPECT_EQ(many.Errors, one.Errors);
        EXPECT_EQ(many.Run.ErrorCount, one.Run.ErrorCount);
    }
}

}  // namespace
