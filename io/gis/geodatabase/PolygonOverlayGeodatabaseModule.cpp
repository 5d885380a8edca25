// QVGetPolygonPointShape: writes the stands of a geodatabase table as a
// polygon shapefile (with its .shx, .dbf and .prj) into the given folder and
// lists it in "ShapeFilePaths.txt" there. GDAL builds the shapefile in its
// in-memory file system; its files and the list are put in the folder by
// the program's one writer, as one set, so that a link or a read-only file at
// any of them is refused and a failed write leaves the older files as they
// were. A file geodatabase (.gdb) is read
// through GDAL's OpenFileGDB driver, a personal geodatabase (.mdb) through
// its PGeo driver, which needs an MDB ODBC driver; without one the module
// answers 0. The search string reaches GDAL only as a filter built from its
// tokens.
#include <cpl_string.h>
#include <cpl_vsi.h>
#include <gdal.h>
#include <ogr_api.h>
#include <ogr_srs_api.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "io/gis/PolygonOverlayFilter.h"
#include "platform/UserFile.h"
#include "platform/UserFileSet.h"

namespace {

// A file name from the table name: letters, digits, '_' and '-' kept.
std::string SafeName(const char* table) {
    std::string name;
    for (const char* p = table; *p != '\0'; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        name += (std::isalnum(c) || c == '_' || c == '-') ? static_cast<char>(c) : '_';
    }
    return name.empty() ? std::string("Stands") : name;
}

// A folder of GDAL's in-memory file system, gone with what it holds at the end.
struct MemoryFolder {
    std::string path;
    MemoryFolder() {
        static int made = 0;
        path = "/vsimem/quorvel-overlay-" + std::to_string(++made);
        VSIMkdir(path.c_str(), 0700);
    }
    ~MemoryFolder() { VSIRmdirRecursive(path.c_str()); }
    MemoryFolder(const MemoryFolder&) = delete;
    MemoryFolder& operator=(const MemoryFolder&) = delete;
};

struct Dataset {
    GDALDatasetH handle = nullptr;
    ~Dataset() {
        if (handle != nullptr) GDALClose(handle);
    }
};

int Export(const char* databasePath, const char* folder, const char* table, const char* standColumn,
           const char* areaColumn, const char* computeAreas, const char* search, const char* shapeKind,
           const char* sourceName) {
    if (std::strcmp(shapeKind, "POLYGON") != 0) return 0;
    GDALAllRegister();
    const char* driver = std::strcmp(sourceName, "FILEGEODB") == 0       ? "OpenFileGDB"
                         : std::strcmp(sourceName, "PERSONALGEODB") == 0 ? "PGeo"
                                                                         : nullptr;
    if (driver == nullptr || GDALGetDriverByName(driver) == nullptr) return 0;
    const char* const drivers[] = {driver, nullptr};
    Dataset in;
    in.handle = GDALOpenEx(databasePath, GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    if (in.handle == nullptr) return 0;
    OGRLayerH layer = GDALDatasetGetLayerByName(in.handle, table);
    if (layer == nullptr) return 0;
    std::string filter;
    if (BuildStandFilter(standColumn, search, &filter) == 0) return 0;
    if (!filter.empty() && OGR_L_SetAttributeFilter(layer, filter.c_str()) != OGRERR_NONE) return 0;

    OGRFeatureDefnH defn = OGR_L_GetLayerDefn(layer);
    const int standField = OGR_FD_GetFieldIndex(defn, standColumn);
    const bool withArea = std::strcmp(computeAreas, "YES") != 0;
    const int areaField = withArea ? OGR_FD_GetFieldIndex(defn, areaColumn) : -1;
    if (standField < 0 || (withArea && areaField < 0)) return 0;

    GDALDriverH shapeDriver = GDALGetDriverByName("ESRI Shapefile");
    if (shapeDriver == nullptr) return 0;
    const std::string name = SafeName(table);
    const MemoryFolder memory;
    const std::string made = memory.path + "/" + name + ".shp";
    Dataset out;
    out.handle = GDALCreate(shapeDriver, made.c_str(), 0, 0, 0, GDT_Unknown, nullptr);
    if (out.handle == nullptr) return 0;
    OGRLayerH shapes = GDALDatasetCreateLayer(out.handle, name.c_str(), OGR_L_GetSpatialRef(layer),
                                              wkbMultiPolygon, nullptr);
    if (shapes == nullptr) return 0;
    OGRFieldDefnH stand = OGR_Fld_Create(standColumn, OFTString);
    OGR_Fld_SetWidth(stand, 64);
    const bool standMade = OGR_L_CreateField(shapes, stand, TRUE) == OGRERR_NONE;
    OGR_Fld_Destroy(stand);
    if (!standMade) return 0;
    if (withArea) {
        OGRFieldDefnH area = OGR_Fld_Create(areaColumn, OFTReal);
        const bool areaMade = OGR_L_CreateField(shapes, area, TRUE) == OGRERR_NONE;
        OGR_Fld_Destroy(area);
        if (!areaMade) return 0;
    }

    OGR_L_ResetReading(layer);
    for (OGRFeatureH feature; (feature = OGR_L_GetNextFeature(layer)) != nullptr;) {
        OGRGeometryH geometry = OGR_F_GetGeometryRef(feature);
        OGRFeatureH copy = OGR_F_Create(OGR_L_GetLayerDefn(shapes));
        OGR_F_SetFieldString(copy, 0, OGR_F_GetFieldAsString(feature, standField));
        if (withArea) OGR_F_SetFieldDouble(copy, 1, OGR_F_GetFieldAsDouble(feature, areaField));
        if (geometry != nullptr) OGR_F_SetGeometryDirectly(copy, OGR_G_ForceToMultiPolygon(OGR_G_Clone(geometry)));
        const bool written = OGR_L_CreateFeature(shapes, copy) == OGRERR_NONE;
        OGR_F_Destroy(copy);
        OGR_F_Destroy(feature);
        if (!written) return 0;
    }
    GDALClose(out.handle);
    out.handle = nullptr;

    // What GDAL made, by the one writer into the folder, all or nothing.
    std::vector<std::string> names;
    if (char** listed = VSIReadDir(memory.path.c_str())) {
        for (char** entry = listed; *entry != nullptr; ++entry)
            if (std::strcmp(*entry, ".") != 0 && std::strcmp(*entry, "..") != 0) names.push_back(*entry);
        CSLDestroy(listed);
    }
    // The list that names the shapefile belongs to the set: it is there
    // only when the shapefile is.
    if (names.empty()) return 0;
    std::vector<UserFileSet::Member> members;
    for (const std::string& file : names) members.push_back({UserFileWriter::ShapeFile, std::string(folder) + "/" + file});
    members.push_back({UserFileWriter::GisLists, std::string(folder) + "/ShapeFilePaths.txt"});
    UserFileSet files(std::move(members));
    if (!files.Open()) return 0;
    bool ok = true;
    for (std::size_t i = 0; ok && i < names.size(); ++i) {
        vsi_l_offset size = 0;
        const GByte* bytes = VSIGetMemFileBuffer((memory.path + "/" + names[i]).c_str(), &size, FALSE);
        std::FILE* to = files.File(i).Stream();
        ok = bytes != nullptr && to != nullptr && std::fwrite(bytes, 1, static_cast<std::size_t>(size), to) == size;
    }
    const std::string listed = std::string(folder) + "/" + name + ".shp\r\n";
    std::FILE* list = files.File(names.size()).Stream();
    ok = ok && list != nullptr && std::fwrite(listed.data(), 1, listed.size(), list) == listed.size();
    if (!ok) files.Fail();
    return files.Commit() ? 1 : 0;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int QVGetPolygonPointShape(
    const char* /*convention*/, const char* databasePath, const char* folder, const char* table,
    const char* standColumn, const char* areaColumn, const char* /*unitName*/, const char* computeAreas,
    const char* search, const char* /*shapeColumn*/, const char* shapeKind, const char* sourceName) {
    for (const char* text : {databasePath, folder, table, standColumn, areaColumn, computeAreas, search, shapeKind,
                             sourceName})
        if (text == nullptr) return 0;
    return Export(databasePath, folder, table, standColumn, areaColumn, computeAreas, search, shapeKind, sourceName);
}
