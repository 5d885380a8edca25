// Cutting sections into logs: log lengths, remainders, the log-length tables
// and the piece records, on a stem whose diameters are known by hand.
#include "engine/merchandizing/TreeLog.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/CruiseCalc.h"
#include "tests/engine/StemTestSupport.h"

namespace {

using qvtest::CalcWithStem;
using qvtest::LinearTaperStem;

// dib(h) = 20 - 0.25 h, dob = dib + 1.
struct LogCutting : ::testing::Test {
    CalcWithStem<LinearTaperStem> t{20.0f, 0.25f, 1.0f};
    CCruiseCalc& c = *t.calc;
    double intl = 0, co = 0, ci = 0, len = 0, tco = 0, tci = 0, tlen = 0;
    int count = 0;

    void SetUp() override {
        c.ProductCategory = 3;
        c.NominalLogLength = 16.0f;
    }
    void CutNominal(float b, float top, double factor = 1.0, int graded = 0) {
        c.CutLogsByNominalLength(factor, graded, 1, b, top, intl, co, ci, len, count, tco, tci, tlen, 0, 1, 0, 0, 0);
    }
    void CutTable(float b, float top) {
        c.CutLogsByLengthTable(1.0, 0, 1, b, top, intl, co, ci, len, count, tco, tci, tlen, 0, 1);
    }
};

double Doyle(double d, double l) { return (d - 4) * (d - 4) * l / 16; }

TEST(TreeLogRecord, InitZeroesEverythingElse) {
    TreeLogDataDistribution r;
    std::memset(static_cast<void*>(&r), 0xAB, sizeof r);
    r.Init(3, 7, 1, 2, 0.5, 0.8, 4, 9);
    EXPECT_EQ(r.ProductCategory, 3);
    EXPECT_EQ(r.ProductClass, 7);
    EXPECT_EQ(r.Graded, 1);
    EXPECT_EQ(r.PieceKind, 2);
    EXPECT_EQ(r.Trim, 0.5);
    EXPECT_EQ(r.VolumeFactor, 0.8);
    EXPECT_EQ(r.GradeCode, 4);
    EXPECT_EQ(r.SegmentNumber, 9);
    EXPECT_EQ(r.Reserved, 0);
    EXPECT_EQ(r.SawValueDefect, 0.0);
    EXPECT_EQ(r.TopDib, 0.0);
}

TEST(TreeLogRecord, LengthStepsByCode) {
    struct Case { int code; float nominal, step; };
    for (const Case k : {Case{1, 16, 16}, Case{2, 16, 8}, Case{3, 16, 4}, Case{4, 16, 3.2f}, Case{11, 16, 0.32f},
                         Case{12, 16, 1}, Case{36, 16, 25}, Case{37, 16, 1}, Case{0, 16, 1}})
        EXPECT_FLOAT_EQ(LogLengthStep(k.code, k.nominal), k.step) << k.code;
}

TEST_F(LogCutting, FortyOneFeetGiveTwoLogsAndANineFootThird) {
    CutNominal(1.0f, 42.0f);
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(len, 41.0);
    EXPECT_DOUBLE_EQ(c.TreeLogs[0].Length, 16.0);
    EXPECT_DOUBLE_EQ(c.TreeLogs[1].Length, 16.0);
    EXPECT_DOUBLE_EQ(c.TreeLogs[2].Length, 9.0);
    // Doyle on the small-end dib: 15.75 at 17 ft, 11.75 at 33 ft, 9.5 at 42 ft.
    EXPECT_DOUBLE_EQ(c.TreeLogs[0].Doyle, Doyle(15.75, 16));
    EXPECT_DOUBLE_EQ(c.TreeLogs[2].Doyle, Doyle(9.5, 9));
    EXPECT_NEAR(c.TreeDoyle, Doyle(15.75, 16) + Doyle(11.75, 16) + Doyle(9.5, 9), 1e-9);
    // Diameters: top at 17, butt at 1, mid at 9.
    EXPECT_FLOAT_EQ(c.TreeLogs[0].TopDib, 15.75f);
    EXPECT_FLOAT_EQ(c.TreeLogs[0].ButtDob, 20.75f);
    EXPECT_FLOAT_EQ(c.TreeLogs[0].MidDib, 17.75f);
    // The section's International is the sum of the logs' and is left in
    // TreeInternational; cubic is in the sawlog fields.
    double sum = 0, cubic = 0;
    for (const auto& r : c.TreeLogs) {
        sum += r.International;
        cubic += r.SawCubicOb;
        EXPECT_EQ(r.PulpCubicOb, 0.0);
        EXPECT_EQ(r.VolumeFactor, 1.0);
    }
    EXPECT_NEAR(intl, sum, 1e-9);
    EXPECT_NEAR(c.TreeInternational, sum, 1e-9);
    EXPECT_NEAR(co, cubic, 1e-9);
    EXPECT_EQ(tco + tci + tlen, 0.0);
}

TEST_F(LogCutting, RemainderRule) {
    // 45 ft: the 13-ft remainder is a third log.
    CutNominal(1.0f, 46.0f);
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    EXPECT_DOUBLE_EQ(c.TreeLogs[2].Length, 13.0);
    // 38 ft: the 6-ft remainder joins the second log, which then reaches the
    // section top; the butt and mid diameters stay those of the 16-ft log.
    c.TreeLogs.clear();
    CutNominal(1.0f, 39.0f);
    ASSERT_EQ(c.TreeLogs.size(), 2u);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(c.TreeLogs[1].Length, 22.0);
    EXPECT_FLOAT_EQ(c.TreeLogs[1].TopDib, 20.0f - 0.25f * 39.0f);
    EXPECT_FLOAT_EQ(c.TreeLogs[1].MidDib, 20.0f - 0.25f * 25.0f);
    EXPECT_NEAR(c.TreeLogs[1].Doyle, Doyle(11.75, 16) + Doyle(10.25, 6), 1e-9);
    // Shorter than the nominal length: one log of the section's length.
    c.TreeLogs.clear();
    CutNominal(1.0f, 8.0f);
    ASSERT_EQ(c.TreeLogs.size(), 1u);
    EXPECT_EQ(count, 1);
    EXPECT_DOUBLE_EQ(c.TreeLogs[0].Length, 7.0);
}

TEST_F(LogCutting, GradedFactorScalesBoardFeetNotCubic) {
    CutNominal(1.0f, 17.0f, 1.0, 1);
    const TreeLogDataDistribution full = c.TreeLogs.at(0);
    const double fullIntl = intl;
    c.TreeLogs.clear();
    CutNominal(1.0f, 17.0f, 0.8, 1);
    const TreeLogDataDistribution& r = c.TreeLogs.at(0);
    EXPECT_EQ(r.VolumeFactor, 0.8);
    EXPECT_NEAR(r.Doyle, 0.8 * full.Doyle, 1e-9);
    EXPECT_NEAR(r.Scribner, 0.8 * full.Scribner, 1e-9);
    EXPECT_NEAR(r.International, 0.8 * full.International, 1e-9);
    EXPECT_DOUBLE_EQ(r.SawCubicOb, full.SawCubicOb);
    EXPECT_NEAR(intl, 0.8 * fullIntl, 1e-9);
    EXPECT_NEAR(c.TreeDoyle, 0.8 * full.Doyle, 1e-9);
    // Graded: the log is never longer than the segment.
    c.TreeLogs.clear();
    CutNominal(1.0f, 11.0f, 1.0, 1);
    ASSERT_EQ(c.TreeLogs.size(), 1u);
    EXPECT_DOUBLE_EQ(c.TreeLogs[0].Length, 10.0);
}

TEST_F(LogCutting, PulpwoodLogsCarryCubicInThePulpwoodFieldsOnly) {
    c.ProductCategory = 1;
    CutNominal(1.0f, 17.0f);
    const auto& r = c.TreeLogs.at(0);
    EXPECT_GT(r.PulpCubicOb, 0.0);
    EXPECT_EQ(r.SawCubicOb, 0.0);
    EXPECT_EQ(r.Doyle + r.Scribner + r.International, 0.0);
    EXPECT_DOUBLE_EQ(c.TreeDoyle, Doyle(15.75, 16));
    EXPECT_GT(intl, 0.0);
}

TEST_F(LogCutting, NonPositiveNominalLengthCutsNothingAndSaysSo) {
    for (float nominal : {0.0f, -16.0f}) {
        c.TreeLogs.clear();
        c.LastErrorText.clear();
        c.NominalLogLength = nominal;
        CutNominal(1.0f, 42.0f);
        EXPECT_TRUE(c.TreeLogs.empty());
        EXPECT_EQ(count, 0);
        EXPECT_EQ(co, 0.0);
        EXPECT_NE(c.LastErrorText.find("Nominal log length"), std::string::npos) << c.LastErrorText;
    }
}

TEST_F(LogCutting, LengthTableConventionThree) {
    c.SpecialConvention = 3;
    // 45 ft: row 44 (16 16 12), no trim, a 1-ft leftover.
    CutTable(1.0f, 46.0f);
    ASSERT_EQ(c.TreeLogs.size(), 4u);
    EXPECT_EQ(count, 3);
    EXPECT_DOUBLE_EQ(len, 44.0);
    EXPECT_DOUBLE_EQ(c.TreeLogs[0].Length, 16.0);
    EXPECT_DOUBLE_EQ(c.TreeLogs[2].Length, 12.0);
    EXPECT_EQ(c.TreeLogs[0].PieceKind, 1);
    EXPECT_EQ(c.TreeLogs[0].Trim, 0.0);
    const auto& left = c.TreeLogs[3];
    EXPECT_EQ(left.PieceKind, 2);
    EXPECT_EQ(left.ProductClass, 0);
    EXPECT_DOUBLE_EQ(left.Length, 1.0);
    EXPECT_GT(left.PulpCubicOb, 0.0);
    EXPECT_EQ(left.SawCubicOb, 0.0);
    EXPECT_DOUBLE_EQ(tlen, 1.0);
    EXPECT_NEAR(tco, left.PulpCubicOb, 1e-12);
    // Doyle of the second log on the dib at 33 ft.
    EXPECT_DOUBLE_EQ(c.TreeLogs[1].Doyle, Doyle(11.75, 16));
    // 100 ft: the last row (88) and 12 ft of leftover.
    c.TreeLogs.clear();
    CutTable(0.0f, 100.0f);
    EXPECT_EQ(count, 6);  // 16 16 16 16 12 12
    EXPECT_DOUBLE_EQ(len, 88.0);
    EXPECT_DOUBLE_EQ(c.TreeLogs.back().Length, 12.0);
    EXPECT_EQ(c.TreeLogs.back().PieceKind, 2);
}

TEST_F(LogCutting, LengthTableConventionSevenTrimAndShortSection) {
    c.SpecialConvention = 7;
    // 23 ft: row 22.67 (12 10), trim 0.335 a log, leftover 0.33 ft.
    CutTable(1.0f, 24.0f);
    ASSERT_EQ(c.TreeLogs.size(), 3u);
    EXPECT_EQ(count, 2);
    EXPECT_NEAR(c.TreeLogs[0].Trim, 0.335, 1e-5);
    EXPECT_NEAR(c.TreeLogs[1].Trim, 0.335, 1e-5);
    EXPECT_GT(c.TreeLogs[0].PulpCubicOb, 0.0);  // the upper half-trim
    EXPECT_NEAR(c.TreeLogs[2].Length, 0.33, 1e-4);
    EXPECT_EQ(c.TreeLogs[2].PieceKind, 2);
    EXPECT_NEAR(tlen, 0.67 + 0.33, 1e-4);
    // The first log lies between its half-trims: its top diameters at
    // 1 + 12.335 - 0.1675.
    EXPECT_NEAR(c.TreeLogs[0].TopDib, 20.0 - 0.25 * (1 + 12.335 - 0.1675), 1e-4);
    // 6 ft, below 7.58: one piece reported as trim, no logs.
    c.TreeLogs.clear();
    CutTable(1.0f, 7.0f);
    ASSERT_EQ(c.TreeLogs.size(), 1u);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(c.TreeLogs[0].PieceKind, 1);
    EXPECT_EQ(c.TreeLogs[0].ProductClass, 0);
    EXPECT_DOUBLE_EQ(tlen, 6.0);
    EXPECT_GT(tco, 0.0);
    EXPECT_EQ(co, 0.0);
    EXPECT_NEAR(c.TreeLogs[0].PulpCubicOb, tco, 1e-12);
}

}  // namespace
