// Worksheets 16 (stand lister) and 17 (pivot table data): flat rows per
// stand, reporting group, tree class and dbh class, for filters and pivots.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/XlsxWorkbook.h"

namespace qx {

namespace {

using namespace ls;

constexpr int kStandLister = 16;
constexpr int kPivotTableData = 17;

// The cells of the stand that every lister and pivot row starts with.
void StandCells(const ModuleState& s, int row) {
    Txt("A", row, s.StandHeader.TractName);
    Txt("B", row, s.StandHeader.StandName);
    Num("C", row, s.StandArea);
}

void ListerRow(const ModuleState& s, int row, const std::string& label, int number, int record) {
    const auto& T = s.StandRollup->AcreValues[record];
    const StandRollupGeneral& site = *s.StandRollup;
    StandCells(s, row);
    Int("D", row, static_cast<int>(s.StandPlotCount));
    vv::SetSamplingValue(s, "E", row);
    Txt("F", row, s.StandHeader.CruiseMethodName);
    Txt("G", row, s.StandHeader.Cruisers);
    Txt("H", row, s.StandHeader.CruiseDate);
    Txt("I", row, site.SiteSpeciesName);
    Int("J", row, static_cast<int>(site.SiteBaseAge));
    Num("K", row, site.SiteIndex);
    Num("L", row, site.SiteTreeCount);
    Num("M", row, site.SiteTreeAge);
    Num("N", row, site.SiteTreeHeight);
    Txt("O", row, label);
    Int("P", row, number);
    Num("Q", row, T[0][0]);
    Num("R", row, T[1][0]);
    Num("S", row, T[1][1]);
    Num("T", row, T[8][0]);
    Num("U", row, T[8][1]);
    Num("V", row, T[15][0] - T[1][0] - T[8][0]);
    Num("W", row, T[15][1] - T[1][1] - T[8][1]);
    const char* topColumns[5] = {"X", "Y", "Z", "AA", "AB"};
    const int topVariables[5] = {2, 3, 4, 5, 17};
    for (int i = 0; i < 5; ++i) {
        const int v = topVariables[i];
        Num(topColumns[i], row, T[5][v] + T[6][v] + T[7][v]);
    }
    const char* totalColumns[8] = {"AC", "AD", "AE", "AF", "AG", "AH", "AI", "AJ"};
    const int totalVariables[8] = {13, 14, 15, 16, 19, 10, 11, 12};
    for (int i = 0; i < 8; ++i) Num(totalColumns[i], row, T[15][totalVariables[i]]);
    Int("AK", row, s.FileIndex);
}

// The values of one pivot row: K to Z.
struct PivotValues {
    double dbh = 0, trees = 0, basalArea = 0;
    double top[5]{}, main[5]{}, boardFeet[3]{};
};

void PivotRow(const ModuleState& s, int row, int g, const std::string& name, const std::string& code, int line,
              const PivotValues& v) {
    StandCells(s, row);
    Txt("D", row, GroupName(s, g));
    Int("E", row, g + 1);
    Txt("F", row, name);
    Txt("G", row, code);
    Int("H", row, line + 1);
    Txt("I", row, "UG");
    Int("J", row, -1);
    Num("K", row, v.dbh);
    Num("L", row, v.trees);
    Num("M", row, v.basalArea);
    static const char* const kColumns[13] = {"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
    for (int i = 0; i < 5; ++i) {
        Num(kColumns[i], row, v.top[i]);
        Num(kColumns[5 + i], row, v.main[i]);
    }
    for (int i = 0; i < 3; ++i) Num(kColumns[10 + i], row, v.boardFeet[i]);
    Int("AA", row, s.FileIndex);
    Int("AB", row, static_cast<int>(s.StandPlotCount));
}

}  // namespace

int WriteStandListerSheet(ModuleState& s, int r) {
    ExcelActivateWorksheet(kStandLister);
    const int first = r < 1 ? r + 1 : r;
    const int n = GroupCount(s);
    for (int i = 0; i <= n; ++i) {
        if (i < n) {
            if (s.Options.StandListerByGroup != 1) continue;
            if (!(s.StandRollup->AcreValues[i][15][0] > 0.0)) continue;
            ListerRow(s, r, GroupName(s, i), i + 1, i);
        } else {
            ListerRow(s, r, "Combined", -1, kAllGroups);
        }
        ++r;
    }
    if (Cords(s)) {
        // The headings of row 1 carry the unit words as well as the rows written.
        ReplaceCordWords("A1", "AL1");
        ReplaceCordWords(At("A", first), At("AL", r < 0 ? r + 1 : r));
    }
    return r;
}

int WritePivotTableDataSheet(ModuleState& s, int r) {
    int row = r;
    const int first = r < 1 ? r + 1 : r;
    ExcelActivateWorksheet(kPivotTableData);
    if (const PivotTable* pivot = s.PivotBuffer.get()) {
        const auto P = [&](int d, int g, int j, int v) { return pivot->Get(d, g, j, v); };
        const int n = GroupCount(s);
        for (int g = 0; g < n; ++g) {
            const ProductNamesCodes& names = vv::ProductNamesOf(s, FirstSpecies(s, g));
            for (int j = 0; j <= 8; ++j) {
                std::string name, code;
                if (j == 0) {
                    name = "Repro", code = "Rp";
                } else if (j == 1) {
                    name = "Submerch", code = "Sm";
                } else if (j <= 4) {
                    static const char* const kNamePrefix[3] = {"", "Only_", "Super_"};
                    static const char* const kCodePrefix[3] = {"", "O_", "S_"};
                    name = kNamePrefix[j - 2] + names.Names[0];
                    code = kCodePrefix[j - 2] + names.Codes[0];
                } else if (j <= 7) {
                    name = names.Names[j - 4];
                    code = names.Codes[j - 4];
                } else {
                    name = "Cull", code = "Cl";
                }
                if (j == 0) {
                    PivotValues v;
                    v.trees = P(kAllDbh, g, 0, 0);
                    if (v.trees > 0.0) PivotRow(s, row++, g, name, code, j, v);
                    continue;
                }
                for (int d = 0; d < 100; ++d) {
                    PivotValues v;
                    v.trees = P(d, g, j, 0);
                    if (!(v.trees > 0.0)) continue;
                    v.dbh = d;
                    v.basalArea = P(d, g, j, 1);
                    static const int kPulp[5] = {2, 3, 4, 5, 17};
                    static const int kTotal[5] = {13, 14, 15, 16, 19};
                    if (j >= 2 && j <= 4)
                        for (int i = 0; i < 5; ++i) v.main[i] = P(d, g, j, kPulp[i]);
                    if (j >= 5 && j <= 7) {
                        for (int i = 0; i < 5; ++i) {
                            v.top[i] = P(d, g, j, kPulp[i]);
                            v.main[i] = P(d, g, j, kTotal[i]);
                        }
                        for (int i = 0; i < 3; ++i) v.boardFeet[i] = P(d, g, j, 10 + i);
                    }
                    PivotRow(s, row++, g, name, code, j, v);
                }
            }
        }
    }
    if (Cords(s)) {
        ReplaceCordWords("A1", "AC1");
        ReplaceCordWords(At("A", first), At("AC", row < 0 ? row + 1 : row));
    }
    return row;
}

}  // namespace qx
