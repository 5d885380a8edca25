// Worksheets 11 (stand grade value) and 12 (tract grade value): what each
// reporting group's pulpwood and sawtimber grades are worth.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SummaryAccess.h"
#include "platform/XlsxWorkbook.h"

namespace qx {

namespace {

using namespace ls;
using vv::Category;
using vv::Slot;

constexpr int kStandGradeValue = 11;
constexpr int kTractGradeValue = 12;

struct ValueSheet {
    int sheet;
    const GradeTable& table;
    const SummaryArray& records;
    double area;
};

ValueSheet SheetOf(const ModuleState& s, int sheet) {
    if (sheet == kStandGradeValue) return {sheet, *s.StandGradeTable, vv::StandGroupRecords(s), s.StandArea};
    return {sheet, *s.TractGradeTable, vv::TractGroupRecords(s), s.TotalTractArea};
}

// The group record's pulpwood quantities and values per acre: standard, only, super.
struct Pulpwood {
    double q[3], v[3];
    double sum() const { return q[0] + q[1] + q[2]; }
};

Pulpwood PulpwoodOf(const SummaryArray& records, int g) {
    const vv::SummaryView r = vv::RecordOf(records, g);
    Pulpwood p{};
    const Category kinds[3] = {Category::StdPw, Category::OnlyPw, Category::SuperPw};
    for (int i = 0; i < 3; ++i) {
        p.q[i] = r.total(kinds[i], Slot::weight);
        p.v[i] = r.total(kinds[i], Slot::value);
    }
    return p;
}

bool HasWood(const ValueSheet& v, int g) {
    return v.table[0][g][3] > 0.0 || PulpwoodOf(v.records, g).sum() > 0.0;
}

// A line: template row, B the label, C the quantity, D the unit value when positive, E the value.
int Line(int sheet, int n, int templateRow, const std::string& label, double quantity, double value, double unit) {
    CopyRows(sheet, n, templateRow, templateRow, "E");
    Txt("B", n, label);
    Num("C", n, quantity);
    if (unit > 0.0) Num("D", n, unit);
    Num("E", n, value);
    return n + 1;
}

double Ratio(double a, double b) { return b > 0.0 ? a / b : 0.0; }

int GroupBlock(ModuleState& s, const ValueSheet& v, const std::string& name, int g, int r) {
    const int sheet = v.sheet;
    CopyRows(sheet, r + 1, 1408, 1409, "E");
    Txt("B", r + 2, name);
    ExcelSetRowHeights(r + 1, r + 101, 24.0);
    const auto G = [&](int line, int slot) { return v.table[line][g][slot]; };
    const Pulpwood p = PulpwoodOf(v.records, g);
    const bool cords = Cords(s);
    int n = r + 3;
    static const char* const kPulpLabels[3] = {"Pulpwood", "Only Pulpwood", "Super Pulpwood"};
    for (int i = 0; i < 3; ++i)
        if (p.q[i] > 0.0)
            n = Line(sheet, n, 1411, kPulpLabels[i], p.q[i] * v.area, p.v[i] * v.area, Ratio(p.v[i], p.q[i]));
    const double S = p.sum() * v.area;
    const double V = (p.v[0] + p.v[1] + p.v[2]) * v.area;
    if (S > 0.0) n = Line(sheet, n, 1413, "All Standing Pulpwood", S, V, Ratio(V, S));
    // The standing pulpwood is in the weight unit, so the tops join it from the same unit's line.
    const double T = cords ? G(4, 5) : G(1, 5);
    const double W = G(3, 5);
    if (T > 0.0) n = Line(sheet, n, 1411, "Top Pulpwood", T, W, Ratio(W, T));
    if (S > 0.0 && T > 0.0) n = Line(sheet, n, 1413, "All Standing + Top Pulpwood", T + S, W + V, Ratio(W + V, T + S));

    const int rule = s.Options.BoardFootRule;
    const bool thousands = rule >= 0 && rule <= 2;
    const std::string suffix = thousands ? "(MBF)" : rule == 4 ? "(Cords)" : "(Tons)";
    const auto Q = [&](int slot) { return thousands ? G(0, slot) / 1000.0 : G(0, slot); };
    const double H6 = G(1, 6), H17 = G(1, 17), H = H6 + H17;
    if (Q(6) > 0.0) n = Line(sheet, n, 1411, "Ungraded St" + suffix, Q(6), G(3, 6), Ratio(G(3, 6), H6));
    for (int i = 7; i <= 16; ++i)
        if (Q(i) > 0.0)
            n = Line(sheet, n, 1411, s.Names.ScratchNames[i - 7] + suffix, Q(i), G(3, i), Ratio(G(3, i), G(1, i)));
    if (Q(17) > 0.0) n = Line(sheet, n, 1413, "All graded St" + suffix, Q(17), G(3, 17), Ratio(G(3, 17), H17));
    const double sawValue = G(3, 6) + G(3, 17);
    if (Q(6) + Q(17) > 0.0) n = Line(sheet, n, 1413, "All St" + suffix, Q(6) + Q(17), sawValue, Ratio(sawValue, H));
    // Sawtimber tons and standing cords make no sum: the two mixed lines need the weight unit Tons.
    if (!cords && S > 0.0 && H > 0.0)
        n = Line(sheet, n, 1413, "All St + Standing Pw(Tons)", H + S, sawValue + V, Ratio(sawValue + V, H + S));
    if (!cords && T + S > 0.0 && H > 0.0)
        n = Line(sheet, n, 1413, "All St + Standing Pw + Tops(Tons)", H + T + S, sawValue + W + V,
                 Ratio(sawValue + W + V, H + T + S));
    const double topTons = G(1, 5);
    if (topTons > 0.0 && H > 0.0)
        n = Line(sheet, n, 1413, "All St + Tops(Tons)", H + topTons, sawValue + W, Ratio(sawValue + W, H + topTons));
    return n;
}

int Sheet(ModuleState& s, int sheet, int r) {
    const ValueSheet v = SheetOf(s, sheet);
    ExcelActivateWorksheet(static_cast<short>(sheet));
    const int firstReplaced = r > 0 ? r : r + 1;
    int e = r;
    if (HasWood(v, kAllGroups)) {
        const int n = GroupCount(s);
        int j = -1;
        for (int g = 0; g < n && j < 0; ++g)
            if (HasWood(v, g)) j = g;
        if (j < 0) return r;
        int row = sheet == kStandGradeValue ? WriteStandGradeValueHeader(s, r) : WriteTractGradeValueHeader(s, r);
        for (int g = j; g < n; ++g) {
            const bool shown = g == j || sheet == kStandGradeValue
                                   ? HasWood(v, g)
                                   : v.table[0][g][3] > 0.0 || PulpwoodOf(v.records, g).sum() != 0.0;
            if (!shown) continue;
            LoadGradeNames(s, FirstSpecies(s, g));
            row = GroupBlock(s, v, GroupName(s, g), g, row);
        }
        LoadGradeNames(s, FirstSpecies(s, j));
        e = GroupBlock(s, v, "All Groups", kAllGroups, row);
    }
    if (Cords(s)) ReplaceCordWords(At("A", firstReplaced), At("L", e > 0 ? e : e + 1));
    return e;
}

}  // namespace

void PrepareStandGradeValueSheet(ModuleState&) {
    ExcelActivateWorksheet(kStandGradeValue);
    for (auto [a, b] : {std::pair{"A1", "P1"}, {"A2", "K5"}, {"A6", "G6"}, {"A7", "E28"}}) ExcelClearRange(a, b);
}

void PrepareTractGradeValueSheet(ModuleState&) {
    ExcelActivateWorksheet(kTractGradeValue);
    for (auto [a, b] : {std::pair{"A1", "P1"}, {"A2", "K5"}, {"A6", "E50"}}) ExcelClearRange(a, b);
}

int WriteStandGradeValueSheet(ModuleState& s, int r) { return Sheet(s, kStandGradeValue, r); }
int WriteTractGradeValueSheet(ModuleState& s, int r) { return Sheet(s, kTractGradeValue, r); }

int WriteStandGradeValueHeader(ModuleState& s, int r) {
    CopyBlocks(kStandGradeValue, r,
               {{1, 1400, 1400, "P"}, {2, 1401, 1404, "K"}, {6, 1405, 1405, "G"}, {7, 1406, 1406, "D"}});
    ExcelSetRowHeights(r + 1, r + 101, 24.0);
    WriteStandIdentity(s, "B", "F", r + 3);
    Txt("B", r + 7, s.BoardFootRuleName + ":PW is in Tons");
    return r + 8;
}

int WriteTractGradeValueHeader(ModuleState& s, int r) {
    CopyBlocks(kTractGradeValue, r, {{1, 800, 800, "P"}, {2, 801, 803, "K"}, {5, 804, 804, "G"}, {6, 805, 805, "D"}});
    ExcelSetRowHeights(r + 1, r + 101, 24.0);
    WriteRunIdentity(s, "B", "F", r + 3);
    Txt("B", r + 6, s.BoardFootRuleName + ":PW is in Tons");
    return r + 7;
}

}  // namespace qx
