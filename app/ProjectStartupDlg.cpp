#include "app/ProjectStartupDlg.h"

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"

CProjectStartupDlg::CProjectStartupDlg(CMainFrame* frame, QWidget* parent) : CDialog(IDD, parent), m_frame(frame) {
    setWindowTitle(QStringLiteral("Welcome to Quorvel!"));
    AddGroupBox(-1, "Choose action:", 7, 7, 150, 74);
    AddRadio(IDC_NO_ACTION, "No initial action", 15, 20, 130, 10, true);
    AddRadio(IDC_NEW_CRUISE, "Create a new cruise", 15, 34, 130, 10);
    AddRadio(IDC_OPEN_CRUISE, "Open an existing cruise", 15, 48, 130, 10);
    AddRadio(IDC_EXIT_PROGRAM, "Exit this program", 15, 62, 130, 10);
    AddCheck(IDC_SHOW_AT_STARTUP, "Show this dialog at startup.", 7, 88, 150, 10);
    AddButton(IDOK, "OK", 165, 7, 50, 14, true);
    AddButton(IDCANCEL, "Cancel", 165, 24, 50, 14);
    resize(MapDialogRect(0, 0, 222, 106).size());
    // The box toggles itself; the member follows each click.
    OnClicked(IDC_SHOW_AT_STARTUP, [this] { m_showAtStartup = m_showAtStartup == 0 ? 1 : 0; });
}

void CProjectStartupDlg::DoDataExchange(CDataExchange& dx) { dx.Radio(IDC_NO_ACTION, m_initialAction); }

bool CProjectStartupDlg::OnInitDialog() {
    if (m_frame) m_showAtStartup = m_frame->Settings().ShowSTDlg;
    CDialog::OnInitDialog();
    SetCheck(IDC_NO_ACTION, 1);
    SetCheck(IDC_SHOW_AT_STARTUP, m_showAtStartup);
    return true;
}

void CProjectStartupDlg::OnOK() {
    if (m_frame) m_frame->Settings().ShowSTDlg = m_showAtStartup;
    if (!UpdateData(true)) return;
    static constexpr int kCommands[] = {0, ID_FILE_NEW, ID_FILE_OPEN, ID_APP_EXIT};
    if (m_frame && m_initialAction >= 1 && m_initialAction <= 3) m_frame->PostCommand(kCommands[m_initialAction]);
    EndDialog(IDOK);
}
