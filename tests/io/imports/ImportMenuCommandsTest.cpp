// The import commands of the document menu: the parameter-file import asks
// for a file only for a document without plots and reports a failed load;
// the batch command hands the batch processor an empty path to choose.
#include <gtest/gtest.h>

#include <memory>

#include "core/ProgramGlobals.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/file/DocumentFile.h"
#include "document/commands/ImportCommands.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/FixedFileDialog.h"
#include "tests/document/ScriptedDialogs.h"
#include "tests/document/ScratchTestSupport.h"
#include "io/imports/CodeFileReader.h"
#include "tests/support/RecordingPresenter.h"

namespace {

class ImportCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        savedRoot = DocumentRoot;
        savedSubDirs = InforceSubDirs;
        DocumentRoot = "/docs";
        ImportCommands().readParameterCodeFile = [this](CQuorvelDoc&, const std::string& path) {
            readPaths.push_back(path);
            return readResult;
        };
        ImportCommands().processBatchImportFile = [this](CQuorvelDoc&, long code, const std::string& path,
                                                         const std::string& second) {
            batchCalls.push_back(std::to_string(code) + "|" + path + "|" + second);
            return 1;
        };
    }
    void TearDown() override {
        ImportCommands() = {};
        DocumentRoot = savedRoot;
        InforceSubDirs = savedSubDirs;
    }

    qvtest::InstanceFolders folders;
    std::unique_ptr<CQuorvelDoc> doc;
    qvtest::RecordingPresenter boxes;
    std::vector<std::string> readPaths, batchCalls;
    int readResult = 1;
    std::string savedRoot;
    std::int32_t savedSubDirs = 0;
};

TEST_F(ImportCommandsTest, ParameterImportPicksAFileAndReportsAFailedLoad) {
    struct Case {
        const char* name;
        std::uint32_t plots;
        std::string answer;  // the file dialog's answer; empty: cancelled
        int result;
        std::int32_t subDirs;
        std::vector<std::string> read;
        std::string message;
    };
    const Case cases[] = {
        {"Loaded", 0, "/in/codes.qvc", 1, 1, {"/in/codes.qvc"}, ""},
        {"Refused", 0, "/in/codes.qvc", -1, 0, {"/in/codes.qvc"}, kMsgParameterFileFailed},
        {"NotOpened", 0, "/in/codes.qvc", 0, 1, {"/in/codes.qvc"}, kMsgParameterFileFailed},
        {"Cancelled", 0, "", 1, 1, {}, ""},
        {"DocumentWithPlots", 3, "/in/codes.qvc", 1, 1, {}, kMsgParameterFileWithPlots},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        qvtest::FixedDialog dialog(c.answer);
        readPaths.clear();
        boxes.Clear();
        doc->PlotCount = c.plots;
        readResult = c.result;
        InforceSubDirs = c.subDirs;
        ASSERT_TRUE(RunDocumentCommand(*doc, 40014));
        EXPECT_EQ(readPaths, c.read);
        EXPECT_EQ(boxes.LastText(), c.message);
        if (c.plots > 0) {
            EXPECT_EQ(dialog.calls, 0);
            continue;
        }
        EXPECT_EQ(dialog.last.title, "Ostrand Solutions Quorvel Parameter/Code import");
        EXPECT_EQ(dialog.last.initialFileName, "QVCode.qvc");
        EXPECT_EQ(dialog.last.initialFolder, c.subDirs != 0 ? "/docs/Qvc_CodesExportImport" : "/docs");
        ASSERT_FALSE(dialog.last.filters.empty());
        EXPECT_EQ(dialog.last.filters[0].second, "*.qvc");
    }
    doc->PlotCount = 0;
}

TEST_F(ImportCommandsTest, BatchCommandLetsTheProcessorAskForTheFile) {
    ASSERT_TRUE(RunDocumentCommand(*doc, 40013));
    EXPECT_EQ(batchCalls, std::vector<std::string>{"1||"});
    // Both commands are always enabled, also with plots and locked settings.
    for (int id : {40013, 40014}) {
        const DocumentCommand* command = FindDocumentCommand(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_EQ(command->rule, UpdateRule::Always) << id;
    }
}

// Without the import layer installed the commands do nothing harmful.
TEST_F(ImportCommandsTest, CommandsWithoutTheImportLayer) {
    ImportCommands() = {};
    qvtest::FixedDialog dialog("/in/codes.qvc");
    EXPECT_TRUE(RunDocumentCommand(*doc, 40013));
    EXPECT_TRUE(RunDocumentCommand(*doc, 40014));
    EXPECT_EQ(boxes.LastText(), kMsgParameterFileFailed);
}

// The standard import commands go to the run driver with their modes; they
// are always enabled, and without the driver they do nothing.
TEST_F(ImportCommandsTest, StandardImportCommandsRunTheDriversModes) {
    std::vector<int> modes;
    ImportCommands().runImport = [&](CQuorvelDoc& d, int mode) {
        EXPECT_EQ(&d, doc.get());
        modes.push_back(mode);
    };
    for (int id : {40098, 40194, 40193}) {
        ASSERT_TRUE(RunDocumentCommand(*doc, id)) << id;
        EXPECT_EQ(FindDocumentCommand(id)->rule, UpdateRule::Always) << id;
    }
    EXPECT_EQ(modes, (std::vector<int>{2, 3, 4}));
    ImportCommands().runImport = nullptr;
    EXPECT_TRUE(RunDocumentCommand(*doc, 40098));
}

// "Batch qvd Import" and "Batch qvr Import" each ask for their own kind of
// list; a cancelled list imports nothing and leaves the document unmarked.
TEST_F(ImportCommandsTest, BatchImportsCancelledMarkNothing) {
    const auto dir = qvtest::MakeTempDir("batchqvr");
    DocumentRoot = dir.string();
    doc->SetPathName((dir / "open.qvd").string());
    for (const auto& [id, listMode] : {std::pair{32943, 0}, std::pair{32951, 2}}) {
        int listed = 0;
        qvtest::ScriptedFactory<IStrataList> list(DialogFactories().CStrataList, [&](IStrataList& d) {
            ++listed;
            EXPECT_EQ(d.mode, listMode) << id;
            return static_cast<int>(IDCANCEL);
        });
        doc->SetModifiedFlag(false);
        ASSERT_TRUE(RunDocumentCommand(*doc, id));
        EXPECT_EQ(listed, 1) << id;
        EXPECT_FALSE(doc->IsModified()) << id;
        EXPECT_EQ(doc->PlotCount, 0u) << id;
        EXPECT_EQ(FindDocumentCommand(id)->rule, UpdateRule::Always) << id;
    }
}

}  // namespace
