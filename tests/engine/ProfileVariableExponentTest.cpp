#include "engine/CruiseCalc.h"
#include "engine/merchandizing/GrowthMerchandizer.h"
#include "engine/profiles/MetricTaperTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

class ProfileVariableExponentTest : public ::testing::Test {
protected:
    void SetUp() override {
        UnloadFvsNeMerchandizer();
        calc.Dbh = 14.0f;
        calc.TotalHeight = 90.0f;
    }
    CCruiseCalc calc;
};

TEST_F(ProfileVariableExponentTest, EnglishFamiliesDifferByTheirBarkRatio) {
    struct Family {
        const char* name;
        int rows;
        float (CCruiseCalc::*ob)(int, float);
        float (CCruiseCalc::*ib)(int, float);
        float (CCruiseCalc::*dbhib)(int);
        const double* k;
    };
    static const double kVe[] = {0.8787, 0.8435, 0.9575, 0.944};
    static const double kAs[] = {0.9494, 0.9187, 0.9187, 0.939, 0.9338, 0.8687, 0.8857};
    const Family families[] = {
        {"variable exponent", 4, &CCruiseCalc::VariableExponentDob, &CCruiseCalc::VariableExponentDib,
         &CCruiseCalc::VariableExponentDbhib, kVe},
        {"arcsine", 7, &CCruiseCalc::ArcsineExponentDob, &CCruiseCalc::ArcsineExponentDib,
         &CCruiseCalc::ArcsineExponentDbhib, kAs},
    };
    for (const Family& f : families) {
        for (int row = 0; row < f.rows; ++row) {
            SCOPED_TRACE(testing::Message() << f.name << " row " << row);
            EXPECT_FLOAT_EQ((calc.*f.dbhib)(row), static_cast<float>(f.k[row] * 14.0));
            for (float h : {0.5f, 4.5f, 20.0f, 60.0f, 85.0f}) {
                const float ob = (calc.*f.ob)(row, h), ib = (calc.*f.ib)(row, h);
                EXPECT_NEAR(ib, ob * f.k[row], 1e-5 * ob) << h;
                EXPECT_GT(ib, 0.0f);
            }
            // Near breast height the profile is close to the dbh.
            EXPECT_NEAR((calc.*f.ob)(row, 4.5f), 14.0f, 1.5f);
            EXPECT_EQ((calc.*f.ob)(row, calc.TotalHeight), 0.0f);
            // Above the tip there is no stem (no NaN from a negative base).
            EXPECT_EQ((calc.*f.ob)(row, calc.TotalHeight + 5.0f), 0.0f);
            EXPECT_EQ((calc.*f.ib)(row, calc.TotalHeight + 5.0f), 0.0f);
        }
    }
}

TEST_F(ProfileVariableExponentTest, EnglishFamiliesByHand) {
    // Row 0 of each family at h = 30 ft of a 14-inch, 90-ft tree.
    const double D = 14.0, H = 90.0, z = 30.0 / 90.0;
    {
        const double X = (1 - std::sqrt(z)) / (1 - std::sqrt(0.2));
        const double C = 1.254204 * z * z - 0.2325 * std::log(z + 0.001) + 1.366164 * std::sqrt(z) -
                         0.774808 * std::exp(z) + 1.233576 * D / H;
        const double ib = 0.927262 * std::pow(D, 0.944338) * std::pow(0.997966, D) * std::pow(X, C);
        EXPECT_NEAR(calc.VariableExponentDib(0, 30.0f), ib, 1e-4);
    }
    {
        const double X = (1 - std::sqrt(z)) / 0.9;
        const double C = -15.2754 + 41.55859 * std::pow(z, 0.25) - 48.2494 * std::cbrt(z) + 22.54777 * std::sqrt(z) +
                         10.44511 * std::asin(1 - std::sqrt(z)) + 0.005881 / (D / H + z) + 0.000597 * H;
        const double ib = 1.246796 * std::pow(D, 0.958394) * std::pow(0.999083, D) * std::pow(X, C);
        EXPECT_NEAR(calc.ArcsineExponentDib(0, 30.0f), ib, 1e-4);
    }
}

TEST_F(ProfileVariableExponentTest, MetricTablesHoldThePublishedRows) {
    struct Row {
        int row;
        bool inside;
        float c[10];
    };
    const Row rows[] = {
        {0, false, {0.7909f, 0.9745f, 0.1198f, 0, 0.2688f, -0.55134f, 0.5612f, 0.9007f, 0.1257f, -0.6708f}},
        {0, true, {0.88075316f, 1.0148866f, 0.01958804f, 0, 0.41951755f, -0.6723256f, 0.54329723f, 1.4818115f,
                   0.06470371f, -0.34684837f}},
        {12, false, {0.858f, 0.9611f, 0.105f, 0.0969f, 0.2604f, -0.3409f, 0.4797f, 0.5008f, 0.1097f, -0.4952f}},
        {12, true, {0.80472904f, 1.0080456f, 0.05601099f, 0.11394943f, 0.3553353f, -0.41320047f, 0.41527304f,
                    1.1165242f, 0.0990167f, -0.40992057f}},
        {36, false, {0.88047916f, 0.9885265f, 0.0660791f, 0, 0.3655484f, -0.6072456f, 0.4868323f, 1.2823737f,
                     0.094120204f, -0.44738054f}},
        {36, true, {0.8964756f, 1.0018862f, 0.020707494f, 0, 0.39151648f, -0.39563856f, -0.011787171f, 1.3351107f,
                    0.07631156f, -0.28698826f}},
        {59, false, {0.7629776f, 0.9793205f, 0.12278825f, 0, 0.24593586f, -0.5649018f, 0.6667908f, -0.07287789f,
                     0.14365149f, -0.79118806f}},
        {59, true, {0.7387f, 0.9716f, 0.1431f, 0, 0.271f, -0.4958f, 0.6508f, -0.3887f, 0.1324f, -0.7035f}},
    };
    for (const Row& r : rows) {
        const float* t = r.inside ? kMetricTaperInsideBark[r.row] : kMetricTaperOutsideBark[r.row];
        for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(t[i], r.c[i]) << r.row << (r.inside ? " ib " : " ob ") << i;
    }
    // The planted-stand term b0 is nonzero exactly in these rows.
    for (int row = 0; row < kMetricTaperRowCount; ++row) {
        const bool ob = (row >= 12 && row <= 15) || (row >= 50 && row <= 53) || row == 56;
        const bool ib = (row >= 12 && row <= 15) || (row >= 50 && row <= 53);
        EXPECT_EQ(kMetricTaperOutsideBark[row][3] != 0.0f, ob) << row;
        EXPECT_EQ(kMetricTaperInsideBark[row][3] != 0.0f, ib) << row;
    }
    // The inside-bark transforms: identity except the listed rows.
    struct Transform {
        int row;
        float B, E;
    };
    const Transform transforms[] = {{10, 1.5106f, 0.8134f}, {21, 1.5106f, 0.8134f}, {48, 1.5106f, 0.8134f},
                                    {59, 1.5106f, 0.8134f}, {22, 0.93f, 1}, {23, 0.9f, 1}, {24, 0.82f, 1},
                                    {25, 0.85f, 1}, {26, 0.87f, 1}, {27, 0.88f, 1}, {28, 0.8969f, 1.0179f},
                                    {29, 0.8449f, 1.0332f}, {30, 0.9214f, 1.0117f}, {31, 0.89f, 1},
                                    {32, 0.88f, 1}, {33, 0.9383f, 1.0064f}, {34, 0.8834f, 1.0188f},
                                    {35, 0.8688f, 1.0275f}};
    for (int row = 0; row < kMetricTaperRowCount; ++row) {
        float B = 1, E = 1;
        for (const Transform& t : transforms)
            if (t.row == row) B = t.B, E = t.E;
        EXPECT_EQ(kMetricTaperInsideBarkTransform[row][0], 0.0f) << row;
        EXPECT_FLOAT_EQ(kMetricTaperInsideBarkTransform[row][1], B) << row;
        EXPECT_FLOAT_EQ(kMetricTaperInsideBarkTransform[row][2], E) << row;
    }
}

TEST_F(ProfileVariableExponentTest, MetricProfileShape) {
    for (int row = 0; row < kMetricTaperRowCount; ++row) {
        SCOPED_TRACE(row);
        EXPECT_NEAR(calc.MetricVariableExponentDob(row, 4.5f), 14.0f, 2.0f);
        EXPECT_NEAR(calc.MetricVariableExponentDob(row, calc.TotalHeight), 0.0f, 1e-4f);
        // Heights outside the stem are held to it.
        EXPECT_EQ(calc.MetricVariableExponentDob(row, -1.0f), calc.MetricVariableExponentDob(row, 0.0f));
        EXPECT_EQ(calc.MetricVariableExponentDob(row, calc.TotalHeight + 10.0f),
                  calc.MetricVariableExponentDob(row, calc.TotalHeight));
        float last = 1e9f;
        for (float h = 4.5f; h < calc.TotalHeight; h += 5.0f) {
            const float ob = calc.MetricVariableExponentDob(row, h);
            const float ib = calc.MetricVariableExponentDib(row, h);
            EXPECT_GT(ib, 0.0f) << h;
            EXPECT_LE(ib, ob) << h;
            EXPECT_LT(ob, last) << h;
            last = ob;
        }
    }
    // Rows whose inside-bark row repeats the outside-bark one: the transform alone.
    for (float h : {2.0f, 30.0f}) {
        EXPECT_NEAR(calc.MetricVariableExponentDib(22, h), 0.93f * calc.MetricVariableExponentDob(22, h), 1e-5f);
        EXPECT_FLOAT_EQ(calc.MetricVariableExponentDib(37, h), calc.MetricVariableExponentDob(37, h));
    }
}

TEST_F(ProfileVariableExponentTest, MetricProfileByHand) {
    // Row 0 outside bark (Kozak 2004) by hand, with the dbh held at 0.1 cm,
    // the height at 0.5 m, and a breast-height ratio of 0.9999999 or more
    // (trees no taller than 4.5 ft) replaced by 0.0000001.
    struct Case {
        float D, H, h;
    };
    const Case cases[] = {{3, 4, 2}, {0, 50, 10}, {-2, 50, 10}, {6, 1, 0.5f}, {14, 90, 30}};
    for (const Case& t : cases) {
        SCOPED_TRACE(testing::Message() << t.D << " " << t.H << " " << t.h);
        calc.Dbh = t.D;
        calc.TotalHeight = t.H;
        const double Dm = std::max(t.D * 2.5400000025908, 0.1), Hm = std::max(t.H * 0.304799999536704, 0.5);
        const double hm = std::min(t.h * 0.304799999536704, Hm);
        const double z = hm / Hm, c = std::cbrt(z);
        const double p = 1.3 / Hm >= 0.9999999 ? 0.0000001 : 1.3 / Hm;
        const double X = (1 - c) / (1 - std::cbrt(p));
        const double E = 0.2688 * std::pow(z, 4) - 0.55134 * std::exp(-Dm / Hm) + 0.5612 * std::pow(X, 0.1) +
                         0.9007 / Dm + 0.1257 * std::pow(Hm, 1 - c) - 0.6708 * X;
        const double d = 0.7909 * std::pow(Dm, 0.9745) * std::pow(Hm, 0.1198) * 0.393700787 * std::pow(X, E);
        EXPECT_GT(d, 0.0);
        EXPECT_NEAR(calc.MetricVariableExponentDob(0, t.h), d, 1e-4 * std::max(1.0, d));
    }
}

TEST_F(ProfileVariableExponentTest, MetricInsideBarkDbhUsesAHeightByDbhClass) {
    calc.Dbh = 8.0f;
    calc.TotalHeight = 33.0f;
    CCruiseCalc ref;
    ref.Dbh = 8.0f;
    ref.TotalHeight = 55.0f;
    const float expected = 8.0f * ref.MetricVariableExponentDib(5, 4.5f) / ref.MetricVariableExponentDob(5, 4.5f);
    EXPECT_FLOAT_EQ(calc.MetricVariableExponentDbhib(5), expected);
    EXPECT_EQ(calc.TotalHeight, 33.0f);
    EXPECT_LT(expected, 8.0f);
}

TEST_F(ProfileVariableExponentTest, DegenerateTreesAndRows) {
    const float trees[][2] = {{0, 90}, {14, 0}, {14, 4.5f}, {14, 3}, {-2, 50}};
    for (const auto& t : trees) {
        calc.Dbh = t[0];
        calc.TotalHeight = t[1];
        for (float h : {0.0f, 4.5f, 50.0f}) {
            for (float v : {calc.VariableExponentDob(0, h), calc.VariableExponentDib(3, h), calc.ArcsineExponentDob(6, h),
                            calc.ArcsineExponentDib(2, h), calc.MetricVariableExponentDob(7, h),
                            calc.MetricVariableExponentDib(21, h), calc.MetricVariableExponentDbhib(40)}) {
                EXPECT_TRUE(std::isfinite(v) && v >= 0.0f) << t[0] << " " << t[1] << " " << h;
            }
        }
    }
    calc.Dbh = 14.0f;
    calc.TotalHeight = 90.0f;
    EXPECT_EQ(calc.VariableExponentDob(4, 10.0f), 0.0f);
    EXPECT_EQ(calc.ArcsineExponentDbhib(7), 0.0f);
    EXPECT_EQ(calc.MetricVariableExponentDib(60, 10.0f), 0.0f);
    EXPECT_EQ(calc.MetricVariableExponentDob(-1, 10.0f), 0.0f);
    EXPECT_EQ(calc.ErrorEntryCount, 1);  // one entry for the tree
}

TEST_F(ProfileVariableExponentTest, ConventionTwentyTwoWithoutTheModuleUsesTheBuiltInEquation) {
    const float ob = calc.MetricVariableExponentDob(3, 20.0f), ib = calc.MetricVariableExponentDib(3, 20.0f);
    calc.SpecialConvention = 22;
    EXPECT_EQ(calc.MetricVariableExponentDob(3, 20.0f), ob);
    EXPECT_EQ(calc.MetricVariableExponentDib(3, 20.0f), ib);
}

}  // namespace

namespace {

// Every number served by these families, through the dispatch: finite
// diameters, inside bark within outside bark, no stem at the tip, and an
// inside-bark dbh not above the dbh.
TEST(ProfileFamiliesThroughDispatch, InvariantsOverTheirNumbers) {
    std::vector<int> numbers;
    for (int n = 122; n <= 145; ++n)
        if (n < 134 || n > 140) numbers.push_back(n);  // 134-140 are another family
    for (int n = 158; n <= 193; ++n) numbers.push_back(n);
    for (int n = 221; n <= 244; ++n) numbers.push_back(n);
    const float trees[][3] = {{14.0f, 90.0f, 78.0f}, {6.0f, 40.0f, 70.0f}, {22.0f, 120.0f, 82.0f}};
    for (const auto& t : trees) {
        for (int n : numbers) {
            CCruiseCalc calc;
            calc.Dbh = t[0];
            calc.TotalHeight = t[1];
            calc.FormClass = t[2];
            calc.ProfileEquationNumber = n;
            SCOPED_TRACE(testing::Message() << "number " << n << " D " << t[0]);
            const float dbhib = calc.ProfileDbhib();
            EXPECT_GT(dbhib, 0.6f * t[0]);
            EXPECT_LE(dbhib, t[0]);  // equal where a row has no bark of its own (222)
            for (float h = 0.0f; h < t[1]; h += t[1] / 17.0f) {
                const float ob = calc.ProfileDob(h), ib = calc.ProfileDib(h);
                EXPECT_TRUE(std::isfinite(ob) && std::isfinite(ib)) << h;
                EXPECT_GE(ib, 0.0f) << h;
                EXPECT_LE(ib, ob) << h;
            }
            EXPECT_NEAR(calc.ProfileDob(t[1]), 0.0f, 1e-3f);
            // Above the tip: no NaN; the segmented polynomials (133-145) are
            // evaluated as they stand there, the others give no stem.
            const float above = calc.ProfileDob(t[1] + 10.0f);
            EXPECT_TRUE(std::isfinite(above));
            if (n < 133 || n > 145) {
                EXPECT_LE(above, 1e-3f);
            }
            EXPECT_EQ(calc.ErrorEntryCount, 0);
            EXPECT_EQ(calc.ProfileEquationNumber, n);
        }
    }
}

}  // namespace
