// Feeds arbitrary bytes to the document file loader. A load must end either
// loaded or in the reinitialised document, never crash or read out of bounds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/ProgramGlobals.h"
#include "document/QuorvelDoc.h"
#include "platform/Archive.h"

namespace {

CQuorvelDoc* Document() {
    static std::unique_ptr<CQuorvelDoc> doc = [] {
        const auto root = std::filesystem::temp_directory_path() / ("qv_fuzz_" + std::to_string(::getpid()));
        for (const char* sub : {"QuorvelPC/Work", "QuorvelCE/Work", "Shared/VolumeEquationAndTableStore"})
            std::filesystem::create_directories(root / sub);
        AppDataProgramFolder = (root / "QuorvelPC").string();
        HandheldAppDataProgramFolder = (root / "QuorvelCE").string();
        SharedProgramFolder = (root / "Shared").string();
        InstanceFilePrefix = "Z_fuzz_";
        SharedTempFilePath = (root / "QuorvelPC/Work/Z_fuzz_SharedTemp.bin").string();
        RunMode = 1;
        QuietFlag = 1;
        return std::make_unique<CQuorvelDoc>();
    }();
    return doc.get();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CQuorvelDoc* doc = Document();
    doc->SuppressMessages = 1;
    // The input's length picks the kind of load: settings only or whole, and
    // the program's measurement system (so that converting loads run too).
    doc->LoadSettingsOnly = (size % 2 == 1) ? 1 : 0;
    MeasurementSystem = static_cast<int>((size >> 1) & 1);
    CArchive ar(data, size);
    doc->Serialize(ar);
    doc->LoadSettingsOnly = 0;
    return 0;
}
