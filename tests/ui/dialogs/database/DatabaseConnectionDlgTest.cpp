// The database connection dialog offscreen: its three modes, the ESRI kinds
// and their list places, Cancel and OK through the document's commands, a
// refused port, and the masked password.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>

#include <tuple>
#include <vector>

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "document/commands/DocumentCommandTable.h"
#include "document/model/QuorvelDoc.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/dialogs/database/DatabaseConnectionDlg.h"

namespace {

using D = CODBC_DatabaseConnection;
using qvguitest::Later;

struct DatabaseConnectionDlgTest : ::testing::Test {
    void SetUp() override {
        InstallDatabaseConnectionDialog(true);
        doc.ResetDocumentDefaults(0);
        doc.SetModifiedFlag(false);
    }
    void TearDown() override { InstallDatabaseConnectionDialog(false); }

    // Runs the command; act gets the open dialog.
    void RunCommand(int id, std::function<void(D&)> act) {
        Later([act] {
            auto* dlg = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            act(*dlg);
        });
        ASSERT_TRUE(RunDocumentCommand(doc, id));
    }
    static int ListCount(D& d, int id) { return static_cast<QComboBox*>(d.GetDlgItem(id))->count(); }

    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    CQuorvelDoc doc;
};

TEST_F(DatabaseConnectionDlgTest, ModesSetCaptionListAndBrowseText) {
    struct Case {
        int id;
        const char* caption;
        int systems;
        const char* browse;
    };
    const Case cases[] = {
        {40105, "Export dll ODBC database connection parameters", 6, "Browse for mdb or accdb"},
        {40106, "Dynamic database export dll ODBC database connection parameters", 9, "Browse for mdb, accdb or gdb"},
        {40109, "Standard data import dll ODBC database connection parameters", 6, "Browse for mdb or accdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        RunCommand(c.id, [&](D& d) {
            EXPECT_EQ(d.windowTitle().toStdString(), c.caption);
            EXPECT_EQ(ListCount(d, D::kDatabaseSystemId), c.systems);
            EXPECT_EQ(d.GetItemText(D::kBrowseId), c.browse);
            EXPECT_NE(d.GetItemText(D::kInformationId).find("The My SQL and Postgre ports are 3306 and 5432."),
                      std::string::npos);
            bool captioned = false;
            for (const QLabel* label : d.findChildren<QLabel*>())
                captioned = captioned || label->text() == "Default settings information";
            EXPECT_TRUE(captioned) << "the information box has its caption";
            EXPECT_EQ(static_cast<QLineEdit*>(d.GetDlgItem(D::kPasswordId))->echoMode(), QLineEdit::Password);
            d.OnCommand(IDCANCEL);
        });
    }
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(DatabaseConnectionDlgTest, EsriKindsMapBothWaysAndCancelKeepsTheRecord) {
    doc.ReportDbSettings.DatabaseSystem = 12;
    doc.ReportDbSettings.Password = "keep;me";
    RunCommand(40106, [](D& d) {
        EXPECT_EQ(static_cast<QComboBox*>(d.GetDlgItem(D::kDatabaseSystemId))->currentIndex(), 7);
        d.SetItemText(D::kServerId, "changed");
        d.OnCommand(IDCANCEL);
    });
    EXPECT_EQ(doc.ReportDbSettings.Server, "");
    EXPECT_FALSE(doc.IsModified());

    RunCommand(40106, [](D& d) { d.OnCommand(IDOK); });
    EXPECT_EQ(doc.ReportDbSettings.DatabaseSystem, 12);
    EXPECT_EQ(doc.ReportDbSettings.Password, "keep;me");
    EXPECT_TRUE(doc.IsModified());

    RunCommand(40106, [](D& d) {
        static_cast<QComboBox*>(d.GetDlgItem(D::kDatabaseSystemId))->setCurrentIndex(6);
        d.OnCommand(IDOK);
    });
    EXPECT_EQ(doc.ReportDbSettings.DatabaseSystem, 11);
}

TEST_F(DatabaseConnectionDlgTest, OkStoresEveryControlAndARefusedPortKeepsTheDialogOpen) {
    RunCommand(40109, [this](D& d) {
        static_cast<QComboBox*>(d.GetDlgItem(D::kDatabaseSystemId))->setCurrentIndex(4);
        static_cast<QComboBox*>(d.GetDlgItem(D::kLoginTypeId))->setCurrentIndex(3);
        d.SetItemText(D::kUserId, "forester");
        d.SetItemText(D::kPasswordId, "p;w}");
        d.SetItemText(D::kServerId, "127.0.0.1");
        d.SetItemText(D::kDatabaseId, "cruises");
        d.SetItemText(D::kPortId, "x5432");
        d.SetCheck(D::kEnabledId, 1);
        d.OnCommand(IDOK);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(presenter.Count(), 1u);
        d.SetItemText(D::kPortId, "5433");
        d.OnCommand(IDOK);
    });
    const OdbcConnectionSettings& s = doc.ImportDbSettings;
    EXPECT_EQ(s.DatabaseSystem, 4);
    EXPECT_EQ(s.LoginType, 3);
    EXPECT_EQ(s.Enabled, 1);
    EXPECT_EQ(s.Port, 5433u);
    EXPECT_EQ(s.Password, "p;w}");
    const std::string connect = doc.GetImportConnectString();
    EXPECT_NE(connect.find(";PWD={p;w}}};"), std::string::npos) << connect;
    EXPECT_NE(connect.find(";PORT=5433;SSLmode=require"), std::string::npos) << connect;
}

TEST_F(DatabaseConnectionDlgTest, VerifyFullTakesTheCaFileFromTheDialog) {
    RunCommand(40109, [this](D& d) {
        auto* login = static_cast<QComboBox*>(d.GetDlgItem(D::kLoginTypeId));
        ASSERT_EQ(login->count(), 5);
        EXPECT_EQ(login->itemText(4).toStdString(), " System SSLmode verify-full");
        static_cast<QComboBox*>(d.GetDlgItem(D::kDatabaseSystemId))->setCurrentIndex(4);
        login->setCurrentIndex(4);
        d.SetItemText(D::kServerId, "db.office.example");
        d.SetItemText(D::kCaFileId, "/etc/qv/office-ca.pem");
        d.SetCheck(D::kEnabledId, 1);
        d.grab().save(QString::fromStdString(qvguitest::RenderPath("DatabaseConnectionVerifyFull.png")));
        // The notes wrap within their box: it opens at its first column with no sideways scroll bar.
        auto* notes = static_cast<QPlainTextEdit*>(d.GetDlgItem(D::kInformationId));
        EXPECT_FALSE(notes->horizontalScrollBar()->isVisible());
        EXPECT_EQ(notes->horizontalScrollBar()->value(), 0);
        d.OnCommand(IDOK);
    });
    const OdbcConnectionSettings& s = doc.ImportDbSettings;
    EXPECT_EQ(s.LoginType, 4);
    EXPECT_EQ(s.ReservedTexts[OdbcConnectionSettings::kCaFileText], "/etc/qv/office-ca.pem");
    const std::string connect = doc.GetImportConnectString();
    EXPECT_NE(connect.find(";SSLmode=verify-full;pqopt={sslrootcert=/etc/qv/office-ca.pem};"), std::string::npos)
        << connect;
}

// Answers every folder request with a fixed outcome and records what was asked.
struct FolderAnswer : FileDialogProvider {
    int outcome = kFolderChosen;
    std::string answer;
    std::vector<std::tuple<std::string, std::string, void*, unsigned>> asked;
    FolderAnswer() { SetFileDialogProvider(this); }
    ~FolderAnswer() override { SetFileDialogProvider(nullptr); }
    bool ChooseFile(const FileDialogRequest&, std::string*) override { return false; }
    int ChooseFolder(const std::string& title, const std::string& initial, void* parent, unsigned flags,
                     std::string* chosen) override {
        asked.emplace_back(title, initial, parent, flags);
        if (outcome == kFolderChosen) *chosen = answer;
        return outcome;
    }
};

TEST_F(DatabaseConnectionDlgTest, GeodatabaseBrowseAsksForAFileSystemFolderAndTakesOnlyAChosenOne) {
    struct Case {
        int outcome;
        const char* field;
    };
    const Case cases[] = {
        {kFolderChosen, "/data/stands.gdb"},
        {kFolderNotFileSystem, "/data/start.gdb"},
        {kFolderCancelled, "/data/start.gdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.outcome);
        FolderAnswer folders;
        folders.outcome = c.outcome;
        folders.answer = "/data/stands.gdb";
        RunCommand(40106, [&](D& d) {
            static_cast<QComboBox*>(d.GetDlgItem(D::kDatabaseSystemId))->setCurrentIndex(6);
            d.SetItemText(D::kDatabaseId, "/data/start.gdb");
            d.OnCommand(D::kBrowseId);
            EXPECT_EQ(d.GetItemText(D::kDatabaseId), c.field);
            d.OnCommand(IDCANCEL);
        });
        ASSERT_EQ(folders.asked.size(), 1u);
        EXPECT_EQ(std::get<0>(folders.asked[0]), "ESRI GDB Directory Browse");
        EXPECT_EQ(std::get<1>(folders.asked[0]), "/data/start.gdb");
        EXPECT_EQ(std::get<2>(folders.asked[0]), nullptr);
        EXPECT_EQ(std::get<3>(folders.asked[0]), 0x51u);
    }
}

}  // namespace
