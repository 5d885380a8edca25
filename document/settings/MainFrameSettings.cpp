#include "document/settings/MainFrameSettings.h"

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/StringHelpers.h"
#include "core/TextFields.h"
#include "document/model/MainFrameLink.h"
#include "document/settings/LogAverageOptions.h"
#include "document/model/QuorvelDoc.h"
#include "platform/File.h"
#include "platform/Folders.h"
#include "platform/Secrets.h"

#include <cstdio>
#include <cstdlib>
#include <type_traits>

namespace {

constexpr const char* kWindow = CMainFrameSettings::kWindowSection;
constexpr const char* kOptions = CMainFrameSettings::kOptionsSection;

// When a plain value is read (first activation) and written (SaveSettings).
enum : int { kLoad = 1, kSave = 2, kBoth = kLoad | kSave };

// The settings that are read and written as they are, each with its section,
// value name and the default a missing value gives. The others (placement,
// bar choices, lock password, upload server, tree/log average options, the
// program-wide suppression switch) have rules of their own.
template <class F>
void VisitPlainSettings(MainFrameDocumentSettings& s, F&& f) {
    f(kWindow, "icon", s.icon, 0, kLoad);
    f(kWindow, "max", s.max, 0, kLoad);
    f(kWindow, "tool", s.tool, 1, kLoad);
    f(kWindow, "status", s.status, 1, kLoad);
    f(kWindow, "DispCharPerInch", s.DispCharPerInch, 10, kBoth);
    f(kWindow, "UserInterface", s.UserInterface, 1, kBoth);
    // Read with their own rules, written as they are.
    f(kOptions, "Menu", s.Menu, 0, kSave);
    f(kOptions, "MenuSelection", s.MenuSelection, 0, kSave);
    f(kOptions, "DialogbarSelected", s.DialogbarSelected, 0, kSave);
    f(kOptions, "ToolbarsSelected", s.ToolbarsSelected, 3, kSave);

    f(kOptions, "PaperTallyOnEdit", s.PaperTallyOnEdit, 0, kBoth);
    f(kOptions, "PaperTallyOnNew", s.PaperTallyOnNew, 0, kBoth);
    f(kOptions, "PaperTallyClassWidth", s.PaperTallyClassWidth, 1, kBoth);
    f(kOptions, "ErrorSuppression", s.ErrorSuppression, 0, kBoth);
    f(kOptions, "SampErrorSuppression", s.SampErrorSuppression, 0, kBoth);
    f(kOptions, "EmptyDbhClsSuppression", s.EmptyDbhClsSuppression, 1, kBoth);
    f(kOptions, "MerSpecSuppression", s.MerSpecSuppression, 0, kBoth);
    f(kOptions, "SampSizeSuppression", s.SampSizeSuppression, 0, kBoth);
    f(kOptions, "RawStatsSuppression", s.RawStatsSuppression, 0, kBoth);
    f(kOptions, "ExecSumSuppression", s.ExecSumSuppression, 0, kBoth);
    f(kOptions, "OnePageExecSum", s.OnePageExecSum, 1, kBoth);

    f(kOptions, "ExportDll", s.ExportDll, "QuorvelExport_x64.dll", kBoth);
    f(kOptions, "ExportDllW1", s.ExportDllW1, "QuorvelExportW1_x64.dll", kBoth);
    f(kOptions, "ExportDllW2", s.ExportDllW2, "QuorvelExportW2_x64.dll", kBoth);
    f(kOptions, "StdAudit", s.StdAudit, "QVStdAudit_x64.dll", kBoth);
    f(kOptions, "StdBlindAudit", s.StdBlindAudit, "QVStdBlindAudit_x64.dll", kBoth);
    f(kOptions, "CusAudit", s.CusAudit, "CusAudit_x64.dll", kBoth);
    f(kOptions, "CusBlindAudit", s.CusBlindAudit, "CusBlindAudit_x64.dll", kBoth);
    f(kOptions, "RawDataExportDllW1", s.RawDataExportDllW1, "RawDataExportDllW1_x64.dll", kBoth);
    f(kOptions, "RawDataExportDllW2", s.RawDataExportDllW2, "RawDataExportDllW2_x64.dll", kBoth);
    f(kOptions, "ImportDllW1", s.ImportDllW1, "ImportDllW1_x64.dll", kBoth);
    f(kOptions, "ImportDllW2", s.ImportDllW2, "ImportDllW2_x64.dll", kBoth);
    f(kOptions, "RawDataExportDll", s.RawDataExportDll, "QuorvelRawDataExport_x64.dll", kBoth);
    f(kOptions, "ErrorCheckDll", s.ErrorCheckDll, "QVCustomErrorProcedure_x64.dll", kBoth);
    f(kOptions, "CustomDialogDll", s.CustomDialogDll, "QVCustomDialogProcedure_x64.dll", kBoth);
    f(kOptions, "ImportDll", s.ImportDll, "QuorvelImport_x64.dll", kBoth);
    f(kOptions, "UtilityKey", s.UtilityKey, kDefaultUtilityKey, kBoth);
    // Read when the window is built, before their modules are bound.
    f(kOptions, "GYProcDll", s.GYProcDll, "QVGYProcedure_x64.dll", kSave);
    f(kOptions, "CustomProcDll", s.CustomProcDll, "QV_FIA_SE_ProfileNoWt_x64.dll", kSave);
    f(kOptions, "ProfileDll", s.ProfileDll, "QV_FIA_SE_ProfileNoWt_x64.dll", kSave);

    f(kOptions, "PlotInfoPrompt", s.PlotInfoPrompt, 0, kBoth);
    f(kOptions, "LastStrataFill", s.LastStrataFill, 0, kBoth);
    f(kOptions, "LastPlotIDFill", s.LastPlotIDFill, 0, kBoth);
    f(kOptions, "LastStrataName", s.LastStrataName, "Unknown", kBoth);
    f(kOptions, "LastPlotIDName", s.LastPlotIDName, "Unknown", kBoth);
    const std::string identity = IdentityColumnOrder();
    f(kOptions, "QVColumnOrder", s.QVColumnOrder, identity, kBoth);
    f(kOptions, "QVSCColumnOrder", s.QVSCColumnOrder, identity, kBoth);
    f(kOptions, "RegVer", s.RegVer, 0, kBoth);
    f(kOptions, "QVColumns", s.QVColumns, 65535, kBoth);
    f(kOptions, "QVSCColumns", s.QVSCColumns, 4071, kBoth);
    f(kOptions, "CreateLogAveFile", s.CreateLogAveFile, 0, kBoth);
    f(kOptions, "AtPlotSaveBackup", s.AtPlotSaveBackup, 1, kBoth);
    f(kOptions, "TimedBackup", s.TimedBackup, 0, kBoth);
    f(kOptions, "TimedBackupInterval", s.TimedBackupInterval, 15, kBoth);

    f(kWindow, "IsLocked", SettingsLocked, 0, kBoth);
    f(kWindow, "LockLevel", s.LockLevel, 0, kBoth);
    f(kWindow, "SendToServer", s.SendToServer, 0, kBoth);
    // Written with the upload server (SaveUploadServer).
    f(kWindow, "UploadPlainFtp", s.UploadPlainFtp, 0, kLoad);
    f(kWindow, "ShowPrdDL", s.ShowPrdDL, 0, kBoth);

    f(kOptions, "LogsToFeet", s.LogsToFeet, 160, kBoth);
    f(kOptions, "LogsToFeetMetric", s.LogsToFeetMetric, 0, kBoth);
    f(kOptions, "MaxLogs", s.MaxLogs, 8, kBoth);
    f(kOptions, "QVColumnOrderSMPCYL", s.QVColumnOrderSMPCYL, identity, kBoth);
    f(kOptions, "QVColumnsSMPCYL", s.QVColumnsSMPCYL, 65535, kBoth);
    f(kOptions, "QVColumnOrderDBLCYL", s.QVColumnOrderDBLCYL, identity, kBoth);
    f(kOptions, "QVColumnsDBLCYL", s.QVColumnsDBLCYL, 65535, kBoth);
    f(kOptions, "QVSMPCYL", s.QVSMPCYL, 65538, kBoth);
    f(kOptions, "QVDBLCYL", s.QVDBLCYL, 65540, kBoth);
    f(kOptions, "QVDoSMPCYL", s.QVDoSMPCYL, 0, kBoth);
    f(kOptions, "QVDoDBLCYL", s.QVDoDBLCYL, 0, kBoth);
    f(kOptions, "QVColumns2", s.QVColumns2, 0, kBoth);
    f(kOptions, "QVSCColumns2", s.QVSCColumns2, 0, kBoth);
    f(kOptions, "QVColumnsSMPCYL2", s.QVColumnsSMPCYL2, 0, kBoth);
    f(kOptions, "QVColumnsDBLCYL2", s.QVColumnsDBLCYL2, 0, kBoth);
    // Read when the window is built.
    f(kOptions, "DocumentRoot", DocumentRoot, "", kSave);

    f(kOptions, "QuickGrade", s.QuickGrade, "0~0~0~000~00~0~0~0~0~", kBoth);
    f(kOptions, "AutoCIDlgs", s.AutoCIDlgs, 1, kBoth);
    f(kOptions, "ShowSTDlg", s.ShowSTDlg, 1, kBoth);
    f(kOptions, "DisplayStore", DisplayStore, 1, kBoth);
    f(kOptions, "ReBarBands", s.ReBarBands, s.ReBarBands, kBoth);
    f(kOptions, "FxColsRC", s.FxColsRC, 0, kBoth);
    f(kOptions, "FxColsSC", s.FxColsSC, 0, kBoth);
    f(kOptions, "LastImportPath", s.LastImportPath, s.LastImportPath, kBoth);
    f(kOptions, "LastImportOptions", s.LastImportOptions, s.LastImportOptions, kBoth);
}

// The launch slots in the order they are read and written: slots 5, 6, 0 to 4.
constexpr int kSlotOrder[] = {5, 6, 0, 1, 2, 3, 4};
constexpr const char* kSlotPrefixes[] = {"Export", "RDExport", "AfterRun", "ToolA", "ToolB", "Audit", "GY"};

// The enabled flag's value name; the audit slot's is "AutoAutoLaunchEXE",
// and the two tool slots have none.
std::string AutoLaunchValueName(int slot) {
    if (slot == 3 || slot == 4) return {};
    return std::string(slot == 5 ? "Auto" : kSlotPrefixes[slot]) + "AutoLaunchEXE";
}

template <class F>
void VisitLaunchSlots(MainFrameDocumentSettings& s, F&& f) {
    for (int slot : kSlotOrder) {
        LaunchSlotSettings& l = s.LaunchSlots[slot];
        f(kOptions, std::string(kSlotPrefixes[slot]) + "LaunchEXE", l.LaunchEXE, l.LaunchEXE, kBoth);
    }
    for (int slot : kSlotOrder) {
        LaunchSlotSettings& l = s.LaunchSlots[slot];
        f(kOptions, std::string(kSlotPrefixes[slot]) + "LaunchCMD", l.LaunchCMD, l.LaunchCMD, kBoth);
    }
    for (int slot : kSlotOrder) {
        const std::string name = AutoLaunchValueName(slot);
        LaunchSlotSettings& l = s.LaunchSlots[slot];
        if (!name.empty()) f(kOptions, name, l.AutoLaunchEXE, l.AutoLaunchEXE, kBoth);
    }
    for (int slot : kSlotOrder) {
        const std::string prefix = kSlotPrefixes[slot];
        f(kOptions, prefix + "LaunchNAME", s.LaunchSlots[slot].LaunchNAME, prefix + "LaunchProg", kBoth);
    }
}

class Reader {
public:
    explicit Reader(const CSettingsStore& store) : store_(store) {}
    template <class T>
    void operator()(const char* section, const std::string& name, T& member, std::type_identity_t<T> def,
                    int when) const {
        if ((when & kLoad) == 0) return;
        if constexpr (std::is_same_v<T, std::string>)
            member = store_.GetString(section, name, def);
        else
            member = static_cast<T>(store_.GetInt(section, name, static_cast<int>(def)));
    }

private:
    const CSettingsStore& store_;
};

// Write failures are ignored: the members keep their values.
class Writer {
public:
    explicit Writer(CSettingsStore& store) : store_(store) {}
    template <class T>
    void operator()(const char* section, const std::string& name, T& member, const std::type_identity_t<T>&,
                    int when) const {
        if ((when & kSave) == 0) return;
        if constexpr (std::is_same_v<T, std::string>)
            store_.WriteString(section, name, member);
        else
            store_.WriteInt(section, name, static_cast<int>(member));
    }

private:
    CSettingsStore& store_;
};

// The fixed sub-folders of the document root, in the order they are made.
constexpr const char* kDocumentSubFolders[] = {
    "/Qvd_Docs",        "/Qve_DocsTemplate", "/Qvt_Template",        "/Qvd_Temp_Store",
    "/Txt_Output",      "/Txt_Misc",         "/Qvr_PDRExportImport", "/Qvc_CodesExportImport",
    "/Thp_HandheldPackageFiles",             "/Lfq_Lofteqs",         "/CEReg_Files",
    "/Tab_ReportTables", "/Vtb_VolumeTables", "/Databases",          "/Spreadsheets",
    "/PCReg_Files",     "/CEReg_Files",      "/Binary_Files",
};

}  // namespace

std::string FormatRectText(const FrameRect& rect) {
    char text[64];
    std::snprintf(text, sizeof text, "%04d %04d %04d %04d", rect.left, rect.top, rect.right, rect.bottom);
    return text;
}

FrameRect ParseRectText(const std::string& text) {
    std::int32_t values[4] = {0, 0, 0, 0};
    const char* p = text.c_str();
    for (std::int32_t& value : values) {
        while (*p == ' ') ++p;
        if (*p == '\0') break;
        char* end = nullptr;
        value = static_cast<std::int32_t>(std::strtol(p, &end, 10));
        // Skip a word that is not a number, so the next one still lands in its place.
        p = end;
        while (*p != '\0' && *p != ' ') ++p;
    }
    return {values[0], values[1], values[2], values[3]};
}

namespace {
CMainFrameSettings* installedSettings = nullptr;
}  // namespace

void InstallMainFrameSettings(CMainFrameSettings* settings) {
    installedSettings = settings;
    MainFrameSettings = settings;
}

CMainFrameSettings* InstalledMainFrameSettings() { return installedSettings; }

std::string ColumnOrderExtension() { return IdentityColumnOrder().substr(43); }

CMainFrameSettings::CMainFrameSettings() : CMainFrameSettings(CSettingsStore::ForRunMode(RunMode)) {}

CMainFrameSettings::CMainFrameSettings(CSettingsStore store) : store_(std::move(store)) {}

void CMainFrameSettings::LoadAtConstruction() {
    ProfileDll = store_.GetString(kOptions, "ProfileDll", "QV_FIA_SE_ProfileNoWt_x64.dll");
    CustomProcDll = store_.GetString(kOptions, "CustomProcDll", "QV_FIA_SE_ProfileNoWt_x64.dll");
    ErrorCheckDll = store_.GetString(kOptions, "ErrorCheckDll", "QVCustomErrorProcedure_x64.dll");
    CustomDialogDll = store_.GetString(kOptions, "CustomDialogDll", "QVCustomDialogProcedure_x64.dll");
    GYProcDll = store_.GetString(kOptions, "GYProcDll", "QVGYProcedure_x64.dll");

    const std::string root = store_.GetString(kOptions, "DocumentRoot", StartingDocumentRoot());
    CreateDocumentFolders(root, store_.GetInt(kOptions, "InforceSubDirs", 1));
}

bool CMainFrameSettings::LoadAtFirstActivation(FramePlacement* placement) {
    if (FirstActivation == 0) return false;
    FirstActivation = 0;

    const std::string rect = store_.GetString(kWindow, "Rect");
    Rect = rect.empty() ? DefaultWindowRect : ParseRectText(rect);

    const std::string standardOrder = store_.GetString(kOptions, "QVColumnOrder", IdentityColumnOrder());
    VisitPlainSettings(*this, Reader(store_));
    UserInterface = 1;
    {
        // The bar choice and the column masks reach the file in one write.
        const SettingsWriteBatch batch;
        LoadBarChoices();

        // Masks stored before the column settings carried a version hold bits
        // the forms no longer know.
        if (RegVer == 0) {
            QVColumns &= 0xFFFF;
            QVSCColumns &= 0xFE7;
            RegVer = 1;
            store_.WriteInt(kOptions, "RegVer", RegVer);
            store_.WriteInt(kOptions, "QVSCColumns", static_cast<int>(QVSCColumns));
            store_.WriteInt(kOptions, "QVColumns", static_cast<int>(QVColumns));
        }
    }

    LoadLockPassword();
    LoadUploadServer();
    SuppressEnglishVUs = store_.GetInt(kOptions, "SuppressEnglishVUs", ::SuppressEnglishVUs);
    ::SuppressEnglishVUs = SuppressEnglishVUs;

    // Orders written before the forms had 79 columns end after 'Z'; the new
    // columns follow in their natural order, in every set.
    if (standardOrder.size() <= 43) {
        const std::string extension = ColumnOrderExtension();
        for (std::string* order : {&QVColumnOrder, &QVSCColumnOrder, &QVColumnOrderSMPCYL, &QVColumnOrderDBLCYL})
            *order += extension;
    }

    VisitLaunchSlots(*this, Reader(store_));
    LoadLogAverageOptions();
    if (hooks.loadPaperTally) hooks.loadPaperTally();

    const FramePlacement computed = PlacementFromState();
    if (placement != nullptr) *placement = computed;
    PlacementReapplyPending = 0;
    return true;
}

void CMainFrameSettings::ReloadValues(const std::vector<std::string>& names) {
    auto named = [&](const std::string& name) {
        for (const std::string& n : names)
            if (EqualsNoCase(n, name)) return true;
        return false;
    };
    const Reader reader(store_);
    VisitPlainSettings(*this, [&](const char* section, const std::string& name, auto& member, const auto& def,
                                  int when) {
        if (named(name)) reader(section, name, member, def, when);
    });
    for (auto [name, order] : {std::pair{"QVColumnOrder", &QVColumnOrder}, {"QVSCColumnOrder", &QVSCColumnOrder},
                               {"QVColumnOrderSMPCYL", &QVColumnOrderSMPCYL},
                               {"QVColumnOrderDBLCYL", &QVColumnOrderDBLCYL}})
        if (named(name) && order->size() <= 43) *order += ColumnOrderExtension();
    if (named("SuppressEnglishVUs")) {
        SuppressEnglishVUs = store_.GetInt(kOptions, "SuppressEnglishVUs", ::SuppressEnglishVUs);
        ::SuppressEnglishVUs = SuppressEnglishVUs;
    }
    if (named(LogAverageOptionsValueName(false)) || named(LogAverageOptionsValueName(true))) LoadLogAverageOptions();
    if (named("PTS") && hooks.loadPaperTally) hooks.loadPaperTally();
}

void CMainFrameSettings::LoadBarChoices() {
    const int reset = store_.GetInt(kOptions, "BarResetOption", 1);
    if (reset != 0) {
        Menu = MenuSelection = DialogbarSelected = 0;
        ToolbarsSelected = 3;
    } else {
        Menu = store_.GetInt(kOptions, "Menu", 0);
        MenuSelection = store_.GetInt(kOptions, "MenuSelection", 0);
        Menu = MenuSelection;
        DialogbarSelected = store_.GetInt(kOptions, "DialogbarSelected", 0);
        if (DialogbarSelected != 0 && DialogbarSelected != 4) DialogbarSelected = 0;
        ToolbarsSelected = store_.GetInt(kOptions, "ToolbarsSelected", 3);
    }
    BarResetOption = 0;
    store_.WriteInt(kOptions, "BarResetOption", BarResetOption);
}

FramePlacement CMainFrameSettings::PlacementFromState() const {
    FramePlacement p;
    p.showCommand = icon != 0 ? ShowMinimizedNoActivate : (max != 0 ? ShowMaximized : ShowNormal);
    p.flags = max != 0 ? kRestoreToMaximized : 0;
    p.normalRect = Rect;
    return p;
}

void CMainFrameSettings::SaveSettings() {
    const SettingsWriteBatch batch;
    VisitPlainSettings(*this, Writer(store_));
    store_.WriteString(kWindow, "LockPW", LockPW);
    SaveUploadServer();
    store_.WriteInt(kOptions, "SuppressEnglishVUs", SuppressEnglishVUs);
    ::SuppressEnglishVUs = SuppressEnglishVUs;
    if (hooks.savePaperTally) hooks.savePaperTally();
    SaveLogAverageOptions();
    SaveDllPathSettings();
    store_.WriteInt(kOptions, "BarResetOption", BarResetOption);
}

void CMainFrameSettings::SaveDllPathSettings() { VisitLaunchSlots(*this, Writer(store_)); }

void CMainFrameSettings::SaveAtDestroy(const FrameCloseState& state) {
    if (RunMode != 0 && RunMode != 2) return;
    const SettingsWriteBatch batch;
    switch (state.shown) {
    case FrameCloseState::Normal: icon = 0; max = 0; break;
    case FrameCloseState::Maximized: icon = 0; max = 1; break;
    case FrameCloseState::Minimized: icon = 1; max = state.restoreToMaximized ? 1 : 0; break;
    }
    Rect = state.normalRect;
    store_.WriteString(kWindow, "Rect", FormatRectText(Rect));
    store_.WriteInt(kWindow, "icon", icon);
    store_.WriteInt(kWindow, "max", max);
    if (state.toolbarVisible >= 0) {
        tool = state.toolbarVisible != 0 ? 1 : 0;
        store_.WriteInt(kWindow, "tool", tool);
    }
    if (state.statusBarVisible >= 0) {
        status = state.statusBarVisible != 0 ? 1 : 0;
        store_.WriteInt(kWindow, "status", status);
    }
    SaveSettings();
}

// --- Lock password ---------------------------------------------------------

void CMainFrameSettings::LoadLockPassword() {
    LockPW = store_.GetString(kWindow, "LockPW");
    // A password kept in the clear by an older version is replaced at once.
    if (!LockPW.empty() && !IsPasswordHash(LockPW)) SetLockPassword(LockPW);
}

bool CMainFrameSettings::CheckLockPassword(const std::string& typed) {
    if (!MatchesKeptPassword(LockPW, typed)) return false;
    // A clear text, or a digest of fewer rounds than new ones get, is made anew.
    if (!LockPW.empty() && (!IsPasswordHash(LockPW) || !PasswordHashIsCurrent(LockPW))) SetLockPassword(typed);
    return true;
}

void CMainFrameSettings::SetLockPassword(const std::string& password) {
    LockPW = password.empty() ? std::string() : HashPassword(password);
    store_.WriteString(kWindow, "LockPW", LockPW);
}

// --- Upload server -----------------------------------------------------------

std::string CMainFrameSettings::UploadPasswordFilePath() const {
    return store_.CompanionFilePath(kUploadPasswordFile);
}

void CMainFrameSettings::LoadUploadServer() {
    SplitSettingFields(store_.GetString(kWindow, "IPAddress"), UploadServerSettings);
    std::string& password = UploadServerSettings[UploadPassword];
    if (password.empty()) {
        password = ReadPrivateFile(UploadPasswordFilePath());
        return;
    }
    // A password found in the settings text moves to the private file; the
    // text is rewritten without it only once the file holds it.
    if (WritePrivateFile(UploadPasswordFilePath(), password).Ok()) SaveUploadServer();
}

UserFileResult CMainFrameSettings::SaveUploadServer() {
    std::array<std::string, 10> stored = UploadServerSettings;
    const std::string& password = stored[UploadPassword];
    UserFileResult kept;
    kept.status = UserFileStatus::Written;
    kept.target = UploadPasswordFilePath();
    if (password.empty()) {
        CFile::Remove(kept.target);
    } else {
        kept = WritePrivateFile(kept.target, password);
        if (!kept.Ok()) return kept;  // keep the stored text as it was rather than lose the password
    }
    stored[UploadPassword].clear();
    store_.WriteInt(kWindow, "UploadPlainFtp", UploadPlainFtp);
    store_.WriteString(kWindow, "IPAddress", JoinSettingFields(stored));
    return kept;
}

// --- Document folders --------------------------------------------------------

std::string CMainFrameSettings::StartingDocumentRoot() {
    if (RunMode != 0) return GetShellFolder("Common Documents") + "/QVServer/Personal/QuorvelPC";
    const std::string personal = GetShellFolder("Personal");
    if (personal.empty()) return MapWindowsPath("C:\\My Documents\\QuorvelPC");
    return personal + "/QuorvelPC";
}

void CMainFrameSettings::CreateDocumentFolders(const std::string& root, int enforceSubDirs) {
    CreateDirectoryPath(root);
    DocumentRoot = root;
    InforceSubDirs = enforceSubDirs;
    {
        const SettingsWriteBatch batch;
        store_.WriteString(kOptions, "DocumentRoot", DocumentRoot);
        store_.WriteInt(kOptions, "InforceSubDirs", InforceSubDirs);
    }
    for (const char* sub : kDocumentSubFolders) CreateDirectoryPath(root + sub);
}

void CMainFrameSettings::ChangeFileStorageLocation() {
    if (RunMode != 0 || SettingsLocked != 0) return;
    const std::string chosen = BrowseForFolder(DocumentRoot, nullptr, "Storage location root directory");
    if (!chosen.empty()) CreateDocumentFolders(chosen, InforceSubDirs);
}

void CMainFrameSettings::ToggleEnforceSubDirs() {
    if (SettingsLocked != 0) return;
    CreateDocumentFolders(DocumentRoot, InforceSubDirs != 0 ? 0 : 1);
}

// --- Tree/log average options ----------------------------------------------

void CMainFrameSettings::LoadLogAverageOptions() {
    const bool metric = MeasurementSystem == 1;
    LogAverageOptions = ParseLogAverageOptions(
        store_.GetString(kOptions, LogAverageOptionsValueName(metric), DefaultLogAverageOptionsText(metric)),
        metric);
}

void CMainFrameSettings::SaveLogAverageOptions() {
    const bool metric = MeasurementSystem == 1;
    store_.WriteString(kOptions, LogAverageOptionsValueName(metric), FormatLogAverageOptions(LogAverageOptions));
}

// --- Column display reset ----------------------------------------------------

void CMainFrameSettings::ResetColumnDisplaySettings(int save) {
    // Every column display value of a new window, but the fixed leading columns.
    const MainFrameDocumentSettings defaults;
    QVColumnOrder = QVSCColumnOrder = defaults.QVColumnOrder;
    QVColumnOrderSMPCYL = QVColumnOrderDBLCYL = defaults.QVColumnOrder;
    QVColumns = defaults.QVColumns;
    QVSCColumns = defaults.QVSCColumns;
    QVColumnsSMPCYL = defaults.QVColumnsSMPCYL;
    QVColumnsDBLCYL = defaults.QVColumnsDBLCYL;
    QVColumns2 = QVSCColumns2 = QVColumnsSMPCYL2 = QVColumnsDBLCYL2 = 0;
    QVSMPCYL = defaults.QVSMPCYL;
    QVDBLCYL = defaults.QVDBLCYL;
    QVDoSMPCYL = QVDoDBLCYL = 0;
    RegVer = 1;
    if (hooks.resetPaperTally) hooks.resetPaperTally();
    if (save == 1) SaveSettings();
    if (ActiveDocument != nullptr) {
        ActiveDocument->SaveDocumentSettings(0);
        ActiveDocument->SaveSessionSettings(0);
    }
}
