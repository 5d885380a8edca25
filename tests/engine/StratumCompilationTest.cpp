#include "engine/compilation/StratumCompilation.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/ReportSink.h"
#include "document/model/DefaultDefectTable.h"
#include "engine/compilation/StandTallies.h"
#include "engine/merchandizing/ProductClass.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/OtherUser.h"
#include "tests/support/RecordingPresenter.h"

namespace {

constexpr double kBa = 0.005454154;

struct Row {
    std::string species;
    float dbh;
    float merchHeight;
    int count = 1;
};

// A report sink that only looks at each group's tables.
struct GroupTablesSink : ReportSink {
    void BeginStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void CruiseInformation(CQuorvelDoc&, CCruiseCalc&) override {}
    void EndStratum(CQuorvelDoc&, CCruiseCalc&) override {}
};

// A cruise built in a document through its own scratch records: one plot
// per entry of plots, every row on the plot's first page.
class CompiledCruise : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedRunMode_ = RunMode;
        RunMode = 1;
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        doc->SpeciesCodes[0] = "WO";
        doc->SpeciesGroup[0] = 3;
        doc->SpeciesCodes[1] = "LP";
        doc->SpeciesGroup[1] = 5;
        doc->GroupNames[3] = "White oak";
        doc->GroupNames[5] = "Pines";
        doc->CruiseType = 0;
        doc->ConfidencePercent = 95;
        doc->TractArea = 50.0;
    }
    void TearDown() override { RunMode = savedRunMode_; }

    void AddPlots(const std::vector<std::vector<Row>>& plots, double plotSize, std::uint16_t plotKind = 0)
    {
        std::uint32_t p = 0;
        for (const auto& rows : plots) {
            doc->CurrentPlot = static_cast<std::int32_t>(p);
            doc->InitNewPlotHeader(0);
            doc->PlotKind = plotKind;
            doc->PlotSize = plotSize;
            doc->PwPlotKind = 2;
            doc->PlotStatus = 1;
            doc->PlotFrequency = 1;
            doc->PagesInUse = 0;
            doc->ResetTreeRows(static_cast<int>(doc->RowsPerPage), 1, 0, "");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                doc->TreeSpecies[r] = rows[r].species;
                doc->TreeDbh[r] = rows[r].dbh;
                doc->TreeMerchHeight[r] = rows[r].merchHeight;
                doc->TreeCount[r] = static_cast<std::int16_t>(rows[r].count);
            }
            const std::uint32_t page = doc->NextPageNumber++;
            ASSERT_EQ(doc->WriteTreePage(page), 1);
            for (auto& slot : doc->PageList)
                slot = 0xFFFFFFFFu;
            doc->PageList[0] = page;
            doc->PagesInUse = 1;
            ASSERT_EQ(doc->WritePlotHeader(p), 1);
            ++p;
        }
        doc->PlotCount = p;
    }

    // One tree on a cumulative tally of the given number of plots of the
    // cruise parameters' size; its plot header holds 0.1 acre.
    std::unique_ptr<CCruiseCalc> CompileCumulativeTally(std::uint16_t plots, double cruiseSize)
    {
        doc->EntryFormLayout = 5;
        doc->NumberOfPoints = plots;
        doc->DefaultPlotSize = cruiseSize;
        AddPlots({{{"WO", 12, 40}}}, 0.1);
        return Compile();
    }
    std::unique_ptr<CCruiseCalc> Compile(int startErrors = 0)
    {
        auto calc = std::make_unique<CCruiseCalc>();
        errors = startErrors;
        file = std::tmpfile();
        CompileStratum(*doc, *calc, file, &errors, 0);
        return calc;
    }
    std::string ErrorText()
    {
        std::fflush(file);
        std::rewind(file);
        std::string s;
        for (int c; (c = std::fgetc(file)) != EOF;)
            s.push_back(static_cast<char>(c));
        std::fclose(file);
        file = nullptr;
        return s;
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter_;
    std::unique_ptr<CQuorvelDoc> doc;
    std::FILE* file = nullptr;
    int errors = 0;
    int savedRunMode_ = 0;
};

// Three 1/10-acre plots: per acre 20, 10 and 30 white oaks; the basal area of
// each tree 0.005454154 D^2.
TEST_F(CompiledCruise, ThreeFixedPlotsGiveHandWorkedTreesAndBasalAreaPerAcre)
{
    AddPlots({{{"WO", 12, 40}, {"WO", 14, 48}}, {{"WO", 10, 32}}, {{"WO", 12, 40}, {"WO", 16, 48}, {"WO", 11, 40}}},
             0.1);
    auto calc = Compile();
    ASSERT_EQ(calc->NumberOfPlots, 3);
    EXPECT_TRUE(calc->GroupHasTrees[3]);
    EXPECT_FALSE(calc->GroupHasTrees[5]);
    const StandTallyTables& t = *calc->Tally;
    const double trees[3] = {20, 10, 30};
    const double ba[3] = {10 * kBa * (144 + 196), 10 * kBa * 100, 10 * kBa * (144 + 256 + 121)};
    const double meanTrees = 20.0, meanBa = (ba[0] + ba[1] + ba[2]) / 3.0;
    EXPECT_NEAR(t.StratumMeans[kAllProducts][NumberOfTrees], meanTrees, 1e-9);
    EXPECT_NEAR(t.StratumMeans[kAllProducts][BasalArea], meanBa, 1e-9);
    // Sampling error of trees per acre: s = 10, SE = 5.7735, t(2) = 4.2728.
    double ss = 0;
    for (double v : trees)
        ss += (v - meanTrees) * (v - meanTrees);
    const double se = std::sqrt(ss / 2.0 / 3.0);
    EXPECT_NEAR(t.StratumSd[kAllProducts][NumberOfTrees], 10.0, 1e-9);
    EXPECT_NEAR(t.StratumErrorPercent[kAllProducts][NumberOfTrees], 100.0 * 4.27277 * se / meanTrees, 1e-2);
    // The volumes of the trees reach the totals.
    EXPECT_GT(t.StratumMeans[kAllProducts][TotalCvob], 0.0);
    EXPECT_NEAR(t.StratumMeans[kAllProducts][TotalCvob],
                t.StratumMeans[kAllProducts][PulpwoodCvob] + t.StratumMeans[kAllProducts][SawwoodCvob], 1e-6);
    EXPECT_EQ(errors, calc->ErrorEntryCount);
}

// The grade report options of the document reach the computation object the
// report writers and the export read: each switch on its own.
TEST_F(CompiledCruise, GradeReportOptionsReachTheComputation)
{
    AddPlots({{{"WO", 12, 40}}, {{"WO", 10, 32}}, {{"WO", 14, 48}}}, 0.1);
    struct Option {
        const char* name;
        std::function<void(CQuorvelDoc&, int)> set;
        std::function<int(const CCruiseCalc&)> taken;
    };
    const Option options[] = {
        {"unit land area grade report", [](CQuorvelDoc& d, int v) { d.PrintUnitAreaGradeReport = static_cast<std::uint16_t>(v); },
         [](const CCruiseCalc& c) { return static_cast<int>(c.PrintUnitAreaGradeReport); }},
        {"total tract grade report", [](CQuorvelDoc& d, int v) { d.PrintTotalTractGradeReport = static_cast<std::uint16_t>(v); },
         [](const CCruiseCalc& c) { return static_cast<int>(c.PrintTotalTractGradeReport); }},
        {"grade reports by tree product", [](CQuorvelDoc& d, int v) { d.OutputOption4 = static_cast<std::int16_t>(v); },
         [](const CCruiseCalc& c) { return static_cast<int>(c.PrintGradeVolumeByProduct); }},
        {"grade reports by product and dbh class", [](CQuorvelDoc& d, int v) { d.VolumeWord1 = static_cast<std::int16_t>(v); },
         [](const CCruiseCalc& c) { return static_cast<int>(c.GradeReportsByProductAndDbhClass); }},
        {"grade reports by dbh class", [](CQuorvelDoc& d, int v) { d.VolumeWord2 = static_cast<std::int16_t>(v); },
         [](const CCruiseCalc& c) { return static_cast<int>(c.GradeReportsByDbhClass); }},
    };
    for (const Option& on : options) {
        for (const Option& o : options) o.set(*doc, &o == &on ? 1 : 0);
        auto calc = Compile();
        std::fclose(file);
        file = nullptr;
        for (const Option& o : options) EXPECT_EQ(o.taken(*calc), &o == &on ? 1 : 0) << on.name << ": " << o.name;
    }
}

TEST_F(CompiledCruise, UnknownSpeciesIsReportedInEveryPassAndTheCountContinues)
{
    AddPlots({{{"WO", 12, 40}, {"XX", 12, 40}}}, 0.1);
    auto calc = Compile(3);
    const std::string text = ErrorText();
    // The check pass and the one compute pass (group of WO) each meet the row.
    const std::string entry = "Error @ Plot 1, Page 1, Record 2\n      : Invalid species code. It is blank or not in "
                              "the species code list.\n";
    std::size_t count = 0;
    for (std::size_t at = text.find(entry); at != std::string::npos; at = text.find(entry, at + 1))
        ++count;
    EXPECT_EQ(count, 2u) << text;
    EXPECT_GE(errors, 5);
}

// Species codes match on their text without the blanks around it, and a code
// listed twice is the first row's: the padded " LP " of the list and the
// tree's "LP  " meet, and the pines code listed again under the oaks' group
// takes no tree.
TEST_F(CompiledCruise, TreeSpeciesFindTheFirstListedCodeWithoutBlanks)
{
    doc->SpeciesCodes[1] = " LP ";
    doc->SpeciesCodes[2] = "LP";
    doc->SpeciesGroup[2] = 3;
    AddPlots({{{"LP  ", 9, 30}, {" WO", 12, 40}}}, 0.2);
    auto calc = Compile();
    EXPECT_TRUE(calc->GroupHasTrees[5]);
    EXPECT_TRUE(calc->GroupHasTrees[3]);
    EXPECT_EQ(calc->TreeSpeciesIndex, 1);  // the pines' pass comes last
    EXPECT_NEAR(calc->Tally->StratumMeans[kAllProducts][NumberOfTrees], 5.0, 1e-9);
}

// Trees of many species codes, some padded with blanks and some unknown,
// one after another: each tree is compiled in the group of its own code,
// however the codes before it were found.
TEST_F(CompiledCruise, ManySpeciesCodesInTurnEachFindTheirOwnGroup)
{
    constexpr int kCodes = 40, kUnknown = 5;
    for (int s = 0; s < kCodes; ++s) {
        doc->SpeciesCodes[static_cast<std::size_t>(s)] = "S" + std::to_string(s);
        doc->SpeciesGroup[static_cast<std::size_t>(s)] = s % 2 == 0 ? 3 : 5;
    }
    // Three plots of 20 rows: codes 0 to 39, five unknown, then 0 to 14;
    // every fifth code with a blank before it.
    std::vector<std::vector<Row>> plots(3);
    int trees[2] = {};
    for (int k = 0; k < 60; ++k) {
        const int s = k % (kCodes + kUnknown);
        std::string code = s < kCodes ? "S" + std::to_string(s) : "S99";
        if (s % 5 == 0)
            code = " " + code;
        if (s < kCodes)
            ++trees[s % 2];
        plots[static_cast<std::size_t>(k / 20)].push_back({code, s % 2 == 0 ? 10.0f : 20.0f, 40});
    }
    AddPlots(plots, 0.2);
    struct GroupTrees : GroupTablesSink {
        std::map<int, double> perAcre;
        void GroupTables(CQuorvelDoc&, CCruiseCalc& calc, int g, int) override
        {
            perAcre[g] = calc.Tally->StratumMeans[kAllProducts][NumberOfTrees];
        }
    } groups;
    auto calc = std::make_unique<CCruiseCalc>();
    errors = 0;
    file = std::tmpfile();
    CompileStratum(*doc, *calc, file, &errors, 0, &groups);
    // 5 trees an acre on each 0.2-acre plot, over three plots.
    ASSERT_EQ(groups.perAcre.size(), 2u);
    EXPECT_NEAR(groups.perAcre[3], trees[0] * 5.0 / 3.0, 1e-9);
    EXPECT_NEAR(groups.perAcre[5], trees[1] * 5.0 / 3.0, 1e-9);
    // The unknown code's five rows, in the check pass and both groups' passes.
    const std::string text = ErrorText();
    std::size_t unknown = 0;
    for (std::size_t at = text.find("Invalid species code"); at != std::string::npos;
         at = text.find("Invalid species code", at + 1))
        ++unknown;
    EXPECT_EQ(unknown, 3u * kUnknown) << text;
}

TEST_F(CompiledCruise, OnlyGroupsWithTreesAreComputedAndDeletedPlotsCountForNothing)
{
    AddPlots({{{"LP", 9, 30}}, {{"LP", 10, 32}}}, 0.2);
    // Delete the second plot.
    ASSERT_EQ(doc->ReadPlotHeader(1), 1);
    doc->PlotStatus = 0;
    ASSERT_EQ(doc->WritePlotHeader(1), 1);
    auto calc = Compile();
    EXPECT_EQ(calc->NumberOfPlots, 1);
    EXPECT_EQ(calc->ComputedGroupSequence, 0);  // one group pass
    EXPECT_EQ(calc->SpeciesGroupName, "Pines");
    EXPECT_NEAR(calc->Tally->StratumMeans[kAllProducts][NumberOfTrees], 5.0, 1e-9);
}

TEST_F(CompiledCruise, PointSampleTreesStandForBafOverTheirBasalArea)
{
    doc->CruiseType = 1;
    AddPlots({{{"WO", 10, 32}, {"WO", 20, 48}}, {{"WO", 14, 40}}}, 10.0, 1);
    auto calc = Compile();
    const StandTallyTables& t = *calc->Tally;
    // Every tree on a BAF-10 point stands for 10 ft2 per acre: 20 and 10.
    EXPECT_NEAR(t.StratumMeans[kAllProducts][BasalArea], 15.0, 1e-5);
    const double tpa = 10.0 / kBa;
    EXPECT_NEAR(t.StratumMeans[kAllProducts][NumberOfTrees], (tpa / 100 + tpa / 400 + tpa / 196) / 2.0, 1e-3);
}

// A plot whose plot size switches by dbh (below 10 inches a 1/20-acre plot,
// up to 99 inches a 1/5-acre plot) or by product (the slots of the four
// merchantable products, 2 to 5, 0.08-acre plots); without switching both
// trees stand on the plot's own 1/10 acre.
TEST_F(CompiledCruise, PlotSizeSwitchingTakesEachTreesSlot)
{
    struct Case {
        std::uint8_t mode;
        double trees;  // per acre of the 8- and the 14-inch oak
    };
    for (const Case c : {Case{0, 20.0}, Case{2, 20.0 + 5.0}, Case{3, 2 / 0.08}}) {
        AddPlots({{{"WO", 8, 32}, {"WO", 14, 40}}}, 0.1);
        ASSERT_EQ(doc->ReadPlotHeader(0), 1);
        doc->NestedSizeCount = c.mode;
        doc->NestedSizeIsBaf.fill(0);
        if (c.mode == 2)
            doc->NestedSizes = {0.05, 0.2, 0.5, 0.5, 0.5, 0.5, 0.5, 0.5};
        else
            doc->NestedSizes = {0.5, 0.5, 0.08, 0.08, 0.08, 0.08, 0.5, 0.5};
        doc->NestedSizeLimits = {10, 99, 99, 99, 99, 99, 99, 99};
        ASSERT_EQ(doc->WritePlotHeader(0), 1);
        auto calc = Compile();
        EXPECT_NEAR(calc->Tally->StratumMeans[kAllProducts][NumberOfTrees], c.trees, 1e-9) << "mode " << int(c.mode);
    }
}

TEST_F(CompiledCruise, CumulativeTallyWithoutItsPlotCountIsReportedAndTakenAsOne)
{
    auto calc = CompileCumulativeTally(0, 0.1);
    EXPECT_EQ(calc->CumulativeTallyPlotCount, 1);
    EXPECT_NE(ErrorText().find("Error @\n      : Cumulative tally with number of plots/points is zero. Edit the cruise "
                               "params and correct.\n"),
              std::string::npos);
    EXPECT_NEAR(calc->Tally->StratumMeans[kAllProducts][NumberOfTrees], 10.0, 1e-9);
}

// A cumulative tally stands for the number of plots of the cruise
// parameters' size, whatever size its one plot header holds: two plots of
// 0.2 acre make a tree 2.5 trees per acre.
TEST_F(CompiledCruise, CumulativeTallyExpandsByTheCruiseParametersPlotSize)
{
    auto calc = CompileCumulativeTally(2, 0.2);
    EXPECT_NEAR(calc->Tally->StratumMeans[kAllProducts][NumberOfTrees], 2.5, 1e-9);
}

// A scratch file whose write fails (here past a file size limit smaller than
// one group's composite stand table record) stops the compilation after the
// group that met it: the second group with trees is never computed, and the
// scratch file goes with the run.
TEST_F(CompiledCruise, AFailedScratchFileStopsTheRunAfterTheGroupThatMetIt)
{
    namespace fs = std::filesystem;
    AddPlots({{{"WO", 12, 30}, {"LP", 9, 30}}, {{"WO", 14, 32}, {"LP", 10, 32}}}, 0.2);
    RunMode = 0;  // composite stand tables are written
    doc->PrintCompositeStandTables = 1;
    const int status = qvtest::InChildWithFileSizeLimit(50000, [&] {
        auto calc = Compile();
        const bool stopped = calc->ComputedGroupSequence == 0 && calc->WriteFailureFile == SharedTempFilePath &&
                             calc->WriteFailureError == EFBIG;
        calc.reset();
        return stopped ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(fs::symlink_status(SharedTempFilePath)));
}

TEST_F(CompiledCruise, MerchantableHeightStandsForAMissingTotalHeightWhenAskedTo)
{
    AddPlots({{{"WO", 12, 40}, {"LP", 10, 30}}}, 0.1);
    ASSERT_EQ(doc->ReadPlotHeader(0), 1);
    doc->UseHmForHtIfAgeNotZero = 1;
    ASSERT_EQ(doc->WritePlotHeader(0), 1);
    doc->HeightRecordTopDiameter[3] = 0.0f;  // white oak's group; the pines keep theirs
    auto calc = Compile();
    EXPECT_EQ(doc->TreeHeight[0], 40.0f);
    EXPECT_EQ(doc->TreeHeight[1], 0.0f);
}

// What each compute pass left for the report: its name and its all-products
// statistics.
struct PassTotals {
    std::string name;
    double trees, basalArea, sd;
};
class PassRecorder : public ReportSink {
public:
    void BeginStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    void CruiseInformation(CQuorvelDoc&, CCruiseCalc&) override {}
    void GroupTables(CQuorvelDoc&, CCruiseCalc& calc, int, int) override
    {
        const StandTallyTables& t = *calc.Tally;
        passes.push_back({calc.SpeciesGroupName, t.StratumMeans[kAllProducts][NumberOfTrees],
                          t.StratumMeans[kAllProducts][BasalArea], t.StratumSd[kAllProducts][NumberOfTrees]});
    }
    void EndStratum(CQuorvelDoc&, CCruiseCalc&) override {}
    std::vector<PassTotals> passes;
};

// Per acre, white oak 10, 20, 0 and pines 10, 0, 30 on the three plots: the
// combined run's one pass holds 20, 20, 30, which neither group shows.
TEST_F(CompiledCruise, CombinedRunCompilesEveryTreeInOnePassWithItsOwnStatistics)
{
    AddPlots({{{"WO", 12, 40}, {"LP", 10, 30}}, {{"WO", 14, 48}, {"WO", 12, 40}}, {{"LP", 8, 24}, {"LP", 9, 30}, {"LP", 11, 32}}},
             0.1);
    const auto run = [&](std::uint8_t combine) {
        doc->CombineGroupsRun = combine;
        PassRecorder recorder;
        auto calc = std::make_unique<CCruiseCalc>();
        CompileStratum(*doc, *calc, nullptr, &errors, 0, &recorder);
        return recorder.passes;
    };
    const std::vector<PassTotals> byGroups = run(0);
    ASSERT_EQ(byGroups.size(), 2u);
    EXPECT_EQ(byGroups[0].name, "White oak");
    EXPECT_EQ(byGroups[1].name, "Pines");
    const std::vector<PassTotals> combined = run(1);
    ASSERT_EQ(combined.size(), 1u);
    EXPECT_EQ(combined[0].name, "Combined");
    EXPECT_NEAR(combined[0].trees, byGroups[0].trees + byGroups[1].trees, 1e-9);
    EXPECT_NEAR(combined[0].trees, 70.0 / 3.0, 1e-9);
    EXPECT_NEAR(combined[0].basalArea, byGroups[0].basalArea + byGroups[1].basalArea, 1e-9);
    EXPECT_NEAR(combined[0].sd, std::sqrt(100.0 / 3.0), 1e-9);
    EXPECT_NEAR(byGroups[0].sd, 10.0, 1e-9);

    // A selected-groups run keeps only the chosen groups' trees, under the
    // selection's name.
    doc->CombineSelectedGroups = 1;
    doc->CombinedRunIndex = 1;
    doc->GroupRunNames[1] = "Pine only";
    doc->GroupRunSelections[1].assign(16, 0u);
    doc->GroupRunSelections[1][0] = 1u << 5;
    const std::vector<PassTotals> selected = run(1);
    ASSERT_EQ(selected.size(), 1u);
    EXPECT_EQ(selected[0].name, "Pine only");
    EXPECT_NEAR(selected[0].trees, byGroups[1].trees, 1e-9);
    EXPECT_NEAR(selected[0].basalArea, byGroups[1].basalArea, 1e-9);
}

// What the custom procedure module was last asked about a tree.
struct SeenProcedureRequest {
    bool called = false;
    int stratumCode = -1;
    std::string categoryNameA;
};
SeenProcedureRequest g_seenRequest;

int ProcedureIdNine(int, int, const char*, const char*) { return 9; }

int RecordProcedureRequest(int mode, int, void* request, void*)
{
    const auto* req = static_cast<const CustomProcedureTreeRequest*>(request);
    if (mode == 0) {
        g_seenRequest.called = true;
        g_seenRequest.stratumCode = req->StratumCode;
        g_seenRequest.categoryNameA = req->CategoryNameA ? req->CategoryNameA : "(null)";
    }
    return 0;
}

// Under special convention 9 the module learns, with each tree, the
// stratum's code byte and the first name of tree category list A from the
// document being compiled.
TEST_F(CompiledCruise, CustomProcedureIsToldTheStratumCodeAndFirstCategoryName)
{
    doc->SpecialConvention = 9;
    doc->TreeCategoryANames[0] = "Thinned";
    doc->TreeCategoryANames[1] = "Unthinned";
    doc->CustomTractBytes[2] = 'K';
    AddPlots({{{"WO", 12, 40}}}, 0.1);
    g_seenRequest = {};
    auto calc = std::make_unique<CCruiseCalc>();
    calc->CustomProcedureIdEntry = ProcedureIdNine;
    calc->CustomProcedureEntry = RecordProcedureRequest;
    file = std::tmpfile();
    CompileStratum(*doc, *calc, file, &errors, 0);
    ASSERT_TRUE(g_seenRequest.called);
    EXPECT_EQ(g_seenRequest.stratumCode, 'K');
    EXPECT_EQ(g_seenRequest.categoryNameA, "Thinned");
}

TEST(ConventionProductRules, Convention23GivesShortPulpwoodAHeight)
{
    auto calc = std::make_unique<CCruiseCalc>();
    calc->SpecialConvention = 23;
    calc->TreeCategoryA = 0;
    calc->Dbh = 10.0f;
    calc->MerchHeight = 0.0f;
    calc->ApplyConventionProductRules();
    EXPECT_EQ(calc->ProductCategory, 1);
    EXPECT_NEAR(calc->MerchHeight, 85.0 * std::exp(-0.35), 1e-4);
    calc->Dbh = 14.0f;
    calc->MerchHeight = 40.0f;
    calc->ApplyConventionProductRules();
    EXPECT_EQ(calc->ProductCategory, 4);
}

}  // namespace

namespace {

// A group's defect table, or the default one, takes a tree's defect percent
// off its volumes only while the defect tables are switched on.
TEST_F(CompiledCruise, DefectTablesDeductATreesDefectOnlyWhenSwitchedOn)
{
    AddPlots({{{"WO", 14, 48}}}, 0.1);
    doc->CurrentPlot = 0;
    doc->ReadPlotHeader(0);
    doc->ReadTreePage(doc->PageList[0]);
    doc->TreeDefect[0] = 20;
    ASSERT_EQ(doc->WriteTreePage(doc->PageList[0]), 1);
    const double whole = Compile()->Tally->StratumMeans[kAllProducts][TotalCvob];
    ASSERT_GT(whole, 0.0);

    FillDefaultDefectTable(1, 5, doc->BySpeciesGroupList, 0);
    doc->BySpeciesGroupList[1] = 0x1F;  // every volume unit takes the defect
    EXPECT_NEAR(Compile()->Tally->StratumMeans[kAllProducts][TotalCvob], whole, 1e-9) << "tables off";
    doc->DefectOptions = 3;  // on, deducted straight
    const double deducted = Compile()->Tally->StratumMeans[kAllProducts][TotalCvob];
    EXPECT_LT(deducted, whole);
    EXPECT_GE(deducted, 0.8 * whole - 1e-6);
    // The white oaks' own table is used in place of the default one.
    doc->BySpeciesGroupList.clear();
    FillDefaultDefectTable(2, 5, doc->GroupWordLists[3], 0);
    doc->GroupWordLists[3][1] = 0x1F;
    EXPECT_NEAR(Compile()->Tally->StratumMeans[kAllProducts][TotalCvob], deducted, 1e-9);
}

}  // namespace

// Special convention 7 tallies the logs by diameter and length class: the
// block is made for the run, and the logs of every dbh class and grade row
// (the dbh-class grade tally) are those of all its cells. Without the
// convention there is no block.
TEST_F(CompiledCruise, ConventionSevenTalliesTheLogsByDiameterAndLength)
{
    AddPlots({{{"WO", 14, 48}, {"WO", 18, 56}}, {{"WO", 16, 48}}}, 0.1);
    struct LogsOfGroup : GroupTablesSink {
        double logTally = -1.0, dbhGrades = -1.0;
        void GroupTables(CQuorvelDoc&, CCruiseCalc& calc, int, int) override
        {
            if (!calc.LogTally)
                return;
            logTally = dbhGrades = 0.0;
            for (int grade = 0; grade <= 14; ++grade) {
                logTally += calc.LogTally[kLogDiameterSlots - 1][kLogLengthSlots - 1][grade][7][kAllProducts];
                for (const auto& dbhClass : calc.Tally->DbhGradeTally)
                    dbhGrades += dbhClass[grade][7][kAllProducts];
            }
        }
    };
    for (const unsigned char convention : {0, 7}) {
        SCOPED_TRACE(int(convention));
        doc->SpecialConvention = convention;
        LogsOfGroup logs;
        auto calc = std::make_unique<CCruiseCalc>();
        file = std::tmpfile();
        CompileStratum(*doc, *calc, file, &errors, 0, &logs);
        std::fclose(file);
        file = nullptr;
        if (convention == 0) {
            EXPECT_EQ(calc->LogTally, nullptr);
            continue;
        }
        ASSERT_NE(calc->LogTally, nullptr);
        EXPECT_GT(logs.logTally, 0.0);
        EXPECT_NEAR(logs.logTally, logs.dbhGrades, 1e-9);
    }
}

// A species on an inside-bark fit gets its volumes, and the run says once
// how its outside-bark diameters are taken; a species on a row without
// coefficients is refused tree by tree.
TEST_F(CompiledCruise, InsideBarkFitsAreNotedOnceAndRowsWithoutCoefficientsRefused)
{
    doc->SpeciesFunction[0] = 200;  // WO on the fit's northern white-cedar row
    doc->SpeciesFunction[1] = 150;  // LP on a row of the northern block
    AddPlots({{{"WO", 14, 48}, {"LP", 12, 40}, {"WO", 18, 56}}, {{"WO", 16, 48}, {"LP", 10, 32}}}, 0.1);
    struct Volumes : GroupTablesSink {
        std::map<int, double> cubic;
        void GroupTables(CQuorvelDoc&, CCruiseCalc& calc, int g, int) override
        {
            cubic[g] = calc.Tally->StratumMeans[kAllProducts][TotalCvib];
        }
    } volumes;
    auto calc = std::make_unique<CCruiseCalc>();
    file = std::tmpfile();
    CompileStratum(*doc, *calc, file, &errors, 0, &volumes);
    EXPECT_GT(volumes.cubic[3], 0.0);
    const std::string text = ErrorText();
    const auto count = [&](const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
            ++n;
        return n;
    };
    EXPECT_EQ(count("Profile function 201 fitted inside bark only"), 1u) << text;
    EXPECT_EQ(count("Profile function 201 ("), 0u) << text;
    // Each pine is refused in each pass that computes it (the check pass and its group's).
    EXPECT_GE(count("Profile function 151 (three-segment form class, row 62) has no coefficients"), 2u) << text;
}
