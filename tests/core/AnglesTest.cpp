#include "core/Angles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

struct SplitCase {
    double angle;
    std::int32_t kind;  // 1 latitude, else longitude
    bool fine;
    int result;
    std::int32_t degrees;
    std::int32_t minutes;
    double seconds;
};

// Expected values worked by hand from the sexagesimal definition
// (1 degree = 60 minutes = 3600 seconds).
const SplitCase kSplitCases[] = {
    {33.5125, 1, false, 1, 33, 30, 45.00},
    {45.1234567, 2, false, 1, 45, 7, 24.44},
    {45.1234567, 2, true, 1, 45, 7, 24.4441},
    {10.999999, 2, false, 1, 11, 0, 0.0},       // 59.9964 s rounds to 60: carried twice
    {10.999999, 2, true, 1, 10, 59, 59.9964},
    {90.0, 1, false, 1, 90, 0, 0.0},             // exactly the limit splits
    {90.0000001, 1, false, 0, 90, 0, 0.0},       // the smallest excess does not
    {120.0, 1, false, 0, 90, 0, 0.0},            // a longitude passed as latitude
    {120.0, 0, false, 1, 120, 0, 0.0},
    {180.0000001, 0, true, 0, 180, 0, 0.0},
    {179.9999999, 0, false, 1, 180, 0, 0.0},     // carried into the degrees, kept at the limit
    {12.0 + 0.004 / 3600.0, 2, false, 1, 12, 0, 0.0},     // below 0.01 s
    {12.0 + 0.00004 / 3600.0, 2, true, 1, 12, 0, 0.0},    // below 0.0001 s
    {12.0 + 0.02 / 3600.0, 2, false, 1, 12, 0, 0.02},
    {0.0, 1, false, 1, 0, 0, 0.0},
};

TEST(AnglesTest, SplitDegreesMinutesSecondsTable) {
    for (const SplitCase& c : kSplitCases) {
        std::int32_t d = -1, m = -1;
        double s = -1;
        const int r = c.fine ? SplitDegreesMinutesSecondsFine(c.kind, d, m, s, c.angle)
                             : SplitDegreesMinutesSeconds(c.kind, d, m, s, c.angle);
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " kind " << c.kind << " fine " << c.fine);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(d, c.degrees);
        EXPECT_EQ(m, c.minutes);
        EXPECT_NEAR(s, c.seconds, 1e-9);
    }
}

TEST(AnglesTest, SplitRefusesNaN) {
    std::int32_t d = 0, m = 7;
    double s = 3;
    EXPECT_EQ(SplitDegreesMinutesSeconds(2, d, m, s, std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(d, 180);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(s, 0.0);
}

TEST(AnglesTest, SplitThenRebuildStaysWithinRounding) {
    for (double a = 0.0; a <= 90.0; a += 0.37311) {
        std::int32_t d, m;
        double s;
        ASSERT_EQ(SplitDegreesMinutesSecondsFine(1, d, m, s, a), 1);
        EXPECT_GE(m, 0);
        EXPECT_LT(m, 60);
        EXPECT_GE(s, 0.0);
        EXPECT_LT(s, 60.0);
        EXPECT_NEAR(d + m / 60.0 + s / 3600.0, a, 0.00005 / 3600.0 + 1e-12);
    }
}

struct ParseCase {
    const char* text;
    double dms;   // DDDMM.SS
    double ddm;   // DDDMM.mmm
};

const ParseCase kParseCases[] = {
    {"3330.45", 33.0 + 30.0 / 60 + 45.0 / 3600, 33.0 + 30.45 / 60},             // 33.5125 / 33.5075
    {"-8945.30", -(89.0 + 45.0 / 60 + 30.0 / 3600), -(89.0 + 45.30 / 60)},      // -89.7583.. / -89.755
    {"3330.456", 33.0 + 30.0 / 60 + 45.6 / 3600, 33.0 + 30.456 / 60},          // extra digits: fractions of a second
    {"12000.00", 120.0, 120.0},
    {"0530", 5.5, 5.5},
    {"", 0.0, 0.0},
    {"north", 0.0, 0.0},
};

TEST(AnglesTest, ParsePackedFormsTable) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.text);
        EXPECT_NEAR(ParseDegMinSecValue(c.text), c.dms, 1e-9);
        EXPECT_NEAR(ParseDegDecimalMinutesValue(c.text), c.ddm, 1e-9);
    }
    EXPECT_NEAR(ParseDegMinSecValue("3330.45"), 33.5125, 1e-9);
    EXPECT_NEAR(ParseDegDecimalMinutesValue("-8945.30"), -89.755, 1e-9);
}

}  // namespace
