#include "document/model/PlotLocationMatching.h"

#include "core/StringHelpers.h"
#include "document/model/QuorvelDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <unordered_map>
#include <utility>

namespace {

constexpr double kLocationTolerance = 5.6e-5;

// One id pair after the case rule: equal texts, or equal digit strings.
bool PairAgrees(std::int16_t caseRule, std::string a, std::string b) {
    NormalizeCodeCase(caseRule, a, 2);
    NormalizeCodeCase(caseRule, b, 2);
    if (a == b) return true;
    if (!IsDigitString(a) || !IsDigitString(b)) return false;
    return std::atof(a.c_str()) == std::atof(b.c_str());
}

bool Within(const StratumPlotSizes& a, const StratumPlotSizes& b, double distance) {
    const double dLat = a.latitude - b.latitude;
    const double dLon = a.longitude - b.longitude;
    return std::sqrt(dLat * dLat + dLon * dLon) <= distance;
}

using CellKey = std::pair<std::int64_t, std::int64_t>;

struct CellHash {
    std::size_t operator()(const CellKey& k) const {
        // Unsigned, so that a far cell number wraps instead of overflowing.
        return std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.first) * 1000003ULL) ^
               std::hash<std::uint64_t>()(static_cast<std::uint64_t>(k.second));
    }
};

// Cells only work for a finite, positive distance and positions whose cell
// numbers fit; anything else goes to the linear search.
bool CellOf(const StratumPlotSizes& r, double cell, CellKey* key) {
    const double y = std::floor(r.latitude / cell);
    const double x = std::floor(r.longitude / cell);
    if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > 1e15 || std::fabs(y) > 1e15) return false;
    *key = {static_cast<std::int64_t>(y), static_cast<std::int64_t>(x)};
    return true;
}

bool UsableCell(double distance) { return std::isfinite(distance) && distance > 0.0 && distance < 1e6; }

// The grid buckets that RemoveDuplicatePlotRecords and PlotRecordIndex share.
class CellGrid {
public:
    // The cell is a hair wider than the distance so rounding cannot put a
    // match two cells away.
    explicit CellGrid(double distance) : cell_(UsableCell(distance) ? distance * (1.0 + 1e-9) : 0.0) {}
    bool Usable() const { return cell_ > 0.0; }
    // False when the record has no cell (it can match nothing by position).
    bool Add(const StratumPlotSizes& r, int index) {
        CellKey key;
        if (!CellOf(r, cell_, &key)) return false;
        cells_[key].push_back(index);
        return true;
    }
    // The indexes in the 3 x 3 cells around the record, ascending.
    std::vector<int> Neighbours(const StratumPlotSizes& r) const {
        std::vector<int> out;
        CellKey key;
        if (!CellOf(r, cell_, &key)) return out;
        for (std::int64_t dy = -1; dy <= 1; ++dy)
            for (std::int64_t dx = -1; dx <= 1; ++dx) {
                const auto it = cells_.find({key.first + dy, key.second + dx});
                if (it != cells_.end()) out.insert(out.end(), it->second.begin(), it->second.end());
            }
        std::sort(out.begin(), out.end());
        return out;
    }

private:
    double cell_;
    std::unordered_map<CellKey, std::vector<int>, CellHash> cells_;
};

}  // namespace

int PlotRecordsMatch(const CQuorvelDoc* doc, const StratumPlotSizes& a, const StratumPlotSizes& b,
                     double distance) {
    if (!Within(a, b, distance)) return 0;
    const std::int16_t plotCase = doc ? doc->PlotIdCase : 0;
    const std::int16_t stratumCase = doc ? doc->StratumIdCase : 0;
    if (PairAgrees(stratumCase, a.stratumName, b.stratumName) && PairAgrees(plotCase, a.plotId, b.plotId))
        return 1;
    return PairAgrees(stratumCase, a.stratumIdSolo, b.stratumIdSolo) &&
                   PairAgrees(plotCase, a.plotIdSolo, b.plotIdSolo)
               ? 1
               : 0;
}

int FindMatchingPlotRecord(const CQuorvelDoc* doc, const StratumPlotSizes& record,
                           const std::vector<StratumPlotSizes>& list, double distance) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (PlotRecordsMatch(doc, record, list[i], distance)) return static_cast<int>(i);
    return -1;
}

struct PlotRecordIndex::Impl {
    const CQuorvelDoc* doc;
    const std::vector<StratumPlotSizes>* list;
    double distance;
    CellGrid grid;
};

PlotRecordIndex::PlotRecordIndex(const CQuorvelDoc* doc, const std::vector<StratumPlotSizes>& list,
                                 double distance)
    : impl_(std::make_shared<Impl>(Impl{doc, &list, distance, CellGrid(distance)})) {
    if (!impl_->grid.Usable()) return;
    for (std::size_t i = 0; i < list.size(); ++i) impl_->grid.Add(list[i], static_cast<int>(i));
}

int PlotRecordIndex::FindFirst(const StratumPlotSizes& record) const {
    if (!impl_->grid.Usable()) return FindMatchingPlotRecord(impl_->doc, record, *impl_->list, impl_->distance);
    for (int i : impl_->grid.Neighbours(record))
        if (PlotRecordsMatch(impl_->doc, record, (*impl_->list)[static_cast<std::size_t>(i)], impl_->distance))
            return i;
    return -1;
}

void RemoveDuplicatePlotRecords(const CQuorvelDoc* doc, std::vector<StratumPlotSizes>& list, double distance) {
    if (list.size() < 2) return;
    std::vector<char> marked(list.size(), 0);
    bool any = false;
    CellGrid grid(distance);
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (grid.Usable()) {
            for (int j : grid.Neighbours(list[k]))
                if (PlotRecordsMatch(doc, list[static_cast<std::size_t>(j)], list[k], distance)) {
                    marked[k] = 1;
                    break;
                }
            grid.Add(list[k], static_cast<int>(k));
        } else {
            for (std::size_t j = 0; j < k && !marked[k]; ++j)
                if (PlotRecordsMatch(doc, list[j], list[k], distance)) marked[k] = 1;
        }
        any = any || marked[k];
    }
    if (!any) return;
    std::vector<StratumPlotSizes> kept;
    kept.reserve(list.size());
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!marked[k]) kept.push_back(std::move(list[k]));
    list.swap(kept);
}

void ReplaceOrAddPlotLocation(const StratumPlotSizes& record, std::vector<StratumPlotSizes>& list) {
    const int i = FindMatchingPlotRecord(ActiveDocument, record, list, kLocationTolerance);
    if (i >= 0)
        list[static_cast<std::size_t>(i)] = record;
    else
        list.push_back(record);
}

void ReplaceOrAddPlotByName(const StratumPlotSizes& record, const std::vector<std::string>& names,
                            std::vector<StratumPlotSizes>& list, int mode) {
    if (mode != 0) return;
    if (std::find(names.begin(), names.end(), record.stratumName) == names.end()) return;
    for (auto& r : list) {
        if (r.stratumName == record.stratumName) {
            r = record;
            return;
        }
    }
    list.push_back(record);
}
