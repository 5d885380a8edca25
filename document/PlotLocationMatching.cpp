#include "document/PlotLocationMatching.h"

#include "core/StringHelpers.h"
#include "document/QuorvelDoc.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double kLocationTolerance = 5.6e-5;

bool IdsAgree(std::int16_t caseRule, std::string a, std::string b) {
    if (IsDigitString(a) && IsDigitString(b))
        return std::strtoll(TrimWhiteSpace(a).c_str(), nullptr, 10) ==
               std::strtoll(TrimWhiteSpace(b).c_str(), nullptr, 10);
    a = TrimWhiteSpace(a);
    b = TrimWhiteSpace(b);
    NormalizeCodeCase(caseRule, a, 1);
    NormalizeCodeCase(caseRule, b, 1);
    return a == b;
}

}  // namespace

int PlotRecordsMatch(const CQuorvelDoc* doc, const StratumPlotSizes& a, const StratumPlotSizes& b,
                     double distance) {
    const double dLat = a.latitude - b.latitude;
    const double dLon = a.longitude - b.longitude;
    if (!(std::sqrt(dLat * dLat + dLon * dLon) <= distance)) return 0;
    const std::int16_t plotCase = doc ? doc->PlotIdCase : 0;
    const std::int16_t stratumCase = doc ? doc->StratumIdCase : 0;
    return IdsAgree(plotCase, a.plotId, b.plotId) && IdsAgree(stratumCase, a.stratumName, b.stratumName) &&
                   IdsAgree(0, a.cruiserId, b.cruiserId)
               ? 1
               : 0;
}

int FindMatchingPlotRecord(const CQuorvelDoc* doc, const StratumPlotSizes& record,
                           const std::vector<StratumPlotSizes>& list, double distance) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (PlotRecordsMatch(doc, record, list[i], distance)) return static_cast<int>(i);
    return -1;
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
