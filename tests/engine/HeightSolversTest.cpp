// Height solvers, on stems whose answers are known in closed form.
#include "engine/merchandizing/HeightSolvers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "engine/CruiseCalc.h"
#include "tests/engine/StemTestSupport.h"

namespace {

using qvtest::ConeStem;
using qvtest::LinearTaperStem;

// A cone of dbh 16 whose tip is the tree's total height: dob(h) =
// 16 (T - h) / (T - 4.5).
struct ConeTree : ::testing::Test {
    std::unique_ptr<CCruiseCalc> owner = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *owner;
    ConeStem stem{c};
    void SetUp() override {
        c.StemOverride = &stem;
        c.Dbh = 16.0f;
        c.TotalHeight = 50.0f;
        c.ProfileEquationNumber = 0;
    }
};

TEST(HeightBisection, SixEvaluationsBetweenTenAndSeventyFour) {
    auto c = std::make_unique<CCruiseCalc>();
    LinearTaperStem stem(20.0f, 0.25f, 1.0f);  // dob 11 at 40 ft
    c->StemOverride = &stem;
    EXPECT_FLOAT_EQ(c->BisectHeightToDiameter(11.0f, 10.0f, 74.0f), 40.5f);
    EXPECT_EQ(stem.calls, 6);
    EXPECT_NEAR(c->FindHeightOfDiameterByBisection(11.0f, 10.0f, 74.0f), 40.0f, 0.1f);
    // Outside the bounds the result stays near the nearer bound.
    const float low = c->BisectHeightToDiameter(30.0f, 10.0f, 74.0f);
    EXPECT_GT(low, 10.0f);
    EXPECT_LE(low, 10.5f);
    const float high = c->BisectHeightToDiameter(1.0f, 10.0f, 74.0f);
    EXPECT_LT(high, 74.0f);
    EXPECT_GE(high, 73.5f);
    // NaN bounds end at once instead of looping.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    (void)c->BisectHeightToDiameter(11.0f, nan, 74.0f);
}

TEST(HeightBisection, TypeThreeProfilesUseTheFinerTolerance) {
    auto c = std::make_unique<CCruiseCalc>();
    LinearTaperStem stem(20.0f, 0.25f, 1.0f);
    c->StemOverride = &stem;
    c->ProfileEquationNumber = 11;  // catalogue type 3
    c->HeightToTopDiameter(11.0f, 10.0f, 74.0f);
    EXPECT_EQ(stem.calls, 9);  // w 32 .. 0.125
    stem.calls = 0;
    c->ProfileEquationNumber = 0;
    c->HeightToTopDiameter(11.0f, 10.0f, 74.0f);
    EXPECT_EQ(stem.calls, 6);
    stem.calls = 0;
    c->ProfileEquationNumber = 2005;  // not a profile: the coarse one
    c->HeightToTopDiameter(11.0f, 10.0f, 74.0f);
    EXPECT_EQ(stem.calls, 6);
}

TEST_F(ConeTree, TotalHeightForATopDiameter) {
    // 8 in at 40 ft: T - 40 = (T - 4.5) / 2, T = 75.5.
    EXPECT_NEAR(c.SolveTotalHeight(8.0f, 40.0f), 75.5f, 0.5f);
    EXPECT_EQ(c.TotalHeight, 50.0f);  // restored
    EXPECT_EQ(c.ErrorEntryCount, 0);
    EXPECT_TRUE(c.LastErrorText.empty());
    // Heights measured above a 1-ft stump: 30 ft is solved as 31 ft.
    c.MerchHeightsAboveStump = 1;
    c.StumpHeightUsed = 1.0f;
    EXPECT_NEAR(c.SolveTotalHeight(8.0f, 30.0f), 57.5f, 0.5f);
}

TEST_F(ConeTree, UnreachableTopIsLoweredHalfAnInchAtATime) {
    // Thicker than the dbh at 40 ft is never reached; the top comes down to
    // what the tallest trial (about 15 in) gives, with no message.
    const float h = c.SolveTotalHeight(18.0f, 40.0f);
    EXPECT_GT(h, 300.0f);
    EXPECT_TRUE(c.LastErrorText.empty());
}

TEST_F(ConeTree, FailuresReportAndReturnZero) {
    for (float m : {0.0f, -5.0f, 1e-6f}) {
        c.LastErrorText.clear();
        EXPECT_EQ(c.SolveTotalHeight(8.0f, m), 0.0f) << m;
        EXPECT_EQ(c.LastErrorText.rfind("Could not calculate a total ht. Check Dbh, Hm, Hs, Hp, and Tm for logic", 0), 0u)
            << m;
        EXPECT_EQ(c.TotalHeight, 50.0f);
    }
    EXPECT_EQ(TotalHeightScanCeiling(16.0f), 608.0f);
    EXPECT_EQ(TotalHeightScanCeiling(7.0f), 602.0f);
}

TEST_F(ConeTree, TotalHeightFromFormClass) {
    // Form class 80 at 17.3 ft: (T - 17.3) / (T - 4.5) = 0.8, T = 68.5.
    c.ProductCategory = 2;
    c.SawlogTop = 6.0f;
    c.MerchHeight = 40.0f;
    const float t = c.SolveTotalHeightFromFormClass(80.0f, 17.3f, 40.0f);
    EXPECT_NEAR(t, 68.5f, 0.5f);
    EXPECT_EQ(c.TotalHeight, t);  // left at the result
    // A 9-in sawlog top at 40 ft needs T >= 85.6: the form class is raised.
    c.SawlogTop = 9.0f;
    const float raised = c.SolveTotalHeightFromFormClass(80.0f, 17.3f, 40.0f);
    EXPECT_GT(raised, 84.5f);
    EXPECT_LT(raised, 90.0f);
    EXPECT_TRUE(c.LastErrorText.empty());
    // Form class 100 is never reached by a cone: the ceiling and a message.
    EXPECT_EQ(c.SolveTotalHeightFromFormClass(100.0f, 17.3f, 40.0f), 600.0f);
    EXPECT_EQ(c.TotalHeight, 600.0f);
    EXPECT_EQ(c.LastErrorText.rfind("Could not calculate a total ht for the FC. Check Dbh, Hm, and FC for logic", 0), 0u);
    // The profile-height twin writes no message.
    c.LastErrorText.clear();
    c.SolveProfileHeightFromFormClass(100.0f, 17.3f, 40.0f);
    EXPECT_TRUE(c.LastErrorText.empty());
}

TEST_F(ConeTree, BoundedTotalHeight) {
    EXPECT_EQ(c.SolveBoundedTotalHeight(8.0f, 7.5f), 7.5f);
    EXPECT_EQ(c.SolveBoundedTotalHeight(8.0f, 112.0f), 112.0f);
    // Already thick enough at the current total height.
    EXPECT_EQ(c.SolveBoundedTotalHeight(5.0f, 30.0f), 30.0f);
    // 8 in at 30 ft: T = 55.5.
    EXPECT_NEAR(c.SolveBoundedTotalHeight(8.0f, 30.0f), 55.5f, 0.5f);
    EXPECT_EQ(c.TotalHeight, 50.0f);
    // Not reached even at 112 ft.
    EXPECT_EQ(c.SolveBoundedTotalHeight(15.5f, 30.0f), 112.0f);
    EXPECT_EQ(c.TotalHeight, 50.0f);
    // A height one float step below 112, thin enough only at 112: a fifth
    // of the way is too small to move the trial height, and the scan still
    // ends, at 112.
    const float h = std::nextafter(112.0f, 0.0f);
    const float top = 0.5f * 16.0f * (112.0f - h) / 107.5f;
    EXPECT_EQ(c.SolveBoundedTotalHeight(top, h), 112.0f);
    EXPECT_EQ(c.TotalHeight, 50.0f);
}

}  // namespace
