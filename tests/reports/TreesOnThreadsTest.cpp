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

#include "core/CruiseCodes.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/TreeSegmentString.h"
#include "platform/StringTable.h"
#include "engine/CruiseCalc.h"
#include "engine/ReportSink.h"
#include "engine/compilation/StandTallies.h"
#include "engine/compilation/TreesOnThreads.h"
#include "run/RunCompilation.h"
#include "tests/reports/CompiledRunFiles.h"
#include "tests/reports/VariedStratum.h"
#include "tests/support/TestSupport.h"

namespace {


template <class T>
void AppendBytes(std::string& out, const T& value)
{
    out.append(reinterpret_cast<const char*>(&value), sizeof value);
}

template <class T>
void AppendVector(std::string& out, const std::vector<T>& values)
{
    AppendBytes(out, values.size());
    out.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
}

// What the check pass leaves for the fits and the reports: the sample sums
// of the group models, the flags, the stand and site sums, the plot sizes
// and points read, and the models fitted from them.
std::string CheckPassBytes(const CCruiseCalc& c)
{
    std::string bytes;
    for (const auto* sums : {&c.HeightSums, &c.PulpwoodHeightSums, &c.SawlogHeightSums, &c.FormClassSumsOb,
                             &c.FormClassSumsIb, &c.GrowthSums, &c.InsideBarkDbhSums, &c.StumpDbhSums,
                             &c.StumpHeightSums})
        AppendVector(bytes, *sums);
    AppendBytes(bytes, c.HeightModelState);
    AppendBytes(bytes, c.PulpwoodHeightModelState);
    AppendBytes(bytes, c.SawlogHeightModelState);
    AppendBytes(bytes, c.GrowthModelState);
    AppendBytes(bytes, c.FormClassModelStateOb);
    AppendBytes(bytes, c.FormClassModelStateIb);
    AppendBytes(bytes, c.StumpDbhModelState);
    AppendBytes(bytes, c.StumpHeightModelState);
    AppendBytes(bytes, c.GroupUsesProductHeights);
    AppendBytes(bytes, c.GroupHasDbhTrees);
    AppendBytes(bytes, c.GroupHasReproduction);
    AppendBytes(bytes, c.GroupHasTrees);
    AppendBytes(bytes, c.DensityTrees);
    AppendBytes(bytes, c.DensityBasalArea);
    AppendBytes(bytes, c.DensityDbhSum);
    AppendBytes(bytes, c.GroupDensitySums);
    for (const float v : {c.StandAgeSum, c.StandAgeCount, c.StandTotalHeightSum, c.StandTotalHeightCount,
                          c.SiteTreeHeightSum, c.SiteTreeAgeSum, c.SiteTreeCount, c.SiteIndex})
        AppendBytes(bytes, v);
    for (const double v : {c.MeanAge, c.MeanAgeCount, c.MeanTotalHeight, c.MeanTotalHeightCount})
        AppendBytes(bytes, v);
    AppendBytes(bytes, c.SiteTreesFound);
    AppendBytes(bytes, c.PlotSizesRead);
    for (const int v : {c.PlotSizesSeen, c.NumberOfPlots})
        AppendBytes(bytes, v);
    AppendBytes(bytes, c.VolumePointTotal);
    AppendBytes(bytes, c.CountPointTotal);
    AppendBytes(bytes, c.HeightModel);
    AppendBytes(bytes, c.PulpwoodHeightModel);
    AppendBytes(bytes, c.SawlogHeightModel);
    AppendBytes(bytes, c.GrowthModel);
    AppendBytes(bytes, c.BarkModel);
    AppendBytes(bytes, c.FormClassModelOb);
    AppendBytes(bytes, c.FormClassModelIb);
    return bytes;
}

// Every group's tallies and counters as the compilation leaves them for the
// reports (the per-tree scratch tables excepted), and what the check pass
// left, as the cruise information is written.
class TallyRecorder : public ReportSink {
public:
    std::vector<std::string> Groups;
    std::string Checked;
    void BeginStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void CruiseInformation(CQuorvelDoc&, CCruiseCalc& calc) override { Checked = CheckPassBytes(calc); }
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
    std::string Checked;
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
    run.Checked = std::move(recorder.Checked);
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
    } runs[] = {{2, 0}, {8, 0}, {8, 37}, {3, 1}};
    for (const auto& r : runs) {
        SCOPED_TRACE(testing::Message() << r.threads << " threads, batches of " << r.batchTrees);
        const StratumRun many = CompileOn(*doc, r.threads, r.batchTrees);
        EXPECT_EQ(many.TreeThreads, r.threads);
        ASSERT_EQ(many.Groups.size(), one.Groups.size());
        for (std::size_t g = 0; g < one.Groups.size(); ++g)
            EXPECT_TRUE(many.Groups[g] == one.Groups[g]) << "group " << g << "'s tallies differ";
        EXPECT_TRUE(many.Checked == one.Checked) << "the check pass's sums differ";
        EXPECT_EQ(many.ErrorCount, one.ErrorCount);
        EXPECT_EQ(many.Errors, one.Errors);
    }
}

// A quick-grade pattern of three 16-foot logs to the merchantable height,
// with a stump height of its own or none.
std::string QuickGradePattern(float stump)
{
    std::string pattern = ExpandSegmentString(stump, 2, 0, 0.0f, 2);
    pattern[0] = 1;
    for (int i = 0; i < 3; ++i)
        PackFloatIntoString(static_cast<int>(kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i)) + 1, 16.0f,
                            pattern);
    return pattern;
}

// Trees of four species in four groups that give the check pass samples of
// every kind: heights, form classes, radial growth with bark, site trees on
// the plot, off it and in reproduction. The ages of the species other than
// the site index's, and bark without growth, are check errors on about every
// fourth tree, well past the 500-entry limit before a compute pass begins.
// In every fifth plot every ninth tree holds a quick-grade pattern with a
// stump height of its own, and the tree after it one without, which takes
// the stump height the pattern checked before it set.
std::unique_ptr<CQuorvelDoc> SampledStratum(int cruiseType)
{
    constexpr std::uint32_t kPlots = 300;
    constexpr int kTrees = 20;
    auto doc = GeneratedStratum(kPlots, kTrees);
    doc->CruiseType = cruiseType;
    doc->PrintCompositeStandTables = 0;
    const int groups[4] = {3, 4, 5, 7};
    for (std::size_t s = 0; s < 4; ++s)
        doc->SpeciesGroup[s] = groups[s];
    doc->SiteIndexSpecies = "LP";
    for (std::uint32_t p = 0; p < kPlots; ++p) {
        EXPECT_EQ(doc->ReadPlotHeader(p), 1);
        doc->GrowthInterval = 5;
        if (cruiseType == CruiseTypeDoublePoint && p % 3 == 0) {
            doc->PlotKind = 2;
            doc->PlotSize = 10.0;
        }
        EXPECT_EQ(doc->WritePlotHeader(p), 1);
        const std::uint32_t page = doc->PageList[0];
        EXPECT_EQ(doc->ReadTreePage(page), 1);
        for (int r = 0; r < kTrees; ++r) {
            const auto i = static_cast<std::size_t>(r);
            const float vary = static_cast<float>((p * 7 + static_cast<std::uint32_t>(r)) % 13);
            const std::uint32_t kind = (p * kTrees + static_cast<std::uint32_t>(r)) % 9;
            switch (kind) {
            case 0: doc->TreeAge[i] = static_cast<std::int16_t>(40 + vary); doc->TreeHeight[i] = 60.0f + vary; break;
            case 1: doc->TreeRadialGrowth[i] = 0.1f + 0.01f * vary; doc->TreeBarkThickness[i] = 0.3f + 0.02f * vary; break;
            case 2: doc->TreeBarkThickness[i] = 0.4f; break;
            case 3: doc->TreeFormClass[i] = 70.0f + vary; break;
            case 4:
                doc->TreeRp[i] = 1;
                doc->TreeDbh[i] = 0.6f;
                doc->TreeMerchHeight[i] = 0.0f;
                doc->TreeAge[i] = 12;
                doc->TreeHeight[i] = 9.0f + vary;
                break;
            case 5: doc->TreeOp[i] = 1; doc->TreeAge[i] = 55; doc->TreeHeight[i] = 70.0f + vary; break;
            case 6:
            case 7:
                if (p % 5 != 0)
                    break;
                doc->TreeSegments[i] = QuickGradePattern(kind == 6 ? 0.5f + 0.1f * vary : 0.0f);
                doc->TreeMerchHeight[i] = 0.0f;
                break;
            default: break;
            }
        }
        EXPECT_EQ(doc->WriteTreePage(page), 1);
    }
    return doc;
}

// The check pass's trees checked side by side: the sums of every group
// model, the flags, the stand and site sums and the fits made from them, the
// error file with the check's entries past the entry limit, and then every
// group's tallies read byte for byte as those of the trees checked one after
// another. A double-point cruise, whose check settles each plot's kind, is
// checked in order, and reads the same on any number of threads.
TEST_F(TreesOnThreads, CheckPassSumsAndErrorsEqualThoseOfOneThread)
{
    for (const int cruiseType : {CruiseTypePlot, CruiseTypePoint, CruiseTypeDoublePoint}) {
        SCOPED_TRACE(testing::Message() << "cruise type " << cruiseType);
        auto doc = SampledStratum(cruiseType);
        const StratumRun one = CompileOn(*doc, 1);
        ASSERT_EQ(one.Groups.size(), 4u);
        EXPECT_GE(one.ErrorCount, 500);
        // The entries that fill the error file are the check's.
        const std::string firstPage = one.Errors.substr(0, one.Errors.find('\f'));
        EXPECT_NE(firstPage.find(LoadStringResource(33121)), std::string::npos);
        EXPECT_NE(firstPage.find(LoadStringResource(33119)), std::string::npos);
        const struct {
            int threads, batchTrees;
        } runs[] = {{2, 0}, {8, 0}, {8, 37}, {3, 1}};
        for (const auto& r : runs) {
            SCOPED_TRACE(testing::Message() << r.threads << " threads, batches of " << r.batchTrees);
            const StratumRun many = CompileOn(*doc, r.threads, r.batchTrees);
            EXPECT_TRUE(many.Checked == one.Checked) << "the check pass's sums differ";
            ASSERT_EQ(many.Groups.size(), one.Groups.size());
            for (std::size_t g = 0; g < one.Groups.size(); ++g)
                EXPECT_TRUE(many.Groups[g] == one.Groups[g]) << "group " << g << "'s tallies differ";
            EXPECT_EQ(many.ErrorCount, one.ErrorCount);
            EXPECT_TRUE(many.Errors == one.Errors) << "the error files differ";
        }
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
    if (std::thread::hardware_concurrency() < 2)
        GTEST_SKIP() << "one processor";
    auto doc = qvtest::VariedStratum();
    const CompiledRunFiles one = CompileRunFiles(*doc, 1);
    ASSERT_TRUE(one.Run.Compiled) << one.Run.Failure;
    EXPECT_EQ(one.Run.TreeThreads, 1);
    EXPECT_NE(one.Report.find("General cruise information"), std::string::npos);
    for (const int threads : {2, 8}) {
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
