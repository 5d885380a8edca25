#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/CruiseCalc.h"
#include "engine/TreeWeights.h"

namespace {

// Jenkins et al. (2003), mixed hardwood (b0 -2.4800, b1 2.4835) at 10 in.
TEST(NationalScaleWeightsTest, MixedHardwoodAtTenInches)
{
    const NationalScaleWeights w = NationalScaleTreeWeights(3, 10.0);
    const double d = 25.4;
    EXPECT_NEAR(w.Total, 2.204622622 * std::exp(-2.4800 + 2.4835 * std::log(d)), 1e-9);
    EXPECT_NEAR(w.Total, 569.10, 0.01);
    EXPECT_NEAR(w.Foliage, 12.11, 0.01);
    EXPECT_NEAR(w.StemBark, 71.16, 0.01);
    EXPECT_NEAR(w.StemWood, 338.33, 0.01);
    EXPECT_NEAR(w.CoarseRoots, 108.32, 0.01);
    EXPECT_NEAR(w.Total - w.Foliage - w.StemBark - w.StemWood, 147.49, 0.02);
}

TEST(NationalScaleWeightsTest, SoftwoodGroupsUseSoftwoodRatios)
{
    // Pine (b0 -2.5356, b1 2.4349) with the softwood foliage ratio (-2.9584, 4.4766).
    const NationalScaleWeights w = NationalScaleTreeWeights(8, 10.0);
    const double total = 2.204622622 * std::exp(-2.5356 + 2.4349 * std::log(25.4));
    EXPECT_NEAR(w.Total, total, 1e-9);
    EXPECT_NEAR(w.Foliage, total * std::exp(-2.9584 + 4.4766 / 25.4), 1e-9);
    // Woodland takes the softwood ratios too.
    const NationalScaleWeights j = NationalScaleTreeWeights(10, 10.0);
    EXPECT_NEAR(j.StemWood / j.Total, std::exp(-0.3737 - 1.8055 / 25.4), 1e-12);
    // No dbh, no weights, and never NaN.
    const NationalScaleWeights z = NationalScaleTreeWeights(3, 0.0);
    EXPECT_EQ(z.Total, 0.0);
    EXPECT_EQ(z.StemWood, 0.0);
    EXPECT_EQ(NationalScaleTreeWeights(11, 10.0).Total, 0.0);
}

struct RegionalCase {
    int selector;
    double dbh, height;
    double bole, stemWood, crown, foliage;
};

TEST(RegionalWeightEquationsTest, WorkedTrees)
{
    const RegionalCase cases[] = {
        {3, 10, 60, 413.13, 380.60, 59.29, 23.27},   // cut-over loblolly, Texas
        {4, 10, 60, 445.29, 395.28, 83.95, 48.29},   // cut-over slash, Texas
        {5, 10, 60, 457.66, 397.40, 78.62, 14.11},   // all hardwoods, first form
        {5, 14, 70, 1036.89, 899.22, 260.26, 31.34}, // second form
    };
    for (const auto& k : cases) {
        const RegionalWeights w = RegionalWeightEquations(k.selector, k.dbh, k.height);
        EXPECT_NEAR(w.Bole, k.bole, 0.01) << k.selector << " " << k.dbh;
        EXPECT_NEAR(w.StemWood, k.stemWood, 0.01) << k.selector << " " << k.dbh;
        EXPECT_NEAR(w.Crown, k.crown, 0.01) << k.selector << " " << k.dbh;
        EXPECT_NEAR(w.Foliage, k.foliage, 0.01) << k.selector << " " << k.dbh;
    }
}

TEST(RegionalWeightEquationsTest, LowerCoastalPlainScalesByTheCodeFourteenStem)
{
    // Code 11: own Gso and Dsi; Gsi by the 0.85 rule; whole-tree values from code 14.
    const double D = 9, H = 55;
    auto eq = [&](double a, double b, double c) { return a * std::pow(D, b) * std::pow(H, c); };
    const double Gso = eq(0.0740959, 1.829983, 1.247669), Dsi = eq(0.0106276, 1.8882913, 1.478766);
    const double Gso14 = eq(0.060132, 1.868148, 1.290705), Gsi14 = eq(0.052448, 1.911549, 1.283176);
    const double Dsi14 = eq(0.025909, 1.879303, 1.286569);
    const double Gsi = 0.85 * Dsi * Gsi14 / Dsi14;
    const double Gto = eq(0.16342, 2.106849, 0.946895) * Gso / Gso14;
    const double Gti = eq(0.124659, 2.16563, 0.960704) * Gsi / Gsi14;
    const double Dti = eq(0.060286, 2.12686, 0.9705) * Dsi / Dsi14;
    const double Gtf = eq(0.281257, 2.096304, 0.831283) * Gso / Gso14;
    const RegionalWeights w = RegionalWeightEquations(0, D, H);
    EXPECT_NEAR(w.Bole, std::max(0.0, Gso - Gsi) / 1.76 + Dsi, 1e-9);
    EXPECT_NEAR(w.Crown,
                std::max(0.0, std::max(0.0, Gto - Gso) - std::max(0.0, Gti - Gsi)) / 1.82 + std::max(0.0, Dti - Dsi),
                1e-9);
    EXPECT_NEAR(w.Foliage, Gtf >= Gto ? (Gtf - Gto) / 2.01 : 0.0, 1e-9);
}

TEST(RegionalWeightEquationsTest, ShortOrDbhLessTreesWeighNothing)
{
    for (int selector : {0, 3, 4, 5}) {
        const RegionalWeights a = RegionalWeightEquations(selector, 10, 4.4);
        const RegionalWeights b = RegionalWeightEquations(selector, 0, 60);
        EXPECT_EQ(a.Bole + a.StemWood + a.Crown + a.Foliage, 0.0) << selector;
        EXPECT_EQ(b.Bole + b.StemWood + b.Crown + b.Foliage, 0.0) << selector;
    }
}

class TreeWeights : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->Dbh = 10.0f;
        calc->TotalHeight = 60.0f;
        calc->ProductCategory = 2;
    }
    // The caller's part of the array: factor, basal area, stem volumes.
    void Prepare(double factor, double cubicOb, double cubicIb)
    {
        for (double& v : calc->TreeWeightValues)
            v = 0.0;
        calc->TreeWeightValues[0] = factor;
        calc->TreeWeightValues[1] = 0.545;
        calc->TreeWeightValues[11] = cubicOb;
        calc->TreeWeightValues[12] = cubicIb;
    }
    std::unique_ptr<CCruiseCalc> calc;
};

TEST_F(TreeWeights, PercentagesExpandedToTons)
{
    CCruiseCalc& c = *calc;
    c.WeightSystem[1] = 0;
    c.WeightPerCubicFoot[1] = 30.0f;
    c.FoliagePercent[1] = 10.0f;
    c.StemBarkPercent[1] = 20.0f;
    c.BranchPercent[1] = 30.0f;
    c.StumpPercent[1] = 5.0f;
    c.RootPercent[1] = 20.0f;
    Prepare(2.5, 10.0, 8.0);
    c.ComputeTreeWeights(0);
    const double* v = c.TreeWeightValues;
    // s = 300 lb; x 2.5 / 2000
    EXPECT_NEAR(v[5], 0.375, 1e-12);
    EXPECT_NEAR(v[2], 30.0 * 2.5 / 2000, 1e-12);
    EXPECT_NEAR(v[6], 240.0 * 2.5 / 2000, 1e-12);
    EXPECT_NEAR(v[3], 90.0 * 2.5 / 2000, 1e-12);
    EXPECT_NEAR(v[7], 15.0 * 2.5 / 2000, 1e-12);
    EXPECT_NEAR(v[9], 0.2 * (300 + 90 + 15 + 30) * 2.5 / 2000, 1e-12);
    // Basal area and stem volumes expanded, not turned into tons.
    EXPECT_NEAR(v[1], 0.545 * 2.5, 1e-12);
    EXPECT_NEAR(v[11], 25.0, 1e-12);
    EXPECT_NEAR(v[12], 20.0, 1e-12);
    EXPECT_EQ(v[0], 2.5);
}

TEST_F(TreeWeights, EachCategoryUsesItsOwnVolumeBasis)
{
    CCruiseCalc& c = *calc;
    for (int k = 1; k <= 4; ++k) {
        c.ProductCategory = k;
        c.WeightPerCubicFoot[k - 1] = 10.0f;
        c.WeightPerCubicIsInsideBark[k - 1] = (k == 4) ? 1 : 0;
        Prepare(2000.0, 10.0, 8.0);
        c.ComputeTreeWeights(0);
        EXPECT_NEAR(c.TreeWeightValues[5], k == 4 ? 80.0 : 100.0, 1e-9) << k;
    }
    c.WeightPerCubicFoot[0] = 0.0f;
    c.ProductCategory = 1;
    Prepare(2000.0, 10.0, 8.0);
    c.ComputeTreeWeights(0);
    EXPECT_EQ(c.TreeWeightValues[5], 0.0);
}

TEST_F(TreeWeights, CullTreesAreWeighedAsPulpwoodOnlyInAPositiveMode)
{
    CCruiseCalc& c = *calc;
    c.ProductCategory = 5;
    c.WeightSystem[0] = 3;
    Prepare(2000.0, 10.0, 8.0);
    c.ComputeTreeWeights(0);
    EXPECT_EQ(c.TreeWeightValues[5], 0.0);
    EXPECT_EQ(c.TreeWeightValues[11], 10.0);  // untouched, not expanded
    c.ComputeTreeWeights(5);
    EXPECT_NEAR(c.TreeWeightValues[6], 338.33, 0.01);  // pounds: factor 2000 / 2000
    EXPECT_NEAR(c.TreeWeightValues[9], 108.32, 0.01);
    EXPECT_EQ(c.TreeWeightValues[7], 0.0);
}

TEST_F(TreeWeights, RegionalCodesAndTheirRoots)
{
    CCruiseCalc& c = *calc;
    c.WeightSystem[1] = 14;
    c.RootPercent[1] = 20.0f;
    Prepare(2000.0, 0.0, 0.0);
    c.ComputeTreeWeights(0);
    EXPECT_NEAR(c.TreeWeightValues[5], 413.13, 0.01);
    EXPECT_NEAR(c.TreeWeightValues[9], 99.14, 0.01);
    // Every hardwood entry evaluates the same all-hardwood set.
    double bole[3];
    int i = 0;
    for (int code : {16, 28, 50}) {
        c.WeightSystem[1] = static_cast<unsigned char>(code);
        Prepare(2000.0, 0.0, 0.0);
        c.ComputeTreeWeights(0);
        bole[i++] = c.TreeWeightValues[5];
    }
    EXPECT_NEAR(bole[0], 457.66, 0.01);
    EXPECT_EQ(bole[0], bole[1]);
    EXPECT_EQ(bole[1], bole[2]);
}

}  // namespace
