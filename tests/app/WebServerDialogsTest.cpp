// The upload settings dialog: its lists, the port ranges and what OK writes
// back; the project state report and its grid.
#include "app/WebServerDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QAbstractItemView>
#include <QPushButton>

#include <string>
#include <vector>

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "platform/grid/SpreadGrid.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using F = MainFrameDocumentSettings;

TEST(WebServerSettingsTest, PortsOutsideTheirRangeKeepTheDialogOpen) {
    qvguitest::AppGuard app;
    qvtest::RecordingPresenter presenter;
    std::array<std::string, 10> settings = F{}.UploadServerSettings;
    settings[F::UploadAnonymous] = "yes";
    settings[F::UploadMethod] = "2";
    CWebServerSettings dialog(settings);
    bool checked = false;
    qvguitest::Later([&] {
        auto* anonymous = static_cast<QComboBox*>(dialog.GetDlgItem(CWebServerSettings::IDC_ANONYMOUS));
        auto* method = static_cast<QComboBox*>(dialog.GetDlgItem(CWebServerSettings::IDC_METHOD));
        EXPECT_EQ(anonymous->currentText().toStdString(), "Yes");
        EXPECT_EQ(method->count(), 3);
        EXPECT_EQ(method->currentText().toStdString(), "Ftp upload");
        EXPECT_EQ(dialog.GetItemText(CWebServerSettings::IDC_HTTP_PORT), "80");
        auto* ok = static_cast<QPushButton*>(dialog.GetDlgItem(IDOK));
        for (const char* bad : {"0", "65536", "x"}) {
            dialog.SetItemText(CWebServerSettings::IDC_HTTP_PORT, bad);
            ok->click();
            EXPECT_TRUE(dialog.isVisible()) << bad;
        }
        EXPECT_EQ(presenter.Count(), 3u);
        dialog.SetItemText(CWebServerSettings::IDC_HTTP_PORT, "65535");
        dialog.SetItemText(CWebServerSettings::IDC_FTP_PORT, "0");
        ok->click();
        EXPECT_TRUE(dialog.isVisible());
        dialog.SetItemText(CWebServerSettings::IDC_FTP_PORT, "2121");
        // FTP without encryption is the user's explicit choice, off unless set.
        EXPECT_EQ(dialog.GetCheck(CWebServerSettings::IDC_PLAIN_FTP), 0);
        dialog.SetCheck(CWebServerSettings::IDC_PLAIN_FTP, 1);
        dialog.grab().save(QString::fromStdString(qvguitest::RenderPath("WebServerSettings.png")));
        checked = true;
        ok->click();
    });
    EXPECT_EQ(dialog.DoModal(), static_cast<int>(IDOK));
    EXPECT_TRUE(checked);
    EXPECT_EQ(dialog.m_settings[F::UploadHttpPort], "65535");
    EXPECT_EQ(dialog.m_settings[F::UploadFtpPort], "2121");
    EXPECT_EQ(dialog.m_settings[F::UploadAnonymous], "Yes");
    EXPECT_EQ(dialog.m_settings[F::UploadMethod], "2");
    EXPECT_EQ(dialog.m_settings[F::UploadCgiModule], "OSTR_CGIC_DLL_ROUTER.exe");
    EXPECT_EQ(dialog.m_plainFtp, 1);
}

}  // namespace

namespace {

TEST(WebInvProjectStateTest, TheReportGridTakesItsColumnsFromTheLayoutFile) {
    qvguitest::AppGuard app;
    const std::string savedFolder = ProgramFolder;
    ProgramFolder = std::string(QV_SOURCE_DIR) + "/resources";
    CWebInvProjectState dialog;
    bool checked = false;
    qvguitest::Later([&] {
        auto* grid = dynamic_cast<QAbstractItemView*>(dialog.GetDlgItem(CWebInvProjectState::IDC_GRID));
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(dynamic_cast<CSpreadGrid*>(grid), nullptr);  // the grid library's control
        QAbstractItemModel* model = grid->model();
        ASSERT_EQ(model->columnCount(), 4);
        std::vector<std::string> headers;
        for (int c = 0; c < 4; ++c) headers.push_back(model->headerData(c, Qt::Horizontal).toString().toStdString());
        EXPECT_EQ(headers, (std::vector<std::string>{"Job/Project", "Task/Stand", "Part", "State"}));
        EXPECT_EQ(model->rowCount(), 0);
        dialog.grab().save(QString::fromStdString(qvguitest::RenderPath("WebInvProjectState.png")));
        checked = true;
        dialog.EndDialog(IDCANCEL);
    });
    dialog.DoModal();
    ProgramFolder = savedFolder;
    EXPECT_TRUE(checked);
}

}  // namespace
