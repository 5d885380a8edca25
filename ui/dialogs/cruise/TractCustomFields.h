#pragma once
// The editor of the document's 75 custom tract fields, as the tract dialog's
// button "Enter user defined tract data" runs it: edits the document's
// custom tract values in place and returns 1 when confirmed; with previous
// set it shows, read-only, the values of the cruise a remeasurement or audit
// was made from. Whoever wires
// the custom information editor to the document's tract fields installs it;
// without one the button does nothing.
#include <functional>

class CQuorvelDoc;

using TractCustomFieldsEditorFn = std::function<int(CQuorvelDoc& doc, bool previous)>;
TractCustomFieldsEditorFn& TractCustomFieldsEditor();
