#include "document/model/WayPoint.h"

#include "core/ListHelpers.h"
#include "document/model/QuorvelDoc.h"

#include <algorithm>

WayPointFilterSettings WayPointFilter;

void WayPoint::Reset(int boundaryPoint, std::int32_t sequence) {
    *this = WayPoint();
    List = boundaryPoint ? 1 : 0;
    Source = static_cast<std::uint8_t>(boundaryPoint ? WayPointDefaults.sourceIndex1 : WayPointDefaults.sourceIndex0);
    Kind = static_cast<std::uint8_t>(boundaryPoint ? WayPointDefaults.kindIndex1 : WayPointDefaults.kindIndex0);
    Visit = static_cast<std::uint8_t>(boundaryPoint ? WayPointDefaults.visitStateIndex1
                                                    : WayPointDefaults.visitStateIndex0);
    Sequence = sequence;
}

int WayPointPassesFilter(const WayPointFilterSettings& filter, const WayPoint& point) {
    const int source = std::min<int>(point.Source, 3);
    const int kind = std::min<int>(point.Kind, 13);
    const int visit = std::min<int>(point.Visit, 4);
    if (filter.pass[static_cast<std::size_t>(source * 70 + kind * 5 + visit)] == 0) return 0;
    if (point.Kind >= 7) return 1;
    if (point.Latitude != 0.0 || point.Longitude != 0.0 || point.Elevation != 0.0) return 1;
    for (const std::string* text : {&point.Name, &point.Group, &point.Time, &point.Date, &point.Note, &point.PlotId,
                                    &point.StratumId, &point.Feature})
        if (!text->empty()) return 1;
    return 0;
}

namespace {

std::vector<std::string> Numbered(const char* word, int from, int to, const char* suffix) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i) + word + suffix);
    return out;
}

std::vector<std::string> RingNames() {
    std::vector<std::string> rings = Numbered("Main", 1, 5, "");
    for (const auto& list : {Numbered("Hole", 1, 9, ""), Numbered("Main", 1, 5, "0"), Numbered("Hole", 1, 9, "0")})
        rings.insert(rings.end(), list.begin(), list.end());
    return rings;
}

}  // namespace

const std::vector<std::string>& WayPointNameTable(WayPointNames table, bool longForm) {
    static const std::vector<std::string> kindShort{"0Mrk",  "1Plt",  "2Stn",   "3UrA",   "4UrB",   "5UrC",   "6UrD",
                                                    "7Mrk0", "8Plt0", "9Stn0",  "10UrA0", "11UrB0", "12UrC0", "13UrD0"};
    static const std::vector<std::string> kindLong{
        "0Mark",  "1Plot",  "2Station",  "3UserA",   "4UserB",   "5UserC",   "6UserD",
        "7Mark0", "8Plot0", "9Station0", "10UserA0", "11UserB0", "12UserC0", "13UserD0"};
    static const std::vector<std::string> sourceShort{"0QVN", "1Solo", "2ArcP", "3Shp"};
    static const std::vector<std::string> sourceLong{"0QVNav", "1Solo", "2ArcPad", "3Shape"};
    static const std::vector<std::string> visitShort{"0NoVis", "1Vis", "2ReVis", "3VisEd", "4ReVed"};
    static const std::vector<std::string> visitLong{"0No-visit", "1Visit", "2Revisit", "3Visted", "4Revisited"};
    static const std::vector<std::string> rings = RingNames();
    static const std::vector<std::string> boundaryShort{"0Bnd0"};
    static const std::vector<std::string> boundaryLong{"0Boundary0"};
    switch (table) {
    case WayPointNames::Kind: return longForm ? kindLong : kindShort;
    case WayPointNames::Source: return longForm ? sourceLong : sourceShort;
    case WayPointNames::Ring: return rings;
    case WayPointNames::Boundary: return longForm ? boundaryLong : boundaryShort;
    case WayPointNames::Visit:
    case WayPointNames::BoundaryVisit: break;
    }
    return longForm ? visitLong : visitShort;
}

std::string WayPointName(WayPointNames table, bool longForm, int index) {
    const std::vector<std::string>& names = WayPointNameTable(table, longForm);
    return index >= 0 && static_cast<std::size_t>(index) < names.size() ? names[static_cast<std::size_t>(index)]
                                                                       : std::string();
}

void InitWaypointNameTables(CQuorvelDoc& doc) {
    static constexpr WayPointNames kOrder[] = {WayPointNames::Kind,     WayPointNames::Source,
                                               WayPointNames::Visit,    WayPointNames::Ring,
                                               WayPointNames::Boundary, WayPointNames::BoundaryVisit};
    std::size_t list = 0;
    for (const WayPointNames table : kOrder)
        for (const bool longForm : {false, true}) doc.WaypointNameLists[list++] = WayPointNameTable(table, longForm);
    doc.TargetWaypoints.clear();
    doc.VisitedWaypoints.clear();
}
