#include <gtest/gtest.h>

#include <memory>

#include "engine/CruiseCalc.h"
#include "engine/StumpDbh.h"

namespace {

class StumpAndProjection : public ::testing::Test {
protected:
    void SetUp() override
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->GrowthPeriod = 10;
        calc->SetDefaultGroupModels();
        calc->TreeGroup = 7;
        calc->TreeSpeciesIndex = 3;
    }
    std::unique_ptr<CCruiseCalc> calc;
    CCruiseCalc::LocalModelRow species[248]{};
    CCruiseCalc::LocalModelRow groups[200]{};
};

TEST_F(StumpAndProjection, StumpDbhFromGroupSpeciesAndLocalModels)
{
    CCruiseCalc& c = *calc;
    c.StumpDiameter = 12.0f;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 10.5f);  // 0 + 0.875 x 12

    c.SpeciesStumpDbhModel[0] = 0.5;
    c.SpeciesStumpDbhModel[1] = 0.8;
    c.SpeciesStumpDbhModel[2] = 1.0;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 10.5f);  // a fitted group ignores it
    c.StumpDbhModelState[7] = 2;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 10.1f);

    // Local tables when switched on: species row, then group row, then the species model.
    c.LocalStumpDbhModelTables = {species, 248, groups, 200};
    groups[7] = {1, 1.0, 0.5, 1.0};
    species[3] = {1, 0.0, 0.1, 2.0};
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 10.1f);  // tables not switched on
    c.StumpModelOverrides = 1;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 14.4f);  // 0.1 x 12^2
    species[3].Present = 0;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 7.0f);   // 1 + 0.5 x 12
    groups[7].Present = 0;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 10.1f);
}

TEST_F(StumpAndProjection, StumpDbhIsNeverBelowTwo)
{
    CCruiseCalc& c = *calc;
    for (float stump : {1.0f, 0.0f, -3.0f}) {
        c.StumpDiameter = stump;
        EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 2.0f) << stump;
    }
    c.StumpDbhModelState[7] = 2;
    c.SpeciesStumpDbhModel[1] = 1.0;
    c.SpeciesStumpDbhModel[2] = 0.5;  // square root of a negative stump
    c.StumpDiameter = -4.0f;
    EXPECT_FLOAT_EQ(c.PredictDbhFromStump(), 2.0f);
}

TEST_F(StumpAndProjection, SpeciesGrowthForwardAndBackward)
{
    CCruiseCalc& c = *calc;
    c.GrowthModelState[7] = 2;
    c.SpeciesGrowthModel[0] = 0.1;
    c.SpeciesGrowthModel[2] = 1.0;
    c.ProjectionYears = 10;
    c.Dbh = 12.0f;
    EXPECT_FLOAT_EQ(c.ProjectDbh(-1.0f), 13.0f);
    c.ProjectBackward = 1;
    EXPECT_FLOAT_EQ(c.ProjectDbh(-1.0f), 11.0f);
    // Negative growth is raised to 0.
    c.ProjectBackward = 0;
    c.SpeciesGrowthModel[0] = -0.1;
    EXPECT_FLOAT_EQ(c.ProjectDbh(-1.0f), 12.0f);
    // A supplied value is taken as it is, even below the dbh.
    EXPECT_FLOAT_EQ(c.ProjectDbh(9.0f), 9.0f);
}

TEST_F(StumpAndProjection, LocalGrowthRowScalesByItsPeriod)
{
    CCruiseCalc& c = *calc;
    c.GrowthModelState[7] = 2;
    c.LocalModelOverrides = 1;
    c.LocalGrowthModelTables = {species, 248, groups, 200};
    groups[7] = {1, 0.5, 0.0, 1.0, 0, 0.0f, 5};
    c.ProjectionYears = 10;
    c.Dbh = 12.0f;
    EXPECT_FLOAT_EQ(c.ProjectDbh(-1.0f), 13.0f);  // 0.5 x 10 / 5
    groups[7].Period = 0;
    EXPECT_FLOAT_EQ(c.ProjectDbh(-1.0f), 17.0f);  // 0.5 x 10
}

TEST_F(StumpAndProjection, FittedGroupGrowsTheInsideBarkDbh)
{
    CCruiseCalc& c = *calc;
    c.Dbh = 10.0f;
    c.BarkModel[7][0] = 0.2f;   // dbh = 0.2 + 1.1 dbhib
    c.BarkModel[7][1] = 1.1f;
    c.BarkModel[7][2] = -0.1f;  // dbhib = -0.1 + 0.9 dbh
    c.BarkModel[7][3] = 0.9f;
    c.GrowthModel[7][0] = 0.5f;  // growth over the projection = 0.5 + 0.1 dbhib
    c.GrowthModel[7][1] = 0.1f;
    // dbhib 8.9, growth 1.39, grown 10.29, dbh 0.2 + 11.319 = 11.519
    EXPECT_NEAR(c.ProjectDbh(-1.0f), 11.519f, 1e-4);
    c.ProjectBackward = 1;
    // grown 7.51, dbh 8.461
    EXPECT_NEAR(c.ProjectDbh(-1.0f), 8.461f, 1e-4);
    // A forward result below the recorded dbh stays at it.
    c.ProjectBackward = 0;
    c.GrowthModel[7][0] = -5.0f;
    c.GrowthModel[7][1] = 0.0f;
    EXPECT_FLOAT_EQ(c.ProjectDbh(-1.0f), 10.0f);
}

}  // namespace
