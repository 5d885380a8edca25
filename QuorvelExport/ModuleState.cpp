#include "QuorvelExport/ModuleState.h"

#include <cstring>

namespace qx {

ModuleState& State() {
    static ModuleState state;
    return state;
}

void ResetStandRecords(ModuleState& s, double standArea) {
    s.StandArea = standArea < 0.1 ? 0.1 : standArea;
    s.StandPlotCount = 0.0;
    for (auto* summaries : {&s.StandGroupSummaries, &s.StandClassSummaries}) {
        summaries->clear();
        summaries->resize(kReportGroups);
        for (StandTractSummmaryByDbh& e : *summaries) e.Area = s.StandArea;
    }
    *s.StandAllGroupsSummary = StandTractSummmaryByDbh{};
    s.StandAllGroupsSummary->Area = s.StandArea;
    s.PlotInventorySummaries.clear();
    *s.StandInventorySummary = StandTractInventorySummaryGeneral{};
    s.StandInventorySummary->Area = s.StandArea;
    s.StandInventorySummary->StandCount = 1.0;
    s.StandInventorySummary->ConfidencePercent = s.Options.ConfidencePercent;
    s.StandInventorySummary->MaximumErrorPercent = s.Options.MaximumErrorPercent;
    std::memset(s.StandRollup.get(), 0, sizeof(StandRollupGeneral));
    std::memset(s.StandLogDistribution.get(), 0, sizeof(LogDistributionTable));
    *s.StandLogTally = LogKindTally{};
    std::memset(s.StandSawTopWeight, 0, sizeof s.StandSawTopWeight);
    std::memset(s.StandGradeTable.get(), 0, sizeof(GradeTable));
    std::memset(s.StandRowGradeTable.get(), 0, sizeof(GradeTable));
    if (s.PivotBuffer) std::memset(s.PivotBuffer.get(), 0, kPivotDoubles * sizeof(double));
    s.TreeRows.assign(5000, StandDetail{});
    s.TreeRowCount = s.CurrentTreeRow = 0;
    std::memset(s.PlotSizeHistogram, 0, sizeof s.PlotSizeHistogram);
    std::memset(s.BafHistogram, 0, sizeof s.BafHistogram);
    s.FixedPlotCount = s.PointPlotCount = 0;
}

void ResetTractRecords(ModuleState& s) {
    *s.TractInventorySummary = StandTractInventorySummaryGeneral{};
    s.TractInventorySummary->ConfidencePercent = s.Options.ConfidencePercent;
    s.TractInventorySummary->MaximumErrorPercent = s.Options.MaximumErrorPercent;
    *s.TractAllGroupsSummary = StandTractSummmaryByDbh{};
    for (auto* summaries : {&s.TractGroupSummaries, &s.TractClassSummaries}) {
        summaries->clear();
        summaries->resize(kReportGroups);
    }
    s.TotalTractArea = 0.0;
}

}  // namespace qx
