#pragma once
// The commands that run the custom field and custom report designers.
class CQuorvelDoc;

// "Tract/Plot/Tree/Stratum level information designer": runs the custom
// information designer on the level's definitions; OK stores the implement
// flag (and, for trees, the three read-only masks) and, when anything
// changed, marks the document modified. Returns the dialog's result (0
// without a designer).
int RunCustomInfoDesigner(CQuorvelDoc& doc, int level);

// "Edit custom strata information": the stratum record editor; its buttons
// write the records at once, and the document is marked modified whenever
// one was written, however the dialog ends. OK also stores the "Remove list
// on new document" flag. Returns the dialog's result (0 without one).
int EditCustomStrata(CQuorvelDoc& doc);
