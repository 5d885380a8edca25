#pragma once
// The named group and species selections of combined runs, as the output
// view's six combined-run commands edit and choose them.
#include <string>
#include <vector>

class CQuorvelDoc;

// The 200 row labels of a kind's grid: group names, or species shown as the
// code padded to five characters (an empty code as "~~~~~"), " - " and the
// long name.
std::vector<std::string> CombinedSelectionRowLabels(const CQuorvelDoc& doc, int kind);

// Runs the selection editor on the document's selections of the kind (0
// groups, 1 species). editOnly 1 for the two edit commands; locked makes
// the run commands offer only the choice of a selection. Edits the dialog
// applied mark the document modified whatever its result; on OK an edit
// command marks it too, and a run command sets the combined-run flags and
// the chosen selection (starting the run is the view's). Returns the
// dialog's result (0 without a dialog).
int EditCombinedRunSelections(CQuorvelDoc& doc, int kind, int editOnly, int locked);
