// Built-in outside- and inside-bark families: invariants over the function
// numbers, worked values, published checks and degenerate trees.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "engine/profiles/ProfileTables.h"
#include "engine/profiles/ProfileTablesBuiltIn.h"
#include "tests/engine/StemProfileTestSupport.h"

namespace {

using qvtest::ProfileTree;

std::vector<int> Range(int first, int last)
{
    std::vector<int> v;
    for (int n = first; n <= last; ++n)
        v.push_back(n);
    return v;
}

// Three-segment numbers whose rows the program carries on both sides.
std::vector<int> ThreeSegmentNumbers()
{
    std::vector<int> v;
    auto add = [&](int first, int last, int firstRow) {
        for (int n = first; n <= last; ++n) {
            const int row = firstRow + n - first;
            if (ThreeSegmentObTable[row].shape.present && ThreeSegmentIbTable[row].shape.present &&
                ThreeSegmentIbTable[row].dbhLine.present && ThreeSegmentIbTable[row].formClassLine.present)
                v.push_back(n);
        }
    };
    add(27, 84, 0);
    add(146, 157, 58);
    add(194, 220, 70);
    return v;
}

struct TreeSize {
    float dbh, height;
};
constexpr TreeSize kTrees[] = {{6.0f, 35.0f}, {12.0f, 65.0f}, {20.0f, 90.0f}, {30.0f, 120.0f}};

class ProfileFamilies : public ProfileTree {};

TEST_F(ProfileFamilies, OutsideBarkPassesThroughDbhAtBreastHeight)
{
    std::vector<int> numbers = Range(0, 8);  // a x H^b stays below pi/2 for these trees
    for (int n : Range(11, 26)) numbers.push_back(n);
    for (int n : Range(86, 90)) numbers.push_back(n);
    for (int n : Range(134, 140)) numbers.push_back(n);
    for (int n : ThreeSegmentNumbers()) numbers.push_back(n);
    numbers.push_back(246);
    numbers.push_back(247);
    for (int n : numbers)
        for (const TreeSize& t : kTrees) {
            Tree(n, t.dbh, t.height);
            EXPECT_NEAR(Dob(4.5f), t.dbh, 2e-4 * t.dbh) << "number " << n << " dbh " << t.dbh;
        }
}

void ExpectInsideWithinOutside(CCruiseCalc& c, const std::vector<int>& numbers, float maxDbh, float heightShare)
{
    for (int n : numbers)
        for (const TreeSize& size : kTrees) {
            if (size.dbh > maxDbh)
                continue;
            for (float h = 0.0f; h <= heightShare * size.height; h += 2.5f) {
                auto load = [&] {
                    c.ProfileEquationNumber = n;
                    c.Dbh = size.dbh;
                    c.TotalHeight = size.height;
                    c.FormClass = 80.0f;
                    c.ProfileHeight = c.MerchHeight = 0.6f * size.height;
                    c.MerchTop = 4.0f;
                    c.MeasurementTopOut = -1.0f;
                };
                load();
                const float ob = c.ProfileDob(h);
                load();
                const float ib = c.ProfileDib(h);
                EXPECT_LE(ib, ob + 1e-4f) << "number " << n << " dbh " << size.dbh << " h " << h;
                EXPECT_GE(ib, 0.0f);
            }
        }
}

// Families whose inside-bark profile is built from the outside-bark one keep
// inside within outside along the whole stem.
TEST_F(ProfileFamilies, InsideBarkNeverExceedsOutsideBarkWhereDerivedFromIt)
{
    std::vector<int> numbers = Range(9, 26);
    for (int n : Range(94, 121)) numbers.push_back(n);
    for (int n : Range(134, 140)) numbers.push_back(n);
    numbers.push_back(245);
    ExpectInsideWithinOutside(*calc, numbers, 30.0f, 1.0f);
}

// Separately fitted inside- and outside-bark equations may cross near the tip
// (up to a few tenths of an inch in the published fits); along the lower stem
// of trees of their range the inside-bark diameter stays within.
TEST_F(ProfileFamilies, InsideBarkWithinOutsideBarkOnTheLowerStemOfFittedPairs)
{
    std::vector<int> numbers = Range(0, 8);
    for (int n : Range(85, 93)) numbers.push_back(n);
    for (int n : ThreeSegmentNumbers()) numbers.push_back(n);
    numbers.push_back(246);
    numbers.push_back(247);
    ExpectInsideWithinOutside(*calc, numbers, 20.0f, 0.5f);
}

TEST_F(ProfileFamilies, DiameterFallsToZeroAtTheTotalHeight)
{
    std::vector<int> numbers = Range(0, 10);
    for (int n : Range(85, 93)) numbers.push_back(n);
    for (int n : Range(134, 140)) numbers.push_back(n);
    for (int n : ThreeSegmentNumbers()) numbers.push_back(n);
    for (int n : numbers)
        for (const TreeSize& t : kTrees) {
            Tree(n, t.dbh, t.height);
            // The quadratic and logarithmic forms reach 0 at H only to the
            // rounding of their published constants.
            EXPECT_NEAR(Dob(t.height), 0.0f, 0.02f * t.dbh) << "number " << n;
            EXPECT_NEAR(Dib(t.height), 0.0f, 0.02f * t.dbh) << "number " << n;
        }
}

TEST_F(ProfileFamilies, ThreeSegmentFamilyPassesThroughTheFormClassDiameter)
{
    for (int n : ThreeSegmentNumbers())
        for (const TreeSize& t : kTrees) {
            Tree(n, t.dbh, t.height, 78.0f);
            EXPECT_NEAR(Dob(17.3f), 0.78f * t.dbh, 1e-3f * t.dbh) << "number " << n;
        }
}

TEST_F(ProfileFamilies, ThreeSegmentShortTreeIsAStraightLine)
{
    Tree(27, 8.0f, 16.0f, 75.0f);
    const float F = 6.0f;
    EXPECT_NEAR(Dob(10.0f), F + (8.0f - F) * (16.0f - 10.0f) / 12.8f, 1e-5);
}

TEST_F(ProfileFamilies, ThreeSegmentInsideBarkOfSmallTreesIsZero)
{
    Tree(27, 1.4f, 20.0f);
    EXPECT_NEAR(calc->FormClassSegmentedDbhib(0), 0.9034, 1e-3);
    for (float h : {0.0f, 4.5f, 10.0f, 17.3f})
        EXPECT_EQ(Dib(h), 0.0f);
}

TEST_F(ProfileFamilies, ArctangentWorkedValues)
{
    Tree(2, 14.0f, 80.0f);
    const double K = 0.779945 * std::pow(80.0, 0.126221);
    EXPECT_NEAR(Dob(0.0f), 14.0 / K * 1.5707964, 1e-4);
    EXPECT_EQ(Dob(80.0f), 0.0f);
    EXPECT_EQ(Dob(95.0f), 0.0f);

    Tree(1, 14.0f, 80.0f);
    EXPECT_NEAR(Dib(4.5f), 0.895 * 14.0, 1e-4);
    Tree(0, 0.3f, 20.0f);
    EXPECT_EQ(calc->ArctangentDbhib(0), 0.0f);
    EXPECT_EQ(Dib(10.0f), 0.0f);

    // Numbers 9 and 10: at the ground the inside-bark scale uses the ground pair.
    Tree(9, 10.0f, 60.0f);
    EXPECT_NEAR(Dib(0.0f), 0.9 * 10.0 / (1.158657 * std::pow(60.0, 0.057876)) * 1.5707964, 1e-4);
    EXPECT_NEAR(calc->ProfileDbhib(), 9.0, 1e-5);
    EXPECT_NEAR(Dib(4.5f), calc->ProfileDbhib(), 1e-4) << "dbhib is the profile at breast height";
}

TEST_F(ProfileFamilies, TopAnchoredWritesTheTotalHeightItPredicts)
{
    Tree(11, 16.0f, 70.0f);
    calc->ProfileHeight = 40.0f;
    calc->MerchTop = 0.5f;  // raised to 1
    const float S = 1.229f + 1.3326f * 16.0f;
    EXPECT_NEAR(Dob(2.5f), 16.0f - (16.0f - S) / 2.0f, 1e-4);
    EXPECT_EQ(calc->TotalHeight, 70.0f);

    Dob(10.0f);
    EXPECT_NEAR(calc->TotalHeight, 40.0 * std::pow(1.0 + 1.0 / 16.0, 4.143009), 1e-3);
    EXPECT_NEAR(Dob(40.0f), 1.0f, 1e-4);
    EXPECT_NEAR(Dob(calc->TotalHeight), 0.0f, 1e-4);

    const float X1 = -0.454f + 0.9411f * 16.0f, X3 = -1.674f + 1.2714f * 16.0f;
    EXPECT_NEAR(Dib(0.5f), X3, 1e-4);
    EXPECT_NEAR(Dib(4.5f), X1, 1e-4);
}

TEST_F(ProfileFamilies, ButtHeightsBelowHalfAFootUseHalfAFoot)
{
    for (int n : {86, 91}) {
        Tree(n, 12.0f, 70.0f);
        EXPECT_FLOAT_EQ(Dob(0.2f), Dob(0.5f)) << n;
        EXPECT_FLOAT_EQ(Dib(0.3f), Dib(0.5f)) << n;
    }
}

TEST_F(ProfileFamilies, FormExponentHoldsSmallTreesToItsFloor)
{
    Tree(134, 0.3f, 12.0f);
    EXPECT_NEAR(Dob(4.5f), 0.55f, 1e-6);
    const double q = 1.0 / (3.741575 - 2.0);
    EXPECT_NEAR(Dob(6.0f), 0.55 * std::pow((17.55 - 6.0) / 13.05, q), 1e-5);
    EXPECT_EQ(Dob(12.0f), 0.0f);
    EXPECT_NEAR(Dib(6.0f), 0.9f * Dob(6.0f), 1e-6);
    EXPECT_NEAR(calc->ProfileDbhib(), 0.27f, 1e-6);
}

TEST_F(ProfileFamilies, SpecialConventionNumbersCopyNumbers3And50)
{
    const struct {
        int alias, original;
    } pairs[] = {{246, 3}, {247, 50}};
    for (const auto& p : pairs)
        for (float h : {0.0f, 3.0f, 4.5f, 17.3f, 40.0f}) {
            Tree(p.original, 15.0f, 75.0f);
            const float ob = Dob(h), ib = Dib(h), dbhib = calc->ProfileDbhib();
            Tree(p.alias, 15.0f, 75.0f);
            EXPECT_EQ(Dob(h), ob);
            EXPECT_EQ(Dib(h), ib);
            EXPECT_EQ(calc->ProfileDbhib(), dbhib);
        }
}

// The three pieces of the quadratic meet at their joins (to the fifth decimal
// of the relative diameter squared).
TEST_F(ProfileFamilies, PiecewiseQuadraticPiecesMeetAtTheJoins)
{
    Tree(85, 12.0f, 100.0f);
    const float eps = 1e-4f;
    for (float z : {0.12003f, 0.8357f})
        EXPECT_NEAR(Dob(100.0f * z - eps), Dob(100.0f * z + eps), 2e-3f) << z;
    for (float z : {0.10094f, 0.78095f})
        EXPECT_NEAR(Dib(100.0f * z - eps), Dib(100.0f * z + eps), 2e-3f) << z;
}

// Inside-bark twins of a 14-inch, 80-foot tree of form class 78, each worked
// by hand from its equation and its own coefficients: the three-segment butt
// term over Di^2 x D, the quadratic's plus sign in its middle piece, the
// cone correction with Di in every term.
TEST_F(ProfileFamilies, InsideBarkTwinsWorkedValues)
{
    const struct {
        int number;
        float h;
        double dib;
    } cases[] = {
        {27, 2.0f, 13.648875400},  {27, 10.0f, 11.092363650}, {27, 40.0f, 8.036385175},
        {85, 5.0f, 12.160810565},  {85, 40.0f, 8.344467044},  {85, 70.0f, 2.583009642},
        {86, 2.0f, 13.783505777},  {86, 20.0f, 11.413857885}, {91, 20.0f, 10.936593210},
        {92, 20.0f, 11.099977550}, {93, 20.0f, 11.273890528},
    };
    for (const auto& c : cases) {
        Tree(c.number, 14.0f, 80.0f, 78.0f);
        EXPECT_NEAR(Dib(c.h), c.dib, 2e-5 * c.dib) << "number " << c.number << " at " << c.h << " ft";
    }
}

TEST_F(ProfileFamilies, BigingRowsStoreTheirOwnIntercept)
{
    for (const LogarithmicRow* table : {LogarithmicObTable, LogarithmicIbTable})
        for (int row = 0; row < kLogarithmicRows; ++row) {
            const LogarithmicRow& r = table[row];
            EXPECT_NEAR(r.c, 1.0 - std::exp(-r.b1 / r.b2), 1e-5) << row;
        }
}

TEST_F(ProfileFamilies, CompiledThreeSegmentRowsMatchThePublishedRows)
{
    const struct {
        int row;
        float ob[6];
        float ib[10];
    } rows[] = {
        {0, {21.01306f, 0.50856f, 157.11f, 7.78474f, 2.36095f, 0.68914f},
         {24.20656f, 0.46472f, 72.22792f, 7.15667f, 2.27267f, 0.66773f, -0.38344f, 0.91915f, -0.29571f, 0.93417f}},
        {23, {39.02874f, 0.92761f, 8.38221f, 17.80982f, 1.60164f, 0.4979f},
         {39.27999f, 0.99797f, -12.28068f, 18.01587f, 1.50811f, 0.48173f, -0.22976f, 0.92408f, -0.14213f, 0.91431f}},
        {57, {7.62604f, 0.7078f, 19.34425f, 12.85326f, 1.30536f, 0.35815f},
         {5.79579f, 0.7516f, -29.11988f, 13.58742f, 1.25073f, 0.32213f, -0.61021f, 0.95803f, -0.43232f, 0.94535f}},
        {70, {23.593979f, 0.6419246f, -44.722942f, 1.0700531f, 3.8538852f, 0.89855504f},
         {22.137852f, 0.6620481f, -40.894737f, 17.896564f, 10.0f, 0.99f, -0.026726471f, 0.95467067f, 7.64744f,
          0.9020626f}},
    };
    for (const auto& r : rows) {
        const ThreeSegmentShape& o = ThreeSegmentObTable[r.row].shape;
        const ThreeSegmentIbRow& i = ThreeSegmentIbTable[r.row];
        const float ob[6] = {o.r, o.c, o.e, o.p, o.b, o.a};
        const float ib[10] = {i.shape.r, i.shape.c, i.shape.e, i.shape.p, i.shape.b, i.shape.a,
                              i.dbhLine.intercept, i.dbhLine.slope, i.formClassLine.intercept, i.formClassLine.slope};
        for (int k = 0; k < 6; ++k)
            EXPECT_FLOAT_EQ(ob[k], r.ob[k]) << r.row << " ob " << k;
        for (int k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(ib[k], r.ib[k]) << r.row << " ib " << k;
    }
}

TEST_F(ProfileFamilies, FormClassDiameterPrediction)
{
    Tree(27, 14.0f, 70.0f);
    const double q = 17.3 / 70.0;
    EXPECT_NEAR(calc->PredictFormClassDiameter(0), 14.0 * (0.9175 - 0.75389 * q * q), 1e-4);
    EXPECT_NEAR(calc->PredictFormClassDiameter(57), 14.0 * (0.88067 - 0.62804 * q * q), 1e-4);
    EXPECT_EQ(calc->ErrorEntryCount, 0);

    // Rows beyond the table and rows without coefficients are refused.
    for (int row : {5, 58, 100, -1}) {
        calc->CurrentRecordNumber = static_cast<unsigned>(row + 10);
        EXPECT_EQ(calc->PredictFormClassDiameter(row), 0.0f) << row;
    }
    EXPECT_EQ(calc->ErrorEntryCount, 4);
}

// Inside-bark cubic feet between two heights of the loaded tree, by
// Simpson's rule on short steps between the joins of the segments.
double InsideBarkCubicFeet(CCruiseCalc& calc, double bottom, double top)
{
    double sum = 0.0;
    const double joins[] = {bottom, 4.5, 17.3, top};
    for (int k = 0; k + 1 < 4; ++k) {
        const double a = std::max(joins[k], bottom), b = std::min(joins[k + 1], top);
        if (!(b > a))
            continue;
        const int n = 2 * static_cast<int>(std::ceil((b - a) / 0.02));
        const double step = (b - a) / n;
        double part = 0.0;
        for (int i = 0; i <= n; ++i) {
            const double d = calc.ProfileDib(static_cast<float>(a + i * step));
            part += (i == 0 || i == n ? 1.0 : (i % 2 ? 4.0 : 2.0)) * d * d;
        }
        sum += part * step / 3.0;
    }
    return sum * 3.14159265358979 / 4.0 / 144.0;
}

// The Eastern Region's fit of the three-segment model (rows 71-95, numbers
// 195-219) is inside bark only and reads no form class: its inside-bark dbh,
// its inside-bark diameter at 17.3 ft from total height and its cubic feet
// from a 1-ft stump to a 4-in top are those the fit's public library gives
// for three trees a row. Outside bark is the inside-bark diameter times
// dbh / inside-bark dbh, through the dbh at breast height.
TEST_F(ProfileFamilies, EasternRegionRowsGiveTheLibrarysInsideBarkVolumes)
{
    std::ifstream in(std::string(QV_FIXTURES_DIR) + "/engine/r9_reference_volumes.csv");
    ASSERT_TRUE(in);
    std::string line;
    std::getline(in, line);  // heading
    int trees = 0;
    std::set<int> rows;
    while (std::getline(in, line)) {
        int row = 0, fia = 0;
        double dbh = 0, height = 0, dbhib = 0, dib17 = 0, cubic = 0, withFactor = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "%d,%d,%lf,%lf,%lf,%lf,%lf,%lf", &row, &fia, &dbh, &height, &dbhib, &dib17,
                              &cubic, &withFactor),
                  8)
            << line;
        SCOPED_TRACE(line);
        rows.insert(row);
        // No form class: the fit does not read it.
        Tree(row + 124, static_cast<float>(dbh), static_cast<float>(height), 0.0f);
        calc->CurrentRecordNumber = static_cast<unsigned>(++trees);
        EXPECT_NEAR(calc->ProfileDbhib(), dbhib, 1e-5 * dbhib);
        EXPECT_NEAR(Dib(17.3f), dib17, 1e-5 * dib17);
        // The 4-in top of the inside-bark stem.
        float low = 17.3f, high = static_cast<float>(height);
        for (int i = 0; i < 60; ++i) {
            const float mid = 0.5f * (low + high);
            (Dib(mid) > 4.0f ? low : high) = mid;
        }
        EXPECT_NEAR(InsideBarkCubicFeet(*calc, 1.0, 0.5 * (low + high)), cubic, 1e-4 * cubic);
        EXPECT_NEAR(Dob(4.5f), dbh, 1e-5 * dbh);
        for (const float h : {1.0f, 10.0f, 17.3f, 30.0f})
            EXPECT_NEAR(Dob(h), Dib(h) * dbh / dbhib, 1e-5 * dbh) << h;
    }
    EXPECT_EQ(trees, 75);
    EXPECT_EQ(rows.size(), 25u);
    EXPECT_EQ(*rows.begin(), 71);
    EXPECT_EQ(*rows.rbegin(), 95);
    EXPECT_EQ(calc->ErrorEntryCount, 0) << calc->LastErrorText;
}

// The three-segment rows no public table holds are the only built-in
// functions without coefficients: the southern group rows and the northern
// block but its first row; two rows have their outside-bark shape only
// (Table Mountain pine and cherry, without a published bark line).
TEST(BuiltInProfiles, OnlyRowsWithoutAPublishedSourceLackCoefficients)
{
    const std::set<int> refused = {32, 40, 41, 53, 71, 75, 81, 147, 148, 149, 150, 151,
                                   152, 153, 154, 155, 156, 157};
    const std::set<int> outsideOnly = {35, 46};
    for (int n = 0; n < kBuiltInProfileCount; ++n) {
        EXPECT_EQ(BuiltInProfileHasCoefficients(n), refused.count(n) == 0 && outsideOnly.count(n) == 0) << n;
        EXPECT_EQ(BuiltInProfileHasOutsideBarkCoefficients(n), refused.count(n) == 0) << n;
    }
    for (int n = 0; n < kBuiltInProfileCount; ++n)
        EXPECT_EQ(ProfileIsInsideBarkFit(n), n >= 195 && n <= 219) << n;
}

TEST_F(ProfileFamilies, MissingCoefficientsAreRefusedOncePerTree)
{
    Tree(32, 14.0f, 70.0f);  // row 5 has no published coefficients
    calc->CurrentRecordNumber = 1;
    EXPECT_EQ(Dob(10.0f), 0.0f);
    EXPECT_EQ(Dib(10.0f), 0.0f);
    EXPECT_EQ(Dob(20.0f), 0.0f);
    EXPECT_EQ(calc->ErrorEntryCount, 1);
    EXPECT_NE(calc->LastErrorText.find("33"), std::string::npos) << calc->LastErrorText;

    calc->CurrentRecordNumber = 2;
    EXPECT_EQ(Dob(10.0f), 0.0f);
    EXPECT_EQ(calc->ErrorEntryCount, 2);

    // Row 8 has its shape but no bark lines: outside bark works, inside bark is refused.
    Tree(35, 14.0f, 70.0f);
    calc->CurrentRecordNumber = 3;
    EXPECT_GT(Dob(10.0f), 0.0f);
    EXPECT_EQ(Dib(10.0f), 0.0f);
    EXPECT_EQ(calc->ProfileDbhib(), 0.0f);
    EXPECT_EQ(calc->ErrorEntryCount, 3);

    // Row 19 has a dbh line but no form-class line.
    Tree(46, 14.0f, 70.0f);
    calc->CurrentRecordNumber = 4;
    EXPECT_NEAR(calc->ProfileDbhib(), -0.12958f + 0.94152f * 14.0f, 1e-4);
    EXPECT_EQ(Dib(10.0f), 0.0f);
    EXPECT_EQ(calc->ErrorEntryCount, 4);
}

TEST_F(ProfileFamilies, FamilyRowsOutsideTheirTablesAreRefused)
{
    Tree(3, 14.0f, 70.0f);
    EXPECT_EQ(calc->ArctangentDob(9, 10.0f), 0.0f);
    EXPECT_EQ(calc->TopAnchoredDib(-1, 10.0f), 0.0f);
    EXPECT_EQ(calc->FormClassSegmentedDob(97, 10.0f), 0.0f);
    EXPECT_EQ(calc->ConeCorrectionDbhib(5), 0.0f);
    EXPECT_EQ(calc->LogarithmicDib(2, 10.0f), 0.0f);
    EXPECT_EQ(calc->FormExponentDob(7, 10.0f), 0.0f);
    EXPECT_EQ(calc->MesavageTableDib(101, 10.0f), 0.0f);
    EXPECT_EQ(calc->BarkRatioDbhib(-3), 0.0f);
    EXPECT_EQ(calc->ErrorEntryCount, 1) << "logged once for the tree";
}

// Trees without a stem above breast height or without a dbh, and heights that
// are not numbers, give 0 and never NaN or infinity.
TEST_F(ProfileFamilies, DegenerateTreesGiveZero)
{
    std::vector<int> numbers = Range(0, 10);
    for (int n : Range(27, 121)) numbers.push_back(n);
    for (int n : Range(134, 140)) numbers.push_back(n);
    for (int n : Range(146, 157)) numbers.push_back(n);
    for (int n : Range(194, 220)) numbers.push_back(n);
    for (int n : {245, 246, 247}) numbers.push_back(n);
    const TreeSize trees[] = {{12.0f, 4.5f}, {12.0f, 0.0f}, {12.0f, -3.0f}, {0.0f, 60.0f},
                              {-2.0f, 60.0f}, {NAN, 60.0f}, {12.0f, NAN}};
    for (int n : numbers)
        for (const TreeSize& t : trees)
            for (float h : {0.0f, 4.5f, 17.3f, 30.0f}) {
                Tree(n, t.dbh, t.height);
                EXPECT_EQ(Dob(h), 0.0f) << "number " << n << " dbh " << t.dbh << " H " << t.height << " h " << h;
                EXPECT_EQ(Dib(h), 0.0f) << "number " << n << " dbh " << t.dbh << " H " << t.height << " h " << h;
                const float dbhib = calc->ProfileDbhib();
                EXPECT_TRUE(std::isfinite(dbhib) && dbhib >= 0.0f) << n;
            }
}

TEST_F(ProfileFamilies, TopAnchoredWithoutAProfileHeightGivesZero)
{
    for (float ph : {4.5f, 0.0f, NAN}) {
        Tree(11, 12.0f, 60.0f);
        calc->ProfileHeight = ph;
        EXPECT_EQ(Dob(10.0f), 0.0f);
        EXPECT_EQ(Dib(10.0f), 0.0f);
        EXPECT_EQ(calc->TotalHeight, 60.0f);
    }
    Tree(11, 0.0f, 60.0f);
    EXPECT_EQ(Dob(2.0f), 0.0f);
}

TEST_F(ProfileFamilies, HeightsAboveTheTreeNeverGiveNaN)
{
    for (int n : {0, 9, 11, 27, 85, 86, 91, 92, 93, 134}) {
        Tree(n, 14.0f, 60.0f);
        for (float h : {61.0f, 90.0f, 500.0f, -1.0f, INFINITY, NAN}) {
            EXPECT_TRUE(std::isfinite(Dob(h))) << n << " " << h;
            EXPECT_TRUE(std::isfinite(Dib(h))) << n << " " << h;
        }
    }
}

}  // namespace
