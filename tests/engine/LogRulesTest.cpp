// Log rules and section rules, checked against published tables and hand
// formulas rather than against our own output.
#include "engine/merchandizing/LogRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "engine/CruiseCalc.h"

namespace {

// A stem whose inside-bark diameter falls linearly with height; outside bark
// is a fixed amount thicker. Counts the evaluations.
class LinearStem : public StemDiameters {
public:
    LinearStem(float dibAtZero, float taperPerFoot, float barkAdd = 0.0f)
        : base_(dibAtZero), taper_(taperPerFoot), bark_(barkAdd) {}
    float Dib(float h) override {
        ++calls;
        return base_ - taper_ * h;
    }
    float Dob(float h) override {
        ++calls;
        return base_ - taper_ * h + bark_;
    }
    int calls = 0;

private:
    float base_, taper_, bark_;
};

TEST(LogRulesBoardFeet, DoyleMatchesPublishedSixteenFootValues) {
    // Published Doyle table, 16-ft logs.
    struct Case { float d; double bf; };
    for (const Case c : {Case{8, 16}, Case{12, 64}, Case{20, 256}, Case{16, 144}, Case{24, 400}})
        EXPECT_DOUBLE_EQ(DoyleBoardFeet(c.d, 16, false), c.bf) << c.d;
}

TEST(LogRulesBoardFeet, SouthernDoyleGivesOneFootPerFootUpToSevenAndAHalf) {
    EXPECT_DOUBLE_EQ(DoyleBoardFeet(7.5f, 16, true), 16.0);
    EXPECT_DOUBLE_EQ(DoyleBoardFeet(6.0f, 12, true), 12.0);
    EXPECT_DOUBLE_EQ(DoyleBoardFeet(6.0f, 16, false), 4.0);
    EXPECT_DOUBLE_EQ(DoyleBoardFeet(8.0f, 16, true), 16.0);  // (8-4)^2: same by the formula
    EXPECT_DOUBLE_EQ(DoyleBoardFeet(10.0f, 16, true), 36.0);
}

TEST(LogRulesBoardFeet, ScribnerFormulasAtTwelveInchesSixteenFeet) {
    EXPECT_NEAR(ScribnerFormulaBoardFeet(12, 16, 0), 85.76, 1e-9);
    EXPECT_NEAR(ScribnerFormulaBoardFeet(12, 16, 1), 90.8, 1e-9);
    EXPECT_NEAR(ScribnerFormulaBoardFeet(12, 16, 7), 90.8, 1e-9);  // any nonzero is the second
    // Small diameters would go negative: bounded at 0.
    EXPECT_EQ(ScribnerFormulaBoardFeet(3, 16, 0), 0.0);
    EXPECT_EQ(ScribnerFormulaBoardFeet(1, 16, 1), 0.0);
}

TEST(LogRulesBoardFeet, ScribnerTableMatchesScribnerDecimalC) {
    // Scribner Decimal C (tens of board feet) times 10.
    struct Case { float d, l; double bf; };
    const std::vector<Case> cases = {
        {6, 16, 20},   {8, 16, 30},   {10, 16, 60},  {12, 16, 80},   {14, 16, 110},
        {16, 16, 160}, {20, 16, 280}, {24, 16, 400}, {30, 16, 660},  {10, 12, 40},
        {12, 12, 60},  {20, 12, 210}, {16, 32, 320}, {24, 20, 500},  {36, 40, 2310},
    };
    for (const auto& c : cases) EXPECT_EQ(ScribnerTableBoardFeet(c.d, c.l, 0), c.bf) << c.d << "x" << c.l;
}

TEST(LogRulesBoardFeet, ScribnerTableEdgesAndWildInputsUseTheFormula) {
    // The table's last row and column, and the first values past them; wild
    // sizes (a mistyped diameter, a broken profile) and NaN take the formula.
    const float huge = 1e12f, nan = std::numeric_limits<float>::quiet_NaN();
    struct Case { float d, l; bool table; };
    for (const Case c : {Case{36.99f, 16, true}, Case{37, 16, false}, Case{20, 41.9f, true}, Case{20, 42, false},
                         Case{huge, 16, false}, Case{-huge, 16, false}, Case{20, huge, false},
                         Case{20, -huge, false}, Case{nan, 16, false}, Case{20, nan, false}}) {
        const double f = ScribnerFormulaBoardFeet(c.d, c.l, 0);
        const double got = ScribnerTableBoardFeet(c.d, c.l, 0);
        if (c.table) {
            EXPECT_EQ(got, c.d > 36 ? 920.0 : 700.0) << c.d << "x" << c.l;
        } else if (std::isnan(f)) {
            EXPECT_TRUE(std::isnan(got)) << c.d << "x" << c.l;
        } else {
            EXPECT_EQ(got, 10.0 * std::floor(f / 10.0 + 0.5)) << c.d << "x" << c.l;
        }
    }
}

TEST(LogRulesBoardFeet, ScribnerTableFloorsItsIndexesAndFallsBackToTheFormula) {
    // 16.9 in, 17 ft reads row 16, the 16-ft column.
    EXPECT_EQ(ScribnerTableBoardFeet(16.9f, 17, 0), 160.0);
    // Zero cells are values, not gaps.
    EXPECT_EQ(ScribnerTableBoardFeet(5, 10, 0), 0.0);
    EXPECT_EQ(ScribnerTableBoardFeet(31, 12, 0), 0.0);
    // Outside the table: the formula, rounded to 10 (halves up).
    struct Case { float d, l; };
    for (const Case c : {Case{20, 9}, Case{20, 44}, Case{40, 16}, Case{4.5f, 16}}) {
        const double f = ScribnerFormulaBoardFeet(c.d, c.l, 0);
        const double expect = 10.0 * static_cast<long>(f / 10.0 + 0.5);
        EXPECT_EQ(ScribnerTableBoardFeet(c.d, c.l, 0), expect) << c.d << "x" << c.l;
    }
    // 20 in, 9 ft: (316 - 40 - 4) x 9 / 16 = 153 -> 150.
    EXPECT_EQ(ScribnerTableBoardFeet(20, 9, 0), 150.0);
    // The chosen cell between 1230 and 1370.
    const double cell = ScribnerTableBoardFeet(27, 38, 0);
    EXPECT_GT(cell, 1230.0);
    EXPECT_LT(cell, 1370.0);
}

TEST(LogRulesInternational, TaperingStemWithinTwoBoardFeetOfThePublishedTable) {
    // 0.5 in of taper per 4 ft is the taper the International 1/4-inch table
    // assumes; published values for 16-ft logs.
    struct Case { float d; double bf; };
    for (const Case c : {Case{10, 65}, Case{12, 95}, Case{20, 290}}) {
        LinearStem stem(c.d + 0.125f * 20.0f, 0.125f);  // small end c.d at 20 ft
        float last = 0;
        const double v = InternationalQuarterInchBoardFeet(stem, 4.0f, 20.0f, 0.0f, &last);
        EXPECT_NEAR(v, c.bf, 2.0) << c.d;
        EXPECT_FLOAT_EQ(last, c.d);  // the diameter at the piece top is left behind
    }
}

TEST(LogRulesInternational, PartialSectionsAndBounds) {
    LinearStem cylinder(10.0f, 0.0f);
    // 2-ft piece: one partial section at half weight.
    const double sec = (0.22 * 10 - 0.71) * 10;
    EXPECT_NEAR(InternationalQuarterInchBoardFeet(cylinder, 0, 2, 0, nullptr), sec * 0.5 * 0.905, 1e-9);
    // Exactly 8 ft: two full sections, no partial one (two evaluations).
    cylinder.calls = 0;
    EXPECT_NEAR(InternationalQuarterInchBoardFeet(cylinder, 1, 9, 0, nullptr), 2 * sec * 0.905, 1e-9);
    EXPECT_EQ(cylinder.calls, 2);
    // Empty piece.
    EXPECT_EQ(InternationalQuarterInchBoardFeet(cylinder, 5, 5, 0, nullptr), 0.0);
    // The deduction comes off each diameter.
    EXPECT_NEAR(InternationalQuarterInchBoardFeet(cylinder, 0, 4, 2, nullptr), (0.22 * 8 - 0.71) * 8 * 0.905,
                1e-9);
    // A tiny top makes the sum negative: bounded at 0.
    LinearStem twig(3.0f, 0.0f);
    EXPECT_EQ(InternationalQuarterInchBoardFeet(twig, 0, 8, 0, nullptr), 0.0);
}

TEST(LogRulesSections, WalksStopWhereTheStepVanishesInFloat) {
    // At 2^28 ft a float moves in steps of 32, so h + 4 rounds back to h: a
    // stem this tall (a damaged record) once made both walks loop for ever.
    // Each now takes the one section it reached and stops.
    const float bottom = 268435456.0f, top = bottom + 1024.0f;
    LinearStem cylinder(10.0f, 0.0f);
    const double sec = (0.22 * 10 - 0.71) * 10;
    EXPECT_NEAR(InternationalQuarterInchBoardFeet(cylinder, bottom, top, 0, nullptr), sec * 0.905, 1e-9);
    EXPECT_EQ(cylinder.calls, 1);

    cylinder.calls = 0;
    double ob = -1, ib = -1;
    CubicVolumeBetween(cylinder, CubicRuleSettings{}, bottom, top, ob, ib, 0.0f, 0.0f);
    EXPECT_EQ(cylinder.calls, 4);  // both diameters at the bottom and at the one section top
    EXPECT_NEAR(ob, CubicSectionVolume(CubicRuleSmalian, 10, 10, 0, 4), 1e-9);
    EXPECT_NEAR(ib, ob, 1e-12);
}

TEST(LogRulesCubic, SectionRulesOnTheTextbookSection) {
    // d1 = 10, d2 = 8, dm = 9 in, L = 16 ft.
    EXPECT_NEAR(CubicSectionVolume(CubicRuleSmalian, 10, 8, 9, 16), 7.1556, 5e-5);
    EXPECT_NEAR(CubicSectionVolume(CubicRuleHuber, 10, 8, 9, 16), 7.0684, 5e-5);
    EXPECT_NEAR(CubicSectionVolume(CubicRuleNewton, 10, 8, 9, 16), 7.0977, 5e-5);
    // Paraboloid is Smalian, neiloid is Newton, unknown numbers are Smalian.
    EXPECT_EQ(CubicSectionVolume(CubicRuleParaboloid, 10, 8, 9, 16), CubicSectionVolume(0, 10, 8, 9, 16));
    EXPECT_EQ(CubicSectionVolume(CubicRuleNeiloid, 10, 8, 9, 16), CubicSectionVolume(1, 10, 8, 9, 16));
    EXPECT_EQ(CubicSectionVolume(77, 10, 8, 9, 16), CubicSectionVolume(0, 10, 8, 9, 16));
    // Cone: pi/4/144 (d1^2 + d1 d2 + d2^2) / 3 L.
    EXPECT_NEAR(CubicSectionVolume(CubicRuleCone, 10, 8, 9, 16), 7.0975, 5e-5);
}

TEST(LogRulesCubic, AllSixRulesAgreeOnACylinder) {
    // pi/4 x (10/12)^2 x 16 = 8.7266 cubic feet.
    const double exact = 3.14159265358979 / 4.0 * (10.0 / 12.0) * (10.0 / 12.0) * 16.0;
    for (int rule = 0; rule <= 5; ++rule) {
        LinearStem cylinder(10.0f, 0.0f);
        CubicRuleSettings s;
        s.rule = static_cast<std::uint16_t>(rule);
        double ob = -1, ib = -1;
        CubicVolumeBetween(cylinder, s, 1.0f, 17.0f, ob, ib, 0.0f, 0.0f);
        EXPECT_NEAR(ob, exact, exact * 2e-4) << rule;
        EXPECT_DOUBLE_EQ(ob, ib) << rule;
    }
}

TEST(LogRulesCubic, SectionsFollowTheSectionLength) {
    // 0.5 to 10.5 ft with 4-ft sections: 0.5-4.5, 4.5-8.5 and a 2-ft last one.
    LinearStem stem(12.0f, 0.25f);
    CubicRuleSettings s;
    double ob, ib;
    CubicVolumeBetween(stem, s, 0.5f, 10.5f, ob, ib, 0.0f, 0.0f);
    auto d = [](float h) { return 12.0 - 0.25 * h; };
    const double expect = CubicSectionVolume(0, d(0.5f), d(4.5f), 0, 4) + CubicSectionVolume(0, d(4.5f), d(8.5f), 0, 4) +
                          CubicSectionVolume(0, d(8.5f), d(10.5f), 0, 2);
    EXPECT_NEAR(ob, expect, 1e-9);
    // One 16-ft section gives the textbook value on a 10-to-8 stem.
    LinearStem textbook(10.0f, 0.125f);
    s.sectionLength = 16.0f;
    s.halfSection = 8.0f;
    for (auto [rule, v] : {std::pair{0, 7.1556}, std::pair{2, 7.0684}, std::pair{1, 7.0977}}) {
        s.rule = static_cast<std::uint16_t>(rule);
        CubicVolumeBetween(textbook, s, 0.0f, 16.0f, ob, ib, 0.0f, 0.0f);
        EXPECT_NEAR(ob, v, 5e-5) << rule;
    }
}

TEST(LogRulesCubic, BarkFactorDeductionEmptyPieceAndZeroSectionLength) {
    LinearStem stem(12.0f, 0.25f, 1.5f);
    CubicRuleSettings s;
    double ob, ib;
    CubicVolumeBetween(stem, s, 1.0f, 17.0f, ob, ib, 0.9f, 0.0f);
    EXPECT_NEAR(ib, 0.81 * ob, ob * 1e-6);
    // Inside bark from the stem when the factor is 0.
    CubicVolumeBetween(stem, s, 1.0f, 17.0f, ob, ib, 0.0f, 0.0f);
    EXPECT_LT(ib, ob);
    // A deduction on a cylinder: (10-2)^2 / 10^2 of the volume.
    LinearStem cylinder(10.0f, 0.0f);
    double full, fullIb;
    CubicVolumeBetween(cylinder, s, 0, 8, full, fullIb, 0, 0);
    CubicVolumeBetween(cylinder, s, 0, 8, ob, ib, 0, 2);
    EXPECT_NEAR(ob, full * 0.64, 1e-9);
    // Top at the bottom: 0.
    CubicVolumeBetween(cylinder, s, 5, 5, ob, ib, 0, 0);
    EXPECT_EQ(ob, 0.0);
    EXPECT_EQ(ib, 0.0);
    // A section length of 0 must not hang; it is taken as 4 ft.
    s.sectionLength = 0.0f;
    s.halfSection = 0.0f;
    CubicVolumeBetween(cylinder, s, 0, 8, ob, ib, 0, 0);
    EXPECT_NEAR(ob, full, 1e-9);
}

TEST(LogRulesCubic, ConventionSevenTakesTheMidDiameterAboveTheSection) {
    // Huber on a tapering stem: with the mid above the section the diameter is
    // smaller, so the volume is smaller; the exact heights are h + 2 and,
    // for the 2-ft last section, the next step height + 1.
    LinearStem stem(12.0f, 0.25f);
    CubicRuleSettings s;
    s.rule = CubicRuleHuber;
    s.midAboveSection = true;
    double ob, ib;
    CubicVolumeBetween(stem, s, 0.0f, 6.0f, ob, ib, 0.0f, 0.0f);
    auto d = [](double h) { return 12.0 - 0.25 * h; };
    const double expect = 0.005454 * d(6) * d(6) * 4 + 0.005454 * d(9) * d(9) * 2;
    EXPECT_NEAR(ob, expect, 1e-9);
}

TEST(LogRulesOnTheCurrentTree, EntriesWriteTheirResultFields) {
    auto c = std::make_unique<CCruiseCalc>();
    LinearStem stem(12.0f, 0.125f, 1.0f);
    c->StemOverride = &stem;
    const double intl = c->InternationalQuarterInchVolume(0, 16, 0);
    EXPECT_EQ(c->TreeInternational, intl);
    EXPECT_FLOAT_EQ(c->LastTopDib, 10.0f);
    // The document's Scribner formula choice reaches the table's fallback.
    c->ScribnerFormula = 1;
    EXPECT_EQ(c->ScribnerByTable(12, 9), 10.0 * static_cast<long>(ScribnerFormulaBoardFeet(12, 9, 1) / 10.0 + 0.5));
    // The cubic entries fill their own pairs; the section settings apply.
    c->CubicSectionLength = 16.0f;
    c->CubicHalfSection = 8.0f;
    c->CubicRule = CubicRuleHuber;
    c->ComputeSawlogCubic(0, 16);
    EXPECT_NEAR(c->TreeSawCubicIb, 0.005454 * 11 * 11 * 16, 1e-9);
    c->ComputeTopwoodCubic(0, 16, 0.5f);
    EXPECT_NEAR(c->TreePulpCubicIb, 0.005454 * 6 * 6 * 16, 1e-6);
    c->ComputeSectionCubicForPlugIn(0, 16);
    EXPECT_NEAR(c->PlugInSectionCubicOb, 0.005454 * 12 * 12 * 16, 1e-9);
    // Special convention 7 takes the mid diameter above the section.
    c->SpecialConvention = 7;
    c->ComputeSawlogCubic(0, 16);
    EXPECT_NEAR(c->TreeSawCubicIb, 0.005454 * 9 * 9 * 16, 1e-9);
}

}  // namespace
