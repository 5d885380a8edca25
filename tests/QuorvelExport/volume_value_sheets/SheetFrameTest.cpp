// What the ten sheets share: where a pass starts and ends, its page break,
// the header block, the caption, the accumulators' named reading, the
// ton-to-cord words, the run's wiring and the saved workbook.
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"
#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"
#include "tests/support/TestSupport.h"

#include <cmath>

namespace vvtest {
namespace {

using namespace qx;

using Pass = int (*)(ModuleState&);

struct PassCase {
    const char* name;
    int sheet;
    Pass pass;
    int bodyRow;  // the first row below the header of a pass at row 1
};

const PassCase kPasses[] = {
    {"stand group prod value", 7, WriteStandGroupProdValueSheet, 9},
    {"tract group prod value", 8, WriteTractGroupProdValueSheet, 9},
    {"stand group prod dbh", 5, WriteStandGroupProdDbhSheet, 10},
    {"tract group prod dbh", 6, WriteTractGroupProdDbhSheet, 11},
    {"stand class group prod dbh", 18, WriteStandClassGroupProdDbhSheet, 10},
    {"tract class group prod dbh", 19, WriteTractClassGroupProdDbhSheet, 11},
    {"stand class group prod value", 20, WriteStandClassGroupProdValueSheet, 9},
    {"tract class group prod value", 21, WriteTractClassGroupProdValueSheet, 9},
    {"stand class group prod", 22, WriteStandClassGroupProdSheet, 9},
    {"tract class group prod", 23, WriteTractClassGroupProdSheet, 9},
};

TEST_F(SheetTest, AHeaderOnlyPassStartsBelowTheCursorAndReturnsThreeRowsBelowTheHeader) {
    for (const PassCase& c : kPasses) {
        SCOPED_TRACE(c.name);
        for (int cursor : {0, 30}) {
            s().NextRow[c.sheet] = cursor;
            const int start = cursor + 1;
            EXPECT_EQ(c.pass(s()), start + c.bodyRow - 1 + 3);
            // Only a pass below an earlier one starts a printed page.
            EXPECT_EQ(PageBreakAbove(c.sheet, start), cursor != 0);
        }
        EXPECT_FALSE(PageBreakAbove(c.sheet, 1));
    }
}

TEST_F(SheetTest, AStandsSectionFollowsFourEmptyRowsBelowThePreviousOne) {
    FillGroup(s().StandGroupSummaries[3]);
    FillGroup(s().StandGroupSummaries[200]);
    // Caption 10-13, rows 14-17 for group 3; caption 19-22, rows 23-26 for all groups.
    const int first = WriteStandGroupProdValueSheet(s());
    EXPECT_EQ(first, 30);
    EXPECT_EQ(Text(7, "B10"), "SG3");
    EXPECT_EQ(Text(7, "B14"), "Pulpwood");
    EXPECT_EQ(Text(7, "B17"), "All Merchantable");
    EXPECT_EQ(Text(7, "B19"), "All Species Group");
    EXPECT_EQ(Text(7, "B26"), "All Merchantable");
    s().NextRow[7] = first;
    EXPECT_EQ(WriteStandGroupProdValueSheet(s()), 30 + 30);
    EXPECT_TRUE(PageBreakAbove(7, 31));
    EXPECT_EQ(Text(7, "B40"), "SG3");
    // The four rows between the stands stay empty.
    EXPECT_EQ(LabelsOf(7, 27, 30), "");
}

TEST_F(SheetTest, TheStandHeaderShowsTheStandsIdentityAndTheRulesItemText) {
    ModuleState& st = s();
    st.SampleWord = "Point";
    st.SamplingValue = 10.0;
    st.StandPlotCount = 12;
    st.StandArea = 40.5;
    std::snprintf(st.StandHeader.TractName, sizeof st.StandHeader.TractName, "North tract");
    std::snprintf(st.StandHeader.StandName, sizeof st.StandHeader.StandName, "Stand 4");
    std::snprintf(st.StandHeader.CruiseDate, sizeof st.StandHeader.CruiseDate, "05/01/2026");
    std::snprintf(st.StandHeader.Cruisers, sizeof st.StandHeader.Cruisers, "JD");
    st.Location = "Ridge road";
    st.HeaderLabel = "Template 7";
    st.Options.BoardFootRule = 0;
    std::snprintf(st.StandRollup->SiteSpeciesName, sizeof st.StandRollup->SiteSpeciesName, "Loblolly");
    st.StandRollup->SiteBaseAge = 25;
    st.StandRollup->SiteIndex = 68.5;
    st.StandRollup->SiteTreeCount = 3;
    st.StandRollup->SiteTreeAge = 31;
    st.StandRollup->SiteTreeHeight = 72;
    struct Case {
        int sheet;
        Pass pass;
        const char *x, *y, *z;
        const char* title;  // empty: the template's own
    };
    const Case cases[] = {
        {7, WriteStandGroupProdValueSheet, "C", "G", "M", ""},
        {20, WriteStandClassGroupProdValueSheet, "C", "G", "M", "Stand Value Summary by Class, Group and Product"},
        {22, WriteStandClassGroupProdSheet, "C", "G", "M", "Stand Summary by Class, Group, and Product"},
        {5, WriteStandGroupProdDbhSheet, "C", "H", "N", ""},
        {18, WriteStandClassGroupProdDbhSheet, "C", "H", "N", "Stand Summary by Class, Group, Product and Dbh"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sheet);
        st.NextRow[c.sheet] = 20;  // the header at row 21
        c.pass(st);
        auto at = [](const char* column, int row) { return std::string(column) + std::to_string(row); };
        if (*c.title) {
            EXPECT_EQ(Text(c.sheet, "A21"), c.title);
        }
        EXPECT_EQ(Text(c.sheet, at(c.x, 23)), "Point");
        EXPECT_EQ(Number(c.sheet, at(c.x, 24)), 10.0);
        EXPECT_EQ(Number(c.sheet, at(c.x, 25)), 12.0);
        EXPECT_EQ(Number(c.sheet, at(c.x, 26)), 40.5);
        EXPECT_EQ(Text(c.sheet, at(c.x, 27)), "JD");
        EXPECT_EQ(Text(c.sheet, at(c.x, 28)), "Template 7");
        EXPECT_EQ(Text(c.sheet, at(c.y, 23)), "North tract");
        EXPECT_EQ(Text(c.sheet, at(c.y, 24)), "Stand 4");
        EXPECT_EQ(Text(c.sheet, at(c.y, 25)), "Ridge road");
        EXPECT_EQ(Text(c.sheet, at(c.y, 26)), "05/01/2026");
        EXPECT_EQ(Text(c.sheet, at(c.y, 27)), "International-1/4\"");
        EXPECT_EQ(Text(c.sheet, at(c.z, 23)), "Loblolly");
        EXPECT_EQ(Number(c.sheet, at(c.z, 24)), 25.0);
        EXPECT_EQ(Number(c.sheet, at(c.z, 25)), 68.5);
        EXPECT_EQ(Number(c.sheet, at(c.z, 26)), 3.0);
        EXPECT_EQ(Number(c.sheet, at(c.z, 27)), 31.0);
        EXPECT_EQ(Number(c.sheet, at(c.z, 28)), 72.0);
        EXPECT_EQ(Height(c.sheet, 21), 24.0);
        EXPECT_EQ(Height(c.sheet, 22), c.x == std::string("C") && c.z == std::string("N") ? 18.0 : 24.0);
    }
}

TEST_F(SheetTest, TheTractHeaderShowsTheRunsValues) {
    ModuleState& st = s();
    st.InitializeCount = 3;
    st.RunPlotTotal = 45;
    st.TotalTractArea = 120.0;
    st.Options.ReportTitle = "North tract";
    st.Options.ReportLocation = "Ridge road";
    st.HeaderDateText = "12/14/2026";
    for (int rule : {1, 2, 3}) {
        st.Options.BoardFootRule = rule;
        const char* const kNames[] = {"", "Doyle", "Scribner", " "};
        for (auto [sheet, pass] : {std::pair<int, Pass>{8, WriteTractGroupProdValueSheet}, {6, WriteTractGroupProdDbhSheet},
                                   {19, WriteTractClassGroupProdDbhSheet}, {21, WriteTractClassGroupProdValueSheet},
                                   {23, WriteTractClassGroupProdSheet}}) {
            SCOPED_TRACE(sheet);
            st.NextRow[sheet] = 0;
            pass(st);
            EXPECT_EQ(Number(sheet, "C3"), 3.0);
            EXPECT_EQ(Number(sheet, "C4"), 45.0);
            EXPECT_EQ(Number(sheet, "C5"), 120.0);
            EXPECT_EQ(Text(sheet, "C6"), kNames[rule]);
            EXPECT_EQ(Text(sheet, "H3"), "North tract");
            EXPECT_EQ(Text(sheet, "H4"), "Ridge road");
            EXPECT_EQ(Text(sheet, "H5"), "12/14/2026");
        }
    }
    // The dbh form carries a ninth template row.
    EXPECT_FALSE(Text(6, "A9").empty());
    EXPECT_EQ(Text(19, "A1"), "Tract Summary by Class, Group, Product and Dbh");
}

TEST_F(SheetTest, CaptionsAreBoldWithTheirRowHeights) {
    FillGroup(s().StandGroupSummaries[3]);
    FillGroup(s().TractGroupSummaries[3]);
    WriteStandGroupProdValueSheet(s());
    EXPECT_TRUE(Bold(7, "B10"));
    for (int row : {10, 13, 18, 110}) EXPECT_EQ(Height(7, row), 24.0) << row;
    // A block row keeps the height of its template row, copied last.
    EXPECT_EQ(Height(7, 14), 20.0);
    WriteTractGroupProdDbhSheet(s());
    // A dbh caption starts at its row: 24 points, then 18-point rows.
    EXPECT_EQ(Text(6, "B11"), "SG3");
    EXPECT_TRUE(Bold(6, "B11"));
    EXPECT_EQ(Height(6, 11), 24.0);
    EXPECT_EQ(Height(6, 12), 18.0);
}

TEST_F(SheetTest, CordsReplaceTheTonWordsOfWholeCellsOfTheCurrentPassOnly) {
    FillGroup(s().StandGroupSummaries[3]);
    s().HeaderLabel = "Tons";
    const int first = WriteStandGroupProdValueSheet(s());
    s().NextRow[7] = first;
    s().Options.WeightUnit = 1;
    s().HeaderLabel = "Tons of wood";
    WriteStandGroupProdValueSheet(s());
    // The first stand (header 1-8, caption 10-13) keeps its words.
    EXPECT_EQ(Text(7, "D13"), "PW Tons");
    EXPECT_EQ(Text(7, "S14"), "Tons");
    EXPECT_EQ(Text(7, "C8"), "Tons");
    // The second stand starts at row 22: caption 31-34, rows from 35.
    const struct {
        const char* cell;
        const char* text;
    } expected[] = {{"D34", "PW Cords"}, {"E34", "Saw Cords"}, {"N34", "Cords/Tree"}, {"R34", "$/Cord"},
                    {"S35", "Cords"},    {"S36", "Cords"},     {"C29", "Tons of wood"}};
    for (const auto& e : expected) EXPECT_EQ(Text(7, e.cell), e.text) << e.cell;
}

TEST_F(SheetTest, TheDbhSheetsReplaceUpToColumnUAndTheOthersUpToW) {
    s().Options.WeightUnit = 1;
    // A header-only pass ends its range one row below the header: row 11 on 5, row 12 on 6.
    for (auto [sheet, row] : {std::pair{5, 11}, {6, 12}}) {
        ExcelActivateWorksheet(static_cast<short>(sheet));
        for (const char* column : {"U", "V", "W", "X"}) ExcelSetCellValue(column + std::to_string(row), "Tons");
    }
    WriteStandGroupProdDbhSheet(s());
    WriteTractGroupProdDbhSheet(s());
    EXPECT_EQ(Text(5, "W11"), "Cords");
    EXPECT_EQ(Text(5, "X11"), "Tons");
    EXPECT_EQ(Text(6, "U12"), "Cords");
    EXPECT_EQ(Text(6, "V12"), "Tons");
}

TEST_F(SheetTest, TheTopRulesFollowTheOptionsThatForceThem) {
    struct Case {
        int volume, totalValue, treeWeight, unitValue;
        bool pulp, value, weight, unit;
    };
    const Case cases[] = {
        {0, 0, 1, 1, false, false, true, true},  {0, 0, 0, 0, false, false, false, false},
        {1, 0, 0, 0, true, true, true, true},    {0, 1, 0, 0, false, true, false, true},
    };
    for (const Case& c : cases) {
        ReportOptions o;
        o.ExcludeTopFromTreeVolume = c.volume;
        o.ExcludeTopFromTotalValue = c.totalValue;
        o.ExcludeTopFromTreeWeight = c.treeWeight;
        o.ExcludeTopFromUnitValue = c.unitValue;
        const vv::TopRules r = vv::TopRulesOf(o);
        EXPECT_EQ(r.excludeTopsFromPulpwood, c.pulp);
        EXPECT_EQ(r.excludeTopValue, c.value);
        EXPECT_EQ(r.excludeTopFromTreeWeight, c.weight);
        EXPECT_EQ(r.excludeTopFromUnitValue, c.unit);
    }
}

TEST_F(SheetTest, TheNamedReadingFindsEachCategoryInTotalsAndTables) {
    StandTractSummaryByDbh& r = s().StandGroupSummaries[0];
    struct Case {
        vv::Category category;
        int totalBase, tableBase;
    };
    const Case cases[] = {{vv::Category::All, 0, 0},         {vv::Category::Repro, 30, 30},
                          {vv::Category::SubMerch, 50, 50},  {vv::Category::StdPw, 70, 70},
                          {vv::Category::TopPw, 90, 110},    {vv::Category::OnlyPw, 110, 130},
                          {vv::Category::SuperPw, 130, 90},  {vv::Category::SmSt, 150, 150},
                          {vv::Category::MedSt, 172, 172},   {vv::Category::LgSt, 194, 194},
                          {vv::Category::Cull, 216, 216}};
    for (const Case& c : cases) {
        r.Totals[c.totalBase + 1] = 100 + c.totalBase;
        r.DbhTables[c.tableBase + 1][7] = 1000 + c.tableBase;
    }
    r.Totals[22 + 4] = 55;  // the merchantable sawtimber weight
    const vv::SummaryView v(r);
    for (const Case& c : cases) {
        EXPECT_EQ(v.total(c.category, vv::Slot::basalArea), 100 + c.totalBase);
        EXPECT_EQ(v.dbh(c.category, vv::Slot::basalArea, 7), 1000 + c.tableBase);
    }
    EXPECT_EQ(v.merch(vv::MerchSlot::sawWeight), 55);
    EXPECT_EQ(v.area(), 10.0);
    // Slots a category does not have, and the merchantable category outside its own slots, are refused.
    EXPECT_THROW(v.total(vv::Category::StdPw, vv::Slot::topWeight), std::invalid_argument);
    EXPECT_NO_THROW(v.total(vv::Category::LgSt, vv::Slot::topValue));
    EXPECT_THROW(v.total(vv::Category::Merch, vv::Slot::treesPerAcre), std::invalid_argument);
    EXPECT_THROW(v.dbh(vv::Category::All, vv::Slot::treesPerAcre, 101), std::invalid_argument);
    EXPECT_THROW(vv::RecordOf(s().StandGroupSummaries, 201), std::invalid_argument);
}

TEST_F(SheetTest, TheRunCallsTheSelectedSheetsAndStoresTheirCursors) {
    ModuleState& st = s();
    for (int sheet : {5, 6, 7, 8, 18, 19, 20, 21, 22, 23}) st.SheetSelected[sheet] = 1;
    st.SheetSelected[20] = 0;
    ExcelActivateWorksheet(23);
    ExcelSetCellValue("A1", "kept");
    ExcelActivateWorksheet(7);
    ExcelSetCellValue("A20", "cleared");
    PrepareVolumeValueSheets(st);
    EXPECT_EQ(Text(7, "A20"), "");
    EXPECT_EQ(Text(23, "A1"), "kept");  // worksheet 23 has no preparation
    WriteStandVolumeValueSheets(st);
    EXPECT_EQ(st.NextRow[5], 13);
    EXPECT_EQ(st.NextRow[7], 12);
    EXPECT_EQ(st.NextRow[18], 13);
    EXPECT_EQ(st.NextRow[20], 0);
    EXPECT_EQ(st.NextRow[22], 12);
    EXPECT_EQ(st.NextRow[6], 0);
    WriteTractVolumeValueSheets(st);
    EXPECT_EQ(st.NextRow[6], 14);
    EXPECT_EQ(st.NextRow[8], 12);
    EXPECT_EQ(st.NextRow[19], 14);
    EXPECT_EQ(st.NextRow[21], 12);
    EXPECT_EQ(st.NextRow[23], 12);
}

TEST_F(SheetTest, TheSavedWorkbookReadsBackWithItsValuesFormatsAndBreaks) {
    FillGroup(s().StandGroupSummaries[3]);
    s().NextRow[7] = WriteStandGroupProdValueSheet(s());
    WriteStandGroupProdValueSheet(s());
    const auto path = qvtest::MakeTempDir("vv") / "book.xlsx";
    ExcelSaveWorkbookAs(path.string());
    const std::string out = qvtest::RunPython(R"(
import sys, openpyxl
ws = openpyxl.load_workbook(sys.argv[1])['Stand Group Prod Value']
print(ws['B10'].value, ws['B10'].font.b, ws.row_dimensions[10].height)
print(ws['C14'].value, ws['D14'].value, round(ws['P14'].value, 4), ws['S14'].value)
print(ws['B16'].value, ws['N16'].value, ws['U16'].value)
print([b.id for b in ws.row_breaks.brk])
)", path);
    EXPECT_EQ(out, "SG3 True 24.0\n100 80 9.5747 Tons\nTop_Pulpwood 0.5 100\n[21]\n");
}

}  // namespace
}  // namespace vvtest
