// Numbering and dispatch of profile functions, the catalogue, the form-class
// basis conversions and the run's error log.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "engine/profiles/UserProfiles.h"
#include "tests/engine/StemProfileTestSupport.h"

namespace {

using qvtest::ProfileTree;

class StemProfileDispatch : public ProfileTree {};

TEST_F(StemProfileDispatch, PlugInNumberWithoutPlugInFallsBackToNumberThree)
{
    Tree(3, 14.0f, 80.0f);
    const float expectedOb = Dob(30.0f);
    const float expectedIb = Dib(30.0f);

    Tree(300, 14.0f, 80.0f);
    EXPECT_EQ(calc->ProfileSpeciesIndex(), 0);
    EXPECT_EQ(calc->ProfileEquationNumber, 300) << "the species index does not rewrite the number";
    EXPECT_FLOAT_EQ(calc->ProfileDbhib(), calc->ArctangentDbhib(0)) << "the plug-in is not asked for dbhib";
    EXPECT_EQ(calc->ProfileEquationNumber, 300);
    EXPECT_FLOAT_EQ(Dob(30.0f), expectedOb);
    EXPECT_EQ(calc->ProfileEquationNumber, 3);

    Tree(999, 14.0f, 80.0f);
    EXPECT_FLOAT_EQ(Dib(30.0f), expectedIb);
    EXPECT_EQ(calc->ProfileEquationNumber, 3);
}

TEST_F(StemProfileDispatch, PlugInSpeciesIndexIsBoundedByItsCount)
{
    const int saved = PlugInProfileCount;
    PlugInProfileCount = 10;
    Tree(250, 14.0f, 80.0f);
    EXPECT_EQ(calc->ProfileSpeciesIndex(), 2);
    Tree(258, 14.0f, 80.0f);
    EXPECT_EQ(calc->ProfileSpeciesIndex(), 0);
    EXPECT_EQ(calc->ProfileEquationNumber, 258);
    PlugInProfileCount = saved;
}

TEST_F(StemProfileDispatch, SpeciesIndexIsTheRowOfTheNumberWithinItsFamily)
{
    const struct {
        int number, row;
    } cases[] = {
        {0, 0},    {8, 8},    {9, 0},    {10, 1},   {11, 0},   {26, 15},  {27, 0},    {84, 57},   {85, 0},
        {86, 0},   {90, 4},   {91, 0},   {92, 0},   {93, 1},   {94, 0},   {99, 5},    {100, 0},   {105, 5},
        {111, 5},  {117, 5},  {118, 100}, {119, 100}, {120, 100}, {121, 100}, {122, 0}, {125, 3},  {126, 0},
        {132, 6},  {133, 0},  {134, 0},  {140, 6},  {141, 0},  {145, 0},  {146, 58},  {157, 69},  {158, 0},
        {193, 35}, {194, 70}, {220, 96}, {221, 36}, {244, 59}, {245, 0},  {246, 0},   {247, 0},   {-5, 0},
        {2000, 0}, {6500, 0},
    };
    for (const auto& c : cases) {
        Tree(c.number, 12.0f, 60.0f);
        EXPECT_EQ(calc->ProfileSpeciesIndex(), c.row) << "number " << c.number;
    }
}

TEST_F(StemProfileDispatch, NegativeAndUnservedNumbersTakeRowZeroOfTheArctangentFunctions)
{
    Tree(0, 14.0f, 80.0f);
    const float ob = Dob(20.0f), ib = Dib(20.0f), dbhib = calc->ProfileDbhib();
    for (int number : {-5, 1150, 1999, 2000, 4321}) {
        Tree(number, 14.0f, 80.0f);
        EXPECT_FLOAT_EQ(Dob(20.0f), ob) << number;
        EXPECT_FLOAT_EQ(Dib(20.0f), ib) << number;
        EXPECT_FLOAT_EQ(calc->ProfileDbhib(), dbhib) << number;
        EXPECT_EQ(calc->ProfileEquationNumber, number);
    }
}

TEST_F(StemProfileDispatch, UserRowWithoutEvaluatorSetsTheSquareRootSwitchUntilTheNextCall)
{
    const UserProfileRow saved = UserProfileTable[5];
    UserProfileTable[5] = UserProfileRow{};
    UserProfileTable[5].UserProfileFormNumber = -40;  // a form without an evaluator

    Tree(0, 14.0f, 80.0f);
    const float ob = Dob(20.0f);
    Tree(1005, 14.0f, 80.0f);
    EXPECT_FLOAT_EQ(Dob(20.0f), ob);
    EXPECT_EQ(calc->UserSwitches.SquareRoot, 1);
    EXPECT_EQ(calc->ProfileSpeciesIndex(), 5);

    Tree(3, 14.0f, 80.0f);
    Dob(20.0f);
    EXPECT_EQ(calc->UserSwitches.SquareRoot, 0);
    UserProfileTable[5] = saved;
}

TEST_F(StemProfileDispatch, SpeciesBarkRowServesNumbers118To121)
{
    for (int number = 118; number <= 121; ++number) {
        Tree(number, 22.4f, 70.0f);
        calc->BarkPercent = 12.0f;
        EXPECT_NEAR(calc->ProfileDbhib(), 22.4 / 1.12, 1e-4) << number;
        EXPECT_NEAR(calc->BarkRatios[100], 0.12, 1e-7);
        EXPECT_NEAR(BarkRatioTable[100], 0.0, 0.0) << "the program-wide row stays untouched";
        calc->BarkPercent = 0.0f;
        EXPECT_NEAR(calc->ProfileDbhib(), 22.4 / 1.0875, 1e-4) << number;
    }
    Tree(120, 16.0f, 70.0f);
    calc->BarkPercent = 12.0f;
    EXPECT_NEAR(Dib(40.0f), Dob(40.0f) / 1.12, 1e-4);
}

// Two computations with trees of different bark percentages, asked in turn:
// each keeps its own species bark row, so neither sees the other's tree.
TEST(StemProfileBarkRow, EachComputationKeepsItsOwnSpeciesRow)
{
    auto first = std::make_unique<CCruiseCalc>();
    auto second = std::make_unique<CCruiseCalc>();
    for (CCruiseCalc* c : {first.get(), second.get()}) {
        c->ProfileEquationNumber = 118;
        c->Dbh = 20.0f;
        c->TotalHeight = c->ProfileHeight = 80.0f;
        c->FormClass = 80.0f;
    }
    first->BarkPercent = 12.0f;
    second->BarkPercent = 5.0f;
    first->RefreshBarkRatioRow100();
    second->RefreshBarkRatioRow100();
    const float firstDib = first->ProfileDib(30.0f);
    const float firstDob = first->ProfileDob(30.0f);
    const float secondDib = second->ProfileDib(30.0f);
    EXPECT_NEAR(first->ProfileDob(30.0f) / first->ProfileDib(30.0f), 1.12, 1e-5);
    EXPECT_NEAR(second->ProfileDob(30.0f) / second->ProfileDib(30.0f), 1.05, 1e-5);
    EXPECT_EQ(first->ProfileDib(30.0f), firstDib);
    EXPECT_EQ(first->ProfileDob(30.0f), firstDob);
    EXPECT_EQ(second->ProfileDib(30.0f), secondDib);
    EXPECT_NEAR(first->ProfileDbhib(), 20.0 / 1.12, 1e-4);
    EXPECT_NEAR(second->ProfileDbhib(), 20.0 / 1.05, 1e-4);
}

TEST_F(StemProfileDispatch, CatalogueKindsAndClassBytes)
{
    const struct {
        int number, kind, classByte;
    } cases[] = {
        {0, 1, 1},   {2, 1, 2},   {10, 1, 1},  {11, 3, 2},  {25, 3, 2},  {26, 1, 1},  {40, 2, 1},
        {41, 2, 2},  {85, 1, 1},  {94, 4, 2},  {121, 4, 2}, {141, 1, 1}, {142, 2, 1}, {143, 0, 1},
        {144, 0, 1}, {145, 2, 1}, {146, 2, 2}, {179, 1, 1}, {180, 1, 2}, {200, 2, 1}, {201, 2, 2},
        {244, 1, 1}, {245, 4, 3}, {246, 1, 3}, {247, 2, 3}, {248, 0, 0}, {751, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ProfileCatalogue.ProfileKind[c.number], c.kind) << c.number;
        EXPECT_EQ(ProfileCatalogue.ProfileClassByte[c.number], c.classByte) << c.number;
    }
}

// Dbh 12 and an inside-bark dbh of 11: the species bark row gives it.
class FormClassBasis : public ProfileTree {
protected:
    void SetUp() override
    {
        ProfileTree::SetUp();
        Tree(118, 12.0f, 70.0f);
        calc->BarkPercent = 100.0f / 11.0f;
        ASSERT_NEAR(calc->ProfileDbhib(), 11.0, 1e-4);
    }
};

TEST_F(FormClassBasis, ConvertsAndHoldsWithin65And98)
{
    EXPECT_NEAR(calc->FormClassToInsideBarkBasis(80.0f), 87.2727, 1e-3);
    EXPECT_FLOAT_EQ(calc->FormClassToInsideBarkBasis(95.0f), 98.0f);
    EXPECT_FLOAT_EQ(calc->FormClassToOutsideBarkBasis(60.0f), 65.0f);
    EXPECT_NEAR(calc->FormClassToOutsideBarkBasis(90.0f), 82.5, 1e-3);
}

TEST_F(FormClassBasis, LeavesTheValueWhenNoBasisApplies)
{
    calc->ProfileEquationNumber = 2500;
    EXPECT_FLOAT_EQ(calc->FormClassToInsideBarkBasis(80.0f), 80.0f);
    calc->ProfileEquationNumber = 118;
    calc->Dbh = 1.05f;  // inside-bark dbh below 1 inch
    EXPECT_FLOAT_EQ(calc->FormClassToInsideBarkBasis(80.0f), 80.0f);
    calc->Dbh = 0.0f;
    EXPECT_FLOAT_EQ(calc->FormClassToOutsideBarkBasis(50.0f), 50.0f);
}

class TreeErrorLog : public ::testing::Test {
protected:
    void SetUp() override { file = std::tmpfile(); calc.ErrorFile = file; }
    void TearDown() override { std::fclose(file); }
    std::string Written()
    {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        int ch;
        while ((ch = std::fgetc(file)) != EOF)
            s += static_cast<char>(ch);
        return s;
    }
    std::FILE* file = nullptr;
    CCruiseCalc calc;
};

TEST_F(TreeErrorLog, WritesTheRowAndTextWithAFormFeedEvery28Entries)
{
    calc.CurrentPlotNumber = 7;
    calc.CurrentPageNumber = 2;
    calc.CurrentRecordNumber = 13;
    calc.LogTreeErrorText("Bad height", 0);
    calc.LogTreeErrorText("suppressed", 1);
    EXPECT_EQ(Written(), "Error @ Plot 7, Page 2, Record 13\n      : Bad height\n");
    for (int i = 1; i < 28; ++i)
        calc.LogTreeErrorText("x", 0);
    const std::string all = Written();
    EXPECT_EQ(all.back(), '\f');
    EXPECT_EQ(calc.ErrorEntryCount, 28);
}

TEST_F(TreeErrorLog, StopsAt500EntriesAndOutsideThePageCondition)
{
    calc.TreePassesPageCondition = false;
    calc.LogTreeErrorText("not this page", 0);
    EXPECT_EQ(calc.ErrorEntryCount, 0);
    calc.TreePassesPageCondition = true;
    for (int i = 0; i < 600; ++i)
        calc.LogTreeErrorText("x", 0);
    EXPECT_EQ(calc.ErrorEntryCount, 500);
}

}  // namespace

namespace {

// Every built-in number either describes an ordinary tree or is refused with
// a logged error; none returns 0 silently or a value that is not a number.
TEST_F(StemProfileDispatch, EveryBuiltInNumberEvaluatesOrIsRefused)
{
    for (int n = 0; n < kBuiltInProfileCount; ++n) {
        Tree(n, 14.0f, 70.0f, 80.0f);
        calc->CurrentRecordNumber = static_cast<unsigned>(n);
        const int errorsBefore = calc->ErrorEntryCount;
        const float ob = Dob(10.0f), ib = Dib(10.0f), dbhib = calc->ProfileDbhib();
        EXPECT_TRUE(std::isfinite(ob) && std::isfinite(ib) && std::isfinite(dbhib)) << n;
        const bool refused = calc->ErrorEntryCount > errorsBefore;
        const bool evaluates = ob > 5.0f && ib > 5.0f && ib <= ob && dbhib > 10.0f && dbhib <= 14.0f;
        EXPECT_TRUE(refused || evaluates) << "number " << n << ": ob " << ob << " ib " << ib << " dbhib " << dbhib;
    }
}

}  // namespace
