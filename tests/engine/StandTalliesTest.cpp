#include "engine/compilation/StandTallies.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/ProgramGlobals.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/SamplingStatistics.h"
#include "engine/merchandizing/TreeLog.h"
#include "engine/profiles/StemProfile.h"

namespace {

constexpr double kBa = 0.005454154;  // square feet per square inch of dbh squared

// A computation object with bucked trees loaded by hand: the tally sees
// volumes per tree as the bucking left them.
struct TallyRun {
    explicit TallyRun(int plotKind = 0, double plotSize = 0.1)
    {
        calc = std::make_unique<CCruiseCalc>();
        calc->CruiseType = plotKind == 0 ? 0 : 1;
        calc->PlotKind = plotKind;
        calc->PlotSize = plotSize;
        calc->LandArea = 30.0;
        calc->SawlogPrice[2] = 0.5f;
        calc->SawlogPriceUnit[2] = 7;  // per cubic foot outside bark
        calc->PulpwoodPrice = 30.0f;
        calc->PulpwoodPriceUnit = 5;   // per hundred cubic feet inside bark
        calc->ClearGroupTallies();
    }
    void Tree(int category, float dbh, double pulpCubic, double sawCubic, double international = 0.0,
              unsigned short count = 1)
    {
        Bucked(category, dbh, pulpCubic, sawCubic, international, count);
        calc->TallyStandTables(1.0, 0.0, 0.0, 0, 0, -1);
    }
    // A tree as the bucking leaves it, without weights or logs (inside-bark
    // volumes 0.8 of those outside bark), not yet tallied.
    void Bucked(int category, float dbh, double pulpCubic, double sawCubic, double international = 0.0,
                unsigned short count = 1)
    {
        CCruiseCalc& c = *calc;
        c.ProductCategory = category;
        c.Dbh = dbh;
        c.TreeCount = count;
        c.TreePulpCubicOb = pulpCubic;
        c.TreePulpCubicIb = pulpCubic * 0.8;
        c.TreeSawCubicOb = sawCubic;
        c.TreeSawCubicIb = sawCubic * 0.8;
        c.TreeInternational = international;
        c.TreeDoyle = c.TreeScribner = 0.0;
        c.TreePulpWeight = c.TreeSawWeight = 0.0;
        c.TreeLogs.clear();
        c.TreeLogsUnscaled.clear();
    }
    void EndPlot() { calc->AddPlotTotals(); }
    void StartPlot() { calc->ClearPlotTallies(); }
    std::unique_ptr<CCruiseCalc> calc;
};

TEST(TreeTally, FixedPlotTreeIsExpandedAndValued)
{
    TallyRun run;
    run.StartPlot();
    run.Tree(4, 12.0f, 5.0, 20.0, 100.0);
    const double* cv = run.calc->Tally->TreeCruiseValues;
    EXPECT_DOUBLE_EQ(cv[NumberOfTrees], 10.0);  // 1 tree on 0.1 acre
    EXPECT_NEAR(cv[BasalArea], 10.0 * kBa * 144.0, 1e-9);
    EXPECT_DOUBLE_EQ(cv[SawwoodCvob], 200.0);
    EXPECT_DOUBLE_EQ(cv[PulpwoodCvob], 50.0);
    EXPECT_DOUBLE_EQ(cv[International], 1000.0);
    EXPECT_DOUBLE_EQ(cv[TotalCvob], 250.0);
    // Weights per cubic foot 58.5 lb and per cord 5450 lb.
    EXPECT_NEAR(cv[SawwoodTons], 200.0 * 58.5 / 2000.0, 1e-9);
    EXPECT_NEAR(cv[SawwoodCords], 200.0 * 58.5 / 5450.0, 1e-9);
    EXPECT_DOUBLE_EQ(cv[SolidwoodValue], 100.0);  // 200 ft3 at 0.50
    EXPECT_DOUBLE_EQ(cv[TotalValue], cv[PulpwoodValue] + cv[SolidwoodValue]);
    EXPECT_DOUBLE_EQ(run.calc->Tally->PlotTally[3][SawwoodCvob], 200.0);
    EXPECT_DOUBLE_EQ(run.calc->TreeSawCubicOb, 200.0);  // left expanded for the export
}

TEST(TreeTally, PricesByUnit)
{
    TallyRun run;
    run.calc->Tally->TreeCruiseValues[PulpwoodCvib] = 250.0;
    EXPECT_DOUBLE_EQ(run.calc->PriceTreeUnits(30.0f, 5, 0, 0), 75.0);
    run.calc->Tally->TreeCruiseValues[SawwoodCvob] = 100.0;
    run.calc->Tally->TreeCruiseValues[International] = 2000.0;
    EXPECT_DOUBLE_EQ(run.calc->PriceTreeUnits(250.0f, 0, 1, 1), 500.0);
    EXPECT_EQ(run.calc->PriceTreeUnits(250.0f, 0, 0, 0), 0.0);  // board feet have no pulpwood part
    EXPECT_EQ(run.calc->PriceTreeUnits(250.0f, 9, 1, 1), 0.0);
}

TEST(TreeTally, CategoryZeroCullAndCountPointTrees)
{
    TallyRun run;
    run.StartPlot();
    run.Tree(0, 12.0f, 5.0, 20.0);
    for (double v : run.calc->Tally->PlotTally[kAllProducts])
        EXPECT_EQ(v, 0.0);
    run.Tree(5, 8.0f, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(run.calc->Tally->CullTally[run.calc->DbhClass(-1)][0], 10.0);
    EXPECT_EQ(run.calc->Tally->PlotTally[0][NumberOfTrees], 0.0);

    // A count point of BAF 10: trees counted, basal area count x BAF.
    TallyRun point(3, 10.0);
    point.StartPlot();
    point.Tree(2, 10.0f, 0.0, 20.0, 0.0, 3);
    EXPECT_DOUBLE_EQ(point.calc->Tally->PlotTally[1][NumberOfTrees], 3.0);
    EXPECT_DOUBLE_EQ(point.calc->Tally->PlotTally[1][BasalArea], 30.0);
    EXPECT_EQ(point.calc->Tally->PlotTally[1][SawwoodCvob], 0.0);
    point.EndPlot();
    EXPECT_EQ(point.calc->Tally->StratumMeans[1][NumberOfTrees], 0.0);
    EXPECT_DOUBLE_EQ(point.calc->Tally->AllPointBaSum[1], 30.0);
}

// A pulpwood tree on a volume-function profile counts its sawlog wood as
// pulpwood. Numbers past the catalogue (752-999) are evaluated as the
// fallback profile and take its kind, never a byte beyond the kinds.
TEST(TreeTally, PulpwoodProfileKindOfNumbersPastTheCatalogueIsTheFallbacks)
{
    const ProfileCatalogueData saved = ProfileCatalogue;
    const struct {
        int number;
        unsigned char fallbackKind;
        double pulpCubic;
    } cases[] = {
        {900, 4, 10.0 * 25.0},  // 5 + 20 ft3 on 0.1 acre
        {900, 0, 10.0 * 5.0},
        {kFallbackProfileNumber, 4, 10.0 * 25.0},
    };
    for (const auto& c : cases) {
        ProfileCatalogue.ProfileKind[kFallbackProfileNumber] = c.fallbackKind;
        // What an unchecked index past the kinds would read for 900.
        ProfileCatalogue.ProfileClassByte[900 - kProfileCatalogueSize] = static_cast<unsigned char>(4 - c.fallbackKind);
        TallyRun run;
        run.calc->ProfileEquationNumber = c.number;
        run.StartPlot();
        run.Tree(1, 10.0f, 5.0, 20.0);
        const double* cv = run.calc->Tally->TreeCruiseValues;
        EXPECT_DOUBLE_EQ(cv[PulpwoodCvob], c.pulpCubic) << c.number << " kind " << int(c.fallbackKind);
        EXPECT_DOUBLE_EQ(cv[PulpwoodCvob] + cv[SawwoodCvob], 250.0) << c.number;
    }
    ProfileCatalogue = saved;
}

// Three 0.1-acre plots: two 12-inch sawlog trees of 20 ft3, one 10-inch
// pulpwood tree of 10 ft3, one 14-inch sawlog tree of 30 ft3.
TEST(TreeTally, ThreeFixedPlotsPerAcreAndSamplingError)
{
    TallyRun run;
    run.StartPlot();
    run.Tree(4, 12.0f, 0.0, 20.0);
    run.Tree(4, 12.0f, 0.0, 20.0);
    run.EndPlot();
    run.StartPlot();
    run.Tree(1, 10.0f, 10.0, 0.0);
    run.EndPlot();
    run.StartPlot();
    run.Tree(4, 14.0f, 0.0, 30.0);
    run.EndPlot();
    run.calc->NumberOfPlots = 3;
    run.calc->ComputeStratumStatistics();
    const StandTallyTables& t = *run.calc->Tally;
    EXPECT_NEAR(t.StratumMeans[kAllProducts][NumberOfTrees], 40.0 / 3.0, 1e-9);
    EXPECT_NEAR(t.StratumMeans[kAllProducts][BasalArea], 10.0 * kBa * (144 + 144 + 100 + 196) / 3.0, 1e-9);
    EXPECT_NEAR(t.StratumMeans[kAllProducts][TotalCvob], 800.0 / 3.0, 1e-9);
    EXPECT_NEAR(t.StratumMeans[3][SawwoodCvob], 700.0 / 3.0, 1e-9);
    EXPECT_NEAR(t.StratumMeans[0][PulpwoodCvob], 100.0 / 3.0, 1e-9);
    // Plot totals 400, 100, 300: s = 152.753, SE = 88.192, t(2) of the series 4.2728.
    EXPECT_NEAR(t.StratumSd[kAllProducts][TotalCvob], 152.7525, 1e-4);
    EXPECT_NEAR(t.StratumErrorPercent[kAllProducts][TotalCvob], 100.0 * 4.27277 * 88.19171 / (800.0 / 3.0), 1e-2);
    EXPECT_EQ(t.RequiredSampleSizes[0][kAllProducts][TotalCvob], -1);  // fewer than 4 plots
    // Dbh classes: the trees per acre of the 12-inch class, and its mean heights.
    const int k12 = run.calc->DbhClass(-1) - 2;  // the last tree was 14 in.; width 1
    EXPECT_NEAR(t.DbhClassTally[k12][kAllProducts][NumberOfTrees], 20.0 / 3.0, 1e-9);
}

TEST(TreeTally, PointSampleTreeStandsForBafOverItsBasalArea)
{
    TallyRun run(1, 10.0);  // BAF 10
    run.StartPlot();
    run.Tree(2, 10.0f, 0.0, 15.0);
    // BAF / basal area of the tree; 183.346494 and 0.005454154 agree to 1e-8.
    const double tpa = 10.0 / (kBa * 100.0);
    EXPECT_NEAR(run.calc->Tally->TreeCruiseValues[NumberOfTrees], tpa, 1e-6);
    EXPECT_NEAR(run.calc->Tally->TreeCruiseValues[BasalArea], 10.0, 1e-6);
    EXPECT_NEAR(run.calc->Tally->TreeCruiseValues[SawwoodCvob], 15.0 * tpa, 1e-5);
}

TEST(TreeTally, MetricPlotTotalsArePerHectare)
{
    const std::int32_t saved = MeasurementSystem;
    MeasurementSystem = 1;
    TallyRun run;
    MeasurementSystem = saved;
    run.StartPlot();
    run.Tree(2, 10.0f, 0.0, 15.0);
    run.EndPlot();
    EXPECT_NEAR(run.calc->Tally->StratumMeans[1][NumberOfTrees], 24.71053815, 1e-9);
    EXPECT_NEAR(run.calc->Tally->StratumMeans[kAllProducts][NumberOfTrees], 24.71053815, 1e-9);
}

TEST(TreeTally, AWeightPerCordOfZeroGivesNoCordsAndAMessage)
{
    TallyRun run;
    run.calc->ProductWeightPerCord[3] = 0.0f;
    run.StartPlot();
    run.Tree(4, 12.0f, 0.0, 20.0);
    const double* cv = run.calc->Tally->TreeCruiseValues;
    EXPECT_EQ(cv[SawwoodCords], 0.0);
    EXPECT_TRUE(std::isfinite(cv[TotalCords]));
    run.Tree(4, 14.0f, 0.0, 30.0);
    EXPECT_EQ(run.calc->ErrorEntryCount, 1);  // one run entry for the group
    EXPECT_NE(run.calc->LastErrorText.find("Weight per cord"), std::string::npos);
}

// A tree that carries its own weights weighs its wood at its own density:
// pulpwood weight over pulpwood cubic volume stands for both weights per
// cubic foot, so a sawlog tree's sawlog weight without sawlog cubic volume
// gives that volume back at the tree's density, and a pulpwood tree's total
// tons are its pulpwood tons on either bark basis.
TEST(TreeTally, ATreesOwnWoodDensityStandsForBothWeightsPerCubicFoot)
{
    struct Case {
        int category;
        int insideBark;
        double sawWeight;       // pounds per tree
        double sawCvob;         // expected per acre
        double totalTons;       // expected per acre; negative: not looked at
    };
    // Ten trees per acre, 5 cubic feet and 300 pounds of pulpwood each: 60
    // pounds per cubic foot (the group's own is 58.5).
    for (const Case& c : {Case{2, 0, 1200.0, 12000.0 / 60.0, -1.0},
                          Case{1, 0, 0.0, 0.0, 1.5}, Case{1, 1, 0.0, 0.0, 1.5}}) {
        SCOPED_TRACE(testing::Message() << "category " << c.category << ", inside bark " << c.insideBark);
        TallyRun run;
        CCruiseCalc& t = *run.calc;
        for (unsigned char& flag : t.ProductWeightIsInsideBark) flag = static_cast<unsigned char>(c.insideBark);
        run.StartPlot();
        run.Bucked(c.category, 12.0f, 5.0, 0.0);
        t.TreePulpCubicIb = 5.0;
        t.TreePulpWeight = 300.0;
        t.TreeSawWeight = c.sawWeight;
        t.TallyStandTables(1.0, 0.0, 0.0, 0, 0, -1);
        const double* cv = t.Tally->TreeCruiseValues;
        EXPECT_NEAR(cv[PulpwoodTons], 1.5, 1e-9);
        EXPECT_NEAR(cv[SawwoodCvob], c.sawCvob, 1e-9);
        if (c.totalTons >= 0.0) {
            EXPECT_NEAR(cv[TotalTons], c.totalTons, 1e-9);
        }
    }
}

// Both log lists of a tree, the convention-28 list beside the ordinary one,
// leave the tally per acre, their defect deductions with them, and the
// deductions weighed as the volumes are.
TEST(TreeTally, BothLogListsAndTheirDefectsAreExpandedAndWeighed)
{
    TallyRun run;
    CCruiseCalc& t = *run.calc;
    run.StartPlot();
    run.Bucked(4, 14.0f, 0.0, 20.0, 100.0);
    TreeLogDataDistribution log{};
    log.GradeCode = 1;
    log.Length = 16.0;
    log.SawCubicOb = 20.0;
    log.SawCubicIb = 16.0;
    log.International = 100.0;
    log.SawCubicObDefect = 2.0;
    log.SawCubicIbDefect = 1.5;
    log.InternationalDefect = 10.0;
    log.PulpCubicObDefect = 0.5;
    t.TreeLogs = {log};
    t.TreeLogsUnscaled = {log};
    t.TallyStandTables(1.0, 0.0, 0.0, 0, 0, -1);
    const double kt = 58.5 / 2000.0, kc = 58.5 / 5450.0;
    for (const auto* list : {&t.TreeLogs, &t.TreeLogsUnscaled}) {
        ASSERT_EQ(list->size(), 1u);
        const TreeLogDataDistribution& l = list->front();
        EXPECT_DOUBLE_EQ(l.Length, 160.0);
        EXPECT_DOUBLE_EQ(l.SawCubicOb, 200.0);
        EXPECT_DOUBLE_EQ(l.International, 1000.0);
        EXPECT_DOUBLE_EQ(l.SawCubicObDefect, 20.0);
        EXPECT_DOUBLE_EQ(l.SawCubicIbDefect, 15.0);
        EXPECT_DOUBLE_EQ(l.InternationalDefect, 100.0);
        EXPECT_DOUBLE_EQ(l.PulpCubicObDefect, 5.0);
        EXPECT_NEAR(l.SawTons, 200.0 * kt, 1e-9);
        EXPECT_NEAR(l.SawTonsDefect, 20.0 * kt, 1e-9);
        EXPECT_NEAR(l.SawCordsDefect, 20.0 * kc, 1e-9);
    }
}

// The log distribution classes a log by its own length, not by its length
// per acre, and takes a sawlog tree's trim piece only where the trim
// disposition adds it to the pulpwood, as the grade table counts it.
TEST(TreeTally, LogDistributionFollowsTheTrimDispositionAndTheLogsOwnLength)
{
    struct Case {
        int disposition;
        double trimPieces;  // per acre in the all-classes cell of grade 0
    };
    for (const Case& c : {Case{0, 0.0}, Case{1, 10.0}, Case{2, 0.0}, Case{3, 10.0}}) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition);
        TallyRun run;
        CCruiseCalc& t = *run.calc;
        t.AllocateLogTally();
        t.TrimDisposition = c.disposition;
        t.CountPulpwoodLogs = 1;
        run.StartPlot();
        run.Bucked(4, 14.0f, 0.2, 20.0);
        TreeLogDataDistribution sawlog{}, trim{};
        sawlog.GradeCode = 1;
        sawlog.Length = 16.0;
        sawlog.TopDib = 10.0;
        sawlog.SawCubicOb = sawlog.SawCubicIb = 20.0;
        trim.GradeCode = 0;
        trim.PieceKind = 2;
        trim.Length = 0.5;
        trim.TopDib = 8.0;
        trim.PulpCubicOb = trim.PulpCubicIb = 0.2;
        t.TreeLogs = {sawlog, trim};
        t.TallyStandTables(1.0, 0.0, 0.0, 0, 0, -1);
        // Ten trees per acre; a 16-foot log is in the class of 16 feet
        // (index 15 at 2-foot classes), a 10-inch top in index 9.
        EXPECT_DOUBLE_EQ(t.LogTally[9][15][1][7][3], 10.0);
        EXPECT_DOUBLE_EQ(t.LogTally[9][15][1][8][3], 160.0);
        EXPECT_DOUBLE_EQ(t.LogTally[24][32][0][7][3], c.trimPieces);
        EXPECT_DOUBLE_EQ(t.LogTally[24][32][0][7][kAllProducts], c.trimPieces);
        // The grade table counts the same pieces.
        EXPECT_DOUBLE_EQ(t.Tally->TreeGradeTable[0][7], c.trimPieces);
    }
}

// The plot's grade rows, English and metric: a graded tree fills sawlog
// grade rows and rows past the sawlog rows, an ungraded one its pulpwood
// row and its sawlog class's row. After the plot, every row holds its sum
// (per hectare in a metric run), row 15 the sum of rows 0-11, and the group
// sums add each row of each plot once; a later plot carries no row of an
// earlier one.
TEST(TreeTally, GradeRowsOfEachPlotReachTheGroupSums)
{
    for (const std::int32_t system : {0, 1}) {
        SCOPED_TRACE(system);
        const std::int32_t saved = MeasurementSystem;
        MeasurementSystem = system;
        TallyRun run;
        MeasurementSystem = saved;
        StandTallyTables& t = *run.calc->Tally;
        double expectedMeans[kGradeRows][kGradeVariables][kProductRows] = {};
        double expectedSquares[kGradeRows][kGradeVariables][kProductRows] = {};

        const auto endPlot = [&] {
            double before[kGradeRows][kGradeVariables][kProductRows];
            std::memcpy(before, t.PlotGradeTally, sizeof before);
            run.EndPlot();
            for (int gv = 0; gv < kGradeVariables; ++gv)
                for (int p = 0; p < kProductRows; ++p) {
                    const double factor = system == 1 ? GradeVariableMetricFactor[gv] : 1.0;
                    double rowSum = 0.0;
                    for (int row = 0; row < 15; ++row) {
                        const double v = system == 1 ? before[row][gv][p] * factor : before[row][gv][p];
                        EXPECT_EQ(t.PlotGradeTally[row][gv][p], v) << row << ' ' << gv << ' ' << p;
                        if (row <= 11)
                            rowSum += v;
                    }
                    EXPECT_EQ(t.PlotGradeTally[15][gv][p], rowSum) << gv << ' ' << p;
                    for (int row = 0; row < kGradeRows; ++row) {
                        const double y = t.PlotGradeTally[row][gv][p];
                        expectedMeans[row][gv][p] += y;
                        expectedSquares[row][gv][p] += y * y;
                    }
                }
        };

        run.StartPlot();
        CCruiseCalc& c = *run.calc;
        c.ProductCategory = 4;
        c.Dbh = 16.0f;
        c.TreeCount = 1;
        c.TreePulpCubicOb = c.TreePulpCubicIb = c.TreeSawCubicOb = c.TreeSawCubicIb = 0.0;
        c.TreeInternational = c.TreeDoyle = c.TreeScribner = 0.0;
        c.TreePulpWeight = c.TreeSawWeight = 0.0;
        c.TreeLogs.clear();
        std::memset(c.TreeGradeVolumes, 0, sizeof c.TreeGradeVolumes);
        for (int col = 0; col < 10; ++col) {
            c.TreeGradeVolumes[0][col] = 1.0 + col;
            c.TreeGradeVolumes[3][col] = 10.0 + col;
            c.TreeGradeVolumes[11][col] = 0.5 * col;
            c.TreeGradeVolumes[13][col] = 7.0;
        }
        c.TallyStandTables(1.0, 0.0, 0.0, 1, 0, -1);
        run.Tree(3, 12.0f, 4.0, 18.0, 90.0);
        endPlot();

        run.StartPlot();
        run.Tree(1, 7.0f, 3.0, 0.0);
        endPlot();

        for (int row = 0; row < kGradeRows; ++row)
            for (int gv = 0; gv < kGradeVariables; ++gv)
                for (int p = 0; p < kProductRows; ++p) {
                    EXPECT_EQ(t.StratumGradeMeans[row][gv][p], expectedMeans[row][gv][p]) << row << ' ' << gv << ' ' << p;
                    EXPECT_EQ(t.StratumGradeErrorPercent[row][gv][p], expectedSquares[row][gv][p])
                        << row << ' ' << gv << ' ' << p;
                }
        // The graded tree's rows reached the group; the second plot's
        // pulpwood tree added to row 0 only.
        EXPECT_GT(t.StratumGradeMeans[3][0][3], 0.0);
        EXPECT_GT(t.StratumGradeMeans[13][0][3], 0.0);
        EXPECT_GT(t.StratumGradeMeans[0][0][0], 0.0);
        EXPECT_EQ(t.PlotGradeTally[3][0][3], 0.0);
    }
}

bool AllZeroBytes(const StandTallyTables& t)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&t);
    for (std::size_t i = 0; i < sizeof t; ++i)
        if (bytes[i] != 0)
            return false;
    return true;
}

// A computation made after another ended takes the tables it gave back,
// cleared to the last byte (a -0 and the last cell included); once the kept
// tables are freed, a new computation's tables are new and clear too. A
// worker copy's tables are its own.
TEST(TreeTally, TablesGivenBackComeClearedToTheNextComputation)
{
    KeptTallyTables::Free();
    const StandTallyTables* given[2] = {};
    {
        CCruiseCalc a;
        ASSERT_TRUE(AllZeroBytes(*a.Tally));
        a.Tally->DbhClassTally[7][2][3] = 12.5;
        a.Tally->DbhLengthTally[129][4][16][22] = -0.0;
        a.Tally->PlugInCruiseValues[kCruiseVariables - 1] = 3.0;
        a.Tally->RequiredSampleSizes[7][4][19] = 9;
        const std::unique_ptr<CCruiseCalc> worker = CCruiseCalc::TreeWorkerOf(a);
        EXPECT_NE(worker->Tally.get(), a.Tally.get());
        EXPECT_TRUE(AllZeroBytes(*worker->Tally));
        worker->Tally->CullTally[74][1] = 1.0;
        given[0] = a.Tally.get();
        given[1] = worker->Tally.get();
    }
    {
        CCruiseCalc b;
        EXPECT_TRUE(b.Tally.get() == given[0] || b.Tally.get() == given[1]);
        EXPECT_TRUE(AllZeroBytes(*b.Tally));
        CCruiseCalc c;
        EXPECT_NE(c.Tally.get(), b.Tally.get());
        EXPECT_TRUE(AllZeroBytes(*c.Tally));
    }
    KeptTallyTables::Free();
    CCruiseCalc d;
    EXPECT_TRUE(AllZeroBytes(*d.Tally));
}

// The room for a tract record's class tables goes to the next computation
// as it was (every user reads a record over it first), sized anew.
TEST(TreeTally, ATractRecordRoomGoesToTheNextComputation)
{
    KeptTallyTables::Free();
    const unsigned char* given = nullptr;
    {
        CCruiseCalc a;
        std::vector<unsigned char>& room = a.TractRecordRoom.Sized(4096);
        ASSERT_EQ(room.size(), 4096u);
        room[4095] = 7;
        given = room.data();
    }
    CCruiseCalc b;
    std::vector<unsigned char>& room = b.TractRecordRoom.Sized(4096);
    EXPECT_EQ(room.data(), given);
    EXPECT_EQ(room.size(), 4096u);
    EXPECT_EQ(room[4095], 7);
    EXPECT_EQ(b.TractRecordRoom.Sized(100).size(), 100u);
    EXPECT_EQ(b.TractRecordRoom.Sized(8192).size(), 8192u);
    KeptTallyTables::Free();
}

}  // namespace
