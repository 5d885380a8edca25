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
#include <string>
#include <vector>

#include "document/CustomFieldDefinition.h"
#include "document/DocumentCapacities.h"
#include "document/DocumentSettingsRecords.h"
#include "document/StratifyOptions.h"

class CQuorvelDoc;

// The per-group merchandising and price arrays the group editors carry
// (document/GroupMerchDataSet.h).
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
    std::function<std::unique_ptr<IPaperTallySettingsAll>()> CPaperTallySettingsAll;
    std::function<std::unique_ptr<IEditProfileList>()> CEditProfileList;
    std::function<std::unique_ptr<IEditByPlotID>()> CEditByPlotID;
    std::function<std::unique_ptr<IODBC_DatabaseConnection>()> CODBC_DatabaseConnection;
    std::function<std::unique_ptr<INewOutDlg>()> CNewOutDlg;
    std::function<std::unique_ptr<ISetRequiredFields>()> CSetRequiredFields;
    std::function<std::unique_ptr<ILockPasswordPrompt>()> CLockUnlock;
    std::function<std::unique_ptr<ISecurityReportDlg>()> CSecurityReportDlg;
    std::function<std::unique_ptr<ICustomInfoDesigner>()> CCustomInfoDesigner;
    std::function<std::unique_ptr<ICustoStratumEdit>()> CCustoStratumEdit;
    std::function<std::unique_ptr<ICombineReportEdit>()> CCombineReportEdit;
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
