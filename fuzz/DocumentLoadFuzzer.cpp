// Feeds arbitrary bytes to the document file loader. A load must end either
// loaded or in the reinitialised document, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"
#include "fuzz/FuzzDocument.h"
#include "platform/Archive.h"

namespace {

// A whole small cruise runs to about 300 KB; libFuzzer's own default (the
// largest seed, or 4 KB) would cut every input off before the plots.
constexpr const char* kDefaultMaxLen = "-max_len=524288";

}  // namespace

// Adds the length limit unless the command line gives one.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    for (int i = 1; i < *argc; ++i)
        if (std::strncmp((*argv)[i], "-max_len=", 9) == 0) return 0;
    static std::vector<char*> args;
    args.assign(*argv, *argv + *argc);
    args.insert(args.begin() + 1, const_cast<char*>(kDefaultMaxLen));
    args.push_back(nullptr);
    *argc += 1;
    *argv = args.data();
    return 0;
}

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
