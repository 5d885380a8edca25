// Feeds arbitrary bytes to the stand-boundary overlay as a polygon shapefile
// set: the input's first byte picks the overlay's options, the rest is cut at
// the part separator into the .shp, .shx, .dbf and .prj files. The overlay
// must end applied or refused, never crash, hang or read out of bounds, and
// so must the read of each polygon the index names (also where the table
// would refuse the set first). The document is put back after every input.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/gis/PolygonShapeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = QuietFuzzDocument("Z_polyfuzz_");
    static const char* const kExtensions[] = {".shp", ".shx", ".dbf", ".prj"};
    static const std::string base = FuzzWorkPath("Z_polyset");
    const std::vector<std::string> parts = SplitFuzzParts(data + 1, size - 1, 4);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!WriteFuzzFile(base + kExtensions[i], parts[i])) return 0;

    PolygonOverlayOptions options;
    options.calculateAreas = data[0] & 1;
    options.areaUnit = (data[0] >> 1) % 5;
    options.inactivateOutside = (data[0] >> 4) & 1;
    options.standIdColumn = "STAND";
    options.landAreaColumn = "ACRES";
    std::unique_ptr<PolygonOverlaySource> source = OpenPolygonShapeFile(base + ".shp");
    if (!source) return 0;
    const int count = source->PolygonCount();
    std::vector<std::vector<GeoPoint>> polygon;
    for (int i = 0; i < count && i < 4096; ++i) {
        if (source->ReadPolygonParts(i, polygon) == 0) break;
    }
    ImportRollback rollback(doc);
    OverlayPolygonSource(*source, doc, options);
    rollback.Restore();
    return 0;
}
