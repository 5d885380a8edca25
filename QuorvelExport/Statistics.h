#pragma once
// Sampling statistics of the report workbook: stand statistics from the plot
// elements, stratified tract statistics by stand area, one statistics line
// for the Stats sheets and its row.
#include <string>
#include <vector>

#include "QuorvelExport/ModuleState.h"

namespace qx {

// Two-sided Student t quantile (normal quantile by Abramowitz-Stegun 26.2.23
// and the Cornish-Fisher series in the degrees of freedom).
double StudentTQuantile(double degreesOfFreedom, double alpha);
// Sampling units needed for an allowable error in percent of the mean:
// -1 when sd is not positive or the pilot size is below 4, -2 when the mean
// is within sd / 2000 of zero, otherwise at least 8.
int SampleSizeFromMeanAndSd(double sd, double mean, double pilotSize, double populationSize, double alpha,
                            double allowablePercent);

void ComputeStandStatistics(StandTractInventorySummaryGeneral& stand, const std::vector<PlotMeans>& plots,
                            double standArea);
void AddStandStatsToTract(StandTractInventorySummaryGeneral& tract, const StandTractInventorySummaryGeneral& stand);
void FinishTractStats(StandTractInventorySummaryGeneral& tract);
// Fills the record's line fields for one group and product line with n sampling units.
void ComputeSamplingStatistics(StandTractInventorySummaryGeneral& record, int group, int line, int n,
                               const ReportOptions& options);
// Writes the line fields into cells B to J of a row of the active worksheet
// (J, the samples required, only when omitSamples is 0).
void WriteStatisticsRow(const StandTractInventorySummaryGeneral& record, int row, const std::string& label,
                        int omitSamples);

}  // namespace qx
