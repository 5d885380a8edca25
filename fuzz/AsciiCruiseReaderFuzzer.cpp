// Feeds arbitrary text to the ASCII cruise reader. A read must end at the end
// of the input or with a fatal error line, never crash, hang or read out of
// bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "io/imports/AsciiCruiseReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    CQuorvelDoc* doc = &FuzzDocument("Z_qvrfuzz_");
    // The first byte picks the program's unit system and whether the read
    // appends to a document that already holds plots.
    MeasurementSystem = data[0] & 1;
    doc->ResetDocumentDefaults(0);
    doc->PlotCount = 0;
    doc->StratumRecordCount = 0;
    doc->NextPageNumber = 0;
    std::FILE* in = fmemopen(const_cast<std::uint8_t*>(data + 1), size - 1, "rb");
    if (in == nullptr) return 0;
    // The error lines go nowhere; the sink stays open for the whole run.
    static std::FILE* const errors = std::fopen("/dev/null", "w");
    std::int32_t errorCount = 0;
    doc->InputFile = in;
    ReadCruiseTextFile(*doc, errors, &errorCount, 0);
    if ((data[0] & 2) != 0) {
        // Append the same text once more.
        std::rewind(in);
        ReadCruiseTextFile(*doc, errors, &errorCount, 0);
    }
    doc->InputFile = nullptr;
    std::fclose(in);
    return 0;
}
