// Feeds arbitrary bytes to the point shapefile import and the dBASE reader.
// The input is cut into a .shx, a .shp and a .dbf (the first four bytes give
// the lengths of the first two); the .prj is the geographic one the export
// writes. An import must end with 1 or 0, never crash, hang or read out of
// bounds, and the table reader must stay inside its records.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/gis/DbaseTable.h"
#include "io/gis/PointShapeFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 4) return 0;
    CQuorvelDoc& doc = FuzzDocument("Z_shpfuzz_");
    RunMode = 1;  // no message box waits for an answer
    const std::size_t shxLength = std::min<std::size_t>(data[0] | (data[1] << 8), size - 4);
    const std::size_t shpLength = std::min<std::size_t>(data[2] | (data[3] << 8), size - 4 - shxLength);
    const std::uint8_t* shx = data + 4;
    const std::uint8_t* shp = shx + shxLength;
    const std::uint8_t* dbf = shp + shpLength;
    const std::size_t dbfLength = size - 4 - shxLength - shpLength;
    const std::string base = AppDataProgramFolder + "/Work/Z_shpfuzz_set";
    WriteFuzzFile(base + ".shx", shx, shxLength);
    WriteFuzzFile(base + ".shp", shp, shpLength);
    WriteFuzzFile(base + ".dbf", dbf, dbfLength);
    const std::string prj = kWgs84GeographicPrj;
    WriteFuzzFile(base + ".prj", prj);

    std::vector<StratumPlotSizes> scratch, target;
    ImportPointShapeFile(base + ".shp", 0, 1, doc, scratch, target);

    CDBaseFile table;
    if (table.Open(base + ".dbf", 1) == 1) {
        for (int guard = 0; guard < 100000 && table.CurrentRecord() >= 0; ++guard) {
            for (int c = 0; c < table.ColumnCount(); ++c) table.GetFieldValue(static_cast<unsigned>(c));
            if (table.ReadNextRecord() != 1) break;
        }
    }
    return 0;
}
