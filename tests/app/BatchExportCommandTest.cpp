// The batch export through the main window: command 40134 over two saved
// documents, with the options dialog answered on screen (SQLite database
// with the standard report) and the folder chosen through the file-dialog
// provider; the databases read back with Debian's python3, and the open
// document restored afterwards.
#include "tests/app/AppTestSupport.h"

#include <QApplication>
#include <QTimer>

#include <algorithm>
#include <cstdio>

#include "app/BatchExportCommand.h"
#include "app/MainFrame.h"
#include "app/RecentFileList.h"
#include "run/StratifiedTractRun.h"
#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "document/model/QuorvelDoc.h"
#include "tests/io/CruiseFixture.h"
#include "ui/dialogs/options/ExportPathDlgs.h"

namespace fs = std::filesystem;

namespace {

using qvapptest::App;

// Answers the folder chooser with one folder; nothing else is asked.
class FolderAnswer : public FileDialogProvider {
public:
    std::string folder;
    bool ChooseFile(const FileDialogRequest&, std::string*) override { return false; }
    int ChooseFolder(const std::string&, const std::string&, void*, unsigned, std::string* chosen) override {
        *chosen = folder;
        return kFolderChosen;
    }
};

class BatchExportCommand : public qvapptest::StartupTest {
protected:
    void SetUp() override {
        StartupTest::SetUp();
        CSettingsStore(SettingsScope::User).WriteInt("Options", "ShowSTDlg", 0);
        ASSERT_TRUE(Start({}));
        previousDialogs_ = GetFileDialogProvider();
        SetFileDialogProvider(&folders_);
        folders_.folder = (root_ / "Export").string();
        App().MainFrame()->Settings().ExportDll = QV_EXPORT_MODULE;
    }
    void TearDown() override {
        SetFileDialogProvider(previousDialogs_);
        StratumFileList.clear();
        StartupTest::TearDown();
    }

    // The small two-stratum cruise (HDWD and PINE, 12 plots, 36 trees).
    // A document made here becomes the active one while it lives; the
    // program's own document is made active again afterwards.
    std::string SaveCruise(const std::string& name) {
        const std::string path = (root_ / name).string();
        {
            CQuorvelDoc doc;
            doc.ResetDocumentDefaults(1);
            qvtest::BuildSmallCruise(doc);
            EXPECT_EQ(doc.WriteDocumentToPath(path), 1);
        }
        ActiveDocument = App().Document();
        return path;
    }

    // The command as the menu sends it, the options dialog answered with the
    // default target (SQLite) and the standard report ticked.
    void RunCommand() {
        presenter_.Clear();
        presenter_.QueueAnswer(IDYES);  // the land-area question
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<CExportStandardOptions*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->SetCheck(CExportStandardOptions::IDC_REPORT_WORKBOOK, 1);
            dialog->OnCommand(IDOK);
            answered = true;
        });
        App().MainFrame()->OnCommand(40134);
        EXPECT_TRUE(answered);
    }

    FolderAnswer folders_;
    FileDialogProvider* previousDialogs_ = nullptr;
};

TEST_F(BatchExportCommand, TwoDocumentsBecomeTwoDatabasesWithTheirReports) {
    StratumFileList = {SaveCruise("north.qvd"), SaveCruise("south.qvd")};
    CQuorvelDoc& doc = *App().Document();
    ASSERT_TRUE(doc.GetPathName().empty());
    RunCommand();
    EXPECT_NE(presenter_.LastText().find("The exported files are in the directory " + folders_.folder),
              std::string::npos)
        << presenter_.LastText();

    // The untitled document comes back as a new one, with the export's title.
    EXPECT_TRUE(doc.GetPathName().empty());
    EXPECT_EQ(doc.PlotCount, 0u);
    EXPECT_EQ(App().MainFrame()->windowTitle().toStdString(), kUntitledExportWindowTitle);
    EXPECT_EQ(App().MainFrame()->Settings().ExportDll, QV_EXPORT_MODULE);

    const std::string got = qvtest::RunPython(R"(
import sqlite3, io, openpyxl
out = ')" + folders_.folder + R"('
for name in ('north_SqlLite-1.db', 'south_SqlLite-2.db'):
    db = sqlite3.connect(out + '/' + name)
    q = lambda s: db.execute(s).fetchall()
    reports = q('select FILENO, STRATUMID, REPORT_DATA from Reports order by STRATUMID')
    books = [openpyxl.load_workbook(io.BytesIO(r[2])) for r in reports]
    print(name, q('select count(*), min(FILENO), max(FILENO) from Plots'), q('select count(*) from Trees'),
          q('select count(distinct STRATUMID) from Volumes'), [(r[0], r[1]) for r in reports],
          all(len(b.sheetnames) > 1 for b in books))
)", {});
    EXPECT_NE(got.find("north_SqlLite-1.db [(12, 1, 1)] [(36,)] [(2,)] [(1, 'HDWD'), (1, 'PINE')] True"),
              std::string::npos)
        << got;
    EXPECT_NE(got.find("south_SqlLite-2.db [(12, 2, 2)] [(36,)] [(2,)] [(2, 'HDWD'), (2, 'PINE')] True"),
              std::string::npos)
        << got;
    // Target 1 keeps no CSV files, and no scratch file stays behind.
    for (const auto& entry : fs::directory_iterator(folders_.folder))
        EXPECT_TRUE(entry.path().extension() == ".db" || entry.path().filename() == "BatchExportError.txt")
            << entry.path();
}

TEST_F(BatchExportCommand, ASavedDocumentIsReopenedFromItsFile) {
    const std::string own = SaveCruise("own.qvd");
    CQuorvelDoc& doc = *App().Document();
    ASSERT_EQ(doc.LoadDocumentChecked(own, 1), 1);
    doc.SetPathName(own);
    StratumFileList = {SaveCruise("other.qvd")};
    RunCommand();
    EXPECT_EQ(doc.GetPathName(), own);
    EXPECT_EQ(doc.PlotCount, 12u);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_NE(App().MainFrame()->windowTitle().toStdString(), kUntitledExportWindowTitle);
    const std::vector<std::string> recent = App().RecentFiles()->Entries();
    EXPECT_EQ(std::find(recent.begin(), recent.end(), own), recent.end());
    EXPECT_TRUE(fs::exists(fs::path(folders_.folder) / "other_SqlLite-1.db"));
}

}  // namespace
