// The upload settings dialog: its lists, the port ranges and what OK writes
// back; the project state report's grid from its layout file.
#include "app/WebServerDialogs.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPushButton>

#include "core/ProgramGlobals.h"
#include "document/model/MainFrameLink.h"
#include "platform/grid/SpreadGrid.h"
#include "platform/grid/SpreadSheet.h"
#include "tests/core/gui/GuiTestSupport.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using F = MainFrameDocumentSettings;

std::string HeaderText(HSPREAD h, int col) {
    char buf[128] = {};
    SSGetData(h, col, 0, buf, sizeof buf);
    return buf;
}

// The state report's grid is a grid of the grid library whose sheet comes
// from InvPrjStateReport.ss8 alone; without the file it keeps the library's
// default sheet and the dialog still opens.
TEST(WebInvProjectStateTest, GridTakesItsSheetFromTheLayoutFile) {
    qvguitest::AppGuard app;
    const std::string saved = ProgramFolder;
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        ProgramFolder = withFile ? std::string(QV_SOURCE_DIR) + "/resources" : "/nonexistent-folder";
        CWebInvProjectState dialog;
        bool looked = false;
        qvguitest::Later([&] {
            looked = true;
            HSPREAD h = SpreadHandle(dialog.GetDlgItem(CWebInvProjectState::IDC_GRID));
            EXPECT_NE(h, nullptr);
            if (h != nullptr && withFile) {
                EXPECT_EQ(SSGetMaxCols(h), 4);
                EXPECT_EQ(HeaderText(h, 1), "Job/Project");
                EXPECT_EQ(HeaderText(h, 4), "State");
                dialog.grab().save(QString::fromStdString(qvguitest::RenderPath("WebInvProjectState.png")));
            } else if (h != nullptr) {
                EXPECT_NE(HeaderText(h, 1), "Job/Project");
            }
            dialog.OnCommand(CWebInvProjectState::IDC_DONE);
        });
        dialog.DoModal();
        EXPECT_TRUE(looked);
    }
    ProgramFolder = saved;
}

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
