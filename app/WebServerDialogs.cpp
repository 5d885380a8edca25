#include "app/WebServerDialogs.h"

#include "core/QuietMessageBox.h"
#include "core/StringHelpers.h"
#include "core/WriteFailureMessage.h"
#include "core/gui/GridWindowHelpers.h"
#include "document/model/MainFrameLink.h"
#include "document/settings/MainFrameSettings.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "platform/grid/SpreadGrid.h"

#include <cstdlib>

namespace {

using F = MainFrameDocumentSettings;

int NumberOf(const std::string& text) { return std::atoi(TrimWhiteSpace(text).c_str()); }

}  // namespace

// ---- CWebServerSettings ----

CWebServerSettings::CWebServerSettings(const std::array<std::string, 10>& settings, QWidget* parent)
    : CDialog(IDD, parent), m_settings(settings) {
    setWindowTitle("Data upload server parameters");
    AddLabel(-1, "Server URL:", 7, 9, 60, 8);
    AddEdit(IDC_SERVER, 70, 7, 160, 13);
    AddLabel(-1, "Http/Ftp port", 7, 27, 60, 8);
    AddEdit(IDC_HTTP_PORT, 70, 25, 50, 13);
    AddEdit(IDC_FTP_PORT, 125, 25, 50, 13);
    AddLabel(-1, "Username", 7, 45, 60, 8);
    AddEdit(IDC_USER, 70, 43, 100, 13);
    AddLabel(-1, "Password", 7, 63, 60, 8);
    AddEdit(IDC_PASSWORD, 70, 61, 100, 13)->setEchoMode(QLineEdit::Password);
    AddLabel(-1, "Anonymous", 7, 81, 60, 8);
    AddCombo(IDC_ANONYMOUS, 70, 79, 50, 40);
    AddLabel(-1, "Svr root dir.:", 7, 99, 60, 8);
    AddEdit(IDC_ROOT, 70, 97, 100, 13);
    AddCombo(IDC_METHOD, 175, 97, 80, 50);
    AddLabel(-1, "Cgi virtual dir.", 7, 117, 60, 8);
    AddEdit(IDC_CGI_FOLDER, 70, 115, 100, 13);
    AddLabel(-1, "CGI Module", 7, 135, 60, 8);
    AddEdit(IDC_CGI_MODULE, 70, 133, 160, 13);
    AddCheck(IDC_PLAIN_FTP, "Plain FTP without encryption", 70, 151, 160, 10);
    AddButton(IDOK, "OK", 70, 169, 50, 14, true);
    AddButton(IDCANCEL, "Cancel", 130, 169, 50, 14);
    resize(MapDialogRect(0, 0, 262, 190).size());
}

bool CWebServerSettings::OnInitDialog() {
    SetListItems(IDC_ANONYMOUS, {"No", "Yes"});
    SetListItems(IDC_METHOD, {"Http upload", "Ftp to Http upload", "Ftp upload"});
    m_anonymous = UpperAscii(TrimWhiteSpace(m_settings[F::UploadAnonymous])) == "YES" ? 1 : 0;
    m_httpPort = NumberOf(m_settings[F::UploadHttpPort]);
    m_ftpPort = NumberOf(m_settings[F::UploadFtpPort]);
    m_method = NumberOf(m_settings[F::UploadMethod]);
    if (m_method < 0 || m_method > 2) m_method = 0;
    return CDialog::OnInitDialog();
}

void CWebServerSettings::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_SERVER, m_settings[F::UploadServerUrl]);
    // Port 0 would silently mean the protocol's default and 65536 does not exist.
    dx.Int(IDC_HTTP_PORT, m_httpPort, 1, 65535);
    dx.Int(IDC_FTP_PORT, m_ftpPort, 1, 65535);
    dx.Text(IDC_USER, m_settings[F::UploadUserName]);
    dx.Text(IDC_PASSWORD, m_settings[F::UploadPassword]);
    dx.ComboIndex(IDC_ANONYMOUS, m_anonymous);
    dx.Text(IDC_ROOT, m_settings[F::UploadServerRootFolder]);
    dx.ComboIndex(IDC_METHOD, m_method);
    dx.Text(IDC_CGI_FOLDER, m_settings[F::UploadCgiFolder]);
    dx.Text(IDC_CGI_MODULE, m_settings[F::UploadCgiModule]);
    dx.Check(IDC_PLAIN_FTP, m_plainFtp);
}

void CWebServerSettings::OnOK() {
    if (!UpdateData(true)) return;
    m_settings[F::UploadHttpPort] = std::to_string(m_httpPort);
    m_settings[F::UploadFtpPort] = std::to_string(m_ftpPort);
    m_settings[F::UploadMethod] = std::to_string(m_method < 0 ? 0 : m_method);
    m_settings[F::UploadAnonymous] = m_anonymous == 1 ? "Yes" : "No";
    EndDialog(IDOK);
}

// ---- CWebServerDownloads ----

CWebServerDownloads::CWebServerDownloads(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Project file download");
    AddLabel(-1, "Job/Project Alias", 7, 9, 70, 8);
    AddEdit(IDC_JOB, 80, 7, 40, 13);
    AddLabel(-1, "Task/Stand Alias", 7, 27, 70, 8);
    AddEdit(IDC_TASK, 80, 25, 40, 13);
    AddLabel(-1, "Task Part Alias", 7, 45, 70, 8);
    AddEdit(IDC_PART, 80, 43, 40, 13);
    AddButton(IDC_TEMPLATE, "Download Qve Template File", 130, 7, 120, 14);
    AddButton(IDC_JOB_STATE, "Download State for Job/Project", 130, 25, 120, 14);
    AddButton(IDC_WAYPOINTS, "Download Way Point File", 130, 43, 120, 14);
    AddButton(IDC_TASK_STATE, "Download State for Task/Stand", 130, 61, 120, 14);
    AddButton(IDC_DONE, "Done", 200, 85, 50, 14);
    AddButton(IDOK, "OK", 7, 85, 50, 14)->setVisible(false);
    EnableItem(IDOK, false);
    OnClicked(IDC_TEMPLATE, [] {});
    OnClicked(IDC_WAYPOINTS, [] {});
    const auto showState = [] {
        CWebInvProjectState state;
        state.DoModal();
    };
    OnClicked(IDC_JOB_STATE, showState);
    OnClicked(IDC_TASK_STATE, showState);
    OnClicked(IDC_DONE, [this] { EndDialog(IDCANCEL); });
    resize(MapDialogRect(0, 0, 258, 106).size());
}

void CWebServerDownloads::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_JOB, m_job, 5);
    dx.Text(IDC_TASK, m_task, 5);
    dx.Text(IDC_PART, m_part, 3);
}

// ---- CWebInvProjectState ----

CWebInvProjectState::CWebInvProjectState(QWidget* parent) : CDialog(IDD, parent) {
    setWindowTitle("Job/Project. Task, and Part state report");
    grid_ = new CSpreadGrid;
    AddControl(IDC_GRID, grid_)->setGeometry(MapDialogRect(7, 7, 330, 160));
    AddLabel(-1, "Password", 7, 174, 40, 8);
    AddEdit(IDC_PASSWORD, 50, 172, 80, 13)->setEchoMode(QLineEdit::Password);
    AddButton(IDC_UPDATE, "Update states", 140, 172, 55, 14);
    AddButton(IDC_PRINT, "Print", 200, 172, 40, 14);
    AddButton(IDC_SAVE, "Save", 245, 172, 40, 14);
    AddButton(IDC_DONE, "Done", 290, 172, 45, 14);
    AddButton(IDOK, "OK", 7, 190, 40, 14)->setVisible(false);
    EnableItem(IDOK, false);
    for (int id : {int(IDC_UPDATE), int(IDC_PRINT), int(IDC_SAVE)}) OnClicked(id, [] {});
    OnClicked(IDC_DONE, [this] { EndDialog(IDCANCEL); });
    resize(MapDialogRect(0, 0, 344, 194).size());
}

bool CWebInvProjectState::OnInitDialog() {
    // The report's columns come from its layout file; no request fills its rows yet.
    LoadGridLayoutFile(grid_, GridLayoutFilePath("InvPrjStateReport.ss8"));
    return CDialog::OnInitDialog();
}

void CWebInvProjectState::DoDataExchange(CDataExchange& dx) { dx.Text(IDC_PASSWORD, m_password); }

// ---- command ----

void EditWebUploadSettings() {
    CMainFrameSettings* frame = InstalledMainFrameSettings();
    if (frame == nullptr) return;
    CWebServerSettings dialog(frame->UploadServerSettings, QApplication::activeWindow());
    dialog.m_plainFtp = frame->UploadPlainFtp;
    if (dialog.DoModal() != IDOK) return;
    frame->UploadServerSettings = dialog.m_settings;
    frame->UploadPlainFtp = dialog.m_plainFtp != 0 ? 1 : 0;
    // The password's private file names itself when it could not be written.
    ShowWriteFailure(frame->SaveUploadServer(), std::string(), std::string());
}
