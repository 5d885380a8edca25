// Feeds arbitrary text to the external cruise import as an exchange CSV set:
// the input is cut at the part separator into the Meta, Tract, Strata, Plots
// and Trees files. An import must end imported or refused with its code,
// never crash, hang or read out of bounds. The first byte picks the
// program's unit system; the document is put back after every input.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/commands/ImportRollback.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "fuzz/FuzzFiles.h"
#include "io/database/ExternalCruiseImport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc& doc = FuzzDocument("Z_csvfuzz_");
    RunMode = 1;  // no message box waits for an answer
    doc.SuppressMessages = 1;
    MeasurementSystem = data[0] & 1;
    static const char* const kTables[] = {"Meta", "Tract", "Strata", "Plots", "Trees"};
    const std::vector<std::string> parts = SplitFuzzParts(data + 1, size - 1, 5);
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!WriteFuzzFile(FuzzWorkPath(std::string("Z_csvset_") + kTables[i] + "-1.csv"), parts[i])) return 0;
    static const std::string chosen = FuzzWorkPath("Z_csvset_Plots-1.csv");
    ImportRollback rollback(doc);
    ImportExternalCruiseFromPath(doc, chosen);
    rollback.Restore();
    MeasurementSystem = 0;
    return 0;
}
