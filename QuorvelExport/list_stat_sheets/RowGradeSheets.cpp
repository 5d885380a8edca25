// Worksheets 27 (stand row grade) and 28 (tract row grade): each reporting
// group's sawtimber one log grade a line, with pulpwood, subtotal and
// all-groups lines; always in tons.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "platform/XlsxWorkbook.h"

namespace qx {

namespace {

using namespace ls;

constexpr int kStandRowGrade = 27;
constexpr int kTractRowGrade = 28;

struct Level {
    int sheet;
    const GradeTable& table;
    const double* pulpwoodTons;
    const LogKindTally& logs;
    double area;
    bool tract;
};

Level LevelOf(const ModuleState& s, int sheet) {
    if (sheet == kStandRowGrade) return {sheet, *s.StandGradeTable, s.StandSawTopWeight, *s.StandLogTally, s.StandArea, false};
    return {sheet, *s.TractGradeTable, s.TractSawTopWeight, *s.TractLogTally, s.TotalTractArea, true};
}

// D to K of a line from its sums (the columns a division guard leaves out keep the template's cells).
void SawCells(const RowGradeTotals& t, double area, int row) {
    Num("D", row, t.Logs);
    Num("E", row, t.BoardFeet / 1000.0);
    Num("G", row, t.Logs / area);
    Num("H", row, t.BoardFeet / area);
    if (t.Logs != 0.0 && t.BoardFeet > 0.0) Num("I", row, t.BoardFeet / t.Logs);
    if (t.DiameterSum != 0.0 && t.Logs > 0.0) Num("J", row, t.DiameterSum / t.Logs);
    if (t.LengthSum != 0.0 && t.Logs > 0.0) Num("K", row, t.LengthSum / t.Logs);
}

void WeightCells(double tons, double area, int row) {
    Num("C", row, tons);
    Num("F", row, tons / area);
}

int Group(ModuleState& s, const Level& v, const std::string& name, int r, int g, RowGradeTotals& totals) {
    const int sheet = v.sheet;
    CopyRows(sheet, r, 2611, 2612, "M");
    ExcelSetRowHeights(r, r + 420, 18.8);
    Txt("A", r + 1, name);
    int row = r + 2;
    const double t = v.pulpwoodTons[g];
    if (t > 0.0) {
        CopyRows(sheet, row, 2614, 2614, "M");
        WeightCells(t, v.area, row++);
    }
    RowGradeTotals group;
    bool firstLine = true;
    for (int k = 1; k <= 11; ++k) {
        const double w = v.table[1][g][5 + k], b = v.table[0][g][5 + k];
        group.BoardFeet += b;
        group.SawTons += w;
        if (!(w > 0.0)) continue;
        const double l = v.logs.Count[g][k], d = v.logs.DSum[g][k], len = v.logs.Length[g][k];
        const int templateRow = firstLine ? 2615 : 2616;
        firstLine = false;
        CopyRows(sheet, row, templateRow, templateRow, "M");
        Txt("B", row, k == 1 ? std::string("Ungraded Saw") : s.Names.ScratchNames[k - 2]);
        WeightCells(w, v.area, row);
        Num("D", row, l);
        Num("E", row, b / 1000.0);
        Num("G", row, l / v.area);
        Num("H", row, b / v.area);
        if (v.tract ? l != 0.0 && b > 0.0 : l > 0.0) Num("I", row, b / l);
        if (d != 0.0 && l != 0.0) Num("J", row, d / l);
        if (len != 0.0 && l != 0.0) Num("K", row, len / l);
        group.Logs += l;
        group.DiameterSum += d;
        group.LengthSum += len;
        ++row;
    }
    if (t > 0.0) {
        CopyRows(sheet, row, 2620, 2620, "M");
        WeightCells(t, v.area, row++);
    }
    if (group.SawTons > 0.0) {
        CopyRows(sheet, row, 2621, 2621, "M");
        WeightCells(group.SawTons, v.area, row);
        SawCells(group, v.area, row++);
    }
    if (t + group.SawTons > 0.0) {
        CopyRows(sheet, row, 2622, 2622, "M");
        WeightCells(t + group.SawTons, v.area, row);
        SawCells(group, v.area, row++);
    }
    totals.PulpwoodTons += t;
    totals.SawTons += group.SawTons;
    totals.BoardFeet += group.BoardFeet;
    totals.Logs += group.Logs;
    totals.DiameterSum += group.DiameterSum;
    totals.LengthSum += group.LengthSum;
    return row;
}

int Sheet(ModuleState& s, int sheet, int c) {
    const Level v = LevelOf(s, sheet);
    ExcelActivateWorksheet(static_cast<short>(sheet));
    RowGradeTotals totals;
    int row = c;
    if (v.table[0][kAllGroups][0] > 0.0) {
        const int n = GroupCount(s);
        int first = -1;
        for (int i = 0; i < n && first < 0; ++i)
            if (v.table[0][i][0] > 0.0) first = i;
        if (first < 0) return c;
        row = v.tract ? WriteTractRowGradeHeader(s, c) : WriteStandRowGradeHeader(s, c);
        for (int i = first; i < n; ++i) {
            if (!(v.table[0][i][0] > 0.0)) continue;
            LoadGradeNames(s, FirstSpecies(s, i));
            row = Group(s, v, GroupName(s, i), row, i, totals);
        }
    }
    int a = row + 2;
    if (totals.PulpwoodTons > 0.0) {
        CopyRows(sheet, a, 2639, 2639, "M");
        WeightCells(totals.PulpwoodTons, v.area, a++);
    }
    if (totals.SawTons > 0.0) {
        CopyRows(sheet, a, 2640, 2640, "M");
        WeightCells(totals.SawTons, v.area, a);
        SawCells(totals, v.area, a++);
    }
    if (totals.SawTons > 0.0 || totals.PulpwoodTons > 0.0) {
        CopyRows(sheet, a, 2641, 2641, "M");
        WeightCells(totals.SawTons + totals.PulpwoodTons, v.area, a);
        SawCells(totals, v.area, a++);
    }
    return a + 2;
}

int Header(ModuleState& s, int sheet, int r) {
    CopyRows(sheet, r + 1, 2601, 2610, "M");
    const bool tract = sheet == kTractRowGrade;
    if (tract) Txt("A", r + 1, "Tract Grade Detail");
    WriteStandIdentity(s, "B", "G", r + 4);
    // The tract's header keeps the stand's layout with the tract's figures in it.
    if (tract) {
        Txt("G", r + 5, s.StandHeader.TractName);
        Num("B", r + 6, s.TractInventorySummary->SampleUnitCount);
        Num("B", r + 7, s.TotalTractArea);
    }
    Txt("B", r + 8, s.BoardFootRuleName);
    Txt("G", r + 8, "Tons");
    return r + 11;
}

void Prepare(int sheet) {
    ExcelActivateWorksheet(static_cast<short>(sheet));
    ExcelClearRange("A1", "M10");
    ExcelClearRange("A11", "M42");
}

}  // namespace

void PrepareStandRowGradeSheet(ModuleState&) { Prepare(kStandRowGrade); }
void PrepareTractRowGradeSheet(ModuleState&) { Prepare(kTractRowGrade); }
int WriteStandRowGradeSheet(ModuleState& s, int r) { return Sheet(s, kStandRowGrade, r); }
int WriteTractRowGradeSheet(ModuleState& s, int r) { return Sheet(s, kTractRowGrade, r); }
int WriteStandRowGradeHeader(ModuleState& s, int r) { return Header(s, kStandRowGrade, r); }
int WriteTractRowGradeHeader(ModuleState& s, int r) { return Header(s, kTractRowGrade, r); }

}  // namespace qx
