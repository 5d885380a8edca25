// Graded bucking along segment patterns, on the straight-tapered stem of the
// standard bucking tests: dib(h) = 14 - 0.2 h, dob = dib + 1, total height 75.
#include "engine/merchandizing/GradedBucking.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "tests/engine/StemTestSupport.h"

namespace {

using qvtest::LinearTaperStem;

double Dib(double h) { return 14.0 - 0.2 * h; }
double Doyle(double d, double l) { return (d - 4) * (d - 4) * l / 16; }

struct Seg {
    int code;  // grade code | defect type << 5
    float length;
    int defect = 0;
};

std::string Pattern(int stopper, float broken, float stump, std::vector<Seg> segs) {
    std::string s(kSegmentStringLength, '\0');
    s[0] = 1;
    s[1] = static_cast<char>(stopper);
    PackFloatIntoString(2, broken, s);
    PackFloatIntoString(10, stump, s);
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const std::size_t at = kSegmentStart + kSegmentBytes * i;
        s[at] = static_cast<char>(segs[i].code);
        PackFloatIntoString(static_cast<int>(at) + 1, segs[i].length, s);
        s[at + 5] = static_cast<char>(segs[i].defect);
    }
    return s;
}

enum { SW = 0, PW = 1, CULL = 2, TIP = 3, LG1 = 4, LG2 = 5 };
enum { HM = 2, BR = 3 };

struct GradedBucking : ::testing::Test {
    std::unique_ptr<CCruiseCalc> owner = std::make_unique<CCruiseCalc>();
    CCruiseCalc& c = *owner;
    LinearTaperStem stem{14.0f, 0.2f, 1.0f};

    void SetUp() override {
        c.StemOverride = &stem;
        c.Dbh = 14.1f;
        c.TotalHeight = 75.0f;
        c.ProfileEquationNumber = 0;
        for (int k = 0; k < 4; ++k) c.ProductEnabled[k] = 1;
        c.ProductCategory = 3;
        c.SawlogTop = 8.0f;
        c.PulpwoodTop = 4.0f;
        c.NominalLogLength = 16.0f;
        c.StumpHeightUsed = 1.0f;
        c.PulpwoodInTopsOptions[3] = 1;
        c.MinTopPulpwoodPiece = 8.0f;
    }
    void Buck(const std::string& pattern, int kind = 1) {
        c.CurrentSegmentString = pattern;
        c.BuckBySegmentPattern(kind, 0);
    }
};

TEST(GradedSegments, VolumeFactorAndClass) {
    EXPECT_DOUBLE_EQ(SegmentVolumeFactor(0, 20), 0.8);
    EXPECT_DOUBLE_EQ(SegmentVolumeFactor(0, 100), 0.01);
    EXPECT_DOUBLE_EQ(SegmentVolumeFactor(0, 0), 1.0);
    EXPECT_DOUBLE_EQ(SegmentVolumeFactor(2, 10), 2010.0);
    EXPECT_DOUBLE_EQ(SegmentVolumeFactor(3, 0), 1.0);
    struct Case { int g, cls; };
    for (const Case k : {Case{0, 1}, Case{1, 0}, Case{2, -1}, Case{3, -1}, Case{4, 2}, Case{13, 11}, Case{14, -1}})
        EXPECT_EQ(GradeCodeClass(k.g), k.cls) << k.g;
}

TEST_F(GradedBucking, SawSegmentWithDefectScalesBoardFeetOnly) {
    Buck(Pattern(HM, 0, 0, {{SW, 16, 20}}));
    EXPECT_EQ(c.SegmentPatternUsed, 1);
    ASSERT_EQ(c.TreeLogs.size(), 2u);
    const auto& log = c.TreeLogs[1];
    EXPECT_EQ(log.VolumeFactor, 0.8);
    EXPECT_EQ(log.Graded, 1);
    EXPECT_EQ(log.ProductClass, 1);
    EXPECT_EQ(log.SegmentNumber, 1);
    EXPECT_NEAR(log.Doyle, 0.8 * Doyle(Dib(17), 16), 1e-5);
    EXPECT_NEAR(c.TreeDoyle, 0.8 * Doyle(Dib(17), 16), 1e-5);
    // Cubic is not reduced: same as the same segment without defect.
    const double cubic = log.SawCubicOb;
    Buck(Pattern(HM, 0, 0, {{SW, 16}}));
    EXPECT_DOUBLE_EQ(c.TreeLogs[1].SawCubicOb, cubic);
    EXPECT_DOUBLE_EQ(c.TreeSawCubicOb, cubic);
    // The grade table: row 1 holds the log, row 0 counts the (empty) trim.
    EXPECT_DOUBLE_EQ(c.TreeGradeVolumes[1][0], cubic);
    EXPECT_DOUBLE_EQ(c.TreeGradeVolumes[1][2], cubic);  // weight basis outside bark
    EXPECT_NEAR(c.TreeGradeVolumes[1][5], Doyle(Dib(17), 16), 1e-5);
    EXPECT_EQ(c.TreeGradeVolumes[1][7], 1.0);
    EXPECT_EQ(c.TreeGradeVolumes[1][8], 16.0);
    EXPECT_NEAR(c.TreeGradeVolumes[1][9], Dib(17), 1e-5);
    EXPECT_EQ(c.TreeGradeVolumes[0][7], 1.0);
    EXPECT_EQ(c.BuckedSawlogHeight, 17.0f);
    EXPECT_EQ(c.BuckedMerchHeight, 17.0f);
    // Stopper HM: no top piece, the topwood to the tip is in the total.
    EXPECT_GT(c.TreeTotalCubicOb, cubic);
    EXPECT_EQ(c.TreePulpCubicOb, 0.0);
}

TEST_F(GradedBucking, CullAndTipSegments) {
    Buck(Pattern(HM, 0, 0, {{SW, 16}, {CULL, 8}, {TIP, 4}}));
    ASSERT_EQ(c.TreeLogs.size(), 4u);
    const auto& cull = c.TreeLogs[2];
    EXPECT_EQ(cull.ProductClass, 100);
    EXPECT_EQ(cull.VolumeFactor, -1.0);
    EXPECT_EQ(cull.SegmentNumber, 2);
    EXPECT_GT(cull.PulpCubicOb, 0.0);
    EXPECT_DOUBLE_EQ(c.TreeGradeVolumes[12][0], cull.PulpCubicOb);
    EXPECT_EQ(c.TreePulpCubicOb, 0.0);
    EXPECT_EQ(c.TreePulpLength, 8.0);
    const auto& tip = c.TreeLogs[3];
    EXPECT_EQ(tip.ProductClass, 101);
    EXPECT_DOUBLE_EQ(c.TreeGradeVolumes[13][0], tip.PulpCubicOb);
    // The cull moves every bucked height, the tip only the merchantable one.
    EXPECT_EQ(c.BuckedSawlogHeight, 25.0f);
    EXPECT_EQ(c.BuckedPulpwoodHeight, 25.0f);
    EXPECT_EQ(c.BuckedMerchHeight, 29.0f);
    // Everything from the stump to the tip is in the total.
    EXPECT_GT(c.TreeTotalCubicOb, c.TreeSawCubicOb + cull.PulpCubicOb + tip.PulpCubicOb);
}

// Under special convention 28 a piece's category carries its segment's
// defect type (x 256), but only with a defect percent: a type without a
// percent is a sound segment, in the category as in the volume factor.
TEST_F(GradedBucking, ConventionTwentyEightCodesTheDefectTypeOnlyWithAPercent) {
    c.SpecialConvention = 28;
    c.MeasurementTopOut = 8.0f;
    c.FormClass = 80.0f;
    const struct {
        int defect;
        int category;
        double factor;
    } cases[] = {{0, 3, 1.0}, {10, 3 + 2 * 256, 2010.0}};
    for (const auto& k : cases) {
        Buck(Pattern(HM, 0, 0, {{PW | (2 << 5), 16, k.defect}}));
        ASSERT_EQ(c.TreeLogs.size(), 2u) << k.defect;
        EXPECT_EQ(c.TreeLogs[1].ProductCategory, k.category) << k.defect;
        EXPECT_EQ(c.TreeLogs[1].VolumeFactor, k.factor) << k.defect;
    }
}

TEST_F(GradedBucking, PulpwoodTreeMakesPulpwoodOfGradedSegments) {
    c.ProductCategory = 1;
    Buck(Pattern(HM, 0, 0, {{LG1, 16}}));
    ASSERT_EQ(c.TreeLogs.size(), 2u);
    EXPECT_EQ(c.TreeLogs[1].ProductClass, 0);
    EXPECT_GT(c.TreeGradeVolumes[0][0], 0.0);
    EXPECT_EQ(c.TreeGradeVolumes[2][0], 0.0);
    EXPECT_DOUBLE_EQ(c.TreePulpCubicOb, c.TreeLogs[1].PulpCubicOb);
    EXPECT_EQ(c.TreeSawCubicOb, 0.0);
    EXPECT_EQ(c.TreeDoyle, 0.0);
}

TEST_F(GradedBucking, PlotConventionSeventeen) {
    c.PlotSpecialConvention = 17;
    Buck(Pattern(HM, 0, 0, {{LG1, 18}, {LG2, 8}}));
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    EXPECT_NEAR(c.TreeLogs[1].Length, 17.166, 1e-3);
    EXPECT_EQ(c.TreeLogs[1].ProductClass, 2);
    EXPECT_EQ(c.TreeLogs[2].ProductClass, 0);  // log grade 2 bucked as pulpwood
    EXPECT_EQ(c.TreeLogs[2].GradeCode, PW);
}

TEST_F(GradedBucking, PatternStumpHeightAndSlotNumbers) {
    // Slot 1 is empty; slot 2 keeps segment number 3.
    Buck(Pattern(HM, 0, 1.5f, {{SW, 16}, {SW, 0}, {PW, 8}}));
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    const auto& stump = c.TreeLogs[0];
    EXPECT_EQ(stump.Length, 0.5);
    EXPECT_EQ(stump.Trim, 1.5);
    EXPECT_FLOAT_EQ(stump.ButtDib, 13.8f);
    EXPECT_FLOAT_EQ(stump.TopDib, 13.7f);
    EXPECT_FLOAT_EQ(c.TreeLogs[1].ButtDib, 13.7f);  // the first segment starts at 1.5
    EXPECT_EQ(c.TreeLogs[2].SegmentNumber, 3);
    EXPECT_EQ(c.TreeLogs[2].ProductClass, 0);
    EXPECT_FLOAT_EQ(c.BuckedMerchHeight, 25.5f);
}

TEST_F(GradedBucking, TopPulpwoodOnlyAboveAnSwStopper) {
    // "SW": pulpwood from the pattern top to the 4-in top (dob 4 at 55 ft).
    Buck(Pattern(1, 0, 0, {{SW, 16}}));
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    const auto& top = c.TreeLogs[2];
    EXPECT_EQ(top.ProductClass, 0);
    EXPECT_EQ(top.GradeCode, 1);
    EXPECT_EQ(top.SegmentNumber, 100);
    EXPECT_NEAR(top.Length, 55.0 - 17.0, 0.5);
    EXPECT_DOUBLE_EQ(c.TreePulpCubicOb, top.PulpCubicOb);
    EXPECT_NEAR(c.TreePulpLength, 38.0, 0.5);
    EXPECT_NEAR(c.BuckedPulpwoodHeight, 55.0f, 0.5f);
    // "PW", "HM" and "BR": no top piece, but the same total to the tip.
    const double total = c.TreeTotalCubicOb;
    for (int stopper : {0, static_cast<int>(HM), static_cast<int>(BR)}) {
        Buck(Pattern(stopper, 0, 0, {{SW, 16}}));
        EXPECT_EQ(c.TreeLogs.size(), 2u) << stopper;
        EXPECT_EQ(c.TreePulpCubicOb, 0.0);
        EXPECT_NEAR(c.TreeTotalCubicOb, total, total * 0.002) << stopper;
    }
}

TEST_F(GradedBucking, BrokenTopFieldsForTheGrowthExport) {
    // The fields describe the tree just bucked: a second broken-top tree
    // starts its sum afresh, and a tree of another pattern clears them.
    for (int tree = 0; tree < 2; ++tree) {
        Buck(Pattern(BR, 6.5f, 0, {{SW, 16}, {SW, 16}, {PW, 8}}));
        EXPECT_FLOAT_EQ(c.PatternSegmentLengthSum, 40.0f) << tree;
        EXPECT_FLOAT_EQ(c.PatternBrokenTopDiameter, 6.5f) << tree;
        EXPECT_FLOAT_EQ(c.MeasurementTopOut, 6.5f) << tree;
    }
    Buck(Pattern(HM, 0, 0, {{SW, 16}}));
    EXPECT_EQ(c.PatternSegmentLengthSum, 0.0f);
    EXPECT_EQ(c.PatternBrokenTopDiameter, 0.0f);
}

TEST_F(GradedBucking, NoPatternInEffect) {
    c.TreeLogs.resize(3);
    Buck(std::string());
    EXPECT_EQ(c.SegmentPatternUsed, -1);
    EXPECT_TRUE(c.TreeLogs.empty());
    std::string unused = Pattern(HM, 0, 0, {{SW, 16}});
    unused[0] = 2;
    Buck(unused);
    EXPECT_EQ(c.SegmentPatternUsed, -1);
    EXPECT_TRUE(c.TreeLogs.empty());
    EXPECT_EQ(c.TreeTotalCubicOb, 0.0);
}

// A merchandizer module stand-in: 25 segments alternating 0 and 8 ft, the
// product index of each segment cycling through -1, 0 and 5.
void FakeMerchandize(int, int, double, double, double, double, const int*, const int*, const int*, int, int, double,
                     double, int, int, int, int* lengths, double*, double*, int* indexes, int* count, double*, void*) {
    for (int i = 0; i < 25; ++i) {
        lengths[i] = i % 2 ? 8 : 0;
        indexes[i] = i % 3 == 0 ? -1 : i % 3 == 1 ? 0 : 5;
    }
    *count = 25;
}

TEST_F(GradedBucking, MerchandizerPatternUnderConventionTwentyTwo) {
    ASSERT_GE(FvsNeSpeciesIndex(158), 1);
    c.SpecialConvention = 22;
    c.ProfileEquationNumber = 158;
    const float tops[4] = {12, 8, 6, 4};
    std::copy(tops, tops + 4, c.ProductTopDiameter);
    // Without the module: an empty pattern, nothing bucked.
    GrowthSimMerchandizer.MerchandizeTree_v3 = nullptr;
    c.CurrentSegmentString.clear();
    c.BuckBySegmentPattern(-1, 0);
    EXPECT_EQ(c.SegmentPatternUsed, -1);
    // With it: 20 of the 25 segments are packed, 0 ft as 1 ft.
    GrowthSimMerchandizer.MerchandizeTree_v3 = FakeMerchandize;
    int kind = 0;
    const std::string p = c.BuildMerchandizerPattern(kind);
    GrowthSimMerchandizer.MerchandizeTree_v3 = nullptr;
    EXPECT_EQ(kind, 3);
    ASSERT_EQ(p.size(), kSegmentStringLength);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 3);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(ReadPatternSegment(p, i).Length, i % 2 ? 8.0f : 1.0f) << i;
    // Entries: large (4), medium (5), small (6), pulpwood (1). Index -1
    // reads the second entry, 5 the last one.
    EXPECT_EQ(ReadPatternSegment(p, 0).GradeCode, 5);
    EXPECT_EQ(ReadPatternSegment(p, 1).GradeCode, 4);
    EXPECT_EQ(ReadPatternSegment(p, 2).GradeCode, 1);
    float stump = 0;
    UnpackFloatFromString(10, &stump, p);
    EXPECT_EQ(stump, 1.0f);
    // A profile outside the module's: no pattern.
    c.ProfileEquationNumber = 3;
    EXPECT_TRUE(c.BuildMerchandizerPattern(kind).empty());
}

// Records the whole numbers the program hands the merchandizer module.
struct MerchandizerCall {
    int tops[4], minLengths[4], count, nominal, step;
} g_call;

void RecordingMerchandize(int, int, double, double, double, double, const int* tops, const int* minLengths,
                          const int*, int n, int nominal, double, double, int step, int, int, int*, double*, double*,
                          int*, int* count, double*, void*) {
    g_call.count = n;
    std::copy(tops, tops + 4, g_call.tops);
    std::copy(minLengths, minLengths + 4, g_call.minLengths);
    g_call.nominal = nominal;
    g_call.step = step;
    *count = 0;
}

TEST_F(GradedBucking, MerchandizerGetsWildSettingsHeldNotConverted) {
    // Sizes read from a damaged document: far beyond an int, below it, NaN.
    const float huge = 1e12f, nan = std::numeric_limits<float>::quiet_NaN();
    c.SpecialConvention = 22;
    c.ProfileEquationNumber = 158;
    const float tops[4] = {huge, nan, -huge, 4};
    std::copy(tops, tops + 4, c.ProductTopDiameter);
    const float minLengths[4] = {8, huge, nan, -huge};
    std::copy(minLengths, minLengths + 4, c.ProductMinLogLength);
    c.NominalLogLength = nan;
    c.LengthStepCode = 0;
    GrowthSimMerchandizer.MerchandizeTree_v3 = RecordingMerchandize;
    int kind = 0;
    c.BuildMerchandizerPattern(kind);
    GrowthSimMerchandizer.MerchandizeTree_v3 = nullptr;
    ASSERT_EQ(g_call.count, 4);
    EXPECT_EQ(g_call.tops[0], 1000000);
    EXPECT_EQ(g_call.tops[1], 0);
    EXPECT_EQ(g_call.tops[2], 0);  // no bark on a stem without diameter
    // Minimum lengths: large, medium, small, then pulpwood.
    EXPECT_EQ(g_call.minLengths[0], -1000000);
    EXPECT_EQ(g_call.minLengths[1], 0);
    EXPECT_EQ(g_call.minLengths[2], 1000000);
    EXPECT_EQ(g_call.minLengths[3], 8);
    EXPECT_EQ(g_call.nominal, 0);
    EXPECT_EQ(g_call.step, 1);
}

TEST_F(GradedBucking, ConventionTwentyTwoSteppedPatternFromTheProducts) {
    c.SpecialConvention = 22;
    c.MerchHeight = 50.0f;
    const float tops[4] = {12, 8, 6, 4};
    std::copy(tops, tops + 4, c.ProductTopDiameter);
    c.CurrentSegmentString.clear();
    c.BuckBySegmentPattern(-1, 0);
    // The pattern is climbed on the tree's own profile; the large, medium and
    // small sawlog segments come first, as log grades 1, 2 and 3.
    EXPECT_EQ(c.SegmentPatternUsed, 1);
    EXPECT_EQ(ReadPatternSegment(c.CurrentSegmentString, 0).GradeCode, 4);
    EXPECT_EQ(c.CurrentSegmentString[1], 3);  // "BR"
    EXPECT_GT(c.TreeGradeVolumes[2][0], 0.0);
    EXPECT_GT(c.TreeGradeVolumes[3][0], 0.0);
    // The built pattern stays the tree's for the rest of its computation.
    EXPECT_EQ(c.CurrentSegmentString.size(), kSegmentStringLength);
    // A group that enables no product gets a pattern without segments.
    for (int k = 0; k < 4; ++k) c.ProductEnabled[k] = 0;
    c.CurrentSegmentString.clear();
    c.BuckBySegmentPattern(-1, 0);
    EXPECT_EQ(c.SegmentPatternUsed, -1);
    EXPECT_TRUE(c.TreeLogs.empty());
}

TEST_F(GradedBucking, ConventionTwentyNinePattern) {
    c.SpecialConvention = 29;
    c.TreeSpeciesIndex = 3;  // 36-ft first log of log grade 4
    c.MerchHeight = 50.0f;
    c.CurrentSegmentString.clear();
    c.BuckBySegmentPattern(-1, 0);
    EXPECT_EQ(c.SegmentPatternUsed, 1);
    ASSERT_GE(c.TreeLogs.size(), 2u);
    EXPECT_EQ(c.TreeLogs[1].GradeCode, 7);
    EXPECT_EQ(c.TreeLogs[1].ProductClass, 5);
    EXPECT_FLOAT_EQ(c.TreeLogs[0].Trim, 0.5f);
    // A small tree does not qualify.
    c.Dbh = 9.9f;
    c.CurrentSegmentString.clear();
    c.BuckBySegmentPattern(-1, 0);
    EXPECT_EQ(c.SegmentPatternUsed, -1);
}

// The pattern string holds whole feet in either measurement system, and the
// stem is measured in feet: a metric program builds and bucks the same
// pattern as an English one.
TEST_F(GradedBucking, BuiltPatternsHoldWholeFeetInAMetricProgram) {
    const std::int32_t savedSystem = MeasurementSystem;
    const float tops[4] = {12, 8, 6, 4};
    std::copy(tops, tops + 4, c.ProductTopDiameter);
    c.MerchHeight = 50.0f;
    c.TreeSpeciesIndex = 3;  // a 36-ft first log under convention 29
    for (int convention : {29, 22}) {
        c.SpecialConvention = convention;
        std::string built[2];
        double sawCubic[2] = {};
        for (int system : {0, 1}) {
            MeasurementSystem = system;
            c.CurrentSegmentString.clear();
            c.BuckBySegmentPattern(-1, 0);
            built[system] = c.CurrentSegmentString;
            sawCubic[system] = c.TreeSawCubicOb;
        }
        MeasurementSystem = savedSystem;
        SCOPED_TRACE(convention);
        ASSERT_EQ(built[0].size(), kSegmentStringLength);
        if (convention == 29) {
            EXPECT_EQ(ReadPatternSegment(built[1], 0).Length, 36.0f);
        }
        EXPECT_TRUE(built[1] == built[0]) << "metric slot 0 is " << ReadPatternSegment(built[1], 0).Length << " ft";
        EXPECT_DOUBLE_EQ(sawCubic[1], sawCubic[0]);
    }

    // The merchandizer module's whole feet are packed as they come.
    c.SpecialConvention = 22;
    c.ProfileEquationNumber = 158;
    GrowthSimMerchandizer.MerchandizeTree_v3 = FakeMerchandize;
    std::string merchandized[2];
    for (int system : {0, 1}) {
        MeasurementSystem = system;
        int kind = 0;
        merchandized[system] = c.BuildMerchandizerPattern(kind);
    }
    GrowthSimMerchandizer.MerchandizeTree_v3 = nullptr;
    MeasurementSystem = savedSystem;
    EXPECT_EQ(ReadPatternSegment(merchandized[1], 1).Length, 8.0f);
    EXPECT_TRUE(merchandized[1] == merchandized[0]);
}

}  // namespace
