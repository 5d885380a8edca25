// The tree call's classification and its additions into the report tables,
// from small tree records to hand-worked cells.
#include "QuorvelExport/TreeAccumulation.h"
#include "QuorvelExport/PlotCalls.h"
#include "QuorvelExport/TreeAccumulationLane.h"
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "platform/UsableProcessors.h"
#include "platform/XlsxWorkbook.h"

#include <gtest/gtest.h>

#include "tests/support/ScopedEnv.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <cstring>
#include <deque>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <vector>
#include <string>

#include <sched.h>

extern "C" int QVExportTreeVolume(ExportTreeRecord*);
extern "C" int QVExportPlotInfo(ExportPlotRecord*);
extern "C" int QVExportGroupChange(ExportGroupChangeRecord*);
extern "C" int QVExportKeptTrees(int);

namespace {

using namespace qx;

// One stand of 10 acres, five fixed plots, the species groups reporting as
// themselves; the tree records point at the fixture's own tables.
class Accumulation : public ::testing::Test {
protected:
    void SetUp() override {
        s.RunDisabled = 0;
        s.SelectedReportCount = 1;
        s.Options = ReportOptions{};
        s.Options.WeightUnit = 0;     // pulpwood weight unit 4, sawlog weight unit 8
        s.Options.BoardFootRule = 1;  // board feet unit 11
        s.Options.ReportTreeSum = 1;  // a tree list keeps the tree rows
        s.StatisticsGeneralIndex = 0;
        s.StatisticsPulpwoodIndex = 2;
        s.StatisticsSawtimberIndex = 6;
        ResetStandRecords(s, 10.0);
        s.PlotInventorySummaries.resize(5);
        s.StandPlotCount = 5;
        sampling = ExportSamplingBlock{};
        sampling.DataEntryFormIndex = sampling.CumulativeFormIndex = 0;
        sampling.PointCount = 5;
        plot = ExportPlotRecord{};
        plot.PlotKind = 0;
        plot.PulpwoodPlotType = 2;
        plot.SubMerchPlotSize = 0.1;
    }
    ExportTreeRecord Tree(int treeClass, float dbh, double expansion) {
        ExportTreeRecord r{};
        r.TreeKind = treeClass;
        r.Dbh = dbh;
        r.ExpansionFactor = expansion;
        r.GroupIndex = 3;
        r.SpeciesIndex = 1;
        r.Sampling = &sampling;
        r.Plot = &plot;
        r.CruiseValues = values;
        r.WeightInput = weights;
        r.GradeTable = &grades[0][0];
        r.LogList = &logs;
        return r;
    }
    // The tree call, its work done before the test reads the tables (the
    // module's lane may take it on a thread of its own).
    void SendTree(ExportTreeRecord& r) {
        QVExportTreeVolume(&r);
        SettleLane(s, true);
    }
    const StandTractSummaryByDbh& Group(int g) const { return s.StandGroupSummaries[static_cast<std::size_t>(g)]; }

    ModuleState& s = State();
    ExportSamplingBlock sampling{};
    ExportPlotRecord plot{};
    double values[20] = {};
    double weights[22] = {};
    double grades[16][11] = {};
    QvLogList logs{};
};

TEST_F(Accumulation, DbhClassesAndDivisor) {
    struct Case {
        float dbh;
        int one, two;
    } cases[] = {{9.5f, 9, 10}, {1.6f, 2, 2}, {0.5f, 0, 0}, {150.0f, 99, 99}};
    for (const Case& c : cases) {
        const TreeValues d = DeriveTreeValues(s, Tree(2, c.dbh, 1.0));
        EXPECT_EQ(d.OneInchClass, c.one) << c.dbh;
        EXPECT_EQ(d.TwoInchClass, c.two) << c.dbh;
    }
    // Equal layout codes on a fixed plot: undivided by the five sample plots.
    TreeValues d = DeriveTreeValues(s, Tree(2, 12.0f, 10.0));
    EXPECT_FALSE(d.Divided);
    EXPECT_DOUBLE_EQ(d.Divisor, 5.0);
    EXPECT_DOUBLE_EQ(d.TreesPerAcre, 10.0);
    EXPECT_DOUBLE_EQ(d.Expansion, 50.0);
    EXPECT_DOUBLE_EQ(d.BasalAreaPerAcre, 0.0054541 * 144.0 * 10.0);
    EXPECT_DOUBLE_EQ(d.StandFactor, 10.0);
    // A point plot divides: trees per acre by the plot count.
    plot.PlotKind = 1;
    d = DeriveTreeValues(s, Tree(2, 12.0f, 10.0));
    EXPECT_TRUE(d.Divided);
    EXPECT_DOUBLE_EQ(d.TreesPerAcre, 2.0);
    EXPECT_DOUBLE_EQ(d.StandFactor, 2.0);
    // Differing layout codes take the module's plot count; none counted yet
    // divides by 1, not by 0.
    sampling.CumulativeFormIndex = 5;
    s.StandPlotCount = 0;
    d = DeriveTreeValues(s, Tree(2, 12.0f, 10.0));
    EXPECT_DOUBLE_EQ(d.Divisor, 1.0);
    EXPECT_DOUBLE_EQ(d.TreesPerAcre, 10.0);
    // Equal codes, no reproduction plots: a reproduction tree divides by 1.
    sampling.CumulativeFormIndex = 0;
    EXPECT_DOUBLE_EQ(DeriveTreeValues(s, Tree(7, 0.5f, 10.0)).Divisor, 1.0);
}

TEST_F(Accumulation, FlagsOverrideTheClassProduct) {
    struct Case {
        int treeClass, pulpwoodKind, submerch, repro, cull, product;
    } cases[] = {{1, 0, 0, 0, 0, 2}, {1, 1, 0, 0, 0, 3}, {1, 2, 0, 0, 0, 4}, {3, 0, 0, 0, 0, 6},
                 {6, 0, 0, 0, 1, 8}, {6, 0, 1, 1, 0, 0}, {9, 0, 0, 0, 0, 9}, {8, 0, 0, 0, 0, 10}};
    for (const Case& c : cases) {
        ExportTreeRecord r = Tree(c.treeClass, 8.0f, 1.0);
        r.PulpwoodOnly = static_cast<std::uint8_t>(c.pulpwoodKind);
        r.SubMerchantable = c.submerch;
        r.Reproduction = c.repro;
        r.Cull = c.cull;
        EXPECT_EQ(DeriveTreeValues(s, r).Product, c.product) << c.treeClass << " " << c.cull;
    }
}

TEST_F(Accumulation, SawtimberTreeFillsItsRangesSubsAndAcreValues) {
    values[0] = 10.0;
    values[6] = 100.0;   // sawlog cubic, the sawtimber statistics index
    values[2] = 7.0;     // topwood cubic
    values[8] = 3.0;     // sawlog weight
    values[11] = 500.0;  // board feet
    ExportTreeRecord r = Tree(2, 12.0f, 10.0);
    r.TotalHeight = 60.0f;
    SendTree(r);
    const StandTractSummaryByDbh& e = Group(3);
    const double B = 0.0054541 * 144.0 * 10.0;
    struct Cell {
        int table, total;
        double value;
    } cells[] = {{150, 150, 10.0}, {151, 151, B}, {152, 152, 3.0}, {154, 154, 500.0}, {156, 156, 600.0},
                 {164, 164, 10.0}, {0, 0, 10.0},  {22, 22, 10.0},  {2, 2, 3.0},      {110, 90, 10.0}};
    for (const Cell& c : cells) {
        EXPECT_DOUBLE_EQ(e.DbhTables[c.table][12], c.value) << c.table;
        EXPECT_DOUBLE_EQ(e.DbhTables[c.table][kAllDbh], c.value) << c.table;
        EXPECT_DOUBLE_EQ(e.Totals[c.total], c.value) << c.total;
    }
    EXPECT_DOUBLE_EQ(e.DbhProductEntries[12][5][0], 10.0);
    EXPECT_DOUBLE_EQ(e.DbhProductEntries[kAllDbh][kAllProducts][6], 100.0);
    EXPECT_DOUBLE_EQ(s.StandRollup->AcreValues[3][5][6], 100.0);
    EXPECT_DOUBLE_EQ(s.StandRollup->AcreValues[kAllGroups][kAllProducts][6], 100.0);
    // Plot lines: line 5 and the sawtimber groupings; the topwood joins 13 and 14.
    const PlotMeans& plot = s.PlotInventorySummaries[0];
    EXPECT_DOUBLE_EQ(plot.Mean(3, 5, 0), 20.0);   // plot factor 1/5 of 100
    EXPECT_DOUBLE_EQ(plot.Mean(3, 12, 0), 20.0);
    EXPECT_DOUBLE_EQ(plot.Mean(3, 13, 0), 20.0 + 1.4);
    EXPECT_DOUBLE_EQ(plot.Mean(kAllGroups, 14, 0), 1.4);
    EXPECT_DOUBLE_EQ(plot.Mean(3, 15, 0), 20.0);
    EXPECT_DOUBLE_EQ(plot.Mean(3, 11, 0), 0.0);
    // The tree row.
    ASSERT_EQ(s.TreeRowCount, 1);
    EXPECT_EQ(s.TreeRows[0].TreeClass, 2);
    EXPECT_EQ(s.TreeRows[0].ProductClass, 5);
    EXPECT_FLOAT_EQ(s.TreeRows[0].MerchValues[1], 20.0f);
}

TEST_F(Accumulation, WithoutATreeListNoRowIsKept) {
    // Neither tree list chosen: the tables still take the tree, no row is kept.
    s.Options.ReportTreeSum = s.Options.ReportBiomass = 0;
    ResetStandRecords(s, 10.0);
    s.PlotInventorySummaries.resize(5);
    s.StandPlotCount = 5;
    values[0] = 100.0;
    ExportTreeRecord r = Tree(2, 12.0f, 5.0);
    SendTree(r);
    EXPECT_EQ(s.TreeRowCount, 0);
    EXPECT_EQ(s.TreeRows.size(), 0u);
    EXPECT_DOUBLE_EQ(Group(3).DbhTables[0][kAllDbh], 5.0);
    // The biomass list alone keeps them.
    s.Options.ReportBiomass = 1;
    ResetStandRecords(s, 10.0);
    s.PlotInventorySummaries.resize(5);
    SendTree(r);
    EXPECT_EQ(s.TreeRowCount, 1);
}

TEST_F(Accumulation, ReproductionTreeStaysInItsRange) {
    values[0] = 40.0;
    ExportTreeRecord r = Tree(7, 0.5f, 40.0);
    r.Reproduction = 1;
    SendTree(r);
    const StandTractSummaryByDbh& e = Group(3);
    EXPECT_DOUBLE_EQ(e.DbhTables[30][0], 40.0);
    // Element 100 of table 30 is the sum of the classes, nothing added twice.
    EXPECT_DOUBLE_EQ(e.DbhTables[30][kAllDbh], 40.0);
    EXPECT_DOUBLE_EQ(e.DbhTables[0][kAllDbh], 0.0);
    EXPECT_DOUBLE_EQ(e.DbhProductEntries[0][0][0], 40.0);
    EXPECT_DOUBLE_EQ(e.DbhProductEntries[kAllDbh][kAllProducts][0], 0.0);
    EXPECT_DOUBLE_EQ(s.StandRollup->AcreValues[3][kAllProducts][0], 0.0);
    EXPECT_DOUBLE_EQ(s.PlotInventorySummaries[0].Mean(3, 15, 0), 0.0);
}

TEST_F(Accumulation, CullAndOutOfRangeTrees) {
    ExportTreeRecord cull = Tree(1, 8.0f, 5.0);
    cull.Cull = 1;
    values[4] = 2.0;
    SendTree(cull);
    EXPECT_DOUBLE_EQ(Group(3).DbhTables[216][8], 5.0);
    EXPECT_DOUBLE_EQ(Group(3).DbhTables[72][kAllDbh], 0.0);  // no pulpwood values
    EXPECT_DOUBLE_EQ(Group(3).DbhTables[0][kAllDbh], 5.0);

    // A group the map places outside the tables, or an unknown class, adds
    // nothing; a plot index beyond the plots keeps its row and tables.
    const int rows = s.TreeRowCount;
    s.PrimaryGroupMap[4] = 500;
    ExportTreeRecord stray = Tree(2, 8.0f, 5.0);
    stray.GroupIndex = 4;
    SendTree(stray);
    ExportTreeRecord unknown = Tree(10, 8.0f, 5.0);
    SendTree(unknown);
    EXPECT_EQ(s.TreeRowCount, rows);
    s.PrimaryGroupMap[4] = 4;
    ExportTreeRecord farPlot = Tree(2, 8.0f, 5.0);
    farPlot.PlotIndex = 999;
    SendTree(farPlot);
    EXPECT_EQ(s.TreeRowCount, rows + 1);
}

TEST_F(Accumulation, LogPassAndLogDistribution) {
    unsigned char logBytes[3][kLogRecordSize] = {};
    const auto setLog = [&](int i, std::int32_t kind, double d, double e, double length) {
        std::memcpy(logBytes[i] + 0x004, &kind, 4);
        std::memcpy(logBytes[i] + 0x020, &d, 8);
        std::memcpy(logBytes[i] + 0x028, &e, 8);
        std::memcpy(logBytes[i] + 0x050, &length, 8);
    };
    setLog(0, 1, 10.0, 11.0, 16.0);
    setLog(1, 2, 8.0, 9.0, 16.0);
    setLog(2, 0, 5.0, 6.0, 8.0);  // a pulpwood section of a sawtimber tree
    logs = QvLogList{logBytes, 3};
    plot.PlotKind = 1;  // divided: plot factor 1, per-acre factor 1/5
    ExportTreeRecord r = Tree(3, 20.4f, 5.0);
    SendTree(r);
    const StandTractSummaryByDbh& e = Group(3);
    // Two sawlogs, expansion 5, per-acre factor 1/5.
    EXPECT_DOUBLE_EQ(e.DbhTables[172 + 12][kAllDbh], 2.0);
    EXPECT_DOUBLE_EQ(e.DbhTables[172 + 11][kAllDbh], (10.0 * 5 + 8.0 * 5) / 5.0);
    EXPECT_DOUBLE_EQ(s.StandLogTally->Count[3][1], 2.0 * 5.0);
    EXPECT_DOUBLE_EQ(s.StandLogTally->Count[3][0], 0.0);
    // Sawlog length (16 + 16) / 5 = 6.4: length class floor(0.8 + 0.49) = 1; row 20.
    const auto& table = *s.StandLogDistribution;
    EXPECT_DOUBLE_EQ(table[3][1][20][1], 2.0 * 5.0);
    EXPECT_DOUBLE_EQ(table[kAllGroups][3][37][17], 2.0 * 5.0 * 6.4);

    // A pulpwood tree whose logs are all sawlogs counts none.
    ExportTreeRecord pulp = Tree(1, 8.0f, 5.0);
    setLog(0, 1, 10.0, 11.0, 16.0);
    logs = QvLogList{logBytes, 1};
    SendTree(pulp);
    EXPECT_DOUBLE_EQ(e.DbhTables[70 + 12][kAllDbh], 0.0);
}

TEST_F(Accumulation, GradeLinesAndPivot) {
    s.Options.ReportPivotTableData = 1;
    s.PivotBuffer = std::make_unique<PivotTable>();
    grades[0][2] = 4.0;
    grades[1][2] = 6.0;
    grades[1][5] = 30.0;  // board feet of rule 1 in row 1
    grades[2][3] = 1.0;
    values[6] = 50.0;
    ExportTreeRecord r = Tree(4, 24.0f, 2.0);
    SendTree(r);
    const auto& g = *s.StandGradeTable;
    EXPECT_DOUBLE_EQ(g[0][3][5], 10.0 * 4.0);   // row 0, line 0 takes value 2
    EXPECT_DOUBLE_EQ(g[0][3][6], 10.0 * 30.0);  // row 1, line 0 takes 4 + rule
    EXPECT_DOUBLE_EQ(g[1][3][6], 10.0 * 6.0);
    EXPECT_DOUBLE_EQ(g[4][kAllGroups][7], 10.0);
    EXPECT_DOUBLE_EQ(g[0][3][0], 10.0 * 10.0);  // stand factor x expansion
    EXPECT_DOUBLE_EQ(g[3][3][0], g[0][3][0]);
    EXPECT_DOUBLE_EQ(g[1][3][3], 10.0 * 6.0);   // rows 1..11 of line 1
    EXPECT_DOUBLE_EQ(g[1][3][17], 0.0);         // rows 2..11
    const PivotTable& pivot = *s.PivotBuffer;
    EXPECT_DOUBLE_EQ(pivot.Get(24, 3, 7, 6), 50.0);
    EXPECT_DOUBLE_EQ(pivot.Get(kAllDbh, kAllGroups, 13, 6), 50.0);
    EXPECT_DOUBLE_EQ(pivot.Get(kAllDbh, kAllGroups, 11, 6), 0.0);
    // One tree reaches four cells: its dbh class and all classes, its group and all groups.
    EXPECT_EQ(pivot.BlockCount(), 4u);
    // A second tree of another class and group adds to the shared cells and
    // opens its own; the first tree's cells keep their values.
    ExportTreeRecord other = Tree(4, 12.0f, 2.0);
    other.GroupIndex = 5;
    SendTree(other);
    EXPECT_EQ(pivot.BlockCount(), 7u);
    EXPECT_DOUBLE_EQ(pivot.Get(24, 3, 7, 6), 50.0);
    EXPECT_DOUBLE_EQ(pivot.Get(12, 5, 7, 6), 50.0);
    EXPECT_DOUBLE_EQ(pivot.Get(12, kAllGroups, 13, 6), 50.0);
    EXPECT_DOUBLE_EQ(pivot.Get(kAllDbh, 5, 15, 6), 50.0);
    EXPECT_DOUBLE_EQ(pivot.Get(kAllDbh, kAllGroups, 13, 6), 100.0);
    EXPECT_DOUBLE_EQ(pivot.Get(kAllDbh, kAllGroups, 7, 6), 100.0);
    s.PivotBuffer.reset();
}

// A row takes the values of the plot call before it; the rows of a plot
// called again in a later group's pass with the same values share its part.
TEST_F(Accumulation, RowsOfAPlotShareItsPartAcrossTheGroupPasses) {
    const auto call = [&](const char* id, int index, double longitude) {
        ExportPlotRecord p = plot;
        p.PlotId = id;
        p.StratumId = "North";
        p.PlotIndex = index;
        p.Longitude = longitude;
        p.PassNumber = 1;
        RecordPlot(s, p);
    };
    const auto tree = [&](int index) {
        ExportTreeRecord r = Tree(2, 10.0f, 1.0);
        r.PlotIndex = index;
        SendTree(r);
    };
    call("A", 0, -80.5);
    tree(0);
    tree(0);
    call("B", 1, -81.5);
    tree(1);
    call("A", 0, -80.5);  // the next group's pass
    tree(0);
    call("A", 0, -82.5);  // the same plot with another position
    tree(0);
    ASSERT_EQ(s.TreeRowCount, 5);
    const auto part = [&](int row) { return s.TreeRows[static_cast<std::size_t>(row)].PlotPartNumber; };
    EXPECT_EQ(part(0), part(1));
    EXPECT_EQ(part(0), part(3));
    EXPECT_NE(part(2), part(0));
    EXPECT_NE(part(4), part(0));
    EXPECT_EQ(s.PlotParts.size(), 3u);
    EXPECT_STREQ(PlotPartOf(s, s.TreeRows[2]).PlotId, "B");
    EXPECT_STREQ(PlotPartOf(s, s.TreeRows[3]).StratumName, "North");
    EXPECT_DOUBLE_EQ(PlotPartOf(s, s.TreeRows[4]).PlotCoordinate1, -82.5);
    EXPECT_EQ(s.TreeRows[3].PlotNumber, 1);
}

// Column 14 of the Tree Sum file names the kind of the pulpwood plots beside
// their size in column 15: fixed plots, points, or the main sample's kind.
TEST_F(Accumulation, TheTreeSumFileNamesThePulpwoodPlotsOwnKind) {
    struct Case {
        int mainKind, pulpwoodType;
        const char* mainWord;
        const char* pulpwoodWord;
    } const cases[] = {{1, 0, "Point", "Plot"}, {0, 1, "Plot", "Point"}, {1, 2, "Point", "Point"}, {0, 2, "Plot", "Plot"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mainKind) + " " + std::to_string(c.pulpwoodType));
        ResetStandRecords(s, 10.0);
        s.PlotInventorySummaries.resize(5);
        plot.PlotKind = c.mainKind;
        plot.PulpwoodPlotType = c.pulpwoodType;
        plot.PassNumber = 1;
        RecordPlot(s, plot);
        ExportTreeRecord r = Tree(6, 3.0f, 10.0);
        r.SubMerchantable = 1;
        SendTree(r);
        const std::filesystem::path csv = qvtest::MakeTempDir("pulpwoodword") / "list.csv";
        s.TreeSumCsvPath = csv.string();
        s.TreeSumCsvFile = std::fopen(csv.c_str(), "wb");
        ASSERT_NE(s.TreeSumCsvFile, nullptr);
        ExcelConnect();
        ASSERT_EQ(ExcelOpenWorkbook(std::string(QV_SOURCE_DIR) + "/resources/reports/QuorvelStandardReports.json"), 1);
        WriteTreeSumCsv(s, 2, 0);
        ExcelQuit();
        std::fclose(s.TreeSumCsvFile);
        s.TreeSumCsvFile = nullptr;
        std::vector<std::string> columns;
        std::stringstream line(qvtest::ReadFileBytes(csv));
        for (std::string field; std::getline(line, field, ',');) columns.push_back(field);
        ASSERT_GT(columns.size(), 14u);
        EXPECT_EQ(columns[11], c.mainWord);
        EXPECT_EQ(columns[13], c.pulpwoodWord);
    }
}

TEST_F(Accumulation, RowTextsAreCutToTheirFields) {
    s.PlotIdentifier = std::string(40, 'P');
    s.PlotStratumName = std::string(30, 'S');
    ExportTreeRecord r = Tree(2, 10.0f, 1.0);
    r.OffPlot = 1;  // listed only
    SendTree(r);
    ASSERT_EQ(s.TreeRowCount, 1);
    EXPECT_EQ(std::string(PlotPartOf(s, s.TreeRows[0]).PlotId), std::string(24, 'P'));
    EXPECT_EQ(std::string(PlotPartOf(s, s.TreeRows[0]).StratumName), std::string(24, 'S'));
    EXPECT_DOUBLE_EQ(Group(3).DbhTables[0][kAllDbh], 0.0);
}

}  // namespace

namespace {

using namespace qx;

// The tree and plot calls through the entries, their work on the module's
// lane against the same calls done on the calling thread: the same tables,
// plot parts and rows, whatever the tree's class and tables. The lane copies
// what it reads of a record the caller changes once the call returns (a copy
// that missed a table would differ here), or reads the records the program
// keeps where they are, the plot of a kept tree being the last plot call's
// or one it copies. Kept in lots (a plot's trees each), a lot's records are
// changed as soon as the module is done with them: the call that begins the
// lot after next (the lane worked slowly, so one that did not wait for it
// would read changed tables). Copies of records are held for fewer calls
// than the lane takes: a slow lane given more copied trees than that must
// have each copy's room back before it is taken again; and calls past the
// lane's room go round it.
TEST_F(Accumulation, TheLaneAddsAsTheCallingThreadDoes) {
    // Two processors whatever the machine has: the lane is used.
    const platform::ScopedUsableProcessors processors(2);
    s.Options.ReportPivotTableData = 0;
    struct Sent {
        std::vector<StandDetail> rows;
        std::vector<PlotPart> parts;
        std::vector<double> group, acre, plotMeans;
    };
    // A tree's record and tables, where the caller keeps them.
    struct Kept {
        ExportTreeRecord record{};
        double values[20]{}, weights[22]{}, grades[16][11]{};
        std::vector<unsigned char> logBytes;
        QvLogList logs{};
    };
    enum class Way { Inline, LaneCopies, LaneCopiesSlowly, LaneReadsKept, LaneReadsKeptSlowly, LaneReadsKeptLots };
    const auto clobber = [](Kept& k) {
        std::fill(std::begin(k.values), std::end(k.values), -1.0);
        std::fill(std::begin(k.weights), std::end(k.weights), -1.0);
        std::fill(k.logBytes.begin(), k.logBytes.end(), 0xFF);
        k.logs.Count = 0;
    };
    const auto send = [&](Way way, int plots) {
        qvtest::ScopedEnv threads("QUORVEL_THREADS", way == Way::Inline ? "1" : nullptr);
        ResetModuleState();
        SetUp();
        SettleLane(s, true);  // the cap is read again
        EXPECT_EQ(LaneTakesCalls(s), way != Way::Inline);
        const bool keeps = way == Way::LaneReadsKept || way == Way::LaneReadsKeptSlowly || way == Way::LaneReadsKeptLots;
        if (keeps) QVExportKeptTrees(1);
        if (way == Way::LaneReadsKeptLots || way == Way::LaneCopiesSlowly)
            SetLaneTreeWork([](ModuleState& state, const ExportTreeRecord& r, const ExportPlotRecord* treePlot,
                               TreeSecondPart& second) {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                AccumulateTreeFirst(state, r, treePlot, second);
            });
        if (way == Way::LaneReadsKeptSlowly)
            SetLaneTreeWork([](ModuleState& state, const ExportTreeRecord& r, const ExportPlotRecord* treePlot,
                               TreeSecondPart& second) {
                std::this_thread::sleep_for(std::chrono::microseconds(20));
                AccumulateTreeFirst(state, r, treePlot, second);
            });
        std::deque<Kept> kept;
        std::deque<ExportPlotRecord> calls;
        int treeNumber = 0;
        for (int p = 0; p < plots; ++p) {
            if (way == Way::LaneReadsKeptLots) {
                QVExportKeptTrees(2);
                if (p >= 2)
                    for (int t = 0; t < 9; ++t) clobber(kept[static_cast<std::size_t>((p - 2) * 9 + t)]);
            }
            ExportPlotRecord& call = calls.emplace_back();
            const std::string id = "P" + std::to_string(p);
            char stratum[] = "North";
            call.PlotId = id.c_str();
            call.StratumId = stratum;
            call.PlotIndex = p % 5;
            call.Longitude = -80.0 - p;
            call.PassNumber = 1;
            call.PlotKind = (p + 1) % 2;
            call.PulpwoodPlotType = (p + 1) % 3;
            call.SubMerchPlotSize = p % 2 ? 0.1 : 0.5;
            QVExportPlotInfo(&call);
            for (int t = 1; t <= 9; ++t) {
                call.PlotKind = (p + 1) % 2;
                plot.PlotKind = p % 2;
                plot.PulpwoodPlotType = p % 3;
                // Classes 1 to 9 with tables and logs of their own; every
                // other plot's trees point at the plot call's record.
                Kept& k = kept.emplace_back();
                for (int u = 0; u < 20; ++u) k.values[u] = 0.5 * (u + 1) * t + p;
                for (int u = 0; u < 22; ++u) k.weights[u] = 0.25 * u + t;
                for (int g = 0; g < 16; ++g)
                    for (int v = 0; v < 11; ++v) k.grades[g][v] = g + 0.1 * v + t;
                // Logs of kinds 0 to 2: their two values, length and trim.
                k.logBytes.resize(static_cast<std::size_t>(t % 4) * kLogRecordSize);
                for (std::size_t l = 0; l * kLogRecordSize < k.logBytes.size(); ++l) {
                    unsigned char* log = k.logBytes.data() + l * kLogRecordSize;
                    const std::int32_t kind = static_cast<std::int32_t>(l % 3);
                    const double fields[4] = {1.5 * t + l, 2.0 + l, 8.0 + t, 0.5};
                    std::memcpy(log + 0x04, &kind, sizeof kind);
                    std::memcpy(log + 0x20, &fields[0], sizeof(double) * 2);
                    std::memcpy(log + 0x50, &fields[2], sizeof(double) * 2);
                }
                k.logs = QvLogList{k.logBytes.empty() ? nullptr : k.logBytes.data(), static_cast<std::int64_t>(t % 4)};
                ExportTreeRecord& r = k.record = Tree(t, 4.0f + 2.5f * t, 1.0 + p);
                r.PlotIndex = p % 5;
                r.TreeNumber = ++treeNumber;
                r.TotalHeight = 30.0f + t;
                r.Age = 40.0f;
                r.FunctionInUse = static_cast<std::uint16_t>(t == 9 ? 2500 : 0);
                r.CruiseValues = k.values;
                r.WeightInput = k.weights;
                r.GradeTable = &k.grades[0][0];
                r.LogList = &k.logs;
                if (p % 2) r.Plot = &call;
                QVExportTreeVolume(&r);
                // The plot records change at once (a kept tree's plot is not
                // kept), and the tables too when they are not kept.
                plot.PlotKind = 7;
                call.PlotKind = 7;
                if (!keeps) clobber(k);
            }
        }
        if (keeps) QVExportKeptTrees(0);
        SetLaneTreeWork(nullptr);
        SettleLane(s, true);
        Sent sent;
        for (int k = 0; k < s.TreeRowCount; ++k) sent.rows.push_back(s.TreeRows[static_cast<std::size_t>(k)]);
        sent.parts = s.PlotParts;
        const auto& e = Group(3);
        sent.group.assign(&e.DbhTables[0][0], &e.DbhTables[0][0] + sizeof e.DbhTables / sizeof(double));
        sent.group.insert(sent.group.end(), std::begin(e.Totals), std::end(e.Totals));
        const auto& acre = s.StandRollup->AcreValues;
        sent.acre.assign(&acre[0][0][0], &acre[0][0][0] + sizeof acre / sizeof(double));
        for (const PlotMeans& m : s.PlotInventorySummaries)
            for (int line = 0; line < kProductSlots; ++line) sent.plotMeans.push_back(m.Mean(3, line, 0));
        return sent;
    };
    const auto same = [](const std::vector<double>& a, const std::vector<double>& b) {
        return a.size() == b.size() && std::memcmp(a.data(), b.data(), sizeof(double) * a.size()) == 0;
    };
    const struct {
        Way way;
        int plots;
        const char* name;
    } cases[] = {{Way::LaneCopies, 6, "copies"},
                 {Way::LaneCopiesSlowly, 40, "copies, more than the lane holds"},
                 {Way::LaneReadsKept, 6, "reads kept"},
                 {Way::LaneReadsKeptSlowly, 460, "reads kept, more calls than the lane holds"},
                 {Way::LaneReadsKeptLots, 6, "reads kept lots"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Sent one = send(Way::Inline, c.plots);
        ASSERT_EQ(one.rows.size(), 9u * static_cast<std::size_t>(c.plots));
        EXPECT_GT(*std::max_element(one.group.begin(), one.group.end()), 0.0);
        const Sent lane = send(c.way, c.plots);
        ASSERT_EQ(lane.rows.size(), one.rows.size());
        for (std::size_t k = 0; k < lane.rows.size(); ++k)
            EXPECT_EQ(std::memcmp(&lane.rows[k], &one.rows[k], sizeof(StandDetail)), 0) << "row " << k;
        ASSERT_EQ(lane.parts.size(), one.parts.size());
        for (std::size_t k = 0; k < lane.parts.size(); ++k)
            EXPECT_EQ(std::memcmp(&lane.parts[k], &one.parts[k], sizeof(PlotPart)), 0) << "part " << k;
        EXPECT_TRUE(same(lane.group, one.group));
        EXPECT_TRUE(same(lane.acre, one.acre));
        EXPECT_TRUE(same(lane.plotMeans, one.plotMeans));
    }
}

// The lane's threads are batch threads: woken by the calling thread for
// every few trees, they wait for their turn rather than taking that
// thread's processor (the thread every tree thread waits on) at once. The
// calling thread is left as it was.
TEST_F(Accumulation, TheLaneLeavesTheCallingThreadItsProcessor) {
    const platform::ScopedUsableProcessors processors(2);
    qvtest::ScopedEnv threads("QUORVEL_THREADS", nullptr);
    SettleLane(s, true);
    ASSERT_TRUE(LaneTakesCalls(s));
    static std::atomic<int> policy;
    static std::atomic<bool> elsewhere;
    policy = -1;
    elsewhere = false;
    static std::thread::id caller;
    caller = std::this_thread::get_id();
    const int callerPolicy = sched_getscheduler(0);
    SetLaneTreeWork([](ModuleState& state, const ExportTreeRecord& r, const ExportPlotRecord* treePlot,
                       TreeSecondPart& second) {
        policy = sched_getscheduler(0);
        elsewhere = std::this_thread::get_id() != caller;
        AccumulateTreeFirst(state, r, treePlot, second);
    });
    ExportTreeRecord r = Tree(2, 10.0f, 1.0);
    QVExportTreeVolume(&r);
    SettleLane(s, true);
    SetLaneTreeWork(nullptr);
    EXPECT_TRUE(elsewhere.load());
    EXPECT_EQ(policy.load(), SCHED_BATCH);
    EXPECT_EQ(sched_getscheduler(0), callerPolicy);
    EXPECT_EQ(s.TreeRowCount, 1);
}

// A tree call whose work fails on the lane breaks the run at the next call,
// as a failure on the calling thread does: nothing after the failing tree is
// added, the run's status is 3 and its reason is kept for the error file.
TEST_F(Accumulation, AFailureOnTheLaneBreaksTheRun) {
    const platform::ScopedUsableProcessors processors(2);
    qvtest::ScopedEnv threads("QUORVEL_THREADS", nullptr);
    SettleLane(s, true);
    ASSERT_TRUE(LaneTakesCalls(s));
    s.RunMode = 1;
    s.ErrorMessages.clear();
    static int calls;
    calls = 0;
    SetLaneTreeWork([](ModuleState& state, const ExportTreeRecord& r, const ExportPlotRecord* treePlot,
                       TreeSecondPart& second) {
        if (++calls == 3) throw std::runtime_error("a test's failure.");
        AccumulateTreeFirst(state, r, treePlot, second);
    });
    for (int t = 0; t < 6; ++t) {
        ExportTreeRecord r = Tree(2, 10.0f, 1.0);
        QVExportTreeVolume(&r);
    }
    // A call that waits for the lane (a group change need not).
    QVExportKeptTrees(0);
    SetLaneTreeWork(nullptr);
    EXPECT_EQ(s.RunDisabled, 1);
    EXPECT_EQ(s.ExportStatus, 3);
    EXPECT_EQ(s.TreeRowCount, 2);
    ASSERT_FALSE(s.ErrorMessages.empty());
    EXPECT_EQ(s.ErrorMessages.back(), "The report workbook was not written: a test's failure.");
    // The broken run takes no more trees.
    ExportTreeRecord r = Tree(2, 10.0f, 1.0);
    SendTree(r);
    EXPECT_EQ(s.TreeRowCount, 2);
    EXPECT_LE(calls, 6);
}

}  // namespace
