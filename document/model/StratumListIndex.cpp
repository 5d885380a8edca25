#include "document/model/StratumListIndex.h"

#include "core/StringHelpers.h"
#include "document/model/DocumentCapacities.h"

StratumListIndex::StratumListIndex(std::vector<std::string>& names, std::vector<double>& areas)
    : names_(names), areas_(areas) {
    IndexFrom(0);
}

void StratumListIndex::IndexFrom(std::size_t first) {
    if (first == 0) positions_.clear();
    if (areas_.size() != names_.size()) areas_.resize(names_.size(), 1.0);
    positions_.reserve(names_.size());
    for (std::size_t i = first; i < names_.size(); ++i) positions_.emplace(names_[i], i);
    indexed_ = names_.size();
}

int StratumListIndex::Find(const std::string& name) {
    if (names_.size() != indexed_ || areas_.size() != names_.size()) IndexFrom(0);
    const auto found = positions_.find(name.empty() ? std::string(kUnknownWord) : name);
    return found == positions_.end() ? -1 : static_cast<int>(found->second);
}

int StratumListIndex::FindOrAdd(const std::string& name, double area) {
    const int found = Find(name);
    if (found >= 0) {
        if (area > 0.0) areas_[static_cast<std::size_t>(found)] = area;
        return found;
    }
    const std::string key = name.empty() ? std::string(kUnknownWord) : name;
    const int added = AppendStratum(names_, areas_, key, area);
    if (added >= 0)
        IndexFrom(indexed_);
    else
        refused_ = true;
    return added;
}

int AppendStratum(std::vector<std::string>& names, std::vector<double>& areas, const std::string& name,
                  double area) {
    if (names.size() >= kStratumListCapacity) return -1;
    names.push_back(name);
    areas.resize(names.size() - 1, 1.0);
    areas.push_back(area < 0.0 ? 1.0 : area);
    return static_cast<int>(names.size() - 1);
}
