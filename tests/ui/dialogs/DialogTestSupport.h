#pragma once
// The program folder pointed at the source tree's resources, so grid
// dialogs load their real layout files; the measurement system and the
// English-units suppression are put back afterwards.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "core/gui/SpreadWrapper.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace qvtest {

struct ResourceFolder {
    ResourceFolder() : saved(ProgramFolder), savedSystem(MeasurementSystem), savedSuppress(SuppressEnglishVUs) {
        ProgramFolder = std::string(QV_SOURCE_DIR) + "/resources";
    }
    ~ResourceFolder() {
        ProgramFolder = saved;
        MeasurementSystem = savedSystem;
        SuppressEnglishVUs = savedSuppress;
    }
    ResourceFolder(const ResourceFolder&) = delete;
    ResourceFolder& operator=(const ResourceFolder&) = delete;
    std::string saved;
    std::int32_t savedSystem, savedSuppress;
};

// A dialog test on a fresh document in fresh instance folders, with the
// real layout files and a message recorder.
struct DocumentDialogTest : ::testing::Test {
    qvguitest::AppGuard app;
    InstanceFolders folders;
    RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc = std::make_unique<CQuorvelDoc>();
    ResourceFolder folder;
};

// Answers every file chooser with one path (empty: cancelled) and keeps the requests.
struct FixedFileChooser : FileDialogProvider {
    FixedFileChooser() { SetFileDialogProvider(this); }
    ~FixedFileChooser() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest& request, std::string* chosen) override {
        requests.push_back(request);
        if (path.empty()) return false;
        *chosen = path;
        return true;
    }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string*) override {
        return kFolderCancelled;
    }
    std::string path;
    std::vector<FileDialogRequest> requests;
};
// A grid cell's text through the wrapper's cursor, and its setter.
inline std::string Cell(SpreadOCX_To_DLL& grid, int col, int row) {
    grid.SetCol(col);
    grid.SetRow(row);
    return grid.GetText();
}
inline void SetCell(SpreadOCX_To_DLL& grid, int col, int row, const std::string& text) {
    grid.SetCol(col);
    grid.SetRow(row);
    grid.SetText(text);
}

}  // namespace qvtest
