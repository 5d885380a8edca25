// Worksheets 3 (stand log distribution) and 4 (tract log distribution): the
// sawtimber trees of each reporting group by 2-inch dbh class and by
// merchantable length in 8-foot sections, per size class and all together.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/XlsxWorkbook.h"

namespace qx {

namespace {

using namespace ls;

constexpr int kStandLogDistribution = 3;
constexpr int kTractLogDistribution = 4;
constexpr int kSumRow = 37;

struct Distribution {
    int sheet;
    const LogDistributionTable& table;
    double area;
    int firstDbhRow, furtherDbhRows, totalsRow;
};

Distribution DistributionOf(const ModuleState& s, int sheet) {
    if (sheet == kStandLogDistribution) return {sheet, *s.StandLogDistribution, s.StandArea, 1514, 1515, 1528};
    return {sheet, *s.TractLogDistribution, s.TotalTractArea, 114, 115, 128};
}

// Columns D to S: values 1 to 16 of a row, board feet in thousands and cubic feet in hundreds, times the area.
void ValueCells(const double* values, double area, int row) {
    for (int j = 1; j <= 16; ++j) {
        const char column[2] = {static_cast<char>('D' + j - 1), 0};
        const double scale = j == 15 ? 1000.0 : j == 16 ? 100.0 : 1.0;
        Num(column, row, values[j] / scale * area);
    }
}

int ClassBlock(const ModuleState& s, const Distribution& d, int g, int k, int r, const std::string& title) {
    CopyRows(d.sheet, r, 109, 113, "S");
    Txt("B", r + 1, title);
    ExcelSetRowHeights(r, r + 100, 18.0);
    const double* T = d.table[g][k][kSumRow];
    if (T[15] > 0.0) {
        Num("E", r + 1, T[14] * 1000.0 / T[15]);
        Num("H", r + 1, T[16] * 1000.0 / T[15]);
    }
    if (T[17] > 0.0) {
        Num("N", r + 1, T[17] / T[13]);
        Num("K", r + 1, T[16] / T[17]);
    }
    Txt("R", r + 1, s.BoardFootRuleName);
    r += 5;
    bool first = true;
    for (int i = 0; i <= 36; ++i) {
        const double* row = d.table[g][k][i];
        if (!(row[13] > 0.0)) continue;
        const int templateRow = first ? d.firstDbhRow : d.furtherDbhRows;
        first = false;
        CopyRows(d.sheet, r, templateRow, templateRow, "S");
        Int("C", r, i);
        ValueCells(row, d.area, r);
        ++r;
    }
    CopyRows(d.sheet, r, d.totalsRow, d.totalsRow, "S");
    ValueCells(T, d.area, r);
    return r + 1;
}

int Header(ModuleState& s, int sheet, int r) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    if (sheet == kStandLogDistribution) {
        CopyRows(sheet, r + 1, 1500, 1500, "T");
        CopyRows(sheet, r + 2, 1501, 1504, "I");
        CopyRows(sheet, r + 6, 1505, 1505, "I");
        WriteStandIdentity(s, "C", "G", r + 3);
        ExcelSetRowHeights(r + 1, r + 1, 24.0);
        ExcelSetRowHeights(r + 2, r + 12, 18.0);
        return r + 8;
    }
    CopyRows(sheet, 1, 100, 100, "T");
    CopyRows(sheet, 2, 101, 107, "K");
    WriteRunIdentity(s, "C", "H", 3);
    ExcelSetRowHeights(1, 1, 24.0);
    ExcelSetRowHeights(2, 59, 18.0);
    return 10;
}

int Sheet(ModuleState& s, int sheet, int start) {
    const Distribution d = DistributionOf(s, sheet);
    const int firstReplaced = start > 0 ? start : 1;
    int r = Header(s, sheet, start);
    const int n = GroupCount(s);
    int firstWritten = -1;
    for (int a = 0; a <= n; ++a) {
        const bool all = a == n;
        const int g = all ? kAllGroups : a;
        const int p = all ? (firstWritten < 0 ? 0 : FirstSpecies(s, firstWritten)) : FirstSpecies(s, a);
        if (!(d.table[g][3][kSumRow][13] > 0.0)) continue;
        if (!all && firstWritten < 0) firstWritten = a;
        CopyRows(sheet, r, 108, 108, "S");
        Txt("B", r, all ? std::string("All Species Groups") : GroupName(s, a));
        ExcelSetRowHeights(r, r, 24.0);
        ExcelSetRowHeights(r + 1, r + 100, 18.0);
        ++r;
        const ProductNamesCodes& names = vv::ProductNamesOf(s, p);
        static const char* const kGeneric[3] = {"Small Sawtimber", "Medium Sawtimber", "Large Sawtimber"};
        for (int k = 0; k < 4; ++k) {
            const std::string title = k == 3 ? std::string("All Products") : g == n ? kGeneric[k] : names.Names[k + 1];
            if (d.table[g][k][kSumRow][13] > 0.0) r = ClassBlock(s, d, g, k, r, title);
        }
    }
    if (Cords(s)) ReplaceCordWords(At("A", firstReplaced), At("T", r));
    return sheet == kStandLogDistribution ? r : 1;
}

void Prepare(int sheet, std::initializer_list<std::pair<const char*, const char*>> ranges) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    for (auto [a, b] : ranges) ExcelClearRange(a, b);
}

}  // namespace

void PrepareStandLogDistributionSheet(ModuleState&) {
    Prepare(kStandLogDistribution, {{"A1", "T1"}, {"A2", "I5"}, {"A6", "H8"}, {"A9", "S36"}});
}

void PrepareTractLogDistributionSheet(ModuleState&) {
    Prepare(kTractLogDistribution, {{"A1", "T1"}, {"A2", "K8"}, {"A9", "S36"}});
}

int WriteStandLogDistributionSheet(ModuleState& s, int r) { return Sheet(s, kStandLogDistribution, r); }
int WriteTractLogDistributionSheet(ModuleState& s) { return Sheet(s, kTractLogDistribution, s.NextRow[kTractLogDistribution]); }

}  // namespace qx
