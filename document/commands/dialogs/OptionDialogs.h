#pragma once
// The dialogs of the document's commands on options: output and computation,
// stratification, module paths, export paths, backups, custom and combined
// reports, the measurement system and the settings lock. Each is a plain
// interface (see CommandDialog.h); the widget side installs its factory in
// OptionDialogs().
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/commands/dialogs/CommandDialog.h"
#include "document/model/CustomReportDesign.h"
#include "document/model/DocumentCapacities.h"
#include "document/settings/StratifyOptions.h"

class CQuorvelDoc;

// "Output, Display, and Computation Options" (template 126).
class IOutDlg : public CommandDialog {
public:
    std::uint32_t plotRecordCount = 0;
    // Document values.
    int merchHeightsAboveStump = 0;
    int trimHandling = 0;
    int noMarginalTotalAdjustment = 0;
    int useSouthernDoyle = 0;
    int useHmAsTotalHeight = 0;
    int evenDbhMidpointsOdd = 0;
    int useTotalBaInDoubleSampleRegressions = 0;
    int specialConvention = 0;
    int printTreeLengthsByProductAndDbh = 0;
    int printSiteIndexReport = 0;
    int printReproductionReport = 0;
    int printCullTreeStandTables = 0;
    int standTableDbhClassWidth = 0;
    int standTableMaxDbh = 0;
    int standTableMinDbh = 0;
    int printCompositeStandTables = 0;
    int printSubmerchReport = 0;
    int printUnitAreaGradeReport = 0;
    int printTotalTractGradeReport = 0;
    std::uint32_t volumeSuppressionMask = 0;
    std::array<std::int32_t, 4> spreadsheetStandTableOptions{};
    std::array<std::int32_t, 4> classicStandTableOptions{};
    std::array<std::int32_t, 4> classicTablePrint{};
    std::array<std::uint16_t, 4> classicTableSawtimberUnits{};
    std::array<std::uint16_t, 4> classicTablePulpwoodUnits{};
    int oddDbhClassLowerBound = 0;
    int evenDbhClassLowerBound = 0;
    // Main frame settings.
    int dispCharPerInch = 10;
    int userInterface = 1;
    int errorSuppression = 0;
    int merSpecSuppression = 0;
    int sampErrorSuppression = 0;
    int emptyDbhClsSuppression = 0;
    int onePageExecSum = 0;
    int sampSizeSuppression = 0;
    int rawStatsSuppression = 0;
    int execSumSuppression = 0;
    int paperTallyOnEdit = 0;
    int paperTallyOnNew = 0;
    int paperTallyClassWidthIndex = 0;  // setting - 1
    double logsToFeet = 0.0;            // setting / 10
    int autoCIDlgs = 0;
};

// Stratification options (template 170).
class IStratifyOptions : public CommandDialog {
public:
    StratifyOptionSet options;
};

// "Stratification growth procedure options" (template 139): the four
// growth options of a projected stratified report.
class IStratifyGrowthOptions : public CommandDialog {
public:
    int type = 0;  // 0 grow a number of years, 1 grow to a year
    int years = 5;
    int endYear = 2020;
    int backwards = 0;
};

// "Advanced computation settings" (template 280): document conventions and
// four main-window settings, all in their stored form.
class IAdavncedComputations : public CommandDialog {
public:
    std::uint32_t plotCount = 0;  // read only: a convention change with plots asks first
    int userInterface = 1;
    int specialConvention = 0;
    double logsToFeet = 16.0;  // the factor, feet per log (the setting / 10)
    int useTotalBaInDoubleSampleRegressions = 0;
    int oddDbhClassLowerBound = 0;   // passes through
    int evenDbhClassLowerBound = 0;  // passes through
    int autoCIDlgs = 1;
    int useHmAsTotalHeight = 1;
    int useSouthernDoyle = 1;
    int trimDisposition = 0;
    int noMarginalTotalAdjustment = 0;
    float boltLength = 4.0f;  // feet
    int cubicRule = 0;
    int boardFootRule = 0;
    int scribnerApproximation = 0;
    int maxLogs = 8;  // the setting: one more than the logs a tree may have
    int plotIdCase = 0;
    int stratumCase = 0;
    int heightsAboveStump = 0;
    int redirectShortSawlog = 0;
};

// "Dll pathnames" (template 288): the twelve module paths shown (in the
// order of kDllPathKeys) and six carried through, the "Send data to server"
// switch and the upload server's address (shown only).
inline constexpr std::array<const char*, 18> kDllPathKeys = {
    "ExportDll", "ImportDll", "ProfileDll", "RawDataExportDll", "CustomProcDll", "ErrorCheckDll",
    "CustomDialogDll", "GYProcDll", "CusAudit", "CusBlindAudit", "ExportDllW1", "ExportDllW2",
    "StdAudit", "StdBlindAudit", "RawDataExportDllW1", "RawDataExportDllW2", "ImportDllW1", "ImportDllW2"};
class IDllPaths : public CommandDialog {
public:
    std::array<std::string, 18> paths;
    std::string serverAddress;
    int sendToServer = 0;
};

// The one path dialog (template 200): a module path (slot below 0; kind
// picks the module) or a launch-program slot (0-4, 100 audit, 101 growth and
// yield) with its program, command line, menu name and automatic launch.
class IExportPathName : public CommandDialog {
public:
    int kind = 0;
    int slot = -1;
    std::string path;  // at most 255 characters
    std::string commandLine;
    std::string menuName;  // at most 20 characters; empty on OK keeps the slot's name
    int autoLaunch = 0;
};

// "Backup options" (template 106): the main window's automatic saving.
class IBackupOptions : public CommandDialog {
public:
    int atPlotSave = 1;
    int intervalMinutes = 15;  // 5 to 60
    int timedBackup = 0;
};

// "Report settings" (template 279): the report part of the output options,
// the log distribution table and the height regression coefficients.
class INewOutDlg : public CommandDialog {
public:
    // Document values.
    int evenDbhMidpointsOdd = 0;
    int standTableDbhClassWidth = 0;
    std::array<std::int32_t, 4> spreadsheetStandTableOptions{};
    std::array<std::int32_t, 4> classicStandTableOptions{};
    std::array<std::int32_t, 4> classicTablePrint{};
    std::array<std::uint16_t, 4> classicTableSawtimberUnits{};
    std::array<std::uint16_t, 4> classicTablePulpwoodUnits{};
    int printCompositeStandTables = 0;
    int standTableMinDbh = 0;
    int standTableMaxDbh = 0;
    int printUnitAreaGradeReport = 0;
    int printReproductionReport = 0;
    int printTotalTractGradeReport = 0;
    int printSubmerchReport = 0;
    int printCullTreeStandTables = 0;
    int printSiteIndexReport = 0;
    int printTreeLengthsByProductAndDbh = 0;
    int printHeightRegressionCoefficients = 0;
    float logLengthClassWidth = 16.0f;  // feet
    int reportHalfLogLengths = 0;
    int printLogDistributionTable = 0;
    std::uint32_t volumeSuppressionMask = 0;
    // Main frame settings.
    int dispCharPerInch = 10;
    int onePageExecSum = 0;
    int execSumSuppression = 0;
    int errorSuppression = 0;
    int sampErrorSuppression = 0;
    int sampSizeSuppression = 0;
    int rawStatsSuppression = 0;
    int merSpecSuppression = 0;
    int emptyDbhClsSuppression = 0;
};

// The lock dialog as a password prompt: on OK the typed password.
class ILockPasswordPrompt : public CommandDialog {
public:
    std::string password;
};

// "Custom executive summary report designer" (template 185): the report
// settings exchanged; the 100 summary lines are written into `lines` by the
// dialog's OK, Cancel leaves them as they were.
class ICustomReportDesign : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;  // for the database connection button
    int printReport = 0;
    int printErrorTable = 0;
    int printValues = 0;
    int areaBasis = 0;  // 0 both unit area and total tract, 1 total tract only, 2 unit area only
    int dbhClassLines = 0;
    std::array<std::string, 2> headerLines;  // at most 65 characters each
    std::array<std::string, 2> footerLines;
    const std::string* groupNames = nullptr;  // 200 species group names
    CustomReportLines lines;
};

// "Edit combined report group selections" (template 192): the 20 titled
// selections of one kind, edited in place. `applied` is set once edits were
// applied to the document (they stay even when the dialog is cancelled);
// on OK `selection` is the chosen one.
class ICombineReportEdit : public CommandDialog {
public:
    int kind = 0;      // 0 groups, 1 species
    int editOnly = 1;  // 0: a run command, which needs a ticked row
    int locked = 0;    // only a selection can be chosen
    std::array<std::string, kNamedRunCapacity>* titles = nullptr;
    std::array<std::vector<std::uint32_t>, kNamedRunCapacity>* masks = nullptr;
    std::vector<std::string> rowLabels;  // one per grid row: group names, or species codes and names
    int selection = 0;
    int applied = 0;
};

// "Measuresystem" (template 258): measurement system, country, English
// volume unit suppression, height unit and the metric logs-to-feet factor.
class IMeasurementSystemDlg : public CommandDialog {
public:
    int country = 0;  // 0 USA, 1 Mexico
    int metric = 0;
    int suppressEnglishVUs = 0;
    int heightsInDm = 1;
    unsigned logsToFeetMetric = 0;  // 0 to 100
    int metricSwitchEnabled = 1;    // 0: "Use metric system" shows its state greyed
};

// The factories of these dialogs (empty: not available).
struct OptionDialogFactories {
    std::function<std::unique_ptr<IOutDlg>()> COutDlg;
    std::function<std::unique_ptr<IStratifyOptions>()> CStratifyOptions;
    std::function<std::unique_ptr<IStratifyGrowthOptions>()> CStratifyGrowthOptions;
    std::function<std::unique_ptr<IAdavncedComputations>()> CAdavncedComputations;
    std::function<std::unique_ptr<IDllPaths>()> CDllPaths;
    std::function<std::unique_ptr<IExportPathName>()> CExportPathName;
    std::function<std::unique_ptr<IBackupOptions>()> CBackupOptions;
    std::function<std::unique_ptr<INewOutDlg>()> CNewOutDlg;
    std::function<std::unique_ptr<ILockPasswordPrompt>()> CLockUnlock;
    std::function<std::unique_ptr<ICustomReportDesign>()> CCustomReportDesign;
    std::function<std::unique_ptr<ICombineReportEdit>()> CCombineReportEdit;
    std::function<std::unique_ptr<IMeasurementSystemDlg>()> CMeasurementsystemDlg;
};
OptionDialogFactories& OptionDialogs();

// Called after the output options changed the view's characters per inch:
// the view scrolls to its top left and repaints. Installed by the view.
extern std::function<void()> OutputViewDensityChanged;
