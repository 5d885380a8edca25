// Worksheet 5, the stand table by report group, tree category and dbh class;
// its blocks are shared with worksheets 6, 18 and 19.
#include "QuorvelExport/volume_value_sheets/Blocks.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"

#include "platform/XlsxWorkbook.h"

#include <cstdio>

namespace qx::vv {

const DbhSheet kStandDbhSheet{kStandGroupProdDbh, 212, 214, 215, 217, 220, 212, 215, 217, 220, 221, 223, 224, 230,
                              231, 233, 234, 239, 258, false, 2, true};
const DbhSheet kTractDbhSheet{kTractGroupProdDbh, 212, 214, 217, 217, 220, 212, 215, 217, 220, 312, 314, 315, 321,
                              322, 324, 325, 330, 349, false, 2, true};
const DbhSheet kStandClassDbhSheet{kStandClassGroupProdDbh, 212, 214, 215, 217, 220, 221, 223, 224, 230, 221, 223,
                                   224, 230, 231, 233, 234, 239, 258, true, 1, false};
const DbhSheet kTractClassDbhSheet{kTractClassGroupProdDbh, 212, 214, 217, 217, 220, 312, 314, 315, 321, 312, 314,
                                   315, 321, 322, 324, 325, 330, 349, true, 2, false};

namespace {

enum class CellSet { Small, Pulpwood, Sawtimber };

// The values of one line: a dbh class of a category, or its totals.
struct LineValues {
    const SummaryView& record;
    Category category;
    int dbhClass;  // below 0: the category's totals
    double operator()(Slot s) const {
        return dbhClass < 0 ? record.total(category, s) : record.dbh(category, s, dbhClass);
    }
};

void WriteCells(const ModuleState& s, CellSet set, const LineValues& v, int row) {
    const double a = v.record.area(), tpa = v(Slot::treesPerAcre);
    SetNumber("D", row, a * tpa);
    SetNumber("I", row, v(Slot::basalArea));
    SetNumber("J", row, tpa);
    SetNumber("T", row, v(Slot::merchHeight));
    if (set == CellSet::Small) return;
    const double w = v(Slot::weight);
    SetNumber("S", row, v(Slot::pulpHeight));
    if (set == CellSet::Pulpwood) {
        SetNumber("E", row, a * w);
        SetNumber("K", row, w);
        SetRatio("O", row, w, tpa);
        return;
    }
    const TopRules rules = TopRulesOf(s.Options);
    const double topw = v(Slot::topWeight), bf = v(Slot::boardFeet);
    SetNumber("E", row, rules.excludeTopsFromPulpwood ? 0.0 : a * topw);
    SetNumber("F", row, a * w);
    SetNumber("G", row, s.BoardFootFactor * a * bf);
    SetNumber("K", row, rules.excludeTopsFromPulpwood ? 0.0 : topw);
    SetNumber("L", row, w);
    SetNumber("M", row, bf);
    SetRatio("O", row, rules.excludeTopFromTreeWeight ? w : w + topw, tpa);
    SetRatio("P", row, bf, tpa);
    SetNumber("R", row, v(Slot::sawHeight));
}

// The group, merchantable or all-trees total line: trees and basal area of
// its own category, weights, board feet and heights of all trees.
void WriteTotalCells(const ModuleState& s, const SummaryView& r, bool merchantable, int row) {
    const TopRules rules = TopRulesOf(s.Options);
    const double a = r.area();
    const double tpa = merchantable ? r.merch(MerchSlot::treesPerAcre) : r.tpa(Category::All);
    const double ba = merchantable ? r.merch(MerchSlot::basalArea) : r.total(Category::All, Slot::basalArea);
    const double pulp = r.merch(MerchSlot::pulpWeight), saw = r.merch(MerchSlot::sawWeight);
    const double topw = r.total(Category::All, Slot::topWeight), bf = r.total(Category::All, Slot::boardFeet);
    const double w = r.total(Category::All, Slot::weight);
    SetNumber("D", row, a * tpa);
    SetNumber("E", row, rules.excludeTopsFromPulpwood ? a * pulp - a * topw : a * pulp);
    SetNumber("F", row, a * saw);
    SetNumber("G", row, s.BoardFootFactor * a * bf);
    SetNumber("I", row, ba);
    SetNumber("J", row, tpa);
    SetNumber("K", row, rules.excludeTopsFromPulpwood ? pulp - topw : pulp);
    SetNumber("L", row, saw);
    SetNumber("M", row, bf);
    // All trees' weight already holds the tops: they come off when the option leaves them out.
    SetRatio("O", row, rules.excludeTopFromTreeWeight ? w - topw : w, tpa);
    SetRatio("P", row, bf, tpa);
    SetNumber("R", row, r.total(Category::All, Slot::sawHeight));
    SetNumber("S", row, r.total(Category::All, Slot::pulpHeight));
    SetNumber("T", row, r.total(Category::All, Slot::merchHeight));
}

struct Writer {
    const ModuleState& s;
    const DbhSheet& sheet;
    const SummaryView& r;

    void Copy(int row, int templateRow, bool twoRows = false) const {
        if (twoRows)
            ExcelCopyTemplateBlock(At("A", row), At("T", row), At("A", templateRow), At("T", templateRow + 1),
                                   sheet.sheet, kTemplateSheet);
        else
            CopyTemplateRows(sheet.sheet, row, templateRow, templateRow, "T");
    }
    // The dbh lines 1..99 that hold trees; returns the row after them.
    int Lines(Category c, CellSet set, int x, int firstTemplate, int furtherTemplate, const std::string& label) const {
        bool first = true;
        for (int d = 1; d <= 99; ++d) {
            if (!(r.dbh(c, Slot::treesPerAcre, d) > 0.0)) continue;
            Copy(x, first ? firstTemplate : furtherTemplate);
            SetBoldLabel(x, first ? label : std::string());
            char dbh[16];
            std::snprintf(dbh, sizeof dbh, d == 99 ? "%d+" : "%d", d);
            SetText("C", x, dbh);
            WriteCells(s, set, LineValues{r, c, d}, x);
            first = false;
            ++x;
        }
        return x;
    }
    // A category block: heads, lines, total line; returns its total line.
    int CategoryBlock(Category c, CellSet set, int x, int heads, int firstTemplate, int furtherTemplate,
                 int totalTemplate, const std::string& label, const std::string& totalLabel) const {
        Copy(x, heads, true);
        x = Lines(c, set, x + 2, firstTemplate, furtherTemplate, label);
        Copy(x, totalTemplate);
        if (!totalLabel.empty()) SetText("B", x, totalLabel);
        WriteCells(s, set, LineValues{r, c, -1}, x);
        return x;
    }
    static int Clear(int x) {
        ExcelClearRange(At("A", x + 1), At("T", x + 111));
        return x;
    }
    int ReproSubmerch(int x) const {
        Copy(x, sheet.reproHeads, true);
        x += 2;
        const double repro = r.tpa(Category::Repro);
        if (repro > 0.0) {
            Copy(x, sheet.reproRow);
            SetNumber("D", x, r.area() * repro);
            SetNumber("J", x, repro);
            ++x;
        }
        if (r.tpa(Category::SubMerch) > 0.0) {
            x = Lines(Category::SubMerch, CellSet::Small, x, repro > 0.0 ? sheet.subFurther : sheet.subFirst,
                      sheet.subFurther, "Submerch");
            Copy(x, sheet.subTotal);
            WriteCells(s, CellSet::Small, LineValues{r, Category::SubMerch, -1}, x);
        }
        return Clear(x) + sheet.reproBlockGap;
    }
    int Total(int x, bool heads, bool merchantable, const std::string& label) const {
        if (heads) {
            Copy(x, sheet.sawHeads, true);
            x += 2;
        }
        Copy(x, sheet.totalRow);
        SetText("B", x, label);
        WriteTotalCells(s, r, merchantable, x);
        return Clear(x) + 2;
    }
};

}  // namespace

int WriteDbhEntry(const ModuleState& s, const DbhSheet& sheet, const SummaryView& r, int row,
                  const std::string& caption, const ProductLabels& labels, const std::string& level, bool isTotal,
                  bool grandTotals) {
    const Writer w{s, sheet, r};
    bool first = true;
    // The block frame: the caption when first, the 18-point rows, then the block.
    auto block = [&](bool categoryBlock, const auto& body) {
        int h = 1;
        if (first) {
            row = WriteSheetCaption(sheet.sheet, row, caption);
            h = 2;
        }
        first = false;
        if (sheet.classSheet && isTotal && categoryBlock) return;
        ExcelSetRowHeights(row, row + h + 50, 18.0);
        row = body(row, h);
    };
    if (r.tpa(Category::Repro) > 0.0 || r.tpa(Category::SubMerch) > 0.0)
        block(true, [&](int x, int) { return w.ReproSubmerch(x); });
    if (r.tpa(Category::Cull) > 0.0)
        block(true, [&](int x, int h) {
            const int total = Writer::Clear(w.CategoryBlock(Category::Cull, CellSet::Small, x, sheet.cullHeads,
                                                       sheet.cullFirst, sheet.cullFurther, sheet.cullTotal, "Cull",
                                                       "Cull Total"));
            return total + (sheet.cullJoinsNext ? h : 2);
        });
    struct Product {
        Category category;
        CellSet set;
        const std::string* label;
    };
    const Product products[] = {{Category::StdPw, CellSet::Pulpwood, &labels.pulpwood},
                                {Category::OnlyPw, CellSet::Pulpwood, &labels.onlyPulpwood},
                                {Category::SuperPw, CellSet::Pulpwood, &labels.superPulpwood},
                                {Category::SmSt, CellSet::Sawtimber, &labels.small},
                                {Category::MedSt, CellSet::Sawtimber, &labels.medium},
                                {Category::LgSt, CellSet::Sawtimber, &labels.large}};
    for (const Product& p : products) {
        if (!(r.tpa(p.category) > 0.0)) continue;
        const bool pulp = p.set == CellSet::Pulpwood;
        block(true, [&](int x, int) {
            return Writer::Clear(w.CategoryBlock(p.category, p.set, x, pulp ? sheet.pulpHeads : sheet.sawHeads,
                                            pulp ? sheet.pulpFirst : sheet.sawFirst,
                                            pulp ? sheet.pulpFurther : sheet.sawFurther,
                                            pulp ? sheet.pulpTotal : sheet.sawTotal, *p.label, *p.label + " Total")) +
                   2;
        });
    }
    if (!sheet.classSheet) {
        if (r.tpa(Category::All) > 0.0)
            block(false, [&](int x, int) { return w.Total(x, grandTotals, false, level + " Total"); });
        return row;
    }
    if (r.merch(MerchSlot::treesPerAcre) > 0.0)
        block(false, [&](int x, int) { return w.Total(x, true, true, "Merch " + level + " Total"); });
    if (r.tpa(Category::All) > 0.0)
        block(false, [&](int x, int) { return w.Total(x, false, false, "All " + level + " Total"); });
    return row;
}

// The body of worksheets 5 and 6: the primary groups, then all groups.
int WriteGroupProdDbhBody(ModuleState& s, const DbhSheet& sheet, const SummaryArray& records, int row) {
    const int groups = PrimaryGroupCount(s);
    int firstWritten = -1;
    auto pass = [&](int c) {
        const bool all = c == kAllGroups;
        // The all-groups table takes the product names of the first group written.
        const int names = all ? (firstWritten < 0 ? 0 : FirstSpeciesOfGroup(s, firstWritten)) : FirstSpeciesOfGroup(s, c);
        CurrentGroup(s) = s.PrimaryGroupMap[names];
        const SummaryView record = RecordOf(records, c);
        if (!record.hasData()) return;
        if (firstWritten < 0) firstWritten = c;
        row = WriteDbhEntry(s, sheet, record, row, all ? "All Species Groups" : PrimaryGroupName(s, c),
                            LabelsOf(ProductNamesOf(s, names)), all ? "Grand" : "Group", false, all);
    };
    for (int c = 0; c < groups && c < kAllGroups; ++c) pass(c);
    pass(kAllGroups);
    return row;
}

}  // namespace qx::vv

namespace qx {

void PrepareStandGroupProdDbhSheet(ModuleState&) { vv::PrepareSheet(vv::kStandGroupProdDbh); }

int WriteStandGroupProdDbhHeader(ModuleState& s, int row) { return vv::WriteSheetHeader(s, vv::kStandGroupProdDbh, row); }

int WriteStandGroupProdDbhCaption(int row, const std::string& caption) {
    return vv::WriteSheetCaption(vv::kStandGroupProdDbh, row, caption);
}

int WriteStandGroupProdDbhSheet(ModuleState& s) {
    return vv::RunSheetPass(s, vv::kStandGroupProdDbh, [&](int row) {
        return vv::WriteGroupProdDbhBody(s, vv::kStandDbhSheet, vv::StandGroupRecords(s), row);
    });
}

}  // namespace qx
