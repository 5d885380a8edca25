#pragma once
// The dialogs of the document's commands, as plain interfaces: each holds the
// values a command presets and reads back, and DoModal returns IDOK (1) or
// IDCANCEL (2). The widget side (ui/) installs a factory for each dialog as
// it is built; tests install scripted ones. A command whose dialog has no
// factory does nothing and reports 0.
//
// The plot-entry driver (editing an existing plot, adding new plots through
// the data-entry form) is an interface of the same kind.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/model/CustomFieldDefinition.h"
#include "document/model/CustomReportDesign.h"
#include "document/model/DocumentCapacities.h"
#include "document/model/DocumentSettingsRecords.h"
#include "document/settings/FvsGySettings.h"
#include "document/settings/StratifyOptions.h"
#include "document/stores/VolumeTableStore.h"

class CQuorvelDoc;

// The per-group merchandising and price arrays the group editors carry
// (document/model/GroupMerchDataSet.h).
struct GroupMerchDataSet;

class CommandDialog {
public:
    virtual ~CommandDialog() = default;
    virtual int DoModal() = 0;
};

// "Currently Active Cruise Parameters" (template 141).
class ICruisDlg : public CommandDialog {
public:
    // Read only by the dialog.
    int isLocked = 0;
    int noPlots = 0;
    std::uint32_t plotRecordCount = 0;
    int singlePlotLayout = 5;
    int useTotalBaInDoubleSampleRegressions = 0;
    std::array<std::string, 5> productDescriptors;
    // Exchanged.
    int entryFormLayout = 0;
    int cruiseType = 0;
    std::string defaultSpeciesCode;
    double plotSize = 0.0;
    int defaultTreeCount = 0;
    int growthInterval = 0;
    int sampleUnitCount = 0;
    int defaultProduct = 0;
    int confidencePercent = 0;
    int doValueAppraisal = 0;
    int reproPlotCount = 0;
    int submerchPlotCount = 0;
    float reproPlotSize = 0.0f;
    float submerchPlotSize = 0.0f;
    int dbhPrecisionIndex = 0;  // DbhPrecision - 1000
    int formClassOption = 0;
    int pulpwoodPlotType = 0;
    double pulpwoodPlotSize = 0.0;
    int usesSeparatePulpwoodSize = 0;
    float volumePointCost = 0.0f;
    float countPointCost = 0.0f;
    std::string siteIndexSpeciesCode;
    int siteIndexBaseAgeIndex = 0;
    int siteIndexForm = 0;
    std::array<float, 3> siteIndexCoefficients{};
    int useExpandedSiteIndex = 0;
    int expandedSiteIndexForm = 0;
    std::array<float, 6> expandedSiteIndexCoefficients{};
};

// "Tract Information" (template 147).
class ITractDlg : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int previous = 0;  // 1: read-only view of the previous cruise's tract
    int requiredFields = 0;
    std::array<std::string, 5> fieldCaptions;
    int customTractFieldCount = 0;
    int autoCustomDialogs = 0;
    int specialConvention = 0;
    int alternateMeasurementMode = 0;  // 2: the cruiser field reads "Auditor"
    double landArea = 0.0;
    std::string date, cruiser, name, location, owner, otherInfo;
    std::string templateId, stringOid1, stringOid2;
    std::int32_t integerOid1 = 0;
    std::int32_t integerOid2 = 0;
    int replaceOidWithName = 0;  // bit 1 of the tract flags
};

// "Group Names, Merchandising Specifications, and Stumpage Prices". Its
// sub-editors commit into `data` (and mark the document modified) on their OK.
class IGroupCodeSS : public CommandDialog {
public:
    IGroupCodeSS();
    ~IGroupCodeSS() override;
    CQuorvelDoc* document = nullptr;
    int keepSeparateGradePricesByProduct = 0;
    std::array<std::string, kGroupCapacity> groupNames;
    std::unique_ptr<GroupMerchDataSet> data;
};

// Grade measure options (template 193).
class IGradeOptions : public CommandDialog {
public:
    int noPlots = 0;
    int defaultOptions = 0;  // 0: labelled "Current grade options:"
    int defaultSegmentType = 0;
    int defaultStopperHeight = 0;
    int gradeReportsByProduct = 0;
    int keepSeparateGradePricesByProduct = 0;
    int printUnitAreaGradeReport = 0;
    int printTotalTractGradeReport = 0;
    int gradeReportsByProductAndDbh = 0;
    int gradeReportsByDbh = 0;
    int useQuickGrade = 0;
    int autoGrade = 0;
    int quickGradeLengthEnglish = 0;  // whole feet
    int quickGradeLengthMetric = 0;   // whole decimetres
};

// "Group Name List" (template 305).
class IGroupNamesSS : public CommandDialog {
public:
    static constexpr std::size_t kGroupings = 5;
    std::array<std::string, kGroupCapacity> groupNames;
    std::array<std::array<std::int16_t, kGroupCapacity>, kGroupings> assignments{};
    std::array<std::int16_t, kGroupings> sizes{};
    std::string titles;  // tab-separated
    std::array<std::array<std::string, kGroupingNameCapacity>, kGroupings> groupingNames;
};

// "Species Code and Profile/Volume Function Association" (template 213).
class ISpcCodeSS : public CommandDialog {
public:
    ISpcCodeSS();
    ~ISpcCodeSS() override;
    CQuorvelDoc* document = nullptr;
    int keepSeparateGradePricesByProduct = 0;
    float minTopPulpwoodPieceLength = 0.0f;
    std::array<std::uint16_t, 5> defaultPulpwoodInTops{};
    std::array<std::string, kGroupCapacity> groupNames;
    std::unique_ptr<GroupMerchDataSet> data;
    // Per species code entry.
    std::array<std::string, kSpeciesCodeCapacity> codes;
    std::array<std::string, kSpeciesCodeCapacity> names;
    std::array<std::uint16_t, kSpeciesCodeCapacity> groupIndex{};
    std::array<int, kSpeciesCodeCapacity> primaryPosition{};
    std::array<int, kSpeciesCodeCapacity> secondaryPosition{};
    // The range of a stored code that names no listed function (0: valid).
    std::array<int, kSpeciesCodeCapacity> primaryInvalidKind{};
    std::array<int, kSpeciesCodeCapacity> secondaryInvalidKind{};
    std::array<float, kSpeciesCodeCapacity> value{};
    std::array<std::array<float, kSpeciesCodeCapacity>, 3> volumeParams{};
    std::array<std::array<std::uint8_t, kSpeciesCodeCapacity>, kLocalModelTypeCount> modelTypes{};
    std::array<std::array<double, kSpeciesCodeCapacity>, kLocalModelCoefficientCount> coefficients{};
    // Read only.
    const std::array<std::string, kFunctionCapacity>* functionNames = nullptr;
    int importedProfileCount = 0;
};

// The four local equation grids (templates 219, 220, 217, 218).
class ILocalEquationEditor : public CommandDialog {
public:
    static constexpr std::size_t kRows = 200;
    int mode = 1;
    int level = 0;  // 1 group level, else species level
    std::array<std::string, kRows> labels;
    std::array<std::array<double, kRows>, 3> coefficients{};
    // Byte settings widened to 32 bits. The height editor's second setting
    // is its float column, kept in `floatSetting`.
    std::array<std::array<std::int32_t, kRows>, 3> settings{};
    std::array<float, kRows> floatSetting{};
};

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

// "Paper tally settings" (template 278): the main window's paper tally
// switches; the dialog also opens the advanced settings, which it keeps
// itself.
class IPaperTallySettingsAll : public CommandDialog {
public:
    int plotEdit = 0;         // PaperTallyOnEdit
    int newPlot = 0;          // PaperTallyOnNew
    int classWidthIndex = 0;  // PaperTallyClassWidth - 1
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

// "Growth procedure options" (template 169): the intervals of a growth run
// (years) and the grow-backwards check box.
class IGrowthOptions : public CommandDialog {
public:
    int growthInterval = 0;
    int incrementCoreInterval = 0;
    int growBackwards = 0;
};

// "Imported tree profile function manager" (template 167): edits the profile
// store itself.
class IEditProfileList : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
};

// Plot by ID: on OK, the 0-based index of the chosen plot.
class IEditByPlotID : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int plotIndex = -1;
};

// "ODBC database connection parameters" (template 377): one connection
// record, edited whole; on OK the dialog's record is the new one.
class IODBC_DatabaseConnection : public CommandDialog {
public:
    int mode = -1;        // 0 export module, 1 report database, 2 import
    int geodatabase = 0;  // 1: the ESRI kinds join the database-system list
    ReportOdbcConnectionSettings settings;  // the extra texts only for the report database
};

// "Select a subset of plots to save to a qvd document" (template 236): one
// entry per plot in plot order. On OK `selection` holds 1 for each chosen
// plot and 0 for the others; the keep flags stay as handed in.
class ISelectPlotSubset : public CommandDialog {
public:
    std::vector<std::string> plotIds, stratumIds;
    std::vector<std::uint8_t> keepFlags;  // 1 kept, 0 deleted
    std::vector<std::uint8_t> visitBytes;  // bit 7 not visited, bit 6 deactivated
    std::vector<std::uint8_t> selection;
};

// The one-number prompts of the plot operations: delete, deactivate and
// activate (CDelDlg, by mode) and erase (CEraseDlg); undelete has its own
// (IUndelDlg).
// The command presets the number (1) and the highest number allowed; on OK
// plotNumber holds a number in 1 .. highestAllowed.
class IPlotNumberPrompt : public CommandDialog {
public:
    int mode = 0;  // CDelDlg: 0 delete, 2 deactivate, 3 activate
    unsigned plotNumber = 1;
    unsigned highestAllowed = 0;
};

// The two dialogs of "Edit Volume Tables" work on the open Work copies of
// the table pair; `storeFailed` tells that a read or write of them failed.
class IVolumeTableDialog : public CommandDialog {
public:
    CFile* headerFile = nullptr;
    CFile* dataFile = nullptr;
    int tableNumber = 0;
    VolumeTableHeaderRecord record;
    bool storeFailed = false;
};

// "Volume table ranges" (template 227): chooses a table and saves
// definitions into the copies itself. On OK `tableNumber` and `record` are
// the chosen table's saved definition. `wrote` tells whether it saved or
// emptied anything (the command copies the pair back only then).
class IVolumeTableSetup : public IVolumeTableDialog {
public:
    bool wrote = false;
};

// "Volume table entry" (template 225): the grid of table `tableNumber`
// defined by `record`; OK stores its cells into the copies.
class IVolumeTableSS : public IVolumeTableDialog {};

// The editors of the single-file volume stores: "Edit volume equation
// coeffients" (template 191), the ratio equations (246) and the tariff
// numbers (247). Each writes straight into the open Work copy `storeFile`
// and lists in `writtenRecords` the records (0-99) it wrote, so that only
// those reach the shared store.
class IVolumeStoreEditor : public CommandDialog {
public:
    CFile* storeFile = nullptr;
    std::set<int> writtenRecords;
};

// "Product code edit" (template 104): the five product codes and descriptors.
class IEditProductCodes : public CommandDialog {
public:
    std::array<std::string, 5> codes;
    std::array<std::string, 5> descriptors;
};

// "Edit tree category codes" (template 238): both lists, packed on OK.
class IEditTreeCatCodes : public CommandDialog {
public:
    std::array<std::string, kTreeCategoryCapacity> listA;
    std::array<std::string, kTreeCategoryCapacity> listB;
    std::uint32_t plotCount = 0;
};

// "Tree Category  Selections" (template 240): picks categories of either
// list and a file suffix.
class ITreeCatSelect : public CommandDialog {
public:
    std::string suffix;
    int selectA = 1;
    int selectB = 1;
    const std::array<std::string, kTreeCategoryCapacity>* listA = nullptr;
    const std::array<std::string, kTreeCategoryCapacity>* listB = nullptr;
    // Out: the number of categories offered from each list and, per offered
    // row, 1 when it was picked.
    int countA = 0;
    int countB = 0;
    std::array<std::uint8_t, kTreeCategoryCapacity> pickedA{};
    std::array<std::uint8_t, kTreeCategoryCapacity> pickedB{};
};

// "Keyword Editor" (template 6010): a stand-level and a plot-level text;
// groups mode titles it "Groups Editor".
class IEditCell : public CommandDialog {
public:
    std::string standText;
    std::string plotText;
    int groupsMode = 0;
};

// "Edit database name or connection string" (template 383): one text of at
// most maxLength characters.
class IEditStringGeneral : public CommandDialog {
public:
    std::string text;
    int maxLength = 512;
};

// "Product names and codes by group name" (template 204): the defaults by
// copy, the groups' names and code lists edited in place on OK.
class IPrdNamesByGrpNames : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    std::array<std::string, 5> defaultNames;
    std::array<std::string, 5> defaultCodes;
};

// "Default and by species group grade names and codes" (template 211):
// edits the document's grade tables in place on OK.
class IGradeNamesCodes : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
};

// "Duplicate merchandising specifications" (template 276): copies one
// group's specifications or prices to the checked groups at once. copies
// counts the copies made.
class IDupMerSpecs : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int copies = 0;
};

// "Plot Number to Undelete" (template 155): on OK the 1-based plot.
class IUndelDlg : public CommandDialog {
public:
    unsigned plotNumber = 1;
    unsigned highestAllowed = 0;  // the document's plot count
};

// "No. of random plots" (template 309): how many of the eligible plots an
// audit draws, and the measurer's name (at most 20 characters).
class IAuditPlotNumber : public CommandDialog {
public:
    int selectCount = 1;  // in: the proposal (ProposedAuditPlotCount); out: 1 .. maximum
    int eligibleCount = 1;
    int maximum = 1;
    std::string measurerName;
};

// "Cruise file combine list" (template 133): an ordered list of file paths.
// On OK the list is replaced by the dialog's entries (sorted) and count is
// their number; Cancel leaves both as they were.
class IStrataList : public CommandDialog {
public:
    // -10 documents with a replacement template, 0 cruise documents,
    // 1 exchange templates, 2 ASCII cruise files.
    int mode = 0;
    std::vector<std::string> list;
    int count = 0;  // in: how many entries of the list are shown
    std::string templatePath;  // mode -10
};

// "Edit stratum land areas" (template 209): edits the document's stratum
// names, land areas and stratum records itself when its edits are applied
// (OK); Cancel ("Done") leaves the document as it is.
class IStratumAcres : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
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

// "Rename and make standard fields required***" (template 291): the ten
// standard tract and plot labels, edited in place, and the required mask
// (bit k: standard field k, tract fields 0-4, plot fields 5-9).
class ISetRequiredFields : public CommandDialog {
public:
    std::uint32_t requiredMask = 0;
    std::array<std::string, 5>* tractLabels = nullptr;
    std::array<std::string, 5>* plotLabels = nullptr;
};

// The lock dialog as a password prompt: on OK the typed password.
class ILockPasswordPrompt : public CommandDialog {
public:
    std::string password;
};

// "Security report" (template 289): how each plot record came about. The
// dialog loads plot i with readPlot and reads the plot fields pointed at.
class ISecurityReportDlg : public CommandDialog {
public:
    std::string documentRoot;
    int plotCount = 0;
    std::function<void(int)> readPlot;
    const std::string* plotId = nullptr;
    const std::int32_t* status = nullptr;      // 1 kept, else deleted
    const std::int16_t* timeOnPlot = nullptr;  // tenths, read as unsigned
    const std::uint8_t* gpsVisitType = nullptr;
    const std::string* cruiser = nullptr;
};

// The custom information designer (template 230) over one level's field
// definitions, which it edits in place; on OK the command stores the
// implement flag and, for trees, the three read-only masks. `changed` tells
// whether OK changed a definition or a tract value.
class ICustomInfoDesigner : public CommandDialog {
public:
    int level = 0;
    int implement = 0;
    CustomFieldDefinition fields;
    // Level 0 only: the tract's own values, reset by type on OK.
    std::string* tractStrings = nullptr;
    double* tractNumbers = nullptr;
    std::uint8_t* tractSelections = nullptr;
    std::array<std::uint32_t, 3> treeReadOnlyMasks{};
    int changed = 0;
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

// "Edit custom stratum information" (template 269): works on the
// document's stratum records itself; on OK the command stores the "Remove
// list on new document" flag. `changed` tells whether a record was written.
class ICustoStratumEdit : public CommandDialog {
public:
    CQuorvelDoc* document = nullptr;
    int removeListOnNew = 0;
    int changed = 0;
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
    std::vector<std::string> rowLabels;  // 200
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

// "Defect table manager" (template 251): edits the default and the 200
// group defect tables in place whatever its result; on OK `options` holds
// the manager's options word.
class IVolumeDefectEditMgr : public CommandDialog {
public:
    const std::string* groupNames = nullptr;  // 200 species group names
    std::vector<std::uint16_t>* defaultTable = nullptr;
    std::vector<std::uint16_t>* groupTables = nullptr;  // 200 tables
    std::uint16_t options = 0;
};

// "Volume calclations settings" (template 270). The bolt length is in feet.
class IVolumeCalcSettings : public CommandDialog {
public:
    int southernDoyle = 0;
    float boltLength = 4.0f;
    int cubicFormula = 0;
    int boardFootRule = 0;
    int scribnerApproximation = 0;
};

// "Height calculation options" (template 286): the two defaults exchanged;
// the per-group choices (200 each) are written by the dialog itself on OK.
class IHeightCalcOptions : public CommandDialog {
public:
    int defaultHm = 0;          // 0 estimate hm, 1 regressions or custom module
    int defaultAdjustment = 0;  // 0 reduce mh, 1 do not adjust
    std::uint8_t* hmProcedures = nullptr;
    std::uint8_t* adjustments = nullptr;
    const std::string* groupNames = nullptr;
};

// "FVS Growth and Yield Parameters" (template 388): edits the growth-simulator
// settings record in place on OK; the species map and the keyword and group
// editors write into the record at once, even when the dialog is cancelled.
class IFVS_Input : public CommandDialog {
public:
    FvsGySettings* record = nullptr;
    // The document's species codes, for the species map.
    std::vector<std::string> speciesCodes;
    // The document holds more than one stratum (the dialog warns).
    int severalStrata = 0;
};

// "Select to append to accdb and/or create FVS_PlotInit table" (template 429).
class IFVS_AppendPlot : public CommandDialog {
public:
    int append = 0;     // "Append data to the existing FVS ACCES database"
    int plotTable = 0;  // "Create FVS_PlotInit table"
};

// "Dialog" (template 428): one stratum chosen by name.
class IStratumSelect : public CommandDialog {
public:
    std::vector<std::string> names;
    int selected = 0;  // in and out; -1 none
};

// The factories ui/ installs (tests: scripted dialogs). Empty: not available.
struct DocumentDialogFactories {
    std::function<std::unique_ptr<ICruisDlg>()> CCruisDlg;
    std::function<std::unique_ptr<ITractDlg>()> CTractDlg;
    std::function<std::unique_ptr<IGroupCodeSS>()> CGroupCodeSS;
    std::function<std::unique_ptr<IGradeOptions>()> CGradeOptions;
    std::function<std::unique_ptr<IGroupNamesSS>()> CGroupNamesSS;
    std::function<std::unique_ptr<ISpcCodeSS>()> CSpcCodeSS;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpDiaToDbhSSDlg;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpFormClassSSDlg;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpGrowthSSDlg;
    std::function<std::unique_ptr<ILocalEquationEditor>()> CLocalStumpHeightSSDlg;
    std::function<std::unique_ptr<IOutDlg>()> COutDlg;
    std::function<std::unique_ptr<IStratifyOptions>()> CStratifyOptions;
    std::function<std::unique_ptr<IStratifyGrowthOptions>()> CStratifyGrowthOptions;
    std::function<std::unique_ptr<IGrowthOptions>()> CGrowthOptions;
    std::function<std::unique_ptr<IPaperTallySettingsAll>()> CPaperTallySettingsAll;
    std::function<std::unique_ptr<IEditProfileList>()> CEditProfileList;
    std::function<std::unique_ptr<IEditByPlotID>()> CEditByPlotID;
    std::function<std::unique_ptr<IODBC_DatabaseConnection>()> CODBC_DatabaseConnection;
    std::function<std::unique_ptr<ISelectPlotSubset>()> CSelectPlotSubset;
    std::function<std::unique_ptr<IPlotNumberPrompt>()> CDelDlg;
    std::function<std::unique_ptr<IPlotNumberPrompt>()> CEraseDlg;
    std::function<std::unique_ptr<IVolumeTableSetup>()> CVolumeTableSetup;
    std::function<std::unique_ptr<IVolumeTableSS>()> CVolumeTableSS;
    std::function<std::unique_ptr<IVolumeStoreEditor>()> CVolumeEquationEdit;
    std::function<std::unique_ptr<IVolumeStoreEditor>()> CVolumeRatioEquationEdit;
    std::function<std::unique_ptr<IVolumeStoreEditor>()> CVolumeTariffTableEdit;
    std::function<std::unique_ptr<IEditProductCodes>()> CEditProductCodes;
    std::function<std::unique_ptr<IEditTreeCatCodes>()> CEditTreeCatCodes;
    std::function<std::unique_ptr<ITreeCatSelect>()> CTreeCatSelect;
    std::function<std::unique_ptr<IEditCell>()> CEditCell;
    std::function<std::unique_ptr<IEditStringGeneral>()> CEditStringGeneral;
    std::function<std::unique_ptr<IPrdNamesByGrpNames>()> CPrdNamesByGrpNames;
    std::function<std::unique_ptr<IGradeNamesCodes>()> CGradeNamesCodes;
    std::function<std::unique_ptr<IDupMerSpecs>()> CDupMerSpecs;
    std::function<std::unique_ptr<IUndelDlg>()> CUndelDlg;
    std::function<std::unique_ptr<IAuditPlotNumber>()> CAuditPlotNumber;
    std::function<std::unique_ptr<IStrataList>()> CStrataList;
    std::function<std::unique_ptr<IStratumAcres>()> CStratumAcres;
    std::function<std::unique_ptr<IAdavncedComputations>()> CAdavncedComputations;
    std::function<std::unique_ptr<IDllPaths>()> CDllPaths;
    std::function<std::unique_ptr<IExportPathName>()> CExportPathName;
    std::function<std::unique_ptr<IBackupOptions>()> CBackupOptions;
    std::function<std::unique_ptr<INewOutDlg>()> CNewOutDlg;
    std::function<std::unique_ptr<ISetRequiredFields>()> CSetRequiredFields;
    std::function<std::unique_ptr<ILockPasswordPrompt>()> CLockUnlock;
    std::function<std::unique_ptr<ISecurityReportDlg>()> CSecurityReportDlg;
    std::function<std::unique_ptr<ICustomInfoDesigner>()> CCustomInfoDesigner;
    std::function<std::unique_ptr<ICustomReportDesign>()> CCustomReportDesign;
    std::function<std::unique_ptr<ICustoStratumEdit>()> CCustoStratumEdit;
    std::function<std::unique_ptr<ICombineReportEdit>()> CCombineReportEdit;
    std::function<std::unique_ptr<IMeasurementSystemDlg>()> CMeasurementsystemDlg;
    std::function<std::unique_ptr<IVolumeDefectEditMgr>()> CVolumeDefectEditMgr;
    std::function<std::unique_ptr<IVolumeCalcSettings>()> CVolumeCalcSettings;
    std::function<std::unique_ptr<IHeightCalcOptions>()> CHeightCalcOptions;
    std::function<std::unique_ptr<IFVS_Input>()> CFVS_Input;
    std::function<std::unique_ptr<IFVS_AppendPlot>()> CFVS_AppendPlot;
    std::function<std::unique_ptr<IStratumSelect>()> CStratumSelect;
};
DocumentDialogFactories& DialogFactories();

// The data-entry side of the plot commands. Each step returns a plot
// navigation code: 0 stop, 9999 repeat the last move, r move by r plots.
class IPlotEntryDriver {
public:
    virtual ~IPlotEntryDriver() = default;
    virtual int EditExistingPlot(CQuorvelDoc& doc, int mode, int plot, int flag, int page, int record) = 0;
    // Appends new plots one after another; clears the new-plot flag and sets
    // both plot-information carry flags when it finishes.
    virtual int AddNewPlots(CQuorvelDoc& doc) = 0;
};
// The installed driver (null: plot entry is not available).
void SetPlotEntryDriver(IPlotEntryDriver* driver);
IPlotEntryDriver* GetPlotEntryDriver();

// Called after the output options changed the view's characters per inch:
// the view scrolls to its top left and repaints. Installed by the view.
extern std::function<void()> OutputViewDensityChanged;

// Under special convention 8 the stand table dbh class width becomes "Two"
// and, with flag 1, the main window's paper tally class width 2.
void ApplyTallyConvention(CQuorvelDoc& doc, int flag);
