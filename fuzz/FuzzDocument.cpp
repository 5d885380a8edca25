#include "fuzz/FuzzDocument.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "core/ProgramGlobals.h"
#include "document/model/QuorvelDoc.h"

namespace {

// Owns the document and its folder: at exit the document goes first (it
// removes its own files), then whatever is left of the folder.
struct FuzzInstance {
    std::filesystem::path root;
    std::unique_ptr<CQuorvelDoc> doc;

    explicit FuzzInstance(const char* filePrefix) {
        std::string pattern = (std::filesystem::temp_directory_path() / "qv_fuzz_XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        // Anything that asks for the program's folders lands below the same root.
        ::setenv("QUORVEL_ROOT", pattern.c_str(), 1);
        for (const char* sub : {"QuorvelPC/Work", "QuorvelCE/Work", "Shared/VolumeEquationAndTableStore"})
            std::filesystem::create_directories(root / sub);
        AppDataProgramFolder = (root / "QuorvelPC").string();
        HandheldAppDataProgramFolder = (root / "QuorvelCE").string();
        SharedProgramFolder = (root / "Shared").string();
        InstanceFilePrefix = filePrefix;
        SharedTempFilePath = (root / "QuorvelPC/Work" / (std::string(filePrefix) + "SharedTemp.bin")).string();
        RunMode = 1;
        QuietFlag = 1;
        doc = std::make_unique<CQuorvelDoc>();
    }

    ~FuzzInstance() {
        doc.reset();
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
};

}  // namespace

CQuorvelDoc& FuzzDocument(const char* filePrefix) {
    static FuzzInstance instance(filePrefix);
    return *instance.doc;
}
