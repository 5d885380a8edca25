// The recent-file list of an interactive session: its order and size, its
// place in the File menu, its settings across a restart, its absence in
// server mode and the opening of an entry.
#include "tests/app/AppTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "app/MainFrame.h"
#include "app/QuorvelView.h"
#include "app/RecentFileList.h"
#include "run/RunDriver.h"
#include "app/SettingsHive.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "tests/document/FixedFileDialog.h"

namespace {

namespace fs = std::filesystem;
using qvapptest::App;

class RecentFiles : public qvapptest::StartupTest {
protected:
    bool StartInteractive() {
        CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
        return Start({});
    }
    // The texts of the File menu from the first recent entry down to Exit.
    std::vector<std::string> FileMenuTail() const {
        QMenu* file = App().MainFrame()->menuBar()->actions().front()->menu();
        std::vector<std::string> out;
        bool started = false;
        for (QAction* a : file->actions()) {
            const int id = a->data().toInt();
            started = started || (id >= ID_FILE_MRU_FILE1 && id < ID_FILE_MRU_FILE1 + kRecentFileCount);
            if (started) out.push_back(a->isSeparator() ? "-" : a->text().toStdString());
        }
        return out;
    }
};

TEST_F(RecentFiles, KeepsTenMostRecentFirstWithoutDuplicatesAcrossARestart) {
    ASSERT_TRUE(StartInteractive());
    ASSERT_NE(App().RecentFiles(), nullptr);
    EXPECT_TRUE(App().RecentFiles()->Entries().empty());
    for (int i = 1; i <= 12; ++i) App().AddToRecentFileList("/docs/tract" + std::to_string(i) + ".qvd");
    // An entry chosen again moves to the top instead of standing twice.
    App().AddToRecentFileList("/docs/tract5.qvd");
    const std::vector<std::string> expected = {"/docs/tract5.qvd",  "/docs/tract12.qvd", "/docs/tract11.qvd",
                                               "/docs/tract10.qvd", "/docs/tract9.qvd",  "/docs/tract8.qvd",
                                               "/docs/tract7.qvd",  "/docs/tract6.qvd",  "/docs/tract4.qvd",
                                               "/docs/tract3.qvd"};
    EXPECT_EQ(App().RecentFiles()->Entries(), expected);
    std::vector<std::string> menu = FileMenuTail();
    ASSERT_EQ(menu.size(), 12u);
    EXPECT_EQ(menu.front(), "&1 /docs/tract5.qvd");
    EXPECT_EQ(menu[9], "&10 /docs/tract3.qvd");
    EXPECT_EQ(menu[10], "-");
    EXPECT_EQ(menu.back(), "E&xit");

    ASSERT_TRUE(StartInteractive());
    EXPECT_EQ(App().RecentFiles()->Entries(), expected);
    EXPECT_EQ(CQuorvelApp::GetSettingString(kRecentFileSection, "File1"), "/docs/tract5.qvd");
    EXPECT_EQ(FileMenuTail(), menu);
}

// A document command that opens a new file (an audit or remeasurement
// cruise) tells the window through the view callbacks; the file tops the list
// and the File menu.
TEST_F(RecentFiles, ACommandsNewFileJoinsTheListThroughTheViewCallbacks) {
    ASSERT_TRUE(StartInteractive());
    App().AddToRecentFileList("/docs/tract.qvd");
    DocumentViewCallbacks* view = GetDocumentViewCallbacks();
    ASSERT_NE(view, nullptr);
    view->AddToRecentFiles("/docs/tract_Audit.qvd");
    EXPECT_EQ(App().RecentFiles()->Entries(), (std::vector<std::string>{"/docs/tract_Audit.qvd", "/docs/tract.qvd"}));
    EXPECT_EQ(FileMenuTail().front(), "&1 /docs/tract_Audit.qvd");
}

// A Save As that the question on replacing a changed, unnamed document leads
// to (File > New, answered Yes) names the file, and the file tops the list.
TEST_F(RecentFiles, ASaveAsOnReplacingTheDocumentJoinsTheList) {
    ASSERT_TRUE(StartInteractive());
    CQuorvelDoc& doc = *App().Document();
    doc.DbhPrecision = 1001;
    doc.SetModifiedFlag(true);
    const std::string tract = (qvtest::MakeTempDir("replace") / "tract.qvd").string();
    qvtest::FixedDialog dialog(tract);
    presenter_.QueueAnswer(IDYES);
    App().MainFrame()->OnCommand(ID_FILE_NEW);
    ASSERT_TRUE(fs::exists(tract));
    ASSERT_EQ(App().RecentFiles()->Entries(), std::vector<std::string>{tract});
    EXPECT_EQ(FileMenuTail().front(), "&1 " + tract);
}

TEST_F(RecentFiles, ServerModeHasNoList) {
    ASSERT_TRUE(Start({"/SERVER", "5", "", kStartOnlyHidden}));
    EXPECT_EQ(App().RecentFiles(), nullptr);
    App().AddToRecentFileList("/docs/tract.qvd");
    EXPECT_TRUE(FileMenuTail().empty());
}

TEST_F(RecentFiles, ChoosingAnEntryOpensThatDocumentAndAForeignFileLeavesTheList) {
    ASSERT_TRUE(StartInteractive());
    const fs::path dir = qvtest::MakeTempDir("recent");
    const std::string tract = (dir / "tract.qvd").string();
    CQuorvelDoc& doc = *App().Document();
    ASSERT_EQ(doc.OnSaveDocument(tract), 1);
    doc.SetPathName(tract);
    // Saving under a name through the frame adds the document.
    App().MainFrame()->OnCommand(ID_FILE_SAVE);
    ASSERT_EQ(App().RecentFiles()->Entries(), std::vector<std::string>{tract});
    // Another document is open when the entry is chosen.
    const std::string other = (dir / "other.qvd").string();
    ASSERT_EQ(doc.OnSaveDocument(other), 1);
    doc.SetPathName(other);
    doc.SetModifiedFlag(false);

    App().MainFrame()->OnCommand(ID_FILE_MRU_FILE1);
    EXPECT_EQ(doc.GetPathName(), tract);

    const std::string foreign = (dir / "notes.qvd").string();
    qvtest::WriteFileBytes(foreign, "not a cruise document at all");
    App().AddToRecentFileList(foreign);
    presenter_.Clear();
    App().MainFrame()->OnCommand(ID_FILE_MRU_FILE1);
    EXPECT_EQ(doc.GetPathName(), tract);
    EXPECT_EQ(presenter_.Count(), 1u);
    EXPECT_EQ(App().RecentFiles()->Entries(), std::vector<std::string>{tract});
}

TEST_F(RecentFiles, TheViewOwnsTheFieldExchangeThatTheFrameForwardsTo) {
    ASSERT_TRUE(StartInteractive());
    CFieldProgramExchange& exchange = App().MainFrame()->View()->FieldExchange();
    EXPECT_EQ(&App().MainFrame()->FieldExchange(), &exchange);
    EXPECT_EQ(exchange.parent(), App().MainFrame()->View());
    // The exchange's recent-file hook reaches the application's list.
    ASSERT_TRUE(exchange.Hooks().AddToRecentFiles);
    exchange.Hooks().AddToRecentFiles("/docs/from-field.qvd");
    EXPECT_EQ(App().RecentFiles()->Entries(), std::vector<std::string>{"/docs/from-field.qvd"});
}

}  // namespace
