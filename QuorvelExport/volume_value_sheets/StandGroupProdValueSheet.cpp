// Worksheet 7, the stand's trees, weights, board feet and dollars by report
// group and product; its rows are shared with worksheets 8, 20 and 21.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

#include "platform/XlsxWorkbook.h"

#include <cmath>

namespace qx::vv {

namespace {

enum class ValueRow { Pulpwood, Sawtimber, Top, Total };

constexpr const char* kUnitWord = "Tons";

// The dollar columns that the value rows add to the product rows' cells.
void ValueCells(double area, double dollars, double perUnit, bool unitWritten, int row) {
    if (unitWritten) SetNumber("R", row, perUnit);
    SetText("S", row, kUnitWord);
    SetNumber("U", row, area * dollars);
    SetNumber("V", row, dollars);
}

void PulpwoodCells(const SummaryView& r, Category c, int row) {
    PulpwoodRowCells(r, c, row);
    const double w = r.total(c, Slot::weight), v = r.total(c, Slot::value);
    ValueCells(r.area(), v, v / w, w > 0.0, row);
}

void SawtimberCells(const ModuleState& s, const TopRules& rules, const SummaryView& r, Category c, int row) {
    SawtimberRowCells(s, rules, r, c, row);
    const double w = r.total(c, Slot::weight), v = r.total(c, Slot::value);
    const double unitWeight = rules.excludeTopFromUnitValue ? w : w + r.total(c, Slot::topWeight);
    const double unitValue = rules.excludeTopFromUnitValue ? v : v + r.total(c, Slot::topValue);
    ValueCells(r.area(), v, unitValue / unitWeight, unitWeight > 0.0, row);
}

void TopCells(const TopRules& rules, const SummaryView& r, int row) {
    TopRowCells(rules, r, row);
    const double w = r.total(Category::TopPw, Slot::weight), v = r.total(Category::TopPw, Slot::value);
    if (rules.excludeTopValue)
        ValueCells(r.area(), 0.0, 0.0, true, row);
    else
        ValueCells(r.area(), v, v / w, w > 0.0, row);
}

void TotalCells(const ModuleState& s, const TopRules& rules, const SummaryView& r, int row) {
    TotalRowCells(s, rules, r, true, row);
    const double topv = r.total(Category::All, Slot::topValue);
    const double mv = r.merch(MerchSlot::pulpValue) + r.merch(MerchSlot::sawValue) - (rules.excludeTopValue ? topv : 0.0);
    const double tw = rules.excludeTopValue ? r.total(Category::All, Slot::topWeight) : 0.0;
    const double weight = r.merch(MerchSlot::pulpWeight) + r.merch(MerchSlot::sawWeight) - tw;
    ValueCells(r.area(), mv, mv / weight, weight > 0.0, row);
}

// One row: the caption when first, then (unless a class or grand entry
// reaches a product row) the row from its template, label and cells.
int WriteValueRow(const ModuleState& s, const ValueSheet& sheet, ValueRow kind, Category c, const SummaryView& r,
                  int row, bool first, const std::string& caption, const std::string& label, bool isTotal) {
    static constexpr int kTemplateOffset[] = {13, 15, 17, 18};
    const TopRules rules = TopRulesOf(s.Options);
    return WriteEntryRow(sheet.sheet, row, first, caption, isTotal && kind != ValueRow::Total,
                         sheet.templateBase + kTemplateOffset[static_cast<int>(kind)], label, [&](int at) {
                             switch (kind) {
                             case ValueRow::Pulpwood: PulpwoodCells(r, c, at); break;
                             case ValueRow::Sawtimber: SawtimberCells(s, rules, r, c, at); break;
                             case ValueRow::Top: TopCells(rules, r, at); break;
                             case ValueRow::Total: TotalCells(s, rules, r, at); break;
                             }
                         });
}

}  // namespace

double Qmd(double basalArea, double treesPerAcre) {
    if (!(treesPerAcre > 0.0) || basalArea < 0.0) return std::nan("");
    return std::sqrt(basalArea / treesPerAcre / 0.0054541);
}

int WriteEntryRow(int sheet, int row, bool first, const std::string& caption, bool captionOnly, int templateRow,
                  const std::string& label, const std::function<void(int row)>& cells) {
    if (first) row = WriteSheetCaption(sheet, row, caption);
    if (captionOnly) return row;
    ExcelSetRowHeights(row, row + 100, 24.0);
    CopyTemplateRows(sheet, row, templateRow, templateRow, "V");
    SetBoldLabel(row, label);
    cells(row);
    ExcelClearRange(At("A", row + 1), At("V", row + 111));
    return row + 1;
}

int WriteValueEntry(const ModuleState& s, const ValueSheet& sheet, const SummaryView& r, int row,
                    const std::string& caption, const ProductLabels& labels, const std::string& totalLabel,
                    bool isTotal) {
    struct Block {
        ValueRow kind;
        Category category;
        const std::string* label;
    };
    const Block blocks[] = {{ValueRow::Pulpwood, Category::StdPw, &labels.pulpwood},
                            {ValueRow::Pulpwood, Category::OnlyPw, &labels.onlyPulpwood},
                            {ValueRow::Pulpwood, Category::SuperPw, &labels.superPulpwood},
                            {ValueRow::Sawtimber, Category::SmSt, &labels.small},
                            {ValueRow::Sawtimber, Category::MedSt, &labels.medium},
                            {ValueRow::Sawtimber, Category::LgSt, &labels.large},
                            {ValueRow::Top, Category::TopPw, &labels.top},
                            {ValueRow::Total, Category::Merch, &totalLabel}};
    bool first = true;
    for (const Block& b : blocks) {
        const bool present = b.kind == ValueRow::Top     ? r.total(Category::TopPw, Slot::weight) > 0.0
                             : b.kind == ValueRow::Total ? r.merch(MerchSlot::treesPerAcre) > 0.0
                                                         : r.tpa(b.category) > 0.0;
        if (!present) continue;
        row = WriteValueRow(s, sheet, b.kind, b.category, r, row, first, caption, *b.label, isTotal);
        first = false;
    }
    return row;
}

int WriteGroupProdValueBody(const ModuleState& s, const ValueSheet& sheet, const SummaryArray& records, int row) {
    const int groups = PrimaryGroupCount(s);
    auto section = [&](int g) {
        const SummaryView record = RecordOf(records, g);
        if (!record.hasData()) return;
        const std::string caption = g == kAllGroups ? "All Species Group" : PrimaryGroupName(s, g);
        const ProductLabels labels = LabelsOf(ProductNamesOf(s, FirstSpeciesOfGroup(s, g)));
        row = WriteValueEntry(s, sheet, record, row, caption, labels, "All Merchantable", false);
    };
    // The walk takes the records 0 to the group count: with the full grouping
    // that ends on the all-groups record 200; a smaller grouping ends on the
    // record after its last group, which holds nothing, so these two sheets
    // carry no all-groups section then.
    for (int g = 0; g <= groups && g <= kAllGroups; ++g) section(g);
    return row;
}

}  // namespace qx::vv

namespace qx {

void PrepareStandGroupProdValueSheet(ModuleState&) { vv::PrepareSheet(vv::kStandGroupProdValue); }

int WriteStandGroupProdValueHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kStandGroupProdValue, row);
}

int WriteStandGroupProdValueCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kStandGroupProdValue, row, caption);
}

int WriteStandGroupProdValueSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kStandGroupProdValue, [&](int row) {
        return vv::WriteGroupProdValueBody(s, {vv::kStandGroupProdValue, 400}, vv::StandGroupRecords(s), row);
    });
}

}  // namespace qx
