#pragma once
// The main window's settings, as plain values that every layer can read and
// change without a widget: window placement and bars, report output switches,
// module file names, launch slots, the column display of the data-entry
// forms, data-entry and backup options, paper tally switches, the settings
// lock, the upload server and the tree/log average options. Members carry the
// value names under which they are kept in the profile; their initial values
// are a new main window's.
//
// The main window owns one of these (CMainFrameSettings loads and saves it)
// and installs it in MainFrameSettings while it exists. Null while no main
// window exists (server runs, tests): the document then uses fixed defaults.
//
// Four settings are program-wide values that the document already reads
// without a main window and are kept there only: DisplayStore, DocumentRoot,
// InforceSubDirs and IsLocked (SettingsLocked), declared below.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>

// The identity column order: the 79 characters of codes 48 to 126.
std::string IdentityColumnOrder();

// The "Logs to feet factor" as the LogsToFeet setting keeps it: in tenths of
// a foot, to the nearest tenth (16.5 feet per log is kept as 165 and shows
// again as 16.5). Every dialog that edits the factor stores it through this
// one rule and shows it as the setting / 10.0.
inline std::int16_t LogsToFeetSetting(double factor) {
    const double tenths = std::round(factor * 10.0);
    return static_cast<std::int16_t>(tenths < 0.0 ? 0.0 : tenths > 32767.0 ? 32767.0 : tenths);
}

// A rectangle in screen coordinates.
struct FrameRect {
    std::int32_t left = 0;
    std::int32_t top = 0;
    std::int32_t right = 0;
    std::int32_t bottom = 0;
    bool operator==(const FrameRect&) const = default;
};

// The utility programs' key of a new installation.
inline constexpr const char* kDefaultUtilityKey = "QV7K2F9X83LMRT";

// One of the seven launch-program slots.
struct LaunchSlotSettings {
    std::string LaunchEXE;      // program to start
    std::string LaunchCMD;      // argument template with the launcher's placeholders
    std::string LaunchNAME;     // menu text of the slot's launch command
    std::int32_t AutoLaunchEXE = 0;  // 1: launched automatically (slots 0, 1, 2, 5, 6)
    bool operator==(const LaunchSlotSettings&) const = default;
};

// The 28 tree/log average options in the order the tree/log average procedure
// takes them (the stored text lists them in another order; see LogAverageOptions.h).
struct LogAverageOptionSet {
    std::uint8_t ChipNSawUnits = 1;
    std::uint8_t PeelerUnits = 1;
    std::uint8_t PulpwoodProductUnits = 0;
    std::uint8_t SawlogUnits = 1;
    std::uint8_t OutputFileType = 0;
    std::uint8_t PulpwoodUnits = 0;
    std::uint8_t AllSawlogUnits = 1;
    std::uint8_t ByDbhClass = 1;
    std::uint8_t ByProductClass = 0;
    std::uint8_t AllClassesLine = 0;
    std::uint8_t MaxDbhClassIndex = 49;
    std::uint8_t MinDbhClassIndex = 3;
    std::uint8_t SeparateTopwoodPulpwood = 1;
    std::uint8_t AggregateAboveMax = 1;
    std::uint8_t AggregateBelowMin = 0;
    std::uint8_t SkipZeroVolumeClasses = 0;
    std::uint8_t ProcedureOption16 = 0;
    std::uint8_t ProcedureOption17 = 0;
    std::uint8_t AggregateTopPulpwood = 1;
    std::uint8_t SmoothVolumes = 0;
    std::uint8_t EstimateMissingVolumes = 0;
    std::uint8_t WorkbookOption21 = 0;
    std::uint8_t OddRoundupIndex = 0;
    std::uint8_t EvenRoundupIndex = 0;
    std::uint8_t DbhClassWidthIndex = 0;
    std::uint8_t OddTwoUnitMidpoints = 0;
    std::uint8_t OverrideDocumentClassSettings = 0;
    std::uint8_t UseContractorCounts = 0;
    bool operator==(const LogAverageOptionSet&) const = default;
};

struct MainFrameDocumentSettings {
    // --- Window, bars and menus ("Window size" unless noted) ---
    FrameRect Rect;                     // normal-position rectangle; stored as "%04d %04d %04d %04d",
                                        // DefaultWindowRect when none is stored
    std::int32_t icon = 0;              // 1: closed minimized
    std::int32_t max = 0;               // 1: closed maximized (or minimized from maximized)
    std::int32_t tool = 1;              // standard toolbar shown
    std::int32_t status = 1;            // status bar shown
    std::int32_t DispCharPerInch = 10;  // output view characters per inch (6 to 14)
    std::int32_t UserInterface = 1;     // always 1 after a load
    std::int32_t Menu = 0;              // Options: the menu shown; MenuSelection after a load
    std::int32_t MenuSelection = 0;     // Options
    std::int32_t DialogbarSelected = 0; // Options: 0 or 4 after a load
    std::int32_t ToolbarsSelected = 3;  // Options: toolbars are built for kind ToolbarsSelected + 1
    std::int32_t BarResetOption = 1;    // Options: 1 returns the four bar choices to defaults at the next start
    std::int32_t ReBarBands = -3;       // Options: bit n (1 to 4) shows band n - 1; bit 5 "Pro"
    std::int32_t ShowSTDlg = 1;         // Options: show the project start-up dialog

    // --- Report output switches (Options) ---
    std::int32_t ErrorSuppression = 0;
    std::int32_t SampErrorSuppression = 0;
    std::int32_t EmptyDbhClsSuppression = 1;
    std::int32_t MerSpecSuppression = 0;
    std::int32_t SampSizeSuppression = 0;
    std::int32_t RawStatsSuppression = 0;
    std::int32_t ExecSumSuppression = 0;
    std::int32_t OnePageExecSum = 1;

    // --- Run-time module file names (Options) ---
    std::string ExportDll = "QuorvelExport_x64.dll";  // the report-workbook module beside the program
    std::string ExportDllW1 = "QuorvelExportW1_x64.dll";
    std::string ExportDllW2 = "QuorvelExportW2_x64.dll";
    std::string RawDataExportDll = "QuorvelRawDataExport_x64.dll";
    std::string RawDataExportDllW1 = "RawDataExportDllW1_x64.dll";
    std::string RawDataExportDllW2 = "RawDataExportDllW2_x64.dll";
    std::string ImportDll = "QuorvelImport_x64.dll";
    std::string ImportDllW1 = "ImportDllW1_x64.dll";
    std::string ImportDllW2 = "ImportDllW2_x64.dll";
    std::string ProfileDll = "QV_FIA_SE_ProfileNoWt_x64.dll";
    std::string CustomProcDll = "QV_FIA_SE_ProfileNoWt_x64.dll";
    std::string GYProcDll = "QVGYProcedure_x64.dll";
    std::string ErrorCheckDll = "QVCustomErrorProcedure_x64.dll";
    std::string CustomDialogDll = "QVCustomDialogProcedure_x64.dll";
    std::string StdAudit = "QVStdAudit_x64.dll";
    std::string StdBlindAudit = "QVStdBlindAudit_x64.dll";
    std::string CusAudit = "CusAudit_x64.dll";
    std::string CusBlindAudit = "CusBlindAudit_x64.dll";

    // --- Launch programs (Options), by the launcher's slot number ---
    static constexpr int kLaunchSlotCount = 7;
    enum LaunchSlot { ExportSlot, RDExportSlot, AfterRunSlot, ToolASlot, ToolBSlot, AuditSlot, GYSlot };
    std::array<LaunchSlotSettings, kLaunchSlotCount> LaunchSlots = {{
        {"", "", "ExportLaunchProg", 0},
        {"", "", "RDExportLaunchProg", 0},
        {"", "", "AfterRunLaunchProg", 0},
        {"", "", "ToolALaunchProg", 0},
        {"", "", "ToolBLaunchProg", 0},
        {"", "", "AuditLaunchProg", 0},
        {"", "", "GYLaunchProg", 0},
    }};

    // The key the maker's utility programs expect as their only argument from
    // their caller (14 characters).
    std::string UtilityKey = kDefaultUtilityKey;

    // --- Data-entry column display (Options) ---
    // Column orders: one character per column, column i is code 48 + i.
    std::string QVColumnOrder = IdentityColumnOrder();
    std::string QVSCColumnOrder = IdentityColumnOrder();
    std::string QVColumnOrderSMPCYL = IdentityColumnOrder();
    std::string QVColumnOrderDBLCYL = IdentityColumnOrder();
    std::uint32_t QVColumns = 0xFFFF;
    std::uint32_t QVSCColumns = 4071;
    std::uint32_t QVColumns2 = 0;
    std::uint32_t QVSCColumns2 = 0;
    std::uint32_t QVColumnsSMPCYL = 0xFFFF;
    std::uint32_t QVColumnsDBLCYL = 0xFFFF;
    std::uint32_t QVColumnsSMPCYL2 = 0;
    std::uint32_t QVColumnsDBLCYL2 = 0;
    std::uint32_t QVSMPCYL = 65538;  // numerator << 16 | denominator: 1/2
    std::uint32_t QVDBLCYL = 65540;  // 1/4
    std::uint32_t QVDoSMPCYL = 0;
    std::uint32_t QVDoDBLCYL = 0;
    std::uint32_t FxColsRC = 0;
    std::uint32_t FxColsSC = 0;
    std::int32_t RegVer = 0;  // 0: the next load migrates the masks

    // --- Data entry, grading and backup (Options unless noted) ---
    std::int32_t PlotInfoPrompt = 0;
    std::int32_t LastStrataFill = 0;
    std::int32_t LastPlotIDFill = 0;
    std::string LastStrataName = "Unknown";
    std::string LastPlotIDName = "Unknown";
    std::int32_t AtPlotSaveBackup = 1;
    std::int32_t TimedBackup = 0;
    std::int32_t TimedBackupInterval = 15;  // minutes
    std::int32_t AutoCIDlgs = 1;
    std::string QuickGrade = "0~0~0~000~00~0~0~0~0~";
    std::int32_t ShowPrdDL = 0;  // Window size: 1 hides the tree product column
    std::int16_t LogsToFeet = 160;       // tenths of a foot per log
    std::int16_t LogsToFeetMetric = 0;   // tenths of a decimetre per log
    std::int16_t MaxLogs = 8;
    std::string LastImportPath;
    std::int32_t LastImportOptions = 1;

    // --- Paper tally (Options) ---
    std::int32_t PaperTallyOnEdit = 0;
    std::int32_t PaperTallyOnNew = 0;
    std::int32_t PaperTallyClassWidth = 1;

    // --- Settings lock (Window size); IsLocked is SettingsLocked ---
    // Kept as a salted digest (platform/Secrets.h); empty: no password.
    std::string LockPW;
    std::int32_t LockLevel = 0;

    // --- Upload server (Window size) ---
    enum UploadField {
        UploadServerUrl, UploadHttpPort, UploadUserName, UploadPassword, UploadAnonymous,
        UploadServerRootFolder, UploadCgiFolder, UploadCgiModule, UploadFtpPort, UploadMethod
    };
    // Stored joined by ';' as IPAddress, with the password left out of it.
    std::array<std::string, 10> UploadServerSettings = {
        "", "80", "", "", "No", "C:\\QuorvelInfo\\InvProjects", "cgi-bin", "OSTR_CGIC_DLL_ROUTER.exe", "21", "0"};
    std::int32_t SendToServer = 0;
    // 1: the user set the upload server up for FTP without encryption (stored as UploadPlainFtp).
    std::int32_t UploadPlainFtp = 0;

    // --- Measurement system (Options): copied into the program-wide value on load and save ---
    std::int32_t SuppressEnglishVUs = 0;

    // --- Tree/log averages (Options) ---
    std::int32_t CreateLogAveFile = 0;
    LogAverageOptionSet LogAverageOptions;

    // --- Not stored ---
    FrameRect DefaultWindowRect;         // (0, 0, screen width - 28, screen height - 28), set by the window
    std::int32_t FirstActivation = 1;
    std::int32_t PlacementReapplyPending = 1;
    std::int32_t ExtraMenuItems = 1;
    std::int32_t BatchRunState = 0;

    bool operator==(const MainFrameDocumentSettings&) const = default;
};

extern MainFrameDocumentSettings* MainFrameSettings;

// The main window's choice to keep its grid column settings in each document
// (1: stored, and a loaded document's settings replace the user's).
extern std::uint32_t DisplayStore;
// The main window's folder settings: the user's document folder, and whether
// templates and documents go into its "Qvt_Template" and "Qvd_Docs" folders.
extern std::string DocumentRoot;
extern std::int32_t InforceSubDirs;
// The main window's settings lock (Save As Template is disabled while it is on).
extern std::int32_t SettingsLocked;
