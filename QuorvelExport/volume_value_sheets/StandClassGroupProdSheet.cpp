// Worksheet 22, the stand's trees, weights and board feet by class of the
// dual grouping, species group and tree category; its rows are shared with
// worksheet 23.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

namespace qx::vv {

namespace {

enum class ProductRow { Small, Pulpwood, Sawtimber, Top, Total };

void SmallCells(const SummaryView& r, Category c, int row) {
    const double tpa = r.tpa(c), ba = r.total(c, Slot::basalArea);
    SetNumber("C", row, r.area() * tpa);
    if (c != Category::Repro) SetNumber("H", row, ba);
    SetNumber("I", row, tpa);
    if (c != Category::Repro) SetNumber("P", row, Qmd(ba, tpa));
}

}  // namespace

void PulpwoodRowCells(const SummaryView& r, Category c, int row) {
    const double a = r.area(), tpa = r.tpa(c), ba = r.total(c, Slot::basalArea), w = r.total(c, Slot::weight);
    SetNumber("C", row, a * tpa);
    SetNumber("D", row, a * w);
    SetNumber("H", row, ba);
    SetNumber("I", row, tpa);
    SetNumber("J", row, w);
    SetRatio("N", row, w, tpa);
    SetNumber("P", row, Qmd(ba, tpa));
}

namespace {

// The figures of a sawtimber or total row: trees and basal area per acre, the
// pulpwood weight shown (its stand total given apart), the sawtimber weight,
// the board feet and the weight a tree carries.
struct WeightRow {
    double tpa, ba, pulpTotal, pulp, saw, boardFeet, treeWeight;
};

void WriteWeightRow(const ModuleState& s, const SummaryView& r, const WeightRow& f, int row) {
    const double a = r.area();
    SetNumber("C", row, a * f.tpa);
    SetNumber("D", row, f.pulpTotal);
    SetNumber("E", row, a * f.saw);
    SetNumber("F", row, s.BoardFootFactor * a * f.boardFeet);
    SetNumber("H", row, f.ba);
    SetNumber("I", row, f.tpa);
    SetNumber("J", row, f.pulp);
    SetNumber("K", row, f.saw);
    SetNumber("L", row, f.boardFeet);
    SetRatio("N", row, f.treeWeight, f.tpa);
    SetRatio("O", row, f.boardFeet, f.tpa);
    SetNumber("P", row, Qmd(f.ba, f.tpa));
}

}  // namespace

void SawtimberRowCells(const ModuleState& s, const TopRules& rules, const SummaryView& r, Category c, int row) {
    const double w = r.total(c, Slot::weight), topw = r.total(c, Slot::topWeight);
    const double shownTop = rules.excludeTopsFromPulpwood ? 0.0 : topw;
    WriteWeightRow(s, r,
                   {r.tpa(c), r.total(c, Slot::basalArea), r.area() * shownTop, shownTop, w,
                    r.total(c, Slot::boardFeet), rules.excludeTopFromTreeWeight ? w : topw + w},
                   row);
}

void TopRowCells(const TopRules& rules, const SummaryView& r, int row) {
    const double a = r.area(), w = r.total(Category::TopPw, Slot::weight);
    const double sawTrees = r.tpa(Category::MedSt) + r.tpa(Category::SmSt) + r.tpa(Category::LgSt);
    if (rules.excludeTopsFromPulpwood) {
        for (const char* column : {"D", "J", "N"}) SetNumber(column, row, 0.0);
        return;
    }
    SetNumber("D", row, a * w);
    SetNumber("J", row, w);
    SetRatio("N", row, w, sawTrees);
}

// The merchantable and all-trees totals: weights and board feet alike, trees,
// basal area and the divisors from the row's own category.
void TotalRowCells(const ModuleState& s, const TopRules& rules, const SummaryView& r, bool merchantable, int row) {
    const double a = r.area();
    const double pulp = r.merch(MerchSlot::pulpWeight), saw = r.merch(MerchSlot::sawWeight);
    const double topw = r.total(Category::All, Slot::topWeight);
    const double pw = rules.excludeTopsFromPulpwood ? pulp - topw : pulp;
    WriteWeightRow(s, r,
                   {merchantable ? r.merch(MerchSlot::treesPerAcre) : r.tpa(Category::All),
                    merchantable ? r.merch(MerchSlot::basalArea) : r.total(Category::All, Slot::basalArea),
                    rules.excludeTopsFromPulpwood ? a * pulp - a * topw : a * pulp, pw, saw,
                    r.total(Category::All, Slot::boardFeet), pw + saw},
                   row);
}

int WriteProductEntry(const ModuleState& s, const ValueSheet& sheet, const SummaryView& r, int row,
                      const std::string& caption, const ProductLabels& labels, const std::string& level,
                      bool isTotal) {
    struct Block {
        ProductRow kind;
        Category category;
        std::string label;
    };
    const Block blocks[] = {{ProductRow::Small, Category::Repro, "Reproduction"},
                            {ProductRow::Small, Category::SubMerch, "Submerchantable"},
                            {ProductRow::Small, Category::Cull, "Cull"},
                            {ProductRow::Pulpwood, Category::StdPw, labels.pulpwood},
                            {ProductRow::Pulpwood, Category::OnlyPw, labels.onlyPulpwood},
                            {ProductRow::Pulpwood, Category::SuperPw, labels.superPulpwood},
                            {ProductRow::Sawtimber, Category::SmSt, labels.small},
                            {ProductRow::Sawtimber, Category::MedSt, labels.medium},
                            {ProductRow::Sawtimber, Category::LgSt, labels.large},
                            {ProductRow::Top, Category::TopPw, labels.top},
                            {ProductRow::Total, Category::Merch, level + " Merch Total"},
                            {ProductRow::Total, Category::All, level + " All Total"}};
    const TopRules rules = TopRulesOf(s.Options);
    bool first = true;
    for (const Block& b : blocks) {
        const bool present = b.kind == ProductRow::Top ? r.total(Category::TopPw, Slot::weight) > 0.0
                             : b.category == Category::Merch ? r.merch(MerchSlot::treesPerAcre) > 0.0
                                                             : r.tpa(b.category) > 0.0;
        if (!present) continue;
        static constexpr int kTemplateOffset[] = {15, 13, 15, 17, 18};
        const bool captionOnly = isTotal && b.kind != ProductRow::Total;
        row = WriteEntryRow(sheet.sheet, row, first, caption, captionOnly,
                            sheet.templateBase + kTemplateOffset[static_cast<int>(b.kind)], b.label, [&](int at) {
                                switch (b.kind) {
                                case ProductRow::Small: SmallCells(r, b.category, at); break;
                                case ProductRow::Pulpwood: PulpwoodRowCells(r, b.category, at); break;
                                case ProductRow::Sawtimber: SawtimberRowCells(s, rules, r, b.category, at); break;
                                case ProductRow::Top: TopRowCells(rules, r, at); break;
                                case ProductRow::Total:
                                    TotalRowCells(s, rules, r, b.category == Category::Merch, at);
                                    break;
                                }
                            });
        first = false;
    }
    return row;
}

int WriteClassGroupProdBody(ModuleState& s, const ValueSheet& sheet, const SummaryArray& groups,
                            const SummaryArray& classes, int row) {
    return WalkClasses(s, groups, classes, row, [&](const ClassEntry& e, int at) {
        static const char* const kLevels[] = {"Group", "Class", "Grand"};
        return WriteProductEntry(s, sheet, e.record, at, e.caption, e.labels, kLevels[static_cast<int>(e.kind)],
                                 e.kind != EntryKind::Group);
    });
}

}  // namespace qx::vv

namespace qx {

void PrepareStandClassGroupProdSheet(ModuleState&) { vv::PrepareSheet(vv::kStandClassGroupProd); }

int WriteStandClassGroupProdHeader(ModuleState& s, int row) {
    return vv::WriteSheetHeader(s, vv::kStandClassGroupProd, row);
}

int WriteStandClassGroupProdCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kStandClassGroupProd, row, caption);
}

int WriteStandClassGroupProdSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kStandClassGroupProd, [&](int row) {
        return vv::WriteClassGroupProdBody(s, {vv::kStandClassGroupProd, 1600}, vv::StandGroupRecords(s),
                                           vv::StandClassRecords(s), row);
    });
}

}  // namespace qx
