// New, open and save: failure rules, the atomic save and the dialog-driven commands.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/FileDialogs.h"
#include "core/ProgramGlobals.h"
#include "document/file/DocumentFile.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/FixedFileDialog.h"
#include "tests/document/ScratchTestSupport.h"
#include "tests/document/WindowRecorder.h"
#include "tests/support/RecordingPresenter.h"

namespace fs = std::filesystem;

namespace {

using qvtest::FixedDialog;

class DocumentCommandsTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc = std::make_unique<CQuorvelDoc>();
        doc->ResetDocumentDefaults(0);
        dir = qvtest::MakeTempDir("commands");
    }

    qvtest::InstanceFolders folders_;
    qvtest::RecordingPresenter presenter;
    std::unique_ptr<CQuorvelDoc> doc;
    fs::path dir;
};

TEST(VisitedOnlyPathTest, OnlyTheFinalExtensionGetsTheMarker) {
    struct Case {
        const char* path;
        const char* expected;
    };
    for (const Case c : {Case{"C:\\Data\\Tract.qvd", "C:\\Data\\Tract_VO.qvd"},
                         Case{"/data/qvd.qvd", "/data/qvd_VO.qvd"},
                         Case{"/data/a.qvd.qvd", "/data/a.qvd_VO.qvd"},
                         Case{"/data.d/NoExtension", "/data.d/NoExtension_VO"}}) {
        EXPECT_EQ(CQuorvelDoc::VisitedOnlyPath(c.path), c.expected);
    }
}

TEST_F(DocumentCommandsTest, FailedSaveKeepsTheOldFileTheFlagAndReportsFailure) {
    const fs::path target = dir / "Tract.qvd";
    qvtest::WriteFileBytes(target, "previous contents");
    doc->SetPathName(target.string());
    doc->SetModifiedFlag(true);
    doc->CloseScratchFiles();  // the store cannot complete

    EXPECT_EQ(doc->OnFileSave(), 0);
    EXPECT_EQ(qvtest::ReadFileBytes(target), "previous contents");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(presenter.LastText(), "Document could not be saved.");
    // No temporary file is left behind.
    int files = 0;
    for (const auto& entry : fs::directory_iterator(dir)) files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
}

TEST_F(DocumentCommandsTest, VisitedOnlySaveNamesItsFileOnlyWhenItWroteIt) {
    // Written: the message names the stripped copy, and the open document keeps its name.
    const fs::path own = dir / "Tract.qvd";
    doc->SetPathName(own.string());
    doc->OnFileSaveVisitedOnly();
    EXPECT_TRUE(fs::exists(dir / "Tract_VO.qvd"));
    EXPECT_EQ(presenter.LastText(), "The no visit stripped document path is " + (dir / "Tract_VO.qvd").string());
    EXPECT_EQ(doc->GetPathName(), own.string());

    // Not written (its folder is gone): a failure is not announced as a new file.
    doc->SetPathName((dir / "gone" / "Tract.qvd").string());
    doc->OnFileSaveVisitedOnly();
    EXPECT_FALSE(fs::exists(dir / "gone"));
    EXPECT_EQ(presenter.LastText(), "Document could not be saved.");
    EXPECT_EQ(PlotSaveFilterMode, -1);
    EXPECT_EQ(doc->VisitedOnlySave, 0);
}

// The visited-only save's two notes are direct boxes: a server run with its
// window hidden shows them too, where a quiet box would answer itself.
TEST_F(DocumentCommandsTest, VisitedOnlySaveNotesShowInEveryRunMode) {
    const std::int32_t savedRunMode = RunMode;
    RunMode = 1;
    doc->OnFileSaveVisitedOnly();
    EXPECT_EQ(presenter.LastText(),
              "You must save the document to file before it can be saved without unvisited plots.");
    doc->SetPathName((dir / "Tract.qvd").string());
    doc->OnFileSaveVisitedOnly();
    EXPECT_EQ(presenter.LastText(), "The no visit stripped document path is " + (dir / "Tract_VO.qvd").string());
    RunMode = savedRunMode;
}

TEST_F(DocumentCommandsTest, SaveIntoAMissingFolderFailsWithoutCreatingAnything) {
    EXPECT_EQ(doc->OnSaveDocument((dir / "missing" / "x.qvd").string()), 0);
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_EQ(doc->WriteDocumentToPath((dir / "missing" / "x.qvd").string()), 0);
}

TEST_F(DocumentCommandsTest, CancelledSaveAsIsNotASave) {
    doc->SetModifiedFlag(true);
    FixedDialog dialog("");
    EXPECT_EQ(doc->OnFileSave(), 0);  // no path: Save As
    EXPECT_EQ(dialog.calls, 1);
    EXPECT_EQ(dialog.last.initialFileName, "Quorvel.qvd");
    EXPECT_TRUE(doc->IsModified());
    EXPECT_TRUE(doc->GetPathName().empty());
    // Answering yes when closing must not count the cancelled Save As as saved.
    presenter.QueueAnswer(IDYES);
    EXPECT_EQ(doc->SaveModified(), 0);
    presenter.QueueAnswer(IDCANCEL);
    EXPECT_EQ(doc->SaveModified(), 0);
    presenter.QueueAnswer(IDNO);
    EXPECT_EQ(doc->SaveModified(), 1);
    doc->SetModifiedFlag(false);
    EXPECT_EQ(doc->SaveModified(), 1);
}

// A name typed without an extension gets the type's, so that Open's filter
// lists what was saved; a name with an extension of its own keeps it.
TEST_F(DocumentCommandsTest, SaveAsAddsTheTypesExtensionToANameWithoutOne) {
    fs::create_directories(dir / "v1.d");
    struct Case {
        std::string typed;
        std::string written;
    };
    const Case cases[] = {{(dir / "forest1").string(), (dir / "forest1.qvd").string()},
                          {(dir / "forest2.qvd").string(), (dir / "forest2.qvd").string()},
                          {(dir / "forest3.v2").string(), (dir / "forest3.v2").string()},
                          {(dir / "v1.d" / "forest4").string(), (dir / "v1.d" / "forest4.qvd").string()}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        doc->SetPathName("");
        doc->SetModifiedFlag(true);
        FixedDialog dialog(c.typed);
        EXPECT_EQ(doc->OnFileSaveAs(), 1);
        EXPECT_EQ(dialog.last.defaultExtension, "qvd");
        EXPECT_EQ(doc->GetPathName(), c.written);
        EXPECT_TRUE(fs::is_regular_file(c.written));
        EXPECT_FALSE(doc->IsModified());
    }
    EXPECT_FALSE(fs::exists(dir / "forest1"));

    // A template likewise takes its own extension.
    doc->SetPathName((dir / "forest1.qvd").string());
    FixedDialog dialog((dir / "Pine").string());
    doc->OnFileSaveAsTemplate();
    EXPECT_TRUE(fs::is_regular_file(dir / "Pine.qvt"));
    EXPECT_EQ(doc->TemplatePath, (dir / "Pine.qvt").string());
}

TEST_F(DocumentCommandsTest, SaveAsTemplateRefusesTheDocumentsOwnPathAndClearsItsFlag) {
    const std::string own = (dir / "Tract.qvd").string();
    std::string ownBackslashed = own;
    for (char& c : ownBackslashed)
        if (c == '/') c = '\\';
    for (const std::string& documentPath : {own, ownBackslashed}) {
        SCOPED_TRACE(documentPath);
        presenter.Clear();
        doc->SetPathName(documentPath);
        FixedDialog dialog(own);
        doc->OnFileSaveAsTemplate();
        EXPECT_EQ(presenter.LastText(), "Template file and current document cannot have the same pathname.");
        EXPECT_FALSE(fs::exists(own));
        EXPECT_EQ(doc->StoreSettingsOnly, 0);
    }
}

TEST_F(DocumentCommandsTest, CheckedLoadRefusesBadHeadersSilently) {
    const fs::path bad = dir / "bad.qvd";
    qvtest::WriteFileBytes(bad, std::string("NEZE80VQzzzz") + std::string(100, 'x'));
    doc->TractId = "kept";
    EXPECT_EQ(doc->LoadDocumentChecked(bad.string(), 1), 0);
    EXPECT_EQ(doc->LoadDocumentChecked((dir / "none.qvd").string(), 0), 0);
    EXPECT_EQ(presenter.Count(), 0u);
    EXPECT_EQ(doc->TractId, "kept");
    EXPECT_EQ(doc->LoadSettingsOnly, 0);
}

// A document object that has never loaded anything (LoadFailed still at its
// start value) loads a good file.
TEST_F(DocumentCommandsTest, CheckedLoadIntoAFreshDocumentObject) {
    doc->TractId = "North 40";
    const std::string path = (dir / "good.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    auto fresh = std::make_unique<CQuorvelDoc>();
    fresh->ResetDocumentDefaults(0);
    EXPECT_EQ(fresh->LoadDocumentChecked(path, 1), 1);
    EXPECT_EQ(fresh->TractId, "North 40");
}

// The checked load reads a document behind a wait cursor; not a file whose
// header it refuses, not in a server run with its window hidden, and not for
// a working copy, which loads away from the window.
TEST_F(DocumentCommandsTest, CheckedLoadReadsBehindAWaitCursor) {
    const std::string path = (dir / "good.qvd").string();
    ASSERT_EQ(doc->OnSaveDocument(path), 1) << presenter.LastText();
    const fs::path bad = dir / "bad.qvd";
    qvtest::WriteFileBytes(bad, std::string("NEZE80VQzzzz") + std::string(100, 'x'));
    const std::int32_t savedRunMode = RunMode;
    struct Case {
        const char* what;
        std::string path;
        std::int32_t runMode;
        bool workingCopy;
        std::vector<bool> cursor;
    };
    const Case cases[] = {
        {"a whole load", path, 0, false, {true, false}},
        {"a server run with a visible window", path, 2, false, {true, false}},
        {"a server run with its window hidden", path, 1, false, {}},
        {"a refused header", bad.string(), 0, false, {}},
        {"a working copy", path, 0, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunMode = c.runMode;
        std::unique_ptr<CQuorvelDoc> copy = c.workingCopy ? doc->NewWorkingCopy() : nullptr;
        CQuorvelDoc& into = copy ? *copy : *doc;
        qvtest::WindowRecorder window(presenter);
        into.LoadDocumentChecked(c.path, 1);
        EXPECT_EQ(window.cursor, c.cursor);
    }
    RunMode = savedRunMode;
}

// Save As Template writes behind a wait cursor that ends before it says
// anything.
TEST_F(DocumentCommandsTest, SaveAsTemplateWritesBehindAWaitCursor) {
    doc->SetPathName((dir / "Tract.qvd").string());
    {
        qvtest::WindowRecorder window(presenter);
        FixedDialog dialog((dir / "Quorvel.qvt").string());
        doc->OnFileSaveAsTemplate();
        EXPECT_TRUE(fs::exists(dir / "Quorvel.qvt"));
        EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
    }
    {
        qvtest::WindowRecorder window(presenter);
        FixedDialog dialog((dir / "missing" / "Quorvel.qvt").string());
        doc->OnFileSaveAsTemplate();
        EXPECT_EQ(presenter.LastText(), "Template file could not be created.");
        EXPECT_EQ(window.cursor, (std::vector<bool>{true, false}));
        EXPECT_EQ(window.boxesUnderCursor, 0u);
    }
}

TEST_F(DocumentCommandsTest, OpeningADamagedFileFailsAndDoesNotAdoptItsPath) {
    const fs::path damaged = dir / "damaged.qvd";
    qvtest::WriteFileBytes(damaged, std::string("NEZE80VQaAHO") + char(3) + "abc");
    doc->SetPathName("/earlier/Doc.qvd");
    EXPECT_EQ(doc->OnOpenDocument(damaged.string()), 0);
    EXPECT_EQ(doc->LoadFailed, 1);
    EXPECT_NE(doc->GetPathName(), damaged.string());
    EXPECT_EQ(presenter.LastText(), "The document is corrupted. Reinitializing document.");
    EXPECT_EQ(doc->OnOpenDocument((dir / "absent.qvd").string()), 0);
}

TEST_F(DocumentCommandsTest, NewDocumentTemplateChoiceByLoadFailed) {
    // 0 offers the template dialog; cancelling falls back to the internal defaults.
    doc->LoadFailed = 0;
    doc->TractId = "old";
    {
        FixedDialog dialog("");
        EXPECT_EQ(doc->OnNewDocument(), 1);
        EXPECT_EQ(dialog.calls, 1);
        EXPECT_EQ(dialog.last.title, "Ostrand Solutions Quorvel Document Template Open");
        EXPECT_EQ(dialog.last.initialFileName, "Quorvel.qvt");
    }
    EXPECT_EQ(presenter.LastText(),
              "Template restore attempt failed. Creating template from internal default document.");
    EXPECT_EQ(doc->TractId, "");
    EXPECT_EQ(doc->LoadFailed, 0);

    // A template that is not a document file is refused with its message.
    const fs::path junk = dir / "junk.qvt";
    qvtest::WriteFileBytes(junk, "not a template");
    {
        FixedDialog dialog(junk.string());
        EXPECT_EQ(doc->OnNewDocument(), 1);
    }
    EXPECT_EQ(presenter.LastText(),
              "Illegal template file format. The internal  default document template will be used.");

    // Any other value keeps the contents without asking.
    presenter.Clear();
    doc->LoadFailed = 1;
    doc->TractId = "imported";
    FixedDialog dialog("");
    EXPECT_EQ(doc->OnNewDocument(), 1);
    EXPECT_EQ(dialog.calls, 0);
    EXPECT_EQ(doc->TractId, "imported");
    EXPECT_EQ(presenter.Count(), 0u);
}

// The dbh precision a save asks for: left unchosen (the user cancelled the
// question), Save and Save As write nothing and leave the document marked;
// chosen, they save.
class PrecisionAnswer : public DocumentViewCallbacks {
public:
    PrecisionAnswer() : previous_(GetDocumentViewCallbacks()) { SetDocumentViewCallbacks(this); }
    ~PrecisionAnswer() override { SetDocumentViewCallbacks(previous_); }
    void RequireDbhPrecision(CQuorvelDoc& doc) override {
        ++asked;
        if (doc.DbhPrecision <= 999) doc.DbhPrecision = answer;
    }
    int asked = 0;
    std::uint16_t answer = 999;

private:
    DocumentViewCallbacks* previous_;
};

TEST_F(DocumentCommandsTest, ASaveWithoutADbhPrecisionTheUserWouldNotGiveWritesNothing) {
    PrecisionAnswer view;
    const fs::path path = dir / "precision.qvd";
    doc->DbhPrecision = 999;
    doc->SetModifiedFlag(true);
    {
        FixedDialog dialog(path.string());
        EXPECT_EQ(doc->OnFileSaveAs(), 0);
    }
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(doc->GetPathName().empty());
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(presenter.Count(), 0u) << presenter.LastText();

    qvtest::WriteFileBytes(path, "the file as it was");
    doc->SetPathName(path.string());
    EXPECT_EQ(doc->OnFileSave(), 0);
    EXPECT_EQ(qvtest::ReadFileBytes(path), "the file as it was");
    EXPECT_TRUE(doc->IsModified());

    view.answer = 1001;
    EXPECT_EQ(doc->OnFileSave(), 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(doc->DbhPrecision, 1001);
    EXPECT_GE(view.asked, 3);
}

}  // namespace
