// Product category, stump height, quick-grade pattern, sawlog product class
// and weight factors of the current tree.
#include "engine/merchandizing/ProductClass.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/BitFields.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"

namespace {

struct ProductFixture : ::testing::Test {
    std::unique_ptr<CCruiseCalc> owner = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *owner;
};

TEST_F(ProductFixture, DefaultCategorySkipsDisabledProducts) {
    const int enabled[4] = {1, 1, 0, 1};
    std::copy(enabled, enabled + 4, c.ProductEnabled);
    struct Case { float dbh; int category; };
    for (const Case k : {Case{12, 2}, Case{15, 4}, Case{4.9f, 0}, Case{5, 1}, Case{11, 2}}) {
        c.Dbh = k.dbh;
        EXPECT_EQ(c.DefaultProductCategory(5, 9, 11, 15), k.category) << k.dbh;
    }
    // A flag of 2 is not "enabled" for the default category...
    c.ProductEnabled[3] = 2;
    c.Dbh = 15;
    EXPECT_EQ(c.DefaultProductCategory(5, 9, 11, 15), 2);
    // ...but IsProductDisabled only asks for 0.
    EXPECT_EQ(c.IsProductDisabled(4), 0);
    EXPECT_EQ(c.IsProductDisabled(3), 1);
    EXPECT_EQ(c.IsProductDisabled(5), 0);
    EXPECT_EQ(c.IsProductDisabled(0), 1);
    EXPECT_EQ(c.IsProductDisabled(6), 1);
}

TEST_F(ProductFixture, CategoryInEffect) {
    for (int k = 0; k < 4; ++k) c.ProductEnabled[k] = 1;
    const float thresholds[4] = {5, 9, 11, 15};
    std::copy(thresholds, thresholds + 4, c.ProductThresholdDbh);
    c.Dbh = 4;  // default 0
    EXPECT_EQ(c.AssignProductCategory(3, 0), 0);
    c.Dbh = 6;  // default 1: the recorded category stands
    EXPECT_EQ(c.AssignProductCategory(3, 0), 3);
    EXPECT_EQ(c.AssignProductCategory(3, 1), 1);
    c.Dbh = 16;  // default 4
    c.PulpwoodOnly = 1;
    EXPECT_EQ(c.AssignProductCategory(0, 0), 1);
    EXPECT_EQ(c.AssignProductCategory(0, 1), 4);
    EXPECT_EQ(c.AssignProductCategory(5, 1), 5);
    c.TreeStatusCode = 9;
    c.AssignProductCategory(0, 0);
    EXPECT_EQ(c.TreeStatusCode, 0);
}

// A custom procedure module that moves every tree to category 2 with new
// tops and status 7.
int FakeProcedureId(int, int, const char*, const char*) { return 9; }
float g_seenDbh = 0;
int FakeProcedure(int mode, int, void* request, void* reply) {
    auto* req = static_cast<CustomProcedureTreeRequest*>(request);
    g_seenDbh = req->Dbh;
    auto* rep = static_cast<CustomProcedureTreeReply*>(reply);
    if (mode != 0) return 0;
    rep->StatusCode = 7;
    rep->ProductCategory = 2;
    rep->HeightRecordTop = 6.5f;
    for (int k = 0; k < 4; ++k) {
        rep->ProductEnabled[k] = 1;
        rep->ProductThresholdDbh[k] = 5.0f + k;
        rep->ProductTops[k] = 4.0f + 2.0f * k;  // pulpwood 4, small 6, medium 8, large 10
        rep->ProductPulpwoodTop[k] = 3.6f;
    }
    return 1;
}

TEST_F(ProductFixture, CustomProcedureReplacesCategoryAndSettingsUnderConventionNine) {
    c.SpecialConvention = 9;
    c.CustomProcedureIdEntry = FakeProcedureId;
    c.CustomProcedureEntry = FakeProcedure;
    c.ProductEnabled[3] = 1;
    c.ProductThresholdDbh[3] = 10;
    c.ProductTopDiameter[0] = 12;  // large first
    c.ProductNominalLogLength[2] = 16;  // small sawlog
    c.Dbh = 20;
    c.ProductCategory = 0;
    EXPECT_EQ(c.AssignProductCategory(0, 1), 2);
    EXPECT_EQ(g_seenDbh, 20.0f);
    EXPECT_EQ(c.TreeStatusCode, 7);
    EXPECT_EQ(c.HeightRecordTop, 6.5f);
    EXPECT_EQ(c.ProductTopDiameter[0], 10.0f);  // large sawlog top, stored large first
    EXPECT_EQ(c.ProductTopDiameter[3], 4.0f);
    EXPECT_EQ(c.RoundedProductTop[1], 6);
    // SetProductLimits ran for category 2 with the new tops, then the
    // category was put back.
    EXPECT_EQ(c.SawlogTop, 6.0f);
    EXPECT_EQ(c.NominalLogLength, 16.0f);
    EXPECT_EQ(c.ProductCategory, 0);
    // Another convention, or a recorded category, leaves the module alone.
    c.TreeStatusCode = 0;
    g_seenDbh = 0;
    c.SpecialConvention = 0;
    c.AssignProductCategory(0, 1);
    EXPECT_EQ(g_seenDbh, 0.0f);
    c.SpecialConvention = 15;
    c.AssignProductCategory(3, 1);
    EXPECT_EQ(g_seenDbh, 0.0f);
}

TEST_F(ProductFixture, StumpHeightByCategory) {
    c.ProductEnabled[1] = 1;
    c.ProductThresholdDbh[1] = 9;
    c.Dbh = 12;
    c.ProductCategory = 0;
    c.ProductStumpHeights[1] = 1200;
    EXPECT_EQ(c.TreeStumpHeight(), 999.5f);
    c.ProductStumpHeights[1] = 1.2f;
    EXPECT_EQ(c.TreeStumpHeight(), 1.2f);
    c.StumpHeight = 0.8f;  // recorded wins
    EXPECT_EQ(c.TreeStumpHeight(), 0.8f);
    EXPECT_EQ(c.ProductStumpHeight, 1.2f);
    c.StumpHeight = 0;
    c.Dbh = 3;  // no category
    EXPECT_EQ(c.TreeStumpHeight(), 0.5f);
}

TEST_F(ProductFixture, SawlogProductClass) {
    const unsigned char redirect[3] = {0, 6, 5};
    std::copy(redirect, redirect + 3, c.SawlogProductRedirector);
    struct Case { int category; int cls; };
    for (const Case k : {Case{2, 1}, Case{3, 4}, Case{4, 3}, Case{1, 1}, Case{5, 1}, Case{0, 1}}) {
        c.ProductCategory = k.category;
        EXPECT_EQ(c.SawlogProductClass(k.category, 0), k.cls) << k.category;
    }
    // Stored 1, 2 or 3 are not product names: class 1.
    c.ProductCategory = 2;
    for (unsigned char r : {1, 2, 3}) {
        c.SawlogProductRedirector[0] = r;
        EXPECT_EQ(c.SawlogProductClass(2, 0), 1);
    }
    // Convention 7 follows the group.
    c.SpecialConvention = 7;
    struct GroupCase { int group, category, cls; };
    for (const GroupCase k : {GroupCase{10, 2, 6}, GroupCase{14, 4, 2}, GroupCase{2, 2, 1}, GroupCase{2, 3, 1},
                              GroupCase{2, 4, 1}, GroupCase{0, 3, 5}, GroupCase{5, 3, 3}, GroupCase{1, 1, 1}}) {
        c.ProductCategory = k.category;
        EXPECT_EQ(c.SawlogProductClass(k.category, k.group), k.cls) << k.group << "/" << k.category;
    }
}

TEST_F(ProductFixture, WeightFactors) {
    float cubic = 0, cord = 0;
    // Document defaults.
    for (int k = 0; k <= 5; ++k) {
        EXPECT_EQ(c.GetProductWeightFactors(k, cubic, cord), 0);
        EXPECT_EQ(cubic, 58.5f);
        EXPECT_EQ(cord, 5450.0f);
    }
    c.ProductWeightPerCubicUnit[0] = 60;
    c.ProductWeightPerCord[0] = 5000;
    c.ProductWeightIsInsideBark[0] = 1;
    c.ProductWeightPerCubicUnit[2] = 62;
    for (int k : {0, 1, 5, -3}) {
        EXPECT_EQ(c.GetProductWeightFactors(k, cubic, cord), 1) << k;
        EXPECT_EQ(cubic, 60.0f);
        EXPECT_EQ(cord, 5000.0f);
    }
    EXPECT_EQ(c.GetProductWeightFactors(3, cubic, cord), 0);
    EXPECT_EQ(cubic, 62.0f);
}

// A segment string with the given stopper, broken top, stump and segments.
std::string Pattern(int stopper, float broken, float stump, std::initializer_list<std::pair<int, float>> segs,
                    int state = 1) {
    std::string s(kSegmentStringLength, '\0');
    s[0] = static_cast<char>(state);
    s[1] = static_cast<char>(stopper);
    PackFloatIntoString(2, broken, s);
    PackFloatIntoString(10, stump, s);
    int i = 0;
    for (auto [code, len] : segs) {
        const int at = static_cast<int>(kSegmentStart + kSegmentBytes * static_cast<std::size_t>(i++));
        s[static_cast<std::size_t>(at)] = static_cast<char>(code);
        PackFloatIntoString(at + 1, len, s);
    }
    return s;
}

TEST_F(ProductFixture, QuickGradePattern) {
    c.StumpHeightUsed = 1.0f;
    c.HeightRecordTop = 4.0f;
    c.PulpwoodTop = 4.5f;
    c.SawlogTop = 8.0f;
    c.MerchTop = 5.5f;
    float hm, top, stump;
    // No pattern, an unused one, and one of empty segments.
    c.CurrentSegmentString.clear();
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), -1);
    EXPECT_EQ(top, 9999.9f);
    c.CurrentSegmentString = Pattern(1, 0, 0, {{0, 16}}, 0);
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), -1);
    c.CurrentSegmentString = Pattern(1, 0, 0, {{0, 0}, {1, 0}});
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), -2);
    // "SW" with two segments; the sort code above bit 9 is not length.
    c.CurrentSegmentString = Pattern(1, 0, 0, {{0, 16.0f + 3 * 1024}, {4, 16}});
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), 1);
    EXPECT_FLOAT_EQ(hm, 33.0f);
    EXPECT_EQ(top, 8.0f);
    EXPECT_EQ(stump, 1.0f);
    // "BR" with a broken top of 6.7: top 6; a pattern stump replaces the tree's.
    c.CurrentSegmentString = Pattern(3, 6.7f, 1.5f, {{0, 16}});
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), 3);
    EXPECT_EQ(top, 6.0f);
    EXPECT_EQ(c.StumpHeightUsed, 1.5f);
    EXPECT_FLOAT_EQ(hm, 17.5f);
    // "BR" without a diameter becomes "HM".
    c.StumpHeightUsed = 1.0f;
    c.CurrentSegmentString = Pattern(3, 0, 0, {{0, 16}});
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), 2);
    EXPECT_EQ(top, 4.0f);
    // A recorded merchantable height above the pattern's wins with "PW".
    c.MerchHeight = 60;
    c.CurrentSegmentString = Pattern(0, 0, 0, {{1, 47}});
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), 2);
    EXPECT_EQ(hm, 60.0f);
    EXPECT_EQ(top, 5.5f);
    c.MerchHeight = 0;
    // Plot convention 17: a 9-ft segment of grade code 4 counts 8.583 ft.
    c.PlotSpecialConvention = 17;
    c.CurrentSegmentString = Pattern(1, 0, 0, {{4, 9}});
    c.ReadQuickGradePattern(hm, top, stump);
    EXPECT_NEAR(hm, 1.0f + 8.583f, 1e-4);
    // Convention 4: any kind with a broken-top diameter becomes "HM".
    c.PlotSpecialConvention = 0;
    c.SpecialConvention = 4;
    c.CurrentSegmentString = Pattern(1, 7.2f, 0, {{0, 16}});
    EXPECT_EQ(c.ReadQuickGradePattern(hm, top, stump), 2);
    EXPECT_EQ(top, 4.0f);
}

}  // namespace
