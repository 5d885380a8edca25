#pragma once
// The three block families the volume and value sheets are built from: the
// value rows (worksheets 7, 8, 20, 21), the product rows (22, 23) and the
// dbh blocks (5, 6, 18, 19). Each entry writer calls its family's blocks in
// their fixed order, each when its condition on the record holds, the first
// one written carrying the entry's caption, and returns the next free row.
#include "QuorvelExport/volume_value_sheets/SheetFrame.h"

namespace qx::vv {

// The quadratic mean diameter, inches (0.0054541 is the basal area of a one-inch tree).
double Qmd(double basalArea, double treesPerAcre);

// A row of the value and product sheets: the caption first when first; then,
// unless captionOnly, 24-point heights on the next 101 rows, the template
// row, the bold label in B, the cells, and 111 cleared rows below it.
// Returns the next free row.
int WriteEntryRow(int sheet, int row, bool first, const std::string& caption, bool captionOnly, int templateRow,
                  const std::string& label, const std::function<void(int row)>& cells);

// The cells C to P that the value rows share with the product rows: trees,
// weights, board feet, per-acre and per-tree values and the QMD of a
// pulpwood, sawtimber, tops or total row (the merchantable or the all-trees one).
void PulpwoodRowCells(const SummaryView& r, Category c, int row);
void SawtimberRowCells(const ModuleState& s, const TopRules& rules, const SummaryView& r, Category c, int row);
void TopRowCells(const TopRules& rules, const SummaryView& r, int row);
void TotalRowCells(const ModuleState& s, const TopRules& rules, const SummaryView& r, bool merchantable, int row);

// ---- value rows ----
// Template rows from templateBase: +13 pulpwood, +15 sawtimber, +17 tops, +18 total.
struct ValueSheet {
    int sheet;
    int templateBase;
};
// totalLabel: "All Merchantable", or the group, class or grand total's label.
// In a class or grand entry (isTotal) only the total row is written under the caption.
int WriteValueEntry(const ModuleState& s, const ValueSheet& sheet, const SummaryView& record, int row,
                    const std::string& caption, const ProductLabels& labels, const std::string& totalLabel,
                    bool isTotal);

// The body of worksheets 7 and 8: the primary groups in index order; with the
// full grouping the last is the all-groups section of record 200 ("All Species
// Group"), a grouping of fewer groups has none.
int WriteGroupProdValueBody(const ModuleState& s, const ValueSheet& sheet, const SummaryArray& records, int row);

// The body of worksheets 20 and 21: the class passes with the value rows.
int WriteClassGroupProdValueBody(ModuleState& s, const ValueSheet& sheet, const SummaryArray& groups,
                                 const SummaryArray& classes, int row);

// ---- product rows ----
// Template rows from templateBase: +13 pulpwood, +15 sawtimber and the
// reproduction, submerchantable and cull rows, +17 tops, +18 the two totals.
// level: "Group", "Class" or "Grand".
int WriteProductEntry(const ModuleState& s, const ValueSheet& sheet, const SummaryView& record, int row,
                      const std::string& caption, const ProductLabels& labels, const std::string& level,
                      bool isTotal);

// The body of worksheets 22 and 23: the class passes with the product rows.
int WriteClassGroupProdBody(ModuleState& s, const ValueSheet& sheet, const SummaryArray& groups,
                            const SummaryArray& classes, int row);

// ---- dbh blocks ----
// The template rows of one dbh sheet (each heads entry names the first of two rows).
struct DbhSheet {
    int sheet;
    // subFirst: the first submerchantable line when no reproduction line precedes it
    int reproHeads, reproRow, subFirst, subFurther, subTotal;
    int cullHeads, cullFirst, cullFurther, cullTotal;
    int pulpHeads, pulpFirst, pulpFurther, pulpTotal;
    int sawHeads, sawFirst, sawFurther, sawTotal;
    int totalRow;
    bool classSheet;  // merchantable and all-trees totals; a class or grand entry shows only them
    int reproBlockGap;  // rows from the reproduction block's last row to the next block
    bool cullJoinsNext;  // a cull block that is not first is followed directly by the next block
};
extern const DbhSheet kStandDbhSheet, kTractDbhSheet, kStandClassDbhSheet, kTractClassDbhSheet;

// Writes one entry's dbh blocks. isTotal: a class or grand entry; grandTotals:
// the all-groups pass of worksheets 5 and 6 (column heads above the grand total);
// level: "Group", "Class" or "Grand".
int WriteDbhEntry(const ModuleState& s, const DbhSheet& sheet, const SummaryView& record, int row,
                  const std::string& caption, const ProductLabels& labels, const std::string& level, bool isTotal,
                  bool grandTotals);

// The body of worksheets 5 and 6: the primary groups in index order, then
// the all-groups table "All Species Groups" with its grand total.
int WriteGroupProdDbhBody(ModuleState& s, const DbhSheet& sheet, const SummaryArray& records, int row);
// The body of worksheets 18 and 19: the class passes with the dbh blocks.
int WriteClassGroupProdDbhBody(ModuleState& s, const DbhSheet& sheet, const SummaryArray& groups,
                               const SummaryArray& classes, int row);

}  // namespace qx::vv
