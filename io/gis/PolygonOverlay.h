#pragma once
// The stand-boundary overlay: every plot whose position lies inside a stand
// polygon takes the stand's id as its stratum and becomes active, plots
// outside every stand become inactive, and each stand becomes a stratum with
// its land area in acres.
//
// The overlay reads its polygons through PolygonOverlaySource, so the same
// core serves polygon shapefiles and the shapefiles a geodatabase export
// leaves behind. Every failure returns 0 before any plot or stratum is
// written, so the document stays as it was.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "io/gis/GeoPolygon.h"

class CQuorvelDoc;

// One polygon file with its attribute table, as the overlay reads it.
class PolygonOverlaySource {
public:
    virtual ~PolygonOverlaySource() = default;
    // Polygons in the file (record order); 0 or less: nothing to overlay.
    virtual int PolygonCount() = 0;
    // The file's bounding box: x1/y1 the least x/y, x2/y2 the greatest.
    virtual GeoBox Extent() = 0;
    // The file as the messages name it; empty when it has no name.
    virtual std::string Name() { return std::string(); }
    // The projection file's text; 0 when there is none.
    virtual int ReadProjectionText(std::string& text) = 0;
    // The attribute table: 0 when it cannot be opened.
    virtual int OpenTable() = 0;
    virtual int RecordCount() = 0;
    // A column by name, trimmed and without regard to case; -1 when absent.
    virtual int FindField(const std::string& name) = 0;
    virtual std::string FieldValue(int record, int field) = 0;
    // The parts of polygon `index` in file coordinates, each closed (its last
    // point repeats the first). 0 when the record cannot be read; a polygon
    // past the end of the index has no parts.
    virtual int ReadPolygonParts(int index, std::vector<std::vector<GeoPoint>>& parts) = 0;
};

// Plot positions sorted by x, so that a stand meets only the plots of its
// box's x range rather than every plot of the cruise.
class PlotPositionIndex {
public:
    // Plots whose `usable` entry is 0 are left out.
    PlotPositionIndex(const std::vector<double>& x, const std::vector<double>& y, const std::vector<char>& usable);
    // Calls visit(plot) for each indexed plot inside the box (edges included).
    template <class Visit>
    void ForEachInBox(double minX, double minY, double maxX, double maxY, Visit visit) const {
        auto it = std::lower_bound(xs_.begin(), xs_.end(), minX);
        for (auto i = static_cast<std::size_t>(it - xs_.begin()); i < xs_.size() && xs_[i] <= maxX; ++i) {
            if (ys_[i] >= minY && ys_[i] <= maxY) visit(plots_[i]);
        }
    }

private:
    std::vector<double> xs_, ys_;
    std::vector<std::uint32_t> plots_;
};

// Land area units of the table's area column.
enum OverlayAreaUnit { kAreaAcres = 0, kAreaHectares, kAreaSquareFeet, kAreaSquareMetres, kAreaSquareChains };
// Acres from a value in the unit (0 to 4; any other unit leaves it as acres).
double AreaToAcres(double value, int unit);

struct PolygonOverlayOptions {
    std::int16_t caseRule = 0;  // the document's letter case of stratum ids
    int calculateAreas = 0;     // 1: land areas from the polygons, no area column
    int areaUnit = kAreaAcres;
    std::string standIdColumn;
    std::string landAreaColumn;
    // 1: plots outside this file's stands become inactive. A command that
    // overlays several files sets it for its first applied file only, so
    // plots placed by an earlier file keep their place.
    int inactivateOutside = 1;
};

// Overlays one polygon file on the document's plots. 1 when applied (the
// document is then marked modified), 0 when not; the messages of the
// failures it knows go through the quiet message box. A geographic file
// whose bounding box is not finite or leaves longitudes -180 to 180 and
// latitudes -90 to 90 is refused: its UTM zone comes from that box.
int OverlayPolygonSource(PolygonOverlaySource& source, CQuorvelDoc& doc, const PolygonOverlayOptions& options);
// Why a geographic file's bounding box cannot place it ("" when it can).
std::string GeographicExtentProblem(const GeoBox& extent);

// Opens the polygon file at a path; null when its files cannot be opened
// (after any message of its own).
using PolygonSourceOpener = std::function<std::unique_ptr<PolygonOverlaySource>(const std::string& path)>;

// The overlay of several files in one command, each through `open`: a file
// that fails is reported ("Errors were detected in the shape file ...") and,
// when more follow, the user is asked whether to go on. Plots become inactive
// once per command, by the first file applied. With askAfterLast the user is
// asked after a failed last file too; *stopped tells whether the user said
// No. The number of files applied.
int OverlayPolygonFiles(const std::vector<std::string>& paths, CQuorvelDoc& doc, PolygonOverlayOptions options,
                        const PolygonSourceOpener& open, bool askAfterLast = false, bool* stopped = nullptr);

// ---- the files of a polygon shapefile ----

// The path without its final extension (the last dot of the file name to the
// end, a trailing line end included); the folder is kept as it is.
std::string ShapeFileBasePath(const std::string& path);
// The file base + extension, or the one file in the base's folder whose name
// differs from it only in the letter case; "" when there is neither.
std::string FindShapeCompanion(const std::string& base, const std::string& extension);
// The lines of a list of shapefile paths, read whole, without their line
// ends; blank lines are left out. 0 when the file cannot be opened.
int ReadShapeFileList(const std::string& path, std::vector<std::string>& lines);
