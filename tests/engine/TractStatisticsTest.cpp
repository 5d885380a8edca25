#include "engine/compilation/TractStatistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/SamplingStatistics.h"
#include "engine/compilation/StandTallies.h"

namespace {

struct MeasurementSystemScope {
    explicit MeasurementSystemScope(int system) : saved(MeasurementSystem) { MeasurementSystem = system; }
    ~MeasurementSystemScope() { MeasurementSystem = saved; }
    std::int32_t saved;
};

struct Stratum {
    double area;                 // acres
    std::vector<double> volumes; // total cubic feet per acre of each plot
};

// Two strata of five plots each whose means and standard errors are
// 1300 / 158.11 and 900 / 120 (cubic feet per acre, sawlog product),
// compiled into one accumulation record the way the tract passes do; then a
// tract object combines the record. Areas are converted in a metric run.
struct TractFixture {
    std::FILE* records = std::tmpfile();
    std::FILE* summaries = std::tmpfile();
    std::unique_ptr<CCruiseCalc> tract;

    TractFixture(const std::vector<Stratum>& strata, int postStratification, double areaFactor = 1.0)
    {
        int plots = 0;
        double area = 0.0;
        for (std::size_t s = 0; s < strata.size(); ++s) {
            auto calc = std::make_unique<CCruiseCalc>();
            calc->CruiseType = 0;
            calc->LandArea = strata[s].area * areaFactor;
            calc->PlotSize = 0.2;
            calc->ConfidencePercent = 95;
            calc->ClearGroupTallies();
            for (double v : strata[s].volumes) {
                calc->ClearPlotTallies();
                calc->Tally->PlotTally[1][TotalCvob] = v;
                calc->Tally->PlotTally[1][NumberOfTrees] = v / 100.0;
                calc->AddPlotTotals();
            }
            calc->NumberOfPlots = static_cast<int>(strata[s].volumes.size());
            calc->TractRunStratum = 1;
            calc->PostStratification = postStratification;
            calc->GroupAccumulationFile = records;
            calc->StratumSummaryFile = summaries;
            calc->AccumulationRecordNumber = 0;
            calc->StratumSummaryRecordNumber = static_cast<int>(s);
            calc->MinDbhClassSeen = 10;
            calc->MaxDbhClassSeen = 12;
            if (s == 0)
                calc->ClearGroupAccumulationRecord();
            calc->ComputeStratumStatistics();
            plots += calc->NumberOfPlots;
            area += calc->LandArea;
        }
        tract = std::make_unique<CCruiseCalc>();
        tract->GroupAccumulationFile = records;
        tract->StratumSummaryFile = summaries;
        tract->AccumulationRecordNumber = 0;
        tract->TractArea = area;
        tract->TractPlotCount = plots;
        tract->PostStratification = postStratification;
        tract->ConfidencePercent = 95;
        tract->CombineStrataForGroup();
    }
    ~TractFixture()
    {
        std::fclose(records);
        std::fclose(summaries);
    }
    double Mean() const { return tract->Tally->StratumMeans[1][TotalCvob]; }
    double Percent() const { return tract->Tally->StratumErrorPercent[1][TotalCvob]; }
};

const std::vector<double> kHigh = {1200, 1500, 900, 1800, 1100};  // mean 1300, SE 158.11
const std::vector<double> kLow = {1260, 540, 1020, 780, 900};     // mean 900, SE 120

}  // namespace

TEST(TractStatistics, TheTractTValueHas200DegreesOfFreedom)
{
    CCruiseCalc calc;
    calc.ConfidencePercent = 95;
    EXPECT_NEAR(calc.TractTValue(), 1.972, 0.001);
}

// Areas 60/40: mean 1140, SE sqrt(0.36 158.11^2 + 0.16 120^2) = 106.32;
// post-stratified the estimated weights add (1/10) sum W_h (y_h - 1140)^2 =
// 3840 to the variance: SE 123.06.
TEST(TractStatistics, WorkedStratifiedAndPostStratifiedErrors)
{
    const double t = StudentTQuantile(200.0, 0.05);
    struct Case {
        int post;
        double se;
    } cases[] = {{0, 106.32}, {1, 123.06}};
    for (const Case& c : cases) {
        TractFixture f({{60.0, kHigh}, {40.0, kLow}}, c.post);
        EXPECT_NEAR(f.Mean(), 1140.0, 1e-9) << c.post;
        EXPECT_NEAR(f.Percent(), 100.0 * t * c.se / 1140.0, 0.01) << c.post;
        EXPECT_DOUBLE_EQ(TValue, t);
    }
    TractFixture plain({{60.0, kHigh}, {40.0, kLow}}, 0);
    EXPECT_NEAR(plain.Percent(), 18.39, 0.005);
}

// Strata with one mean estimate their weights without error: the weight
// term vanishes, so post-stratification changes nothing.
TEST(TractStatistics, EqualStrataMeansAddNoWeightTerm)
{
    TractFixture plain({{70.0, kHigh}, {30.0, kHigh}}, 0);
    TractFixture post({{70.0, kHigh}, {30.0, kHigh}}, 1);
    EXPECT_NEAR(post.Mean(), 1300.0, 1e-9);
    EXPECT_NEAR(post.Percent(), plain.Percent(), 1e-9);
}

// A metric run's areas are hectares and its means per hectare: the percents
// are those of the English run, post-stratified or not.
TEST(TractStatistics, MetricRunGivesTheSamePercents)
{
    for (int post : {0, 1}) {
        const TractFixture english({{60.0, kHigh}, {40.0, kLow}}, post);
        MeasurementSystemScope metric(1);
        const TractFixture hectares({{60.0, kHigh}, {40.0, kLow}}, post, 0.40468564224);
        EXPECT_NEAR(hectares.Percent(), english.Percent(), 1e-9) << post;
        EXPECT_NEAR(hectares.Mean(), english.Mean() * CruiseVariableMetricFactor[TotalCvob], 1e-6);
        // Covariances are per unit area squared of the same tract.
        EXPECT_NEAR(hectares.tract->Tally->StratumMeanCovariance[1][TotalCvob][TotalCvob],
                    english.tract->Tally->StratumMeanCovariance[1][TotalCvob][TotalCvob] *
                        CruiseVariableMetricFactor[TotalCvob] * CruiseVariableMetricFactor[TotalCvob],
                    1e-6);
    }
}

TEST(TractStatistics, GroupOfOneStratumIsWeightedByItsShareOfTheTract)
{
    std::FILE* records = std::tmpfile();
    auto calc = std::make_unique<CCruiseCalc>();
    calc->LandArea = 25.0;
    calc->ClearGroupTallies();
    calc->ClearPlotTallies();
    calc->Tally->PlotTally[1][TotalCvob] = 800.0;
    calc->AddPlotTotals();
    calc->ClearPlotTallies();
    calc->Tally->PlotTally[1][TotalCvob] = 1200.0;
    calc->AddPlotTotals();
    calc->NumberOfPlots = 2;
    calc->TractRunStratum = 1;
    calc->GroupAccumulationFile = records;
    calc->AccumulationRecordNumber = 0;
    calc->ClearGroupAccumulationRecord();
    calc->ComputeStratumStatistics();
    CCruiseCalc tract;
    tract.GroupAccumulationFile = records;
    tract.AccumulationRecordNumber = 0;
    tract.TractArea = 100.0;  // the other 75 acres are a stratum without the group
    tract.TractPlotCount = 6;
    tract.CombineStrataForGroup();
    EXPECT_NEAR(tract.Tally->StratumMeans[1][TotalCvob], 250.0, 1e-9);
    std::fclose(records);
}

TEST(TractStatistics, CumulativeTallyTractHasNoSamplingErrors)
{
    TractFixture f({{60.0, kHigh}, {40.0, kLow}}, 0);
    CCruiseCalc& tract = *f.tract;
    tract.DataEntryFormIndex = tract.CumulativeFormIndex;
    tract.CombineStrataForGroup();
    EXPECT_NEAR(tract.Tally->StratumMeans[1][TotalCvob], 1140.0, 1e-9);
    EXPECT_EQ(tract.Tally->StratumErrorPercent[1][TotalCvob], 0.0);
}

TEST(TractStatistics, StratumSummaryRecordReadsBackIntoTheStratumMembers)
{
    TractFixture f({{60.0, kHigh}, {40.0, kLow}}, 0);
    CCruiseCalc& tract = *f.tract;
    ASSERT_TRUE(tract.ReadStratumSummaryRecord(1));
    EXPECT_DOUBLE_EQ(tract.LandArea, 40.0);
    EXPECT_EQ(tract.NumberOfPlots, 5);
    EXPECT_NEAR(tract.Tally->StratumSd[1][TotalCvob], std::sqrt(72000.0), 1e-9);
    EXPECT_FALSE(tract.ReadStratumSummaryRecord(7));
    // The tract's own settings come back for the next group.
    tract.TractArea = 100.0;
    tract.TractSamplingMethod = 1;
    tract.RestoreTractSamplingSettings();
    EXPECT_EQ(tract.LandArea, 100.0);
    EXPECT_EQ(tract.CruiseType, 1);
}

// The tract's figures as its strata are added in order: areas summed,
// methods that differ marked mixed and combined as at most double point
// sampling, a cumulative tally in any stratum making the tract's, plots
// summed and the fewest samples kept.
TEST(TractFigures, StrataAddedInOrder)
{
    struct StratumRow {
        double area;
        int method;
        unsigned short form;  // the cumulative form is 5
        int plots, fewest;
    };
    struct Case {
        const char* name;
        std::vector<StratumRow> strata;
        double area;
        int method, mixed;
        unsigned short form;
        int plots, fewest;
    } cases[] = {
        {"one method", {{60.0, 1, 0, 12, 5}, {40.5, 1, 0, 8, 5}}, 100.5, 1, 0, 0, 20, 5},
        {"plots, then points", {{60.0, 0, 0, 12, 5}, {40.0, 1, 0, 8, 4}}, 100.0, 1, 1, 0, 20, 4},
        {"points, then plots", {{60.0, 1, 0, 12, 3}, {40.0, 0, 0, 8, 5}}, 100.0, 1, 1, 0, 20, 3},
        {"stump plots beside points", {{60.0, 1, 0, 12, 5}, {40.0, 3, 0, 8, 5}, {10.0, 1, 0, 2, 2}}, 110.0, 2, 1,
         0, 22, 2},
        {"a cumulative tally after the first", {{60.0, 1, 0, 12, 5}, {40.0, 1, 5, 1, 1}}, 100.0, 1, 0, 5, 13, 1},
        {"a cumulative tally first", {{60.0, 1, 5, 1, 1}, {40.0, 1, 0, 12, 5}}, 100.0, 1, 0, 5, 13, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TractFigures tract;
        for (std::size_t k = 0; k < c.strata.size(); ++k) {
            StratumFigures s;
            s.StratumArea = c.strata[k].area;
            s.SamplingMethod = c.strata[k].method;
            s.DataEntryFormIndex = c.strata[k].form;
            s.CumulativeFormIndex = 5;
            s.PlotCount = c.strata[k].plots;
            s.SmallestSampleCount = c.strata[k].fewest;
            tract.Add(s, static_cast<int>(k));
        }
        EXPECT_EQ(tract.TractArea, c.area);
        EXPECT_EQ(tract.SamplingMethod, c.method);
        EXPECT_EQ(tract.MixedCruiseMethods, c.mixed);
        EXPECT_EQ(tract.DataEntryFormIndex, c.form);
        EXPECT_EQ(tract.PlotCount, c.plots);
        EXPECT_EQ(tract.SmallestSampleCount, c.fewest);
    }
}

// Strata one after another carry the tract on one computation: each
// stratum's compilation merges its area and sampling into the tract's
// figures there, the first starting them anew.
TEST(TractFigures, OneComputationCarriesTheTractFromStratumToStratum)
{
    CCruiseCalc calc;
    calc.TractArea = 999.0;
    calc.MixedCruiseMethods = 1;
    const struct {
        double area;
        int method;
    } strata[] = {{60.0, 1}, {40.0, 0}, {25.0, 2}};
    for (int k = 0; k < 3; ++k) {
        calc.StratumIndex = k;
        calc.LandArea = strata[k].area;
        calc.CruiseType = strata[k].method;
        calc.MergeStratumDescriptors();
        if (k == 0) {
            EXPECT_EQ(calc.TractArea, 60.0);
            EXPECT_EQ(calc.MixedCruiseMethods, 0);
        }
    }
    EXPECT_EQ(calc.TractArea, 125.0);
    EXPECT_EQ(calc.TractSamplingMethod, 2);
    EXPECT_EQ(calc.MixedCruiseMethods, 1);
    // The stratum's own figures stay its own.
    EXPECT_EQ(calc.LandArea, 25.0);
    EXPECT_EQ(calc.CruiseType, 2);
}

// A group's sample size tables read the strata in which it occurred, in
// stratum order: a stratum without the group, one whose record cannot be
// read and one past the strata asked for are left out, and the computation
// goes back to the tract's own sampling settings.
TEST(TractStatistics, GroupStrataAreTheStrataWhereTheGroupOccurred)
{
    TractFixture f({{60.0, kHigh}, {40.0, kLow}}, 0);
    CCruiseCalc& tract = *f.tract;
    tract.TractSamplingMethod = 1;
    TractGroupEntry group;
    group.StratumRecords = {1, -1, 0, 7, 0};
    const std::vector<StratumSampling> present = ReadGroupStrata(tract, group, 4);
    ASSERT_EQ(present.size(), 2u);
    EXPECT_EQ(present[0].Stratum, 0);
    EXPECT_EQ(present[0].StratumArea, 40.0);
    EXPECT_NEAR(present[0].Sd[1][TotalCvob], std::sqrt(72000.0), 1e-9);
    EXPECT_EQ(present[1].Stratum, 2);
    EXPECT_EQ(present[1].StratumArea, 60.0);
    EXPECT_EQ(present[1].SamplingMethod, 0);
    EXPECT_EQ(tract.LandArea, 100.0);
    EXPECT_EQ(tract.CruiseType, 1);
}

// W 0.6/0.4, s 400/200, unit costs 4/1, mean 1000, E 10 %, t 2:
// V = 50^2; n = (0.6*2*400 + 0.4*200)(0.6*400/2 + 0.4*200) / 2500 = 44.8;
// n_h = 44.8 * 120/200 -> 27 and 44.8 * 80/200 -> 18. With N = 1000 plots the
// variance gains sum W s^2 / N = 112.
TEST(TractSampleSizes, CostOptimumAllocationByHand)
{
    const std::vector<StratumAllocation> strata = {{0.6, 400.0, 4.0}, {0.4, 200.0, 1.0}};
    const AllocationResult r = AllocateOptimumSampleSize(strata, 1000.0, 2.0, 10.0, 0.0);
    EXPECT_NEAR(r.Total, 44.8, 1e-9);
    EXPECT_EQ(r.PerStratum, (std::vector<int>{27, 18}));
    const AllocationResult finite = AllocateOptimumSampleSize(strata, 1000.0, 2.0, 10.0, 1000.0);
    EXPECT_NEAR(finite.Total, 112000.0 / (2500.0 + 112.0), 1e-9);
    EXPECT_EQ(AllocateOptimumSampleSize(strata, 0.0, 2.0, 10.0, 0.0).PerStratum, (std::vector<int>{0, 0}));
}

TEST(TractSampleSizes, DoublePointVolumeAndCountPointsShareOneAllocation)
{
    // R^2 0.75: sqrt(1 - R2) = 0.5, sqrt(R2) = 0.866; volume point cost 4,
    // count point cost 1, one stratum s 400 W 1: S1 = 400 (0.5*2 + 0.866),
    // S2 = 400 * 0.5 / 2 = 100.
    const std::vector<StratumAllocation> strata = {{1.0, 400.0, 4.0, 1.0, 0.75}};
    const DoublePointAllocation r = AllocateDoublePointSampleSize(strata, 1000.0, 2.0, 10.0);
    const double n = 400.0 * (1.0 + std::sqrt(0.75)) * 100.0 / 2500.0;
    EXPECT_NEAR(r.Total, n, 1e-9);
    EXPECT_EQ(r.VolumePoints[0], static_cast<int>(std::ceil(n * 400.0 * 0.5 / 2.0 / 100.0)));
    EXPECT_EQ(r.CountPoints[0],
              static_cast<int>(std::ceil(n * 400.0 * std::sqrt(0.75) / 100.0)) - r.VolumePoints[0]);
}

TEST(TractGroupLists, GroupOnlyInTheSecondStratumGetsItsSlotThere)
{
    CQuorvelDoc first, second;
    first.GroupNames[0] = "Pine";
    second.GroupNames[0] = "Pine";
    second.GroupNames[1] = " Tupelo x ";
    first.TractArea = 60.0;
    second.TractArea = 40.0;
    TractGroupLists lists;
    lists.Merge(first, 0);
    const int pine = lists.Find("Pine");
    ASSERT_GE(pine, 0);
    int acc = -1, sum = -1;
    bool fresh = false;
    lists.AssignRecords(pine, 0, acc, sum, fresh);
    EXPECT_TRUE(fresh);
    EXPECT_FALSE(lists.NamesDiffer);
    lists.Merge(second, 1);
    EXPECT_TRUE(lists.NamesDiffer);
    EXPECT_DOUBLE_EQ(lists.LandAreaSum, 100.0);
    const int oak = lists.Find(" Tupelo x ");
    ASSERT_GE(oak, 0);
    EXPECT_EQ(lists.Find("Tupelo x"), -1);  // names are matched exactly
    EXPECT_EQ(lists.Groups[static_cast<std::size_t>(oak)].DisplayName, "Tupelo x");
    lists.AssignRecords(pine, 1, acc, sum, fresh);
    EXPECT_FALSE(fresh);
    EXPECT_EQ(acc, 0);
    lists.AssignRecords(oak, 1, acc, sum, fresh);
    EXPECT_TRUE(fresh);
    EXPECT_EQ(acc, 1);
    EXPECT_EQ(lists.Groups[static_cast<std::size_t>(oak)].StratumRecords, (std::vector<int>{-1, 2}));
    EXPECT_EQ(lists.Groups[static_cast<std::size_t>(pine)].StratumRecords, (std::vector<int>{0, 1}));
}
