// Stratum reassignment of plots by their identifiers, as the custom
// procedure module's general procedure asks for it.
#include "document/model/QuorvelDoc.h"

namespace {

// The to-text of the first from-text equal to id; null when none.
const std::string* Replacement(const std::vector<std::string>& from, const std::vector<std::string>& to,
                               const std::string& id) {
    for (std::size_t j = 0; j < from.size() && j < to.size(); ++j)
        if (from[j] == id) return &to[j];
    return nullptr;
}

}  // namespace

void CQuorvelDoc::RenamePlotFieldsByList(std::vector<std::string>& from, std::vector<std::string>& to) {
    for (std::uint32_t p = 0; p < PlotCount; ++p) {
        if (ReadPlotHeader(p) != 1) continue;
        bool changed = false;
        if (const std::string* stratum = Replacement(from, to, PlotId)) {
            StratumId = *stratum;
            changed = true;
        }
        if (AlternateMeasurement == 1) {
            if (const std::string* stratum = Replacement(from, to, PlotIdAlt)) {
                StratumIdAlt = *stratum;
                changed = true;
            }
        }
        if (!changed) continue;
        WritePlotHeader(p);
        // The reassignment is an edit the user must be asked to save.
        SetModifiedFlag();
    }
    from.clear();
    to.clear();
}
