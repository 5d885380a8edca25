#pragma once
// One GPS way point or stand-boundary vertex of the document's two way-point
// lists (TargetWaypoints holds the way points, VisitedWaypoints the boundary
// points; neither is saved with the document), the words its indexes stand
// for, and the filter that decides whether a point is written.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

struct WayPoint {
    std::uint8_t Status = 0;
    std::uint8_t List = 0;      // 0 way point, 1 boundary point
    std::uint8_t Source = 0;    // index into the source (or boundary) names
    std::uint8_t Kind = 0;      // index into the kind (or ring) names
    std::uint8_t Visit = 0;     // index into the visit names
    std::int32_t Sequence = 0;  // running number in its list
    std::string Name;
    std::string Group;
    std::string PlotId;
    std::string StratumId;
    std::string PersonId;
    std::array<std::string, 2> UnusedTexts;
    std::string Note;
    std::string Feature;
    std::string UnusedText3;
    std::string Time;
    std::string Date;
    std::array<double, 2> UnusedValues{};
    double Latitude = 0.0;   // decimal degrees, south negative
    double Longitude = 0.0;  // decimal degrees, west negative
    double Elevation = 0.0;
    std::int32_t UnusedInt = 0;

    // Every field to its reset value: list 1 for a boundary point, the
    // program-wide default source, kind and visit of that list, the sequence.
    void Reset(int boundaryPoint, std::int32_t sequence);
};

// The program-wide way-point filter: pass flags by source (4), kind (14) and
// visit (5), and whether the boundary points are written too. Every entry
// passes as the program sets it.
struct WayPointFilterSettings {
    std::array<std::uint8_t, 4 * 14 * 5> pass;
    std::uint8_t writeBoundaryPoints = 1;
    WayPointFilterSettings() { pass.fill(1); }
};
extern WayPointFilterSettings WayPointFilter;

// 1 when the point is to be written: its filter entry passes and it is of a
// kind 7 or higher, or has a position, or holds some text. Indexes outside
// the table (rings 14 and up, boundaries 4 and up) take the entry of the
// table's last row in that direction, so no byte outside it is read.
int WayPointPassesFilter(const WayPointFilterSettings& filter, const WayPoint& point);

// The short (file) and long (display) words of the indexes.
enum class WayPointNames { Kind, Source, Visit, Ring, Boundary, BoundaryVisit };
const std::vector<std::string>& WayPointNameTable(WayPointNames table, bool longForm);
// The word of an index; the empty text for an index the table does not hold.
std::string WayPointName(WayPointNames table, bool longForm, int index);

// Fills the document's twelve name lists (kind, source, visit, ring,
// boundary and boundary visit names, each short then long) and empties its
// way-point and boundary-point lists.
void InitWaypointNameTables(CQuorvelDoc& doc);
