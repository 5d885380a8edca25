// Feeds arbitrary text to the LIDAR tree import as its tree list. An import
// must end imported or refused, never crash, hang or read out of bounds. The
// first byte picks the program's unit system; the document (named, with a
// land area, no plots) is put back after every input.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/database/LidarTreeImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = FuzzDocument("Z_lidarfuzz_");
    RunMode = 1;  // no message box waits for an answer
    doc.SuppressMessages = 1;
    MeasurementSystem = data[0] & 1;
    static const std::string path = FuzzWorkPath("Z_lidarfuzz.txt");
    if (!WriteFuzzFile(path, data + 1, size - 1)) return 0;
    ImportRollback rollback(doc);
    doc.TractArea = (data[0] & 2) != 0 ? 0.5 : 40.0;
    ImportLidarTreesFromPath(doc, path);
    rollback.Restore();
    return 0;
}
