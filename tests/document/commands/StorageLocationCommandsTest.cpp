// The two storage-location commands of the document menu reach the main
// window's settings: the enforce flag flips (and shows as the check mark),
// a chosen folder becomes the root in interactive mode only, and both are
// greyed while the settings are locked.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/file/DocumentFile.h"
#include "document/settings/MainFrameSettings.h"
#include "document/model/QuorvelDoc.h"
#include "platform/SettingsStore.h"
#include "tests/document/ScratchTestSupport.h"

namespace fs = std::filesystem;

namespace {

// Answers the folder chooser with one folder.
struct ChosenFolder : FileDialogProvider {
    explicit ChosenFolder(std::string folder) : folder_(std::move(folder)) { SetFileDialogProvider(this); }
    ~ChosenFolder() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest&, std::string*) override { return false; }
    int ChooseFolder(const std::string& title, const std::string&, void*, unsigned, std::string* chosen) override {
        ++calls;
        lastTitle = title;
        *chosen = folder_;
        return kFolderChosen;
    }
    int calls = 0;
    std::string lastTitle;

private:
    std::string folder_;
};

class StorageLocationCommands : public ::testing::Test {
protected:
    void SetUp() override {
        fs::remove(store.FilePath());
        settings = std::make_unique<CMainFrameSettings>(store);
        settings->LoadAtConstruction();
        InstallMainFrameSettings(settings.get());
        doc = std::make_unique<CQuorvelDoc>();
    }
    void TearDown() override {
        InstallMainFrameSettings(nullptr);
        RunMode = 0;
        SettingsLocked = 0;
        DocumentRoot.clear();
        InforceSubDirs = 0;
    }
    bool Enabled(int id, int* check = nullptr) {
        CCmdUI ui(id);
        UpdateDocumentCommand(*doc, ui);
        if (check != nullptr) *check = ui.Check();
        return ui.IsEnabled();
    }

    qvtest::InstanceFolders folders_;
    CSettingsStore store{SettingsScope::User};
    std::unique_ptr<CMainFrameSettings> settings;
    std::unique_ptr<CQuorvelDoc> doc;
};

TEST_F(StorageLocationCommands, EnforceFlagFlipsAndShowsAsTheCheckMark) {
    ASSERT_EQ(InforceSubDirs, 1);
    int check = -1;
    EXPECT_TRUE(Enabled(32898, &check));
    EXPECT_EQ(check, 1);
    ASSERT_TRUE(RunDocumentCommand(*doc, 32898));
    EXPECT_EQ(InforceSubDirs, 0);
    EXPECT_EQ(store.GetInt("Options", "InforceSubDirs", -1), 0);
    Enabled(32898, &check);
    EXPECT_EQ(check, 0);
    SettingsLocked = 1;
    EXPECT_FALSE(Enabled(32898));
    EXPECT_FALSE(Enabled(32897));
}

TEST_F(StorageLocationCommands, AChosenFolderBecomesTheRootInInteractiveModeOnly) {
    const fs::path root = qvtest::MakeTempDir("storage") / "NewRoot";
    ChosenFolder chooser(root.string());
    RunMode = 1;
    ASSERT_TRUE(RunDocumentCommand(*doc, 32897));
    EXPECT_EQ(chooser.calls, 0) << "server mode changes nothing";
    RunMode = 0;
    ASSERT_TRUE(RunDocumentCommand(*doc, 32897));
    EXPECT_EQ(chooser.lastTitle, "Storage location root directory");
    EXPECT_EQ(DocumentRoot, root.string());
    EXPECT_EQ(store.GetString("Options", "DocumentRoot"), root.string());
    EXPECT_TRUE(fs::is_directory(root / "Qvd_Docs"));
}

}  // namespace
