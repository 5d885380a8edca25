#include "core/PlotEntryFlags.h"

std::int32_t NewPlotEntryActive = 0;
std::int32_t PlotInfoPrefillEnabled = 1;
std::int32_t PlotInfoCarryStratumId = 1;
std::int32_t PlotInfoCarryPlotId = 1;

void ResetPlotInfoCarryFlags() {
    NewPlotEntryActive = 0;
    PlotInfoPrefillEnabled = 1;
    PlotInfoCarryStratumId = 1;
    PlotInfoCarryPlotId = 1;
}
