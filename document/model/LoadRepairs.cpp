#include "document/model/LoadRepairs.h"

#include <unordered_set>

#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/UnitConversion.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumListIndex.h"

namespace {

void MakeParallel(std::vector<std::string>& names, std::vector<double>& areas) {
    if (areas.size() != names.size()) areas.resize(names.size(), 1.0);
}

std::string WithoutSeparators(const std::string& name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name)
        if (c != ' ' && c != ',' && c != '|') out += c;
    return out;
}

std::string NormalizedName(std::int16_t caseRule, std::string name) {
    NormalizeCodeCase(caseRule, name, 1);
    return name;
}

// Text between `from` and the next `separator` (or the end); `next` is set to
// the separator's position, or npos when there is none.
std::string PartUpTo(const std::string& text, std::size_t from, char separator, std::size_t& next) {
    next = text.find(separator, from);
    return text.substr(from, next == std::string::npos ? std::string::npos : next - from);
}

}  // namespace

void CleanStratumList(std::vector<std::string>& names, std::vector<double>& areas) {
    MakeParallel(names, areas);
    // One pass that keeps the named entries in order: a list of many blank
    // names costs no more than its length.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        std::string name = WithoutSeparators(names[i]);
        if (name.empty()) continue;
        names[kept] = std::move(name);
        areas[kept] = areas[i];
        ++kept;
    }
    names.resize(kept);
    areas.resize(kept);
    if (names.empty()) {
        names.assign(1, kUnknownWord);
        areas.assign(1, 1.0);
    } else if (names.front() != kUnknownWord) {
        names.insert(names.begin(), kUnknownWord);
        areas.insert(areas.begin(), 1.0);
    }
}

std::uint16_t PackOutputOptionWord(int a, int b, int c, int d, int e) {
    return static_cast<std::uint16_t>(a | b << 1 | c << 2 | d << 4 | e << 8);
}

void UnpackOutputOptionWord(std::uint16_t word, std::int32_t* a, std::int32_t* b, std::int32_t* c,
                            std::int16_t* d, std::int16_t* e) {
    *a = word & 1;
    *b = (word >> 1) & 1;
    *c = (word >> 2) & 1;
    *d = static_cast<std::int16_t>((word >> 4) & 15);
    *e = static_cast<std::int16_t>((word >> 8) & 15);
}

int CQuorvelDoc::FindOrAddStratum(std::vector<std::string>& names, const std::string& name,
                                  std::vector<double>& areas, double area) {
    MakeParallel(names, areas);
    const std::string key = name.empty() ? std::string(kUnknownWord) : name;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == key) {
            if (area > 0.0) areas[i] = area;
            return static_cast<int>(i);
        }
    }
    return AppendStratum(names, areas, key, area);
}

int CQuorvelDoc::FindOrAddStratum(std::vector<std::string>& names, std::string& name, std::vector<double>& areas,
                                  double area) {
    if (name.empty()) name = kUnknownWord;
    return FindOrAddStratum(names, static_cast<const std::string&>(name), areas, area);
}

void CQuorvelDoc::RemoveDuplicateStrata() {
    MakeParallel(StratumNames, StratumAreas);
    std::vector<std::string> keptNames;
    std::vector<double> keptAreas;
    std::unordered_set<std::string> seen;
    seen.reserve(StratumNames.size());
    for (std::size_t i = 0; i < StratumNames.size(); ++i) {
        std::string name = NormalizedName(StratumIdCase, StratumNames[i]);
        if (!seen.insert(name).second) continue;
        keptNames.push_back(std::move(name));
        keptAreas.push_back(StratumAreas[i]);
    }
    StratumNames = std::move(keptNames);
    StratumAreas = std::move(keptAreas);
}

void CQuorvelDoc::RemoveUnusedStrata() {
    RemoveDuplicateStrata();
    std::unordered_set<std::string> used;
    auto collect = [&](const std::string& id) {
        const std::string name = NormalizedName(StratumIdCase, id);
        if (!name.empty() && !EqualsNoCase(name, kUnknownWord)) used.insert(name);
    };
    for (std::uint32_t plot = 0; plot < PlotCount; ++plot) {
        if (ReadPlotHeader(plot) == 0) continue;
        collect(StratumId);
        if (AlternateMeasurement > 0) collect(StratumIdAlt);
    }
    std::vector<std::string> keptNames;
    std::vector<double> keptAreas;
    for (std::size_t i = 0; i < StratumNames.size(); ++i) {
        const std::string name = NormalizedName(StratumIdCase, StratumNames[i]);
        if (!EqualsNoCase(name, kUnknownWord) && used.count(name) == 0) continue;
        keptNames.push_back(std::move(StratumNames[i]));
        keptAreas.push_back(StratumAreas[i]);
    }
    StratumNames = std::move(keptNames);
    StratumAreas = std::move(keptAreas);
}

void CQuorvelDoc::ParseGroupNameRecord(const std::string& record, int group) {
    if (group < 0 || group >= static_cast<int>(kGroupTextCapacity)) return;
    const auto g = static_cast<std::size_t>(group);
    std::string* lists[4] = {&GroupTexts1[g], &GroupTexts2[g], &GroupTexts3[g], &GroupTexts4[g]};
    for (auto* list : lists) list->clear();

    std::size_t tab = record.find('\t');
    if (tab == std::string::npos) {
        GroupNames[g] = record;
        return;
    }
    GroupNames[g] = record.substr(0, tab);
    // The lists are TAB fields; the fourth may also end at the form feed that
    // opens the texts (both forms of the record are in use).
    std::size_t end = tab;
    for (int k = 0; k < 4; ++k) {
        const std::size_t from = end + 1;
        end = k < 3 ? record.find('\t', from) : record.find_first_of("\t\f", from);
        if (end == std::string::npos) end = record.find('\f', from);  // fewer TABs than written
        const std::string part = record.substr(from, end == std::string::npos ? std::string::npos : end - from);
        if (!part.empty()) *lists[k] = part;
        if (end == std::string::npos) return;
        if (record[end] == '\f') break;
    }

    std::string* texts[8] = {&GroupTexts5[g],  &GroupTexts6[g],  &GroupTexts7[g],  &GroupTexts8[g],
                             &GroupTexts9[g],  &GroupTexts10[g], &GroupTexts11[g], &GroupTexts12[g]};
    std::size_t ff = record.find('\f', end);
    for (int run = 0; run < 2; ++run) {
        if (ff == std::string::npos) return;
        for (int k = 0; k < 4; ++k) {
            std::size_t next = 0;
            *texts[run * 4 + k] = PartUpTo(record, ff + 1, '\f', next);
            ff = next;
            if (ff == std::string::npos) return;
        }
        // The four texts' closing form feed is followed by the next run's opening one.
        ff = record.find('\f', ff + 1);
    }
}

std::string CQuorvelDoc::GetCustomPlotValueText(int field) const {
    if (field < 0 || field >= static_cast<int>(kCustomPlotFieldCapacity)) return {};
    const auto f = static_cast<std::size_t>(field);
    const int type = CustomPlotFieldTypes[f];
    if (type == 1 || type == 3) return CustomPlotTexts[f];
    if (type == 2) {
        // The drop list's items are the tab-separated parts of its list text.
        std::vector<std::string> items;
        std::size_t from = 0;
        const std::string& list = CustomPlotTexts2[f];
        for (;;) {
            std::size_t next = 0;
            items.push_back(PartUpTo(list, from, '\t', next));
            if (next == std::string::npos) break;
            from = next + 1;
        }
        const std::size_t index = CustomPlotBytes[f];
        return index < items.size() ? items[index] : CustomPlotTexts[f];
    }
    return FormatDecimalValue(CustomPlotFieldDecimals[f] % 16u, CustomPlotValues[f], 1);
}

void CQuorvelDoc::ConvertPlotValueUnits(double* value, int kind, int decimals, int metricDecimals) {
    RoundTripUnitPrecisionParam(MeasurementSystem, SourceUnitSystem, value, kind, decimals,
                                metricDecimals);
}

void CQuorvelDoc::ConvertPlotFloatUnits(float* value, int kind, int decimals, int metricDecimals) {
    RoundTripUnitPrecisionParamFloat(MeasurementSystem, SourceUnitSystem, value, kind, decimals,
                                     metricDecimals);
}
