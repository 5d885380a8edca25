#pragma once
// A scratch world for the device exchange tests: the user, shared and
// document folders below a fresh folder, restored afterwards, and a file
// chooser that answers from a queue.
#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "tests/support/TestSupport.h"

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

namespace qvtest {

struct DeviceFolders {
    std::filesystem::path root = MakeTempDir("devices");
    std::string savedUser = UserDocsFolder, savedShared = SharedProgramFolder, savedRoot = DocumentRoot,
                savedPrefix = InstanceFilePrefix;
    int savedSubDirs = InforceSubDirs;

    DeviceFolders() {
        UserDocsFolder = (root / "user").string();
        SharedProgramFolder = (root / "shared").string();
        DocumentRoot = (root / "docs").string();
        InstanceFilePrefix = "Z_test_";
        InforceSubDirs = 1;
        std::filesystem::create_directories(root / "user" / "Work");
        std::filesystem::create_directories(root / "shared" / "VolumeEquationAndTableStore");
    }
    ~DeviceFolders() {
        UserDocsFolder = savedUser;
        SharedProgramFolder = savedShared;
        DocumentRoot = savedRoot;
        InstanceFilePrefix = savedPrefix;
        InforceSubDirs = savedSubDirs;
    }
    std::filesystem::path Store(const std::string& name) const {
        return root / "shared" / "VolumeEquationAndTableStore" / name;
    }
};

// Answers each file or folder dialog with the next queued path (an empty
// one, or none, cancels).
struct QueuedChooser : FileDialogProvider {
    std::deque<std::string> answers;
    std::vector<FileDialogRequest> seen;
    QueuedChooser() { SetFileDialogProvider(this); }
    ~QueuedChooser() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        seen.push_back(request);
        if (answers.empty()) return false;
        *chosen = answers.front();
        answers.pop_front();
        return !chosen->empty();
    }
    std::deque<std::string> folderAnswers;
    std::vector<std::string> folderTitles;
    int ChooseFolder(const std::string& title, const std::string&, void*, unsigned, std::string* chosen) override {
        folderTitles.push_back(title);
        if (folderAnswers.empty() || folderAnswers.front().empty()) return kFolderCancelled;
        *chosen = folderAnswers.front();
        folderAnswers.pop_front();
        return kFolderChosen;
    }
};

// Files below a folder, as paths relative to it.
inline std::vector<std::string> FilesBelow(const std::filesystem::path& folder) {
    std::vector<std::string> out;
    if (!std::filesystem::exists(folder)) return out;
    for (const auto& e : std::filesystem::recursive_directory_iterator(folder))
        if (e.is_regular_file()) out.push_back(std::filesystem::relative(e.path(), folder).string());
    return out;
}

}  // namespace qvtest
