#include "QuorvelExport/volume_value_sheets/SheetFrame.h"

#include "platform/XlsxWorkbook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace qx::vv {

namespace {

// A stand header block: its template rows, the title written over its first
// row (none: the template's own), the three identity columns and its heights.
struct StandHeaderSpec {
    int templateFirst;
    const char* lastColumn;
    const char* title;
    const char* x;
    const char* y;
    const char* z;
    bool dbh;
};

struct TractHeaderSpec {
    int templateFirst;
    const char* lastColumn;
    const char* title;
    bool dbh;  // the dbh form copies a ninth row and is ten rows high
};

struct CaptionSpec {
    int templateFirst;
    bool dbh;           // three rows from a; the value form four rows below a
    int smallRows;      // dbh form: rows a+1.. a+smallRows at 18 points
};

const StandHeaderSpec* StandHeaderOf(int sheet) {
    static const StandHeaderSpec k7{400, "V", nullptr, "C", "G", "M", false};
    static const StandHeaderSpec k20{400, "V", "Stand Value Summary by Class, Group and Product", "C", "G", "M", false};
    static const StandHeaderSpec k22{1600, "V", "Stand Summary by Class, Group, and Product", "C", "G", "M", false};
    static const StandHeaderSpec k5{200, "T", nullptr, "C", "H", "N", true};
    static const StandHeaderSpec k18{200, "T", "Stand Summary by Class, Group, Product and Dbh", "C", "H", "N", true};
    switch (sheet) {
    case kStandGroupProdValue: return &k7;
    case kStandClassGroupProdValue: return &k20;
    case kStandClassGroupProd: return &k22;
    case kStandGroupProdDbh: return &k5;
    case kStandClassGroupProdDbh: return &k18;
    default: return nullptr;
    }
}

const TractHeaderSpec* TractHeaderOf(int sheet) {
    static const TractHeaderSpec k8{500, "V", nullptr, false};
    static const TractHeaderSpec k21{500, "V", "Tract Value Summary by Class, Group and Product", false};
    static const TractHeaderSpec k23{1700, "V", "Tract Summary by Class, Group, and Product", false};
    static const TractHeaderSpec k6{300, "P", nullptr, true};
    static const TractHeaderSpec k19{300, "P", "Tract Summary by Class, Group, Product and Dbh", true};
    switch (sheet) {
    case kTractGroupProdValue: return &k8;
    case kTractClassGroupProdValue: return &k21;
    case kTractClassGroupProd: return &k23;
    case kTractGroupProdDbh: return &k6;
    case kTractClassGroupProdDbh: return &k19;
    default: return nullptr;
    }
}

CaptionSpec CaptionOf(int sheet) {
    switch (sheet) {
    case kStandGroupProdValue:
    case kStandClassGroupProdValue: return {409, false, 0};
    case kTractGroupProdValue:
    case kTractClassGroupProdValue: return {509, false, 0};
    case kStandClassGroupProd: return {1609, false, 0};
    case kTractClassGroupProd: return {1709, false, 0};
    case kStandGroupProdDbh:
    case kStandClassGroupProdDbh: return {209, true, 13};
    case kTractGroupProdDbh:
    case kTractClassGroupProdDbh: return {309, true, 53};
    }
    throw std::invalid_argument("Worksheet " + std::to_string(sheet) + " is not a volume or value sheet.");
}

// The last column of the cord-word replacement.
const char* ReplacementColumnOf(int sheet) {
    return sheet == kTractGroupProdDbh || sheet == kStandClassGroupProdDbh || sheet == kTractClassGroupProdDbh ? "U"
                                                                                                                : "W";
}

void ReplaceUnitWords(int firstRow, const char* lastColumn, int lastRow) {
    static const char* const kWords[6][2] = {{"$/Ton", "$/Cord"},       {"Tons/Tree", "Cords/Tree"},
                                             {"Tons", "Cords"},         {"Tons/MBF", "Cords/MBF"},
                                             {"PW Tons", "PW Cords"},   {"Saw Tons", "Saw Cords"}};
    for (const auto& word : kWords) ExcelReplaceInRange(At("A", firstRow), At(lastColumn, lastRow), word[0], word[1]);
}

std::string NameAt(const std::vector<std::string>& names, int i) {
    return i >= 0 && i < static_cast<int>(names.size()) ? names[static_cast<std::size_t>(i)] : std::string();
}

int FirstSpeciesOfClass(const ModuleState& s, int cls) {
    for (int g = 0; g < 200; ++g)
        if (s.DualGroupMap[g] == cls) return g;
    return 0;
}

}  // namespace

TopRules TopRulesOf(const ReportOptions& o) {
    TopRules r;
    r.excludeTopsFromPulpwood = o.ExcludeTopFromTreeVolume != 0;
    r.excludeTopValue = o.ExcludeTopFromTotalValue != 0 || r.excludeTopsFromPulpwood;
    r.excludeTopFromTreeWeight = o.ExcludeTopFromTreeWeight != 0 || r.excludeTopsFromPulpwood;
    r.excludeTopFromUnitValue = o.ExcludeTopFromUnitValue != 0 || r.excludeTopValue;
    return r;
}

std::string BoardFootRuleItemText(int rule) {
    return rule >= 0 && rule < 4 ? kBoardFootRuleItems[rule] : std::string();
}

std::string At(const char* column, int row) {
    char text[16];
    std::snprintf(text, sizeof text, "%s%d", column, row);
    return text;
}

void SetNumber(const char* column, int row, double value) {
    if (std::isfinite(value)) ExcelSetCellValue(At(column, row), value);
}

void SetRatio(const char* column, int row, double numerator, double divisor) {
    if (divisor > 0.0) SetNumber(column, row, numerator / divisor);
}

void SetText(const char* column, int row, const std::string& text) { ExcelSetCellValue(At(column, row), text); }

void SetBoldLabel(int row, const std::string& label) {
    SetText("B", row, label);
    ExcelSetRangeBold(At("B", row), At("B", row));
}

void SetSamplingValue(const ModuleState& s, const char* column, int row) {
    if (s.MixedSamplingValues.empty())
        SetNumber(column, row, s.SamplingValue);
    else
        SetText(column, row, s.MixedSamplingValues);
}

void CopyTemplateRows(int sheet, int row, int first, int last, const char* lastColumn) {
    ExcelCopyTemplateBlock(At("A", row), At(lastColumn, row), At("A", first), At(lastColumn, last), sheet,
                           kTemplateSheet);
}

int WriteSheetHeader(const ModuleState& s, int sheet, int r) {
    const std::string rule = BoardFootRuleItemText(s.Options.BoardFootRule);
    if (const StandHeaderSpec* h = StandHeaderOf(sheet)) {
        ExcelCopyTemplateBlock(At("A", r), At(h->lastColumn, r + 7), At("A", h->templateFirst),
                               At(h->lastColumn, h->templateFirst + 7), sheet, kTemplateSheet);
        if (h->title) SetText("A", r, h->title);
        if (h->dbh) {
            ExcelSetRowHeights(r, r, 24.0);
            ExcelSetRowHeights(r + 1, r + 18, 18.0);
        } else {
            ExcelSetRowHeights(r, r + 100, 24.0);
        }
        const StandRollupGeneral& site = *s.StandRollup;
        SetText(h->x, r + 2, s.SampleWord);
        SetText(h->y, r + 2, s.StandHeader.TractName);
        SetText(h->z, r + 2, site.SiteSpeciesName);
        SetSamplingValue(s, h->x, r + 3);
        SetText(h->y, r + 3, s.StandHeader.StandName);
        SetNumber(h->z, r + 3, site.SiteBaseAge);
        SetNumber(h->x, r + 4, s.StandPlotCount);
        SetText(h->y, r + 4, s.Location);
        ExcelSetCellValue(At(h->z, r + 4), site.SiteIndex);
        SetNumber(h->x, r + 5, s.StandArea);
        SetText(h->y, r + 5, s.StandHeader.CruiseDate);
        SetNumber(h->z, r + 5, site.SiteTreeCount);
        SetText(h->x, r + 6, s.StandHeader.Cruisers);
        SetText(h->y, r + 6, rule);
        SetNumber(h->z, r + 6, site.SiteTreeAge);
        SetText(h->x, r + 7, s.HeaderLabel);
        SetNumber(h->z, r + 7, site.SiteTreeHeight);
        return r + (h->dbh ? 9 : 8);
    }
    const TractHeaderSpec* h = TractHeaderOf(sheet);
    if (!h) throw std::invalid_argument("Worksheet " + std::to_string(sheet) + " is not a volume or value sheet.");
    ExcelCopyTemplateBlock(At("A", r), At(h->lastColumn, r + 7), At("A", h->templateFirst),
                           At(h->lastColumn, h->templateFirst + 7), sheet, kTemplateSheet);
    if (h->title) SetText("A", r, h->title);
    if (h->dbh) {
        CopyTemplateRows(sheet, r + 8, 355, 355, "T");
        ExcelSetRowHeights(r, r, 24.0);
        ExcelSetRowHeights(r + 1, r + 59, 18.0);
    } else {
        ExcelSetRowHeights(r, r + 100, 24.0);
    }
    ExcelSetCellValue(At("C", r + 2), s.InitializeCount);
    SetText("H", r + 2, s.Options.ReportTitle);
    ExcelSetCellValue(At("C", r + 3), s.RunPlotTotal);
    SetText("H", r + 3, s.Options.ReportLocation);
    SetNumber("C", r + 4, s.TotalTractArea);
    SetText("H", r + 4, s.HeaderDateText);
    SetText("C", r + 5, rule);
    return r + (h->dbh ? 10 : 8);
}

int WriteSheetCaption(int sheet, int a, const std::string& caption) {
    const CaptionSpec c = CaptionOf(sheet);
    if (c.dbh) {
        ExcelCopyTemplateBlock(At("A", a), At("T", a + 2), At("A", c.templateFirst), At("T", c.templateFirst + 2), sheet,
                               kTemplateSheet);
        SetBoldLabel(a, caption);
        ExcelSetRowHeights(a, a, 24.0);
        ExcelSetRowHeights(a + 1, a + c.smallRows, 18.0);
        return a + 3;
    }
    ExcelCopyTemplateBlock(At("A", a + 1), At("V", a + 4), At("A", c.templateFirst), At("V", c.templateFirst + 3), sheet,
                           kTemplateSheet);
    SetBoldLabel(a + 1, caption);
    ExcelSetRowHeights(a + 1, a + 101, 24.0);
    return a + 5;
}

void PrepareSheet(int sheet) {
    struct Range {
        const char* first;
        const char* last;
    };
    static const Range kValue[] = {{"A1", "V1"}, {"A2", "O3"}, {"A4", "N9"}, {"A10", "V30"}};
    static const Range kTractValue[] = {{"A1", "V1"}, {"A2", "L9"}, {"A10", "V20"}};
    static const Range kDbh[] = {{"A1", "T1"}, {"A2", "P9"}, {"A10", "T80"}};
    static const Range kTractDbh[] = {{"A1", "T1"}, {"A2", "P9"}, {"A9", "T80"}};
    auto clear = [sheet](const auto& ranges) {
        ExcelActivateWorksheet(static_cast<short>(sheet));
        for (const Range& range : ranges) ExcelClearRange(range.first, range.last);
    };
    switch (sheet) {
    case kStandGroupProdValue:
    case kStandClassGroupProdValue:
    case kStandClassGroupProd: clear(kValue); break;
    case kTractGroupProdValue:
    case kTractClassGroupProdValue: clear(kTractValue); break;
    case kStandGroupProdDbh:
    case kStandClassGroupProdDbh: clear(kDbh); break;
    case kTractGroupProdDbh:
    case kTractClassGroupProdDbh: clear(kTractDbh); break;
    default: break;  // worksheet 23 keeps what the master holds
    }
}

int RunSheetPass(ModuleState& s, int sheet, const std::function<int(int row)>& body) {
    const int start = s.NextRow[sheet] + 1;
    ExcelActivateWorksheet(static_cast<short>(sheet));
    if (start != 1) ExcelInsertPageBreak(start);
    const int last = body(WriteSheetHeader(s, sheet, start));
    const int end = last + 1;
    if (s.Options.WeightUnit == 1) ReplaceUnitWords(start, ReplacementColumnOf(sheet), end);
    return end + 2;
}

const ProductNamesCodes& ProductNamesOf(const ModuleState& s, int speciesGroup) {
    const auto& rows = s.Names.GroupProductNames;
    if (speciesGroup < 0 || speciesGroup >= static_cast<int>(rows.size()))
        throw std::invalid_argument("A product-name row is outside its array.");
    return rows[static_cast<std::size_t>(speciesGroup)];
}

ProductLabels LabelsOf(const ProductNamesCodes& names) {
    const std::string& pulp = names.Names[0];
    return {pulp, "Only_" + pulp, "Super_" + pulp, names.Names[1], names.Names[2], names.Names[3], "Top_" + pulp};
}

int PrimaryGroupCount(const ModuleState& s) { return std::clamp(s.CurrentGrouping.Count[0], 0, 200); }

std::string PrimaryGroupName(const ModuleState& s, int group) { return NameAt(s.CurrentGrouping.Names[0], group); }

int FirstSpeciesOfGroup(const ModuleState& s, int group) {
    for (int g = 0; g < 200; ++g)
        if (s.PrimaryGroupMap[g] == group) return g;
    return 0;
}

int WalkClasses(ModuleState& s, const SummaryArray& groups, const SummaryArray& classes, int row,
                const std::function<int(const ClassEntry&, int row)>& write) {
    // Class membership follows the run's first document, even when a later one grouped otherwise.
    const bool haveReference = !s.ReferenceGrouping.SpeciesGroupNames.empty();
    const auto memberOf = [&](int g) {
        return haveReference ? s.ReferenceGrouping.Map[1][static_cast<std::size_t>(g)] : s.DualGroupMap[g];
    };
    const int classCount = std::clamp(s.CurrentGrouping.Count[1], 0, 200);
    int firstWithData = -1;
    auto pass = [&](int f) {
        const bool grand = f == kAllGroups;
        const int representative =
            grand ? (firstWithData < 0 ? 0 : FirstSpeciesOfClass(s, firstWithData)) : FirstSpeciesOfClass(s, f);
        CurrentClass(s) = s.DualGroupMap[representative];
        const std::string classCaption = grand ? "All Secondary groups" : NameAt(s.CurrentGrouping.Names[1], f);
        if (!grand) {
            if (firstWithData < 0 && RecordOf(classes, f).hasData()) firstWithData = f;
            for (int g = 0; g < 200; ++g) {
                if (memberOf(g) != f) continue;
                const int names = FirstSpeciesOfGroup(s, g);
                CurrentGroup(s) = s.PrimaryGroupMap[names];
                const SummaryView record = RecordOf(groups, g);
                if (!record.hasData()) continue;
                const ClassEntry entry{EntryKind::Group, g, record, PrimaryGroupName(s, g) + " ---> " + classCaption,
                                       LabelsOf(ProductNamesOf(s, names))};
                row = write(entry, row);
            }
        }
        CurrentGroup(s) = s.DualGroupMap[representative];
        const SummaryView record = RecordOf(classes, f);
        if (!record.hasData()) return;
        const std::string name = grand ? "All Species Groups" : NameAt(s.CurrentGrouping.Names[1], f);
        const ClassEntry entry{grand ? EntryKind::Grand : EntryKind::Class, f, record, name + " ---> " + classCaption,
                               LabelsOf(ProductNamesOf(s, representative))};
        row = write(entry, row);
    };
    for (int f = 0; f < classCount; ++f) pass(f);
    pass(kAllGroups);
    return row;
}

}  // namespace qx::vv
