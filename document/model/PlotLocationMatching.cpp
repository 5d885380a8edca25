#include "document/model/PlotLocationMatching.h"

#include "core/StringHelpers.h"
#include "document/model/QuorvelDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <unordered_map>
#include <utility>

namespace {

constexpr double kLocationTolerance = 5.6e-5;

// Whether an id was given: a file without the id's column (GPX, point
// shapefiles without SOLO ids) leaves it empty, and two empty ids say nothing
// about two records being one.
bool IdGiven(const std::string& text) { return !TrimWhiteSpace(text).empty(); }

// One id after the case rule: equal texts, or equal digit strings; an id
// missing on either side never agrees.
bool PairAgrees(std::int16_t caseRule, std::string a, std::string b) {
    if (!IdGiven(a) || !IdGiven(b)) return false;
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

// The text an id compares by under a case rule: two ids agree exactly when
// their keys are equal (a digit string stands for its value).
std::string IdKey(std::int16_t caseRule, std::string text) {
    NormalizeCodeCase(caseRule, text, 2);
    if (IsDigitString(text)) return "#" + std::to_string(std::strtoll(TrimWhiteSpace(text).c_str(), nullptr, 10));
    return "T" + text;
}

// The key of a stratum and plot id pair (the first's length keeps the two
// apart); empty for a pair with an id missing, which matches nothing.
std::string PairKey(const CQuorvelDoc* doc, const std::string& stratum, const std::string& plot) {
    if (!IdGiven(stratum) || !IdGiven(plot)) return {};
    const std::string first = IdKey(doc ? doc->StratumIdCase : 0, stratum);
    return std::to_string(first.size()) + ":" + first + IdKey(doc ? doc->PlotIdCase : 0, plot);
}

bool UsableCell(double distance) { return std::isfinite(distance) && distance > 0.0 && distance < 1e6; }

// Records bucketed by id pair and by position in square cells of the match
// distance. Two records match only when one of their id pairs has the same
// key, so a query looks at the cells around it under its two keys: two cells
// each way, so that the rounding of a far cell number (up to a fifth of a
// cell at the largest numbers allowed) cannot hide a match; a
// bucket's bounding box settles it without a look at its members when the
// whole box is in reach (a match) or out of reach (none). Many records at
// one place, or in one cell, then cost a lookup each instead of a scan.
class MatchGrid {
public:
    MatchGrid(const CQuorvelDoc* doc, double distance)
        : doc_(doc), distance_(distance), cell_(UsableCell(distance) ? distance : 0.0) {}
    bool Usable() const { return cell_ > 0.0; }

    void Add(const StratumPlotSizes& r, int index) {
        std::int64_t y, x;
        if (!CellOf(r, &y, &x)) return;  // it can match nothing by position
        const int keys[2] = {Intern(0, PairKey(doc_, r.stratumName, r.plotId)),
                             Intern(1, PairKey(doc_, r.stratumIdSolo, r.plotIdSolo))};
        for (int key : keys) {
            if (key < 0) continue;
            Bucket& b = buckets_[{key, y, x}];
            if (b.members.empty()) {
                b.minLat = b.maxLat = r.latitude;
                b.minLon = b.maxLon = r.longitude;
            }
            b.minLat = std::min(b.minLat, r.latitude);
            b.maxLat = std::max(b.maxLat, r.latitude);
            b.minLon = std::min(b.minLon, r.longitude);
            b.maxLon = std::max(b.maxLon, r.longitude);
            if (b.members.empty() || b.members.back() < index)
                b.members.push_back(index);
            else
                b.members.insert(std::lower_bound(b.members.begin(), b.members.end(), index), index);
        }
    }

    // Takes a record added at index out of the buckets (before it changes).
    // The buckets' boxes stay as they were: a box larger than its members
    // still decides rightly.
    void Remove(const StratumPlotSizes& r, int index) {
        std::int64_t y, x;
        if (!CellOf(r, &y, &x)) return;
        const int keys[2] = {Lookup(0, PairKey(doc_, r.stratumName, r.plotId)),
                             Lookup(1, PairKey(doc_, r.stratumIdSolo, r.plotIdSolo))};
        for (int key : keys) {
            if (key < 0) continue;
            const auto it = buckets_.find({key, y, x});
            if (it == buckets_.end()) continue;
            std::vector<int>& members = it->second.members;
            const auto at = std::lower_bound(members.begin(), members.end(), index);
            if (at != members.end() && *at == index) members.erase(at);
            if (members.empty()) buckets_.erase(it);
        }
    }

    // The smallest index added that lies within the distance of r and shares
    // an id pair key with it; -1 when none does. With firstOnly false any
    // such index will do (the caller only asks whether there is one).
    int Find(const StratumPlotSizes& r, const std::vector<StratumPlotSizes>& list, bool firstOnly) const {
        std::int64_t y, x;
        if (!CellOf(r, &y, &x)) return -1;
        int best = -1;
        const int keys[2] = {Lookup(0, PairKey(doc_, r.stratumName, r.plotId)),
                             Lookup(1, PairKey(doc_, r.stratumIdSolo, r.plotIdSolo))};
        for (int key : keys) {
            if (key < 0) continue;
            for (std::int64_t dy = -2; dy <= 2; ++dy)
                for (std::int64_t dx = -2; dx <= 2; ++dx) {
                    const auto it = buckets_.find({key, y + dy, x + dx});
                    if (it == buckets_.end()) continue;
                    const Bucket& b = it->second;
                    if (best >= 0 && b.members.front() >= best) continue;
                    const double nearLat = std::clamp(r.latitude, b.minLat, b.maxLat);
                    const double nearLon = std::clamp(r.longitude, b.minLon, b.maxLon);
                    if (Distance(r, nearLat, nearLon) > distance_) continue;
                    const double farLat = std::fabs(r.latitude - b.minLat) > std::fabs(r.latitude - b.maxLat) ? b.minLat : b.maxLat;
                    const double farLon = std::fabs(r.longitude - b.minLon) > std::fabs(r.longitude - b.maxLon) ? b.minLon : b.maxLon;
                    int found = -1;
                    if (Distance(r, farLat, farLon) <= distance_) {
                        found = b.members.front();
                    } else {
                        for (int i : b.members) {
                            if (best >= 0 && i >= best) break;
                            if (Within(list[static_cast<std::size_t>(i)], r, distance_)) {
                                found = i;
                                break;
                            }
                        }
                    }
                    if (found >= 0 && (best < 0 || found < best)) best = found;
                    if (best >= 0 && !firstOnly) return best;
                }
        }
        return best;
    }

private:
    struct BucketKey {
        int key;
        std::int64_t y, x;
        bool operator==(const BucketKey&) const = default;
    };
    struct BucketHash {
        std::size_t operator()(const BucketKey& k) const {
            // Unsigned, so that a far cell number wraps instead of overflowing.
            std::uint64_t h = static_cast<std::uint64_t>(k.key) * 0x9E3779B97F4A7C15ULL;
            h ^= static_cast<std::uint64_t>(k.y) * 1000003ULL + (h << 6) + (h >> 2);
            h ^= static_cast<std::uint64_t>(k.x) + 0x9E3779B97F4A7C15ULL + (h << 6) + (h >> 2);
            return static_cast<std::size_t>(h);
        }
    };
    struct Bucket {
        std::vector<int> members;  // ascending
        double minLat = 0, maxLat = 0, minLon = 0, maxLon = 0;
    };

    // The distance as Within computes it, so that the box tests agree with it
    // (each step of it grows with the difference of the coordinates).
    static double Distance(const StratumPlotSizes& r, double lat, double lon) {
        const double dLat = lat - r.latitude;
        const double dLon = lon - r.longitude;
        return std::sqrt(dLat * dLat + dLon * dLon);
    }
    // Cells only work for positions whose cell numbers fit.
    bool CellOf(const StratumPlotSizes& r, std::int64_t* y, std::int64_t* x) const {
        const double cy = std::floor(r.latitude / cell_);
        const double cx = std::floor(r.longitude / cell_);
        if (!std::isfinite(cx) || !std::isfinite(cy) || std::fabs(cx) > 1e15 || std::fabs(cy) > 1e15) return false;
        *y = static_cast<std::int64_t>(cy);
        *x = static_cast<std::int64_t>(cx);
        return true;
    }
    int Intern(int kind, std::string key) {
        if (key.empty()) return -1;
        key.insert(key.begin(), static_cast<char>('0' + kind));
        return keys_.try_emplace(std::move(key), static_cast<int>(keys_.size())).first->second;
    }
    int Lookup(int kind, std::string key) const {
        if (key.empty()) return -1;
        key.insert(key.begin(), static_cast<char>('0' + kind));
        const auto it = keys_.find(key);
        return it == keys_.end() ? -1 : it->second;
    }

    const CQuorvelDoc* doc_;
    double distance_, cell_;
    std::unordered_map<std::string, int> keys_;
    std::unordered_map<BucketKey, Bucket, BucketHash> buckets_;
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
    MatchGrid grid;
};

PlotRecordIndex::PlotRecordIndex(const CQuorvelDoc* doc, const std::vector<StratumPlotSizes>& list,
                                 double distance)
    : impl_(std::make_shared<Impl>(Impl{doc, &list, distance, MatchGrid(doc, distance)})) {
    if (!impl_->grid.Usable()) return;
    for (std::size_t i = 0; i < list.size(); ++i) impl_->grid.Add(list[i], static_cast<int>(i));
}

int PlotRecordIndex::FindFirst(const StratumPlotSizes& record) const {
    if (!impl_->grid.Usable()) return FindMatchingPlotRecord(impl_->doc, record, *impl_->list, impl_->distance);
    return impl_->grid.Find(record, *impl_->list, true);
}

int RemoveDuplicatePlotRecords(const CQuorvelDoc* doc, std::vector<StratumPlotSizes>& list, double distance) {
    if (list.size() < 2) return 0;
    std::vector<char> marked(list.size(), 0);
    bool any = false;
    MatchGrid grid(doc, distance);
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (grid.Usable()) {
            marked[k] = grid.Find(list[k], list, false) >= 0;
            grid.Add(list[k], static_cast<int>(k));
        } else {
            for (std::size_t j = 0; j < k && !marked[k]; ++j)
                if (PlotRecordsMatch(doc, list[j], list[k], distance)) marked[k] = 1;
        }
        any = any || marked[k];
    }
    if (!any) return 0;
    const std::size_t before = list.size();
    std::vector<StratumPlotSizes> kept;
    kept.reserve(list.size());
    for (std::size_t k = 0; k < list.size(); ++k)
        if (!marked[k]) kept.push_back(std::move(list[k]));
    list.swap(kept);
    return static_cast<int>(before - list.size());
}

struct PlotLocationUpdater::Impl {
    std::vector<StratumPlotSizes>& list;
    const CQuorvelDoc* doc = nullptr;
    std::int16_t plotCase = 0, stratumCase = 0;
    std::size_t indexed = 0;
    std::unique_ptr<MatchGrid> grid = nullptr;

    // The index again when the list changed length elsewhere, or the active
    // document or its case rules (which make the keys) changed.
    void Refresh() {
        const CQuorvelDoc* active = ActiveDocument;
        const std::int16_t p = active ? active->PlotIdCase : 0, st = active ? active->StratumIdCase : 0;
        if (grid && indexed == list.size() && doc == active && plotCase == p && stratumCase == st) return;
        doc = active;
        plotCase = p;
        stratumCase = st;
        grid = std::make_unique<MatchGrid>(doc, kLocationTolerance);
        for (std::size_t i = 0; i < list.size(); ++i) grid->Add(list[i], static_cast<int>(i));
        indexed = list.size();
    }
};

PlotLocationUpdater::PlotLocationUpdater(std::vector<StratumPlotSizes>& list)
    : impl_(std::make_unique<Impl>(Impl{list})) {}

PlotLocationUpdater::~PlotLocationUpdater() = default;

void PlotLocationUpdater::ReplaceOrAdd(const StratumPlotSizes& record) {
    Impl& s = *impl_;
    s.Refresh();
    std::vector<StratumPlotSizes>& list = s.list;
    const int i = s.grid->Find(record, list, true);
    if (i >= 0) {
        s.grid->Remove(list[static_cast<std::size_t>(i)], i);
        list[static_cast<std::size_t>(i)] = record;
        s.grid->Add(list[static_cast<std::size_t>(i)], i);
    } else {
        list.push_back(record);
        s.grid->Add(list.back(), static_cast<int>(list.size() - 1));
        s.indexed = list.size();
    }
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
