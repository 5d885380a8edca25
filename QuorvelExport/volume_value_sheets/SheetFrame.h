#pragma once
// What the ten volume and value sheets share: their worksheet numbers, the
// cell addresses, the template copies, the header blocks, the captions, the
// preparations, the sheet pass with its page break and row cursor, the
// walks over the reporting groups and the dual grouping's classes, the
// product labels and the ton-to-cord word replacement.
#include "QuorvelExport/ModuleState.h"
#include "QuorvelExport/volume_value_sheets/SummaryAccess.h"
#include "platform/XlsxNumberText.h"

#include <concepts>
#include <functional>
#include <string>

namespace qx::vv {

constexpr int kTemplateSheet = 26;

enum Worksheet : int {
    kStandGroupProdDbh = 5,
    kTractGroupProdDbh = 6,
    kStandGroupProdValue = 7,
    kTractGroupProdValue = 8,
    kStandClassGroupProdDbh = 18,
    kTractClassGroupProdDbh = 19,
    kStandClassGroupProdValue = 20,
    kTractClassGroupProdValue = 21,
    kStandClassGroupProd = 22,
    kTractClassGroupProd = 23,
};

// The pulpwood tops rules, with the options that one of them forces.
struct TopRules {
    bool excludeTopsFromPulpwood = false;
    bool excludeTopValue = false;
    bool excludeTopFromTreeWeight = true;
    bool excludeTopFromUnitValue = true;
};
TopRules TopRulesOf(const ReportOptions& o);

// The name of the board-foot rule as the options list shows it.
std::string BoardFootRuleItemText(int rule);

// "C12" from "C" and 12.
std::string At(const char* column, int row);
// Writes a double only when it is finite, so a cell never shows Inf or NaN.
void SetNumber(const char* column, int row, double value);
// A single-precision value, written as the number its shortest text gives.
template <std::same_as<float> F>
void SetNumber(const char* column, int row, F value) { SetNumber(column, row, xlsx::DecimalOfFloat(value)); }
// A ratio whose divisor is not positive leaves the cell as the template holds it.
void SetRatio(const char* column, int row, double numerator, double divisor);
void SetText(const char* column, int row, const std::string& text);
void SetBoldLabel(int row, const std::string& label);
// The stand's plot size or basal-area factor: a number, or as text each
// size (factor) when the stand mixes several, so no one of them stands for all.
void SetSamplingValue(const ModuleState& s, const char* column, int row);
// Copies template rows first..last (columns A to lastColumn) of worksheet 26
// onto the one destination row, so only that row takes a template height.
void CopyTemplateRows(int sheet, int row, int first, int last, const char* lastColumn);

// The header block of a sheet; returns the first row below it.
int WriteSheetHeader(const ModuleState& s, int sheet, int r);
// The caption block of a sheet with its text; returns the row of the block under it.
int WriteSheetCaption(int sheet, int a, const std::string& caption);
// Clears the sheet's fixed ranges at the run's start (nothing for worksheet 23).
void PrepareSheet(int sheet);

// The sheet pass: the start row below the cursor, the page break above
// every pass but the sheet's first, the header, the body (given the first
// body row, returning the last row that a block returned), the cord words
// when the weight unit is Cords, and the new cursor.
int RunSheetPass(ModuleState& s, int sheet, const std::function<int(int row)>& body);

// Product class names 1 to 4 of a species group (row 0..200).
const ProductNamesCodes& ProductNamesOf(const ModuleState& s, int speciesGroup);
struct ProductLabels {
    std::string pulpwood, onlyPulpwood, superPulpwood, small, medium, large, top;
};
ProductLabels LabelsOf(const ProductNamesCodes& names);

// The primary grouping: the number of groups, a group's name, the first
// species group of a group (0 when none).
int PrimaryGroupCount(const ModuleState& s);
std::string PrimaryGroupName(const ModuleState& s, int group);
int FirstSpeciesOfGroup(const ModuleState& s, int group);

// The class passes of the dual grouping, shared by the six class sheets.
enum class EntryKind { Group, Class, Grand };
struct ClassEntry {
    EntryKind kind;
    int recordIndex;            // species group, class, or 200
    SummaryView record;
    std::string caption;        // entry name " ---> " class caption
    ProductLabels labels;
};
// Walks the classes 0..C-1 and the grand pass. Group entries come from the
// group records by the class map of the run's first document, then the class
// entry; last the grand entry of record 200. Only entries whose record holds
// trees reach write, which returns the next row. Sets the current class and
// current group as it goes. Returns the last row returned.
int WalkClasses(ModuleState& s, const SummaryArray& groups, const SummaryArray& classes, int row,
                const std::function<int(const ClassEntry&, int row)>& write);

}  // namespace qx::vv
