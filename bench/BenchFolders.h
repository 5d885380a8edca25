#pragma once
// Program folders of a bench process: a temporary folder with the Work
// folders that a document's scratch files need, which the caller removes.
#include <filesystem>
#include <string>

#include <unistd.h>

#include "core/ProgramGlobals.h"

inline std::filesystem::path UseBenchFolders(const std::string& name, const std::string& prefix) {
    const auto root = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "QuorvelPC" / "Work");
    std::filesystem::create_directories(root / "QuorvelCE" / "Work");
    std::filesystem::create_directories(root / "Shared" / "VolumeEquationAndTableStore");
    AppDataProgramFolder = (root / "QuorvelPC").string();
    HandheldAppDataProgramFolder = (root / "QuorvelCE").string();
    SharedProgramFolder = (root / "Shared").string();
    InstanceFilePrefix = prefix;
    SharedTempFilePath = (root / "QuorvelPC" / "Work" / (prefix + "SharedTemp.bin")).string();
    return root;
}
