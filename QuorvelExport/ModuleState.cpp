#include "QuorvelExport/ModuleState.h"

#include <algorithm>
#include <cstring>

namespace qx {

void GroupSummaries::Reset(std::size_t count, double area) {
    for (auto& slot : slots_)
        if (slot) spare_.push_back(std::move(slot));
    slots_.clear();
    slots_.resize(count);
    area_ = area;
}

StandTractSummmaryByDbh& GroupSummaries::operator[](std::size_t group) {
    std::unique_ptr<StandTractSummmaryByDbh>& slot = slots_.at(group);
    if (!slot) {
        if (spare_.empty()) {
            slot = std::make_unique<StandTractSummmaryByDbh>();
        } else {
            slot = std::move(spare_.back());
            spare_.pop_back();
            std::destroy_at(slot.get());
            std::construct_at(slot.get());
        }
        slot->Area = area_;
    }
    return *slot;
}

const StandTractSummmaryByDbh* GroupSummaries::Find(std::size_t group) const {
    return group < slots_.size() ? slots_[group].get() : nullptr;
}

void PlotStatisticsLines::Add(int group, int line, double value0, double value1) {
    auto it = std::find_if(groups_.begin(), groups_.end(), [&](const GroupLines& g) { return g.Group == group; });
    if (it == groups_.end()) {
        groups_.emplace_back();
        it = groups_.end() - 1;
        it->Group = group;
    }
    it->Values[line][0] += value0;
    it->Values[line][1] += value1;
}

double PlotStatisticsLines::Mean(int group, int line, int value) const {
    for (const GroupLines& g : groups_)
        if (g.Group == group) return g.Values[line][value];
    return 0.0;
}

ModuleState& State() {
    static ModuleState state;
    return state;
}

void ResetStandRecords(ModuleState& s, double standArea) {
    s.StandArea = standArea < 0.1 ? 0.1 : standArea;
    s.StandPlotCount = 0.0;
    s.StandGroupSummaries.Reset(kReportGroups, s.StandArea);
    s.StandClassSummaries.Reset(kReportGroups, s.StandArea);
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

}  // namespace qx
