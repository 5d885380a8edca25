#include "app/ShellDialogs.h"

#include <QLineEdit>

#include "document/commands/dialogs/OptionDialogs.h"
#include "core/QuietMessageBox.h"
#include "platform/SettingsStore.h"

namespace {

void AddOkCancel(CDialog& dialog, int y) {
    dialog.AddButton(IDOK, "OK", 40, y, 50, 14, true);
    dialog.AddButton(IDCANCEL, "Cancel", 100, y, 50, 14);
}

void AddPasswordEdit(CDialog& dialog, int id, const std::string& label, int y) {
    dialog.AddLabel(-1, label, 7, y + 2, 45, 8);
    dialog.AddEdit(id, 55, y, 100, 13)->setEchoMode(QLineEdit::Password);
}

constexpr const char* kOptionsSection = "Options";

}  // namespace

// ---- CLockUnlock ----

CLockUnlock::CLockUnlock(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 190, 82).size());
    setWindowTitle("Lock/unlock settings");
    AddPasswordEdit(*this, IDC_PASSWORD, "Password", 7);
    AddLabel(-1, "Level", 7, 27, 45, 8);
    AddCombo(IDC_LEVEL, 55, 25, 100, 60);
    AddCheck(IDC_APPLY_LOCK, "Apply lock", 55, 44, 100, 10);
    AddOkCancel(*this, 62);
}

bool CLockUnlock::OnInitDialog() {
    CDialog::OnInitDialog();
    SetListItems(IDC_LEVEL, {"Low", "Medium", "High", "Highest"});
    UpdateData(false);
    return true;
}

void CLockUnlock::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_PASSWORD, m_password, kLockPasswordMaxChars);
    dx.ComboIndex(IDC_LEVEL, m_level);
    dx.Check(IDC_APPLY_LOCK, m_lockOn);
}

// ---- CSetLockPassword ----

CSetLockPassword::CSetLockPassword(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 190, 66).size());
    setWindowTitle("Set lock/unlock password");
    AddPasswordEdit(*this, IDC_PASSWORD, "Password", 7);
    AddPasswordEdit(*this, IDC_VERIFY, "Verify pw", 25);
    AddOkCancel(*this, 46);
}

void CSetLockPassword::DoDataExchange(CDataExchange& dx) {
    dx.Text(IDC_PASSWORD, m_password, kLockPasswordMaxChars);
    dx.Text(IDC_VERIFY, m_verify, kLockPasswordMaxChars);
}

void CSetLockPassword::OnOK() {
    if (!UpdateData(true)) return;
    if (m_password == m_verify) {
        EndDialog(IDOK);
        return;
    }
    QuietMessageBox(kMismatch, MB_OK);
    SetItemText(IDC_PASSWORD, "");
    SetItemText(IDC_VERIFY, "");
}

// ---- CMeasurementsystemDlg ----

CMeasurementsystemDlg::CMeasurementsystemDlg(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 280, 110).size());
    setWindowTitle("Measuresystem");
    AddLabel(-1, "Country:", 7, 9, 40, 8);
    AddCombo(IDC_COUNTRY, 50, 7, 80, 40);
    AddCheck(IDC_METRIC, "Use metric system", 7, 26, 200, 10);
    AddCheck(IDC_SUPPRESS_ENGLISH, "Suppress English (US) volume units", 7, 40, 200, 10);
    AddCheck(IDC_HEIGHT_DM, "Height are recorded in deci-meters. Not meters, and 10ths of meters", 7, 54, 260, 10);
    AddLabel(-1, "Metric system logs to feet factor in DMs", 7, 70, 150, 8);
    AddEdit(IDC_LOGS_TO_FEET, 160, 68, 40, 13);
    AddOkCancel(*this, 90);
}

bool CMeasurementsystemDlg::OnInitDialog() {
    CDialog::OnInitDialog();
    SetListItems(IDC_COUNTRY, {"USA", "Mexico"});
    EnableItem(IDC_METRIC, m_metricSwitchEnabled != 0);
    UpdateData(false);
    return true;
}

void CMeasurementsystemDlg::DoDataExchange(CDataExchange& dx) {
    dx.ComboIndex(IDC_COUNTRY, m_country);
    dx.Check(IDC_METRIC, m_metric);
    dx.Check(IDC_SUPPRESS_ENGLISH, m_suppressEnglishVUs);
    dx.Check(IDC_HEIGHT_DM, m_heightsInDm);
    dx.UInt(IDC_LOGS_TO_FEET, m_logsToFeetMetric, 0u, 100u);
}

// ---- CPackageExtractOptions ----

CPackageExtractOptions::CPackageExtractOptions(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 210, 74).size());
    setWindowTitle("Quorvel package extraction options");
    AddCheck(IDC_RESTORE_REGISTRY, "Restore registry settings", 7, 7, 200, 10);
    AddCheck(IDC_RESTORE_STORES, "Restore volume tables, equations, etc.", 7, 21, 200, 10);
    AddCheck(IDC_REMOVE_FOLDER, "Remove temporary extraction directory", 7, 35, 200, 10);
    AddOkCancel(*this, 54);
}

void CPackageExtractOptions::DoDataExchange(CDataExchange& dx) {
    dx.Check(IDC_RESTORE_REGISTRY, m_restoreRegistry);
    dx.Check(IDC_RESTORE_STORES, m_restoreStores);
    dx.Check(IDC_REMOVE_FOLDER, m_removeFolder);
}

// ---- CMenuSelectorX ----

CMenuSelectorX::CMenuSelectorX(QWidget* parent) : CDialog(IDD, parent) {
    resize(MapDialogRect(0, 0, 170, 194).size());
    setWindowTitle("Menu/Toolbar Selector");
    AddGroupBox(-1, "Menu Selection", 7, 7, 150, 40);
    AddRadio(IDC_MENU_STANDARD, "Standard", 14, 18, 120, 10, true);
    AddRadio(IDC_MENU_LEGACY, "Legacy (Complete)", 14, 31, 120, 10);
    AddGroupBox(-1, "Dialog Bar Selection", 7, 52, 150, 70);
    AddRadio(IDC_BARS_ORIGINAL, "Orginal Dialog Bars", 14, 63, 130, 10, true);
    AddRadio(IDC_BARS_COLORIZED, "Colorized Orginal Dialog Bars", 14, 76, 130, 10);
    AddRadio(IDC_BARS_ENHANCED, "Enhanced Dialog Bars", 14, 89, 130, 10);
    AddRadio(IDC_BARS_NONE, "None", 14, 102, 130, 10);
    // The two older bar styles are kept in the group but no longer offered.
    ShowItems({IDC_BARS_ORIGINAL, IDC_BARS_COLORIZED}, false);
    AddGroupBox(-1, "Tool Bar Selections", 7, 127, 150, 40);
    AddCheck(IDC_LEFT_TOOLBAR, "Left Tool Bar", 14, 138, 120, 10);
    AddCheck(IDC_TOP_TOOLBAR, "Top Tool Bar", 14, 151, 120, 10);
    AddOkCancel(*this, 174);
}

void CMenuSelectorX::DoDataExchange(CDataExchange& dx) {
    dx.Radio(IDC_MENU_STANDARD, m_menuChoice);
    dx.Radio(IDC_BARS_ORIGINAL, m_dialogBarChoice);
    dx.Check(IDC_LEFT_TOOLBAR, m_leftToolbar);
    dx.Check(IDC_TOP_TOOLBAR, m_topToolbar);
}

void PresetMenuSelector(CMenuSelectorX& dialog, const MenuBarChoices& choices) {
    dialog.m_menuChoice = choices.MenuSelection;
    switch (choices.DialogbarSelected) {
        case 1: dialog.m_dialogBarChoice = 0; break;
        case 2: dialog.m_dialogBarChoice = 1; break;
        case 4: dialog.m_dialogBarChoice = 2; break;
        default: dialog.m_dialogBarChoice = 3; break;
    }
    dialog.m_topToolbar = choices.ToolbarsSelected & 1;
    dialog.m_leftToolbar = (choices.ToolbarsSelected >> 1) & 1;
}

MenuSelectorOutcome ApplyMenuSelector(const CMenuSelectorX& dialog, bool ok, MenuBarChoices& choices,
                                      CSettingsStore& store) {
    MenuSelectorOutcome outcome;
    if (!ok) return outcome;
    outcome.accepted = true;
    const int oldMenu = choices.MenuSelection;
    const int oldToolbars = choices.ToolbarsSelected;
    choices.MenuSelection = choices.Menu = dialog.m_menuChoice;
    choices.ToolbarsSelected = (dialog.m_topToolbar ? 1 : 0) | ((dialog.m_leftToolbar ? 1 : 0) << 1);
    static constexpr int kBarValues[] = {1, 2, 4, 0};
    const int index = dialog.m_dialogBarChoice;
    choices.DialogbarSelected = (index >= 0 && index < 4) ? kBarValues[index] : 0;
    if (choices.MenuSelection != oldMenu) {
        store.WriteInt(kOptionsSection, "MenuSelection", choices.MenuSelection);
        store.WriteInt(kOptionsSection, "Menu", choices.Menu);
        outcome.menuChanged = true;
    }
    store.WriteInt(kOptionsSection, "DialogbarSelected", choices.DialogbarSelected);
    outcome.rebuildDialogBars = true;
    if (choices.ToolbarsSelected != oldToolbars) {
        store.WriteInt(kOptionsSection, "ToolbarsSelected", choices.ToolbarsSelected);
        outcome.toolbarsChanged = true;
    }
    return outcome;
}

MenuSelectorOutcome RunMenuSelector(MenuBarChoices& choices, CSettingsStore& store) {
    CMenuSelectorX dialog;
    PresetMenuSelector(dialog, choices);
    const bool ok = dialog.DoModal() == IDOK;
    return ApplyMenuSelector(dialog, ok, choices, store);
}

namespace {

class LockPasswordPrompt : public ILockPasswordPrompt {
public:
    int DoModal() override {
        CLockUnlock dialog;
        const int result = dialog.DoModal();
        if (result == static_cast<int>(IDOK)) password = dialog.m_password;
        return result;
    }
};

class MeasurementSystemPrompt : public IMeasurementSystemDlg {
public:
    int DoModal() override {
        CMeasurementsystemDlg dialog;
        dialog.m_country = country;
        dialog.m_metric = metric;
        dialog.m_suppressEnglishVUs = suppressEnglishVUs;
        dialog.m_heightsInDm = heightsInDm;
        dialog.m_logsToFeetMetric = logsToFeetMetric;
        dialog.m_metricSwitchEnabled = metricSwitchEnabled;
        const int result = dialog.DoModal();
        if (result != static_cast<int>(IDOK)) return result;
        country = dialog.m_country;
        metric = dialog.m_metric;
        suppressEnglishVUs = dialog.m_suppressEnglishVUs;
        heightsInDm = dialog.m_heightsInDm;
        logsToFeetMetric = dialog.m_logsToFeetMetric;
        return result;
    }
};

}  // namespace

std::unique_ptr<ILockPasswordPrompt> MakeLockPasswordPrompt() { return std::make_unique<LockPasswordPrompt>(); }

std::unique_ptr<IMeasurementSystemDlg> MakeMeasurementSystemPrompt() {
    return std::make_unique<MeasurementSystemPrompt>();
}
