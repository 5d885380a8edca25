// Feeds arbitrary text to the parameter and code file reader. A load must end
// loaded or refused, never crash, hang or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "io/imports/CodeFileReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc* doc = &FuzzDocument("Z_qvcfuzz_");
    // The first byte picks the program's unit system and whether the
    // document holds plots (the reader then keeps its custom definitions).
    MeasurementSystem = data[0] & 1;
    RunMode = 1;
    doc->ResetDocumentDefaults(0);
    doc->SuppressMessages = 1;
    doc->PlotCount = 0;
    const std::uint32_t plots = (data[0] & 2) != 0 ? 1 : 0;
    doc->PlotCount = plots;
    // The reader proper: the document is reset above for every input, so the
    // copy the command keeps of it for a failed load is left out.
    LoadParameterCodeFileInPlace(*doc, std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    doc->PlotCount = 0;
    return 0;
}
