// The import data source selector offscreen: the nine sources in order, a
// locked list, the text that follows the chosen source (the last worksheet
// path, or the document's import connection string and its message when
// there is none), and the choices taken back on OK only.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>

#include <string>

#include "core/OdbcConnectString.h"
#include "document/commands/DatabaseConnections.h"
#include "document/file/StoredPasswords.h"
#include "document/model/MainFrameLink.h"
#include "tests/ui/dialogs/DialogTestSupport.h"
#include "ui/dialogs/database/ImportDataSourceDlg.h"

namespace {

using qvguitest::Later;
using S = CImportDataSource;

struct ImportDataSourceDialog : qvtest::DocumentDialogTest {
    void SetUp() override {
        frame.LastImportPath = "/w/last.xlsx";
        MainFrameSettings = &frame;
    }
    void TearDown() override { MainFrameSettings = nullptr; }
    static QComboBox* Sources(S& dlg) { return static_cast<QComboBox*>(dlg.GetDlgItem(S::IDC_SOURCE)); }
    // The user picks an entry of the list.
    static void Choose(S& dlg, int index) {
        Sources(dlg)->setCurrentIndex(index);
        emit Sources(dlg)->activated(index);
    }
    MainFrameDocumentSettings frame;
};

TEST_F(ImportDataSourceDialog, SourceChoiceBringsItsText) {
    S dlg;
    dlg.m_document = doc.get();
    dlg.m_sourceIndex = 1;
    dlg.m_connectionText = "/w/given.csv";
    dlg.m_customPlot = 1;
    Later([&] {
        QComboBox* list = Sources(dlg);
        ASSERT_EQ(list->count(), kImportSourceCount);
        EXPECT_EQ(list->itemText(0).toStdString(), S::kSourceNames[0]);
        EXPECT_EQ(list->itemText(8).toStdString(), "Quorvel Created PostgreSQL Database in KXR Format");
        EXPECT_EQ(list->currentIndex(), 1);
        EXPECT_TRUE(dlg.IsItemEnabled(S::IDC_SOURCE));
        EXPECT_EQ(dlg.GetItemText(S::IDC_CONNECTION), "/w/given.csv");
        EXPECT_EQ(dlg.GetCheck(S::IDC_CUSTOM_PLOT), 1);
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ImportDataSource.png")));
        // A database without import settings: the document says so, the text is empty.
        Choose(dlg, 5);
        EXPECT_EQ(presenter.LastText(), kImportConnectionMissingMessage);
        EXPECT_EQ(dlg.GetItemText(S::IDC_CONNECTION), "");
        // With settings, their connection string.
        doc->ImportDbSettings.Enabled = 1;
        doc->ImportDbSettings.FullString = 1;
        doc->ImportDbSettings.Dsn = "Driver=Test;Database=kxr";
        TrustConnectionString(doc->ImportDbSettings.Dsn);  // as typed in the connection dialog
        Choose(dlg, 7);
        EXPECT_EQ(dlg.GetItemText(S::IDC_CONNECTION), "Driver=Test;Database=kxr");
        // Back to a worksheet: the last worksheet path.
        Choose(dlg, 0);
        EXPECT_EQ(dlg.GetItemText(S::IDC_CONNECTION), "/w/last.xlsx");
        dlg.SetCheck(S::IDC_USE_AS_GIVEN, 1);
        dlg.SetCheck(S::IDC_LEGACY, 1);
        dlg.SetCheck(S::IDC_CUSTOM_STRATUM, 1);
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_sourceIndex, 0);
    EXPECT_EQ(dlg.m_connectionText, "/w/last.xlsx");
    EXPECT_EQ(dlg.m_useAsGiven, 1);
    EXPECT_EQ(dlg.m_legacyFormat, 1);
    EXPECT_EQ(dlg.m_customPlot, 1);
    EXPECT_EQ(dlg.m_customStratum, 1);
    EXPECT_EQ(dlg.m_customStand + dlg.m_customTree, 0);
}

// A locked source stays as forced; the text and the boxes stay editable.
// Through the import's interface, Cancel gives nothing back.
TEST_F(ImportDataSourceDialog, LockedSourceAndCancel) {
    InstallImportDataSourceDialog(true);
    std::unique_ptr<IImportDataSource> source = ImportDataSourceFactory()();
    source->sourceIndex = 1;
    source->sourceLocked = 1;
    source->document = doc.get();
    source->connectionText = "/w/a.csv";
    for (const int answer : {static_cast<int>(IDCANCEL), static_cast<int>(IDOK)}) {
        Later([&] {
            auto* dlg = static_cast<S*>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            EXPECT_FALSE(dlg->IsItemEnabled(S::IDC_SOURCE));
            EXPECT_EQ(Sources(*dlg)->currentIndex(), 1);
            EXPECT_TRUE(dlg->IsItemEnabled(S::IDC_CONNECTION));
            EXPECT_TRUE(dlg->IsItemEnabled(S::IDC_CUSTOM_TREE));
            dlg->SetItemText(S::IDC_CONNECTION, "/w/b.csv");
            dlg->SetCheck(S::IDC_CUSTOM_TREE, 1);
            dlg->OnCommand(answer);
        }, 50);
        EXPECT_EQ(source->DoModal(), answer);
        const bool ok = answer == static_cast<int>(IDOK);
        EXPECT_EQ(source->sourceIndex, 1);
        EXPECT_EQ(source->connectionText, ok ? "/w/b.csv" : "/w/a.csv");
        EXPECT_EQ(source->customTree, ok ? 1 : 0);
    }
    InstallImportDataSourceDialog(false);
    EXPECT_FALSE(ImportDataSourceFactory());
}

TEST_F(ImportDataSourceDialog, PasswordsAreShownMaskedAndKeptUnlessRetyped) {
    const struct {
        const char* text;
        const char* shown;
    } cases[] = {
        {"Driver=PG;SERVER=db;UID=u;PWD=s3cret;DATABASE=c", "Driver=PG;SERVER=db;UID=u;PWD=********;DATABASE=c"},
        {"Server=db;password={a;b}}c};User=u", "Server=db;password=********;User=u"},
        {"Driver=X;Pwd=one;Password=two", "Driver=X;Pwd=********;Password=********"},
        {"Driver=X;PWD=;DBQ=a.mdb", "Driver=X;PWD=;DBQ=a.mdb"},
        {"Driver=X;DBQ=/pwd=/a.mdb", "Driver=X;DBQ=/pwd=/a.mdb"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(MaskConnectionPasswords(c.text), c.shown) << c.text;
        EXPECT_EQ(UnmaskConnectionPasswords(c.shown, c.text), c.text) << c.text;
    }
    EXPECT_EQ(UnmaskConnectionPasswords("PWD=new;Password=********", "PWD=old;Password=kept"),
              "PWD=new;Password=kept");

    // The dialog shows only the mask; the string it gives back still holds the password.
    S dlg;
    dlg.m_document = doc.get();
    dlg.m_sourceIndex = 8;
    dlg.m_connectionText = cases[0].text;
    Later([&] {
        EXPECT_EQ(dlg.GetItemText(S::IDC_CONNECTION), cases[0].shown);
        doc->ImportDbSettings.Enabled = 1;
        doc->ImportDbSettings.FullString = 1;
        doc->ImportDbSettings.Dsn = "Driver=PG;Password={p w};Database=kxr";
        TrustConnectionString(doc->ImportDbSettings.Dsn);  // as typed in the connection dialog
        Choose(dlg, 7);
        EXPECT_EQ(dlg.GetItemText(S::IDC_CONNECTION), "Driver=PG;Password=********;Database=kxr");
        dlg.grab().save(QString::fromStdString(qvguitest::RenderPath("ImportDataSourceMasked.png")));
        dlg.SetItemText(S::IDC_CONNECTION, "Driver=PG;Password=********;Database=other");
        dlg.OnCommand(IDOK);
    });
    ASSERT_EQ(dlg.DoModal(), static_cast<int>(IDOK));
    EXPECT_EQ(dlg.m_connectionText, "Driver=PG;Password={p w};Database=other");
}

}  // namespace
