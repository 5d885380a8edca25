#pragma once
// Session flags of plot entry and of the plot information dialog.
#include <cstdint>

// 1 while plots are being added.
extern std::int32_t NewPlotEntryActive;
// While not 0, the plot information dialog prefills a new plot with the
// remembered stratum id and plot id (as the two carry flags allow).
extern std::int32_t PlotInfoPrefillEnabled;
// 1: a new plot gets the stratum id of the plot saved last.
extern std::int32_t PlotInfoCarryStratumId;
// 1: a new plot gets the plot id of the plot saved last, its trailing number
// incremented.
extern std::int32_t PlotInfoCarryPlotId;

// Returns the four flags to their start values: NewPlotEntryActive 0, the
// other three 1.
void ResetPlotInfoCarryFlags();
