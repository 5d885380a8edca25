#include "engine/compilation/SamplingStatistics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>

namespace {

struct TableCase {
    double df;
    double alpha;
    double published;  // two-sided critical value from a printed t table
};

TEST(StudentTQuantile, AgreesWithPublishedTableFromFourDegreesOfFreedom)
{
    const TableCase cases[] = {
        {4, 0.05, 2.7764},  {9, 0.05, 2.2622},  {20, 0.05, 2.0860}, {29, 0.05, 2.0452},
        {120, 0.05, 1.9799}, {4, 0.10, 2.1318}, {9, 0.10, 1.8331},  {20, 0.10, 1.7247},
        {29, 0.10, 1.6991}, {10, 0.01, 3.1693}, {60, 0.01, 2.6603},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(StudentTQuantile(c.df, c.alpha), c.published, 0.001) << "df " << c.df << " alpha " << c.alpha;
}

TEST(StudentTQuantile, SeriesValuesAtFewDegreesOfFreedomAreTheSeriesNotTheExactQuantile)
{
    // With 1 or 2 degrees of freedom the truncated series is far from the
    // exact quantile (12.706 and 4.303); the sample-size routines rely on the
    // series, so pin it.
    EXPECT_NEAR(StudentTQuantile(1, 0.05), 11.3101, 1e-4);
    EXPECT_NEAR(StudentTQuantile(2, 0.05), 4.2728, 1e-4);
    EXPECT_NEAR(StudentTQuantile(1, 0.10), 6.0099, 1e-4);
    EXPECT_NEAR(StudentTQuantile(2, 0.10), 2.9130, 1e-4);
}

TEST(SampleSizeFromMeanAndSd, IteratesTheTValueWithTheSampleSize)
{
    struct Case {
        double sd, mean, n, N, error;
        int expected;
    } cases[] = {
        {50, 100, 10, 1.7e308, 5, 387}, {50, 100, 10, 1.7e308, 10, 99}, {50, 100, 10, 1.7e308, 20, 27},
        {50, 100, 10, 200, 10, 67},     {30, 100, 10, 1.7e308, 20, 11}, {5, 100, 10, 1.7e308, 20, 8},
        {50, 100, 3, 1.7e308, 10, -1},  {0, 100, 10, 1.7e308, 10, -1},  {50, 0.01, 10, 1.7e308, 10, -2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleSizeFromMeanAndSd(c.sd, c.mean, c.n, c.N, 0.05, c.error), c.expected)
            << "sd " << c.sd << " mean " << c.mean << " n " << c.n << " N " << c.N << " E " << c.error;
    EXPECT_EQ(SampleSizeFromCv(50, 10, 1.7e308, 0.05, 10), 99);
    EXPECT_EQ(SampleSizeFromCv(0, 10, 1.7e308, 0.05, 10), -1);
}

TEST(DoubleSamplingSampleSize, VolumeAndCountPoints)
{
    int count = 0, volume = 0;
    DoubleSamplingSampleSize(50, 0.64, 20, 1, 5, 0.05, 10, count, volume);
    EXPECT_EQ(volume, 58);
    EXPECT_EQ(count, 114);
    DoubleSamplingSampleSize(50, 0.64, 20, 1, 5, 0.05, 5, count, volume);
    EXPECT_EQ(volume, 223);
    EXPECT_EQ(count, 441);
    DoubleSamplingSampleSizePct(50, 200, 0.64, 20, 1, 5, 0.05, 5, count, volume);  // 5 % of 200 = 10
    EXPECT_EQ(volume, 58);

    const struct {
        double sd, r2, n, error;
    } notEstimable[] = {{0, 0.64, 20, 10}, {50, 0.64, 2, 10}, {50, 1.0, 20, 10}, {50, 0.64, 20, 0.0005}};
    for (const auto& c : notEstimable) {
        DoubleSamplingSampleSize(c.sd, c.r2, c.n, 1, 5, 0.05, c.error, count, volume);
        EXPECT_EQ(volume, -1);
        EXPECT_EQ(count, -1);
    }
}

// Wildly variable plots need more samples than a 32-bit count holds: the
// requirement stays the largest count rather than wrapping round to the
// minimum of 8.
TEST(SampleSizes, EnormousRequirementsAreTheLargestCountNotTheMinimum)
{
    constexpr int kLargest = 2147483647;
    for (double error : {5.0, 10.0, 15.0, 20.0})
        EXPECT_EQ(SampleSizeFromCv(1e6, 10, 1.7e308, 0.05, error), kLargest) << "E " << error;
    // A coefficient of variation of about 166,667 percent: some 4.3e9 plots
    // for 5 percent.
    EXPECT_EQ(SampleSizeFromMeanAndSd(1000, 0.6, 10, 1.7e308, 0.05, 5), kLargest);
    // A finite population still bounds it.
    EXPECT_EQ(SampleSizeFromCv(1e6, 10, 5000, 0.05, 5), 5000);

    int count = 0, volume = 0;
    DoubleSamplingSampleSize(1e6, 0.64, 20, 1, 5, 0.05, 1, count, volume);
    EXPECT_EQ(volume, kLargest);
    EXPECT_EQ(count, kLargest);
}

// Five volume points: basal area x and volume y per acre. Worked by hand:
// x mean 100, Sxx 4000, Sxy 79200, Syy 1571800.
double VolumePointSums[6] = {5, 500, 54000, 10100, 21973800, 1089200};

TEST(FinishDoubleSampleRegressionCell, LeastSquaresLineOfTheVolumePoints)
{
    double cell[6];
    std::copy(std::begin(VolumePointSums), std::end(VolumePointSums), cell);
    FinishDoubleSampleRegressionCell(cell);
    EXPECT_DOUBLE_EQ(cell[0], 100.0);           // x mean
    EXPECT_NEAR(cell[1], 1000.0, 1e-9);         // var x = 4000 / 4
    EXPECT_NEAR(cell[2], 392950.0, 1e-6);       // var y = 1571800 / 4
    EXPECT_NEAR(cell[3], 3640.0 / 3.0, 1e-6);   // residual SS (1571800 - 19.8 x 79200) / (n - 2)
    EXPECT_NEAR(cell[4], 40.0, 1e-9);           // 2020 - 19.8 x 100
    EXPECT_NEAR(cell[5], 19.8, 1e-12);
    // Cochran's regression estimate with all points averaging 113.33 ft2.
    EXPECT_NEAR(2020.0 + cell[5] * (340.0 / 3.0 - cell[0]), 2284.0, 1e-9);
}

TEST(FinishDoubleSampleRegressionCell, DegenerateSums)
{
    double equalX[6] = {3, 300, 30000, 600, 130000, 60000};  // all x 100, y 200
    FinishDoubleSampleRegressionCell(equalX);
    EXPECT_DOUBLE_EQ(equalX[0], 100.0);
    EXPECT_DOUBLE_EQ(equalX[5], 2.0);  // ratio of the means
    EXPECT_EQ(equalX[1], 0.0);
    EXPECT_EQ(equalX[3], 0.0);

    double one[6] = {1, 80, 6400, 1600, 2560000, 128000};
    FinishDoubleSampleRegressionCell(one);
    EXPECT_DOUBLE_EQ(one[0], 80.0);
    EXPECT_DOUBLE_EQ(one[5], 20.0);

    // Two points fit the line exactly but leave no degree of freedom: the
    // residual variance is not estimable and stays 0, not a division by 0.
    double two[6] = {2, 160, 13000, 3000, 4600000, 244000};  // (70, 1300) and (90, 1700)
    FinishDoubleSampleRegressionCell(two);
    EXPECT_DOUBLE_EQ(two[5], 20.0);
    EXPECT_EQ(two[3], 0.0);

    double none[6] = {};
    FinishDoubleSampleRegressionCell(none);
    for (double v : none)
        EXPECT_EQ(v, 0.0);
}

TEST(DoubleSampleStandardError, CochransRegressionEstimatorVariance)
{
    // Five volume points of the fixture above among 15 points in all.
    const double se = DoubleSampleStandardError(1000.0, 392950.0, 3640.0 / 3.0, 5, 15, 340.0 / 3.0, 100.0);
    const double d = 340.0 / 3.0 - 100.0;
    const double expected =
        std::sqrt(3640.0 / 3.0 * (1.0 / 5 + d * d / (4 * 1000.0)) + (392950.0 - 3640.0 / 3.0) / 15);
    EXPECT_NEAR(se, expected, 1e-9);
    EXPECT_EQ(DoubleSampleStandardError(0.0, 392950.0, 1.0, 5, 15, 110, 100), 0.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Stratum statistics of a compiled species group
// ---------------------------------------------------------------------------

#include <memory>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/StandTallies.h"

namespace {

struct MeasurementSystemScope {
    explicit MeasurementSystemScope(int system) : saved(MeasurementSystem) { MeasurementSystem = system; }
    ~MeasurementSystemScope() { MeasurementSystem = saved; }
    std::int32_t saved;
};

// A plot cruise whose plots carry one value per acre of total cubic volume
// (sawlog product, category 2).
std::unique_ptr<CCruiseCalc> PlotCruise(const std::vector<double>& volumes, double landArea, double plotSize)
{
    auto calc = std::make_unique<CCruiseCalc>();
    calc->CruiseType = 0;
    calc->PlotKind = 0;
    calc->LandArea = landArea;
    calc->PlotSize = plotSize;
    calc->ConfidencePercent = 95;
    calc->ClearGroupTallies();
    for (double v : volumes) {
        calc->ClearPlotTallies();
        calc->Tally->PlotTally[1][TotalCvob] = v;
        calc->Tally->PlotTally[1][NumberOfTrees] = v / 100.0;
        calc->AddPlotTotals();
    }
    calc->NumberOfPlots = static_cast<int>(volumes.size());
    return calc;
}

TEST(StratumStatistics, FivePlotMeanDeviationAndSamplingError)
{
    auto calc = PlotCruise({1200, 1500, 900, 1800, 1100}, 100.0, 0.2);
    calc->ComputeStratumStatistics();
    const StandTallyTables& t = *calc->Tally;
    for (int p : {1, kAllProducts}) {
        EXPECT_NEAR(t.StratumMeans[p][TotalCvob], 1300.0, 1e-9);
        EXPECT_NEAR(t.StratumSd[p][TotalCvob], 353.5534, 1e-4);
        EXPECT_NEAR(t.StratumCvPercent[p][TotalCvob], 27.1964, 1e-4);
        // Variance of the mean: the standard error 158.114 squared.
        EXPECT_NEAR(t.StratumMeanCovariance[p][TotalCvob][TotalCvob], 25000.0, 1e-6);
        // 100 t SE / mean with the routine's t at 4 degrees of freedom.
        EXPECT_NEAR(t.StratumErrorPercent[p][TotalCvob], 100.0 * 2.776565 * 158.113883 / 1300.0, 1e-4);
    }
    EXPECT_NEAR(calc->TValue, 2.7766, 1e-4);
    EXPECT_EQ(TValue, calc->TValue);
    // N = 100 acres / 0.2 acres = 500 plots.
    EXPECT_DOUBLE_EQ(calc->PopulationSize, 500.0);
    const int expected[4] = {95, 29, 15, 9};
    for (int e = 0; e < 4; ++e) {
        EXPECT_EQ(t.RequiredSampleSizes[e][1][TotalCvob], expected[e]) << "allowable error " << 5 * (e + 1);
        EXPECT_EQ(t.RequiredSampleSizes[4 + e][1][TotalCvob], -1);
    }
    // Covariance of trees and volume: trees are volume / 100.
    EXPECT_NEAR(t.StratumCovariance[1][NumberOfTrees][TotalCvob], 1250.0, 1e-6);
    EXPECT_EQ(t.StratumCovariance[1][TotalCvob][NumberOfTrees], t.StratumCovariance[1][NumberOfTrees][TotalCvob]);
    // Products that hold nothing stay 0 with no sample size.
    EXPECT_EQ(t.StratumMeans[0][TotalCvob], 0.0);
    EXPECT_EQ(t.StratumErrorPercent[0][TotalCvob], 0.0);
    EXPECT_EQ(t.RequiredSampleSizes[0][0][TotalCvob], -1);
}

// The dbh class tables: products summed into all products and lengths into
// all lengths, then per-acre means and mean lengths (length sum over
// trees), in whichever classes
// hold trees (the first, a middle and the last), the others left at zero.
TEST(StratumStatistics, DbhClassTablesAreSummedAndAveragedInTheClassesThatHoldTrees)
{
    auto calc = PlotCruise({1000, 1000, 1000, 1000}, 100.0, 0.2);
    StandTallyTables& t = *calc->Tally;
    constexpr int kHs = kCruiseVariables;  // the first length sum
    const int classes[] = {0, 7, kDbhClasses - 1};
    for (const int k : classes) {
        // 8 trees of product 1 in length class 2, 4 of product 2 in class 5.
        t.DbhLengthTally[k][0][2][0] = 8.0;
        t.DbhLengthTally[k][0][2][kHs] = 80.0;
        t.DbhLengthTally[k][1][5][0] = 4.0;
        t.DbhLengthTally[k][1][5][kHs] = 20.0;
        t.DbhGradeTally[k][3][2][1] = 6.0;
    }
    calc->ComputeStratumStatistics();
    ASSERT_EQ(calc->PlotCount, 4);
    for (const int k : classes) {
        SCOPED_TRACE(k);
        const auto& lengths = t.DbhLengthTally[k];
        EXPECT_DOUBLE_EQ(lengths[0][2][0], 2.0);
        EXPECT_DOUBLE_EQ(lengths[0][2][kHs], 80.0 / 8.0);
        EXPECT_DOUBLE_EQ(lengths[kAllProducts][2][0], 2.0);
        EXPECT_DOUBLE_EQ(lengths[kAllProducts][5][kHs], 20.0 / 4.0);
        EXPECT_DOUBLE_EQ(lengths[1][16][0], 1.0);
        EXPECT_DOUBLE_EQ(lengths[kAllProducts][16][0], 3.0);
        EXPECT_DOUBLE_EQ(lengths[kAllProducts][16][kHs], 100.0 / 12.0);
        EXPECT_DOUBLE_EQ(t.DbhGradeTally[k][3][2][1], 1.5);
    }
    for (const auto& cell : t.DbhLengthTally[1][kAllProducts])
        for (const double v : cell)
            EXPECT_EQ(v, 0.0);
}

TEST(StratumStatistics, MetricPopulationSizeCountsPlotsOfTheSameArea)
{
    // 40.4686 ha is the 100 acres of the English run: the same 500 plots of
    // 0.2 acres, so the same required sample sizes.
    MeasurementSystemScope metric(1);
    auto calc = PlotCruise({1200, 1500, 900, 1800, 1100}, 40.4686, 0.2);
    calc->ComputeStratumStatistics();
    EXPECT_NEAR(calc->PopulationSize, 500.0, 0.01);
    const StandTallyTables& t = *calc->Tally;
    EXPECT_NEAR(t.StratumMeans[1][TotalCvob], 1300.0 * 0.06997245180288084, 1e-9);
    EXPECT_NEAR(t.StratumCvPercent[1][TotalCvob], 27.1964, 1e-4);
    const int expected[4] = {95, 29, 15, 9};
    for (int e = 0; e < 4; ++e)
        EXPECT_EQ(t.RequiredSampleSizes[e][1][TotalCvob], expected[e]);
}

TEST(StratumStatistics, OnePlotGivesMeansWithoutErrors)
{
    auto calc = PlotCruise({1200}, 100.0, 0.2);
    calc->ComputeStratumStatistics();
    const StandTallyTables& t = *calc->Tally;
    EXPECT_DOUBLE_EQ(t.StratumMeans[1][TotalCvob], 1200.0);
    EXPECT_EQ(t.StratumErrorPercent[1][TotalCvob], 0.0);
    EXPECT_EQ(t.StratumSd[1][TotalCvob], 0.0);
    EXPECT_EQ(t.RequiredSampleSizes[0][1][TotalCvob], -1);
    EXPECT_EQ(calc->TValue, 0.0);
}

// Plots with the same value have no variation, however the sums round:
// seven plots of 22.1 (or five of 0.1) leave S - n m^2 a few units in the
// last place, which must not turn into a standard deviation and the
// minimum sample size of 8. A small but real variation is kept.
TEST(StratumStatistics, EqualPlotsHaveNoVariationWhateverTheRounding)
{
    const struct {
        std::vector<double> values;
        double sd;  // expected standard deviation (0: none)
    } cases[] = {
        {std::vector<double>(7, 22.1), 0.0},
        {std::vector<double>(5, 0.1), 0.0},
        {std::vector<double>(7, 1.0 / 3.0), 0.0},
        // Deviations 0.02 and -0.08 around 1000.08: s^2 = 0.008 / 4.
        {{1000.0, 1000.0, 1000.0, 1000.0, 1000.1}, std::sqrt(0.002)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.values.size() << " plots of " << c.values.back());
        auto calc = PlotCruise(c.values, 100.0, 0.2);
        calc->ComputeStratumStatistics();
        const StandTallyTables& t = *calc->Tally;
        // The sums of squares lose digits to cancellation: 1e-6 relative.
        EXPECT_NEAR(t.StratumSd[1][TotalCvob], c.sd, 1e-6 * c.sd);
        const double meanVariance = c.sd * c.sd / static_cast<double>(c.values.size());
        EXPECT_NEAR(t.StratumMeanCovariance[1][TotalCvob][TotalCvob], meanVariance, 1e-6 * meanVariance);
        if (c.sd == 0.0) {
            EXPECT_EQ(t.StratumSd[1][TotalCvob], 0.0);
            EXPECT_EQ(t.StratumCvPercent[1][TotalCvob], 0.0);
            EXPECT_EQ(t.StratumErrorPercent[1][TotalCvob], 0.0);
            for (int e = 0; e < 4; ++e)
                EXPECT_EQ(t.RequiredSampleSizes[e][1][TotalCvob], -1) << "allowable error " << 5 * (e + 1);
        } else {
            for (int e = 0; e < 4; ++e)
                EXPECT_EQ(t.RequiredSampleSizes[e][1][TotalCvob], 8) << "allowable error " << 5 * (e + 1);
        }
    }
    // The double-point regression sums likewise: volume points of equal
    // basal area (22.1 on each of seven) have no variance in x.
    double cell[6] = {7.0, 0.0, 0.0, 700.0, 70000.0, 0.0};
    for (int i = 0; i < 7; ++i) {
        cell[1] += 22.1;
        cell[2] += 22.1 * 22.1;
        cell[5] += 22.1 * 100.0;
    }
    FinishDoubleSampleRegressionCell(cell);
    EXPECT_EQ(cell[1], 0.0);
}

TEST(StratumStatistics, CumulativeTallyOfPointsUsesTheTallysPointCount)
{
    auto calc = PlotCruise({2400}, 100.0, 10.0);
    calc->CruiseType = 1;
    calc->CumulativeTallyPlotCount = 12;
    calc->DataEntryFormIndex = calc->CumulativeFormIndex;
    calc->ComputeStratumStatistics();
    EXPECT_DOUBLE_EQ(calc->Tally->StratumMeans[1][TotalCvob], 200.0);
    EXPECT_EQ(calc->Tally->StratumErrorPercent[1][TotalCvob], 0.0);  // one plot holds data
}

// Double sampling: five volume points (basal area, volume) and ten count
// points of 120 ft2 bring the mean basal area of all 15 points to 113.33.
std::unique_ptr<CCruiseCalc> DoublePointCruise(int countPoints)
{
    auto calc = std::make_unique<CCruiseCalc>();
    calc->CruiseType = 2;
    calc->ConfidencePercent = 95;
    calc->ClearGroupTallies();
    const double ba[5] = {60, 80, 100, 120, 140}, volume[5] = {1250, 1580, 2050, 2400, 2820};
    for (int i = 0; i < 5; ++i) {
        calc->ClearPlotTallies();
        calc->PlotKind = 2;
        calc->Tally->PlotTally[1][BasalArea] = ba[i];
        calc->Tally->PlotTally[1][TotalCvob] = volume[i];
        calc->AddPlotTotals();
    }
    for (int i = 0; i < countPoints; ++i) {
        calc->ClearPlotTallies();
        calc->PlotKind = 3;
        calc->Tally->PlotTally[1][BasalArea] = 120.0;
        calc->AddPlotTotals();
    }
    calc->VolumePointTotal = 5;
    calc->CountPointTotal = static_cast<unsigned short>(countPoints);
    calc->NumberOfPlots = 5 + countPoints;
    return calc;
}

TEST(StratumStatistics, DoublePointRegressionEstimate)
{
    auto calc = DoublePointCruise(10);
    calc->ComputeStratumStatistics();
    const StandTallyTables& t = *calc->Tally;
    EXPECT_NEAR(t.StratumMeans[1][TotalCvob], 2284.0, 1e-9);
    EXPECT_NEAR(t.StratumMeans[kAllProducts][TotalCvob], 2284.0, 1e-9);
    EXPECT_NEAR(t.DoubleSampleRegression[5][1][TotalCvob], 19.8, 1e-12);
    EXPECT_NEAR(t.DoubleSampleRegression[3][1][TotalCvob], 1213.3333, 1e-4);
    EXPECT_NEAR(t.DoublePointR2[1][TotalCvob], 19.8 * 19.8 * 1000.0 / 392950.0, 1e-12);
    // Cochran: SE^2 = s_res^2 (1/n + (x' - x)^2 / Sxx) + (s_y^2 - s_res^2) / n'.
    const double d = 340.0 / 3.0 - 100.0;
    const double se = std::sqrt(1213.3333333 * (0.2 + d * d / 4000.0) + (392950.0 - 1213.3333333) / 15.0);
    EXPECT_NEAR(t.StratumErrorPercent[1][TotalCvob], 100.0 * 2.776565 * se / 2284.0, 1e-3);
    EXPECT_GT(t.RequiredSampleSizes[0][1][TotalCvob], 0);
    EXPECT_GT(t.RequiredSampleSizes[4][1][TotalCvob], 0);
    // Basal area: the standard error of the mean of all 15 points.
    EXPECT_NEAR(t.StratumMeans[1][BasalArea], 340.0 / 3.0, 1e-9);
}

TEST(StratumStatistics, TwoVolumePointsAreNotEstimableAndSaySo)
{
    auto calc = std::make_unique<CCruiseCalc>();
    calc->CruiseType = 2;
    calc->SpeciesGroupName = "Oaks";
    calc->ClearGroupTallies();
    const double ba[2] = {70, 90}, volume[2] = {1300, 1700};
    for (int i = 0; i < 2; ++i) {
        calc->ClearPlotTallies();
        calc->PlotKind = 2;
        calc->Tally->PlotTally[1][BasalArea] = ba[i];
        calc->Tally->PlotTally[1][TotalCvob] = volume[i];
        calc->AddPlotTotals();
    }
    calc->VolumePointTotal = 2;
    calc->NumberOfPlots = 2;
    calc->ComputeStratumStatistics();
    const StandTallyTables& t = *calc->Tally;
    EXPECT_TRUE(std::isfinite(t.StratumErrorPercent[1][TotalCvob]));
    EXPECT_EQ(t.StratumErrorPercent[1][TotalCvob], 0.0);
    EXPECT_NEAR(t.StratumMeans[1][TotalCvob], 1500.0, 1e-9);
    EXPECT_EQ(calc->ErrorEntryCount, 1);
    EXPECT_NE(calc->LastErrorText.find("Oaks"), std::string::npos);
}

TEST(StratumStatistics, DoublePointProductsAreReconciledToTheTotalUnlessKept)
{
    for (short keep : {0, 1}) {
        auto calc = std::make_unique<CCruiseCalc>();
        calc->CruiseType = 2;
        calc->KeepDoublePointMarginals = keep;
        calc->ClearGroupTallies();
        // Two products whose basal areas relate differently to volume.
        const double ba0[4] = {20, 40, 30, 10}, ba1[4] = {50, 40, 80, 60};
        const double v0[4] = {300, 500, 420, 200}, v1[4] = {1500, 1100, 2500, 1700};
        for (int i = 0; i < 4; ++i) {
            calc->ClearPlotTallies();
            calc->PlotKind = 2;
            calc->Tally->PlotTally[0][BasalArea] = ba0[i];
            calc->Tally->PlotTally[1][BasalArea] = ba1[i];
            calc->Tally->PlotTally[0][TotalCvob] = v0[i];
            calc->Tally->PlotTally[1][TotalCvob] = v1[i];
            calc->AddPlotTotals();
        }
        for (int i = 0; i < 6; ++i) {
            calc->ClearPlotTallies();
            calc->PlotKind = 3;
            calc->Tally->PlotTally[0][BasalArea] = 35;
            calc->Tally->PlotTally[1][BasalArea] = 75;
            calc->AddPlotTotals();
        }
        calc->VolumePointTotal = 4;
        calc->CountPointTotal = 6;
        calc->NumberOfPlots = 10;
        calc->ComputeStratumStatistics();
        const double* m = nullptr;
        const StandTallyTables& t = *calc->Tally;
        const double sum = t.StratumMeans[0][TotalCvob] + t.StratumMeans[1][TotalCvob];
        m = &t.StratumMeans[kAllProducts][TotalCvob];
        if (keep)
            EXPECT_GT(std::fabs(sum - *m), 1.0) << "marginals kept";
        else
            EXPECT_NEAR(sum, *m, 1e-6) << "reconciled";
    }
}

}  // namespace

namespace {

double DoubleAt(std::FILE* f, long offset)
{
    double v = 0.0;
    std::fseek(f, offset, SEEK_SET);
    EXPECT_EQ(std::fread(&v, sizeof v, 1, f), 1u);
    return v;
}

TEST(TractAccumulation, RecordSizes)
{
    auto calc = std::make_unique<CCruiseCalc>();
    EXPECT_EQ(calc->GroupAccumulationRecordSize(), 2229192);
    EXPECT_EQ(CCruiseCalc::StratumSummaryRecordSize(), 1803);
    calc->AllocateLogTally();
    calc->KeepDbhGradeTallyForTract = 1;
    EXPECT_EQ(calc->GroupAccumulationRecordSize(), 2229192 + 5808000 + 915200);
}

TEST(TractAccumulation, StrataAddAreaWeightedMeansAndTheirSampleTrees)
{
    std::FILE* records = std::tmpfile();
    std::FILE* summaries = std::tmpfile();
    const double areas[2] = {100.0, 50.0};
    const std::vector<double> volumes[2] = {{1200, 1500, 900, 1800, 1100}, {1000, 1400, 1200, 1200}};
    const double counts[2] = {3.0, 4.0};
    for (int s = 0; s < 2; ++s) {
        auto calc = PlotCruise(volumes[s], areas[s], 0.2);
        calc->TractRunStratum = 1;
        calc->GroupAccumulationFile = records;
        calc->StratumSummaryFile = summaries;
        calc->AccumulationRecordNumber = 0;
        calc->StratumSummaryRecordNumber = s;
        calc->StratumName = s == 0 ? "Upland" : "Bottom";
        calc->MinDbhClassSeen = 8 + s;
        calc->MaxDbhClassSeen = 12 + s;
        if (s == 0)
            calc->ClearGroupAccumulationRecord();
        calc->ClassProductCounts[10][1][0] = counts[s];
        calc->ComputeStratumStatistics();
    }
    const long mean = 8 + (1 * 20 + TotalCvob) * 8;
    EXPECT_NEAR(DoubleAt(records, mean), 100.0 * 1300.0 + 50.0 * 1200.0, 1e-6);
    // Without post-stratification: sum of A^2 SE^2; stratum 1 SE^2 = 25000.
    const double se2 = (80000.0 / 3.0) / 4.0;  // stratum 2: s^2 = 80000 / 3, n = 4
    EXPECT_NEAR(DoubleAt(records, 808 + (1 * 20 + TotalCvob) * 8), 10000.0 * 25000.0 + 2500.0 * se2, 1e-3);
    // Sample trees add up over the strata.
    EXPECT_DOUBLE_EQ(DoubleAt(records, 2216368 + ((10 * 5 + 1) * 2 + 0) * 8), 7.0);
    std::int32_t classes[2] = {};
    std::fseek(records, 0, SEEK_SET);
    ASSERT_EQ(std::fread(classes, sizeof classes[0], 2, records), 2u);
    EXPECT_EQ(classes[0], 8);
    EXPECT_EQ(classes[1], 13);
    // The second stratum's summary record.
    char name[8] = {};
    std::fseek(summaries, 1803, SEEK_SET);
    ASSERT_EQ(std::fread(name, 1, 7, summaries), 7u);
    EXPECT_STREQ(name, "Bottom");
    EXPECT_DOUBLE_EQ(DoubleAt(summaries, 1803 + 163), 50.0);  // land area
    std::fclose(records);
    std::fclose(summaries);
}

// A tract record that cannot be written is named with its cause, and the
// compilation takes it as a failed run file.
TEST(TractAccumulation, RecordThatCannotBeWrittenIsNamedWithItsCause)
{
    std::FILE* full = std::fopen("/dev/full", "w+b");
    if (full == nullptr)
        GTEST_SKIP() << "no /dev/full";
    std::FILE* good = std::tmpfile();
    for (bool accumulationFails : {true, false}) {
        auto calc = PlotCruise({1200, 1500, 900}, 100.0, 0.2);
        calc->TractRunStratum = 1;
        calc->GroupAccumulationFile = accumulationFails ? full : good;
        calc->StratumSummaryFile = accumulationFails ? good : full;
        calc->AccumulationRecordNumber = 0;
        calc->StratumSummaryRecordNumber = 0;
        calc->ClearGroupAccumulationRecord();
        calc->ComputeStratumStatistics();
        EXPECT_EQ(calc->WriteFailureFile, accumulationFails ? "DataForAllStrata.tmp" : "DataForAllStrataByGroup.tmp");
        EXPECT_EQ(calc->WriteFailureError, ENOSPC);
        EXPECT_TRUE(calc->RunFilesFailed());
    }
    std::fclose(good);
    std::fclose(full);
}

}  // namespace

#include <filesystem>

#include "tests/support/TestSupport.h"

namespace {

TEST(CompositeStandTable, OneRecordPerGroupAndTheFileGoesWithTheRun)
{
    const auto path = qvtest::MakeTempDir("composite") / "qv_compile_SharedTemp.bin";
    {
        auto calc = PlotCruise({1200, 1500}, 100.0, 0.2);
        calc->SharedTempFile = std::fopen(path.string().c_str(), "w+b");
        calc->SharedTempFileName = path.string();
        ASSERT_NE(calc->SharedTempFile, nullptr);
        calc->SpeciesGroupName = "Southern red oak group";
        calc->GroupProductNames[1] = "Chip-n-saw";
        calc->DefaultProductNames[0] = "Pulpwood";
        calc->Tally->DbhClassTally[12][1][TotalCvob] = 200.0;
        calc->ComputeStratumStatistics();
        std::fflush(calc->SharedTempFile);
        EXPECT_EQ(std::filesystem::file_size(path), 104085u);
        std::rewind(calc->SharedTempFile);
        char names[85];
        ASSERT_EQ(std::fread(names, 1, sizeof names, calc->SharedTempFile), sizeof names);
        EXPECT_EQ(std::string(names, 17), std::string("Southern red oak") + '\0');
        EXPECT_EQ(std::string(names + 17, 17), std::string("Pulpwood........") + '\0');
        EXPECT_EQ(std::string(names + 34, 17), std::string("Chip-n-saw......") + '\0');
        double cell = 0.0;
        std::fseek(calc->SharedTempFile, 85 + ((12 * 5 + 1) * 20 + TotalCvob) * 8, SEEK_SET);
        ASSERT_EQ(std::fread(&cell, sizeof cell, 1, calc->SharedTempFile), 1u);
        EXPECT_DOUBLE_EQ(cell, 100.0);  // per acre: the sum over 2 plots / 2
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
