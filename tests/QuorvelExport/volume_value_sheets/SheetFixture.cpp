#include "tests/QuorvelExport/volume_value_sheets/SheetFixture.h"

namespace vvtest {

using namespace qx;

qx::ModuleState& SheetTest::s() { return State(); }

void SheetTest::SetUp() {
    ResetModuleState();
    ExcelConnect();
    ASSERT_EQ(ExcelOpenWorkbook(std::string(QV_SOURCE_DIR) + "/resources/reports/QuorvelStandardReports.json"), 1);
    ModuleState& st = s();
    ResetStandRecords(st, 10.0);
    ResetTractRecords(st);
    st.BoardFootFactor = 0.001;
    GroupingState g;
    for (int i = 0; i < 201; ++i) g.SpeciesGroupNames.push_back("SG" + std::to_string(i));
    g.Names[0].assign(g.SpeciesGroupNames.begin(), g.SpeciesGroupNames.begin() + 200);
    g.Count[1] = 2;
    g.Names[1] = {"Hardwood", "Softwood"};
    for (int i = 0; i < 200; ++i) {
        g.Map[0][static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
        g.Map[1][static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i % 2);
    }
    st.CurrentGrouping = st.ReferenceGrouping = g;
    for (int i = 0; i < 200; ++i) {
        st.PrimaryGroupMap[i] = g.Map[0][static_cast<std::size_t>(i)];
        st.DualGroupMap[i] = g.Map[1][static_cast<std::size_t>(i)];
    }
    ProductNamesCodes names;
    names.Names[0] = "Pulpwood";
    names.Names[1] = "Cs-Ti";
    names.Names[2] = "Peeler";
    names.Names[3] = "Sawtimber";
    st.Names.GroupProductNames.assign(201, names);
}

void SheetTest::TearDown() {
    ExcelQuit();
    ResetModuleState();
}

void SheetTest::Put(StandTractSummaryByDbh& r, int base, int slot, double value, int dbh, int tableBase) {
    r.Totals[base + slot] += value;
    if (dbh >= 0) {
        const int t = (tableBase < 0 ? base : tableBase) + slot;
        r.DbhTables[t][dbh] += value;
        r.DbhTables[t][100] += value;
    }
}

void SheetTest::FillGroup(StandTractSummaryByDbh& r) {
    // Standard pulpwood, all in dbh class 8.
    Put(r, kStdPw, kTpa, 10, 8);
    Put(r, kStdPw, kBa, 5, 8);
    Put(r, kStdPw, kWeight, 8, 8);
    Put(r, kStdPw, kValue, 40, 8);
    Put(r, kStdPw, kPulpHt, 25, 8);
    Put(r, kStdPw, kMerchHt, 30, 8);
    // Small sawtimber, in dbh classes 14 and 99, with its tops.
    for (auto [dbh, share] : {std::pair{14, 0.75}, {99, 0.25}}) {
        Put(r, kSmSt, kTpa, 4 * share, dbh);
        Put(r, kSmSt, kBa, 6 * share, dbh);
        Put(r, kSmSt, kWeight, 12 * share, dbh);
        Put(r, kSmSt, kBoardFeet, 2000 * share, dbh);
        Put(r, kSmSt, kValue, 300 * share, dbh);
        Put(r, kSmSt, kTopWeight, 2 * share, dbh);
        Put(r, kSmSt, kTopValue, 10 * share, dbh);
    }
    r.Totals[kSmSt + kSawHt] = 32;
    r.Totals[kSmSt + kPulpHt] = 40;
    r.Totals[kSmSt + kMerchHt] = 45;
    Put(r, kTopPw, kTpa, 4, 14, kTopPwTable);
    Put(r, kTopPw, kWeight, 2, 14, kTopPwTable);
    Put(r, kTopPw, kValue, 10, 14, kTopPwTable);
    // The merchantable trees: the pulpwood weight holds the tops.
    Put(r, kMerch, 0, 14);
    Put(r, kMerch, 1, 11);
    Put(r, kMerch, kMerchPulpWeight, 10);
    Put(r, kMerch, kMerchSawWeight, 12);
    Put(r, kMerch, kMerchPulpValue, 50);
    Put(r, kMerch, kMerchSawValue, 300);
    // All trees: the weight holds pulpwood, sawtimber and tops.
    Put(r, kAll, kTpa, 14);
    Put(r, kAll, kBa, 11);
    Put(r, kAll, kWeight, 22);
    Put(r, kAll, kBoardFeet, 2000);
    Put(r, kAll, kValue, 350);
    Put(r, kAll, kTopWeight, 2);
    Put(r, kAll, kTopValue, 10);
    Put(r, kAll, kMerchHt, 36);
    Put(r, kAll, kSawHt, 32);
    Put(r, kAll, kPulpHt, 28);
}

void SheetTest::UsePrimaryGrouping(int groups) {
    ModuleState& st = s();
    st.CurrentGrouping.Count[0] = groups;
    st.CurrentGrouping.Names[0].clear();
    for (int i = 0; i < groups; ++i) st.CurrentGrouping.Names[0].push_back("Group " + std::to_string(i));
    for (int i = 0; i < 200; ++i) st.PrimaryGroupMap[i] = static_cast<std::int16_t>(i % groups);
}

namespace {

xlsx::CellRef Find(int sheet, const std::string& cell) {
    const xlsx::CellRange at = xlsx::RangeOf(cell, "");
    return ExcelWorkbook().SheetAt(sheet).Find(at.firstRow, at.firstColumn);
}

}  // namespace

std::optional<double> SheetTest::Number(int sheet, const std::string& cell) {
    const xlsx::CellRef c = Find(sheet, cell);
    if (!c || c->kind != xlsx::Cell::Number) return std::nullopt;
    return c->number;
}

void SheetTest::ExpectCells(int sheet, int row, const std::map<std::string, double>& cells) {
    for (const auto& [column, value] : cells) {
        const auto got = Number(sheet, column + std::to_string(row));
        ASSERT_TRUE(got.has_value()) << column << row;
        EXPECT_NEAR(*got, value, 1e-9) << column << row;
    }
}

std::string SheetTest::Text(int sheet, const std::string& cell) {
    const xlsx::CellRef c = Find(sheet, cell);
    return c && c->kind == xlsx::Cell::Text ? c->text : std::string();
}

bool SheetTest::Bold(int sheet, const std::string& cell) {
    const xlsx::CellRef c = Find(sheet, cell);
    return c && ExcelWorkbook().Format(c->format).bold;
}

double SheetTest::Height(int sheet, int row) { return ExcelWorkbook().SheetAt(sheet).RowHeight(row - 1); }

bool SheetTest::PageBreakAbove(int sheet, int row) {
    const auto& rows = ExcelWorkbook().SheetAt(sheet).rows;
    const auto r = rows.find(row - 1);
    return r != rows.end() && r->second.pageBreak;
}

std::string SheetTest::LabelsOf(int sheet, int first, int last) {
    std::string out;
    for (int row = first; row <= last; ++row) {
        const std::string t = Text(sheet, "B" + std::to_string(row));
        if (t.empty()) continue;
        if (!out.empty()) out += "|";
        out += std::to_string(row) + ":" + t;
    }
    return out;
}

}  // namespace vvtest
