// Worksheets 13 (stand statistics) and 14 (tract statistics): a header and
// one block of statistics lines per reporting group, then "All Groups".
#include "QuorvelExport/Statistics.h"
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/list_stat_sheets/SheetCells.h"
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"
#include "platform/XlsxWorkbook.h"

#include <cstdio>

namespace qx {

namespace {

using namespace ls;

constexpr int kStandStats = 13;
constexpr int kTractStats = 14;

bool HasTrees(const StandTractInventorySummaryGeneral& r, int g) {
    return r.Means[g][0][0] > 0.0 || r.Means[g][15][0] > 0.0;
}

// The Student t of the header, "n/a" when there are not two plots to have one.
void WriteT(ModuleState& s, int row, double plots) {
    if (plots - 1.0 < 1.0) {
        Txt("G", row, "n/a");
        return;
    }
    Num("G", row, StudentTQuantile(plots - 1.0, 1.0 - s.Options.ConfidencePercent / 100.0));
}

std::string Percent(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%0.1lf%c", value, '%');
    return text;
}

int Sheet(ModuleState& s, int sheet, StandTractInventorySummaryGeneral& record, int r) {
    const bool stand = sheet == kStandStats;
    ExcelActivateWorksheet(static_cast<short>(sheet));
    r = stand ? WriteStandStatsHeader(s, r) : WriteTractStatsHeader(s, r);
    if (!HasTrees(record, kAllGroups)) return r;
    const int n = GroupCount(s);
    int first = -1;
    for (int g = 0; g < n && first < 0; ++g)
        if (HasTrees(record, g)) first = g;
    if (first < 0) return r;
    auto block = stand ? WriteStandStatsGroupBlock : WriteTractStatsGroupBlock;
    for (int g = first; g < n; ++g)
        if (HasTrees(record, g)) r = block(s, GroupName(s, g), g, r, FirstSpecies(s, g));
    return block(s, "All Groups", kAllGroups, r, FirstSpecies(s, first));
}

int GroupBlock(ModuleState& s, int sheet, StandTractInventorySummaryGeneral& record, const std::string& name, int g,
               int r, int k) {
    const bool stand = sheet == kStandStats;
    CopyRows(sheet, r + 1, stand ? 921 : 1021, stand ? 923 : 1023, stand ? "J" : "I");
    Txt("B", r + 1, name);
    Txt("C", r + 1, Percent(s.Options.ConfidencePercent));
    if (stand)
        Txt("J", r + 3, Percent(s.Options.MaximumErrorPercent));
    else
        ExcelSetRowHeights(r + 2, r + 2, 18.0);
    const ProductNamesCodes& names = vv::ProductNamesOf(s, k);
    const int unit = s.Options.StatisticsTargetUnit;
    struct Line {
        int line;
        std::string label;
    };
    std::vector<Line> lines;
    if (record.Means[g][0][0] > 0.0 && unit == 0) lines.push_back({0, "Reproduction"});
    if (record.Means[g][1][0] > 0.0 && (unit == 0 || unit == 1)) lines.push_back({1, "Submerchantable"});
    lines.push_back({11, "Standing " + names.Names[0]});
    lines.push_back({14, stand ? "All " + names.Names[0] : names.Names[0]});
    lines.push_back({5, names.Names[1]});
    lines.push_back({6, names.Names[2]});
    lines.push_back({7, names.Names[3]});
    lines.push_back({12, "All St"});
    lines.push_back({8, "Cull"});
    lines.push_back({13, "All St + Pw"});
    lines.push_back({15, "Cl + Sm + Pw + St"});
    const int n = static_cast<int>(record.SampleUnitCount);
    int row = r + 4;
    for (const Line& l : lines) {
        ComputeSamplingStatistics(record, g, l.line, n, s.Options);
        if (!(record.LineMean > 0.0)) continue;
        const bool total = l.line == 13 || l.line == 15;
        const int templateRow = stand ? (total ? 917 : 924) : (total ? 1028 : 1024);
        CopyRows(sheet, row, templateRow, templateRow, stand ? "J" : "I");
        WriteStatisticsRow(record, row, l.label, stand ? 0 : 1);
        ++row;
    }
    if (stand) ExcelSetRowHeights(r + 1, row + 1, 18.0);
    return row;
}

}  // namespace

void PrepareStandStatsSheet(ModuleState&) {
    ExcelActivateWorksheet(kStandStats);
    for (auto [a, b] : {std::pair{"A1", "J1"}, {"A2", "I5"}, {"A6", "H6"}, {"A7", "G7"}, {"A10", "J60"}})
        ExcelClearRange(a, b);
}

void PrepareTractStatsSheet(ModuleState&) {
    ExcelActivateWorksheet(kTractStats);
    for (auto [a, b] : {std::pair{"A1", "J1"}, {"A2", "I4"}, {"A5", "H5"}, {"A6", "G6"}, {"A7", "J60"}})
        ExcelClearRange(a, b);
}

int WriteStandStatsSheet(ModuleState& s, int r) { return Sheet(s, kStandStats, *s.StandInventorySummary, r); }
int WriteTractStatsSheet(ModuleState& s, int r) { return Sheet(s, kTractStats, *s.TractInventorySummary, r); }

int WriteStandStatsHeader(ModuleState& s, int r) {
    CopyBlocks(kStandStats, r, {{1, 900, 900, "J"}, {2, 901, 904, "I"}, {6, 905, 905, "H"}, {7, 906, 906, "G"}});
    ExcelSetRowHeights(r + 1, r + 1, 24.0);
    ExcelSetRowHeights(r + 2, r + 8, 18.0);
    WriteStandIdentity(s, "C", "G", r + 3);
    Txt("C", r + 7, s.StatisticsTargetName);
    WriteT(s, r + 7, static_cast<int>(s.StandPlotCount));
    return r + 8;
}

int WriteTractStatsHeader(ModuleState& s, int r) {
    CopyBlocks(kTractStats, r,
               {{1, 1000, 1000, "J"}, {2, 1001, 1003, "I"}, {5, 1004, 1005, "H"}, {6, 1005, 1005, "G"}});
    ExcelSetRowHeights(r + 2, r + 8, 18.0);
    WriteRunIdentity(s, "C", "G", r + 3);
    Txt("C", r + 6, s.StatisticsTargetName);
    WriteT(s, r + 6, s.RunPlotTotal);
    return r + 8;
}

int WriteStandStatsGroupBlock(ModuleState& s, const std::string& name, int g, int r, int k) {
    return GroupBlock(s, kStandStats, *s.StandInventorySummary, name, g, r, k);
}

int WriteTractStatsGroupBlock(ModuleState& s, const std::string& name, int g, int r, int k) {
    return GroupBlock(s, kTractStats, *s.TractInventorySummary, name, g, r, k);
}

}  // namespace qx
