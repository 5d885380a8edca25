#pragma once
// The document's cruise-level plot parameters in the shape its settings
// copies keep them.
#include "document/model/DocumentSettingsRecords.h"

class CQuorvelDoc;

// The nested plot sizes, their switching option and the new-plot parameters
// (settings groups 2 to 4) as the document holds them now.
SettingsCopyBlock CurrentCruiseParameterSettings(const CQuorvelDoc& doc);
