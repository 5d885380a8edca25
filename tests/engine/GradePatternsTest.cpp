#include "engine/merchandizing/GradePatterns.h"

#include "core/ProgramGlobals.h"
#include "document/model/TreeSegmentString.h"
#include "engine/CruiseCalc.h"
#include "engine/profiles/UserProfiles.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Slot {
    int code;
    float length;
};

Slot SlotAt(const std::string& text, int i) {
    const int at = static_cast<int>(kSegmentStart + kSegmentBytes * i);
    float length = 0.0f;
    UnpackFloatFromString(at + 1, &length, text);
    return {static_cast<unsigned char>(text[at]), length};
}

float FloatAt(const std::string& text, int at) {
    float v = 0.0f;
    UnpackFloatFromString(at, &v, text);
    return v;
}

// The current tree is a cone from the dbh at 4.5 ft to 0 at the total height:
// user equation row 0, power form 21 with exponent 1.
class GradePatternsTest : public ::testing::Test {
protected:
    void SetUp() override {
        UserProfileTable[0] = UserProfileRow{};
        UserProfileTable[0].UserProfileFormNumber = 21;
        UserProfileTable[0].UserOutsideBarkCoefficients[0] = 1.0;
        calc.ProfileEquationNumber = 1000;
        savedSystem = MeasurementSystem;
    }
    void TearDown() override {
        MeasurementSystem = savedSystem;
        UserProfileTable[0] = UserProfileRow{};
    }
    // Height at which the cone is d inches thick.
    double ConeHeight(double d) const { return calc.TotalHeight - d * (calc.TotalHeight - 4.5) / calc.Dbh; }

    CCruiseCalc calc;
    int savedSystem = 0;
};

TEST_F(GradePatternsTest, LengthSteps) {
    struct Case {
        int code;
        float nominal;
        float step;
    };
    const Case cases[] = {{0, 16, 0.1f},  {1, 16, 16},   {2, 16, 8},   {3, 16, 4},    {4, 16, 3.2f},
                          {11, 16, 0.32f}, {11, 4, 0.1f}, {12, 16, 1},  {36, 16, 25},  {37, 16, 0.1f},
                          {40, 16, 0.1f},  {-1, 16, 0.1f}, {1, 0, 0.1f}, {1, NAN, 0.1f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(GradePatternLengthStep(c.code, c.nominal), c.step) << c.code;
}

TEST_F(GradePatternsTest, ConventionTwentyNineLongSecondLogIsCutAt14Feet) {
    // 7-inch top 20 ft above the first log's top (36.5 ft): D 14, H 108.5.
    calc.Dbh = 14.0f;
    calc.TotalHeight = 108.5f;
    calc.MerchHeight = 100.0f;
    calc.TreeSpeciesIndex = 3;
    ASSERT_NEAR(ConeHeight(7.0), 56.5, 1e-6);
    const std::string p = calc.BuildConvention29GradePattern();
    ASSERT_EQ(p.size(), 200u);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 2);
    EXPECT_EQ(FloatAt(p, 2), 0.0f);
    EXPECT_EQ(FloatAt(p, 10), 0.5f);
    EXPECT_EQ(SlotAt(p, 0).code, 7);
    EXPECT_EQ(SlotAt(p, 0).length, 36.0f);
    EXPECT_EQ(SlotAt(p, 1).code, 8);
    EXPECT_EQ(SlotAt(p, 1).length, 14.0f);
    // Pulpwood from 50.5 ft to the 2-inch top, then the tip to the merchantable height
    // (within the bisection's half-foot tolerance).
    const double h2 = ConeHeight(2.0);
    EXPECT_EQ(SlotAt(p, 2).code, 1);
    EXPECT_NEAR(SlotAt(p, 2).length, h2 - 50.5, 1.0);
    EXPECT_EQ(SlotAt(p, 3).code, 3);
    EXPECT_NEAR(SlotAt(p, 3).length, 100.0 - h2, 1.0);
    EXPECT_EQ(SlotAt(p, 4).code, 0);
    for (std::size_t i = kSegmentStart + 4 * kSegmentBytes; i < 200; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST_F(GradePatternsTest, ConventionTwentyNineShortSecondLogLeavesSlotOneEmpty) {
    // 7-inch top only 10 ft above 36.5 ft: D 14, H 88.5.
    calc.Dbh = 14.0f;
    calc.TotalHeight = 88.5f;
    calc.MerchHeight = 85.0f;
    calc.TreeSpeciesIndex = 3;
    ASSERT_NEAR(ConeHeight(7.0), 46.5, 1e-6);
    const std::string p = calc.BuildConvention29GradePattern();
    EXPECT_EQ(SlotAt(p, 0).code, 7);
    EXPECT_EQ(SlotAt(p, 1).code, 0);
    EXPECT_EQ(SlotAt(p, 1).length, 0.0f);
    EXPECT_EQ(SlotAt(p, 2).code, 1);
    // Pulpwood starts at the 7-inch top itself.
    EXPECT_NEAR(SlotAt(p, 2).length, ConeHeight(2.0) - 46.5, 1.0);

    // First log lengths by species index; below 10 inches no pattern.
    for (auto [index, length] : {std::pair{1, 18.0f}, std::pair{2, 27.0f}, std::pair{0, 18.0f}}) {
        calc.TreeSpeciesIndex = index;
        EXPECT_EQ(SlotAt(calc.BuildConvention29GradePattern(), 0).length, length) << index;
    }
    calc.Dbh = 9.9f;
    EXPECT_EQ(calc.BuildConvention29GradePattern(), std::string(200, '\0'));
}

TEST_F(GradePatternsTest, ConventionTwentyNineTopBelowTheFirstLog) {
    calc.Dbh = 10.0f;
    calc.TotalHeight = 40.0f;  // 7-inch top at 15.15 ft, below 18.5 ft
    calc.MerchHeight = 35.0f;
    calc.TreeSpeciesIndex = 1;
    const std::string p = calc.BuildConvention29GradePattern();
    EXPECT_EQ(SlotAt(p, 0).code, 7);
    EXPECT_EQ(SlotAt(p, 0).length, 18.0f);
    EXPECT_EQ(SlotAt(p, 1).code, 0);
    EXPECT_EQ(SlotAt(p, 2).code, 0);
}

TEST_F(GradePatternsTest, SteppedPatternClimbsProductByProduct) {
    calc.Dbh = 20.0f;
    calc.TotalHeight = 100.0f;  // 12-inch top at 42.7 ft, 6-inch at 71.35 ft
    calc.StumpHeightUsed = 1.0f;
    const GradePatternEntry entries[] = {
        {12.0f, 8.0f, 16.0f, 2, 5},  // 8-ft steps
        {6.0f, 4.0f, 8.0f, 1, 1},    // 8-ft steps
        {12.0f, 1.0f, 16.0f, 1, 9},  // already below its top: skipped
    };
    const std::string p = calc.BuildSteppedGradePattern(95.0, entries, 3);
    EXPECT_EQ(p[0], 1);
    EXPECT_EQ(p[1], 3);
    EXPECT_EQ(FloatAt(p, 10), 1.0f);
    EXPECT_EQ(SlotAt(p, 0).code, 5);
    EXPECT_EQ(SlotAt(p, 0).length, 40.0f);  // 1 -> 41 ft
    EXPECT_EQ(SlotAt(p, 1).code, 1);
    EXPECT_EQ(SlotAt(p, 1).length, 24.0f);  // 41 -> 65 ft
    EXPECT_EQ(SlotAt(p, 2).code, 0);
    EXPECT_NEAR(FloatAt(p, 2), 20.0 * 35.0 / 95.5, 1e-4);  // outside-bark diameter at 65 ft
    EXPECT_FLOAT_EQ(calc.LengthStep, 16.0f);  // step of the last entry examined
}

TEST_F(GradePatternsTest, SteppedPatternEndsOneStepBelowTheUpperHeight) {
    calc.Dbh = 20.0f;
    calc.TotalHeight = 100.0f;
    calc.StumpHeightUsed = 1.0f;
    const GradePatternEntry entries[] = {{12.0f, 8.0f, 16.0f, 2, 5}, {6.0f, 4.0f, 8.0f, 1, 1}, {2.0f, 1.0f, 8.0f, 1, 3}};
    const std::string p = calc.BuildSteppedGradePattern(60.0, entries, 3);
    EXPECT_EQ(SlotAt(p, 0).length, 40.0f);
    EXPECT_EQ(SlotAt(p, 1).length, 16.0f);  // 41 -> 57 ft; 65 would pass 60
    EXPECT_EQ(SlotAt(p, 2).code, 0);       // the pattern ends there
    EXPECT_NEAR(FloatAt(p, 2), 20.0 * 43.0 / 95.5, 1e-4);

    // A segment shorter than its minimum is dropped and the next entry starts
    // from the top of the last kept segment.
    const GradePatternEntry strict[] = {{12.0f, 48.0f, 16.0f, 2, 5}, {6.0f, 4.0f, 8.0f, 1, 1}};
    const std::string q = calc.BuildSteppedGradePattern(95.0, strict, 2);
    EXPECT_EQ(SlotAt(q, 0).code, 1);
    EXPECT_EQ(SlotAt(q, 0).length, 64.0f);  // 1 -> 65 ft
}

TEST_F(GradePatternsTest, SteppedPatternStepSizes) {
    calc.Dbh = 20.0f;
    calc.TotalHeight = 100.0f;
    calc.StumpHeightUsed = 1.0f;
    // Code 40: 0.1-ft steps reach the 12-inch top at 42.7 ft.
    const GradePatternEntry fine[] = {{12.0f, 8.0f, 16.0f, 40, 5}};
    EXPECT_EQ(SlotAt(calc.BuildSteppedGradePattern(95.0, fine, 1), 0).length, 42.0f);
    EXPECT_FLOAT_EQ(calc.LengthStep, 0.1f);
    // Code 2 with a 16-ft nominal length: multiples of 8 ft.
    const GradePatternEntry coarse[] = {{3.0f, 1.0f, 16.0f, 2, 5}};
    const float length = SlotAt(calc.BuildSteppedGradePattern(95.0, coarse, 1), 0).length;
    EXPECT_EQ(std::fmod(length, 8.0f), 0.0f);
    EXPECT_EQ(length, 80.0f);  // 3-inch top at 85.7 ft: 1 -> 81; 89 is below 3 inches
}

TEST_F(GradePatternsTest, SteppedPatternWithoutRoom) {
    calc.Dbh = 20.0f;
    calc.TotalHeight = 100.0f;
    calc.StumpHeightUsed = 1.0f;
    const GradePatternEntry entries[] = {{12.0f, 8.0f, 16.0f, 2, 5}};
    for (double upper : {1.0, 0.5, -3.0, double(NAN)}) {
        const std::string p = calc.BuildSteppedGradePattern(upper, entries, 1);
        EXPECT_EQ(p[0], 0) << upper;
        EXPECT_EQ(p[1], 3) << upper;
        EXPECT_EQ(FloatAt(p, 2), 0.0f);
        EXPECT_EQ(SlotAt(p, 0).code, 0);
    }
    // At most 20 segments.
    GradePatternEntry many[25];
    for (int i = 0; i < 25; ++i) many[i] = {19.0f - 0.5f * i, 0.0f, 1.0f, 1, static_cast<unsigned char>(i + 1)};
    const std::string p = calc.BuildSteppedGradePattern(95.0, many, 25);
    EXPECT_EQ(SlotAt(p, 19).code, 20);
    for (std::size_t i = kSegmentStart + 20 * kSegmentBytes; i < 200; ++i) EXPECT_EQ(p[i], 0) << i;
}

TEST_F(GradePatternsTest, LengthsAreWholeFeetInEitherMeasurementSystem) {
    GradePatternSegment s[2] = {{5, 16.4}, {1, 7.5}};
    for (int system : {0, 1}) {
        MeasurementSystem = system;
        const std::string p = PackGradePattern(3, 0.0f, 1.0f, s, 2);
        EXPECT_EQ(SlotAt(p, 0).length, 16.0f) << system;
        EXPECT_EQ(SlotAt(p, 1).length, 8.0f) << system;
    }
}

}  // namespace
