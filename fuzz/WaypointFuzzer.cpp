// Feeds arbitrary text to a way-point import: SOLO ".way" lines, or with
// QV_FUZZ_GPX a GPX document. An import must end with its records or a
// refusal, never crash, hang or read out of bounds, whatever positions the
// points carry (duplicates are matched by position). The first byte picks
// the program's unit system and the form the records are written back in.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/gis/WaypointFiles.h"

#ifdef QV_FUZZ_GPX
constexpr bool kGpx = true;
#else
constexpr bool kGpx = false;
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = FuzzDocument("Z_wayfuzz_");
    RunMode = 1;  // no message box waits for an answer
    doc.SuppressMessages = 1;
    MeasurementSystem = (data[0] >> 1) & 1;
    static const std::string path = FuzzWorkPath(kGpx ? "Z_wayfuzz.gpx" : "Z_wayfuzz.way");
    if (!WriteFuzzFile(path, data + 1, size - 1)) return 0;
    std::vector<StratumPlotSizes> work, target;
    if (kGpx)
        ImportGpxWaypoints(doc, work, target, path, 0);
    else
        ImportSoloWaypoints(doc, work, target, path, 0);
    // What was read is written again, as the export does.
    const int mode = kGpx ? kGpxWaypointMode : ((data[0] & 1) != 0 ? kPureSoloMode : 6);
    if (!target.empty()) ExportWaypointFile(target, mode, 0, 0, 0);
    return 0;
}
