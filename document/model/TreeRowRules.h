#pragma once
// The tree-row rules: the species lookup, the "does this row carry data" test
// and the first-measurement status rule of special conventions 2 and 3.
//
// One data rule serves the writers, the tree listings and the entry forms
// (CQuorvelDoc::TreeRecordHasData is this rule without the species lookup):
// a row carries data when it holds a count (where the plot gives new rows no
// default count), a measurement, a status, a defect, manual merchandising or
// a custom value away from its default. The compilation skips rows by a rule
// of its own (IsBlankTreeRow, engine/compilation/StratumCompilation.h): only
// positive measurements count there, and a form class or a status alone
// makes no tree to compile.
#include <string>

class CQuorvelDoc;

// Position of the first of the document's species codes (its species-code
// count, at most 248) equal to code, case-sensitive; -1 for an empty code or
// none found.
int FindExactSpeciesIndex(const CQuorvelDoc& doc, const std::string& code);

// 1 when row `row` of the current tree page carries data worth writing, else
// 0. Stores the row's species position in doc.CurrentSpeciesIndex (65535 for
// an unknown code). A count alone is no data where the plot gives new rows a
// default count.
int TreeRecordHasData(CQuorvelDoc& doc, int row, int selector, int secondMeasurementSwitch);

// Special conventions 2 and 3 of a remeasurement: a row whose sixth tree
// custom value (numeric) is below 6.5 becomes a first-measurement record
// (status 2). Nothing happens for selector 0 or when any condition fails.
void ApplyConventionTreeStatus(CQuorvelDoc& doc, int row, int selector);
