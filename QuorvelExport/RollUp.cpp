#include "QuorvelExport/RollUp.h"

#include "QuorvelExport/Statistics.h"

namespace qx {

namespace {

// The counted-trees cells of the all-sawtimber range are neither combined nor divided.
constexpr bool NonAdditiveTable(int t) { return (t >= 124 && t <= 127) || t == 129; }
constexpr bool NonAdditiveTotal(int t) { return (t >= 104 && t <= 107) || t == 109; }

// Applies f(cell, sourceCell) to every additive cell of dst and the matching cell of src.
template <class F>
void ForAdditiveCells(StandTractSummaryByDbh& dst, const StandTractSummaryByDbh& src, F f) {
    for (int t = 0; t < 256; ++t)
        if (!NonAdditiveTable(t))
            for (int k = 0; k < kDbhSlots; ++k) f(dst.DbhTables[t][k], src.DbhTables[t][k]);
    for (int t = 0; t < 257; ++t)
        if (!NonAdditiveTotal(t)) f(dst.Totals[t], src.Totals[t]);
    double* d = &dst.DbhProductEntries[0][0][0];
    const double* s = &src.DbhProductEntries[0][0][0];
    for (int i = 0; i < kDbhSlots * kProductSlots * kSubs; ++i) f(d[i], s[i]);
}

inline void Average(double& value, double count) {
    if (count > 0.0) value /= count;
}

// Within every category range: offsets 6-9 over 14-17, 18 over 19, 10 and 11 over 12.
template <class Cell>
void AveragePairs(Cell cell) {
    static constexpr int kBases[] = {36, 56, 76, 136, 96, 116, 156, 178, 200, 222, 242, 6};
    for (int b : kBases) {
        for (int i = 0; i < 4; ++i) Average(cell(b + i), cell(b + 8 + i));
        Average(cell(b + 12), cell(b + 13));
        Average(cell(b + 4), cell(b + 6));
        Average(cell(b + 5), cell(b + 6));
    }
}

}  // namespace

void CombineGroupAccumulators(StandTractSummaryByDbh& dst, const StandTractSummaryByDbh& src, int weighted) {
    const double w = weighted == 1 ? src.Area : 1.0;
    if (weighted == 1) dst.Area += src.Area;
    ForAdditiveCells(dst, src, [w](double& d, double s) { d += w * s; });
}

void DivideSummaryByArea(StandTractSummaryByDbh& summary) {
    const double area = summary.Area;
    ForAdditiveCells(summary, summary, [area](double& d, double) { d /= area; });
}

void FinishSummaryAverages(StandTractSummaryByDbh& summary) {
    for (int k = 0; k < kDbhSlots; ++k) AveragePairs([&](int t) -> double& { return summary.DbhTables[t][k]; });
    AveragePairs([&](int t) -> double& { return summary.Totals[t]; });
    for (auto& byClass : summary.DbhProductEntries)
        for (auto& entry : byClass)
            for (int sub = 20; sub <= 26; ++sub) Average(entry[sub], entry[sub + 8]);
}

void ScaleLogDistribution(LogDistributionTable& table, double divisor) {
    double* cell = &table[0][0][0][0];
    constexpr std::size_t kCells = sizeof(LogDistributionTable) / sizeof(double);
    if (!(divisor > 0.0)) {
        for (std::size_t i = 0; i < kCells; ++i) cell[i] /= divisor;
        return;
    }
    // A zero over a positive divisor is the same zero, so a zero cell is not
    // written: most of the table is pages no tree reached, still the
    // system's shared zero page, and a write there would fault in a page of
    // its own and stop every other thread of the run to flush its address
    // cache, page after page.
    for (std::size_t i = 0; i < kCells; ++i)
        if (cell[i] != 0.0) cell[i] /= divisor;
}

void RollUpStand(ModuleState& s) {
    ComputeStandStatistics(*s.StandInventorySummary, s.PlotInventorySummaries, s.StandArea);
    AddStandStatsToTract(*s.TractInventorySummary, *s.StandInventorySummary);
    // Elements no tree reached are zero: they add nothing but their area.
    for (SummaryArray* stand : {&s.StandGroupSummaries, &s.StandClassSummaries})
        for (std::size_t i = 0; i < kAllGroups; ++i)
            if (stand->Present(i)) CombineGroupAccumulators((*stand)[kAllGroups], (*stand)[i], 0);
    const auto weighted = [](SummaryArray& tract, const SummaryArray& stand, std::size_t j) {
        if (stand.Present(j)) CombineGroupAccumulators(tract[j], stand[j], 1);
        else tract.AddArea(j, stand.Area(j));
    };
    for (std::size_t j = 0; j < kReportGroups; ++j) {
        weighted(s.TractGroupSummaries, s.StandGroupSummaries, j);
        weighted(s.TractClassSummaries, s.StandClassSummaries, j);
        if (j < kAllGroups && s.StandGroupSummaries.Present(j))
            CombineGroupAccumulators(*s.StandAllGroupsSummary, s.StandGroupSummaries[j], 0);
        for (SummaryArray* stand : {&s.StandGroupSummaries, &s.StandClassSummaries})
            if (stand->Present(j)) FinishSummaryAverages((*stand)[j]);
    }
    CombineGroupAccumulators(*s.TractAllGroupsSummary, *s.StandAllGroupsSummary, 1);
    FinishSummaryAverages(*s.StandAllGroupsSummary);
    ScaleLogDistribution(*s.StandLogDistribution, s.StandArea);
}

void RollUpTract(ModuleState& s) {
    ScaleLogDistribution(*s.TractLogDistribution, s.TotalTractArea);
    FinishTractStats(*s.TractInventorySummary);
    DivideSummaryByArea(*s.TractAllGroupsSummary);
    FinishSummaryAverages(*s.TractAllGroupsSummary);
    for (std::size_t i = 0; i < kReportGroups; ++i) {
        for (SummaryArray* tract : {&s.TractGroupSummaries, &s.TractClassSummaries}) {
            if (!tract->Present(i)) continue;
            DivideSummaryByArea((*tract)[i]);
            FinishSummaryAverages((*tract)[i]);
        }
    }
}

}  // namespace qx
