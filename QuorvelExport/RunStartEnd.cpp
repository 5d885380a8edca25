#include "QuorvelExport/RunStartEnd.h"

#include "QuorvelExport/Forwarding.h"
#include "QuorvelExport/ModuleHooks.h"
#include "QuorvelExport/RollUp.h"
#include "QuorvelExport/list_stat_sheets/ListStatSheets.h"
#include "QuorvelExport/volume_value_sheets/VolumeValueSheets.h"
#include "platform/InOrderPool.h"
#include "platform/ModuleLoader.h"
#include "platform/LargeBlocks.h"
#include "platform/SettingsStore.h"
#include "platform/UserFile.h"
#include "platform/XlsxWorkbook.h"

#include <QUuid>

#include <dlfcn.h>
#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace qx {

namespace {

constexpr const char* kMasterWorkbookName = "QuorvelStandardReports.json";
constexpr const char* kMasterDatabaseName = "QuorvelProExportVTL.mdb";
constexpr const char* kCruiseMethodNames[4] = {"Plot", "Point", "Double point", "Trespass"};

// The folder of this module (or of the program it is linked into).
std::string ModuleFolder() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&ModuleFolder), &info) == 0 || info.dli_fname == nullptr) return {};
    const std::string path = info.dli_fname;
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Text(const char* p) { return p ? std::string(p) : std::string(); }
std::string Item(const QvString* array, int i) { return array ? Text(array[i].Text) : std::string(); }

// Folder (with its separator) and base name of a path written with '/' or '\'.
void SplitPath(const std::string& path, std::string& folder, std::string& base, std::string* fileName = nullptr) {
    const std::size_t slash = path.find_last_of("/\\");
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    if (fileName) *fileName = name;
    const std::size_t dot = name.find_last_of('.');
    base = dot == std::string::npos ? name : name.substr(0, dot);
}

// Files removed with their pages let go on a thread of their own: a long
// list's file takes tens of milliseconds to drop from the system's cache
// once it is on the disk. Each file's name goes at once (a later run may make
// the same file again); the file itself goes when the thread closes the last
// descriptor to it. The thread is joined before the next one starts and at exit.
class FileRemoval {
public:
    ~FileRemoval() { Join(); }
    void Remove(const std::vector<std::string>& paths) {
        std::vector<int> held;
        for (const std::string& path : paths) {
            const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
            std::remove(path.c_str());
            if (fd >= 0) held.push_back(fd);
        }
        if (held.empty()) return;
        Join();
        try {
            worker_ = std::thread([held] {
                for (const int fd : held) ::close(fd);
            });
        } catch (const std::system_error&) {
            for (const int fd : held) ::close(fd);
        }
    }

private:
    void Join() {
        if (worker_.joinable()) worker_.join();
    }
    std::thread worker_;
};

FileRemoval& Removal() {
    static FileRemoval removal;
    return removal;
}

// The run's lists are over: their files go, and so do cell blocks made ready for them.
void RemoveCsvFiles(ModuleState& s) {
    DropReadyLargeBlocks();
    std::vector<std::string> removed;
    for (auto [file, path] : {std::pair{&s.TreeSumCsvFile, &s.TreeSumCsvPath}, {&s.BiomassCsvFile, &s.BiomassCsvPath}}) {
        if (*file) std::fclose(*file);
        *file = nullptr;
        if (!path->empty()) removed.push_back(*path);
        path->clear();
    }
    Removal().Remove(removed);
}

// A refused run: nothing saved and nothing left behind; only the messages' file.
void Refuse(ModuleState& s, const std::string& message = std::string()) {
    if (!message.empty()) ModuleMessage(s, message);
    s.RunDisabled = 1;
    s.ExportStatus = 3;
    ExcelQuit();
    RemoveCsvFiles(s);
    FreePivotBuffer(s);
    FlushErrorFile(s);
}

void TakeDocumentTexts(ModuleState& s, const ExportInitBlock& init, const std::string& alternateName) {
    s.InputPath = Text(init.DocumentPath);
    std::string fileName;
    SplitPath(s.InputPath, s.OutputFolder, s.BaseName, &fileName);
    if (!alternateName.empty()) s.BaseName = alternateName;
    // The run's files are named after its first document.
    if (s.FileIndex == 0) {
        const std::string stem = s.OutputFolder + s.BaseName;
        s.WorkbookPath = stem + ".xlsx";
        s.ErrorFilePath = stem + ".err";
        s.TargetDatabasePath = stem + ".mdb";
    }
    // The stand is named after the document run, not after the template it
    // was once made from; the naming path names a document that has no
    // file of its own.
    const std::string naming = Text(init.NamingDocumentPath);
    std::string folder, base;
    if (fileName.empty() && !naming.empty()) SplitPath(naming, folder, base, &fileName);
    s.StandFileName = fileName;
    s.TractName = Text(init.TractTexts[0]);
    s.CruiseDate = Text(init.TractTexts[1]);
    s.Cruisers = Text(init.TractTexts[2]);
    s.Location = Text(init.TractTexts[3]);
    s.OwnerText = Text(init.TractTexts[4]);
    s.OtherText = Text(init.TractTexts[5]);
}

GroupingState ReadGrouping(const ModuleState& s, const ExportInitBlock& init) {
    GroupingState g;
    for (int i = 0; i < 201; ++i) g.SpeciesGroupNames.push_back(Item(init.GroupNames, i));
    const auto* sizes = static_cast<const std::int16_t*>(init.GroupingTables[10]);
    const int choices[2] = {s.Options.PrimaryReportGroup, s.Options.DualReportGroup};
    for (int k = 0; k < 2; ++k) {
        const int choice = choices[k];
        const auto* map = choice >= 1 && choice <= 3 ? static_cast<const std::int16_t*>(init.GroupingTables[4 + choice])
                                                     : nullptr;
        const auto* names = choice >= 1 && choice <= 3 ? static_cast<const QvString*>(init.GroupingTables[choice - 1])
                                                       : nullptr;
        if (map && sizes) {
            g.Count[k] = sizes[choice - 1];
            for (int i = 0; i < 200; ++i) g.Map[k][static_cast<std::size_t>(i)] = map[i];
            for (int i = 0; i < g.Count[k] && i < 200; ++i) g.Names[k].push_back(Item(names, i));
        } else {
            g.Count[k] = 200;
            for (int i = 0; i < 200; ++i) g.Map[k][static_cast<std::size_t>(i)] = static_cast<std::int16_t>(i);
            g.Names[k].assign(g.SpeciesGroupNames.begin(), g.SpeciesGroupNames.begin() + 200);
        }
    }
    return g;
}

// A further document matches the first when its species-group names, its
// reporting-group counts and its reporting-group names are the same; which
// species groups a reporting group takes may differ.
bool SameGroupingNames(const GroupingState& a, const GroupingState& b) {
    if (a.SpeciesGroupNames != b.SpeciesGroupNames) return false;
    for (int k = 0; k < 2; ++k)
        if (a.Count[k] != b.Count[k] || a.Names[k] != b.Names[k]) return false;
    return true;
}

void ApplyGrouping(ModuleState& s, const GroupingState& g) {
    s.CurrentGrouping = g;
    for (int i = 0; i < 200; ++i) {
        s.PrimaryGroupMap[i] = g.Map[0][static_cast<std::size_t>(i)];
        s.DualGroupMap[i] = g.Map[1][static_cast<std::size_t>(i)];
    }
}

void TakeRunSampling(ModuleState& s, const ExportSamplingBlock& sampling) {
    s.RunCruiseMethod = sampling.CruiseType;
    s.RunCruiseMethodName = sampling.CruiseType >= 0 && sampling.CruiseType <= 3 ? kCruiseMethodNames[sampling.CruiseType] : "";
    char text[64];
    if (sampling.CruiseType == 1 || sampling.CruiseType == 2)
        std::snprintf(text, sizeof text, "BAF = %.1lf", sampling.MainPlotSize);
    else
        std::snprintf(text, sizeof text, "Ps = %.3lf", sampling.MainPlotSize);
    s.RunSamplingText = text;
}

void DeriveUnits(ModuleState& s) {
    const ReportOptions& o = s.Options;
    s.BoardFootIndex = o.BoardFootRule + 10;
    s.CubicIndexSaw = o.CubicUnit + 6;
    s.CubicIndexTop = o.CubicUnit + 2;
    s.WeightIndexSaw = o.WeightUnit + 8;
    s.WeightIndexTop = o.WeightUnit + 4;
    if (o.BoardFootRule >= 0 && o.BoardFootRule <= 2) s.BoardFootFactor = 0.001;
    static const char* const kRules[4] = {"Int-4", "Doyle", "Scrib", "Tons"};
    if (o.BoardFootRule >= 0 && o.BoardFootRule <= 3) s.BoardFootRuleName = kRules[o.BoardFootRule];
    StatisticsTarget(o.StatisticsTargetUnit, s.StatisticsTargetName, s.StatisticsGeneralIndex,
                     s.StatisticsSawtimberIndex, s.StatisticsPulpwoodIndex);
}

// The pivot table, empty; it grows with the cells the stand's trees reach.
bool AllocatePivotBuffer(ModuleState& s) {
    if (s.PivotBuffer)
        s.PivotBuffer->Clear();
    else
        s.PivotBuffer.reset(new (std::nothrow) PivotTable());
    return s.PivotBuffer != nullptr;
}

std::string NewCsvPath(const ModuleState& s) {
    return s.OutputFolder + QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString() + ".csv";
}

std::string Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return text;
}

void BuildProductNames(ModuleState& s, const ExportInitBlock& init) {
    std::string names[11], codes[11];
    const auto* codeArray = static_cast<const QvString*>(init.DocumentTables[0]);
    for (int i = 0; i < 11; ++i) {
        names[i] = Item(init.ProductClassTexts, i);
        codes[i] = Item(codeArray, i);
    }
    const auto* codeLists = static_cast<const QvString*>(init.DocumentTables[7]);
    BuildGroupProductNames(
        s.Names, names, codes,
        [&](int g, int i) { return Item(static_cast<const QvString*>(init.DocumentTables[1 + i]), g); },
        [&](int g) { return Item(codeLists, g); });
}

// The first document's decisions: options, refusals, modules and the workbook.
// False when the run was refused.
bool StartRun(ModuleState& s, const ExportInitBlock& init, const ExportSamplingBlock& sampling,
              const ExportReportLevelBlock& level) {
    s.RunDateText = Today();
    for (int i = 0; i < 10; ++i) s.Options.StratumMaskChange[i] = s.Options.StratumMaskTo[i] = 0;
    s.Options.ReportTitle = s.TractName;
    s.Options.ReportLocation = s.Location;
    // All groups and species together, or a growth projection run.
    if (level.CombineAllGroups != 0 || level.GrowthRun != 0) {
        Refuse(s);
        return false;
    }
    s.Names.GroupingNameText = Text(init.GroupingNames);
    SplitTabList(s.Names);
    while (s.Names.GroupingNames.size() < 4) s.Names.GroupingNames.emplace_back();

    CSettingsStore store = CSettingsStore::ForRunMode(s.RunMode);
    float reserved[2];
    std::memcpy(reserved, sampling.ConventionValues, sizeof reserved);
    s.Options.ReservedParams[1] = s.Options.ReservedParams[3] = reserved[0];
    s.Options.ReservedParams[2] = reserved[1];
    ReadReportOptionInts(s.Options, store);
    ReadReportOptionParams(s.Options, store);
    ReadCustomExportModulePath(s.Options, store);
    // The list and save threads keep within the program's own cap.
    platform::SetRunThreadCap(store.GetInt("Options", "CompilationThreads", 0));
    if (s.Options.DualReportGroup <= 0) s.Options.DualReportGroup = 1;
    if ((s.BatchSequence == 0 || s.BatchSequence == 1) && !Unattended(s) && Hooks().RunOptionsDialog) {
        if (Hooks().RunOptionsDialog(s) != static_cast<int>(IDOK)) {
            Refuse(s);
            return false;
        }
    }
    DeriveUnits(s);
    {
        // The run's options reach the settings file in one write.
        const SettingsWriteBatch batch;
        WriteReportOptionInts(s.Options, store);
        WriteReportOptionParams(s.Options, store);
        WriteCustomExportModulePath(s.Options, store);
    }
    if (s.Options.PrimaryReportGroup != 0) {
        s.Options.ReportStandClassGroupProdDbh = s.Options.ReportTractClassGroupProdDbh = 0;
        s.Options.ReportStandClassGroupProdValue = s.Options.ReportTractClassGroupProdValue = 0;
        s.Options.ReportStandClassGroupProd = s.Options.ReportTractClassGroupProd = 0;
    }
    BuildSheetSelection(s);
    s.SelectedReportCount = SelectedReportFlagSum(s.Options);
    if (!s.Options.AlternateFileName.empty()) TakeDocumentTexts(s, init, s.Options.AlternateFileName);
    if (s.SelectedReportCount != 0) {
        s.ReferenceGrouping = ReadGrouping(s, init);
        ApplyGrouping(s, s.ReferenceGrouping);
        TakeRunSampling(s, sampling);
        // Every refusal comes before anything is loaded or written, so a
        // refused run leaves an earlier report as it was.
        if (sampling.CruiseType == 2) {
            Refuse(s, "Double point sampling is not supported by this reporting module.");
            return false;
        }
        s.ProgramFolder = Text(init.ProgramFolder) + "/";
        s.MasterWorkbookPath = s.ProgramFolder + kMasterWorkbookName;
        // The master ships beside the module; the program's folder may hold one of the user's own.
        std::error_code ec;
        if (!std::filesystem::exists(s.MasterWorkbookPath, ec) && std::filesystem::exists(ModuleFolder() + kMasterWorkbookName, ec))
            s.MasterWorkbookPath = ModuleFolder() + kMasterWorkbookName;
        s.MasterDatabasePath = s.ProgramFolder + kMasterDatabaseName;
        ExcelConnect();
        if (ExcelOpenWorkbook(s.MasterWorkbookPath) <= 0) {
            Refuse(s, "Could not find and copy master report xlsm " + s.MasterWorkbookPath);
            return false;
        }
    } else {
        s.ProgramFolder = Text(init.ProgramFolder) + "/";
        s.MasterDatabasePath = s.ProgramFolder + kMasterDatabaseName;
    }

    LoadCustomExportModule(s);
    const int mode = s.Options.DatabaseExportMode;
    if (mode > 0) LoadDatabaseExportModule(s);
    if (s.Database.Handle == nullptr) {
        if (mode > 0) ModuleMessage(s, "Database export dll could not be loaded.");
        s.Options.DatabaseExportMode = 0;
    }
    if (s.Database.Entries.Initialize && s.Options.DatabaseExportMode == 1) {
        std::error_code ec;
        // A link is no database: only a missing file is made, from the master, by the one writer.
        struct stat st {};
        if (::lstat(s.TargetDatabasePath.c_str(), &st) != 0) {
            const UserFileResult copied =
                CopyToUserFile(UserFileWriter::ExportModuleFiles, s.MasterDatabasePath, s.TargetDatabasePath);
            if (!copied.Ok()) {
                Refuse(s, copied.Message("Could not find and copy master database " + s.MasterDatabasePath));
                return false;
            }
        } else if (S_ISLNK(st.st_mode)) {
            UserFileResult link;
            link.status = UserFileStatus::Link;
            link.target = s.TargetDatabasePath;
            Refuse(s, link.Why());
            return false;
        }
    }
    if (s.SelectedReportCount == 0) return true;

    // The lists are the run's working files, read back into the workbook.
    if (s.Options.ReportTreeSum) {
        s.TreeSumCsvPath = NewCsvPath(s);
        s.TreeSumCsvFile = OpenWorkingFile(UserFileWriter::ExportModuleFiles, s.TreeSumCsvPath);
    }
    if (s.Options.ReportBiomass) {
        s.BiomassCsvPath = NewCsvPath(s);
        s.BiomassCsvFile = OpenWorkingFile(UserFileWriter::ExportModuleFiles, s.BiomassCsvPath);
    }
    std::memset(s.TractGradeTable.get(), 0, sizeof(GradeTable));
    *s.TractLogTally = LogKindTally{};
    std::memset(s.TractSawTopWeight, 0, sizeof s.TractSawTopWeight);
    if (s.Options.ReportPivotTableData && !AllocatePivotBuffer(s)) {
        s.PivotBuffer.reset();
        s.Options.ReportPivotTableData = 0;
        s.SheetSelected[17] = 0;
        ModuleMessage(s, "The pivot table requres about a GB of free memory and you do not have sufficient memory to "
                         "produce a pivot table.");
    }
    ResetTractRecords(s);
    s.StandList.clear();
    BuildProductNames(s, init);
    s.HeaderDateText = s.RunDateText;
    PrepareVolumeValueSheets(s);
    PrepareListStatSheets(s);
    return true;
}

}  // namespace

void StatisticsTarget(int unit, std::string& name, int& general, int& sawtimber, int& pulpwood) {
    struct Row {
        const char* name;
        int general, sawtimber, pulpwood;
    };
    static const Row kRows[10] = {{"TPA", 0, 0, 0},      {"BA", 1, 1, 1},       {"Int-1/4", 10, 10, 10},
                                  {"Doyle", 11, 11, 11}, {"Scribner", 12, 12, 12}, {"CFVOB", 13, 6, 2},
                                  {"CFVIB", 14, 7, 3},   {"Tons", 15, 8, 4},    {"Cords", 16, 9, 5},
                                  {"Dollars", 19, 18, 17}};
    const Row& row = unit >= 0 && unit <= 9 ? kRows[unit] : kRows[7];
    name = row.name;
    general = row.general;
    sawtimber = row.sawtimber;
    pulpwood = row.pulpwood;
}

void BuildSheetSelection(ModuleState& s) {
    const ReportOptions& o = s.Options;
    std::memset(s.SheetSelected, 0, sizeof s.SheetSelected);
    s.SheetSelected[1] = 1;
    const int flags[] = {0, 0, o.ReportInfoAndStats, o.ReportStandLogDistribution, o.ReportTractLogDistribution,
                         o.ReportStandGroupProdDbh, o.ReportTractGroupProdDbh, o.ReportStandGroupProdValue,
                         o.ReportTractGroupProdValue, o.ReportStandGrade, o.ReportTractGrade,
                         o.ReportStandGradeValue, o.ReportTractGradeValue, o.ReportStandStats, o.ReportTractStats,
                         o.ReportTreeSum, o.ReportStandLister, o.ReportPivotTableData,
                         o.ReportStandClassGroupProdDbh, o.ReportTractClassGroupProdDbh,
                         o.ReportStandClassGroupProdValue, o.ReportTractClassGroupProdValue,
                         o.ReportStandClassGroupProd, o.ReportTractClassGroupProd};
    for (int k = 2; k <= 23; ++k) s.SheetSelected[k] = flags[k];
    s.SheetSelected[27] = o.ReportStandRowGrade;
    s.SheetSelected[28] = o.ReportTractRowGrade;
    s.SheetSelected[40] = s.SheetSelected[41] = o.ReportBiomass;
}

void StartDocument(ModuleState& s, ExportInitBlock& init, ExportSamplingBlock& sampling,
                   const ExportReportLevelBlock& level) {
    if (s.RunDisabled != 0) return;
    if (s.SelectedReportCount != 0) {
        s.BatchSequence = init.BatchSequence;
        s.HeaderLabel = Text(init.TemplateIdentification);
        s.SiteSpeciesLabel = Text(init.SiteIndexSpeciesName);
        s.FileIndex = init.FileIndex;
        s.TwoInchClasses = init.DbhClassWidthIndex;
        ++s.InitializeCount;
        if (s.FileIndex == 0) s.RunMode = init.RunMode;
        TakeDocumentTexts(s, init, s.Options.AlternateFileName);
        if (sampling.MeasurementSystem != 0) {
            Refuse(s, "For this dll to run, the measurement unit must be set to English");
            return;
        }
        if (s.FileIndex != 0) {
            const GroupingState current = ReadGrouping(s, init);
            if (!SameGroupingNames(current, s.ReferenceGrouping) && !s.GroupingMismatchShown) {
                s.GroupingMismatchShown = true;
                ModuleMessage(s, "Species grouping mismatch found in QVD file " + s.InputPath);
            }
            ApplyGrouping(s, current);
        } else if (!StartRun(s, init, sampling, level)) {
            return;
        }
        if (s.SelectedReportCount != 0) {
            if (s.FileIndex != 0) BuildProductNames(s, init);
            ResetStandRecords(s, init.TractArea);
            s.TotalTractArea += s.StandArea;
        }
    }
    if (s.Custom.Entries.Initialize) s.Custom.Entries.Initialize(&init, &sampling, const_cast<ExportReportLevelBlock*>(&level));
    if (s.Options.DatabaseExportMode > 0 && s.Database.Entries.Initialize) {
        RewriteDatabaseFields(s, init, sampling);
        s.Database.Entries.Initialize(&init, &sampling, const_cast<ExportReportLevelBlock*>(&level));
    }
    if (s.SelectedReportCount == 0) return;
    s.StandInventorySummary->SecondaryPlotCount = sampling.SubMerchPlotCount;
    s.StandInventorySummary->ReproductionPlotCount = sampling.ReproPlotCount;
    s.CurrentStand.Clear();
    s.CurrentStand.TractName = s.TractName;
    s.CurrentStand.StandName = s.StandFileName;
    s.CurrentStand.Location = s.Location;
    s.CurrentStand.Cruisers = s.Cruisers;
    s.CurrentStand.CruiseDate = s.CruiseDate;
    s.CurrentStand.PlotSize = sampling.MainPlotSize;
    s.CurrentStand.Area = s.StandArea;
    s.StandHeader = StandHeaderRecord{};
    auto copy = [](char* to, std::size_t size, const std::string& from) { std::snprintf(to, size, "%s", from.c_str()); };
    copy(s.StandHeader.TractName, sizeof s.StandHeader.TractName, s.TractName);
    copy(s.StandHeader.StandName, sizeof s.StandHeader.StandName, s.StandFileName);
    copy(s.StandHeader.CruiseDate, sizeof s.StandHeader.CruiseDate, s.CruiseDate);
    copy(s.StandHeader.Cruisers, sizeof s.StandHeader.Cruisers, s.Cruisers);
    copy(s.StandHeader.CruiseMethodName, sizeof s.StandHeader.CruiseMethodName, s.RunCruiseMethodName);
    s.StandHeader.PlotSize = sampling.MainPlotSize;
}

void EndStand(ModuleState& s, ExportTerminateRecord& record) {
    s.InitBlockForSheets = record.Init;
    Forward(s, &ExportEntryTable::TerminateFL, false, &record);
    if (s.RunDisabled != 0 || s.SelectedReportCount == 0) return;
    if (const ExportSamplingBlock* sampling = record.Sampling;
        sampling && sampling->DataEntryFormIndex == sampling->CumulativeFormIndex)
        s.RunPlotTotal = s.RunPlotTotal - 1 + sampling->PointCount;
    if (const ExportStandInfoRecord* info = record.StandInfo) {
        StandRollupGeneral& r = *s.StandRollup;
        std::snprintf(r.SiteSpeciesName, sizeof r.SiteSpeciesName, "%s", Text(info->SpeciesName).c_str());
        // The record's floats, kept as the numbers they are for the sheets.
        r.SiteIndex = xlsx::DecimalOfFloat(info->SiteIndex);
        r.SiteBaseAge = info->BaseAge;
        r.SiteTreeCount = info->SiteTreeCount;
        // The record carries the site trees' averages, not their sums.
        r.SiteTreeHeight = info->SiteTreeCount > 0 ? xlsx::DecimalOfFloat(info->AverageHeight) : 0.0;
        r.SiteTreeAge = info->SiteTreeCount > 0 ? xlsx::DecimalOfFloat(info->AverageAge) : 0.0;
        s.StandHeader.SiteTreeHeight = r.SiteTreeHeight;
        s.StandHeader.SiteIndex = r.SiteIndex;
        s.StandHeader.SiteBaseAge = info->BaseAge;
        s.StandHeader.SiteTreeCount = r.SiteTreeCount;
        std::snprintf(s.StandHeader.SiteSpeciesName, sizeof s.StandHeader.SiteSpeciesName, "%s", r.SiteSpeciesName);
    }
    s.StandHeader.SampleUnitCount = static_cast<int>(s.StandPlotCount);
    s.StandHeader.Area = s.StandArea;
    // The tree lists are made while the stand's other sheets are written.
    StandTreeListsInProgress lists = StartStandTreeLists(s);
    RollUpStand(s);
    WriteStandListStatSheetsFirst(s);
    WriteStandVolumeValueSheets(s);
    WriteStandListStatSheetsLast(s, &lists);
    s.CurrentStand.SampleUnitCount = static_cast<int>(s.StandPlotCount);
    s.StandList.push_back(s.CurrentStand);
    s.TreeRows.resize(static_cast<std::size_t>(s.TreeRowCount));
}

int EndRun(ModuleState& s, ExportTerminateRecord* record) {
    int databaseResult = 0;
    if (s.RunDisabled == 0) {
        s.InitBlockForSheets = record ? record->Init : nullptr;
        // Each module goes right after its own run end: the custom module
        // before the database-export module is told the run ends.
        if (s.Custom.Entries.Terminate) {
            s.Custom.Entries.Terminate(record);
            FreeModule(s.Custom.Handle);
            s.Custom = ForwardModule{};
        }
        if (s.Options.DatabaseExportMode > 0 && s.Database.Entries.Terminate) {
            databaseResult = s.Database.Entries.Terminate(record);
            FreeModule(s.Database.Handle);
            s.Database = ForwardModule{};
        }
    }
    FreeExportModules(s);
    FreePivotBuffer(s);
    if (s.RunDisabled != 0) {
        ExcelQuit();
        RemoveCsvFiles(s);
        FlushErrorFile(s);
        return 3;
    }
    if (s.SelectedReportCount != 0) {
        // The last stand's tree rows are in its lists: the tract's sheets and the save do without them.
        s.TreeRows.clear();
        s.TreeRowCount = 0;
        RollUpTract(s);
        WriteTractListStatSheetsFirst(s);
        WriteTractVolumeValueSheets(s);
        WriteTractListStatSheetsLast(s);
        RemoveCsvFiles(s);
        ExcelActivateWorksheet(1);
        ExcelActivateCell("A1");
        ExcelSetCellValue("A5", s.Options.ReportTitle);
        ExcelSetCellValue("A6", s.Options.ReportLocation);
        ExcelSetCellValue("A7", s.RunDateText);
        int lowest = 1;
        const int sheets = ExcelWorkbook().SheetCount();
        for (int k = std::min(41, sheets); k >= 1; --k) {
            if (s.SheetSelected[k] == 0)
                ExcelHideWorksheet(static_cast<short>(k));
            else if (k >= 2)
                lowest = k;
        }
        ExcelActivateWorksheet(static_cast<short>(lowest));
        ExcelActivateCell("A1");
        ExcelSaveWorkbookAs(s.WorkbookPath);
        ExcelCloseWorkbook(0);
        ExcelQuit();
        // The run's tree rows, lists and workbook are gone: their memory goes
        // back to the system rather than staying with the threads that had it.
        malloc_trim(0);
        if (s.BatchSequence == 0 && !Unattended(s) && Hooks().OpenWorkbook) Hooks().OpenWorkbook(s.WorkbookPath);
    }
    FlushErrorFile(s);
    return databaseResult != 0 ? databaseResult : 0;
}

void BreakRun(ModuleState& s, const std::string& reason) {
    const bool wasRunning = s.RunDisabled == 0;
    s.RunDisabled = 1;
    s.ExportStatus = 3;
    ExcelQuit();
    RemoveCsvFiles(s);
    FreePivotBuffer(s);
    if (wasRunning) ModuleMessage(s, "The report workbook was not written: " + reason);
    FlushErrorFile(s);
}

}  // namespace qx
