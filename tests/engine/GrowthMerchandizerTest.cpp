#include "engine/merchandizing/GrowthMerchandizer.h"

#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "platform/ModuleLoader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "tests/document/ScratchTestSupport.h"
#include "tests/engine/OnePlotDocument.h"

namespace {

const std::string kModules = QV_ENGINE_TEST_MODULES;

class GrowthMerchandizerTest : public ::testing::Test {
protected:
    void SetUp() override { UnloadFvsNeMerchandizer(); }
    void TearDown() override { UnloadFvsNeMerchandizer(); }
};

TEST_F(GrowthMerchandizerTest, SpeciesTables) {
    const int firstRun[11] = {1, 6, 3, 4, 19, 8, 9, 5, 16, 12, 2};
    for (int base : {0, 11, 38, 49})
        for (int i = 0; i < 11; ++i) EXPECT_EQ(FvsNeSpeciesOfRow(base + i), firstRun[i]) << base + i;
    const int hardwoods[14] = {40, 54, 50, 52, 44, 34, 33, 49, 26, 67, 31, 27, 42, 30};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(FvsNeSpeciesOfRow(22 + i), hardwoods[i]);
    EXPECT_EQ(FvsNeSpeciesOfRow(36), 25);
    EXPECT_EQ(FvsNeSpeciesOfRow(37), 71);
    EXPECT_EQ(FvsNeSpeciesOfRow(60), 0);
    EXPECT_EQ(FvsNeSpeciesOfRow(-1), 0);

    EXPECT_EQ(FvsNeSpeciesOfRow(24), 50);
    EXPECT_EQ(FvsNeSpeciesIndex(182), 43);  // row 24 by number
    EXPECT_EQ(FvsNeSpeciesIndex(158), 1);
    EXPECT_EQ(FvsNeSpeciesIndex(193), 30);
    EXPECT_EQ(FvsNeSpeciesIndex(221), 25);  // row 36
    EXPECT_EQ(FvsNeSpeciesIndex(244), 2);   // row 59
    for (int n : {157, 194, 200, 220, 245, -1, 1158}) EXPECT_EQ(FvsNeSpeciesIndex(n), -1) << n;
}

TEST_F(GrowthMerchandizerTest, BarkTableWithoutTheModule) {
    struct Case {
        int species;
        double expected;
    };
    const Case cases[] = {
        {1, 0.878 * std::pow(10.0, 1.025)},                 // 9.3002
        {40, 9.15},                                          // fixed 8.5 percent
        {67, 9.15},
        {7, 0.889808171 * std::pow(10.0, 1.019266336)},     // no pair of its own: 9.3017
        {2, 1.5106 * std::pow(10.0, 0.8134)},
        {71, 0.892283333 * std::pow(10.0, 1.01925)},
    };
    for (const Case& c : cases) EXPECT_NEAR(FvsNeDobToDib(c.species, 10.0), c.expected, 1e-9) << c.species;
    EXPECT_NEAR(FvsNeDobToDib(1, 10.0), 9.3002, 1e-4);
    EXPECT_NEAR(FvsNeDobToDib(7, 10.0), 9.3017, 1e-4);
    EXPECT_EQ(FvsNeDobToDib(1, 0.0), 0.0);
    EXPECT_EQ(FvsNeDobToDib(1, -3.0), 0.0);
}

TEST_F(GrowthMerchandizerTest, LoadingFollowsTheConventionAndRetries) {
    EXPECT_EQ(LoadFvsNeMerchandizer(21), 1);
    EXPECT_EQ(GrowthSimMerchandizer.Module, nullptr);

    // Not found: 0, nothing bound, and the next call tries again.
    EXPECT_EQ(LoadFvsNeMerchandizerModule(kModules + "/nowhere/FVSNEMerchandizer_v3_x64.dll"), 0);
    EXPECT_EQ(GrowthSimMerchandizer.Module, nullptr);
    EXPECT_EQ(LoadFvsNeMerchandizerModule(kModules + "/fvs_empty/FVSNEMerchandizer_v3_x64.dll"), 0);
    EXPECT_EQ(GrowthSimMerchandizer.Module, nullptr);

    // Found by name in the program's plug-in folder.
    EXPECT_EQ(LoadFvsNeMerchandizer(22), 1);
    ASSERT_NE(GrowthSimMerchandizer.Module, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.MerchandizeTree_v3, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.calcWeiskittelHeight, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.calcWeiskittelDOB, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.calcWeiskittelDIB, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.calcDiameter, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.DOBtoDIB, nullptr);
    // Bound for good: a later call with another convention changes nothing.
    void* module = GrowthSimMerchandizer.Module;
    EXPECT_EQ(LoadFvsNeMerchandizer(22), 1);
    EXPECT_EQ(LoadFvsNeMerchandizer(3), 1);
    EXPECT_EQ(GrowthSimMerchandizer.Module, module);

    UnloadFvsNeMerchandizer();
    EXPECT_EQ(GrowthSimMerchandizer.Module, nullptr);
    EXPECT_EQ(GrowthSimMerchandizer.DOBtoDIB, nullptr);
    UnloadFvsNeMerchandizer();  // nothing bound: nothing to do
}

// A compilation under special convention 22 binds the merchandizer, whose
// height model then predicts the missing height of a metric profile tree:
// the stand-in answers the dbh in centimetres as metres, 25.4 m for a
// 10-inch tree, 83.33 ft. Another convention binds nothing and the group's
// default model gives 100 x exp(-4 / 10) = 67.03 ft.
TEST_F(GrowthMerchandizerTest, ACompilationUnderConventionTwentyTwoBindsTheModule) {
    const struct {
        unsigned char convention;
        bool bound;
        double height;
    } cases[] = {{21, false, 100.0 * std::exp(-0.4)}, {22, true, 25.4 * 3.2808399}};
    for (const auto& k : cases) {
        UnloadFvsNeMerchandizer();
        qvtest::InstanceFolders folders("Z_fvs_");
        auto doc = std::make_unique<CQuorvelDoc>();
        ASSERT_TRUE(qvtest::OneTreeDocument(*doc, 158, 0, 10.0f, 0.0f, 80.0f));
        doc->SpecialConvention = k.convention;
        auto calc = std::make_unique<CCruiseCalc>();
        qvtest::CompileOnePlot(*doc, *calc);
        EXPECT_EQ(GrowthSimMerchandizer.Module != nullptr, k.bound) << int(k.convention);
        EXPECT_NEAR(calc->MerchHeight, k.height, 1e-3) << int(k.convention);
    }
}

TEST_F(GrowthMerchandizerTest, BoundModuleAnswersBarkConversion) {
    ASSERT_EQ(LoadFvsNeMerchandizer(22), 1);
    for (int species : {1, 40, 7}) EXPECT_EQ(FvsNeDobToDib(species, 10.0), 1000.0 * species + 10.0);
}

TEST_F(GrowthMerchandizerTest, ModuleProfileArgumentsAndUnits) {
    ASSERT_EQ(LoadFvsNeMerchandizer(22), 1);
    auto lastCall = reinterpret_cast<void (*)(double*)>(GetModuleEntry(GrowthSimMerchandizer.Module, "FvsTestLastCall"));
    ASSERT_NE(lastCall, nullptr);

    CCruiseCalc calc;
    calc.SpecialConvention = 22;
    calc.Dbh = 10.0f;
    calc.TotalHeight = 60.0f;
    // The module answers with the dbh in centimetres: back in inches.
    EXPECT_NEAR(calc.MetricVariableExponentDob(24, 20.0f), 10.0f, 1e-4f);
    double args[8];
    lastCall(args);
    EXPECT_EQ(args[0], 50);  // species of row 24
    EXPECT_EQ(args[1], -1);
    EXPECT_NEAR(args[2], 25.400000025908, 1e-9);
    EXPECT_NEAR(args[3], 60.0 * 0.304799999536704, 1e-9);
    EXPECT_EQ(args[4], 0.0);
    EXPECT_EQ(args[5], 0.0);
    EXPECT_NEAR(args[6], 20.0 * 0.304799999536704, 1e-9);

    EXPECT_NEAR(calc.MetricVariableExponentDib(0, 30.0f), 5.0f, 1e-4f);
    lastCall(args);
    EXPECT_EQ(args[0], 1);
    EXPECT_NEAR(args[6], 30.0 * 0.304799999536704, 1e-9);

    // The inside-bark dbh of convention 22 asks the module for both sides.
    EXPECT_NEAR(calc.MetricVariableExponentDbhib(3), 5.0f, 1e-4f);
    EXPECT_EQ(calc.TotalHeight, 60.0f);

    // Without the convention the coefficient tables answer.
    calc.SpecialConvention = 0;
    EXPECT_GT(std::fabs(calc.MetricVariableExponentDob(24, 20.0f) - 10.0f), 0.01f);
}

TEST_F(GrowthMerchandizerTest, ModuleWithoutDiameterEntriesFallsBackToTheEquation) {
    CCruiseCalc calc;
    calc.Dbh = 12.0f;
    calc.TotalHeight = 70.0f;
    const float ob = calc.MetricVariableExponentDob(8, 25.0f), ib = calc.MetricVariableExponentDib(8, 25.0f);
    ASSERT_EQ(LoadFvsNeMerchandizerModule(kModules + "/fvs_partial/FVSNEMerchandizer_v3_x64.dll"), 1);
    EXPECT_EQ(GrowthSimMerchandizer.calcWeiskittelDOB, nullptr);
    EXPECT_NE(GrowthSimMerchandizer.DOBtoDIB, nullptr);
    calc.SpecialConvention = 22;
    EXPECT_EQ(calc.MetricVariableExponentDob(8, 25.0f), ob);
    EXPECT_EQ(calc.MetricVariableExponentDib(8, 25.0f), ib);
    EXPECT_EQ(FvsNeDobToDib(5, 2.0), 5002.0);
}

}  // namespace
