#pragma once
// The plot call's own work and the group ends: plot rows, the stand's plot
// count and statistics slots, the plot-size histograms and the stand's
// sampling description; the reporting group an ended group makes current.
#include "QuorvelExport/ModuleState.h"

namespace qx {

// Before forwarding (names already masked): keeps the plot's values, and in
// the check pass records the plot; in a compute pass settles the stand's
// sampling description.
void RecordPlot(ModuleState& s, const ExportPlotRecord& plot);

// The reporting group of a finished group; group numbers of 200 and above
// (the combined pass, groups a later document adds) leave it as it is.
void MakeGroupCurrent(ModuleState& s, int group);

}  // namespace qx
