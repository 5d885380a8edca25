#pragma once
// "Welcome to Quorvel!": the first action after an interactive start (none,
// a new cruise, an existing cruise, or leaving the program), and whether the
// dialog shows at the next start. OK stores that choice in the main frame
// and posts the chosen command, which runs once the dialog is gone.
#include "core/QuietMessageBox.h"
#include "core/gui/DialogBase.h"

class CMainFrame;

class CProjectStartupDlg : public CDialog {
public:
    static constexpr unsigned IDD = 262;
    static constexpr int IDC_NO_ACTION = 1810;
    static constexpr int IDC_NEW_CRUISE = 1048;
    static constexpr int IDC_OPEN_CRUISE = 1811;
    static constexpr int IDC_EXIT_PROGRAM = 1812;
    static constexpr int IDC_SHOW_AT_STARTUP = 1809;

    explicit CProjectStartupDlg(CMainFrame* frame, QWidget* parent = nullptr);

    int m_showAtStartup = 1;
    // 0 no action, 1 new cruise, 2 open a cruise, 3 exit.
    int m_initialAction = 0;

    void DoDataExchange(CDataExchange& dx) override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CMainFrame* m_frame;
};
