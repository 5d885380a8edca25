#include "engine/compilation/LocalRegressions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"

namespace {

TEST(FitLeastSquaresLine, MatchesTheClosedForm)
{
    // x 1..5, y 2.1 3.9 6.2 7.8 10.1: Sxx 10, Sxy 19.9 -> slope 1.99, intercept 6.02 - 1.99 x 3 = 0.05.
    const double x[5] = {1, 2, 3, 4, 5}, y[5] = {2.1, 3.9, 6.2, 7.8, 10.1};
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (int i = 0; i < 5; ++i) {
        sx += x[i];
        sy += y[i];
        sxx += x[i] * x[i];
        sxy += x[i] * y[i];
    }
    float slope = 0;
    double intercept = 0;
    EXPECT_EQ(FitLeastSquaresLine(5, sx, sy, sxx, sxy, slope, intercept), LineFit::Fitted);
    EXPECT_NEAR(slope, 1.99, 1e-6);
    EXPECT_NEAR(intercept, 0.05, 1e-5);
    EXPECT_EQ(FitLeastSquaresLine(3, 6, 12.2, 14, 28.1, slope, intercept), LineFit::TooFewSamples);
    EXPECT_EQ(FitLeastSquaresLine(4, 8, 10, 16, 20, slope, intercept), LineFit::AllXEqual);
}

struct RegressionRun {
    RegressionRun()
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->ResetStratumAccumulators();
        calc->GroupNames[2] = "Red oak";
        calc->NumberOfPlots = 1;
    }
    // A sample (x, y) with its measured value in the sums of one group.
    static void Add(std::vector<CCruiseCalc::RegressionSums>& sums, int g, double x, double y, double raw)
    {
        if (sums.empty())
            sums.resize(CCruiseCalc::kGroups);
        sums[static_cast<std::size_t>(g)].Add(x, y, raw);
    }
    static void Add(std::vector<CCruiseCalc::RegressionSums>& sums, int g, double x, double y)
    {
        Add(sums, g, x, y, y);
    }
    void AddHeightTree(int g, double dbh, double height)
    {
        Add(calc->HeightSums, g, 1.0 / dbh, std::log(height), height);
        calc->HeightModelState[g] = 1;
        calc->GroupHasDbhTrees[g] = 1;
    }
    std::unique_ptr<CCruiseCalc> calc;
};

TEST(HeightRegressions, FourTreesAreFittedThreeAreNot)
{
    RegressionRun run;
    // Group 2: exactly H = 80 exp(-3 / D).
    for (double d : {6.0, 9.0, 12.0, 16.0})
        run.AddHeightTree(2, d, 80.0 * std::exp(-3.0 / d));
    // Group 5: three trees only.
    for (double d : {6.0, 9.0, 12.0})
        run.AddHeightTree(5, d, 50.0);
    run.calc->GroupNames[5] = "Pines";
    run.calc->FitHeightRegressions();
    EXPECT_NEAR(run.calc->HeightModel[2][0], 80.0f, 1e-3);
    EXPECT_NEAR(run.calc->HeightModel[2][1], -3.0f, 1e-5);
    EXPECT_EQ(run.calc->HeightModelState[2], 3);
    EXPECT_EQ(run.calc->HeightModel[5][0], 100.0f);
    EXPECT_EQ(run.calc->HeightModel[5][1], -4.0f);
    EXPECT_EQ(run.calc->HeightModelState[5], 2);
    EXPECT_EQ(run.calc->LastErrorText, "Not enough sample heights for species group Pines");
    EXPECT_EQ(run.calc->ErrorEntryCount, 1);  // groups without sample trees say nothing
    // The summary record carries the fitted coefficients.
    EXPECT_EQ(run.calc->GroupSummaries[2].HeightStatus, 3);
    EXPECT_NEAR(run.calc->GroupSummaries[2].HeightA, 80.0, 1e-3);
}

TEST(HeightRegressions, EqualDbhGivesAFlatCurveAtTheMeanHeight)
{
    RegressionRun run;
    for (double h : {40.0, 44.0, 52.0, 56.0})
        run.AddHeightTree(2, 10.0, h);
    run.calc->FitHeightRegressions();
    EXPECT_EQ(run.calc->HeightModel[2][1], 0.0f);
    EXPECT_NEAR(run.calc->HeightModel[2][0], 48.0f, 1e-4);  // arithmetic mean, not geometric
    EXPECT_EQ(run.calc->HeightModelState[2], 3);
}

TEST(HeightRegressions, StumpCruiseLeavesProductHeightsUnestimated)
{
    RegressionRun run;
    run.calc->CruiseType = 3;
    for (double d : {6.0, 9.0, 12.0, 16.0}) {
        RegressionRun::Add(run.calc->PulpwoodHeightSums, 2, 1.0 / d, std::log(40.0 + d));
        RegressionRun::Add(run.calc->SawlogHeightSums, 2, 1.0 / d, std::log(40.0 + d));
    }
    run.calc->FitHeightRegressions();
    EXPECT_EQ(run.calc->PulpwoodHeightModelState[2], 2);
    EXPECT_EQ(run.calc->SawlogHeightModelState[2], 2);
}

TEST(HeightRegressions, ClosesTheStandDensity)
{
    RegressionRun run;
    run.calc->NumberOfPlots = 2;
    run.calc->PlotSize = 0.1;
    // Two plots: 10 merchantable trees of 12 in. and 20 sub-merchantable of 4 in. per acre in all.
    run.calc->DensityTrees[1] = 20.0;
    run.calc->DensityBasalArea[1] = 20.0 * 0.005454154 * 144.0;
    run.calc->DensityDbhSum[1] = 20.0 * 12.0;
    run.calc->DensityTrees[0] = 40.0;
    run.calc->DensityBasalArea[0] = 40.0 * 0.005454154 * 16.0;
    run.calc->DensityDbhSum[0] = 40.0 * 4.0;
    run.calc->FitHeightRegressions();
    EXPECT_DOUBLE_EQ(run.calc->StandMerchTrees, 10.0);
    // 13.54074 is the usual rounding of sqrt(1 / 0.005454154): 2e-5 relative.
    EXPECT_NEAR(run.calc->StandMerchQmd, 12.0, 12.0 * 2e-5);
    EXPECT_NEAR(run.calc->StandMerchMeanDbh, 12.0, 1e-12);
    EXPECT_NEAR(run.calc->SubQuadraticMeanDbh, 4.0, 4.0 * 2e-5);
    EXPECT_DOUBLE_EQ(run.calc->StandAllTrees, 30.0);
    // Quadratic mean of 10 trees of 12 in. and 20 of 4 in.: sqrt((1440 + 320) / 30).
    EXPECT_NEAR(run.calc->StandAllQmd, std::sqrt(1760.0 / 30.0), 7.66 * 2e-5);
    EXPECT_NEAR(run.calc->StandAllMeanDbh, 200.0 / 30.0, 1e-12);
    EXPECT_DOUBLE_EQ(run.calc->GroupSummaries[CCruiseCalc::kGroups].TotalTrees, 30.0);
    EXPECT_EQ(run.calc->GroupSummaries[CCruiseCalc::kGroups].GroupIndex, 200);
}

TEST(OtherRegressions, BarkRatioAndInverse)
{
    RegressionRun run;
    run.calc->ProjectionRun = 1;
    // Four trees with the same inside-bark dbh 9: the ratio estimator.
    for (double dbh : {10.0, 10.2, 9.8, 10.4})
        RegressionRun::Add(run.calc->InsideBarkDbhSums, 2, 9.0, dbh);
    run.calc->FitBarkRegressions();
    const float* m = run.calc->BarkModel[2];
    EXPECT_EQ(m[0], 0.0f);
    EXPECT_NEAR(m[1], 40.4 / 36.0, 1e-6);
    EXPECT_NEAR(m[3], 36.0 / 40.4, 1e-6);
    EXPECT_NEAR(m[2], 0.0f, 1e-9);
    // Groups without bark trees keep the defaults and get status 2.
    EXPECT_EQ(run.calc->BarkModel[7][1], 1.1f);
    EXPECT_EQ(run.calc->BarkModel[7][3], 0.9091f);
    EXPECT_EQ(run.calc->GrowthModelState[7], 2);
}

TEST(OtherRegressions, GrowthIsScaledToTheProjectionInterval)
{
    RegressionRun run;
    run.calc->ProjectionRun = 1;
    run.calc->GrowthPeriod = 10;     // increment cores measure 10 years
    run.calc->ProjectionYears = 5;   // projection of 5 years
    for (int i = 0; i < 4; ++i)
        RegressionRun::Add(run.calc->GrowthSums, 2, 8.0, 1.0 + 0.2 * i);  // one dib, growth 1.0..1.6
    // Group 3: a line g = 0.5 + 0.1 dib.
    for (double dib : {6.0, 8.0, 10.0, 12.0})
        RegressionRun::Add(run.calc->GrowthSums, 3, dib, 0.5 + 0.1 * dib);
    run.calc->FitDiameterGrowthRegressions();
    EXPECT_NEAR(run.calc->GrowthModel[2][0], 1.3 * 0.5, 1e-6);
    EXPECT_EQ(run.calc->GrowthModel[2][1], 0.0f);
    EXPECT_NEAR(run.calc->GrowthModel[3][0], 0.25, 1e-5);
    EXPECT_NEAR(run.calc->GrowthModel[3][1], 0.05, 1e-6);
    // Defaults are not scaled.
    EXPECT_NEAR(run.calc->GrowthModel[9][1], 0.125f, 1e-7);
    EXPECT_EQ(run.calc->GroupSummaries[3].GrowthB, static_cast<double>(run.calc->GrowthModel[3][1]));
}

TEST(OtherRegressions, StumpToDbhAndFormClass)
{
    RegressionRun run;
    run.calc->CruiseType = 3;
    run.calc->ResetStratumAccumulators();  // every status 1 in a stump cruise
    for (double ds : {8.0, 11.0, 14.0, 20.0})
        RegressionRun::Add(run.calc->StumpDbhSums, 2, ds, 0.3 + 0.8 * ds);
    run.calc->FitStumpToDbhRegressions();
    EXPECT_NEAR(run.calc->StumpDbhModel[2][0], 0.3f, 1e-4);
    EXPECT_NEAR(run.calc->StumpDbhModel[2][1], 0.8f, 1e-6);
    EXPECT_EQ(run.calc->StumpDbhModelState[5], 2);

    for (double fc : {74.0, 76.0, 80.0, 82.0})
        RegressionRun::Add(run.calc->FormClassSumsOb, 2, 1.0 / 12.0, std::log(fc), fc);
    run.calc->FitFormClassRegressions();
    EXPECT_NEAR(run.calc->FormClassModelOb[2][0], std::log(78.0), 1e-5);
    EXPECT_EQ(run.calc->FormClassModelOb[2][1], 0.0f);
    EXPECT_EQ(run.calc->FormClassModelIb[2][0], 85.0f);
    EXPECT_EQ(run.calc->FormClassModelStateIb[2], 2);
}

struct SiteCase {
    int equation;
    float c1, c2;
    float age, height, baseAge;
    double expected;  // worked from the closed form
};

TEST(SiteIndex, ClosedFormEquations)
{
    const SiteCase cases[] = {
        {0, 10.0f, 0.0f, 40.0f, 60.0f, 50.0f, 60.0 * std::exp(10.0 * (1.0 / 40 - 1.0 / 50))},
        {1, 6.0f, 0.0f, 25.0f, 50.0f, 50.0f, 50.0 * std::exp(6.0 * (0.2 - 1.0 / std::sqrt(50.0)))},
        {3, 4.0f, 0.8f, 30.0f, 55.0f, 50.0f, 55.0 * std::exp(4.0 * (std::pow(30.0, -0.8) - std::pow(50.0, -0.8)))},
        {4, 0.03f, 1.2f, 30.0f, 55.0f, 50.0f,
         55.0 * std::pow(1 - std::exp(-1.5), 1.2) / std::pow(1 - std::exp(-0.9), 1.2)},
        {6, 90.0f, 1.1f, 25.0f, 45.0f, 50.0f, 90.0 / (1.0 + std::pow(0.5, 1.1))},
        {9, 0.0f, 0.0f, 25.0f, 50.0f, 50.0f, 50.0 * std::exp(6.3207 * (0.2 - 1.0 / std::sqrt(50.0)))},
    };
    auto calc = std::make_unique<CCruiseCalc>();
    for (const auto& c : cases) {
        calc->SiteIndexC1 = c.c1;
        calc->SiteIndexC2 = c.c2;
        EXPECT_NEAR(calc->SiteIndexFromHeightAndAge(c.equation, c.age, c.height, c.baseAge), c.expected,
                    1e-4 * c.expected)
            << "equation " << c.equation;
    }
}

TEST(SiteIndex, ChapmanRichardsBisectionStaysInItsBounds)
{
    auto calc = std::make_unique<CCruiseCalc>();
    calc->ChapmanRichardsB1 = 1.0f;
    calc->ChapmanRichardsB2 = 1.0f;
    calc->ChapmanRichardsB3 = -0.05f;
    calc->ChapmanRichardsB4 = 1.0f;
    calc->ChapmanRichardsB5 = 0.0f;
    // H = S (1 - e^(-0.05 A)); at A = 40: S = H / (1 - e^-2).
    const double s = calc->SolveSiteIndexByBisection(60.0, 40.0, 20.0, 300.0, 0.5);
    EXPECT_NEAR(s, 60.0 / (1.0 - std::exp(-2.0)), 0.5);
    EXPECT_EQ(calc->SolveSiteIndexByBisection(1.0, 40.0, 20.0, 300.0, 0.5), 20.2734375);
    EXPECT_EQ(calc->SolveSiteIndexByBisection(1e6, 40.0, 20.0, 300.0, 0.5), 299.7265625);
    EXPECT_NEAR(calc->SiteIndexFromHeightAndAge(1000, 40.0f, 60.0f, 50.0f), 60.0 * (1.0 - std::exp(-2.0)), 1e-4);
}

struct SiteTrees {
    explicit SiteTrees(float count, float meanAge, float meanHeight)
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->SiteIndexEquation = 0;
        calc->SiteIndexC1 = 10.0f;
        calc->SiteIndexBaseAge = 50;
        calc->SiteTreeCount = count;
        calc->SiteTreeAgeSum = count * meanAge;
        calc->SiteTreeHeightSum = count * meanHeight;
    }
    std::unique_ptr<CCruiseCalc> calc;
};

TEST(SiteIndex, EstimateWarnsAndGivesUp)
{
    SiteTrees nine(9, 40, 60);
    const float si = nine.calc->EstimateSiteIndex();
    EXPECT_NEAR(si, 60.0 * std::exp(10.0 * (1.0 / 40 - 1.0 / 50)), 1e-3);
    EXPECT_EQ(nine.calc->SiteIndex, si);
    EXPECT_EQ(nine.calc->ErrorEntryCount, 1);
    EXPECT_EQ(nine.calc->LastErrorText, "Ten or more site index trees are required to obtain a reliable estimate.");

    SiteTrees young(12, 4, 10);
    EXPECT_GT(young.calc->EstimateSiteIndex(), 0.0f);
    EXPECT_EQ(young.calc->LastErrorText, "Site index estiamtes are unreliable in stands less than 5 years old.");

    SiteTrees tooYoung(12, 2, 10);
    EXPECT_EQ(tooYoung.calc->EstimateSiteIndex(), 0.0f);
    EXPECT_EQ(tooYoung.calc->SiteIndexStatus, 2);

    SiteTrees none(0, 0, 0);
    EXPECT_EQ(none.calc->EstimateSiteIndex(), 0.0f);
    EXPECT_EQ(none.calc->SiteIndexStatus, 2);
}

TEST(SiteIndex, MetricRunEvaluatesTheEquationInDecimetres)
{
    const std::int32_t saved = MeasurementSystem;
    MeasurementSystem = 1;
    SiteTrees metric(12, 40, 60);  // the check pass sums heights in feet
    const float si = metric.calc->EstimateSiteIndex();
    MeasurementSystem = saved;
    // 60 ft is 182.88 dm, the unit of a metric run's heights.
    EXPECT_NEAR(si, 182.88 * std::exp(10.0 * (1.0 / 40 - 1.0 / 50)), 2e-3);
    EXPECT_NEAR(metric.calc->SiteTreeHeightSum, 182.88f, 1e-3);
}

TEST(SiteIndex, ConventionTenAgesTheTreesCruisedInTheSecondHalfYear)
{
    SiteTrees july(12, 40, 60);
    july.calc->SpecialConvention = 10;
    july.calc->CruiseDateText = "07/15/2014";
    EXPECT_NEAR(july.calc->EstimateSiteIndex(), 60.0 * std::exp(10.0 * (1.0 / 41 - 1.0 / 50)), 1e-3);
    SiteTrees june(12, 40, 60);
    june.calc->SpecialConvention = 10;
    june.calc->CruiseDateText = "06/30/2014";
    EXPECT_NEAR(june.calc->EstimateSiteIndex(), 60.0 * std::exp(10.0 * (1.0 / 40 - 1.0 / 50)), 1e-3);
}

}  // namespace
