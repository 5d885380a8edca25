#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/ExpansionFactors.h"

namespace {

class ExpansionFactors : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->TreeCount = 1;
        MeasurementSystem = 0;
    }
    void TearDown() override { MeasurementSystem = 0; }
    std::unique_ptr<CCruiseCalc> calc;
};

TEST_F(ExpansionFactors, FixedPlotAndPointByHand)
{
    CCruiseCalc& c = *calc;
    c.PlotKind = 0;
    c.PlotSize = 0.2;
    c.Dbh = 10.0f;
    EXPECT_DOUBLE_EQ(c.TreeExpansionFactor(2, 0), 5.0);
    c.PlotSize = 0.1;
    c.TreeCount = 3;
    EXPECT_DOUBLE_EQ(c.TreeExpansionFactor(2, 0), 30.0);
    EXPECT_DOUBLE_EQ(c.ExpansionFactor, 30.0);

    // Point: BAF / (0.005454154 d^2) per tree.
    c.TreeCount = 1;
    c.PlotKind = 1;
    c.PlotSize = 10.0;
    EXPECT_NEAR(c.TreeExpansionFactor(2, 0), 18.3346494, 1e-6);
    EXPECT_NEAR(c.TreeExpansionFactor(2, 0), 10.0 / (0.005454154 * 100.0), 1e-4);
    EXPECT_EQ(c.ErrorEntryCount, 0);
}

TEST_F(ExpansionFactors, PointTreeWithoutDbhStandsForNoTreesAndIsLogged)
{
    CCruiseCalc& c = *calc;
    c.PlotKind = 1;
    c.PlotSize = 10.0;
    for (float dbh : {0.0f, -2.0f}) {
        c.Dbh = dbh;
        c.ErrorEntryCount = 0;
        EXPECT_EQ(c.TreeExpansionFactor(2, 0), 0.0) << dbh;
        EXPECT_EQ(c.ErrorEntryCount, 1);
        EXPECT_NE(c.LastErrorText.find("expansion factor set to 0"), std::string::npos);
    }
    // The sub-merchantable point plot and the pulpwood point plot alike.
    c.ErrorEntryCount = 0;
    c.SubMerchPlotSize = 5.0;
    EXPECT_EQ(c.TreeExpansionFactor(0, 1), 0.0);
    c.PulpwoodPlotKind = 1;
    c.PulpwoodPlotSize = 5.0;
    EXPECT_EQ(c.TreeExpansionFactor(1, 0), 0.0);
    EXPECT_EQ(c.ErrorEntryCount, 2);
}

TEST_F(ExpansionFactors, SubMerchantablePlotIsAnAreaUpToOneThird)
{
    CCruiseCalc& c = *calc;
    c.Dbh = 10.0f;
    c.SubMerchPlotSize = 0.33333333333;
    EXPECT_NEAR(c.TreeExpansionFactor(0, 1), 3.0, 1e-9);
    c.SubMerchPlotSize = 0.34;  // a basal-area factor
    EXPECT_NEAR(c.TreeExpansionFactor(0, 1), 0.34 * 183.346494 / 100.0, 1e-9);
}

TEST_F(ExpansionFactors, PulpwoodPlotServesCategoryOneOnly)
{
    CCruiseCalc& c = *calc;
    c.Dbh = 8.0f;
    c.PlotKind = 0;
    c.PlotSize = 0.2;
    c.PulpwoodPlotKind = 0;
    c.PulpwoodPlotSize = 0.05;
    EXPECT_DOUBLE_EQ(c.TreeExpansionFactor(1, 0), 20.0);
    EXPECT_DOUBLE_EQ(c.TreeExpansionFactor(2, 0), 5.0);
    c.PulpwoodPlotKind = 2;  // none: the main plot
    EXPECT_DOUBLE_EQ(c.TreeExpansionFactor(1, 0), 5.0);
}

TEST_F(ExpansionFactors, ProjectionKeepsTheRecordedDbhForPoints)
{
    CCruiseCalc& c = *calc;
    c.PlotKind = 1;
    c.PlotSize = 10.0;
    c.ProjectionRun = 1;
    c.MeasuredDbh = 10.0f;
    c.Dbh = 14.0f;
    EXPECT_NEAR(c.TreeExpansionFactor(2, 0), 18.3346494, 1e-6);
    // The slot operations take the pass dbh when asked to.
    c.PlotSizeMode = 3;
    c.ClassPlotKind[3] = 1;
    c.ClassPlotSize[3] = 10.0;
    EXPECT_NEAR(c.ExpansionFactorByProductSlot(3, 1), 10.0 * 183.346494 / 196.0, 1e-9);
    EXPECT_NEAR(c.ExpansionFactorByProductSlot(3, 0), 18.3346494, 1e-6);
}

TEST_F(ExpansionFactors, SlotsByProductAndByDbh)
{
    CCruiseCalc& c = *calc;
    for (int i = 0; i < 8; ++i)
        c.ClassPlotSize[i] = 1.0 / (i + 1);  // slot i: i + 1 trees per acre
    c.Dbh = 12.0f;
    c.PlotSizeMode = 3;
    const struct { int category, subMerch; double expected; } byProduct[] = {
        {0, 0, 2.0}, {0, 1, 2.0}, {1, 0, 3.0}, {2, 1, 2.0}, {3, 0, 5.0}, {4, 0, 6.0}, {5, 0, 7.0},
    };
    for (const auto& k : byProduct)
        EXPECT_NEAR(c.TreeExpansionFactor(k.category, k.subMerch), k.expected, 1e-12) << k.category;
    // Slot numbers outside the six used ones fall to slot 3.
    EXPECT_NEAR(c.ExpansionFactorByProductSlot(7, 0), 4.0, 1e-12);
    EXPECT_NEAR(c.ExpansionFactorByProductSlot(-1, 0), 4.0, 1e-12);

    c.PlotSizeMode = 2;
    const float limits[7] = {5, 10, 15, 20, 25, 30, 35};
    std::copy(std::begin(limits), std::end(limits), c.ClassPlotDbhLimit);
    const struct { float dbh; double expected; } byDbh[] = {{4.9f, 1.0}, {9.99f, 2.0}, {10.0f, 3.0}, {34.9f, 7.0}, {35.0f, 8.0}};
    for (const auto& k : byDbh) {
        c.Dbh = k.dbh;
        EXPECT_NEAR(c.TreeExpansionFactor(2, 0), k.expected, 1e-12) << k.dbh;
    }
}

TEST_F(ExpansionFactors, ZeroAreaGivesZeroNotInfinity)
{
    CCruiseCalc& c = *calc;
    c.PlotKind = 0;
    c.PlotSize = 0.0;
    c.Dbh = 10.0f;
    EXPECT_EQ(c.TreeExpansionFactor(2, 0), 0.0);
    EXPECT_EQ(c.ErrorEntryCount, 1);
}

struct ClassCase {
    float dbh;
    int width;
    unsigned short oddForEven;
    unsigned char advance;
    int metric;
    int expectedIndex;
};

TEST_F(ExpansionFactors, DbhClassTable)
{
    const ClassCase cases[] = {
        {12.0f, 2, 1, 0, 0, 12},   // 2 ceil(5.99) + 1 = 13
        {12.0f, 2, 0, 0, 0, 11},   // 2 floor(6.49) = 12
        {0.3f, 1, 0, 0, 0, 0},     // below the width: class 1
        {11.95f, 1, 0, 9, 0, 12},  // +0.6: floor(13.04) = 13
        {11.95f, 1, 0, 0, 0, 11},  // floor(12.44) = 12
        {10.0f, 1, 0, 0, 1, 24},   // 25.4 cm
        {80.0f, 1, 0, 0, 0, 49},   // capped at the limit
        {80.0f, 2, 1, 0, 0, 48},   // above L with m = L: class m - w + 1 = 49
        {0.0f, 2, 1, 0, 0, 2},     // below w + 1: class 3
    };
    for (const auto& k : cases) {
        CCruiseCalc& c = *calc;
        c.Dbh = k.dbh;
        c.OddClassesForEvenWidth = k.oddForEven;
        c.DbhClassAdvanceCode = k.advance;
        c.Settings.MeasurementSystem = k.metric;
        c.DbhClassLimit = 50;
        EXPECT_EQ(c.DbhClass(k.width), k.expectedIndex) << k.dbh << " w" << k.width;
    }
    calc->Settings.MeasurementSystem = 0;
    // The document's width when none is given, and the run's range.
    CCruiseCalc& c = *calc;
    c.DbhClassWidthIndex = 1;
    c.OddClassesForEvenWidth = 0;
    c.DbhClassAdvanceCode = 0;
    c.Dbh = 12.0f;
    EXPECT_EQ(c.DbhClass(0), 11);
    EXPECT_EQ(c.MinDbhClassSeen, 0);
    EXPECT_EQ(c.MaxDbhClassSeen, 49);
}

TEST_F(ExpansionFactors, NonFiniteDbhIsClassedAsZero)
{
    CCruiseCalc& c = *calc;
    c.Dbh = std::numeric_limits<float>::quiet_NaN();
    EXPECT_EQ(c.DbhClass(1), 0);
    c.Dbh = std::numeric_limits<float>::infinity();
    EXPECT_EQ(c.DbhClass(1), 0);
    EXPECT_EQ(ComputeClassIndex(false, 0, 25, 1, 0, std::numeric_limits<double>::quiet_NaN()), 0);
}

TEST(ComputeClassIndexTest, ValuesAndModes)
{
    EXPECT_EQ(ComputeClassIndex(false, -99, 25, 1, 0, 0.4), 0);
    EXPECT_EQ(ComputeClassIndex(false, 0, 25, 1, 0, 0.4), 0);
    EXPECT_EQ(ComputeClassIndex(false, -99, 25, 1, 0, 3.6), 4);
    EXPECT_EQ(ComputeClassIndex(false, 0, 25, 1, 0, 3.6), 3);
    EXPECT_EQ(ComputeClassIndex(false, -99, 25, 1, 0, 40.0), 25);
    EXPECT_EQ(ComputeClassIndex(false, -99, 25, 2, 0, 9.0), 8);  // 2 floor(4.99) = 8
    EXPECT_EQ(ComputeClassIndex(true, -99, 64, 2, 0, 3.6), 10);  // 9.144 cm: 2 floor(4.572 + 0.49)
    EXPECT_EQ(ComputeClassIndex(true, -99, 100, 1, 1, 10.0), 30);  // 30.48 dm
}

}  // namespace
