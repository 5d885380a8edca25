// Worksheets 3 and 4 (log distribution), 15 and 40 (the tree lists), 16
// (stand lister) and 17 (pivot data): layouts, counters, the tree list file
// read back as CSV, the cord words of the headings.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <cstring>
#include <numeric>
#include <random>
#include <vector>

namespace vvtest {
namespace {

// The plot part a row was given of its own (NewPlotPart), to write into.
qx::PlotPart& PartOf(const qx::StandDetail& row) {
    return qx::State().PlotParts[static_cast<std::size_t>(row.PlotPartNumber - 1)];
}

using namespace qx;

class LogDistributionTest : public SheetTest {
protected:
    // Per-acre values of one dbh row of a group's class (and of class 3, the all-products class).
    void Trees(int group, int cls, int row, int sections, double trees, double tons, double boardFeet, double cubic,
               double lengthSum) {
        for (int g : {group, kAllGroups})
            for (int k : {cls, 3})
                for (int r : {row, 37}) {
                    double* v = (*s().StandLogDistribution)[g][k][r];
                    v[sections] += trees;
                    v[13] += trees;
                    v[14] += tons;
                    v[15] += boardFeet;
                    v[16] += cubic;
                    v[17] += lengthSum;
                }
    }
};

TEST_F(LogDistributionTest, DbhRowsLengthClassesAndRatiosOfAStand) {
    Trees(0, 0, 10, 2, 0.5, 1.0, 200, 50, 20);
    Trees(0, 0, 30, 12, 0.2, 0.8, 300, 60, 12);
    EXPECT_EQ(WriteStandLogDistributionSheet(s(), 0), 42);
    EXPECT_EQ(Text(3, "B8"), "SG0");
    // Small sawtimber of group 0: class header rows 9 to 13, dbh rows 14 and 15, totals 16.
    EXPECT_EQ(Text(3, "B10"), "Cs-Ti");
    ExpectCells(3, 10, {{"E", 1.8 * 1000 / 500}, {"H", 110.0 * 1000 / 500}, {"N", 32 / 0.7}, {"K", 110.0 / 32}});
    EXPECT_EQ(Text(3, "R10"), "Doyle");
    ExpectCells(3, 14, {{"C", 10}, {"D", 0}, {"E", 5}, {"F", 0}, {"P", 5}, {"Q", 10}, {"R", 2}, {"S", 5}});
    ExpectCells(3, 15, {{"C", 30}, {"O", 2}, {"P", 2}, {"R", 3}, {"S", 6}});
    ExpectCells(3, 16, {{"E", 5}, {"O", 2}, {"P", 7}, {"Q", 18}, {"R", 5}, {"S", 11}});
    EXPECT_EQ(Text(3, "B18"), "All Products");
    // All species groups under the full grouping: the generic size names.
    EXPECT_EQ(Text(3, "B25"), "All Species Groups");
    EXPECT_EQ(Text(3, "B27"), "Small Sawtimber");
    EXPECT_EQ(Text(3, "B35"), "All Products");
}

TEST_F(LogDistributionTest, AStandWithoutSawtimberGetsItsHeaderAlone) {
    EXPECT_EQ(WriteStandLogDistributionSheet(s(), 20), 28);
    EXPECT_EQ(LabelsOf(3, 28, 40), "");
    EXPECT_EQ(WriteTractLogDistributionSheet(s()), 1);
}

TEST_F(LogDistributionTest, CordsReplaceTheTonWordsOfTheHeadings) {
    Trees(0, 1, 12, 4, 1, 2, 100, 10, 32);
    s().Options.WeightUnit = 1;
    WriteStandLogDistributionSheet(s(), 0);
    EXPECT_EQ(Text(3, "Q12"), "Cords");
    EXPECT_EQ(Text(3, "D10"), "Cords/MBF");
    EXPECT_EQ(Text(3, "B10"), "Peeler");
}

class TreeListTest : public SheetTest {
protected:
    void SetUp() override {
        SheetTest::SetUp();
        std::memset(&init_, 0, sizeof init_);
        for (int i = 0; i < 200; ++i) {
            names_[i] = i == 1 ? "Pine, loblolly" : "Sp" + std::to_string(i);
            codes_[i] = "C" + std::to_string(i);
            speciesNames_[i].Text = names_[i].c_str();
            speciesCodes_[i].Text = codes_[i].c_str();
        }
        init_.SpeciesNames = speciesNames_;
        init_.SpeciesCodes = speciesCodes_;
        s().InitBlockForSheets = &init_;
        ProductNamesCodes& n = s().Names.GroupProductNames[0];
        for (int i = 0; i < 4; ++i) n.Codes[i] = std::string("PW CT PL ST").substr(static_cast<std::size_t>(i) * 3, 2);
        std::snprintf(s().StandHeader.StandName, sizeof s().StandHeader.StandName, "%s", "Stand 7");
        std::snprintf(s().StandHeader.TractName, sizeof s().StandHeader.TractName, "%s", "Home, north");
        // Arrival order: a sawtimber tree of plot 2, a plot without trees, an
        // off-plot tree of plot 1, a pulpwood tree of plot 2 with the same tree number.
        s().TreeRows.assign(4);
        s().TreeRowCount = 4;
        Row(0, 2, 1, 2, 5, 1, 11.02f);
        Row(1, 1, 0, 0, 0, 0, 0.0f);
        Row(2, 1, 5, 8, 10, 2, 9.99f);
        Row(3, 2, 1, 1, 3, 250, 6.0f);
        StandDetail& saw = s().TreeRows[0];
        std::snprintf(saw.CodeName1, sizeof saw.CodeName1, "%s", "Oak, red");
        const float merch[5] = {3, 40, 35, 1, 120};
        std::memcpy(saw.MerchValues, merch, sizeof merch);
        const float top[5] = {0.5f, 6, 5, 0.2f, 4};
        std::memcpy(saw.TopwoodValues, top, sizeof top);
        const float bf[3] = {150, 170, 200};
        std::memcpy(saw.BoardFeet, bf, sizeof bf);
        saw.Weights[1] = 9;
        saw.WeightSum = 42;
        const float pulp[5] = {2, 30, 25, 0.8f, 16};
        std::memcpy(s().TreeRows[3].MerchValues, pulp, sizeof pulp);
    }
    // The Tree Sum file of the rows as one stand, closed; worksheet 15 from its first row.
    std::filesystem::path WriteOneStandList(const char* folder) {
        const std::filesystem::path csv = qvtest::MakeTempDir(folder) / "list.csv";
        s().TreeSumCsvPath = csv.string();
        s().TreeSumCsvFile = std::fopen(csv.c_str(), "wb");
        EXPECT_NE(s().TreeSumCsvFile, nullptr);
        s().TreeSumSheetRow = 1;
        WriteTreeSumCsv(s(), WriteTreeSumCsv(s(), 2, 0), 1);
        return csv;
    }
    void Row(int i, int plot, int tree, int category, int treeClass, int species, float dbh) {
        StandDetail& r = s().TreeRows[static_cast<std::size_t>(i)];
        PlotPart& part = NewPlotPart(s(), r);
        std::snprintf(part.PlotId, sizeof part.PlotId, "P%d", plot);
        std::snprintf(part.StratumName, sizeof part.StratumName, "%s", "Upland");
        for (auto& w : part.SampleNames) std::snprintf(w, sizeof w, "%s", "Plot");
        r.PlotNumber = plot;
        r.TreeNumber = tree;
        r.TreeClass = static_cast<std::uint8_t>(category);
        r.ProductClass = static_cast<std::uint8_t>(treeClass);
        r.TreeCode = static_cast<std::int16_t>(species);
        r.Dbh = dbh;
        r.TreeCodeValue = tree == 0 ? 0.0f : 1.0f;
    }
    ExportInitBlock init_;
    std::string names_[200], codes_[200];
    QvString speciesNames_[200], speciesCodes_[200];
};

TEST_F(TreeListTest, TheTreeSumFileHoldsOneRecordPerRowInPlotAndTreeOrder) {
    const std::filesystem::path csv = qvtest::MakeTempDir("treesum") / "list.csv";
    s().TreeSumCsvPath = csv.string();
    s().TreeSumCsvFile = std::fopen(csv.c_str(), "wb");
    ASSERT_NE(s().TreeSumCsvFile, nullptr);
    EXPECT_EQ(WriteTreeSumCsv(s(), 2, 0), 7);
    std::fflush(s().TreeSumCsvFile);
    const std::string bytes = qvtest::ReadFileBytes(csv);
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);
    const std::string out = qvtest::RunPython(R"(
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline='')))
print(len(rows), sorted(set(len(r) for r in rows)))
for r in rows:
    print('|'.join([r[1], r[9], r[21], r[23], r[24], r[25], r[26], r[28], r[29], r[31], r[32], r[35], r[36], r[38]]))
print('|'.join(rows[2][60:73]))
print('|'.join(rows[3][60:73]))
)", csv);
    EXPECT_EQ(out,
              "4 [77]\n"
              "Home, north|P1|0||||0|0|0|||0||\n"
              "Home, north|P1|5|Sp2|C2|SG0|1|10|10|OffPlot|OffPlot|8|OffPlot|\n"
              "Home, north|P2|1|Pine, loblolly|C1|SG0|1|11|12|Cs-Ti|CT|0|NotPw|Oak, red\n"
              "Home, north|P2|1|||SG0|1|6|6|Pulpwood|PW|2|OnlyPw|\n"
              "6.00000|5.00000|0.50000|0.20000|4.00000|40.00000|35.00000|3.00000|1.00000|200.00000|150.00000|170.00000|"
              "120.00000\n"
              "30.00000|25.00000|2.00000|0.80000|16.00000|0|0|0|0|0|0|0|0\n");
    // The run's end reads the file into worksheet 15 from row 2, numbers as numbers.
    EXPECT_EQ(WriteTreeSumCsv(s(), 7, 1), 7);
    EXPECT_EQ(s().TreeSumCsvFile, nullptr);
    EXPECT_EQ(Number(15, "A2"), 1.0);
    EXPECT_EQ(Text(15, "B2"), "Home, north");
    EXPECT_EQ(Text(15, "AM4"), "Oak, red");
    EXPECT_EQ(Number(15, "AB4"), 11.02);
    EXPECT_EQ(Text(15, "A6"), "");
}

TEST_F(TreeListTest, AFileThatCannotBeWrittenFailsTheRun) {
    s().TreeSumCsvPath = "/dev/full";
    s().TreeSumCsvFile = std::fopen("/dev/full", "wb");
    ASSERT_NE(s().TreeSumCsvFile, nullptr);
    EXPECT_THROW(WriteTreeSumCsv(s(), 2, 0), std::runtime_error);
    // The same with the lists made while the stand's other sheets are
    // written; lists begun and never put in are waited for when they go.
    s().SheetSelected[15] = s().SheetSelected[40] = 1;
    {
        StandTreeListsInProgress lists = StartStandTreeLists(s());
        EXPECT_THROW(lists.Put(s()), std::runtime_error);
    }
    { StandTreeListsInProgress lists = StartStandTreeLists(s()); }
    std::fclose(s().TreeSumCsvFile);
    s().TreeSumCsvFile = nullptr;
    // Without a file there is nothing to write.
    EXPECT_EQ(WriteTreeSumCsv(s(), 9, 0), 9);
}

TEST_F(TreeListTest, SortingKeepsTheArrivalOrderOfEqualKeys) {
    s().TreeRows.assign(5);
    s().TreeRowCount = 5;
    const int keys[5][2] = {{3, 2}, {1, 4}, {3, 2}, {1, 0}, {2, 9}};
    for (int i = 0; i < 5; ++i) {
        s().TreeRows[static_cast<std::size_t>(i)].PlotNumber = keys[i][0];
        s().TreeRows[static_cast<std::size_t>(i)].TreeNumber = keys[i][1];
        s().TreeRows[static_cast<std::size_t>(i)].Dbh = static_cast<float>(i);
    }
    EXPECT_EQ(TreeRowOrder(s()), (std::vector<std::uint32_t>{3, 1, 4, 0, 2}));
}

// The order merges the ordered runs the rows arrive in: whatever the runs,
// it is the stable sort by (plot, tree).
TEST_F(TreeListTest, SortingAnyArrivalGivesTheStableOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> keys;
    };
    std::vector<Case> cases;
    std::vector<std::pair<int, int>> sorted, plotsFirst, reversed, random;
    for (int plot = 1; plot <= 50; ++plot) {
        plotsFirst.push_back({plot, 0});
        for (int tree = 1; tree <= 4; ++tree) sorted.push_back({plot, tree});
    }
    for (int plot = 1; plot <= 50; ++plot)
        for (int tree = 1; tree <= 4; ++tree) plotsFirst.push_back({plot, tree});
    reversed.assign(sorted.rbegin(), sorted.rend());
    std::mt19937 draw(11);
    for (int i = 0; i < 333; ++i) random.push_back({static_cast<int>(draw() % 20), static_cast<int>(draw() % 3)});
    // A negative tree number is compared as an unsigned one: after every other.
    random.push_back({5, -1});
    cases = {{"in order", sorted}, {"plot rows first", plotsFirst}, {"reversed", reversed}, {"random", random}};
    for (const Case& c : cases) {
        const std::size_t n = c.keys.size();
        s().TreeRows.assign(n);
        s().TreeRowCount = static_cast<int>(n);
        for (std::size_t i = 0; i < n; ++i) {
            s().TreeRows[i].PlotNumber = c.keys[i].first;
            s().TreeRows[i].TreeNumber = c.keys[i].second;
        }
        std::vector<std::uint32_t> expected(n);
        std::iota(expected.begin(), expected.end(), 0u);
        std::stable_sort(expected.begin(), expected.end(), [&](std::uint32_t a, std::uint32_t b) {
            const auto key = [&](std::size_t i) {
                return std::pair{static_cast<unsigned>(c.keys[i].first), static_cast<unsigned>(c.keys[i].second)};
            };
            return key(a) < key(b);
        });
        const std::vector<std::uint32_t> order = TreeRowOrder(s());
        // Rows already in order give no order at all.
        if (std::is_sorted(expected.begin(), expected.end()))
            EXPECT_TRUE(order.empty()) << c.name;
        else
            EXPECT_EQ(order, expected) << c.name;
    }
}

TEST_F(TreeListTest, TheBiomassSheetTakesTheRowsDirectly) {
    EXPECT_EQ(WriteStandTreeBiomassRows(s(), 2), 6);
    EXPECT_EQ(Text(40, "C2"), "Stand 7");
    EXPECT_EQ(Text(40, "X2"), "");
    EXPECT_EQ(Number(40, "AA2"), 0.0);
    // The off-plot tree is no pulpwood class on the sheet.
    EXPECT_EQ(Number(40, "AJ3"), 0.0);
    EXPECT_EQ(Text(40, "AK3"), "NotPw");
    EXPECT_EQ(Text(40, "AM4"), "Oak, red");
    EXPECT_EQ(Number(40, "W4"), 1.0);
    EXPECT_NEAR(*Number(40, "AB4"), 11.02, 1e-6);
    ExpectCells(40, 4, {{"BZ", 9}, {"CH", 42}, {"BU", 120}});
    EXPECT_EQ(WriteStandTreeBiomassRows(s(), 6), 10);
}

// The sheet's floats are the numbers they are: a reader of the saved
// workbook finds 11.02 and 0.01, not the floats' digits at double precision
// (11.020000457763672, 0.009999999776482582), and no number of the sheet
// has more digits than a float holds.
TEST_F(TreeListTest, TheBiomassSheetWritesItsFloatsAsTheNumbersTheyAre) {
    StandDetail& saw = s().TreeRows[0];
    saw.Weights[1] = 0.01f;
    saw.WeightSum = 15.591078f;
    saw.Expansion = 1.0f / 3.0f;
    WriteStandTreeBiomassRows(s(), 2);
    EXPECT_EQ(Number(40, "AB4"), 11.02);
    const std::filesystem::path path = qvtest::MakeTempDir("float_cells") / "Lists.xlsx";
    ExcelSaveWorkbookAs(path.string());
    const std::string out = qvtest::RunPython(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1]).worksheets[39]
print(ws['AB4'].value, ws['BZ4'].value, ws['CH4'].value, ws['BG4'].value)
wide = [c.coordinate for row in ws.iter_rows(min_row=2) for c in row
        if isinstance(c.value, float) and len(repr(c.value).replace('-', '').replace('.', '').split('e')[0].strip('0')) > 9]
print(wide)
)", path);
    EXPECT_EQ(out, "11.02 0.01 15.591078 0.33333334\n[]\n");
}

// A list long enough to be made in parts side by side: every row lands
// once, in plot order, on both sheets, including texts holding a line end
// (quoted in the file, so the file's cut between parts must respect quotes).
TEST_F(TreeListTest, ALongListMadeInPartsKeepsEveryRowInPlace) {
    constexpr int kRows = 20000;
    s().TreeRows.assign(kRows);
    s().TreeRowCount = kRows;
    for (int i = 0; i < kRows; ++i) {
        Row(i, kRows - i, 1, 2, 5, i % 10, static_cast<float>(5 + i % 30));
        if (i % 997 == 0)
            std::snprintf(PartOf(s().TreeRows[static_cast<std::size_t>(i)]).StratumName, sizeof(PlotPart::StratumName), "%s",
                          "East\r\nlow");
        s().TreeRows[static_cast<std::size_t>(i)].SpeciesGroup = static_cast<std::int16_t>(i % 5);
    }
    // The last row once sorted (plot 20000, the first to arrive) is of group 0.
    for (int g = 0; g < 5; ++g) s().PrimaryGroupMap[g] = g == 0 ? 3 : 1;
    const std::filesystem::path csv = qvtest::MakeTempDir("treesum_long") / "list.csv";
    s().TreeSumCsvPath = csv.string();
    s().TreeSumCsvFile = std::fopen(csv.c_str(), "wb");
    ASSERT_NE(s().TreeSumCsvFile, nullptr);
    EXPECT_EQ(WriteTreeSumCsv(s(), 2, 0), kRows + 3);
    EXPECT_EQ(WriteTreeSumCsv(s(), kRows + 3, 1), kRows + 3);
    EXPECT_EQ(WriteStandTreeBiomassRows(s(), 2), kRows + 2);
    EXPECT_EQ(s().CurrentPrimaryGroup, 3);
    int misplaced = 0;
    for (int sheet : {15, 40}) {
        const xlsx::Sheet& cells = ExcelWorkbook().SheetAt(sheet);
        for (int plot = 1; plot <= kRows; ++plot) {
            const xlsx::CellRef k = cells.Find(plot, 10), c = cells.Find(plot, 2);
            const bool east = (kRows - plot) % 997 == 0;
            if (!k || k->number != plot || (sheet == 15 && c->text != (east ? "East\r\nlow" : "Upland"))) ++misplaced;
        }
        EXPECT_FALSE(cells.Find(kRows + 1, 10)) << sheet;
    }
    EXPECT_EQ(misplaced, 0);
}

// With both lists chosen each row is read once for the tree summary line,
// its worksheet 15 cells and its biomass row: the file, worksheets 15 and 40
// cell for cell, the counters and the current group are what each list
// written alone gives.
TEST_F(TreeListTest, BothListsOfAStandMatchEachListWrittenAlone) {
    constexpr int kRows = 10000;  // several parts on each side
    const auto arrive = [&] {
        s().TreeRows.assign(kRows);
        s().TreeRowCount = kRows;
        for (int i = 0; i < kRows; ++i) {
            Row(i, kRows / 2 - i / 2, i % 2, 2, 5, i % 10, static_cast<float>(5 + i % 30) * 0.9f);
            StandDetail& r = s().TreeRows[static_cast<std::size_t>(i)];
            r.SpeciesGroup = static_cast<std::int16_t>(i % 5);
            r.Weights[1] = static_cast<float>(i % 13);
            r.WeightSum = static_cast<float>(i) * 0.25f;
            if (i % 101 == 0) std::snprintf(PartOf(r).StratumName, sizeof(PlotPart::StratumName), "%s", "North, \"low\"");
        }
    };
    for (int g = 0; g < 5; ++g) s().PrimaryGroupMap[g] = g + 2;
    const std::filesystem::path dir = qvtest::MakeTempDir("both_lists");
    struct Outcome {
        std::string file;
        std::vector<std::string> cells, treeSumCells;
        int next15 = 0, next40 = 0, group = 0;
    };
    const auto cellsOf = [](const xlsx::Sheet& sheet) {
        std::vector<std::string> cells;
        for (const auto& [r, row] : sheet.rows)
            for (const xlsx::StoredCell& cell : row.cells) {
                const xlsx::Cell c = sheet.Decode(cell);
                cells.push_back(std::to_string(r) + ":" + std::to_string(cell.Column()) + ":" +
                                std::to_string(static_cast<int>(c.kind)) + ":" + c.text + ":" + std::to_string(c.number));
            }
        return cells;
    };
    // ahead: the lists begun before the stand's other sheets, as a stand's end begins them.
    const auto run = [&](bool sum, bool biomass, const std::string& name, bool ahead = false) {
        arrive();
        for (int sheet : {15, 40}) {
            ExcelWorkbook().SheetAt(sheet).rows.clear();
            ExcelWorkbook().SheetAt(sheet).DropStream();
            s().NextRow[sheet] = 2;
        }
        s().TreeSumSheetRow = 1;
        s().SheetSelected[15] = sum ? 1 : 0;
        s().SheetSelected[40] = biomass ? 1 : 0;
        s().CurrentPrimaryGroup = -1;
        const std::filesystem::path csv = dir / name;
        if (sum) {
            s().TreeSumCsvPath = csv.string();
            s().TreeSumCsvFile = std::fopen(csv.c_str(), "wb");
        }
        if (ahead) {
            StandTreeListsInProgress lists = StartStandTreeLists(s());
            WriteStandListStatSheetsLast(s(), &lists);
            EXPECT_FALSE(lists.Begun());
        } else {
            WriteStandListStatSheetsLast(s());
        }
        Outcome o;
        if (sum) {
            std::fclose(s().TreeSumCsvFile);
            s().TreeSumCsvFile = nullptr;
            o.file = qvtest::ReadFileBytes(csv);
        }
        o.cells = cellsOf(ExcelWorkbook().SheetAt(40).Loaded());
        o.treeSumCells = cellsOf(ExcelWorkbook().SheetAt(15).Loaded());
        o.next15 = s().NextRow[15];
        o.next40 = s().NextRow[40];
        o.group = s().CurrentPrimaryGroup;
        return o;
    };
    const Outcome biomassAlone = run(false, true, "");
    const Outcome sumAlone = run(true, false, "alone.csv");
    const Outcome both = run(true, true, "both.csv");
    for (const auto& [sum, biomass] : {std::pair{true, true}, {true, false}, {false, true}}) {
        SCOPED_TRACE(std::string("made ahead, ") + (sum ? "Tree Sum" : "") + (biomass ? " Tree Biomass" : ""));
        const Outcome ahead = run(sum, biomass, "ahead.csv", true);
        const Outcome& alone = biomass ? (sum ? both : biomassAlone) : sumAlone;
        EXPECT_TRUE(ahead.file == alone.file);
        EXPECT_TRUE(ahead.cells == alone.cells);
        EXPECT_TRUE(ahead.treeSumCells == alone.treeSumCells);
        EXPECT_EQ(ahead.next15, alone.next15);
        EXPECT_EQ(ahead.next40, alone.next40);
        EXPECT_EQ(ahead.group, alone.group);
    }
    EXPECT_FALSE(biomassAlone.cells.empty());
    EXPECT_TRUE(both.cells == biomassAlone.cells);
    EXPECT_FALSE(sumAlone.file.empty());
    EXPECT_TRUE(both.file == sumAlone.file);
    EXPECT_FALSE(sumAlone.treeSumCells.empty());
    EXPECT_TRUE(both.treeSumCells == sumAlone.treeSumCells);
    EXPECT_EQ(both.next15, sumAlone.next15);
    EXPECT_EQ(both.next40, biomassAlone.next40);
    EXPECT_EQ(both.next40, kRows + 2);
    EXPECT_EQ(both.group, biomassAlone.group);
    EXPECT_NE(both.group, -1);
}

// Worksheet 15 gets its cells as the lines are written: cell for cell what
// a read of the file gives, numbers as numbers, texts that read as numbers
// among them, quoted texts unquoted.
TEST_F(TreeListTest, TheTreeSumSheetHoldsWhatAReadOfTheFileGives) {
    constexpr int kRows = 9000;
    const char* const kIds[] = {"12", "1e5", " 7", "nan", "inf", "-0", "A,\"b\"", "two\r\nlines", "0x10", "P"};
    s().TreeRows.assign(kRows);
    s().TreeRowCount = kRows;
    for (int i = 0; i < kRows; ++i) {
        Row(i, i / 3 + 1, i % 3, 2, 5, i % 10, static_cast<float>(i % 37) * 0.37f);
        std::snprintf(PartOf(s().TreeRows[static_cast<std::size_t>(i)]).PlotId, sizeof(PlotPart::PlotId), "%s", kIds[i % 10]);
    }
    const std::filesystem::path csv = qvtest::MakeTempDir("treesum_read") / "list.csv";
    s().TreeSumCsvPath = csv.string();
    s().TreeSumCsvFile = std::fopen(csv.c_str(), "wb");
    ASSERT_NE(s().TreeSumCsvFile, nullptr);
    // Two stands' lines: the second's rows follow the first's.
    s().TreeRowCount = 4000;
    const int afterFirst = WriteTreeSumCsv(s(), 2, 0);
    for (int i = 0; i < 5000; ++i) s().TreeRows[static_cast<std::size_t>(i)] = s().TreeRows[static_cast<std::size_t>(i + 4000)];
    s().TreeRowCount = 5000;
    WriteTreeSumCsv(s(), WriteTreeSumCsv(s(), afterFirst, 0), 1);
    xlsx::Sheet& read = ExcelWorkbook().AddSheet("Read");
    ReadTreeSumFile(csv.string(), read);
    const xlsx::Sheet made = ExcelWorkbook().SheetAt(15).Loaded();
    int differing = 0, rows = 0, numbersFromTexts = 0;
    for (const auto& [r, row] : read.rows) {
        ++rows;
        for (const xlsx::StoredCell& cell : row.cells) {
            const xlsx::Cell want = read.Decode(cell);
            const xlsx::CellRef got = made.Find(r, cell.Column());
            if (!got || got->kind != want.kind || got->text != want.text ||
                (want.kind == xlsx::Cell::Number && got->number != want.number))
                ++differing;
            if (cell.Column() == 9 && want.kind == xlsx::Cell::Number) ++numbersFromTexts;
        }
        if (made.Find(r, 77) || made.rows.at(r).cells.size() != row.cells.size()) ++differing;
    }
    EXPECT_EQ(rows, kRows);
    EXPECT_EQ(differing, 0);
    EXPECT_GT(numbersFromTexts, 0);  // "12", "1e5" and "-0" read as numbers
    EXPECT_FALSE(made.Find(kRows + 1, 0));
    EXPECT_THROW(ReadTreeSumFile((csv.parent_path() / "missing.csv").string(), read), std::runtime_error);
}

// A text field goes to worksheet 15 as a number only when the whole text
// reads as a finite one; its first character alone settles many texts,
// so those near the line: signs, points, infinities, spaces.
TEST_F(TreeListTest, ATextFieldIsANumberCellOnlyWhenItWhollyReadsAsOne) {
    struct Case {
        const char* id;
        const char* field;  // as the file holds it
        bool number;
        double value;
    };
    const Case cases[] = {
        {"12", "12", true, 12.0},          {"-0", "-0", true, -0.0},     {".5", ".5", true, 0.5},
        {"-.25", "-.25", true, -0.25},     {"1e5", "1e5", true, 1e5},    {"7.", "7.", true, 7.0},
        {"+5", "+5", false, 0},            {" 7", " 7", false, 0},       {"-inf", "-inf", false, 0},
        {"Infinity", "Infinity", false, 0}, {"nan", "nan", false, 0},    {"e5", "e5", false, 0},
        {"-", "-", false, 0},              {".", ".", false, 0},         {"12/16/2026", "12/16/2026", false, 0},
        {"5,5", "\"5,5\"", false, 0},      {"P", "P", false, 0},
    };
    const int n = static_cast<int>(std::size(cases));
    s().TreeRows.assign(static_cast<std::size_t>(n));
    s().TreeRowCount = n;
    for (int i = 0; i < n; ++i) {
        Row(i, i + 1, 1, 2, 5, 1, 10.0f);
        std::snprintf(PartOf(s().TreeRows[static_cast<std::size_t>(i)]).PlotId, sizeof(PlotPart::PlotId), "%s", cases[i].id);
    }
    std::ifstream in(WriteOneStandList("treesum_ids"), std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    ASSERT_EQ(static_cast<int>(lines.size()), n);
    const xlsx::Sheet made = ExcelWorkbook().SheetAt(15).Loaded();
    for (int i = 0; i < n; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.id);
        // The id and then the plot's number.
        const std::string field = "," + std::string(c.field) + "," + std::to_string(i + 1) + ",";
        EXPECT_NE(lines[static_cast<std::size_t>(i)].find(field), std::string::npos) << lines[static_cast<std::size_t>(i)];
        const xlsx::CellRef cell = made.Find(i + 1, 9);
        ASSERT_TRUE(cell);
        if (c.number) {
            ASSERT_EQ(cell->kind, xlsx::Cell::Number);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(cell->number), std::bit_cast<std::uint64_t>(c.value));
        } else {
            ASSERT_EQ(cell->kind, xlsx::Cell::Text);
            EXPECT_EQ(cell->text, c.id);
        }
    }
}

// A plot's values repeat line after line and are written once; each line
// still says what its own row says, through runs of one value, changes
// from line to line, a zero's sign and a value without a number's text.
TEST_F(TreeListTest, RepeatedPlotValuesKeepEachLineItsOwn) {
    const double kValues[] = {0.0, -0.0, 0.25, 0.25, 1.0 / 3.0, std::nan(""), 12345.678901234, 1e300, 7.0};
    constexpr int kRows = 6000;
    s().TreeRows.assign(kRows);
    s().TreeRowCount = kRows;
    for (int i = 0; i < kRows; ++i) {
        Row(i, i / 4 + 1, i % 4 + 1, 2, 5, 1, 10.0f);
        PlotPart& part = PartOf(s().TreeRows[static_cast<std::size_t>(i)]);
        // Runs of one to four lines, the value of one column changing while another stays.
        const int run = i / (1 + i % 4);
        for (int k = 0; k < 4; ++k) part.SampleValues[k] = kValues[static_cast<std::size_t>((run + k) % 9)];
        part.PlotCoordinate1 = kValues[static_cast<std::size_t>(i % 9)];
        part.PlotCoordinate2 = kValues[static_cast<std::size_t>((i / 7) % 9)];
    }
    std::ifstream in(WriteOneStandList("treesum_repeated"), std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string alone;
    for (int i = 0; i < kRows; ++i) alone += TreeSumLine(s(), s().TreeRows[static_cast<std::size_t>(i)]);
    EXPECT_TRUE(file == alone);
    EXPECT_NE(file.find(",-0.0000000,"), std::string::npos);
    EXPECT_NE(file.find(",nan,"), std::string::npos);
}

TEST(TreeSumLine, AFieldWithACommaOrQuoteIsQuoted) {
    ResetModuleState();
    ModuleState& st = State();
    st.Names.GroupProductNames.assign(201, ProductNamesCodes{});
    StandDetail row{};
    row.PlotNumber = 1;
    PlotPart& plot = NewPlotPart(st, row);
    std::snprintf(plot.PlotId, sizeof plot.PlotId, "%s", "A \"big\" one");
    std::snprintf(plot.StratumName, sizeof plot.StratumName, "%s", "East, low");
    const std::string line = TreeSumLine(st, row);
    EXPECT_NE(line.find(",\"East, low\","), std::string::npos);
    EXPECT_NE(line.find(",\"A \"\"big\"\" one\","), std::string::npos);
    EXPECT_EQ(line.substr(line.size() - 2), "\r\n");
}

class StandListerTest : public SheetTest {};

TEST_F(StandListerTest, CombinedRowAndGroupRows) {
    auto& T = s().StandRollup->AcreValues;
    for (int g : {4, kAllGroups}) {
        T[g][15][0] = 100;
        T[g][1][0] = 10;
        T[g][8][0] = 5;
        T[g][5][2] = 1;
        T[g][7][2] = 2;
        T[g][15][19] = 900;
    }
    EXPECT_EQ(WriteStandListerSheet(s(), 2), 3);
    EXPECT_EQ(Text(16, "O2"), "Combined");
    ExpectCells(16, 2, {{"P", -1}, {"V", 85}, {"X", 3}, {"AG", 900}, {"AK", 0}});
    s().Options.StandListerByGroup = 1;
    EXPECT_EQ(WriteStandListerSheet(s(), 3), 5);
    EXPECT_EQ(Text(16, "O3"), "SG4");
    EXPECT_EQ(Number(16, "P3"), 5.0);
    EXPECT_EQ(Text(16, "O4"), "Combined");
}

TEST_F(StandListerTest, PivotRowsPerGroupClassAndDbh) {
    s().PivotBuffer = std::make_unique<PivotTable>();
    PivotTable& P = *s().PivotBuffer;
    P.At(kAllDbh, 1, 0, 0) = 30;  // reproduction: one row, dbh 0
    P.At(4, 1, 0, 0) = 30;
    P.At(12, 1, 5, 0) = 8;        // small sawtimber of dbh 12
    P.At(12, 1, 5, 1) = 6;
    P.At(12, 1, 5, 2) = 1.5;      // its topwood
    P.At(12, 1, 5, 13) = 90;      // its total
    P.At(12, 1, 5, 11) = 400;     // Doyle
    P.At(8, 1, 3, 0) = 12;        // pulpwood-only of dbh 8
    P.At(8, 1, 3, 4) = 3;
    P.At(12, kAllGroups, 5, 0) = 8;  // the all-groups record gets no row
    EXPECT_EQ(WritePivotTableDataSheet(s(), 2), 5);
    EXPECT_EQ(Text(17, "F2"), "Repro");
    ExpectCells(17, 2, {{"E", 2}, {"H", 1}, {"K", 0}, {"L", 30}, {"J", -1}});
    EXPECT_EQ(Text(17, "F3"), "Only_Pulpwood");
    ExpectCells(17, 3, {{"K", 8}, {"L", 12}, {"U", 3}, {"N", 0}});
    EXPECT_EQ(Text(17, "F4"), "Cs-Ti");
    ExpectCells(17, 4, {{"H", 6}, {"K", 12}, {"M", 6}, {"N", 1.5}, {"S", 90}, {"Y", 400}});
    EXPECT_EQ(Text(17, "I4"), "UG");
}

TEST_F(StandListerTest, CordsReachTheHeadingsOfBothSheets) {
    s().Options.WeightUnit = 1;
    s().PivotBuffer = std::make_unique<PivotTable>();
    WriteStandListerSheet(s(), 2);
    WritePivotTableDataSheet(s(), 2);
    for (int sheet : {16, 17}) {
        SCOPED_TRACE(sheet);
        EXPECT_EQ(Text(sheet, sheet == 16 ? "AE1" : "U1"), "Cords");
        EXPECT_EQ(Text(sheet, sheet == 16 ? "Z1" : "P1"), "PW Cords");
        EXPECT_EQ(Text(sheet, "N1"), sheet == 16 ? "Site tree height" : "Top Cfvob");
    }
}

TEST(PivotTable, GrowsWithTheCellsWrittenAndClears) {
    PivotTable p;
    EXPECT_EQ(p.Get(99, 200, 15, 19), 0.0);
    p.At(99, 200, 15, 19) += 2;
    p.At(99, 200, 0, 0) += 1;
    p.At(0, 0, 0, 0) += 3;
    EXPECT_EQ(p.BlockCount(), 2u);
    EXPECT_EQ(p.Get(99, 200, 15, 19), 2.0);
    EXPECT_EQ(p.Get(99, 200, 0, 0), 1.0);
    EXPECT_EQ(p.Get(0, 0, 0, 0), 3.0);
    EXPECT_EQ(p.Get(0, 0, 15, 19), 0.0);
    EXPECT_THROW(p.At(101, 0, 0, 0), std::out_of_range);
    EXPECT_THROW(p.Get(0, 0, 16, 0), std::out_of_range);
    p.Clear();
    EXPECT_EQ(p.BlockCount(), 0u);
    EXPECT_EQ(p.Get(99, 200, 15, 19), 0.0);
}

}  // namespace
}  // namespace vvtest
