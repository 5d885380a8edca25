#include "engine/profiles/UserProfiles.h"

#include "engine/CruiseCalc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr double kTol = 1e-4;

class UserProfilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto& row : UserProfileTable) row = UserProfileRow{};
        switches = UserProfileSwitches{};
        tree = UserProfileTree{14.0F, 80.0F, 78.0F};
    }

    // Row k with the given form, both coefficient sets, dbh line 0.3 + 0.9 D
    // and form-class line 2 + 1 x FC.
    void SetRow(int k, int form, std::initializer_list<double> ob, std::initializer_list<double> ib,
                std::int32_t options = 0) {
        UserProfileRow& row = UserProfileTable[k];
        row = UserProfileRow{};
        row.UserProfileFormNumber = form;
        row.UserProfileOptionWord = options;
        int i = 0;
        for (double v : ob) row.UserOutsideBarkCoefficients[i++] = v;
        i = 0;
        for (double v : ib) row.UserInsideBarkCoefficients[i++] = v;
        row.UserInsideBarkDbhLine[0] = 0.3;
        row.UserInsideBarkDbhLine[1] = 0.9;
        row.UserFormClassLine[0] = 2.0;
        row.UserFormClassLine[1] = 1.0;
    }

    // The dispatcher's steps for a user row, then the evaluation.
    double Dob(int k, float h) {
        switches.SquareRoot = 0;
        SelectUserProfileRow(k, switches);
        return EvaluateUserProfileDob(k, tree, h, switches);
    }
    double Dib(int k, float h) {
        switches.SquareRoot = 0;
        SelectUserProfileRow(k, switches);
        return EvaluateUserProfileDib(k, tree, h, switches);
    }
    double Dibh() const { return 0.3 + 0.9 * tree.Dbh; }

    UserProfileTree tree;
    UserProfileSwitches switches;
};

// Coefficients that make every polynomial form bend visibly; joins for forms
// 13, 14 and 18 sit at 0.1 and 0.75 of the stem.
const std::initializer_list<double> kPolyOb = {-3.5, 1.6, -2.1, 60.0, 0.1, 0.75};
const std::initializer_list<double> kPolyIb = {-2.9, 1.2, -1.4, 45.0, 0.1, 0.75};

TEST_F(UserProfilesTest, OptionWordDecoding) {
    DecodeUserProfileOptions((2000 << 5) | (1 << 23) | 7 | (3 << 20) | (1 << 22), switches);
    EXPECT_FLOAT_EQ(switches.FormClassHeight, 20.0F);
    EXPECT_EQ(switches.InsideBarkOnOutsideDbh, 1);
    DecodeUserProfileOptions(32767 << 5, switches);
    EXPECT_FLOAT_EQ(switches.FormClassHeight, 327.67F);
    EXPECT_EQ(switches.InsideBarkOnOutsideDbh, 0);

    SetRow(4, -9, {}, {}, 1730 << 5);
    EXPECT_EQ(SelectUserProfileRow(4, switches), 9);
    EXPECT_EQ(switches.SquareRoot, 1);
    EXPECT_FLOAT_EQ(switches.FormClassHeight, 17.3F);
}

TEST_F(UserProfilesTest, RowIndexOutsideTheTableIsRefused) {
    switches.SquareRoot = 0;
    for (int k : {-1, 100, 999, 1000}) {
        EXPECT_EQ(SelectUserProfileRow(k, switches), -1) << k;
        EXPECT_EQ(EvaluateUserProfileDob(k, tree, 10.0F, switches), 0.0) << k;
        EXPECT_EQ(EvaluateUserProfileDib(k, tree, 10.0F, switches), 0.0) << k;
        EXPECT_EQ(EvaluateUserProfileDbhib(k, 12.0F), 0.0) << k;
    }
    EXPECT_EQ(switches.SquareRoot, 0);
}

TEST_F(UserProfilesTest, FormCatalogueAndFlags) {
    for (int form : {0, 15, 33, 40, 50, 53, 100}) EXPECT_FALSE(UserProfileFormHasEvaluator(form)) << form;
    for (int form : {1, 14, 16, 28, 32, 51, 52}) EXPECT_TRUE(UserProfileFormHasEvaluator(form)) << form;
    EXPECT_TRUE(UserProfileFormHasDbhib(53));
    EXPECT_FALSE(UserProfileFormHasDbhib(54));
    EXPECT_FALSE(UserProfileFormHasDbhib(0));
    for (int form = 0; form < 48; ++form) {
        const bool fc = form == 9 || form == 10 || form == 11 || form == 13 || form == 14 || form == 18 ||
                        (form >= 43 && form <= 47);
        EXPECT_EQ(UserFormClassFlag(form), fc ? 1 : 0) << form;
    }
    EXPECT_EQ(UserFormClassFlag(-13), 1);
    EXPECT_EQ(UserFormClassFlag(51), 0);  // beyond the table: no flag
    EXPECT_EQ(UserFormClassFlag(1000000), 0);
}

TEST_F(UserProfilesTest, BreastHeightPolynomialsPassThroughDbhAndTip) {
    // Forms 1-12, both sides, square-root switch off and on.
    for (int form = 1; form <= 12; ++form) {
        for (int sign : {1, -1}) {
            SetRow(0, sign * form, {-0.6, 0.3, -0.8, 0.4, 0.2}, {-0.5, 0.2, -0.7, 0.3, 0.1});
            SCOPED_TRACE(sign * form);
            EXPECT_NEAR(Dob(0, 4.5F), tree.Dbh, kTol);
            EXPECT_NEAR(Dib(0, 4.5F), Dibh(), kTol);
            EXPECT_NEAR(Dob(0, tree.TotalHeight), 0.0, kTol);
            EXPECT_NEAR(Dib(0, tree.TotalHeight), 0.0, kTol);
            const double mid = Dob(0, 40.0F);
            EXPECT_GT(mid, 0.0);
            EXPECT_LT(mid, tree.Dbh);
        }
    }
}

TEST_F(UserProfilesTest, BreastHeightJoinIsSmooth) {
    // Value and slope agree on both sides of breast height.
    for (int form : {1, 3, 5, 7}) {
        SetRow(0, form, {-0.6, 0.3, -0.8, 0.4, 0.2, 0.1}, {});
        const float e = 1e-3F;
        const double below = Dob(0, 4.5F - e), at = Dob(0, 4.5F), above = Dob(0, 4.5F + e);
        EXPECT_NEAR(above - at, at - below, 1e-5) << form;
    }
}

TEST_F(UserProfilesTest, PairedFormsAgree) {
    for (int form : {1, 3, 5, 7, 9, 11, 21}) {
        SetRow(0, form, {-0.6, 0.3, -0.8, 0.4, 0.2, 0.1}, {-0.5, 0.2, -0.7, 0.3, 0.1, 0.1});
        SetRow(1, form + 1, {-0.6, 0.3, -0.8, 0.4, 0.2, 0.1}, {-0.5, 0.2, -0.7, 0.3, 0.1, 0.1});
        for (float h : {1.0F, 4.5F, 12.0F, 30.0F, 70.0F}) {
            EXPECT_DOUBLE_EQ(Dob(0, h), Dob(1, h)) << form << " at " << h;
            EXPECT_DOUBLE_EQ(Dib(0, h), Dib(1, h)) << form << " at " << h;
        }
    }
}

TEST_F(UserProfilesTest, FormClassPolynomialsPassThroughFormClassPoint) {
    struct Case {
        int form;
        std::int32_t options;
        float height;
    };
    const Case cases[] = {{9, 0, 17.3F}, {-9, 0, 17.3F}, {11, 0, 17.3F}, {-11, 0, 17.3F},
                          {10, 2000 << 5, 20.0F}, {-12, 2000 << 5, 20.0F}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        SetRow(0, c.form, {-0.6, 0.3, -0.8, 0.4, 0.2}, {-0.5, 0.2, -0.7, 0.3, 0.1}, c.options);
        EXPECT_NEAR(Dob(0, c.height), tree.Dbh * tree.FormClass / 100.0, kTol);
        // Inside bark: the form-class line gives (2 + FC) percent of the inside-bark dbh.
        EXPECT_NEAR(Dib(0, c.height), Dibh() * (2.0 + tree.FormClass) / 100.0, kTol);
        EXPECT_NEAR(Dob(0, 4.5F), tree.Dbh, kTol);
    }
}

TEST_F(UserProfilesTest, ResolvedTwoJoinFormsHitTheirTargets) {
    for (int sign : {1, -1}) {
        SetRow(0, sign * 13, kPolyOb, kPolyIb);
        EXPECT_NEAR(Dob(0, 4.5F), tree.Dbh, kTol);
        EXPECT_NEAR(Dib(0, 4.5F), Dibh(), kTol);
        SetRow(1, sign * 14, kPolyOb, kPolyIb);
        EXPECT_NEAR(Dob(1, 4.5F), tree.Dbh, kTol);
        EXPECT_NEAR(Dob(1, 17.3F), tree.FormClass * tree.Dbh / 100.0, kTol);
        EXPECT_NEAR(Dib(1, 4.5F), Dibh(), kTol);
        EXPECT_NEAR(Dib(1, 17.3F), Dibh() * (2.0 + tree.FormClass) / 100.0, kTol);
    }
}

TEST_F(UserProfilesTest, ResolvedFormsOnOutsideDbhKeepInsideBarkTargets) {
    // With the inside-bark side scaled by the outside-bark dbh, the targets are
    // still the inside-bark dbh at breast height and its form-class share.
    for (int sign : {1, -1}) {
        SCOPED_TRACE(sign);
        SetRow(0, sign * 13, kPolyOb, kPolyIb, 1 << 23);
        EXPECT_NEAR(Dib(0, 4.5F), Dibh(), kTol);
        SetRow(1, sign * 14, kPolyOb, kPolyIb, 1 << 23);
        EXPECT_NEAR(Dib(1, 4.5F), Dibh(), kTol);
        EXPECT_NEAR(Dib(1, 17.3F), Dibh() * tree.FormClass / 100.0, kTol);
    }
}

TEST_F(UserProfilesTest, TwoJoinPolynomialAndSquareRoot) {
    const double z = 30.0 / 80.0;
    // G at z = 0.375: between the joins only the upper join term counts.
    const double G = -3.5 * (z - 1) + 1.6 * (z * z - 1) + 60.0 * (0.75 - z) * (0.75 - z);
    SetRow(0, 18, kPolyOb, kPolyIb);
    EXPECT_NEAR(Dob(0, 30.0F), tree.Dbh * std::max(G, 0.0), 1e-3);
    SetRow(1, -18, kPolyOb, kPolyIb);
    EXPECT_NEAR(Dob(1, 30.0F), tree.Dbh * std::sqrt(std::max(G, 0.0)), 1e-4);

    // Inside bark on the outside-bark dbh ignores the dbh line.
    SetRow(2, 18, kPolyOb, kPolyOb, 1 << 23);
    UserProfileTable[2].UserInsideBarkDbhLine[0] = 55.0;
    EXPECT_NEAR(Dib(2, 30.0F), Dob(0, 30.0F), 1e-9);
    // Otherwise the inside-bark scale is the dbh line, at least 0.01.
    SetRow(3, 18, kPolyOb, kPolyOb);
    UserProfileTable[3].UserInsideBarkDbhLine[0] = -100.0;
    EXPECT_NEAR(Dib(3, 30.0F), 0.01 * std::max(G, 0.0), 1e-6);
}

TEST_F(UserProfilesTest, FreeJoinPolynomialsAreContinuous) {
    // Value and slope continuous: the value at the join is the mean of its
    // neighbours.
    auto smoothAt = [this](int k, float hj) {
        const float e = 0.01F;
        EXPECT_NEAR(Dob(k, hj), (Dob(k, hj - e) + Dob(k, hj + e)) / 2.0, 1e-4) << hj;
    };
    SetRow(0, 16, {0.5, -0.3, -1.2, 0.2, 0.1, 0.3}, {});
    smoothAt(0, 0.3F * tree.TotalHeight);
    // Form 25: joins given in the wrong order both move to their mean.
    SetRow(1, 25, {-1.1, 0.2, 3.0, 2.0, -1.0, 0.5, 0.7, 0.3}, {});
    SetRow(2, 25, {-1.1, 0.2, 3.0, 2.0, -1.0, 0.5, 0.5, 0.5}, {});
    for (float h : {2.0F, 20.0F, 39.9F, 40.1F, 60.0F}) EXPECT_DOUBLE_EQ(Dob(1, h), Dob(2, h)) << h;
    SetRow(3, 25, {-1.1, 0.2, 3.0, 2.0, -1.0, 0.5, 0.2, 0.6}, {});
    for (float zj : {0.2F, 0.6F}) smoothAt(3, zj * tree.TotalHeight);
}

TEST_F(UserProfilesTest, EmptyFormsGiveZero) {
    for (int form = 28; form <= 32; ++form) {
        SetRow(0, form, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
        for (float h : {0.0F, 4.5F, 40.0F}) {
            EXPECT_EQ(Dob(0, h), 0.0) << form;
            EXPECT_EQ(Dib(0, h), 0.0) << form;
        }
    }
}

TEST_F(UserProfilesTest, ThreeSegmentFormClassForm) {
    // Shape coefficients of a southern pine.
    const std::initializer_list<double> c = {21.01306, 0.50856, 157.11, 7.78474, 2.36095, 0.68914};
    SetRow(0, 19, c, c);
    EXPECT_NEAR(Dob(0, 4.5F), tree.Dbh, kTol);
    EXPECT_NEAR(Dob(0, 17.3F), tree.FormClass * tree.Dbh / 100.0, kTol);
    EXPECT_NEAR(Dob(0, tree.TotalHeight), 0.0, 1e-3);
    EXPECT_GT(Dob(0, 1.0F), tree.Dbh);
    EXPECT_NEAR(Dib(0, 4.5F), Dibh(), kTol);
    EXPECT_NEAR(Dib(0, 17.3F), (2.0 + tree.FormClass) * Dibh() / 100.0, kTol);

    // Ignores the square-root switch.
    SetRow(1, -19, c, c);
    EXPECT_DOUBLE_EQ(Dob(1, 30.0F), Dob(0, 30.0F));

    // A tree below the form-class point: a straight line.
    tree.TotalHeight = 15.0F;
    const double S = tree.Dbh, Fd = tree.FormClass * tree.Dbh / 100.0;
    for (float h : {4.5F, 10.0F, 15.0F}) EXPECT_NEAR(Dob(0, h), Fd + (S - Fd) * (15.0 - h) / 12.8, kTol) << h;

    // Inside-bark dbh below 1.5 inches: no inside-bark profile.
    tree = UserProfileTree{1.2F, 80.0F, 78.0F};  // 0.3 + 0.9 x 1.2 = 1.38
    EXPECT_EQ(Dib(0, 4.5F), 0.0);
}

TEST_F(UserProfilesTest, PowerFormsHaveFixedButtSwell) {
    for (int form : {20, 21, 22, 23, -20, -23}) {
        SetRow(0, form, {0.7, 1.3}, {0.6, 1.1});
        SCOPED_TRACE(form);
        EXPECT_NEAR(Dob(0, 3.0F), tree.Dbh * 1.0375, 1e-5);
        EXPECT_NEAR(Dob(0, 4.5F), tree.Dbh, 1e-6);
        EXPECT_NEAR(Dib(0, 3.0F), Dibh() * 1.0375, 1e-5);
        EXPECT_EQ(Dob(0, tree.TotalHeight), 0.0);
        EXPECT_EQ(Dob(0, tree.TotalHeight + 5.0F), 0.0);  // above the tip
    }
    SetRow(0, 21, {0.7}, {});
    SetRow(1, 22, {0.7}, {});
    EXPECT_DOUBLE_EQ(Dob(0, 40.0F), Dob(1, 40.0F));
    // Form 21 by hand: ((H - h) / (H - 4.5))^c0.
    EXPECT_NEAR(Dob(0, 40.0F), tree.Dbh * std::pow(40.0 / 75.5, 0.7), 1e-4);
}

TEST_F(UserProfilesTest, ArctangentForm) {
    SetRow(0, 24, {0.02, 0.3, 1.8}, {0.02, 0.3, 1.8});
    const double k = 0.02 * std::pow(80.0, 0.3);
    EXPECT_NEAR(Dob(0, 4.5F), tree.Dbh, 1e-4);
    EXPECT_EQ(Dob(0, tree.TotalHeight), 0.0);
    EXPECT_EQ(Dob(0, tree.TotalHeight + 1.0F), 0.0);
    EXPECT_NEAR(Dob(0, 0.0F), tree.Dbh * 1.570796327 / k, 1e-4);
    EXPECT_NEAR(Dib(0, 4.5F), Dibh(), 1e-4);
}

TEST_F(UserProfilesTest, VariableExponentForms) {
    // Kozak (2004)-style coefficients for a conifer, English units.
    const std::initializer_list<double> c26 = {0.86, 0.98, 0.08, 0.27, -0.55, 0.56, 0.9, 0.13, -0.67};
    const std::initializer_list<double> c27 = {0.86, 0.98, 0.08, 0.0, 0.27, -0.55, 0.56, 0.9, 0.13, -0.67};
    SetRow(0, 26, c26, c26);
    SetRow(1, 27, c27, c27);
    for (float h : {0.0F, 10.0F, 50.0F}) EXPECT_NEAR(Dob(0, h), Dob(1, h), 1e-5) << h;
    EXPECT_DOUBLE_EQ(Dob(0, tree.TotalHeight + 10.0F), Dob(0, tree.TotalHeight));
    EXPECT_DOUBLE_EQ(Dob(1, tree.TotalHeight + 10.0F), Dob(1, tree.TotalHeight));
    EXPECT_DOUBLE_EQ(Dob(0, -3.0F), Dob(0, 0.0F));

    // Form 51 scales both sides by the outside-bark dbh.
    const std::initializer_list<double> c51 = {1.2, -0.2, 1.3, -0.7, 1.2, 0.93, 0.94, 0.998, 0.2};
    SetRow(2, 51, c51, c51);
    for (float h : {2.0F, 30.0F}) EXPECT_DOUBLE_EQ(Dib(2, h), Dob(2, h)) << h;
    EXPECT_EQ(Dob(2, tree.TotalHeight + 1.0F), 0.0);

    // Form 52 passes through the scale diameter at breast height.
    SetRow(3, 52, {0.6, 0.2, -0.1, 0.05, 0.002, 0.01, 0.01}, {0.6, 0.2, -0.1, 0.05, 0.002, 0.01, 0.01});
    EXPECT_NEAR(Dob(3, 4.5F), tree.Dbh, 1e-4);
    EXPECT_NEAR(Dib(3, 4.5F), Dibh(), 1e-4);
    SetRow(4, -52, {0.6, 0.2, -0.1, 0.05, 0.002, 0.01, 0.01}, {});
    EXPECT_NEAR(Dob(4, 4.5F), tree.Dbh, 1e-4);
}

TEST_F(UserProfilesTest, DegenerateTreesGiveFiniteValues) {
    const UserProfileTree trees[] = {{14.0F, 4.5F, 78.0F}, {14.0F, 4.0F, 78.0F}, {14.0F, 0.0F, 78.0F},
                                     {0.0F, 80.0F, 78.0F}, {14.0F, 17.3F, 78.0F}, {14.0F, 80.0F, 0.0F}};
    const int forms[] = {1, 3, 5, 7, 9, 11, 13, 14, 16, 17, 18, 19, 20, 21, 23, 24, 25, 26, 27, 51, 52,
                         -1, -9, -13, -14, -24, -26};
    for (const UserProfileTree& t : trees) {
        tree = t;
        for (int form : forms) {
            SetRow(0, form, {0.6, 0.2, -0.1, 0.05, 0.2, 0.7, 0.01, 0.9, 0.95, 0.1},
                   {0.6, 0.2, -0.1, 0.05, 0.2, 0.7, 0.01, 0.9, 0.95, 0.1});
            for (float h : {0.0F, 4.5F, 17.3F, 10.0F, 90.0F}) {
                const double ob = Dob(0, h), ib = Dib(0, h);
                EXPECT_TRUE(std::isfinite(ob) && ob >= 0.0) << form << " H " << t.TotalHeight << " D " << t.Dbh;
                EXPECT_TRUE(std::isfinite(ib) && ib >= 0.0) << form << " H " << t.TotalHeight << " D " << t.Dbh;
            }
        }
    }
    // A form-class height at the tip gives no form-class profile.
    tree = UserProfileTree{14.0F, 40.0F, 78.0F};
    SetRow(0, 9, {-0.6, 0.3, -0.8, 0.4, 0.2}, {}, 4000 << 5);
    EXPECT_EQ(Dob(0, 20.0F), 0.0);
}

TEST_F(UserProfilesTest, CurrentTreeMembers) {
    CCruiseCalc calc;
    calc.Dbh = 14.0F;
    calc.TotalHeight = 80.0F;
    calc.FormClass = 78.0F;
    SetRow(7, 13, kPolyOb, kPolyIb);
    SelectUserProfileRow(7, calc.UserSwitches);
    EXPECT_NEAR(calc.UserProfileDob(7, 4.5F), 14.0, kTol);
    EXPECT_NEAR(calc.UserProfileDib(7, 4.5F), 0.3 + 0.9 * 14.0, kTol);
    EXPECT_FLOAT_EQ(calc.UserProfileDbhib(7), 0.3F + 0.9F * 14.0F);
    UserProfileTable[7].UserInsideBarkDbhLine[0] = -20.0;
    EXPECT_EQ(calc.UserProfileDbhib(7), 0.0F);
    EXPECT_EQ(calc.UserProfileDbhib(100), 0.0F);
}

}  // namespace

namespace {

// Two computations on two threads, one on a square-root row with its own
// form-class height, the other on a plain row: each keeps its own switches,
// so every diameter equals the one the computation gives alone.
TEST_F(UserProfilesTest, ComputationsOnTwoThreadsKeepTheirOwnSwitches) {
    SetRow(0, -9, {-0.6, 0.3, -0.8, 0.4, 0.2}, {-0.5, 0.2, -0.7, 0.3, 0.1}, 2500 << 5);
    SetRow(1, 9, {-0.6, 0.3, -0.8, 0.4, 0.2}, {-0.5, 0.2, -0.7, 0.3, 0.1}, 1200 << 5);
    auto make = [](int number) {
        auto c = std::make_unique<CCruiseCalc>();
        c->ProfileEquationNumber = number;
        c->Dbh = 14.0F;
        c->TotalHeight = c->ProfileHeight = 80.0F;
        c->FormClass = 78.0F;
        return c;
    };
    auto rooted = make(1000), plain = make(1001);
    auto walk = [](CCruiseCalc& c) {
        std::vector<float> d;
        for (int i = 0; i < 2000; ++i) {
            const float h = 1.0F + static_cast<float>(i % 79);
            d.push_back(c.ProfileDob(h));
            d.push_back(c.ProfileDib(h));
        }
        return d;
    };
    const std::vector<float> rootedAlone = walk(*rooted), plainAlone = walk(*plain);
    ASSERT_NE(rootedAlone, plainAlone) << "the two rows must differ for the test to tell them apart";
    std::vector<float> rootedTogether, plainTogether;
    std::thread other([&] { plainTogether = walk(*plain); });
    rootedTogether = walk(*rooted);
    other.join();
    EXPECT_EQ(rootedTogether, rootedAlone);
    EXPECT_EQ(plainTogether, plainAlone);
}

}  // namespace
