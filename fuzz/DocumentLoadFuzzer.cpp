// Feeds arbitrary bytes to the document file loader. A load must end either
// loaded or in the reinitialised document, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "platform/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQuorvelDoc& doc = FuzzDocument("Z_fuzz_");
    doc.SuppressMessages = 1;
    // The input's length picks the kind of load: settings only or whole, and
    // the program's measurement system (so that converting loads run too).
    doc.LoadSettingsOnly = (size % 2 == 1) ? 1 : 0;
    MeasurementSystem = static_cast<int>((size >> 1) & 1);
    CArchive ar(data, size);
    doc.Serialize(ar);
    doc.LoadSettingsOnly = 0;
    return 0;
}
