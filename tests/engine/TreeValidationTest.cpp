#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "platform/StringTable.h"

namespace {

// A merchantable on-plot tree of a plot cruise that passes every check.
std::unique_ptr<CCruiseCalc> BaseTree()
{
    auto c = std::make_unique<CCruiseCalc>();
    c->SetDefaultGroupModels();
    c->TreeGroup = 3;
    c->TreeSpeciesIndex = 5;
    c->SiteIndexSpeciesIndex = 7;
    c->ProfileEquationNumber = 3;
    c->AssignedEquationNumber = 3;
    c->Dbh = 12.0f;
    c->TreeCount = 1;
    c->MerchHeight = 40.0f;
    c->HeightRecordTop = 4.0f;
    c->FormClass = 78.0f;
    for (int k = 0; k < 4; ++k) {
        c->ProductEnabled[k] = 1;
        c->ProductPulpwoodTop[k] = 4.0f;
    }
    const float thresholds[4] = {5, 9, 11, 15};
    const float tops[4] = {12, 10, 8, 4};  // large first
    for (int k = 0; k < 4; ++k) {
        c->ProductThresholdDbh[k] = thresholds[k];
        c->ProductTopDiameter[k] = tops[k];
    }
    return c;
}

std::vector<std::string> Messages(std::FILE* f)
{
    std::vector<std::string> out;
    std::rewind(f);
    char line[512];
    while (std::fgets(line, sizeof line, f)) {
        std::string s(line);
        if (s.rfind("      : ", 0) == 0)
            out.push_back(s.substr(8, s.size() - 9));
    }
    return out;
}

struct CheckCase {
    const char* name;
    std::function<void(CCruiseCalc&)> row;
    std::vector<int> messages;
};

const std::vector<CheckCase>& Cases()
{
    static const std::vector<CheckCase> cases = {
        {"clean tree", [](CCruiseCalc&) {}, {}},
        {"zero count on a plot", [](CCruiseCalc& c) { c.TreeCount = 0; }, {33027}},
        {"zero count on a count-only point", [](CCruiseCalc& c) { c.TreeCount = 0; c.PlotKind = 3; }, {33066}},
        {"Hp above Hm", [](CCruiseCalc& c) { c.MerchHeight = 30; c.PulpwoodHeight = 35; }, {33012}},
        {"Hp above Hm, Mesavage-type function",
         [](CCruiseCalc& c) { c.MerchHeight = 30; c.PulpwoodHeight = 35; c.ProfileEquationNumber = 94; }, {}},
        {"Hs above Hm", [](CCruiseCalc& c) { c.MerchHeight = 30; c.SawlogHeight = 35; }, {33013}},
        {"Hs above Hp", [](CCruiseCalc& c) { c.PulpwoodHeight = 20; c.SawlogHeight = 25; }, {33014}},
        {"top below the record top", [](CCruiseCalc& c) { c.MeasurementTop = 3; }, {33015}},
        {"no dbh", [](CCruiseCalc& c) { c.Dbh = 0; }, {33041}},
        {"age without height, other species", [](CCruiseCalc& c) { c.TreeAge = 50; }, {33036, 33118, 33119}},
        {"age without height, site species",
         [](CCruiseCalc& c) { c.TreeAge = 50; c.SiteIndexSpeciesIndex = 5; }, {33036, 33118}},
        {"age without height, suppressed",
         [](CCruiseCalc& c) { c.TreeAge = 50; c.ErrorSuppression = 1; }, {33118, 33119}},
        {"site tree", [](CCruiseCalc& c) { c.TreeAge = 50; c.RecordedTotalHeight = 70; c.SiteIndexSpeciesIndex = 5; }, {}},
        {"short sawlog tree", [](CCruiseCalc& c) { c.ProductCategory = 2; c.MerchHeight = 10; c.ProductMinUsableMerchHeight[1] = 16; }, {44901}},
        {"short sawlog tree, redirected",
         [](CCruiseCalc& c) { c.ProductCategory = 2; c.MerchHeight = 10; c.ProductMinUsableMerchHeight[1] = 16; c.RedirectShortSawlog = 1; }, {}},
        {"stump smaller than dbh", [](CCruiseCalc& c) { c.CruiseType = 3; c.StumpDiameter = 9; c.Dbh = 10; }, {44904}},
        {"stump plot, zero count", [](CCruiseCalc& c) { c.CruiseType = 3; c.StumpDiameter = 12; c.Dbh = 0; c.TreeCount = 0; }, {44900}},
        {"growth without bark", [](CCruiseCalc& c) { c.RadialGrowth = 1; }, {33024}},
        {"bark without growth", [](CCruiseCalc& c) { c.BarkThickness = 0.5f; }, {33121}},
        {"other top without heights", [](CCruiseCalc& c) { c.MeasurementTop = 6; c.MerchHeight = 0; }, {33037}},
        {"other top without heights, convention", [](CCruiseCalc& c) { c.MeasurementTop = 6; c.MerchHeight = 0; c.SpecialConvention = 5; }, {}},
        {"count point, disabled product",
         [](CCruiseCalc& c) { c.PlotKind = 3; c.ProductCategory = 2; c.ProductEnabled[1] = 0; c.MerchHeight = 0; }, {44903, 33066}},
        {"count point, no product", [](CCruiseCalc& c) { c.PlotKind = 3; c.MerchHeight = 0; }, {33111, 33066}},
        {"cull tree stops early", [](CCruiseCalc& c) { c.ProductCategory = 5; c.RadialGrowth = 1; }, {}},
        // Reproduction rows.
        {"reproduction with Hm", [](CCruiseCalc& c) { c.IsReproduction = 1; c.Dbh = 0.5f; c.FormClass = 0; c.MerchHeight = 20; }, {33005}},
        {"reproduction with Hs, convention 4",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.Dbh = 0.5f; c.FormClass = 0; c.MerchHeight = 0; c.SawlogHeight = 20; c.SpecialConvention = 4; }, {44902}},
        {"reproduction with Hm, convention 4",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.Dbh = 0.5f; c.FormClass = 0; c.MerchHeight = 20; c.SpecialConvention = 4; }, {}},
        {"reproduction with everything",
         [](CCruiseCalc& c) {
             c.IsReproduction = 1; c.Dbh = 0.5f; c.MerchHeight = 0; c.FormClass = 70; c.TreeAge = 5;
             c.RecordedTotalHeight = 10; c.RadialGrowth = 1; c.BarkThickness = 1;
         },
         {33019, 33006, 33007, 33021, 33023}},
        {"reproduction total height without age",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.Dbh = 0.5f; c.MerchHeight = 0; c.FormClass = 0; c.RecordedTotalHeight = 10; }, {33020}},
        {"reproduction on a count point, disabled product",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.PlotKind = 3; c.Dbh = 3; c.MerchHeight = 0; c.FormClass = 0; c.ProductCategory = 2; c.ProductEnabled[1] = 0; }, {33111}},
        {"reproduction on a count point, no product",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.PlotKind = 3; c.Dbh = 3; c.MerchHeight = 0; c.FormClass = 0; }, {33114}},
        {"reproduction on a count point with a height",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.PlotKind = 3; c.Dbh = 3; c.MerchHeight = 0; c.FormClass = 0; c.TreeAge = 4; }, {33066, 33006}},
        {"off-plot reproduction, age and height, other species",
         [](CCruiseCalc& c) { c.IsReproduction = 1; c.IsOffPlot = 1; c.Dbh = 0; c.MerchHeight = 0; c.FormClass = 0; c.TreeAge = 9; c.RecordedTotalHeight = 12; },
         {33006, 33007, 33008}},
        // Off-plot rows.
        {"off-plot height without dbh", [](CCruiseCalc& c) { c.IsOffPlot = 1; c.Dbh = 0; c.MerchHeight = 30; c.FormClass = 0; }, {33011, 33017}},
        {"off-plot tree without data", [](CCruiseCalc& c) { c.IsOffPlot = 1; c.MerchHeight = 0; c.FormClass = 0; }, {33016}},
        {"off-plot other top without Hm",
         [](CCruiseCalc& c) { c.IsOffPlot = 1; c.MerchHeight = 0; c.MeasurementTop = 6; c.RadialGrowth = 1; c.BarkThickness = 0.3f; }, {33022}},
        {"off-plot form class without dbh, site species",
         [](CCruiseCalc& c) { c.IsOffPlot = 1; c.Dbh = 0; c.MerchHeight = 0; c.TreeAge = 30; c.SiteIndexSpeciesIndex = 5; }, {33009, 33018}},
        {"off-plot growth without bark or dbh",
         [](CCruiseCalc& c) { c.IsOffPlot = 1; c.Dbh = 0; c.MerchHeight = 0; c.FormClass = 0; c.TreeAge = 20; c.SiteIndexSpeciesIndex = 5; c.RecordedTotalHeight = 60; c.RadialGrowth = 1; },
         {33024, 33025}},
        {"off-plot bark without growth or dbh",
         [](CCruiseCalc& c) { c.IsOffPlot = 1; c.Dbh = 0; c.MerchHeight = 0; c.FormClass = 0; c.TreeAge = 20; c.SiteIndexSpeciesIndex = 5; c.RecordedTotalHeight = 60; c.BarkThickness = 1; },
         {33026, 33025}},
        {"off-plot total height below Hm",
         [](CCruiseCalc& c) { c.IsOffPlot = 1; c.TreeAge = 20; c.SiteIndexSpeciesIndex = 5; c.RecordedTotalHeight = 30; }, {33010}},
    };
    return cases;
}

class TreeValidation : public ::testing::TestWithParam<int> {
protected:
    void TearDown() override { MeasurementSystem = 0; }
};

TEST_P(TreeValidation, EveryRowGetsItsNumberedMessages)
{
    MeasurementSystem = GetParam();
    for (const CheckCase& k : Cases()) {
        auto calc = BaseTree();
        std::FILE* f = std::tmpfile();
        ASSERT_NE(f, nullptr);
        calc->ErrorFile = f;
        k.row(*calc);
        calc->CheckTree();
        std::vector<std::string> expected;
        for (int id : k.messages) {
            ASSERT_TRUE(HasStringResource(static_cast<unsigned>(id))) << id;
            expected.push_back(LoadStringResource(static_cast<unsigned>(id)));
        }
        EXPECT_EQ(Messages(f), expected) << k.name << (GetParam() ? " (metric)" : " (English)");
        std::fclose(f);
    }
}

INSTANTIATE_TEST_SUITE_P(EnglishAndMetric, TreeValidation, ::testing::Values(0, 1));

TEST(TreeValidationSums, HeightSampleTakesThePulpwoodHeightAtTheRecordTop)
{
    auto c = BaseTree();
    c->MerchHeight = 0;
    c->PulpwoodHeight = 30;
    c->PulpwoodTop = 4;
    c->CheckTree();
    ASSERT_FALSE(c->HeightSums.empty());
    EXPECT_EQ(c->HeightSums[3].N, 1.0);
    EXPECT_NEAR(c->HeightSums[3].SumY, std::log(30.0), 1e-9);
    EXPECT_NEAR(c->HeightSums[3].SumX, 1.0 / 12.0, 1e-9);
    EXPECT_EQ(c->HeightModelState[3], 0);
}

TEST(TreeValidationSums, MeansFlagsAndSiteTrees)
{
    auto c = BaseTree();
    c->RecordedTotalHeight = 60;
    c->SubMerchPlotSize = 0.1;
    c->CheckTree();
    EXPECT_EQ(c->MeanTotalHeight, 60.0);
    EXPECT_EQ(c->MeanTotalHeightCount, 1.0);
    EXPECT_EQ(c->MeanAgeCount, 0.0);
    EXPECT_EQ(c->GroupHasTrees[3], 1);
    EXPECT_EQ(c->GroupHasDbhTrees[3], 1);
    // A recorded category 0 takes its category by dbh: 12 in is merchantable,
    // one tree on the 1-acre main plot (not the sub-merchantable plot).
    EXPECT_EQ(c->DensityTrees[1], 1.0);
    EXPECT_EQ(c->DensityTrees[0], 0.0);
    EXPECT_NEAR(c->DensityBasalArea[1], 0.005454154 * 144.0, 1e-9);

    // Below the pulpwood threshold it stays sub-merchantable and stands for
    // the trees of the 0.1-acre sub-merchantable plot.
    auto m = BaseTree();
    m->Dbh = 4.0f;
    m->SubMerchPlotSize = 0.1;
    m->CheckTree();
    EXPECT_EQ(m->DensityTrees[1], 0.0);
    EXPECT_NEAR(m->DensityTrees[0], 10.0, 1e-9);
    EXPECT_NEAR(m->DensityBasalArea[0], 0.005454154 * 16.0 * 10.0, 1e-9);
    EXPECT_NEAR(m->DensityDbhSum[0], 40.0, 1e-9);

    // A tree without any height marks the height models needed, by its category.
    auto d = BaseTree();
    d->MerchHeight = 0;
    d->Dbh = 7;  // pulpwood
    d->CheckTree();
    EXPECT_EQ(d->HeightModelState[3], 1);
    EXPECT_EQ(d->PulpwoodHeightModelState[3], 1);
    EXPECT_EQ(d->SawlogHeightModelState[3], 0);

    // A site tree of the site-index species adds its height and age.
    auto s = BaseTree();
    s->SiteIndexSpeciesIndex = 5;
    s->TreeAge = 40;
    s->RecordedTotalHeight = 70;
    s->CheckTree();
    EXPECT_EQ(s->SiteTreeCount, 1.0f);
    EXPECT_EQ(s->SiteTreeHeightSum, 70.0f);
    EXPECT_EQ(s->SiteTreeAgeSum, 40.0f);
    EXPECT_EQ(s->SiteTreesFound, 1);
    EXPECT_EQ(s->MeanAge, 40.0);

    // A cull row leaves the model flags of the final step alone.
    auto k = BaseTree();
    k->ProductCategory = 5;
    k->FormClass = 0;
    k->CheckTree();
    EXPECT_EQ(k->GrowthModelState[3], 0);
    EXPECT_EQ(k->FormClassModelStateOb[3], 0);

    // A stump-plot row with a larger stump adds to the stump sums.
    auto t = BaseTree();
    t->CruiseType = 3;
    t->StumpDiameter = 14;
    t->StumpHeight = 1;
    t->CheckTree();
    ASSERT_FALSE(t->StumpDbhSums.empty());
    EXPECT_EQ(t->StumpDbhSums[3].N, 1.0);
    EXPECT_EQ(t->StumpHeightSums[3].N, 1.0);
}

TEST(TreeValidationSums, GroupOutsideTheTableSetsNoFlag)
{
    auto c = BaseTree();
    c->TreeGroup = 250;
    c->MerchHeight = 0;
    c->CheckTree();  // must not write beyond the per-group tables
    for (int g = 0; g < CCruiseCalc::kGroups; ++g)
        ASSERT_EQ(c->GroupHasTrees[g], 0) << g;
}

TEST(TreeValidationSums, RowWithANonNumberIsLoggedAndAddsNothing)
{
    for (int field = 0; field < 3; ++field) {
        auto c = BaseTree();
        c->TreeAge = 40;
        c->RecordedTotalHeight = 70;
        const float nan = std::nanf("");
        if (field == 0) c->Dbh = nan;
        if (field == 1) c->MerchHeight = std::numeric_limits<float>::infinity();
        if (field == 2) c->RecordedTotalHeight = nan;
        c->CheckTree();
        EXPECT_EQ(c->ErrorEntryCount, 1) << field;
        EXPECT_TRUE(c->HeightSums.empty()) << field;
        EXPECT_EQ(c->MeanAge, 0.0) << field;
        EXPECT_EQ(c->StandTotalHeightSum, 0.0f) << field;
        EXPECT_EQ(c->DensityTrees[0] + c->DensityTrees[1], 0.0) << field;
    }
}

}  // namespace
