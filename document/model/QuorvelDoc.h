#pragma once
// The cruise document: one object of fixed-capacity members that holds one
// tract's cruise. Plots, tree pages and strata live in the scratch record files
// while a document is open; the members hold the one plot header, tree page and
// stratum being read or written.
//
// Members are listed in declaration order, grouped as the document file and
// the record operations read them. The object is large (over a megabyte):
// create it on the heap.
#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "document/model/DocumentCapacities.h"
#include "document/model/DocumentSettingsRecords.h"
#include "document/model/FvsGySettings.h"
#include "document/model/RecordReserves.h"
#include "document/model/SmallRecords.h"
#include "document/model/StratumPlotSizes.h"
#include "document/model/UnsharedFile.h"
#include "document/model/WayPoint.h"
#include "platform/File.h"
#include "platform/UserFile.h"

// The platform's 64-bit time value: seconds since 1970-01-01 UTC.
using DocTime = std::int64_t;

// Four-character header tags: first character in the most significant byte.
constexpr std::uint32_t MakeDocumentTag(const char (&text)[5]) {
    return (static_cast<std::uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<std::uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(text[3]));
}

// A fixed folder buffer: text up to its first zero, and a copy cut to
// kBaseFolderCapacity - 1 characters so the last byte always stays zero.
std::string FolderBufferText(const std::array<char, kBaseFolderCapacity>& buffer);
void SetFolderBuffer(std::array<char, kBaseFolderCapacity>& buffer, const std::string& folder);

// Header tags of the document file.
inline constexpr std::uint32_t kTagEZQV = MakeDocumentTag("EZQV");
inline constexpr std::uint32_t kTagEZME = MakeDocumentTag("EZME");  // kept in metric
inline constexpr std::uint32_t kTagEZEN = MakeDocumentTag("EZEN");  // kept in English
inline constexpr std::uint32_t kTagCVME = MakeDocumentTag("CVME");  // after a converting load
inline constexpr std::uint32_t kTagCVEN = MakeDocumentTag("CVEN");
inline constexpr std::uint32_t kTagQV08 = MakeDocumentTag("QV08");  // version written
inline constexpr std::uint32_t kTagOHAa = MakeDocumentTag("OHAa");  // variant written

struct PlotHeaderTail;
class CQuorvelDoc {
public:
    CQuorvelDoc& operator=(const CQuorvelDoc&) = delete;

    // ---- document state of the document framework ----
    bool IsModified() const { return modified_; }
    void SetModifiedFlag(bool modified = true) { modified_ = modified; }
    const std::string& GetPathName() const { return pathName_; }
    void SetPathName(const std::string& path) { pathName_ = path; }
    const std::string& GetTitle() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // ---- simple rules on members ----
    // Base age of the site index for a site-index option: 0 gives 25 years,
    // n from 1 on gives 45 + 5n years.
    static std::uint16_t SiteIndexAgeForOption(std::uint16_t option);
    // The plot-size assignment a new plot takes from the cruise's switching
    // setting: 0 stays 0, any other value v gives v + 1.
    static std::uint8_t NestedSizeCountForNewPlot(std::uint8_t defaultNestedSizeCount);
    // A dbh precision of 999 or less means none has been chosen yet.
    static bool IsDbhPrecisionChosen(std::uint16_t dbhPrecision) { return dbhPrecision > 999; }
    // The dbh class width selected by DbhPrecision: 0.1 for the first choice,
    // then 1 to 5; 0 when no precision is chosen or the value is out of range.
    static double DbhPrecisionClassWidth(std::uint16_t dbhPrecision);
    // Rows per page of an entry form layout 0 to 7; 0 for any other layout.
    static std::uint16_t RowsPerPageForLayout(std::uint16_t entryFormLayout);
    // Visit byte of a plot header: bit 7 not visited, bit 6 deactivated.
    static bool IsVisitNotVisited(std::uint8_t visitType) { return (visitType & 0x80) != 0; }
    static bool IsVisitDeactivated(std::uint8_t visitType) { return (visitType & 0x40) != 0; }
    // The cruise methods that sample with points (point and double point).
    bool IsPointCruise() const { return CruiseType == 1 || CruiseType == 2; }
    bool IsStumpCruise() const { return CruiseType == 3; }
    // Alternate plot data are present (audit or remeasurement cruise).
    bool HasAlternateMeasurement() const { return AlternateMeasurement > 0; }
    // BaseFolder as text, and set from text (cut to 1023 characters).
    std::string GetBaseFolder() const;
    void SetBaseFolder(const std::string& folder);

    // Construction makes the folders, the store copies and the scratch files;
    // the destructor closes and removes them.
    CQuorvelDoc();
    ~CQuorvelDoc();

    // The document's files in the instance's Work folder: BaseFolder +
    // "/Work/" + its file prefix + name. The prefix is the instance's
    // (InstanceFilePrefix, as it was when the document was made) unless
    // another document alive holds it; a document made beside it gets a
    // prefix of its own, so that neither empties nor removes the other's
    // scratch files, stores and run files.
    std::string WorkFilePath(const std::string& name) const;
    // The same in the Work folder of HandheldAppDataProgramFolder, by the
    // instance's prefix.
    static std::string HandheldWorkFilePath(const std::string& name);
    // The four template-creator exchange files (paths, in their fixed order).
    static std::array<std::string, 4> MakeHelperExchangeFileNames();
    // Closes open scratch files and creates the five of them empty; 1 when
    // all opened, else 0 (the ones that failed stay closed).
    int OpenScratchFiles();
    // Closes the scratch files without reporting errors.
    void CloseScratchFiles();
    // Creates the run files "tables.xxx" and "error.tab" empty; 1 when both could be made.
    int CreateRunFiles();

    // Scratch records. Each returns 1 when the whole record moved, 0 when a
    // file is not open, the record does not fit its reserved size, or a seek,
    // read or write failed (a failed read leaves the members unchanged).
    int ReadPlotHeader(std::uint32_t plot);
    int WritePlotHeader(std::uint32_t plot);
    int ReadTreePage(std::uint32_t page, std::uint32_t firstRow = 0);
    int WriteTreePage(std::uint32_t page, std::uint32_t firstRow = 0);
    // The plot header record as ReadPlotHeader reads it, undecoded; false
    // when it cannot be read. DecodePlotHeaderBytes makes those bytes the
    // current plot header, as ReadPlotHeader would.
    bool ReadPlotHeaderBytes(std::uint32_t plot, std::vector<std::uint8_t>& bytes);
    void DecodePlotHeaderBytes(const std::vector<std::uint8_t>& bytes);
    // DecodePlotHeaderBytes of a record kept as head, its bytes up to the
    // page list's end, and the rest, which tail holds decoded (null when the
    // record ends there). False, changing nothing, when head does not end
    // where this document's headers end their page list: decode the whole
    // record then.
    bool DecodePlotHeaderParts(const std::vector<std::uint8_t>& head, const PlotHeaderTail* tail);
    // The current plot header as WritePlotHeader stores it, and those bytes
    // written as plot's record (1 when they reached the file).
    std::vector<std::uint8_t> EncodePlotHeaderBytes();
    int WritePlotHeaderBytes(std::uint32_t plot, const std::vector<std::uint8_t>& bytes);
    // A working copy of the document for one compilation on a thread of its
    // own: every member but the files; it reads no scratch file, and its end
    // removes none of the instance's files.
    std::unique_ptr<CQuorvelDoc> CloneForCompilation() const;
    // A copy of the document that loads a cruise of its own on a thread of
    // its own, beside other such copies: its scratch files are its own, made
    // under unique names in the Work folder and removed when it closes them;
    // its loads write nothing program-wide (the imported profiles, the user
    // volume function names and the unit and log-length options stay as the
    // instance's loads left them), tell no view and make no run file. Once
    // its plots are read it may close its scratch files and be compiled as
    // CloneForCompilation's copy is. Null when its scratch files cannot be made.
    std::unique_ptr<CQuorvelDoc> NewWorkingCopy() const;
    bool IsWorkingCopy() const { return workingCopy_; }
    int ReadStratumRecord(std::uint32_t stratum, int nameOnly = 0);
    int WriteStratumRecord(std::uint32_t stratum, int nameOnly = 0);
    // New-row values for rows 0 .. rowCount - 1; negative defaults and an
    // empty species take the document's defaults.
    void ResetTreeRows(int rowCount, int countDefault, int productDefault,
                       const std::string& speciesText);
    // Values of a new plot header; modes 1 and 2 first take the main frame's
    // logs-to-feet and maximum-logs settings, mode 1 stops there.
    void InitNewPlotHeader(int mode);
    void ResetStratumRecord();
    // The empty 200-character segment string of a tree, from the segment defaults.
    std::string MakeDefaultSegmentString() const;
    // 1 when tree row `row` carries a count, a measurement, a record type or a
    // custom value that differs from its default.
    int TreeRecordHasData(int row, int selector = 0, int secondMeasurement = 1) const;
    // The product class 4, 3, 2 or 1 of a tree of group (0-199; others are
    // taken as 0) by the first of the group's enabled product dbh limits it
    // reaches, from sawlog down to pulpwood; 0 when it reaches none.
    int PlotSizeClass(int group, float dbh) const;
    // Trees per acre that one tree of the current plot stands for, outside a
    // compilation: by the plot's size switching, else a counted tree on the
    // count plot, a sub-merchantable tree on its plot, a pulpwood tree
    // (category 1) on a separate pulpwood plot, any other on the main plot.
    // A point sample needs a positive dbh and a fixed plot a positive size;
    // otherwise the tree stands for none.
    double TreeExpansionFactor(double dbh, int category, int subMerch, int counted) const;
    double ExpansionFactorByProductSlot(double dbh, int slot) const;
    double ExpansionFactorByDbhLimits(double dbh) const;
    // Reassigns plots to strata by plot identifier: each plot whose PlotId
    // equals from[j] (the first j, exact case) gets the stratum to[j], its
    // header written back; a remeasurement cruise does the same with its
    // second identifiers. Empties both lists.
    void RenamePlotFieldsByList(std::vector<std::string>& from, std::vector<std::string>& to);

    // Record sizes of the scratch files from the capacities and AlternateMeasurement.
    void ComputeRecordSizes();
    // Unit round trips of loaded values (MeasurementSystem against SourceUnitSystem).
    void ConvertFieldUnits(double* value, int kind, int decimals, int metricDecimals = -1);
    void ConvertFloatFieldUnits(float* value, int kind, int decimals, int metricDecimals = -1);
    void ConvertModelCoefficientUnits(double* first, double* second, double* third, int modelType,
                                      int quadratic, int decimals);
    void ConvertProductPriceUnits(float* price, int unitSet, int unitCode);

    // Settings copies: group 0 all, 1 column settings, 2 nested sizes,
    // 3 option byte, 4 plot parameters; any other group copies nothing.
    void SaveDocumentSettings(int group);
    void RestoreDocumentSettings(int group);
    void SaveSessionSettings(int group);
    void RestoreSessionSettings(int group);
    // Program-wide stash of the current plot's header fields (level 1 or 2).
    void StashPlotHeaderFields(int level);
    void UnstashPlotHeaderFields(int level);
    // Reads plot header `plot` of ActiveDocument (none: nothing happens).
    static void ReadPlotHeaderOfActiveDocument(int plot);

    // One run of a data-entry form on the current plot and page
    // (document/commands/PlotEntry.h): prepares the document for the action (a new
    // plot, a page move, the paper tally), runs the standard form when given,
    // else the stump form, stores the plot header and the page, and returns
    // the action the form closed with (-3, -2, -1 or 0; 101 for the print
    // uses). nextPlot receives the form's next-plot request. EntryState 1
    // (set by the entry drivers) marks the plot in the form as a new one.
    int EnterPlotData(int mode, class StandardEntryForm* form, class StumpEntryForm* stumpForm, int action,
                      int entryType, int* nextPlot);

    // Puts the document into the state of an empty cruise: every settings
    // member gets its default (unit-dependent ones by MeasurementSystem), the
    // default tables are refilled, the settings copies are taken and the side
    // stores are scanned. recreateFiles 1 also re-creates the run files (unless
    // MultiDocumentRun) and empties the scratch files; any other value leaves
    // every file as it is.
    void ResetDocumentDefaults(int recreateFiles);
    // The built-in tables and the default code tables, species groups, species
    // codes, models and custom-field definitions of a new document; ends by
    // taking both settings copies.
    void InitDocumentTables();

    // The document file. A storing archive gets the whole document; a loading
    // archive is read into the document. A load never throws: a bad header or
    // a damaged body ends in the new document of OnNewDocument with
    // LoadFailed 1. A failed store rethrows its exception after the message
    // (the caller must not keep the partly written file).
    void Serialize(class CArchive& ar);
    // Blocks 2 to 4 of the file: preamble, document settings, level-gated settings.
    void SerializeSettingsBlock(class CArchive& ar);
    // Version and kind of the file being loaded.
    bool LoadedVersionAtMost(std::uint32_t versionTag) const;
    bool IsLegacyKindLoad() const { return LoadedKindTag == AcceptedKindTags[0]; }

    // Values of the file being read or written that later blocks take their
    // loop counts from (checked against the capacities when loaded).
    struct DocumentFileLayout {
        std::uint16_t GroupCount = 200;        // species-group dimension word
        std::array<std::uint16_t, 10> Dims{};  // 200, page-list capacity, P, R, 248, record size, 11, 6, 5, 0
        std::uint8_t GrowthStratumDataFlag = 1;
        std::uint8_t ByteCountedTexts = 0;
        std::uint32_t PlotCount = 0;           // the plot count written or read
        std::uint16_t CustomStratumCount = 0;  // custom stratum definitions in the file
    };
    DocumentFileLayout FileLayout;
    // Set by the species-code table reader when a plug-in function that is not
    // loaded had to be replaced; the load warns about it at its end.
    std::int32_t PluginFunctionReplaced = 0;
    // The extra value stored with the document's growth-simulator settings.
    std::int32_t FvsKeywordStore = 0;
    // The elements of settings level 2 (part of SerializeSettingsBlock).
    void SerializeSettingsLevel2(class CArchive& ar);

    // New, open and save. The int results are 1 for success, 0 for failure.
    int OnNewDocument();
    // Before an interactive save: asks for a dbh precision the document
    // lacks; false when the user left it unset (nothing is to be saved).
    bool DbhPrecisionSettledForSave();
    int LoadTemplateForNewDocument(const std::string& folder, const std::string& fileName);
    int LoadDocumentChecked(const std::string& path, int full);
    int OnOpenDocument(const std::string& path);
    void DeleteContents();
    // Writes the whole document to path (by the one writer, UserFile.h).
    int WriteDocumentToPath(std::string path);
    // The standard document save: store to path atomically; 1 when written.
    int OnSaveDocument(const std::string& path);
    // What became of the last save, for the message that tells why it failed.
    const UserFileResult& LastSaveResult() const { return lastSave_; }
    void OnFileSaveAsTemplate();
    int OnFileSaveAs();
    int OnFileSave();
    // Starts an outside program, opens a companion workbook or a web page by
    // launcher case (document/commands/OutsideProgramLauncher.h). With onlyWhenEnabled
    // 1 a slot starts only when its enabled setting is 1, and the tool slots
    // never; fixed cases ignore it.
    void LaunchOutsideProgram(int launchCase, int onlyWhenEnabled);
    void OnFileSaveVisitedOnly();
    int SaveModified();
    // The template and document folders of the main frame's folder settings.
    static std::string TemplateFolder();
    static std::string DocumentFolder();
    // Lets the user pick plots from a list of every plot: 1 with
    // PlotSelection holding one byte per plot (1 chosen), 0 when cancelled
    // (PlotSelection empty).
    int SelectPlotSubset();
    // The visited-only copy's path: the final extension gets "_VO" before it.
    static std::string VisitedOnlyPath(const std::string& path);

    // Block 5: the record of each species group.
    void SerializeSpeciesGroupRecords(class CArchive& ar);
    // Block 6: species codes with their functions, the name tables, products,
    // pulpwood-plot, grade and segment defaults, ending before the stratum list.
    void SerializeFunctionAndCodeTables(class CArchive& ar);
    // Block 7: the stratum list, the model tables and report settings (below),
    // the stratum records, polygons, descriptor texts and growth-simulator
    // stratum data. A settings-only load ends here with DocumentLoaded 1; the
    // caller stops after it when LoadSettingsOnly (load) or StoreSettingsOnly
    // (store) is 1.
    void SerializeStrataBlock(class CArchive& ar);
    // The model tables, report settings, custom field definitions, alternate
    // measurement, categories, word lists and local models between the stratum
    // list and the stratum records (called by SerializeStrataBlock).
    void SerializeModelTablesAndReportSettings(class CArchive& ar);
    // The two halves of block 7 around the model tables: the stratum list,
    // and everything from the stratum records to the settings-only stop.
    void SerializeStratumList(class CArchive& ar);
    void SerializeStratumRecordsAndTail(class CArchive& ar);

    // Plots with their tree pages (store applies the save filters).
    void SerializePlotsBlock(class CArchive& ar);
    // The custom data scratch file copied after the plots; false after an error.
    bool StoreCustomDataStream(class CArchive& ar);
    bool LoadCustomDataStream(class CArchive& ar);
    // Stratum list repairs. FindOrAddStratum returns the name's index in
    // `names` (an empty name is the Unknown stratum); a missing name is
    // appended with `area` (negative: 1.0); an existing one takes a positive area.
    // -1 when the name is missing and the list already holds kStratumListCapacity
    // names. A caller that looks up many names uses a StratumListIndex.
    static int FindOrAddStratum(std::vector<std::string>& names, const std::string& name,
                                std::vector<double>& areas, double area);
    // The same for a name the caller keeps: an empty one becomes the Unknown
    // word in place, so that it names the stratum it was filed under.
    static int FindOrAddStratum(std::vector<std::string>& names, std::string& name, std::vector<double>& areas,
                                double area);
    void RemoveDuplicateStrata();
    void RemoveUnusedStrata();
    // Fills the thirteen name texts of `group` from a stored group name record.
    void ParseGroupNameRecord(const std::string& record, int group);
    // The current plot's value of custom plot field `field` as text.
    std::string GetCustomPlotValueText(int field) const;
    // The text-file reader's variant of ConvertFieldUnits: a metric program
    // reading metric-entered values converts them to English unrounded.
    void ConvertPlotValueUnits(double* value, int kind, int decimals, int metricDecimals = -1);
    void ConvertPlotFloatUnits(float* value, int kind, int decimals, int metricDecimals = -1);
    // Tree-row values that the tree page records do not hold, kept per page
    // number (one entry per row) from a load to the stores that follow, so
    // that every tree keeps its own. Cleared by each plots-block load.
    struct TreeRowExtras {
        float extraFloat3 = 0.0f;
        std::uint8_t extraByte1 = 0;
        std::uint8_t extraByte2 = 0;
        std::uint8_t extraByte3 = 0;
        ::TreeExtraBytes bytes;
    };
    std::vector<std::vector<TreeRowExtras>> TreeExtrasByPage;
    // The same for the plot values that the plot header records do not hold,
    // indexed by plot.
    struct PlotRecordExtras {
        std::array<std::int16_t, 15> words{};
        std::string text1, text2, text3, text4;
        std::int32_t extraInt = 0;
        std::string altText1, altText3, altText4;
        std::int32_t altExtraInt = 0;
        // The program's maximum of logs the load gave a plot that stored none
        // of its own (0); 0 when the plot stored its own.
        std::int16_t maxLogsForZero = 0;
    };
    std::vector<PlotRecordExtras> PlotExtrasByPlot;
    // The maximum number of logs that plot `plot`, whose header is the
    // current one, keeps on file: MaxLogs, or the stored 0 of a plot that
    // gave none while it still holds the program's maximum its load gave it.
    std::int16_t MaxLogsOnFile(std::uint32_t plot) const;
    // Copies rows 0 .. rows - 1 of the tree-row table into and out of the page's
    // entry; a page without an entry gives the rows the new-row values.
    void KeepTreeRowExtras(std::uint32_t page, std::size_t rows);
    void RestoreTreeRowExtras(std::uint32_t page, std::size_t rows);

    // The largest number of tree records the text writers wrote for one plot
    // (0 at the start of each write); readers of the file size their pages by it.
    std::uint32_t LargestPlotTreeRecordCount = 0;
    // Species position of the last row judged by the tree-data test (65535: unknown code).
    std::uint16_t CurrentSpeciesIndex = 65535;

    // Open Work copies of the user volume stores, closed when not in use: a
    // run takes them over (by move) for the computation object; the editors
    // read and write through them. A file still open is closed with the document.
    UnsharedFile VolumeEquationFile;
    UnsharedFile VolumeRatioEquationFile;
    UnsharedFile VolumeTariffFile;
    UnsharedFile VolumeTableHeaderFile;
    UnsharedFile VolumeTableDataFile;

    // Called at the end of each successful whole-document load; passes the
    // news to the view callbacks when the application installed them.
    void OnDataLoadedHook();
    // Save As Template is disabled while the main frame's settings lock is on.
    static bool IsSaveAsTemplateEnabled();

    // Run selection of the view's combined-run commands: one run over all
    // groups and species as one group, restricted to the groups or to the
    // species of the chosen named selection (GroupRunSelections,
    // SpeciesRunSelections; CombinedRunIndex 0 to 19).
    std::uint8_t CombineGroupsRun = 0;
    std::uint8_t CombineSelectedGroups = 0;
    std::uint8_t CombineSelectedSpecies = 0;
    std::int32_t CombinedRunIndex = 0;

    // Growth projection of a run, set by the run commands before each run
    // (not stored in the file; a reset brings back 10 years each). The run's
    // projection interval is a different thing from the plot header's
    // GrowthInterval byte (the years the plot's radial increments cover)
    // and from the cruise parameter DefaultGrowthInterval.
    std::int32_t GrowthRun = 0;                     // 1: the run projects the inventory
    std::uint16_t GrowthProjectionInterval = 10;    // years the run projects
    std::uint16_t IncrementCoreInterval = 10;       // years the increment cores measure
    std::int32_t GrowBackwards = 0;                 // 1: project into the past
    std::uint8_t StratifiedPassRunning = 0;         // 1 while a stratified tract run compiles its strata
    std::int32_t StratifiedExportLevel = 0;

    // The document's default pulpwood-in-tops options, used by a species
    // group whose option word (GroupWord) does not override them: [0] and
    // [1] trees on a Mesavage or Behre volume function, ungraded and graded;
    // [2] and [3] trees on a standard profile function, ungraded and graded;
    // [4] tops even when the standing pulpwood product is not computed.
    // Their minimum top pulpwood piece length is LengthSetting.
    std::array<std::uint16_t, 5> DefaultPulpwoodInTopsOptions{};

    // Command bodies behind the document's menus (document/commands/DocumentCommandTable.h
    // pairs them with their ids). The dialog-driven ones return IDOK or
    // IDCANCEL as the dialog ended, and 0 when the dialog is not available.
    // Plot commands; plot numbers count from 1, page and record -1 for none.
    // Plot status operations: each asks for a plot number, marks the document
    // modified once it is confirmed and keeps PlotTallies in step. A one-plot
    // cruise refuses them.
    void DeletePlot();
    void UndeletePlot();
    void DeactivatePlot();
    void ActivatePlot();
    // Asks for a plot number and, once confirmed, empties every tree page of
    // the plot (the header and its page list stay).
    void ErasePlotData();
    void CreateNewPlot();
    void EditPlotsInEntryForm(int mode, int plot, int flag, int page, int record);
    void EditSinglePlot(int plot);
    void EditPlotById();
    // The default species code is one of the species codes (an empty one never is).
    bool IsDefaultSpeciesListed() const;
    // 1 while a plot-entry loop of these commands runs; never stored, since a
    // loop does not outlive the command that started it.
    std::int16_t PlotEntryLoopActive = 0;
    // Groups, grades, species and function assignment.
    int EditGroupMerchSpecs();
    int EditGradeParameters();
    int EditSpeciesGroups();
    int AssignSpeciesVolumeFunctions();
    // Cruise parameters; the run check asks it until a dbh precision is set.
    int EditActiveCruiseParameters();
    // Local equations: level 1 the group level, any other the species level.
    int EditLocalStumpToDbhEquations(int mode, int level);
    int EditLocalFormClassEquations(int mode, int level);
    int EditLocalGrowthEquations(int mode, int level);
    int EditLocalHeightEquations(int mode, int level);
    // Tract information: previous 1 shows the previous cruise's, read-only.
    int EditTractInformation(int previous);
    // Growth-simulator (FVS) settings: the document's own, one stratum's
    // (a record per stratum, made from the document's on first edit), and
    // the removal of the records of strata the document no longer has.
    void OnFvsStandInfoEdit();
    void OnFvsByStratumInfoEditor();
    void OnPurgeStratumFvsSettings();
    int EditOutputOptions();
    // "Entry Form Tally Settings": the main window's paper tally switches.
    int EditEntryFormTallySettings();
    int EditStratifyOptions();
    int ManageProfileFunctions();
    // The three database connections: their edit commands (OK marks the
    // document modified; the import one returns 1 on OK, 0 on Cancel) and
    // the connection strings the report writers and imports open.
    void OnDatabaseExportDll();
    void OnDynamicCustomReportDatabaseUpdate();
    int EditImportDatabaseConnection();
    std::string GetReportDatabaseConnectString() const;
    // Empty, after a message, when the import connection is disabled.
    std::string GetImportConnectString() const;
    // The tract dialog's template id, object numbers, runtime-name flag and
    // required fields, and the grade options' report switches, are stored
    // members declared below: DescriptorDataFormat, PlotEntryOption1 and 2,
    // SplitOptions bit 1, RequiredInputFields, OutputOption3 and 4, VolumeWord1 and 2.
    // Product codes and descriptors, grade and product names by group, the
    // copy of one group's specifications or prices to others, and the tree
    // category lists.
    int EditUserProductNamesAndCodes();
    int EditGradeNamesByGroup();
    int EditProductNamesByGroup();
    int DuplicateMerchSpecs();
    int EditTreeCategoryList();
    // "Report Options": the report settings dialog; OK marks the document
    // modified and writes the nine display settings to the profile.
    int EditReportOptions();
    // "Rename and make standard input fields required": the labels are
    // written by the dialog; OK stores the mask and marks the document modified.
    int EditRequiredFields();
    // "Report" (Security): after the lock password, the plot security report.
    int ShowSecurityReport();
    // "Custom Report Design": the custom executive summary designer on copies
    // of the report-level settings; it edits the summary lines in place on OK,
    // after which the settings are stored and the document marked modified.
    int OnCustomReportDesign();

    // ===================== members, in declaration order =====================

    // ---- external database settings and report definition texts ----
    OdbcConnectionSettings ExportDbSettings;        // export-module database (dialog mode 0)
    OdbcConnectionSettings ImportDbSettings;        // standard external-data import (mode 2)
    ReportOdbcConnectionSettings ReportDbSettings;  // dynamic custom report database (mode 1)
    // Text fields 2 to 4 of the custom report definitions (the first is ReportDefinitionLabels).
    std::array<std::string, kReportDefinitionCapacity> ReportDefinitionTextsA;
    std::array<std::string, kReportDefinitionCapacity> ReportDefinitionTextsB;
    std::array<std::string, kReportDefinitionCapacity> ReportDefinitionTextsC;

    // ---- growth simulator, tract polygon and external stand id ----
    FvsGySettings FvsSettings;
    GyMgtRegime GyRegimeTemplate;          // editing template of one regime
    std::vector<GyMgtRegime> GyRegimes;
    FvsGyStratumData FvsStratumTemplate;   // working copy of one stratum's data
    std::vector<FvsGyStratumData> FvsStrata;
    ExtraStandIdRecord ExtraStandId;
    std::vector<PolygonRingOrHoleQV> TractPolygon;  // rings and holes of the tract boundary

    // ---- descriptor table and default log lengths ----
    std::string DescriptorHeader;
    std::array<std::string, 3> DescriptorRows;
    // The tract's unique template id ("GENERIC" when none is given), edited
    // in the tract information and written by the cruise text writers.
    std::string DescriptorDataFormat;
    float DefaultLogLengthFeet = 0.0f;        // 16: quick-grade codes without a length, paper tally
    float DefaultLogLengthDecimetres = 0.0f;  // 50: its metric counterpart

    // ---- current plot times, plot parameters and plot-size records ----
    DocTime BeginTime = 0;
    DocTime EndTime = 0;
    DocTime BeginTimeAlt = 0;
    DocTime EndTimeAlt = 0;
    std::int32_t VisitedOnlySave = 0;  // 1 while Save Only Visited Plots runs
    // Current plot: 0 the cruise's sizes, 1 standard product, 2 dbh-limit,
    // 3 enhanced product plot sizes.
    std::uint8_t NestedSizeCount = 0;
    std::array<std::uint8_t, kNestedSizeCapacity> NestedSizeIsBaf{};
    std::array<double, kNestedSizeCapacity> NestedSizes{};  // acres or basal-area factors
    std::array<std::uint8_t, kNestedSizeCapacity> DefaultNestedSizeIsBaf{};
    std::array<double, kNestedSizeCapacity> DefaultNestedSizes{};
    std::array<float, kNestedSizeCapacity> DefaultNestedSizeLimits{};  // dbh limits, inches
    std::array<float, kNestedSizeCapacity> NestedSizeLimits{};
    PreservedSettingsRecord PreservedSettingsBlock;
    SettingsCopyBlock DocumentSettingsCopy;  // the settings that belong to the document
    SettingsCopyBlock SessionSettingsCopy;   // the settings the user is working with
    // Plot-size switching: 0 off, 1 by dbh limit, 2 enhanced product.
    std::uint8_t DefaultNestedSizeCount = 0;
    std::uint8_t NestedSizeOption = 0;
    std::int16_t PointSizeRule = 0;  // 1 in point and double-point cruises
    StratumPlotSizes DbhLimitPlotSizes;
    StratumPlotSizes EnhancedProductPlotSizes;
    std::vector<StratumPlotSizes> StratumPlotSizeList;
    std::vector<StratumPlotSizes> WaypointPlotSizeList;
    // The "Unknown" stratum every new document holds, as the last reset made
    // it: its area, its plot-size record and the measurement system (-1:
    // never made) they were made in.
    struct FreshStratum {
        std::int32_t measurementSystem = -1;
        double area = 0.0;
        StratumPlotSizes plotSizes;
    };
    FreshStratum NewDocumentUnknownStratum;
    std::array<std::array<float, kExpandedSiteIndexCoefficientCount>, kExpandedSiteIndexFunctionCount>
        SiteIndexFunctionCoefficients{};
    std::array<std::string, kExpandedSiteIndexFunctionCount> ExpandedSiteIndexFunctionNames;
    std::array<std::int16_t, kExpandedSiteIndexFunctionCount> SiteIndexFunctionCodes1{};
    std::array<std::int16_t, kExpandedSiteIndexFunctionCount> SiteIndexFunctionCodes2{};
    std::array<std::string, kGroupingNameCapacity> GroupingNamesA;
    std::array<std::string, kGroupingNameCapacity> GroupingNamesB;
    std::array<std::string, kGroupingNameCapacity> GroupingNamesC;
    std::array<std::string, kGroupingNameCapacity> GroupingNamesD;
    std::array<std::string, kGroupingNameCapacity> GroupingNamesE;
    std::string AllGroupsText;
    std::array<std::int16_t, kGroupCapacity> GroupingOfGroupA{};
    std::array<std::int16_t, kGroupCapacity> GroupingOfGroupB{};
    std::array<std::int16_t, kGroupCapacity> GroupingOfGroupC{};
    std::array<std::int16_t, kGroupCapacity> GroupingOfGroupD{};
    std::array<std::int16_t, kGroupCapacity> GroupingOfGroupE{};
    std::array<std::int16_t, 5> ComputeOptionWords{};
    std::vector<std::string> PlotSizeNames;
    std::string PlotSizeListName;
    std::vector<StratumPlotSizes> PlotSizeListCopy;
    StratumPlotSizes ImportPlotSizes;
    StratumPlotSizes PlotSizesCopy2;
    std::string CustomDataString;          // current plot
    std::int32_t PlotFrequency = 0;        // current plot
    std::int32_t CustomDataWritePos = 0;   // end of the custom data stream
    std::uint8_t DefaultSetCountToOne = 0;
    std::uint8_t SetCountToOneIfDbhGTZero = 0;  // current plot
    UnsharedFile CustomDataFile;                  // custom data scratch file
    UnsharedFile CustomDataFile2;                 // second handle on the same file
    std::uint8_t DefaultHeightsAreAboveStump = 0;
    // Mask of the tract fields that must be filled: bit 0 name, 1 cruiser,
    // 2 location, 3 owner, 4 other information.
    std::int32_t RequiredInputFields = 0;
    std::array<std::string, 5> PlotFieldLabels;
    std::array<std::string, 5> TractFieldLabels;

    // ---- current plot values, identifier case rules and computation options ----
    std::int16_t TimeOnPlot = 0;
    std::int16_t TimeOnPlotAlt = 0;
    std::uint8_t GpsVisitType = 0;     // bit 7 not visited, bit 6 deactivated
    std::uint8_t GpsVisitTypeAlt = 0;
    std::int16_t PlotIdCase = 0;       // 0 as entered, 1 upper case, 2 lower case
    std::int16_t StratumIdCase = 0;
    float LogLengthClassWidth = 0.0f;  // feet
    std::uint8_t ReportHalfLogLengths = 0;
    std::uint8_t PrintLogDistributionTable = 0;
    std::int32_t NewPlotClearsIdentity = 0;
    std::int16_t RedirectShortSawlogToPulpwood = 0;
    std::int16_t PrintHeightRegressionCoefficients = 0;
    std::int16_t ScribnerApproximation = 0;  // 0 Bruce 1925, 1 Grosenbaugh 1952
    std::int16_t CubicVolumeRule = 0;        // 0 Smalian ... 5 frustum of a neiloid
    std::int16_t BoardFootRule = 0;          // 0 Doyle, 1 International 1/4, 2 Scribner
    float CubicBoltLength = 0.0f;            // feet

    // ---- first per-group tables and settings ----
    std::array<std::uint16_t, kGroupCapacity> GroupVolumeFlags{};
    std::array<float, kGroupCapacity> GroupLengthLimits1{};
    std::array<float, kGroupCapacity> GroupLengthLimits2{};
    std::array<float, kGroupCapacity> GroupLengthLimits3{};
    std::array<float, kGroupCapacity> GroupLengthLimits4{};
    std::array<float, kGroupCapacity> GroupFloats1{};
    std::array<float, kGroupCapacity> GroupFloats2{};
    std::array<float, kGroupCapacity> GroupFloats3{};
    std::array<float, kGroupCapacity> GroupFloats4{};
    std::array<std::uint8_t, kGroupCapacity> GroupBytes1{};
    std::array<std::uint8_t, kGroupCapacity> GroupBytes2{};
    std::array<std::uint8_t, kGroupCapacity> GroupBytes3{};
    std::array<std::uint8_t, kGroupCapacity> GroupBytes4{};
    std::array<std::uint8_t, kGroupCapacity> GroupMissingHeightProcedure{};
    std::uint8_t MissingHeightProcedure = 0;  // 0 estimate, 1 regressions or custom module
    std::array<std::uint8_t, kGroupCapacity> GroupMerchHeightAdjustment{};
    std::uint8_t MerchHeightAdjustment = 0;   // 0 reduce, 1 do not adjust
    std::array<float, kGroupCapacity> GroupLength{};
    float LengthSetting = 0.0f;
    std::int32_t RunSetting = 0;
    std::uint16_t SawlogTrimDisposition = 0;
    std::int16_t NoMarginalTotalAdjustment = 0;
    // The defect table manager's options, saved before the local model table:
    // bit 0 apply the tree defect allocation, bit 1 a straight percentage.
    // BySpeciesGroupList is the default defect table, GroupWordLists the
    // 200 group tables (empty: none).
    std::uint16_t DefectOptions = 0;
    std::uint8_t FormClassOption = 0;          // current plot
    std::uint8_t UseHmForHtIfAgeNotZero = 0;   // current plot
    std::uint8_t GrowthInterval = 0;           // current plot, years
    std::uint8_t PlotSpecialConvention = 0;    // current plot
    std::uint16_t DbhMeasurementPrecision = 0; // current plot
    std::int16_t LogsToFeetFactor = 0;         // current plot
    std::int16_t MaxLogs = 0;                  // current plot
    std::uint16_t SouthernDoyle = 0;
    std::int16_t PlotDefaultProduct = 0;       // current plot
    std::string PlotDefaultSpecies;            // current plot
    std::string TemplatePath;
    std::int32_t SourceUnitSystem = 0;         // system of the values being loaded: 1 metric
    std::int32_t ConvertingUnits = 0;          // 1 while a load converts units
    std::int32_t SuppressEnglishVolumeUnits = 0;
    std::int32_t CountryCode = 0;              // the program-wide value is ::CountryCode
    std::int16_t OddDbhClassMidpoints = 0;
    std::vector<std::uint16_t> BySpeciesGroupList;
    std::array<std::vector<std::uint16_t>, kGroupCapacity> GroupWordLists;
    std::array<std::uint8_t, kGroupCapacity> CsOrTieSubCode{};
    std::array<std::uint8_t, kGroupCapacity> PeelerSubCode{};
    std::array<std::uint8_t, kGroupCapacity> SawlogSubCode{};
    std::array<std::uint8_t, kGroupCapacity> PulpwoodHeightUsable{};
    std::array<std::uint8_t, kGroupCapacity> SawlogHeightUsable{};
    std::int16_t ReportWord = 0;
    std::uint8_t OddDbhClassLowerBound = 0;
    std::uint8_t EvenDbhClassLowerBound = 0;
    std::array<std::int16_t, kGroupCapacity> GroupWord{};
    std::int32_t ExportTimeStamp = 0;
    std::array<float, kGroupCapacity> GroupLengths1{};
    std::array<float, kGroupCapacity> GroupLengths2{};
    std::array<float, kGroupCapacity> GroupLengths3{};
    std::array<float, kGroupCapacity> GroupLengths4{};
    std::array<std::uint8_t, kGroupCapacity> GroupByte{};

    // ---- alternate measurement, current plot, report options and state ----
    std::int16_t AlternateMeasurement = 0;    // >0 alternate plot data present; <-1 or >1 audit
    std::int16_t SkipAlternatePlotBlock = 0;  // while set, plot reads skip the alternate block
    std::uint16_t LogsToFeetEnabled = 0;
    std::string AuditorName;
    std::string AltTractText1;
    std::int32_t AltTractInt = 0;
    std::string AltTractText2;
    double TractAreaAlt = 0.0;
    std::string CruiseDateAlt;
    std::string CruisersAlt;
    std::string AltTractExtraText1;
    std::string OtherTractInfoAlt;
    std::string TractLocationAlt;
    std::string TractIdAlt;
    std::string TractOwnersAlt;
    std::string AltTractExtraText2;
    std::string AltTractExtraText3;
    std::string StringOid1;
    std::string StringOid2;
    // The tract's two integer object ids for updating outside databases
    // (the tract dialog's "Integer OID_1" and second integer field).
    std::int32_t PlotEntryOption1 = 0;
    std::int32_t PlotEntryOption2 = 0;
    // Bit 0: a split document takes the stratum name as its tract name;
    // bit 1: the first OID text is replaced by the tract name at run time.
    std::uint16_t SplitOptions = 0;
    std::string AltExtraText1;
    std::string PlotIdAlt;
    std::string CruiserIdAlt;
    std::string AltExtraText2;
    double LatitudeAlt = 0.0;
    double LongitudeAlt = 0.0;
    double LocationValueAlt = 0.0;  // elevation, feet
    std::string AltExtraText3;
    std::int32_t AltExtraInt = 0;
    std::string StratumIdAlt;
    std::string AltExtraText4;
    std::array<std::string, kCustomTractFieldCapacity> CustomTractTextsAlt;
    std::array<double, kCustomTractFieldCapacity> CustomTractValuesAlt{};
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractBytesAlt{};
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotTextsAlt;
    std::array<double, kCustomPlotFieldCapacity> CustomPlotValuesAlt{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotBytesAlt{};
    std::string BatchJobText1;
    std::string BatchJobText2;
    std::string BatchJobText3;
    std::int16_t BatchJobNumber = 0;
    std::string BatchJobText4;
    std::int16_t BatchJobWord = 0;
    std::int32_t SuppressMessages = 0;  // non-zero while a batch import or export runs
    // The batch export's volume-export word: the compilation that writes the
    // Volumes rows reads it; the export keeps it 0 around every compilation.
    std::int32_t VolumeExportWord = 0;
    std::string BatchJobText5;
    std::uint8_t HeightsAreAboveStump = 0;  // current plot
    std::int16_t PwPlotKind = 0;            // current plot: 0 plot, 1 point, 2 the main plot
    double PwPlotSize = 0.0;
    std::int16_t SubmerchPlotKind = 0;
    double SubmerchPlotSize = 0.0;
    float ReproPlotSize = 0.0f;
    std::int32_t PlotStatus = 0;            // 1 kept, else deleted
    std::uint16_t PlotKind = 0;             // 0 plot, 1 point; double point: 2 volume point
    std::uint16_t PlotDisplayGrid = 0;
    double PlotSize = 0.0;                  // acres or basal-area factor
    double Latitude = 0.0;
    double Longitude = 0.0;
    double LocationValue = 0.0;             // elevation, feet
    std::array<std::string, kTreeCategoryCapacity> TreeCategoryANames;
    std::array<std::string, kTreeCategoryCapacity> TreeCategoryBNames;
    std::int32_t DocumentLoaded = 0;
    ExportInitBlock ExportInit{};
    PluginCruiseParams PluginParams{};
    ExportReportLevelBlock ExportReportLevel{};
    std::array<std::int32_t, 8> PlotTallies{};
    std::uint8_t DbhClassWidthIndex = 0;
    float CompositeTableMaxDbh = 0.0f;
    float CompositeTableMinDbh = 0.0f;
    std::uint8_t PrintCompositeStandTables = 0;
    std::uint8_t PrintCullTreeStandTables = 0;
    std::uint8_t PrintTreeLengthsByProduct = 0;
    std::string StratumId;   // current plot
    std::string PlotId;      // current plot
    std::string CruiserId;   // current plot
    std::string AuxiliaryId; // current plot: the field program's auxiliary ID (not stored)
    std::string PlotExtraText4;
    std::int16_t VolumeByteLow = 0;
    std::int16_t VolumeByteHigh = 0;
    std::int16_t VolumeSwitchA = 0;
    std::int16_t VolumeSwitchB = 0;
    std::int16_t VolumeSwitch = 0;
    std::uint16_t PrintReproductionReport = 0;
    std::uint16_t PrintSubmerchReport = 0;
    std::uint16_t PrintSiteIndexReport = 0;
    std::uint16_t CruiseType = 0;  // 0 plot, 1 point, 2 double point, 3 stump cruise
    std::uint16_t PrintUnitAreaGradeReport = 0;
    std::uint16_t PrintTotalTractGradeReport = 0;
    // The grade options' further switches: 3 keeps separate log grade
    // prices by tree product (1 only), 4 prints the grade reports by tree
    // product, VolumeWord1 by product and dbh class, VolumeWord2 by dbh class.
    std::int16_t OutputOption3 = 0;
    std::int16_t OutputOption4 = 0;
    std::int16_t VolumeWord1 = 0;
    std::int16_t VolumeWord2 = 0;
    std::FILE* OutputFile = nullptr;  // streams of the import and export steps
    // Which run file the output view shows: the report through View Output,
    // the error file after a run with errors; ClearOutputView empties the
    // view at its next draw (a new document); SelfDragActive is 1 while the
    // view's own drag runs.
    std::int32_t OutputShown = 0;
    std::int32_t ErrorsShown = 0;
    std::int32_t ClearOutputView = 0;
    std::int32_t SelfDragActive = 0;
    std::FILE* InputFile = nullptr;
    std::string RunText;

    // ---- species codes, groups, products, reports and species-code tables ----
    std::array<std::string, kSpeciesCodeCapacity> SpeciesLongNames;
    std::array<std::string, kSpeciesCodeCapacity> SpeciesCodes;
    std::array<std::string, kSpeciesCodeCapacity> SpeciesTexts;
    std::array<std::string, kGroupTextCapacity> GroupNames;
    std::array<std::string, kGroupTextCapacity> GroupTexts1;  // the group's name of product 1 (empty: default)
    std::array<std::string, kGroupTextCapacity> GroupTexts2;  // the group's name of product 2 (empty: default)
    std::array<std::string, kGroupTextCapacity> GroupTexts3;  // the group's name of product 3 (empty: default)
    std::array<std::string, kGroupTextCapacity> GroupTexts4;  // the group's name of product 4 (empty: default)
    std::array<std::string, kGroupTextCapacity> GroupTexts5;  // product codes, TAB-separated: field p, product p
    std::array<std::string, kGroupTextCapacity> GroupTexts7;  // grade codes, TAB-separated (stored before text 6)
    std::array<std::string, kGroupTextCapacity> GroupTexts6;  // grade names, TAB-separated (empty: the default)
    std::array<std::string, kGroupTextCapacity> GroupTexts8;  // grade kinds, a character a grade: '0' saw wood
    double DoubleSamplingVolumePointCost = 0.0;
    double DoubleSamplingCountPointCost = 0.0;
    std::uint16_t DbhPrecision = 0;  // 1000 + choice; 999 or less: none chosen
    std::uint8_t UseDefaultTemplate = 0;
    std::array<std::string, kNamedRunCapacity> GroupRunNames;
    std::array<std::string, kNamedRunCapacity> SpeciesRunNames;
    std::array<std::vector<std::uint32_t>, kNamedRunCapacity> GroupRunSelections;
    std::array<std::vector<std::uint32_t>, kNamedRunCapacity> SpeciesRunSelections;
    std::int32_t LoadFailed = 0;  // 0 offer a template, 999 reset silently, 1 keep contents
    std::array<std::string, kProductCapacity> ProductNames;
    std::array<std::string, kProductCapacity> ProductCodes;
    std::FILE* PlotHeaderFile = nullptr;  // "plot_rec.tmp"
    std::FILE* AuxFile = nullptr;         // "aux_rec.tmp"
    std::uint16_t PlotRecordSize = 0;
    std::uint16_t PlotRecordConstant = 0;  // 243, set with the record sizes
    std::int32_t CurrentPlot = 0;
    std::string Cruisers;
    std::FILE* TextFile = nullptr;        // output file of the text writers
    std::string DocumentSignature;
    std::array<std::vector<std::string>, kSplitListCount> SplitValueLists;
    std::array<std::vector<std::uint32_t>, kSplitListCount> SplitCountLists;
    std::int32_t SaveFilter = 0;  // 0 none, 1 split value, 2 plot subset, 3 audit subset
    std::int32_t SplitCustomField = 0;
    std::vector<std::uint8_t> PlotSelection;   // one byte per plot, non-zero: keep
    std::vector<std::uint8_t> PlotSelection2;
    std::int32_t MeasurementOption = 0;
    std::array<std::int32_t, 3> TreeFieldDesignerOptions{};
    std::int32_t ScratchFilesOpen = 0;
    std::int32_t EntryState = 0;
    std::int32_t LoadSettingsOnly = 0;
    std::int32_t StoreSettingsOnly = 0;
    std::FILE* TreePageFile = nullptr;    // "plot_dat.tmp"
    std::FILE* StratumFile = nullptr;     // "stratum_rec.tmp"
    std::uint16_t StratumRecordSize = 0;
    std::int32_t TreePageSize = 0;
    std::uint32_t NextPageNumber = 0;
    std::array<std::uint32_t, kPageListCapacity> PageList{};  // page per slot, or 0xFFFFFFFF
    std::uint16_t CurrentPageSlot = 0;
    std::int16_t PageSlotMark = 0;
    std::int16_t CruiseOptionWord = 0;
    std::int16_t OptionFlagA = 0;
    std::array<std::string, 4> OptionTitles;
    double TractArea = 0.0;  // acres
    std::string CruiseDate;
    std::string OtherTractInfo;
    std::string TractLocation;
    std::string TractId;
    std::string TractOwners;
    std::uint16_t ConfidencePercent = 0;
    std::uint16_t GroupCapacity = 0;
    std::uint16_t SpeciesCodeCapacity = 0;
    std::uint16_t PageListCapacity = 0;
    std::uint16_t PagesPerPlot = 0;
    std::uint16_t RowsPerPage = 0;
    std::uint16_t FunctionCapacity = 0;
    std::uint16_t SiteIndexFunctionCapacity = 0;
    std::uint16_t TreeProductCodeCount = 0;
    std::uint16_t ProductCapacity = 0;
    std::uint16_t ReportDefinitionCapacity = 0;
    std::array<std::uint16_t, 2> CustomReportListCounts{};
    std::uint16_t EntryFormLayout = 0;
    std::uint16_t OnePlotFormLayout = 0;
    std::int32_t DoValueAppraisal = 0;
    std::int32_t RecordTypesInUse = 0;
    std::uint16_t NumberOfPoints = 0;
    std::uint16_t ReproPlotCount = 0;
    std::int16_t SubmerchPlotCount = 0;
    float SiteIndexB = 0.0f;
    float SiteIndexC = 0.0f;
    float SiteIndexD = 0.0f;
    std::array<float, kExpandedSiteIndexCoefficientCount> ExpandedSiteIndexCoefficients{};
    float ExpandedSiteIndexCoefficient6 = 0.0f;
    std::int32_t UseExpandedSiteIndex = 0;
    std::int16_t ExpandedSiteIndexForm = 0;
    std::string SiteIndexSpecies;
    std::uint16_t SiteIndexOption = 0;
    std::uint16_t SiteIndexAge = 0;
    std::uint16_t SiteIndexFunction = 0;
    std::uint8_t FormClassIsInsideBark = 0;
    std::array<std::string, kSiteIndexFunctionCapacity> SiteIndexFunctionNames;
    std::array<std::string, kFunctionCapacity> FunctionNames;
    std::array<std::string, kProductCapacity> ProductNamesSpaced;
    std::array<std::string, kProductCapacity> ProductSizeClassNames;
    std::array<std::string, kProductCapacity> ProductSizeClassCodes;
    std::uint8_t CustomReportOption1 = 0;
    std::uint8_t CustomReportOption2 = 0;
    std::uint8_t CustomReportOption3 = 0;
    std::uint8_t CustomReportOption4 = 0;
    std::uint8_t CustomReportOption5 = 0;
    std::int16_t CustomReportsWord = 0;
    std::int16_t CustomReportsOn = 0;
    std::array<std::string, kCustomReportListCapacity> CustomReportListA;
    std::array<std::string, kCustomReportListCapacity> CustomReportListB;
    std::array<std::string, kReportDefinitionCapacity> ReportDefinitionNames;
    std::array<std::string, kReportDefinitionCapacity> ReportDefinitionLabels;
    std::array<std::int16_t, kReportDefinitionCapacity> ReportDefinitionKinds{};
    std::array<std::uint8_t, kReportDefinitionCapacity> ReportDefinitionBytes1{};
    std::array<std::uint8_t, kReportDefinitionCapacity> ReportDefinitionBytes2{};
    std::array<std::uint8_t, kReportDefinitionCapacity> ReportDefinitionBytes3{};
    std::array<std::int16_t, kReportDefinitionCapacity> ReportDefinitionWords{};
    std::array<float, kLocalModelEntries> LocalModelValues{};
    std::array<float, kSpeciesCodeCapacity> SpeciesVolumeParam1{};
    std::array<float, kSpeciesCodeCapacity> SpeciesVolumeParam2{};
    std::array<float, kSpeciesCodeCapacity> SpeciesVolumeParam3{};
    std::array<std::array<std::uint8_t, kLocalModelEntries>, kLocalModelTypeCount> LocalModelTypes{};
    std::array<std::array<double, kLocalModelEntries>, kLocalModelCoefficientCount>
        LocalModelCoefficients{};
    // 0-247 built-in, 248-999 plug-in, 1000-1999 user profile equations.
    std::array<std::uint16_t, kSpeciesCodeCapacity> SpeciesFunction{};
    std::array<std::int16_t, kSpeciesCodeCapacity> SpeciesVolumeFunctions{};  // -1: none
    std::array<std::int16_t, kSpeciesCodeCapacity> SpeciesExtraCodes{};
    std::array<std::int16_t, kTreeRowCapacity> TreeAge{};
    std::array<std::uint16_t, kSpeciesCodeCapacity> SpeciesGroup{};

    // ---- strata and new-plot defaults ----
    std::uint32_t PlotCount = 0;
    std::vector<std::string> StratumNames;
    std::vector<double> StratumAreas;      // parallel to StratumNames
    std::vector<double> StratumValueList;
    std::uint16_t RemoveStrataListOnNew = 0;
    std::uint16_t StratumRecordCount = 0;
    std::int16_t StratumStatus = 0;        // current stratum record
    double StratumAcres = 0.0;
    double StratumAcresAlt = 0.0;
    std::string DefaultSpecies;
    std::uint16_t DefaultTreeCount = 0;
    std::uint16_t DefaultProduct = 0;
    std::uint16_t DefaultPwPlotKind = 0;   // 0 plot, 1 point
    double DefaultPwPlotSize = 0.0;
    double DefaultSubmerchPlotSize = 0.0;
    double DefaultPlotSize = 0.0;
    float DefaultReproPlotSize = 0.0f;
    std::int32_t UseSeparatePwPlot = 0;
    std::int32_t UseTotalBaForDoubleSampling = 0;
    std::uint16_t DefaultSubmerchPlotKind = 0;
    std::int16_t DefaultReproSizeIsBaf = 0;
    std::int16_t ReproSizeIsBaf = 0;       // current plot
    std::int16_t PagesInUse = 0;           // current plot
    std::int32_t SplitPlotCount = 0;
    std::string SplitValue;
    std::int32_t SplitKind = 0;     // 0 stratum, cruiser or auditor; 1 plot id; 2 custom plot field
    std::int32_t SplitByPerson = 0; // with kind 0: 0 stratum, 1 cruiser, 2 auditor
    std::int32_t SplitAreaRule = 0;
    double SplitFraction = 0.0;

    // ---- tree rows of the current page ----
    std::array<std::int16_t, kTreeRowCapacity> TreeCount{};
    std::array<float, kTreeRowCapacity> TreeMerchHeight{};
    std::array<float, kTreeRowCapacity> TreeHeight{};
    std::array<float, kTreeRowCapacity> TreeSawHeight{};   // stump cruise: stump height
    std::array<float, kTreeRowCapacity> TreePulpHeight{};  // stump cruise: stump diameter
    std::array<float, kTreeRowCapacity> TreeFormClass{};
    std::array<float, kTreeRowCapacity> TreeExtraDiameter{};
    std::array<float, kTreeRowCapacity> TreeExtraFloat3{};
    std::array<std::int32_t, kTreeRowCapacity> TreeRp{};
    std::array<std::int32_t, kTreeRowCapacity> TreeOp{};
    std::array<float, kTreeRowCapacity> TreeDbh{};
    std::array<float, kTreeRowCapacity> TreeRadialGrowth{};
    std::array<float, kTreeRowCapacity> TreeBarkThickness{};
    std::array<float, kTreeRowCapacity> TreeTm{};
    std::array<std::uint16_t, kTreeRowCapacity> TreeProduct{};
    std::array<std::string, kTreeRowCapacity> TreeSpecies;
    std::array<std::string, kTreeRowCapacity> TreeSegments;  // packed segment strings
    std::array<std::uint8_t, kTreeRowCapacity> TreeDefect{};
    std::array<std::uint8_t, kTreeRowCapacity> TreeCategoryA{};

    // ---- second per-group tables: prices, merchandising specifications, grades ----
    std::int16_t DefaultSegmentGrade = 0;
    std::int16_t DefaultSegmentByte = 0;
    float DefaultSegmentDiameter = 0.0f;
    std::int16_t DefaultSegmentFormat = 0;
    float DefaultSegmentLength = 0.0f;
    std::array<std::string, kPriceUnitNameCount> PriceUnitNamesA;
    std::array<std::string, kPriceUnitNameCount> PriceUnitNames;
    std::array<float, kGroupCapacity> GroupTenths1{};
    std::array<float, kGroupCapacity> GroupTenths2{};
    std::array<float, kGroupCapacity> GroupTenths3{};
    std::array<float, kGroupCapacity> GroupTenths4{};
    std::array<float, kGroupCapacity> GroupSmallValues1{};  // root percent of biomass, sawlog
    std::array<float, kGroupCapacity> GroupSmallValues2{};  // root percent of biomass, peeler
    std::array<float, kGroupCapacity> GroupSmallValues3{};  // root percent of biomass, chip-and-saw
    std::array<float, kGroupCapacity> GroupSmallValues4{};  // root percent of biomass, pulpwood
    std::array<float, kGroupCapacity> GroupSmallValues5{};  // stump percent of biomass, sawlog
    std::array<float, kGroupCapacity> GroupSmallValues6{};  // stump percent of biomass, peeler
    std::array<float, kGroupCapacity> GroupSmallValues7{};  // stump percent of biomass, chip-and-saw
    std::array<float, kGroupCapacity> GroupSmallValues8{};  // stump percent of biomass, pulpwood
    std::array<float, kGroupCapacity> GroupSmallValues9{};  // branch percent of biomass, sawlog
    std::array<float, kGroupCapacity> GroupSmallValues10{};  // branch percent of biomass, peeler
    std::array<float, kGroupCapacity> GroupSmallValues11{};  // branch percent of biomass, chip-and-saw
    std::array<float, kGroupCapacity> GroupSmallValues12{};  // branch percent of biomass, pulpwood
    std::array<float, kGroupCapacity> GroupValues1{};
    std::array<float, kGroupCapacity> GroupValues2{};
    std::array<float, kGroupCapacity> GroupValues3{};
    std::array<float, kGroupCapacity> GroupValues4{};
    std::array<float, kGroupCapacity> GroupValues5{};
    std::array<float, kGroupCapacity> GroupValues6{};
    std::array<float, kGroupCapacity> GroupValues7{};
    std::array<float, kGroupCapacity> GroupValues8{};
    std::array<std::int16_t, kGroupCapacity> GroupCodes1{};  // biomass system code (low byte), sawlog
    std::array<std::int16_t, kGroupCapacity> GroupCodes2{};  // biomass system code (low byte), peeler
    std::array<std::int16_t, kGroupCapacity> GroupCodes3{};  // biomass system code (low byte), chip-and-saw
    std::array<std::int16_t, kGroupCapacity> GroupCodes4{};  // biomass system code (low byte), pulpwood
    std::array<std::int16_t, kGroupCapacity> GroupCodes5{};  // carbon setting kept with the group; nothing reads it
    std::array<std::int16_t, kGroupCapacity> GroupCodes6{};  // carbon setting kept with the group; nothing reads it
    std::array<std::int16_t, kGroupCapacity> GroupCodes7{};  // carbon weight inside bark: bit 0 sawlog..3 pulpwood
    std::array<float, kGroupCapacity> SawlogPrice{};
    std::array<float, kGroupCapacity> PeelerPrice{};
    std::array<float, kGroupCapacity> CsOrTiePrice{};
    std::array<float, kGroupCapacity> PulpwoodPrice{};
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductPrices2{};
    std::array<std::int16_t, kGroupCapacity> SawlogPriceUnit{};
    std::array<std::int16_t, kGroupCapacity> PeelerPriceUnit{};
    std::array<std::int16_t, kGroupCapacity> CsOrTiePriceUnit{};
    std::array<std::int16_t, kGroupCapacity> PulpwoodPriceUnit{};
    std::array<std::array<std::int16_t, kGroupCapacity>, kMerchProductCount> ProductPriceUnits2{};
    std::array<std::int32_t, kGroupCapacity> CalculatePulpwood{};
    std::array<std::int32_t, kGroupCapacity> CalculateCsOrTie{};
    std::array<std::int32_t, kGroupCapacity> CalculatePeeler{};
    std::array<std::int32_t, kGroupCapacity> CalculateSawlog{};
    std::array<std::array<std::int32_t, kGroupCapacity>, kMerchProductCount> ProductIntegers1{};
    std::array<std::array<std::int32_t, kGroupCapacity>, kMerchProductCount> ProductIntegers2{};
    std::array<float, kGroupCapacity> SawlogThresholdDbh{};
    std::array<float, kGroupCapacity> SawlogMinTopDiameter{};
    std::array<float, kGroupCapacity> SawlogMaxEndDiameter{};
    std::array<float, kGroupCapacity> SawlogLogLength{};
    std::array<float, kGroupCapacity> PeelerThresholdDbh{};
    std::array<float, kGroupCapacity> PeelerMinTopDiameter{};
    std::array<float, kGroupCapacity> PeelerMaxEndDiameter{};
    std::array<float, kGroupCapacity> PeelerLogLength{};
    std::array<float, kGroupCapacity> CsOrTieThresholdDbh{};
    std::array<float, kGroupCapacity> CsOrTieMinTopDiameter{};
    std::array<float, kGroupCapacity> CsOrTieMaxEndDiameter{};
    std::array<float, kGroupCapacity> CsOrTieLogLength{};
    std::array<float, kGroupCapacity> PulpwoodThresholdDbh{};
    std::array<float, kGroupCapacity> PulpwoodMinTopDiameter{};
    std::array<float, kGroupCapacity> PulpwoodMaxEndDiameter{};
    std::array<float, kGroupCapacity> PulpwoodBoltLength{};
    std::array<float, kGroupCapacity> WeightPerCubicUnit{};  // lb per cubic foot
    std::array<float, kGroupCapacity> WeightPerCord{};       // lb
    std::array<float, kGroupCapacity> StumpHeight{};         // feet
    std::array<float, kGroupCapacity> GroupDiameters3{};
    std::array<float, kGroupCapacity> GroupDiameters4{};
    std::array<float, kGroupCapacity> GroupDiameters5{};
    std::array<float, kGroupCapacity> GroupDiameters1{};
    std::array<float, kGroupCapacity> GroupDiameters2{};
    // Per product: pulpwood, chip-n-saw, peeler, sawlog.
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductTopLimits{};
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductWeightPerCord{};
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductWeightPerCubicUnit{};
    std::array<float, kGroupCapacity> HeightRecordTopDiameter{};
    std::array<float, kGroupCapacity> GroupGirardFormClass{};
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductGirardFormClass{};
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductHeightRecordTopDiameter{};
    std::array<std::array<std::uint8_t, kGroupCapacity>, kPriceTableRows> PriceTableAUnits{};
    std::array<std::array<float, kGroupCapacity>, kPriceTableRows> PriceTableA{};
    std::array<std::array<std::uint8_t, kGroupCapacity>, kPriceTableRows> PriceTableBUnits{};
    std::array<std::array<float, kGroupCapacity>, kPriceTableRows> PriceTableB{};
    std::array<std::array<float, kGroupCapacity>, kMerchProductCount> ProductStumpHeight{};
    std::array<std::string, kGradeCapacity> GradeTexts1;
    std::array<std::string, kGradeCapacity> GradeTexts2;
    std::array<std::string, kGradeCapacity> GradeTexts3;
    std::array<std::string, kGradeCapacity> GradeTexts4;
    std::array<std::string, kGradeCapacity> GradeTexts5;
    std::array<std::string, kGradeCapacity> GradeTexts6;

    // ---- model slots, further tree rows and document values ----
    std::array<std::array<ModelSlot, kModelSlotsPerEntry>, kSpeciesCodeCapacity> SpeciesModels{};
    std::array<std::array<ModelSlot, kModelSlotsPerEntry>, kGroupCapacity> GroupModels{};
    std::array<std::uint8_t, kTreeRowCapacity> TreeExtraByte1{};
    std::array<std::uint8_t, kTreeRowCapacity> TreeExtraByte2{};
    std::array<std::uint8_t, kTreeRowCapacity> TreeExtraByte3{};
    // Optional byte block of each tree row (the member shares its type's name).
    std::array<::TreeExtraBytes, kTreeRowCapacity> TreeExtraBytes;
    std::array<float, kTreeRowCapacity> TreeExtraFloat1{};
    std::array<float, kTreeRowCapacity> TreeExtraFloat2{};
    std::int32_t DocumentExtraInt2 = 0;
    std::int32_t DocumentExtraInt1 = 0;
    std::array<std::int16_t, 15> PlotExtraWords{};  // current plot
    std::string PlotExtraText1;                     // current plot
    float VolumePointCost = 0.0f;
    float CountPointCost = 0.0f;
    std::uint8_t DocumentByte = 0;        // measurement system at the reset
    std::uint8_t SpecialConvention = 0;   // the numbered special convention
    std::array<std::uint8_t, kTreeRowCapacity> TreePo{};
    std::array<std::uint8_t, kTreeRowCapacity> TreeRecordType{};  // 4 bits
    std::array<std::uint8_t, kTreeRowCapacity> TreeCategoryB{};
    std::int16_t CustomTractFieldsDefined = 0;
    std::int16_t CustomPlotFieldsDefined = 0;
    std::int16_t CustomTreeFieldsDefined = 0;
    std::int16_t CustomStratumFieldsDefined = 0;
    // Word of volumes not to print: bits 6, 10-13 and 17 when English volume
    // units are suppressed.
    std::uint32_t SuppressionWord = 0;
    // The three tables of definition-state texts shown by the report settings.
    std::array<std::array<std::string, 20>, 3> DefinitionStateTexts{};

    // ---- custom tree values and exchange map ----
    // One table per custom tree field, one entry per tree row.
    std::array<std::array<double, kTreeRowCapacity>, kCustomTreeFieldCapacity> CustomTreeValues{};
    std::array<std::array<std::string, kTreeRowCapacity>, kCustomTreeFieldCapacity> CustomTreeTexts;
    std::array<std::array<std::uint8_t, kTreeRowCapacity>, kCustomTreeFieldCapacity> CustomTreeBytes1{};
    std::array<std::array<std::uint8_t, kTreeRowCapacity>, kCustomTreeFieldCapacity> CustomTreeBytes2{};
    // The standard column settings of the tree grid and the stump grid
    // (document/model/StandardColumns.h): per column slot the names (desktop name,
    // a tab, hand-held name), four values of each set (standard in rows 0-3,
    // stump in rows 4-7: minimum, cell maximum, default, maximum) and five
    // bytes (standard in rows 0-4, stump in rows 5-9: flags, decimals, width,
    // read only, kind).
    std::array<std::string, kExchangeMapEntries> StandardColumnNames;
    std::array<std::string, kExchangeMapEntries> StumpColumnNames;
    std::array<std::array<double, kExchangeMapEntries>, kExchangeMapValueCount> ColumnSettingValues{};
    std::uint8_t ExchangeMapByte1 = 0;
    std::uint8_t ExchangeMapByte2 = 0;
    std::array<std::array<std::uint8_t, kExchangeMapEntries>, kExchangeMapByteCount> ColumnSettingBytes{};

    // ---- custom field definition sets: stratum, tract, plot, tree ----
    // Types: 0 Numeric, 1 Character, 2 Drop list, 3 Drop down, 4 Lat/Lng,
    // 5 Dialog, 6 Date/Time, 7 Barcode. A value cell of type 5 may hold a
    // packed custom-data reference instead of a number.
    std::array<std::string, kCustomStratumFieldCapacity> CustomStratumLabels;
    std::array<std::int16_t, kCustomStratumFieldCapacity> CustomStratumFieldTypes{};
    std::array<std::string, kCustomStratumFieldCapacity> CustomStratumTexts;
    std::array<std::string, kCustomStratumFieldCapacity> CustomStratumTexts2;
    std::array<std::string, kCustomStratumFieldCapacity> CustomStratumDefaultTexts;
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumFlags1{};
    std::array<double, kCustomStratumFieldCapacity> CustomStratumValues{};
    std::array<double, kCustomStratumFieldCapacity> CustomStratumNumbers1{};
    std::array<double, kCustomStratumFieldCapacity> CustomStratumNumbers2{};
    std::array<double, kCustomStratumFieldCapacity> CustomStratumDefaultValues{};
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumDecimals{};
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumFlags2{};
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumFieldInUse{};
    std::array<std::int16_t, kCustomStratumFieldCapacity> CustomStratumWords1{};
    std::array<std::int16_t, kCustomStratumFieldCapacity> CustomStratumWords2{};
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumDefaultBytes{};
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumBytes{};
    std::array<std::string, kCustomStratumFieldCapacity> CustomStratumTextsAlt;
    std::array<double, kCustomStratumFieldCapacity> CustomStratumValuesAlt{};
    std::array<std::uint8_t, kCustomStratumFieldCapacity> CustomStratumBytesAlt{};

    std::array<std::string, kCustomTractFieldCapacity> CustomTractFieldNames;
    std::array<std::int16_t, kCustomTractFieldCapacity> CustomTractFieldTypes{};
    std::array<std::string, kCustomTractFieldCapacity> CustomTractTexts;
    std::array<std::string, kCustomTractFieldCapacity> CustomTractTexts2;
    std::array<std::string, kCustomTractFieldCapacity> CustomTractDefaultTexts;
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractFlags1{};
    std::array<double, kCustomTractFieldCapacity> CustomTractValues{};
    std::array<double, kCustomTractFieldCapacity> CustomTractNumbers1{};
    std::array<double, kCustomTractFieldCapacity> CustomTractNumbers2{};
    std::array<double, kCustomTractFieldCapacity> CustomTractDefaultValues{};
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractDecimals{};
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractFlags2{};
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractFieldInUse{};
    std::array<std::int16_t, kCustomTractFieldCapacity> CustomTractWords1{};
    std::array<std::int16_t, kCustomTractFieldCapacity> CustomTractWords2{};
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractDefaultBytes{};
    std::array<std::uint8_t, kCustomTractFieldCapacity> CustomTractBytes{};

    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotFieldNames;
    std::array<std::int16_t, kCustomPlotFieldCapacity> CustomPlotFieldTypes{};
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotTexts;
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotTexts2;
    std::array<std::string, kCustomPlotFieldCapacity> CustomPlotDefaultTexts;
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotFlags1{};
    std::array<double, kCustomPlotFieldCapacity> CustomPlotValues{};
    std::array<double, kCustomPlotFieldCapacity> CustomPlotNumbers1{};
    std::array<double, kCustomPlotFieldCapacity> CustomPlotNumbers2{};
    std::array<double, kCustomPlotFieldCapacity> CustomPlotDefaultValues{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotFieldDecimals{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotFlags2{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotFieldInUse{};
    std::array<std::int16_t, kCustomPlotFieldCapacity> CustomPlotWords1{};
    std::array<std::int16_t, kCustomPlotFieldCapacity> CustomPlotWords2{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotDefaultBytes{};
    std::array<std::uint8_t, kCustomPlotFieldCapacity> CustomPlotBytes{};

    // The tree set has no current values: those are per tree row (above).
    std::array<std::string, kCustomTreeFieldCapacity> CustomTreeFieldNames;
    std::array<std::int16_t, kCustomTreeFieldCapacity> CustomTreeFieldTypes{};
    std::array<std::string, kCustomTreeFieldCapacity> CustomTreeTexts2;
    std::array<std::string, kCustomTreeFieldCapacity> CustomTreeDefaultTexts;
    std::array<std::uint8_t, kCustomTreeFieldCapacity> CustomTreeFlags1{};
    std::array<double, kCustomTreeFieldCapacity> CustomTreeNumbers1{};
    std::array<double, kCustomTreeFieldCapacity> CustomTreeNumbers2{};
    std::array<double, kCustomTreeFieldCapacity> CustomTreeDefaultValues{};
    std::array<std::uint8_t, kCustomTreeFieldCapacity> CustomTreeDecimals{};
    std::array<std::uint8_t, kCustomTreeFieldCapacity> CustomTreeFlags2{};
    std::array<std::uint8_t, kCustomTreeFieldCapacity> CustomTreeFieldInUse{};
    std::array<std::int16_t, kCustomTreeFieldCapacity> CustomTreeWords1{};
    std::array<std::int16_t, kCustomTreeFieldCapacity> CustomTreeWords2{};
    std::array<std::uint8_t, kCustomTreeFieldCapacity> CustomTreeDefaultBytes{};

    // ---- current plot extras and report table options ----
    std::int32_t PlotExtraInt = 0;
    std::string PlotExtraText2;
    std::string PlotExtraText3;
    std::uint8_t ReportOptionYes = 0;  // the character 'Y'
    // Total tract volumes, per-area volumes, total tract stumpage values,
    // per-area stumpage values, by dbh class.
    std::array<std::int32_t, 4> SheetStyleDbhTables{};
    std::array<std::int32_t, 4> ClassicStyleDbhTables{};
    std::array<std::uint16_t, 4> TableSawVolumeUnit{};
    std::array<std::uint16_t, 4> TablePulpVolumeUnit{};
    std::array<std::int32_t, 4> PrintTable{};
    std::string ReportFileName;
    std::array<std::string, kGradeCapacity> GradeFlags;
    std::array<std::string, kGradeCapacity> GradeNames;
    std::array<std::string, kGradeCapacity> GradeCodes;

    // ---- further group texts, pair lists, folder, header tags and way points ----
    std::array<std::string, kGroupTextCapacity> GroupTexts9;  // kept, stored and handed to the report module
    std::array<std::string, kGroupTextCapacity> GroupTexts10;  // kept, stored and handed to the report module
    std::array<std::string, kGroupTextCapacity> GroupTexts11;  // kept, stored and handed to the report module
    std::array<std::string, kGroupTextCapacity> GroupTexts12;  // kept, stored and handed to the report module
    std::array<std::string, kPairListCapacity> PairListA1;
    std::array<std::string, kPairListCapacity> PairListA2;
    std::array<std::string, kPairListCapacity> PairListB1;
    std::array<std::string, kPairListCapacity> PairListB2;
    // Folder of the instance files (at most 1023 characters and a zero).
    std::array<char, kBaseFolderCapacity> BaseFolder{};
    std::uint32_t FileKindTag = 0;
    std::array<std::uint32_t, kAcceptedKindTagCount> AcceptedKindTags{};
    std::uint32_t LoadedKindTag = 0;
    std::array<std::uint32_t, kVersionTagCount> VersionTags{};
    std::uint32_t LoadedVersionTag = 0;
    std::uint32_t VariantTag = 0;
    std::uint32_t LoadedVariantTag = 0;
    std::array<std::uint32_t, kAcceptedVariantTagCount> AcceptedVariantTags{};
    std::uint16_t DataLevel = 0;
    std::uint16_t SettingsLevel = 0;
    std::array<std::int32_t, 2> RunFileFlags{};
    std::uint8_t MultiDocumentRun = 0;
    std::uint16_t DefaultGrowthInterval = 0;
    std::uint16_t UseHmForHtIfTop0 = 0;
    std::array<std::vector<std::string>, kWaypointNameListCount> WaypointNameLists;
    std::vector<WayPoint> TargetWaypoints;
    std::vector<WayPoint> VisitedWaypoints;

private:
    UserFileResult lastSave_;
    // Only CloneForCompilation copies a document.
    CQuorvelDoc(const CQuorvelDoc&) = default;
    // Takes the instance's file prefix, or one of its own when another
    // document holds it; gives it back.
    void HoldFilePrefix();
    void ReleaseFilePrefix();
    std::string filePrefix_;
    bool holdsFilePrefix_ = false;  // false in copies: they hold nothing
    bool compilationCopy_ = false;
    bool workingCopy_ = false;
    // A working copy's scratch files, removed when they are closed.
    std::vector<std::string> ownScratchPaths_;
    bool modified_ = false;
    std::string pathName_;
    std::string title_;
};

// The program's one document; its constructor sets it.
extern CQuorvelDoc* ActiveDocument;
