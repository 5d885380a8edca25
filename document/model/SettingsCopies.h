#pragma once
// The document's cruise-level plot parameters in the shape its settings
// copies keep them.
#include "document/model/DocumentSettingsRecords.h"

class CQuorvelDoc;

// The nested plot sizes, their switching option and the new-plot parameters
// (settings groups 2 to 4) as the document holds them now.
SettingsCopyBlock CurrentCruiseParameterSettings(const CQuorvelDoc& doc);

// Before a store: every cruise parameter (groups 2 to 4) whose current value
// differs from the session copy was changed after the copies were last taken
// (an import, a dialog or a command that set the document's field) and so
// belongs to the document: it goes into the document settings copy, which is
// what the file receives. Values the copies know of are left to the copy.
void TakeUncopiedSettingChanges(CQuorvelDoc& doc);
