#include "io/gis/PolygonShapeFile.h"

#include "core/QuietMessageBox.h"
#include "io/gis/WaypointPaths.h"

#include <algorithm>
#include <cstdint>

namespace {

constexpr std::size_t kMaximumProjectionBytes = 8192;

}  // namespace

int ShapeFilePolygonSource::Open(const std::string& path) {
    base_ = ShapeFileBasePath(path);
    polygonCount_ = 0;
    // The set's files are found in any letter case, as Windows programs name them.
    if (!shx_.Open(FindFileAnyCase(base_, ".shx"), CFile::modeRead)) {
        QuietMessageBox(".shx file not found.");
        return 0;
    }
    CShpMainHeader shxHeader;
    if (shxHeader.Read(shx_) == 0) {
        QuietMessageBox("Bad.shx file.");
        return 0;
    }
    if (shxHeader.shapeType != kShapeTypePolygon) {
        QuietMessageBox("Shape type must be polygon.");
        return 0;
    }
    // The count comes from the header's length, but no further than the
    // entries the file holds: a length of 0x7fffffff words would otherwise
    // count 536,870,899 polygons in a file of a few bytes.
    const std::int64_t held =
        (static_cast<std::int64_t>(shx_.GetLength()) - kShapeMainHeaderBytes) / kShapeRecordHeaderBytes;
    const std::int64_t entries =
        std::min<std::int64_t>((2LL * shxHeader.fileLength - kShapeMainHeaderBytes) / kShapeRecordHeaderBytes, held);
    if (entries <= 0) return 0;
    if (entries > 0x7FFFFFFF) {
        QuietMessageBox("Bad.shx file.");
        return 0;
    }
    if (!shp_.Open(FindFileAnyCase(base_, ".shp"), CFile::modeRead)) return 0;
    if (shpHeader_.Read(shp_) == 0) {
        QuietMessageBox("Bad.shp file.");
        return 0;
    }
    if (shpHeader_.shapeType != kShapeTypePolygon) {
        QuietMessageBox("Shape type must be polygon.");
        return 0;
    }
    polygonCount_ = static_cast<int>(entries);
    return 1;
}

GeoBox ShapeFilePolygonSource::Extent() {
    return GeoBox(GeoPoint(shpHeader_.xMin, shpHeader_.yMin), GeoPoint(shpHeader_.xMax, shpHeader_.yMax));
}

int ShapeFilePolygonSource::ReadProjectionText(std::string& text) {
    const std::string prjPath = FindShapeCompanion(base_, ".Prj");
    CFile prj;
    if (prjPath.empty() || !prj.Open(prjPath, CFile::modeRead)) return 0;
    std::string bytes(kMaximumProjectionBytes, '\0');
    bytes.resize(prj.Read(bytes.data(), bytes.size()));
    text = bytes.c_str();
    return 1;
}

int ShapeFilePolygonSource::OpenTable() {
    const std::string dbfPath = FindShapeCompanion(base_, ".Dbf");
    return !dbfPath.empty() && table_.Open(dbfPath, 1) == 1 ? 1 : 0;
}

std::string ShapeFilePolygonSource::FieldValue(int record, int field) {
    if (field < 0) return std::string();
    if (table_.CurrentRecord() != record && table_.ReadRecord(record) != 1) return std::string();
    return table_.GetFieldValue(static_cast<unsigned>(field));
}

int ShapeFilePolygonSource::ReadPolygonParts(int index, std::vector<std::vector<GeoPoint>>& parts) {
    parts.clear();
    if (index < 0 || !shx_.Seek(kShapeMainHeaderBytes + static_cast<std::int64_t>(kShapeRecordHeaderBytes) * index))
        return 0;
    CShpRecordHeader entry;
    if (entry.Read(shx_) == 0) return 1;  // past the index's end: an empty polygon
    const std::int64_t at = 2LL * entry.first;
    if (at < kShapeMainHeaderBytes || static_cast<std::uint64_t>(at) + kShapeRecordHeaderBytes > shp_.GetLength())
        return 0;
    CShpRecordHeader header;
    if (!shp_.Seek(at) || header.Read(shp_) == 0) return 0;
    // A null shape has no geometry and only its type: an empty polygon.
    if (header.contentLength == 2) return 1;
    CShpPolygon polygon;
    if (polygon.Read(shp_) == 0 || polygon.shapeType != kShapeTypePolygon) return 0;
    std::vector<double> x, y;
    for (int p = 0; p < polygon.partCount; ++p) {
        int vertices = 0;
        if (polygon.GetPart(p, &vertices, &x, &y) == 0) break;
        std::vector<GeoPoint> part(x.size());
        for (std::size_t i = 0; i < x.size(); ++i) part[i] = GeoPoint(x[i], y[i]);
        parts.push_back(std::move(part));
    }
    return 1;
}

std::unique_ptr<PolygonOverlaySource> OpenPolygonShapeFile(const std::string& path) {
    auto source = std::make_unique<ShapeFilePolygonSource>();
    if (source->Open(path) == 0) return nullptr;
    return source;
}
