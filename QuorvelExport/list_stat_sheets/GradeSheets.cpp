// Worksheets 9 (stand grade) and 10 (tract grade): sawtimber by log grade,
// one block per reporting group with board feet, a block for all groups and
// a footer.
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "platform/XlsxWorkbook.h"

#include <cmath>
#include <vector>

namespace qx {

namespace {

using namespace ls;

constexpr int kStandGrade = 9;
constexpr int kTractGrade = 10;

struct GradeSheet {
    int sheet;
    int base;  // 600 or 700: header, headings, first group, all groups, footer
    GradeTable& table;
};

GradeSheet SheetOf(ModuleState& s, int sheet) {
    return sheet == kStandGrade ? GradeSheet{kStandGrade, 600, *s.StandGradeTable}
                                : GradeSheet{kTractGrade, 700, *s.TractGradeTable};
}

void WriteSlots(const double* x, int row) {
    Num("B", row, x[0]);
    const bool trees = x[0] > 0.0;
    Num("C", row, trees ? std::sqrt(x[1] / (x[0] * 0.0054541)) : 0.0);
    Num("D", row, trees ? x[2] / x[0] * 0.0625 : 0.0);
    Num("E", row, x[3]);
    Num("F", row, trees ? x[3] / x[0] : 0.0);
    static const char* const kColumns[] = {"G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S"};
    for (int i = 0; i < 13; ++i) Num(kColumns[i], row, x[5 + i]);
}

// One block: a row per line shown, from one template row (firstTemplate for
// the block's first row when it differs). label: the group name, none for all groups.
int Block(const ModuleState& s, const GradeSheet& g, int group, int row, int firstTemplate, int furtherTemplate,
          const std::string* label, bool firstOfSection, std::vector<int>& tonsRows) {
    const ReportOptions& o = s.Options;
    struct Line {
        int line;
        std::string label;
    };
    std::vector<Line> lines{{0, label ? *label : std::string()}};
    if (o.GradeTableTonsCordsLines == 1) {
        lines.push_back({1, "Tons"});
        lines.push_back({4, "Cords"});
    }
    if (o.GradeTableCubicLine == 1) lines.push_back({2, o.CubicUnit == 0 ? "Cfvob" : "Cfvib"});
    if (o.GradeTableValueLine == 1) lines.push_back({3, "Value"});
    bool first = true;
    for (const Line& l : lines) {
        CopyRows(g.sheet, row, first ? firstTemplate : furtherTemplate, first ? firstTemplate : furtherTemplate, "S");
        ExcelSetRowHeights(row, row + (first ? (firstOfSection && g.sheet == kStandGrade ? 420 : 220) : 2), 24.0);
        if (l.line != 0 || label) Txt("A", row, l.label);
        if (l.line == 1) tonsRows.push_back(row);
        WriteSlots(g.table[l.line][group], row);
        first = false;
        ++row;
    }
    return row;
}

int Sheet(ModuleState& s, int sheet, int r) {
    const GradeSheet g = SheetOf(s, sheet);
    ExcelActivateWorksheet(static_cast<short>(sheet));
    const int firstReplaced = r > 0 ? r : r + 1;
    auto header = sheet == kStandGrade ? WriteStandGradeHeader : WriteTractGradeHeader;
    std::vector<int> tonsRows;
    int e = r;
    const bool volume = g.table[0][kAllGroups][3] > 0.0;
    if (volume) {
        const int n = GroupCount(s);
        int j = -1;
        for (int i = 0; i < n && j < 0; ++i)
            if (g.table[0][i][3] > 0.0) j = i;
        if (j < 0) return r;
        LoadGradeNames(s, FirstSpecies(s, j));
        int row = header(s, r);
        const std::string firstName = GroupName(s, j);
        row = Block(s, g, j, row, g.base + 10, g.base + 12, &firstName, true, tonsRows);
        int counter = 1;
        for (int i = j + 1; i < n; ++i) {
            if (!(g.table[0][i][3] > 0.0)) continue;
            const int templateRow = counter % 2 == 0 ? 614 : 615;
            const std::string name = GroupName(s, i);
            row = Block(s, g, i, row, templateRow, templateRow, &name, false, tonsRows);
            ++counter;
        }
        e = Block(s, g, kAllGroups, row, g.base + 21, g.base + 21, nullptr, false, tonsRows) + 2;
    }
    if (Cords(s)) {
        ReplaceCordWords(At("A", firstReplaced), At("T", e > 0 ? e : e + 1));
        // The tons line is still the tons line; only the unit words of the headings change.
        for (int row : tonsRows) Txt("A", row, "Tons");
    }
    if (!volume) {
        // A section without board feet shows the default grade names, its footer below the header.
        LoadGradeNames(s, -1);
        e = header(s, e) + 2;
    }
    CopyRows(sheet, e - 2, g.base + 30, g.base + 32, "S");
    return e + 3;
}

int Header(ModuleState& s, int sheet, int r) {
    const int base = sheet == kStandGrade ? 600 : 700;
    CopyRows(sheet, r + 1, base, base + 7, "S");
    CopyRows(sheet, r + 10, base + 8, base + 9, "S");
    WriteGradeNameCells(s, r + 11);
    ExcelSetRowHeights(r + 1, r + 221, 24.0);
    const std::string rule = s.BoardFootRuleName + ":PW is in tons";
    if (sheet == kStandGrade) {
        WriteStandIdentity(s, "B", "J", r + 3);
        Txt("B", r + 7, rule);
    } else {
        WriteRunIdentity(s, "C", "H", r + 3);
        Txt("C", r + 6, rule);
    }
    return r + 12;
}

}  // namespace

void PrepareStandGradeSheet(ModuleState&) {
    ExcelActivateWorksheet(kStandGrade);
    for (auto [a, b] : {std::pair{"A1", "S1"}, {"A2", "M6"}, {"A7", "M7"}, {"A9", "S28"}}) ExcelClearRange(a, b);
}

void PrepareTractGradeSheet(ModuleState&) {
    ExcelActivateWorksheet(kTractGrade);
    for (auto [a, b] : {std::pair{"A1", "S1"}, {"A2", "K6"}, {"A7", "K7"}, {"A9", "S28"}}) ExcelClearRange(a, b);
}

int WriteStandGradeSheet(ModuleState& s, int r) { return Sheet(s, kStandGrade, r); }
int WriteTractGradeSheet(ModuleState& s, int r) { return Sheet(s, kTractGrade, r); }
int WriteStandGradeHeader(ModuleState& s, int r) { return Header(s, kStandGrade, r); }
int WriteTractGradeHeader(ModuleState& s, int r) { return Header(s, kTractGrade, r); }

void WriteGradeNameCells(const ModuleState& s, int row) {
    static const char* const kColumns[] = {"I", "J", "K", "L", "M", "N", "O", "P", "Q", "R"};
    for (int i = 0; i < 10; ++i) Txt(kColumns[i], row, s.Names.ScratchNames[i]);
}

}  // namespace qx
