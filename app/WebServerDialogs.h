#pragma once
// The project server dialogs: the upload connection settings (381), the
// project file download dialog (382) and the project state report (6003).
// The download and state buttons that would ask the server for files and
// states have no server requests defined yet and do nothing.
#include "core/gui/DialogBase.h"

#include <array>
#include <string>

class CWebServerSettings : public CDialog {
public:
    enum : unsigned { IDD = 381 };
    enum : int {
        IDC_SERVER = 1978, IDC_HTTP_PORT = 1980, IDC_FTP_PORT = 1981, IDC_USER = 1988, IDC_PASSWORD = 1989,
        IDC_ANONYMOUS = 1965, IDC_ROOT = 1929, IDC_CGI_FOLDER = 1991, IDC_CGI_MODULE = 1992, IDC_METHOD = 1993,
        IDC_PLAIN_FTP = 1996
    };
    explicit CWebServerSettings(const std::array<std::string, 10>& settings, QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;

    // The ten upload settings in their stored order.
    std::array<std::string, 10> m_settings;
    int m_httpPort = 80;
    int m_ftpPort = 21;
    int m_anonymous = 0;
    int m_method = 0;
    // 1: FTP to this server goes without encryption (and so does its password).
    int m_plainFtp = 0;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
};

class CWebServerDownloads : public CDialog {
public:
    enum : unsigned { IDD = 382 };
    enum : int {
        IDC_JOB = 1929, IDC_TASK = 1978, IDC_PART = 1994, IDC_TEMPLATE = 1870, IDC_JOB_STATE = 1871,
        IDC_WAYPOINTS = 1872, IDC_TASK_STATE = 1873, IDC_DONE = 1874
    };
    explicit CWebServerDownloads(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;
    std::string m_job, m_task, m_part;
};

class CWebInvProjectState : public CDialog {
public:
    enum : unsigned { IDD = 6003 };
    enum : int { IDC_GRID = 1995, IDC_PASSWORD = 1078, IDC_UPDATE = 1870, IDC_PRINT = 1320, IDC_SAVE = 1997,
                 IDC_DONE = 1874 };
    explicit CWebInvProjectState(QWidget* parent = nullptr);
    void DoDataExchange(CDataExchange& dx) override;
    std::string m_password;

protected:
    bool OnInitDialog() override;

private:
    class CSpreadGrid* grid_ = nullptr;
};

// Command 40110: edits the main window's upload settings; OK keeps them
// (the password in its private file, never in the settings text).
void EditWebUploadSettings();
