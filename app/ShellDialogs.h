#pragma once
// The small modal dialogs of the shell: the settings lock, the lock
// password, the measurement system and the package extraction options. The
// caller presets the members, runs DoModal and reads them back on IDOK.
#include <memory>
#include <string>

#include "core/gui/DialogBase.h"

inline constexpr int kLockPasswordMaxChars = 12;

// Template 110 "Lock/unlock settings".
class CLockUnlock : public CDialog {
public:
    enum { IDD = 110, IDC_PASSWORD = 1078, IDC_LEVEL = 1924, IDC_APPLY_LOCK = 1925 };
    explicit CLockUnlock(QWidget* parent = nullptr);

    std::string m_password;  // compared by the caller with the lock password
    int m_level = 0;         // 0 Low, 1 Medium, 2 High, 3 Highest
    int m_lockOn = 0;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// Template 111 "Set lock/unlock password".
class CSetLockPassword : public CDialog {
public:
    enum { IDD = 111, IDC_PASSWORD = 1078, IDC_VERIFY = 1079 };
    static constexpr const char* kMismatch = "Passwords do not match";
    explicit CSetLockPassword(QWidget* parent = nullptr);

    std::string m_password;
    std::string m_verify;

protected:
    void DoDataExchange(CDataExchange& dx) override;
    // Ends only when both entries are exactly equal; otherwise empties them.
    void OnOK() override;
};

// Template 258 "Measuresystem".
class CMeasurementsystemDlg : public CDialog {
public:
    enum {
        IDD = 258, IDC_METRIC = 1791, IDC_COUNTRY = 1792, IDC_SUPPRESS_ENGLISH = 1793, IDC_HEIGHT_DM = 1795,
        IDC_LOGS_TO_FEET = 1797
    };
    explicit CMeasurementsystemDlg(QWidget* parent = nullptr);

    int m_country = 0;  // 0 USA, 1 Mexico
    int m_metric = 0;
    int m_suppressEnglishVUs = 0;
    int m_heightsInDm = 1;
    unsigned m_logsToFeetMetric = 50;  // 0 to 100
    int m_metricSwitchEnabled = 1;     // 0 greys "Use metric system" (it still shows the state)

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& dx) override;
};

// Template 380 "Quorvel package extraction options".
class CPackageExtractOptions : public CDialog {
public:
    enum { IDD = 380, IDC_RESTORE_REGISTRY = 1957, IDC_REMOVE_FOLDER = 1970, IDC_RESTORE_STORES = 1972 };
    explicit CPackageExtractOptions(QWidget* parent = nullptr);

    int m_restoreRegistry = 0;
    int m_restoreStores = 0;
    int m_removeFolder = 1;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// Dialog 6014 "Menu/Toolbar Selector": which menu, dialog bars and toolbars
// the main window shows.
class CMenuSelectorX : public CDialog {
public:
    enum {
        IDD = 6014, IDC_MENU_STANDARD = 1957, IDC_MENU_LEGACY = 1958, IDC_BARS_ORIGINAL = 2114,
        IDC_BARS_COLORIZED = 2115, IDC_BARS_ENHANCED = 2116, IDC_LEFT_TOOLBAR = 2117, IDC_TOP_TOOLBAR = 2118,
        IDC_BARS_NONE = 2121
    };
    explicit CMenuSelectorX(QWidget* parent = nullptr);

    int m_menuChoice = 0;       // 0 Standard, 1 Legacy
    int m_dialogBarChoice = 2;  // radio index: 0 original, 1 colorized, 2 enhanced, 3 none
    int m_leftToolbar = 1;
    int m_topToolbar = 1;

protected:
    void DoDataExchange(CDataExchange& dx) override;
};

// The bar and menu choices the selector edits, as the main window keeps them.
struct MenuBarChoices {
    int MenuSelection = 0;
    int Menu = 0;
    int DialogbarSelected = 0;
    int ToolbarsSelected = 3;
};

// What the main window must do after the selector's OK.
struct MenuSelectorOutcome {
    bool accepted = false;
    bool menuChanged = false;      // apply the menu choice; MenuSelection and Menu were written
    bool rebuildDialogBars = false;  // always on OK; DialogbarSelected was written
    bool toolbarsChanged = false;  // show or hide the toolbars; ToolbarsSelected was written
};

// Presets the dialog from the choices.
void PresetMenuSelector(CMenuSelectorX& dialog, const MenuBarChoices& choices);
// Applies the dialog's OK to the choices and writes what changed to the
// "Options" section of the settings store. Cancel: nothing changes.
class CSettingsStore;
MenuSelectorOutcome ApplyMenuSelector(const CMenuSelectorX& dialog, bool ok, MenuBarChoices& choices,
                                      CSettingsStore& store);
// Runs the selector modally on the choices ("Menus and Bars", command 40185).
MenuSelectorOutcome RunMenuSelector(MenuBarChoices& choices, CSettingsStore& store);

// The lock dialog as the password prompt of the document's security report.
class ILockPasswordPrompt;
class IMeasurementSystemDlg;
std::unique_ptr<ILockPasswordPrompt> MakeLockPasswordPrompt();
// "Set Measurement System" runs the Measuresystem dialog through this.
std::unique_ptr<IMeasurementSystemDlg> MakeMeasurementSystemPrompt();
