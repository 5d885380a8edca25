#include "io/gis/PolygonOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/StratumListIndex.h"
#include "io/gis/MapProjection.h"
#include "io/gis/WaypointPaths.h"
#include "platform/NumericLocale.h"

namespace {

constexpr std::size_t kMaximumStandIdLength = 20;
constexpr double kAcresPerHectare = 2.471053815;
constexpr std::uint8_t kInactiveBit = 0x40;
constexpr std::uint8_t kPlacedClearBits = 0x40 | 0x20 | 0x10;

void ReplaceFirst(std::string& text, const std::string& what, const std::string& with) {
    const std::size_t at = text.find(what);
    if (at != std::string::npos) text.replace(at, what.size(), with);
}

// A UTM zone chosen from a geographic file's extent, on the file's own
// geographic system, so that geographic boundaries are measured in metres.
std::string AutoUtmText(const MapProjection& geographic, const GeoBox& extent) {
    std::string text = kUtmTemplateStoredText;
    ReplaceFirst(text, "GEOGCS[]", geographic.geographicElementText);
    ReplaceFirst(text, "WGS_1984_UTM_Zone_16N", geographic.datumName + "_UTM_Zone_16N");
    for (char& c : text)
        if (c == '^') c = '"';
    const double centreLongitude = (extent.x1 + extent.x2) / 2.0;
    const double centreLatitude = (extent.y1 + extent.y2) / 2.0;
    // The box is checked before this; the clamp keeps longitude 180 in zone 60.
    const int zone = static_cast<int>(std::clamp((centreLongitude + 180.0) / 6.0 + 1.0, 1.0, 60.0));
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%d", std::abs(zone) * 6 - 183);
    ReplaceFirst(text, "\"Central_Meridian\",-87", std::string("\"Central_Meridian\",") + buffer);
    if (centreLatitude >= 0.0) {
        std::snprintf(buffer, sizeof buffer, "Zone_%dN", zone);
    } else {
        std::snprintf(buffer, sizeof buffer, "Zone_%dS", zone);
        ReplaceFirst(text, "[\"False_Northing\",0]", "[\"False_Northing\",10000000]");
    }
    ReplaceFirst(text, "Zone_16N", buffer);
    return text;
}

// One polygon as read: its outer rings and holes with their areas.
struct StandPolygon {
    std::vector<std::unique_ptr<GeoPolygon>> outer, holes;
    std::vector<double> outerArea, holeArea;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;  // the outer rings' box

    double NetArea() const {
        if (outer.empty()) return 0.0;
        if (outer.size() == 1) {
            double area = outerArea[0];
            for (double h : holeArea) area -= h;
            return area;
        }
        // Each hole belongs to the first ring that holds one of its vertices.
        std::vector<int> owner(holes.size(), -1);
        double net = 0.0;
        for (std::size_t r = 0; r < outer.size(); ++r) {
            double area = outerArea[r];
            for (std::size_t h = 0; h < holes.size(); ++h) {
                if (owner[h] != -1) continue;
                const GeoPolygon& hole = *holes[h];
                for (int v = 0; v < hole.vertexCount; ++v) {
                    if (outer[r]->ContainsPoint(hole.x[v], hole.y[v]) == 1) {
                        owner[h] = static_cast<int>(r);
                        area -= holeArea[h];
                        break;
                    }
                }
            }
            net += area;
        }
        return net;
    }

    bool Contains(double px, double py) const {
        bool in = false;
        for (const auto& r : outer)
            if (r->ContainsPoint(px, py) == 1) {
                in = true;
                break;
            }
        if (!in) return false;
        for (const auto& h : holes)
            if (h->ContainsPoint(px, py) == 1) return false;
        return true;
    }
};

// Reads polygon `index` into rings: parts of three points or fewer end the
// polygon, rings that cannot be built are dropped, counter-clockwise rings
// are holes. 0 when the record or a vertex's projection fails.
int ReadStandPolygon(PolygonOverlaySource& source, int index, bool geographic, double unitFactor,
                     const MapProjection& projection, StandPolygon& polygon) {
    std::vector<std::vector<GeoPoint>> parts;
    if (source.ReadPolygonParts(index, parts) == 0) return 0;
    GeoBox box(GeoPoint(1.7976931348623157e308, 1.7976931348623157e308),
               GeoPoint(-1.7976931348623157e308, -1.7976931348623157e308));
    for (const auto& part : parts) {
        if (part.size() <= 3) break;
        const std::size_t n = part.size() - 1;
        std::vector<double> xs(n), ys(n);
        for (std::size_t i = 0; i < n; ++i) {
            if (geographic) {
                if (ProjectionForward(projection, part[i].x, part[i].y, xs[i], ys[i], 1) != 1) return 0;
            } else {
                xs[i] = part[i].x * unitFactor;
                ys[i] = part[i].y * unitFactor;
            }
        }
        auto ring = std::make_unique<GeoPolygon>();
        if (ring->BuildFromArrays(xs.data(), ys.data(), static_cast<int>(n), 0, 1, 0.0, 0.0, 0) != 1) continue;
        const double area = GeoPolygon::RingArea(ring->x.data(), ring->y.data(), ring->vertexCount);
        if (ring->IsCounterClockwise() == 1) {
            polygon.holes.push_back(std::move(ring));
            polygon.holeArea.push_back(area);
        } else {
            ring->MergeBoxInto(box, 0);
            polygon.outer.push_back(std::move(ring));
            polygon.outerArea.push_back(area);
        }
    }
    for (auto& h : polygon.holes) h->RestoreBaseCoordinates();
    polygon.minX = box.x1;
    polygon.minY = box.y1;
    polygon.maxX = box.x2;
    polygon.maxY = box.y2;
    return 1;
}

// Parses the file's projection and sets up the dispatcher; 0 (after any
// message) when the file cannot be placed.
int SetUpProjection(PolygonOverlaySource& source, bool& geographic, double& unitFactor) {
    MapProjection& projection = TheMapProjection();
    projection.Reset();
    std::string text;
    if (source.ReadProjectionText(text) == 0) return 0;
    if (text.size() > 8192) text.resize(8192);
    ParseProjectionText(projection, text);
    if (projection.usable != 1) {
        QuietMessageBox("Shape file in projection is not supported.");
        return 0;
    }
    geographic = projection.projectionCode == 0;
    unitFactor = projection.metresPerLinearUnit;
    if (geographic) {
        const GeoBox extent = source.Extent();
        const std::string problem = GeographicExtentProblem(extent);
        if (!problem.empty()) {
            const std::string name = source.Name().empty() ? std::string("The polygon file") : "The file " + source.Name();
            QuietMessageBox(name + " is in longitude and latitude, but its header's bounding box " + problem +
                            ". The file is not overlaid.");
            return 0;
        }
        const std::string utm = AutoUtmText(projection, extent);
        projection.Reset();
        ParseProjectionText(projection, utm);
        if (projection.usable != 1) return 0;
    }
    // Both directions are checked: the plots go forward, and a projection
    // that cannot be set up would leave the last file's set-up in place.
    if (ProjectionInitForward(projection) != 1 || ProjectionInitInverse(projection) != 1) {
        QuietMessageBox("Shape file projection is not supported.");
        return 0;
    }
    return 1;
}

}  // namespace

std::string GeographicExtentProblem(const GeoBox& extent) {
    const double values[4] = {extent.x1, extent.y1, extent.x2, extent.y2};
    for (double v : values)
        if (!std::isfinite(v)) return "holds a value that is not a number";
    char text[160];
    const auto outside = [&](const char* what, double low, double high, double limit) {
        CNumericLocaleScope locale;
        std::snprintf(text, sizeof text, "runs from %s %.6g to %.6g, beyond %g to %g", what, low, high, -limit, limit);
        return std::string(text);
    };
    if (extent.x1 < -180.0 || extent.x2 > 180.0 || extent.x1 > 180.0 || extent.x2 < -180.0)
        return outside("longitude", extent.x1, extent.x2, 180.0);
    if (extent.y1 < -90.0 || extent.y2 > 90.0 || extent.y1 > 90.0 || extent.y2 < -90.0)
        return outside("latitude", extent.y1, extent.y2, 90.0);
    return std::string();
}

PlotPositionIndex::PlotPositionIndex(const std::vector<double>& x, const std::vector<double>& y,
                                     const std::vector<char>& usable) {
    std::vector<std::uint32_t> order;
    for (std::size_t p = 0; p < x.size(); ++p)
        if (usable[p] && !std::isnan(x[p]) && !std::isnan(y[p])) order.push_back(static_cast<std::uint32_t>(p));
    std::stable_sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) { return x[a] < x[b]; });
    for (std::uint32_t p : order) {
        xs_.push_back(x[p]);
        ys_.push_back(y[p]);
        plots_.push_back(p);
    }
}

double AreaToAcres(double value, int unit) {
    switch (unit) {
        case kAreaHectares: return value * kAcresPerHectare;
        case kAreaSquareFeet: return value / 43560.0;
        case kAreaSquareMetres: return value / 10000.0 * kAcresPerHectare;
        case kAreaSquareChains: return value / 10.0;
        default: return value;
    }
}

int OverlayPolygonSource(PolygonOverlaySource& source, CQuorvelDoc& doc, const PolygonOverlayOptions& options) {
    const int polygonCount = source.PolygonCount();
    if (polygonCount <= 0) return 0;
    bool geographic = false;
    double unitFactor = 1.0;
    if (SetUpProjection(source, geographic, unitFactor) == 0) return 0;
    const MapProjection& projection = TheMapProjection();

    if (source.OpenTable() == 0) return 0;
    const std::string standColumn = TrimWhiteSpace(options.standIdColumn);
    if (standColumn.empty()) {
        QuietMessageBox("Stand id column name must be specified.");
        return 0;
    }
    const int standField = source.FindField(standColumn);
    if (standField < 0) {
        QuietMessageBox("Stand id column name was not found in the shape dbf file.");
        return 0;
    }
    int areaField = -1;
    if (options.calculateAreas == 0) {
        const std::string areaColumn = TrimWhiteSpace(options.landAreaColumn);
        if (areaColumn.empty()) {
            QuietMessageBox("Land area column name must be specified");
            return 0;
        }
        areaField = source.FindField(areaColumn);
        if (areaField < 0) {
            QuietMessageBox("Land area column name was not found in the shape dbf file");
            return 0;
        }
    }
    if (source.RecordCount() != polygonCount) {
        QuietMessageBox("Shape file and associated dbf do not have the same number of records.");
        return 0;
    }

    // Working copies of the plots: position in the file's metres, status, stratum.
    const std::uint32_t plotCount = doc.PlotCount;
    std::vector<double> plotX(plotCount), plotY(plotCount);
    std::vector<char> placed(plotCount, 0);
    std::vector<std::uint8_t> status(plotCount);
    std::vector<std::string> stratum(plotCount);
    for (std::uint32_t p = 0; p < plotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) return 0;
        stratum[p] = doc.StratumId;
        status[p] = doc.GpsVisitType;
        if (options.inactivateOutside == 1) status[p] |= kInactiveBit;
        // A plot whose position cannot be projected lies in no stand.
        placed[p] = ProjectionForward(projection, doc.Longitude, doc.Latitude, plotX[p], plotY[p], 1) == 1;
    }

    std::vector<std::string> ids(static_cast<std::size_t>(polygonCount));
    std::vector<double> tableAcres(static_cast<std::size_t>(polygonCount), -1.0);
    for (int i = 0; i < polygonCount; ++i) {
        std::string id = TrimWhiteSpace(source.FieldValue(i, standField));
        if (id.size() > kMaximumStandIdLength) {
            char text[80];
            std::snprintf(text, sizeof text, "A stratum Id length exceeds the maximum of %d.",
                          static_cast<int>(kMaximumStandIdLength));
            QuietMessageBox(text);
            return 0;
        }
        NormalizeCodeCase(options.caseRule, id, 2);
        RemoveBlanksCommasBars(id);
        ids[i] = id;
        if (areaField >= 0) {
            const std::string value = TrimWhiteSpace(source.FieldValue(i, areaField));
            const double area = StrtodC(value.c_str(), nullptr);
            tableAcres[i] = area < 0.0 ? -1.0 : AreaToAcres(area, options.areaUnit);
        }
    }
    if (AreStringsUnique(ids) == 0 &&
        QuietMessageBox("Polygon StratumID's are not unigue. Continue with the overlay?", MB_YESNO) != IDYES)
        return 0;

    std::vector<double> landAcres(static_cast<std::size_t>(polygonCount), 0.0);
    const PlotPositionIndex plots(plotX, plotY, placed);
    for (int i = 0; i < polygonCount; ++i) {
        StandPolygon polygon;
        if (ReadStandPolygon(source, i, geographic, unitFactor, projection, polygon) == 0) return 0;
        const double netAcres = polygon.NetArea() / 10000.0 * kAcresPerHectare;
        landAcres[i] = (tableAcres[i] > 0.0 && options.calculateAreas == 0) ? tableAcres[i] : netAcres;
        if (polygon.outer.empty()) continue;
        plots.ForEachInBox(polygon.minX, polygon.minY, polygon.maxX, polygon.maxY, [&](std::uint32_t p) {
            if (!polygon.Contains(plotX[p], plotY[p])) return;
            stratum[p] = ids[i];
            status[p] &= static_cast<std::uint8_t>(~kPlacedClearBits);
        });
    }

    for (std::uint32_t p = 0; p < plotCount; ++p) {
        if (doc.ReadPlotHeader(p) != 1) return 0;
        doc.GpsVisitType = status[p];
        doc.StratumId = stratum[p];
        if (doc.WritePlotHeader(p) != 1) return 0;
    }
    StratumListIndex strata(doc.StratumNames, doc.StratumAreas);
    for (int i = 0; i < polygonCount; ++i) strata.FindOrAdd(ids[i], landAcres[i]);
    doc.SetModifiedFlag(true);
    return 1;
}

int OverlayPolygonFiles(const std::vector<std::string>& paths, CQuorvelDoc& doc, PolygonOverlayOptions options,
                        const PolygonSourceOpener& open, bool askAfterLast, bool* stopped) {
    int applied = 0;
    if (stopped != nullptr) *stopped = false;
    options.inactivateOutside = 1;
    for (std::size_t i = 0; i < paths.size(); ++i) {
        std::unique_ptr<PolygonOverlaySource> source = open(paths[i]);
        const int result = source ? OverlayPolygonSource(*source, doc, options) : 0;
        if (result == 1) {
            ++applied;
            options.inactivateOutside = 0;
            continue;
        }
        std::string text = "Errors were detected in the shape file " + paths[i] + ", and it was not imported.";
        if (i + 1 < paths.size() || askAfterLast) {
            if (AfxMessageBox(text + "Continue loading?", MB_YESNO) != IDYES) {
                if (stopped != nullptr) *stopped = true;
                break;
            }
        } else {
            AfxMessageBox(text);
        }
    }
    return applied;
}

std::string ShapeFileBasePath(const std::string& path) {
    std::string p = path;
    while (!p.empty() && (p.back() == '\n' || p.back() == '\r')) p.pop_back();
    return BasePathOf(p);
}

std::string FindShapeCompanion(const std::string& base, const std::string& extension) {
    return FindExistingFileAnyCase(base, extension);
}

int ReadShapeFileList(const std::string& path, std::vector<std::string>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return 0;
    lines.clear();
    std::string line;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
        if (!TrimWhiteSpace(line).empty()) lines.push_back(line);
    }
    return 1;
}
