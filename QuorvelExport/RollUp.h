#pragma once
// Stand and tract roll-up: the all-groups sums of a stand, the area weighting
// of stands into the tract, the division by area and the averages.
#include "QuorvelExport/ModuleState.h"

namespace qx {

// dst += w * src over every additive cell; weighted: w = src.Area and dst.Area
// grows by it, otherwise w = 1 and the area stays.
void CombineGroupAccumulators(StandTractSummaryByDbh& dst, const StandTractSummaryByDbh& src, int weighted);
// Every additive cell divided by the summary's own area.
void DivideSummaryByArea(StandTractSummaryByDbh& summary);
// Turns the sums of the average pairs into averages over their counts
// (a pair whose count is not positive keeps its sum).
void FinishSummaryAverages(StandTractSummaryByDbh& summary);
void ScaleLogDistribution(LogDistributionTable& table, double divisor);

// The stand end's roll-up of the group summaries into the stand's all-groups
// elements and the tract, and the stand's log distribution per acre.
void RollUpStand(ModuleState& s);
// The run end's tract summaries per acre and their averages.
void RollUpTract(ModuleState& s);

}  // namespace qx
