// The stand and tract numbers: area-weighted roll-up, averages, stand and
// stratified tract statistics, against hand-worked values.
#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/RollUp.h"
#include "QuorvelExport/Statistics.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace qx;

using Summary = StandTractSummaryByDbh;
using Stats = StandTractInventorySummaryGeneral;

std::vector<PlotMeans> Plots(std::initializer_list<double> values) {
    std::vector<PlotMeans> plots(values.size());
    std::size_t i = 0;
    for (double v : values) plots[i++].At(kAllGroups, kAllProducts, 0) = v;
    return plots;
}

TEST(StandStatistics, ThreePlotsGiveMeanErrorAndCoefficient) {
    auto stand = std::make_unique<Stats>();
    ComputeStandStatistics(*stand, Plots({10, 20, 30}), 12.0);
    EXPECT_EQ(stand->SampleUnitCount, 3.0);
    EXPECT_EQ(stand->Area, 12.0);
    EXPECT_DOUBLE_EQ(stand->Mean, 20.0);
    EXPECT_DOUBLE_EQ(stand->StandardDeviation, 10.0);
    EXPECT_NEAR(stand->StandardError, 5.7735, 1e-4);
    EXPECT_DOUBLE_EQ(stand->CoefficientOfVariation, 50.0);
    const double t = StudentTQuantile(2.0, 0.05);
    EXPECT_NEAR(stand->LowerLimit, 20.0 - t * 10.0 / std::sqrt(3.0), 1e-9);
    // Fewer than five plots: no samples required in the summary...
    EXPECT_EQ(stand->SamplesRequired[0], 0.0);
    // ...but the line computes them.
    ReportOptions options;
    ComputeSamplingStatistics(*stand, kAllGroups, kAllProducts, 3, options);
    EXPECT_NEAR(stand->LineErrorPercent, t * 100.0 * stand->LineStandardError / 20.0, 1e-9);
    EXPECT_GE(stand->LineSamplesRequired, 8.0);
}

TEST(StandStatistics, APlotWithoutTheGroupCountsAsZero) {
    std::vector<PlotMeans> plots = Plots({10, 0, 30});
    plots[0].At(3, 5, 0) = 10;
    plots[2].At(3, 5, 0) = 30;
    auto stand = std::make_unique<Stats>();
    ComputeStandStatistics(*stand, plots, 1.0);
    for (const auto& cell : {stand->Means[3][5], stand->Means[kAllGroups][kAllProducts]})
        EXPECT_DOUBLE_EQ(cell[0], 40.0 / 3.0);
    EXPECT_DOUBLE_EQ(stand->StandardDeviations[3][5][0], stand->StandardDeviations[kAllGroups][kAllProducts][0]);
    EXPECT_NEAR(stand->StandardDeviations[3][5][0], std::sqrt(700.0 / 3.0), 1e-9);
    EXPECT_EQ(stand->StandardDeviations[4][5][0], 0.0);
}

TEST(StandStatistics, DegenerateStands) {
    ReportOptions options;
    auto one = std::make_unique<Stats>();
    ComputeStandStatistics(*one, Plots({42}), 1.0);
    EXPECT_EQ(one->Mean, 42.0);
    EXPECT_EQ(one->StandardError, 0.0);
    EXPECT_EQ(one->UpperLimit, 0.0);
    ComputeSamplingStatistics(*one, kAllGroups, kAllProducts, 1, options);
    EXPECT_EQ(one->LineSamplesRequired, 5.0);
    EXPECT_EQ(one->LineLowerLimit, 0.0);

    auto same = std::make_unique<Stats>();
    ComputeStandStatistics(*same, Plots({7, 7, 7, 7, 7}), 1.0);
    EXPECT_EQ(same->SamplesRequired[0], -1.0);  // no deviation

    auto zero = std::make_unique<Stats>();
    ComputeStandStatistics(*zero, Plots({0, 0, 0}), 1.0);
    ComputeSamplingStatistics(*zero, kAllGroups, kAllProducts, 3, options);
    EXPECT_EQ(zero->LineSamplesRequired, 5.0);
    EXPECT_EQ(zero->LineCoefficientOfVariation, 0.0);
}

TEST(SampleSize, SentinelsAndFloor) {
    const double inf = 1.7976931348623157e308;
    EXPECT_EQ(SampleSizeFromMeanAndSd(0.0, 10.0, 20, inf, 0.05, 10), -1);
    EXPECT_EQ(SampleSizeFromMeanAndSd(1.0, 10.0, 3, inf, 0.05, 10), -1);
    EXPECT_EQ(SampleSizeFromMeanAndSd(1.0, 0.0004, 20, inf, 0.05, 10), -2);
    EXPECT_EQ(SampleSizeFromMeanAndSd(1.0, 100.0, 20, inf, 0.05, 10), 8);
    // CV 50 % at 10 % error: about (2 x 50 / 10)^2 = 100 plots.
    const int n = SampleSizeFromMeanAndSd(50.0, 100.0, 20, inf, 0.05, 10);
    EXPECT_GT(n, 95);
    EXPECT_LT(n, 110);
    EXPECT_NEAR(StudentTQuantile(1000.0, 0.05), 1.962, 2e-3);
    EXPECT_NEAR(StudentTQuantile(10.0, 0.05), 2.228, 2e-2);
}

TEST(TractStatistics, StratifiedErrorByArea) {
    auto tract = std::make_unique<Stats>();
    auto stand = std::make_unique<Stats>();
    const double areas[2] = {10, 30}, means[2] = {100, 200}, errors[2] = {2, 4}, samples[2] = {-1, 12};
    for (int i = 0; i < 2; ++i) {
        *stand = Stats{};
        stand->Area = areas[i];
        stand->SampleUnitCount = 5;
        stand->Means[kAllGroups][kAllProducts][0] = means[i];
        stand->StandardErrors[kAllGroups][kAllProducts][0] = errors[i];
        stand->StandardDeviations[kAllGroups][kAllProducts][0] = errors[i] * std::sqrt(5.0);
        stand->SamplesRequired[0] = samples[i];
        AddStandStatsToTract(*tract, *stand);
    }
    FinishTractStats(*tract);
    EXPECT_DOUBLE_EQ(tract->Mean, 175.0);
    EXPECT_NEAR(tract->StandardError, 3.0414, 1e-4);
    EXPECT_EQ(tract->StandCount, 2.0);
    EXPECT_EQ(tract->SampleUnitCount, 10.0);
    EXPECT_EQ(tract->SamplesRequired[0], 12.0);  // the -1 of the first stand is no count
    const double t = StudentTQuantile(8.0, 0.05);  // 10 plots less 2 stands
    EXPECT_NEAR(tract->UpperLimit, 175.0 + t * tract->StandardError, 1e-9);
}

TEST(TractStatistics, OnePlotPerStandGivesNoLimits) {
    auto tract = std::make_unique<Stats>();
    auto stand = std::make_unique<Stats>();
    for (double mean : {5.0, 9.0}) {
        ComputeStandStatistics(*stand, Plots({mean}), 1.0);
        AddStandStatsToTract(*tract, *stand);
    }
    FinishTractStats(*tract);
    EXPECT_DOUBLE_EQ(tract->Mean, 7.0);
    EXPECT_EQ(tract->LowerLimit, 0.0);
    EXPECT_EQ(tract->UpperLimit, 0.0);
}

// A module state whose stand arrays hold one table cell per stand.
class RollUp : public ::testing::Test {
protected:
    void SetUp() override {
        s = std::make_unique<ModuleState>();
        ResetTractRecords(*s);
    }
    void Stand(double area, double value, int group = 3) {
        ResetStandRecords(*s, area);
        s->TotalTractArea += s->StandArea;
        Summary& e = s->StandGroupSummaries[group];
        e.DbhTables[1][10] = value;
        e.Totals[1] = value;
        e.DbhTables[124][10] = 9.0;  // a counted-trees cell of the sawtimber range
        e.DbhProductEntries[10][5][20] = value;  // a height sum with no count
        RollUpStand(*s);
    }
    std::unique_ptr<ModuleState> s;
};

TEST_F(RollUp, TwoStandsWeightByArea) {
    Stand(10.0, 100.0);
    Stand(30.0, 200.0);
    RollUpTract(*s);
    const Summary& tract = s->TractGroupSummaries[3];
    EXPECT_DOUBLE_EQ(tract.Area, 40.0);
    EXPECT_DOUBLE_EQ(tract.DbhTables[1][10], 175.0);
    EXPECT_DOUBLE_EQ(tract.Totals[1], 175.0);
    EXPECT_DOUBLE_EQ(s->TractGroupSummaries[kAllGroups].DbhTables[1][10], 175.0);
    EXPECT_DOUBLE_EQ(s->TractAllGroupsSummary->DbhTables[1][10], 175.0);
    EXPECT_EQ(tract.DbhTables[124][10], 0.0);
    // A group with no trees still takes every stand's area, and reads as zero
    // without being allocated.
    const ModuleState& read = *s;
    EXPECT_DOUBLE_EQ(read.TractGroupSummaries[7].Area, 40.0);
    EXPECT_EQ(read.TractGroupSummaries[7].DbhTables[1][10], 0.0);
    EXPECT_EQ(read.TractGroupSummaries[7].AllClassesIndex, kAllDbh);
    EXPECT_FALSE(read.TractGroupSummaries.Present(7));
    EXPECT_DOUBLE_EQ(read.StandGroupSummaries[9].Area, 30.0);
    EXPECT_THROW(read.StandGroupSummaries[201], std::invalid_argument);
}

TEST_F(RollUp, GroupOnlyInSecondStandIsDilutedByTheFirstStandsArea) {
    Stand(10.0, 0.0, 5);
    Stand(30.0, 80.0, 5);
    RollUpTract(*s);
    EXPECT_DOUBLE_EQ(s->TractGroupSummaries[5].DbhTables[1][10], 30.0 * 80.0 / 40.0);
}

TEST_F(RollUp, OneStandTractEqualsItsStand) {
    Stand(0.05, 60.0);  // counts as 0.1 acre
    const Summary& stand = s->StandGroupSummaries[3];
    RollUpTract(*s);
    const Summary& tract = s->TractGroupSummaries[3];
    EXPECT_DOUBLE_EQ(tract.Area, 0.1);
    EXPECT_DOUBLE_EQ(tract.DbhTables[1][10], stand.DbhTables[1][10]);
    EXPECT_DOUBLE_EQ(tract.DbhProductEntries[10][5][20], stand.DbhProductEntries[10][5][20]);
    EXPECT_DOUBLE_EQ(stand.DbhProductEntries[10][5][20], 60.0);  // divisor 0: the sum stays
    EXPECT_DOUBLE_EQ(s->StandGroupSummaries[kAllGroups].DbhTables[1][10], 60.0);
}

TEST(Averages, PairsDivideOnceAndOnlyByPositiveCounts) {
    auto e = std::make_unique<Summary>();
    e->Totals[6] = 300.0;   // range 0, offset 6: trees x height
    e->Totals[14] = 10.0;   // its count at offset 14
    e->Totals[10] = 8.0;    // log sum E (offset 10) over the log quantity (offset 12)
    e->Totals[12] = 4.0;
    e->Totals[36] = 5.0;    // reproduction offset 6 with no count
    e->DbhTables[36][3] = 50.0;
    e->DbhTables[44][3] = 2.0;
    FinishSummaryAverages(*e);
    EXPECT_EQ(e->Totals[6], 30.0);
    EXPECT_EQ(e->Totals[10], 2.0);
    EXPECT_EQ(e->Totals[12], 4.0);
    EXPECT_EQ(e->Totals[36], 5.0);
    EXPECT_EQ(e->DbhTables[36][3], 25.0);
}

// Each cell of the log distribution over the area, bit for bit as a plain
// division gives it, whatever the divisor: signed zeros, NaN, infinities.
TEST(LogDistribution, ScalingEqualsDividingEveryCell) {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double cells[] = {0.0, -0.0, 7.5, -3.0, 5e-324, kInf, kNaN, 1e300};
    for (const double divisor : {2.5, 1e-310, kInf, 0.0, -0.0, -4.0, kNaN}) {
        auto table = NewZeroPagesTable<LogDistributionTable>();
        double* flat = &(*table)[0][0][0][0];
        for (std::size_t k = 0; k < std::size(cells); ++k) flat[k * 997] = cells[k];
        ScaleLogDistribution(*table, divisor);
        for (std::size_t k = 0; k < std::size(cells); ++k)
            EXPECT_EQ(std::bit_cast<std::uint64_t>(flat[k * 997]), std::bit_cast<std::uint64_t>(cells[k] / divisor))
                << cells[k] << " / " << divisor;
        const double untouched = 0.0 / divisor;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(flat[1]), std::bit_cast<std::uint64_t>(untouched)) << divisor;
    }
}

// The process's resident pages.
long ResidentPages() {
    long size = 0, resident = 0;
    std::FILE* f = std::fopen("/proc/self/statm", "r");
    if (!f) return -1;
    const int read = std::fscanf(f, "%ld %ld", &size, &resident);
    std::fclose(f);
    return read == 2 ? resident : -1;
}

constexpr long kTablePages = static_cast<long>(sizeof(LogDistributionTable) / 4096);

// Some kernels give a page of its own to every page read, as if it were
// written (no shared zero page): there the table's pages are all made by the
// scaling's reads, and what it writes cannot be told from the resident size.
bool ReadingLeavesUntouchedPagesUnmade() {
    auto probe = NewZeroPagesTable<LogDistributionTable>();
    const volatile double* flat = &(*probe)[0][0][0][0];
    const long before = ResidentPages();
    double sum = 0.0;
    for (std::size_t k = 0; k < sizeof(LogDistributionTable) / sizeof(double); k += 4096 / sizeof(double)) sum += flat[k];
    return sum == 0.0 && ResidentPages() - before < kTablePages / 20;
}

// A stand whose trees reached a few cells leaves the rest of the table on
// the shared zero page when it is scaled: writing every cell made the run
// fault in about a thousand pages a table, each fault stopping every thread.
TEST(LogDistribution, ScalingAPositiveAreaLeavesUntouchedPagesUnmade) {
    if (!ReadingLeavesUntouchedPagesUnmade())
        GTEST_SKIP() << "this system makes a page for every page read, so the pages written cannot be counted";
    auto table = NewZeroPagesTable<LogDistributionTable>();
    (*table)[3][1][10][2] = 12.0;
    (*table)[200][3][37][17] = 4.0;
    const long before = ResidentPages();
    ASSERT_GT(before, 0);
    ScaleLogDistribution(*table, 4.0);
    EXPECT_LT(ResidentPages() - before, kTablePages / 20) << "of " << kTablePages << " pages";
    EXPECT_EQ((*table)[3][1][10][2], 3.0);
    EXPECT_EQ((*table)[200][3][37][17], 1.0);
}

}  // namespace
