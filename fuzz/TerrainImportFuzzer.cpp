// Feeds arbitrary text to the Terrain Navigator import: the input is cut at
// the part separator into the main file and its stands, plots and trees
// files. An import must end imported or refused with its file and line,
// never crash, hang or read out of bounds. The document is put back after
// every input, so each starts from the same empty cruise.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/database/TerrainNavigatorImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQuorvelDoc& doc = FuzzDocument("Z_tnavfuzz_");
    RunMode = 1;  // no message box waits for an answer
    doc.SuppressMessages = 1;
    static const TerrainNavigatorFiles files = TerrainNavigatorFileNames(FuzzWorkPath("Z_tnavfuzz.csv"));
    const std::vector<std::string> parts = SplitFuzzParts(data, size, 4);
    if (!WriteFuzzFile(files.main, parts[0]) || !WriteFuzzFile(files.stands, parts[1]) ||
        !WriteFuzzFile(files.plots, parts[2]) || !WriteFuzzFile(files.trees, parts[3]))
        return 0;
    ImportRollback rollback(doc);
    std::string error;
    ImportTerrainNavigatorFromPath(doc, files.main, &error);
    rollback.Restore();
    return 0;
}
