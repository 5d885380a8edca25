#include "engine/CruiseCalc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

class ProfileSegmentedTest : public ::testing::Test {
protected:
    void SetUp() override {
        calc.Dbh = 12.0f;
        calc.TotalHeight = 70.0f;
        calc.FormClass = 80.0f;
    }
    CCruiseCalc calc;
};

using Eval = float (CCruiseCalc::*)(int, float);

struct Variant {
    const char* name;
    Eval ob;
    Eval ib;
};

const Variant kAll[] = {
    {"free z", &CCruiseCalc::SegmentedPolynomialDob, &CCruiseCalc::SegmentedPolynomialDib},
    {"dbh z", &CCruiseCalc::SegmentedPolynomialDbhDob, &CCruiseCalc::SegmentedPolynomialDbhDib},
    {"form class z", &CCruiseCalc::SegmentedPolynomialFormClassDob, &CCruiseCalc::SegmentedPolynomialFormClassDib},
    {"free y", &CCruiseCalc::ReverseSegmentedDob, &CCruiseCalc::ReverseSegmentedDib},
    {"dbh y", &CCruiseCalc::ReverseSegmentedDbhDob, &CCruiseCalc::ReverseSegmentedDbhDib},
    {"form class y", &CCruiseCalc::ReverseSegmentedFormClassDob, &CCruiseCalc::ReverseSegmentedFormClassDib},
};

TEST_F(ProfileSegmentedTest, ZeroAtTheTipAndInsideBarkBelowOutsideBark) {
    for (const Variant& v : kAll) {
        SCOPED_TRACE(v.name);
        EXPECT_NEAR((calc.*v.ob)(0, calc.TotalHeight), 0.0f, 1e-3f);
        EXPECT_NEAR((calc.*v.ib)(0, calc.TotalHeight), 0.0f, 1e-3f);
        for (float h = 0.5f; h < calc.TotalHeight; h += 2.5f) {
            const float ob = (calc.*v.ob)(0, h), ib = (calc.*v.ib)(0, h);
            if (h < 0.8f * calc.TotalHeight) {
                EXPECT_GT(ob, 0.0f) << h;
            }
            EXPECT_GE(ib, 0.0f) << h;
            EXPECT_LE(ib, ob) << h;
        }
    }
}

TEST_F(ProfileSegmentedTest, ConstrainedVariantsPassThroughDbhAndFormClassDiameter) {
    for (float H : {20.0f, 45.0f, 70.0f, 110.0f}) {
        calc.TotalHeight = H;
        SCOPED_TRACE(H);
        EXPECT_NEAR(calc.SegmentedPolynomialDbhDob(0, 4.5f), calc.Dbh, 1e-4f);
        EXPECT_NEAR(calc.ReverseSegmentedDbhDob(0, 4.5f), calc.Dbh, 1e-4f);
        EXPECT_NEAR(calc.SegmentedPolynomialDbhDib(0, 4.5f), calc.SegmentedPolynomialDbhib(0), 1e-4f);
        EXPECT_NEAR(calc.ReverseSegmentedDbhDib(0, 4.5f), calc.ReverseSegmentedDbhib(0), 1e-4f);

        const float fcDiameter = calc.FormClass * calc.Dbh / 100.0f;
        EXPECT_NEAR(calc.SegmentedPolynomialFormClassDob(0, 4.5f), calc.Dbh, 1e-4f);
        EXPECT_NEAR(calc.SegmentedPolynomialFormClassDob(0, 17.3f), fcDiameter, 1e-4f);
        EXPECT_NEAR(calc.ReverseSegmentedFormClassDob(0, 4.5f), calc.Dbh, 1e-4f);
        EXPECT_NEAR(calc.ReverseSegmentedFormClassDob(0, 17.3f), fcDiameter, 1e-4f);

        const float dizb = calc.SegmentedPolynomialDbhib(0);
        EXPECT_NEAR(calc.SegmentedPolynomialFormClassDib(0, 4.5f), dizb, 1e-4f);
        EXPECT_NEAR(calc.SegmentedPolynomialFormClassDib(0, 17.3f), dizb * calc.FormClass / 100.0f, 1e-4f);
        const float diyb = calc.ReverseSegmentedDbhib(0);
        EXPECT_NEAR(calc.ReverseSegmentedFormClassDib(0, 4.5f), diyb, 1e-4f);
        EXPECT_NEAR(calc.ReverseSegmentedFormClassDib(0, 17.3f), diyb * calc.FormClass / 100.0f, 1e-4f);
    }
}

TEST_F(ProfileSegmentedTest, PolynomialsAreSmoothAtTheirJoins) {
    // Join points of the outside-bark rows: z = 0.7986 and 0.0895, y = 0.2566 and 0.7963.
    struct Join {
        Eval f;
        double relative;  // z, or y = 1 - h/H
        bool fromTip;
    };
    const Join joins[] = {{&CCruiseCalc::SegmentedPolynomialDob, 0.7986, false},
                          {&CCruiseCalc::SegmentedPolynomialDob, 0.0895, false},
                          {&CCruiseCalc::ReverseSegmentedDob, 0.2566, true},
                          {&CCruiseCalc::ReverseSegmentedDob, 0.7963, true}};
    calc.TotalHeight = 100.0f;
    for (const Join& j : joins) {
        const float hj = static_cast<float>((j.fromTip ? 1.0 - j.relative : j.relative) * 100.0);
        // Value and slope continuous: the value at the join is the mean of
        // its neighbours.
        const float e = 0.01f;
        const float below = (calc.*j.f)(0, hj - e), at = (calc.*j.f)(0, hj), above = (calc.*j.f)(0, hj + e);
        EXPECT_NEAR(at, (below + above) / 2.0f, 1e-4f) << hj;
    }
}

TEST_F(ProfileSegmentedTest, PolynomialValueByHand) {
    // P(z) at z = 0.5 of the outside-bark row: only the upper join counts
    // (0.5 > 0.0895, 0.5 <= 0.7986).
    calc.TotalHeight = 60.0f;
    const double z = 0.5;
    const double P = -3.7178 * (z - 1) + 1.7805 * (z * z - 1) - 1.4659 * (0.7986 - z) * (0.7986 - z);
    EXPECT_NEAR(calc.SegmentedPolynomialDob(0, 30.0f), 12.0 * std::sqrt(P), 1e-4);
    // Q(y) at y = 0.5: the first join term only (0.5 > 0.2566, 0.5 <= 0.7963).
    const double y = 0.5;
    const double Q = 0.2415 * y + 1.4095 * y * y - 1.2261 * (0.2566 - y) * (0.2566 - y);
    EXPECT_NEAR(calc.ReverseSegmentedDob(0, 30.0f), 12.0 * std::sqrt(Q), 1e-4);
}

TEST_F(ProfileSegmentedTest, InsideBarkDbhUsesAHeightByDbhClass) {
    struct Case {
        float dbh;
        float height;
    };
    const Case cases[] = {{5.5f, 35.0f}, {5.51f, 55.0f}, {10.5f, 55.0f}, {10.6f, 70.0f}};
    for (const Case& c : cases) {
        CCruiseCalc ref;
        ref.Dbh = c.dbh;
        ref.TotalHeight = c.height;
        const float expected = c.dbh * ref.SegmentedPolynomialDib(0, 4.5f) / ref.SegmentedPolynomialDob(0, 4.5f);
        calc.Dbh = c.dbh;
        calc.TotalHeight = 93.0f;
        EXPECT_FLOAT_EQ(calc.SegmentedPolynomialDbhib(0), expected) << c.dbh;
        EXPECT_EQ(calc.TotalHeight, 93.0f);
        EXPECT_EQ(calc.Dbh, c.dbh);
        EXPECT_LT(expected, c.dbh);
    }
}

TEST_F(ProfileSegmentedTest, ReverseInsideBarkDbhLine) {
    struct Case {
        float dbh;
        float expected;
    };
    const Case cases[] = {{12.0f, 0.90384f * 12.0f - 0.37195f}, {0.3f, 0.293981f}, {0.02f, 0.02f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        calc.Dbh = c.dbh;
        EXPECT_NEAR(calc.ReverseSegmentedDbhib(0), c.expected, 1e-6f) << c.dbh;
    }
}

TEST_F(ProfileSegmentedTest, DegenerateTreesGiveFiniteValues) {
    struct Tree {
        float dbh, height, fc;
    };
    const Tree trees[] = {{12, 4.5f, 80}, {12, 3, 80}, {12, 0, 80}, {0, 70, 80}, {12, 17.3f, 80}, {12, 10, 80},
                          {12, 70, 0}, {-1, 70, 80}};
    for (const Tree& t : trees) {
        calc.Dbh = t.dbh;
        calc.TotalHeight = t.height;
        calc.FormClass = t.fc;
        for (const Variant& v : kAll) {
            for (float h : {0.0f, 4.5f, 17.3f, 50.0f}) {
                const float ob = (calc.*v.ob)(0, h), ib = (calc.*v.ib)(0, h);
                EXPECT_TRUE(std::isfinite(ob) && ob >= 0.0f) << v.name << " D " << t.dbh << " H " << t.height;
                EXPECT_TRUE(std::isfinite(ib) && ib >= 0.0f) << v.name << " D " << t.dbh << " H " << t.height;
            }
        }
    }
    // Short trees: the form-class variants fall back to the dbh-only profile.
    calc.Dbh = 12;
    calc.FormClass = 80;
    calc.TotalHeight = 15;
    EXPECT_FLOAT_EQ(calc.SegmentedPolynomialFormClassDob(0, 8.0f), calc.SegmentedPolynomialDbhDob(0, 8.0f));
    EXPECT_FLOAT_EQ(calc.ReverseSegmentedFormClassDib(0, 8.0f), calc.ReverseSegmentedDbhDib(0, 8.0f));
}

TEST_F(ProfileSegmentedTest, RowOutsideTheTableIsAnError) {
    calc.CurrentPlotNumber = 3;
    EXPECT_EQ(calc.SegmentedPolynomialDob(1, 10.0f), 0.0f);  // row 1 is the inside-bark twin of row 0
    EXPECT_EQ(calc.ReverseSegmentedDib(-1, 10.0f), 0.0f);
    EXPECT_EQ(calc.SegmentedPolynomialDbhib(5), 0.0f);
    EXPECT_EQ(calc.SegmentedPolynomialFormClassDib(1, 10.0f), 0.0f);
    EXPECT_EQ(calc.ErrorEntryCount, 1);  // logged once for the tree
    EXPECT_NE(calc.LastErrorText.find("row 1"), std::string::npos);
}

}  // namespace
