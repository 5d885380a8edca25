#pragma once
// A polygon shapefile set (.shp, .shx, .dbf, .prj) as the stand-boundary
// overlay reads it: the index gives the polygon count and each record's
// place, the main file its header box and polygons, the table its columns.
#include <memory>
#include <string>

#include "io/gis/DbaseTable.h"
#include "io/gis/PolygonOverlay.h"
#include "io/gis/ShapeFile.h"

class ShapeFilePolygonSource : public PolygonOverlaySource {
public:
    // Opens the index and main file of the set beside `path` and checks
    // their headers. 0 when the set cannot be read (".shx file not found.",
    // "Bad.shx file.", "Bad.shp file." and "Shape type must be polygon."
    // shown; an empty index or a missing main file silently).
    int Open(const std::string& path);

    int PolygonCount() override { return polygonCount_; }
    GeoBox Extent() override;
    std::string Name() override { return base_ + ".shp"; }
    int ReadProjectionText(std::string& text) override;
    int OpenTable() override;
    int RecordCount() override { return static_cast<int>(table_.RecordCount()); }
    int FindField(const std::string& name) override { return table_.FindField(name); }
    std::string FieldValue(int record, int field) override;
    int ReadPolygonParts(int index, std::vector<std::vector<GeoPoint>>& parts) override;

    // The open attribute table (after OpenTable).
    const CDBaseFile& Table() const { return table_; }

private:
    std::string base_;
    CFile shx_, shp_;
    CShpMainHeader shpHeader_;
    int polygonCount_ = 0;
    CDBaseFile table_;
};

// The overlay's opener of polygon shapefiles: null when Open fails.
std::unique_ptr<PolygonOverlaySource> OpenPolygonShapeFile(const std::string& path);
