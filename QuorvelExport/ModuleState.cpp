#include "QuorvelExport/ModuleState.h"

#include "platform/LargeBlocks.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

#include <sys/mman.h>

namespace qx {

namespace {

// Zeroes a summary in place (a temporary of its size would not fit the stack).
void ClearSummary(StandTractSummaryByDbh& e, double area) {
    e.AllClassesIndex = kAllDbh;
    e.Area = area;
    std::fill(&e.DbhTables[0][0], &e.DbhTables[0][0] + sizeof e.DbhTables / sizeof(double), 0.0);
    std::fill(std::begin(e.Totals), std::end(e.Totals), 0.0);
    std::fill(&e.DbhProductEntries[0][0][0], &e.DbhProductEntries[0][0][0] + sizeof e.DbhProductEntries / sizeof(double),
              0.0);
}

}  // namespace

void SummaryArray::Check(std::size_t i) const {
    if (i >= size_) throw std::invalid_argument("A summary index is outside its array.");
}

void SummaryArray::clear() {
    for (auto& cell : cells_)
        if (cell) pool_.push_back(std::move(cell));
    size_ = 0;
}

void SummaryArray::Reset(double area) {
    clear();
    size_ = kReportGroups;
    areas_.fill(area);
}

void SummaryArray::AddArea(std::size_t i, double area) {
    Check(i);
    if (cells_[i]) cells_[i]->Area += area;
    else areas_[i] += area;
}

StandTractSummaryByDbh& SummaryArray::operator[](std::size_t i) {
    Check(i);
    if (!cells_[i]) {
        if (pool_.empty()) {
            cells_[i] = std::make_unique<StandTractSummaryByDbh>();
            cells_[i]->Area = areas_[i];
        } else {
            cells_[i] = std::move(pool_.back());
            pool_.pop_back();
            ClearSummary(*cells_[i], areas_[i]);
        }
    }
    return *cells_[i];
}

const StandTractSummaryByDbh& SummaryArray::operator[](std::size_t i) const {
    Check(i);
    if (cells_[i]) return *cells_[i];
    if (!zero_) zero_ = std::make_unique<StandTractSummaryByDbh>();
    zero_->Area = areas_[i];
    return *zero_;
}

void* AllocateZeroPages(std::size_t bytes) {
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    // Large pages would make a few touched cells take megabytes.
    madvise(block, bytes, MADV_NOHUGEPAGE);
    return block;
}

void FreeZeroPages(void* block, std::size_t bytes) {
    if (block) munmap(block, bytes);
}

void TreeRowStore::BlockFree::operator()(StandDetail* block) const {
    FreeClearedLargeBlock(block, kBlockRows * sizeof(StandDetail));
}

void TreeRowStore::resize(std::size_t n) {
    const std::size_t blocks = (n + kBlockRows - 1) / kBlockRows;
    // Rows dropped earlier inside a kept block are cleared before they are used again.
    for (std::size_t i = size_; i < n && i < dirty_ && i < blocks_.size() * kBlockRows; ++i) (*this)[i] = StandDetail{};
    blocks_.resize(std::min(blocks_.size(), blocks));
    while (blocks_.size() < blocks) {
        auto* block = static_cast<StandDetail*>(AllocateClearedLargeBlock(kBlockRows * sizeof(StandDetail)));
        blocks_.emplace_back(block);
    }
    size_ = n;
    dirty_ = std::min(std::max(dirty_, n), blocks_.size() * kBlockRows);
}

double* PlotMeans::Lines(int group) {
    std::int16_t& k = slots_.at(static_cast<std::size_t>(group));
    if (k < 0) {
        k = static_cast<std::int16_t>(blocks_.size());
        blocks_.emplace_back();
        blocks_.back().fill(0.0);
    }
    return blocks_[static_cast<std::size_t>(k)].data();
}

double& PlotMeans::At(int group, int line, int value) {
    double* lines = Lines(group);
    const int i = line * 2 + value;
    if (i < 0 || i >= kProductSlots * 2) throw std::out_of_range("A plot statistics value is outside the table.");
    return lines[i];
}

const PlotPart& PlotPartOf(const ModuleState& s, const StandDetail& row) {
    static const PlotPart kEmpty{};
    const std::int32_t k = row.PlotPartNumber;
    return k >= 1 && static_cast<std::size_t>(k) <= s.PlotParts.size() ? s.PlotParts[static_cast<std::size_t>(k - 1)]
                                                                      : kEmpty;
}

PlotPart& NewPlotPart(ModuleState& s, StandDetail& row) {
    s.PlotParts.push_back(PlotPart{});
    row.PlotPartNumber = static_cast<std::int32_t>(s.PlotParts.size());
    return s.PlotParts.back();
}

ModuleState& State() {
    static ModuleState state;
    return state;
}

void ResetModuleState() {
    ModuleState& s = State();
    for (std::FILE* f : {s.TreeSumCsvFile, s.BiomassCsvFile})
        if (f) std::fclose(f);
    s = ModuleState();
}

void ResetStandRecords(ModuleState& s, double standArea) {
    s.StandArea = standArea < 0.1 ? 0.1 : standArea;
    s.StandPlotCount = 0.0;
    s.StandGroupSummaries.Reset(s.StandArea);
    s.StandClassSummaries.Reset(s.StandArea);
    *s.StandAllGroupsSummary = StandTractSummaryByDbh{};
    s.StandAllGroupsSummary->Area = s.StandArea;
    s.PlotInventorySummaries.clear();
    *s.StandInventorySummary = StandTractInventorySummaryGeneral{};
    s.StandInventorySummary->Area = s.StandArea;
    s.StandInventorySummary->StandCount = 1.0;
    s.StandInventorySummary->ConfidencePercent = s.Options.ConfidencePercent;
    s.StandInventorySummary->MaximumErrorPercent = s.Options.MaximumErrorPercent;
    // Plain numbers and characters: cleared as bytes, without a temporary
    // of the whole table on the stack.
    std::memset(static_cast<void*>(s.StandRollup.get()), 0, sizeof(StandRollupGeneral));
    s.StandLogDistribution = NewZeroPagesTable<LogDistributionTable>();
    *s.StandLogTally = LogKindTally{};
    std::memset(s.StandSawTopWeight, 0, sizeof s.StandSawTopWeight);
    std::memset(s.StandGradeTable.get(), 0, sizeof(GradeTable));
    if (s.PivotBuffer) s.PivotBuffer->Clear();
    s.TreeRows.assign(KeepsTreeRows(s) ? 5000 : 0);
    s.TreeRowCount = s.CurrentTreeRow = 0;
    s.PlotParts.clear();
    s.PlotPartOfPlot.clear();
    s.CurrentPlotPart = 0;
    std::memset(s.PlotSizeHistogram, 0, sizeof s.PlotSizeHistogram);
    std::memset(s.BafHistogram, 0, sizeof s.BafHistogram);
    s.FixedPlotCount = s.PointPlotCount = 0;
    s.SamplingSettled = false;
    s.StandStratum.clear();
    s.StandStrataMixed = false;
}

void ResetTractRecords(ModuleState& s) {
    *s.TractInventorySummary = StandTractInventorySummaryGeneral{};
    s.TractInventorySummary->ConfidencePercent = s.Options.ConfidencePercent;
    s.TractInventorySummary->MaximumErrorPercent = s.Options.MaximumErrorPercent;
    *s.TractAllGroupsSummary = StandTractSummaryByDbh{};
    s.TractGroupSummaries.Reset(0.0);
    s.TractClassSummaries.Reset(0.0);
    s.TotalTractArea = 0.0;
}

std::size_t PivotTable::Cell(int dbh, int group) {
    if (dbh < 0 || dbh >= kDbhSlots || group < 0 || group >= kReportGroups)
        throw std::out_of_range("A pivot cell is outside the table.");
    return static_cast<std::size_t>(dbh) * kReportGroups + static_cast<std::size_t>(group);
}

std::size_t PivotTable::Value(int line, int unit) {
    if (line < 0 || line >= kProductSlots || unit < 0 || unit >= kValueUnits)
        throw std::out_of_range("A pivot value is outside the table.");
    return static_cast<std::size_t>(line) * kValueUnits + static_cast<std::size_t>(unit);
}

double PivotTable::Get(int dbh, int group, int line, int unit) const {
    const std::int32_t k = slots_[Cell(dbh, group)];
    return k < 0 ? 0.0 : (*blocks_[static_cast<std::size_t>(k)])[Value(line, unit)];
}

double* PivotTable::Lines(int dbh, int group) {
    std::int32_t& k = slots_[Cell(dbh, group)];
    if (k < 0) {
        k = static_cast<std::int32_t>(blocks_.size());
        blocks_.push_back(std::make_unique<Block>());
        blocks_.back()->fill(0.0);
    }
    return blocks_[static_cast<std::size_t>(k)]->data();
}

double& PivotTable::At(int dbh, int group, int line, int unit) {
    double* lines = Lines(dbh, group);
    return lines[Value(line, unit)];
}

void PivotTable::Clear() {
    slots_.fill(-1);
    blocks_.clear();
}

}  // namespace qx
