#pragma once
// Program folders of a bench run: a document's scratch files live in a Work
// folder of their own below the system's temporary folder. The folder goes
// away with the object.
#include <unistd.h>

#include <filesystem>
#include <string>

#include "core/ProgramGlobals.h"

class BenchFolders {
public:
    explicit BenchFolders(const std::string& name)
        : root_(std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(root_ / "QuorvelPC" / "Work");
        std::filesystem::create_directories(root_ / "QuorvelCE" / "Work");
        std::filesystem::create_directories(root_ / "Shared" / "VolumeEquationAndTableStore");
        AppDataProgramFolder = (root_ / "QuorvelPC").string();
        HandheldAppDataProgramFolder = (root_ / "QuorvelCE").string();
        SharedProgramFolder = (root_ / "Shared").string();
        InstanceFilePrefix = "B_";
        SharedTempFilePath = (root_ / "QuorvelPC" / "Work" / "B_SharedTemp.bin").string();
    }
    ~BenchFolders() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    const std::filesystem::path& Root() const { return root_; }
    BenchFolders(const BenchFolders&) = delete;
    BenchFolders& operator=(const BenchFolders&) = delete;

private:
    std::filesystem::path root_;
};
