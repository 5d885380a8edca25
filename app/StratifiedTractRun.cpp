#include "app/StratifiedTractRun.h"

#include <algorithm>
#include <filesystem>
#include <memory>

#include "app/QuorvelApp.h"
#include "app/RunOutputTarget.h"
#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/StratifyOptions.h"
#include "document/DocumentDialogs.h"
#include "document/DocumentFile.h"
#include "document/SplitDocuments.h"
#include "document/MainFrameSettings.h"
#include "document/QuorvelDoc.h"
#include "engine/CruiseCalc.h"
#include "engine/compilation/TractStatistics.h"
#include "reports/CruiseInformationTables.h"
#include "reports/RunCompilation.h"
#include "reports/TreeAverageTable.h"

namespace {

const char* const kScratchNames[3] = {"DataForAllStrata.tmp", "IndexForAllStrata.tmp", "DataForAllStrataByGroup.tmp"};

// The header check reads the accepted tags of the active document; a run
// without one (server mode, tests) lends it the run's document meanwhile.
struct ActiveDocumentScope {
    explicit ActiveDocumentScope(CQuorvelDoc* doc) : lent(ActiveDocument == nullptr) {
        if (lent) ActiveDocument = doc;
    }
    ~ActiveDocumentScope() {
        if (lent) ActiveDocument = nullptr;
    }
    bool lent;
};

std::string NotValidMessage(const std::string& path) {
    return "The file " + path + " is not a valid Quorvel document.";
}

}  // namespace

bool CStratifiedTractRun::OpenScratchFiles(CQuorvelDoc& doc, int reportMode) {
    report_ = std::fopen(doc.WorkFilePath("tables.xxx").c_str(), "wb");
    if (report_ == nullptr) return false;
    if (reportMode > 0) return true;
    for (int i = 0; i < 3; ++i) {
        scratchPaths_.push_back(doc.WorkFilePath(kScratchNames[i]));
        scratch_[i] = std::fopen(scratchPaths_.back().c_str(), "w+b");
        if (scratch_[i] == nullptr) return false;
    }
    return true;
}

void CStratifiedTractRun::CloseScratchFiles() {
    if (report_ != nullptr) std::fclose(report_);
    report_ = nullptr;
    for (std::FILE*& f : scratch_) {
        if (f != nullptr) std::fclose(f);
        f = nullptr;
    }
    // Only the files this run made go; the report stays.
    for (const std::string& path : scratchPaths_) std::remove(path.c_str());
    scratchPaths_.clear();
}

void CStratifiedTractRun::ReopenStartDocument(const std::string& path) {
    CQuorvelDoc& doc = *driver_.Document();
    if (path.empty() || doc.OnOpenDocument(path) != 1) doc.OnNewDocument();
}

bool CStratifiedTractRun::ListStrata(const StratifiedTractRequest& request, std::vector<Stratum>& strata,
                                     int& postStratification) {
    CQuorvelDoc& doc = *driver_.Document();
    // The open document alone is always broken into its strata, a single
    // stratum keeping the tract's land area.
    const int splitChoice = request.FromDocument ? 0 : request.SplitChoice;
    const bool useTractArea = request.FromDocument || request.UseTractArea != 0;
    int splitArea = postStratification;
    bool split = false;
    for (std::size_t i = 0; i < request.Files.size(); ++i) {
        const std::string& path = request.Files[i];
        if (splitChoice == 1) {
            strata.push_back({path, {}});
            continue;
        }
        // A listed document that cannot be read would silently drop its
        // strata from the tract: the run stops instead.
        if (CQuorvelApp::CheckDocumentHeader(path, 0) != 1 || doc.OnOpenDocument(path) != 1) {
            QuietMessageBox(NotValidMessage(path));
            return false;
        }
        // The first document's strata go to a fresh folder, the later ones
        // beside them; each file name carries the document's position.
        const int mode = i == 0 ? 3 : 4;
        SplitBatchMode = useTractArea ? -mode : mode;
        std::vector<std::string> paths, values;
        std::string folder;
        const int result = SaveSplitDocuments(doc, &paths, &splitArea, &folder, &splitSubFolder_, &values,
                                              static_cast<int>(i));
        SplitBatchMode = 0;
        if (!folder.empty()) splitFolder_ = folder;
        splitFiles_.insert(splitFiles_.end(), paths.begin(), paths.end());
        if (result == 0) {
            QuietMessageBox(kMsgSplitFailed);
            return false;
        }
        for (std::size_t k = 0; k < paths.size(); ++k)
            strata.push_back({paths[k], k < values.size() ? values[k] : std::string()});
        split = true;
    }
    if (split) postStratification = splitArea;
    return true;
}

void CStratifiedTractRun::RemoveSplitDocuments() {
    for (const std::string& path : splitFiles_) std::remove(path.c_str());
    splitFiles_.clear();
    if (!splitFolder_.empty()) {
        // Only an empty folder goes: whatever else lies there is not the run's.
        std::string folder = splitFolder_;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        std::error_code ec;
        std::filesystem::remove(folder, ec);
    }
    splitFolder_.clear();
}

StratifiedTractOutcome CStratifiedTractRun::Run(const StratifiedTractRequest& request) {
    StratifiedTractOutcome outcome;
    CQuorvelDoc* docPtr = driver_.Document();
    if (docPtr == nullptr) return outcome;
    CQuorvelDoc& doc = *docPtr;
    ActiveDocumentScope active(docPtr);
    const std::string startPath = doc.GetPathName();
    // A future report grows the strata for its own years only: the start
    // document gets its projection interval and direction back.
    struct GrowthScope {
        CQuorvelDoc& doc;
        std::uint16_t years;
        std::int32_t backwards;
        ~GrowthScope() {
            doc.GrowthProjectionInterval = years;
            doc.GrowBackwards = backwards;
            doc.StratifiedPassRunning = 0;
        }
    } growth{doc, doc.GrowthProjectionInterval, doc.GrowBackwards};
    // The strata reload the document one after another: the loads keep the
    // run files, and the start document comes back the same way.
    struct MultiDocumentScope {
        CQuorvelDoc& doc;
        std::uint8_t kept;
        ~MultiDocumentScope() { doc.MultiDocumentRun = kept; }
    } multiDocument{doc, doc.MultiDocumentRun};
    doc.MultiDocumentRun = 1;

    std::vector<Stratum> strata;
    int postStratification = request.PostStratification;
    const bool listed = ListStrata(request, strata, postStratification);
    if (listed && strata.size() < 2) {
        if (request.FromDocument) {
            RemoveSplitDocuments();
            ReopenStartDocument(startPath);
            driver_.OnRunByGroups();
            return outcome;
        }
        QuietMessageBox(kMsgFewerThanTwoStrata);
    }
    if (!listed || strata.size() < 2) {
        RemoveSplitDocuments();
        ReopenStartDocument(startPath);
        return outcome;
    }

    if (!OpenScratchFiles(doc, request.ReportMode)) {
        QuietMessageBox(kMsgNoScratchFiles);
        CloseScratchFiles();
        RemoveSplitDocuments();
        ReopenStartDocument(startPath);
        return outcome;
    }

    auto calc = std::make_unique<CCruiseCalc>();
    TractGroupLists lists;
    lists.Combined = request.Combined != 0;
    calc->TractReportMode = request.ReportMode;
    calc->PrintEachStratum = request.ReportMode > 0 ? (request.ReportMode != 1 ? 1 : 0) : request.PrintEachStratum;
    calc->PostStratification = postStratification;
    calc->DoNotPrintCombinedReport = request.Tract.DoNotPrintCombinedReport;
    calc->SmallestStratumSampleCount = 5;
    calc->GrowToYear = request.Future != 0 && request.GrowToYear == 1 ? 1 : 0;
    calc->TargetYear = static_cast<unsigned short>(request.TargetYear);
    calc->ReportFile = report_;
    calc->GroupAccumulationFile = scratch_[0];
    calc->StratumSummaryFile = scratch_[2];
    if (request.ReportMode == 0) {
        calc->GroupAccumulationFileName = scratchPaths_[0];
        calc->StratumSummaryFileName = scratchPaths_[2];
        calc->TractGroups = &lists;
    }
    TextReportWriter writer(request.Suppressions);
    // The tract's tree averages, when the run prints the tract.
    std::unique_ptr<TreeAverageTable> treeAverages;
    CMainFrameSettings* settings = driver_.FrameSettings();
    if (settings != nullptr && settings->CreateLogAveFile == 1)
        GiveTreeAverageClassSettings(*calc, settings->LogAverageOptions);
    if (settings != nullptr && settings->CreateLogAveFile == 1 && request.ReportMode == 0 && doc.RunSetting < 0) {
        treeAverages = std::make_unique<TreeAverageTable>(settings->LogAverageOptions, MeasurementSystem == 1 ? 130 : 50,
                                                          GetFolderPart(doc.WorkFilePath("x")), InstanceFilePrefix);
        writer.SetTreeAverages(treeAverages.get());
    }
    TractPassContext pass;
    pass.Calc = calc.get();
    pass.Reports = &writer;
    driver_.SetTractPass(&pass);

    std::vector<StratumIdentification> rows;
    if (calc->PrintEachStratum == 0) writer.StratifiedTractIdTable(*calc, -1, nullptr);
    bool aborted = false;
    for (std::size_t k = 0; k < strata.size() && !aborted; ++k) {
        const Stratum& s = strata[k];
        if (CQuorvelApp::CheckDocumentHeader(s.Path, 0) != 1) {
            QuietMessageBox(NotValidMessage(s.Path));
            aborted = true;
            break;
        }
        if (doc.OnOpenDocument(s.Path) != 1) {
            QuietMessageBox("The file " + s.Path + " could not be opened");
            aborted = true;
            break;
        }
        // A stratum document loaded under the convention that suppresses
        // tree averages ends them for the whole tract.
        if (treeAverages && doc.RunSetting >= 0) {
            writer.SetTreeAverages(nullptr);
            treeAverages.reset();
        }
        doc.CombineGroupsRun = static_cast<std::uint8_t>(request.Combined);
        doc.CombineSelectedGroups = doc.CombineSelectedSpecies = 0;
        doc.GrowthRun = request.Future != 0 ? 1 : 0;
        doc.GrowBackwards = request.GrowBackwards != 0 ? 1 : 0;
        if (request.Future != 0) doc.GrowthProjectionInterval = static_cast<std::uint16_t>(request.GrowthYears);
        doc.StratifiedPassRunning = 1;
        if (request.ReportMode == 0) lists.Merge(doc, static_cast<int>(k));
        calc->StratumIndex = static_cast<int>(k);
        calc->StratumName = s.Name.empty() ? doc.TractId : s.Name;
        calc->AllowableErrorPercent = request.AllowableErrorPercent;
        outcome.StratumNames.push_back(calc->StratumName);
        lists.StratumNames.push_back(calc->StratumName);
        const RunOutcome run = driver_.RunCruise(1001 + static_cast<int>(k));
        if (!run.Started || !run.Succeeded) {
            aborted = true;
            break;
        }
        StratumIdentification row;
        row.PathName = s.Path;
        row.TractName = calc->StratumName;
        row.CruiseDate = doc.CruiseDate;
        row.LandArea = calc->LandArea;
        rows.push_back(row);
        if (calc->PrintEachStratum == 0)
            writer.StratifiedTractIdTable(*calc, static_cast<int>(k), &rows.back());
    }

    if (!aborted) {
        if (calc->PrintEachStratum == 1) {
            writer.StratifiedTractIdTable(*calc, -1, nullptr);
            for (std::size_t k = 0; k < rows.size(); ++k)
                writer.StratifiedTractIdTable(*calc, static_cast<int>(k), &rows[k]);
        }
        writer.StratifiedTractIdTable(*calc, -2, nullptr);
        calc->StratumIndex = static_cast<int>(strata.size());
        calc->TractLandAreaSum = lists.LandAreaSum;
        calc->GroupNamesDiffer = lists.NamesDiffer ? 1 : 0;
        StratifiedTractOptions tractOptions = request.Tract;
        tractOptions.CompositeTables = doc.PrintCompositeStandTables != 0 && RunMode != 1;
        tractOptions.CompositeTablesPath = CompositeStandTablePath(doc.GetPathName(), calc->PrintEachStratum == 0,
                                                                   DocumentRoot + "/Txt_Output");
        ComputeStratifiedTractStatistics(*calc, writer, tractOptions);
        outcome.Compiled = !calc->RunFilesFailed();
        outcome.Strata = static_cast<int>(strata.size());
        if (treeAverages && outcome.Compiled && driver_.showTreeAverages)
            driver_.showTreeAverages(*treeAverages, settings->LogAverageOptions, startPath);
    }
    treeAverages.reset();
    if (inspectTract) inspectTract(*calc);
    calc.reset();
    driver_.SetTractPass(nullptr);
    outcome.ErrorCount = pass.ErrorCount;
    if (pass.ErrorFile != nullptr) {
        std::fputc('\f', pass.ErrorFile);
        std::fclose(pass.ErrorFile);
    }
    CloseScratchFiles();
    ReopenStartDocument(startPath);
    if (!aborted) {
        const std::string errorPath = doc.WorkFilePath("error.tab");
        // The error file opens with each stratum's heading line: the count
        // of entries, not its size, tells whether the strata had errors.
        if (outcome.ErrorCount == 0) {
            outcome.ShownFile = doc.WorkFilePath("tables.xxx");
            driver_.ShowFile(outcome.ShownFile);
        } else {
            outcome.ShownFile = errorPath;
            driver_.ShowFile(outcome.ShownFile);
            if (RunMode == 0) QuietMessageBoxId(kMsgIdErrorsDetected);
        }
    }
    outcome.SplitFolder = splitFolder_;
    if (aborted || splitFolder_.empty()) {
        RemoveSplitDocuments();
    } else if (QuietMessageBox(kMsgRetainSplitFiles, MB_YESNO, IDNO) == IDYES) {
        std::string folder = splitFolder_;
        while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
        QuietMessageBox("The files are in the directory " + folder + ".");
        splitFiles_.clear();
        splitFolder_.clear();
    } else {
        RemoveSplitDocuments();
    }
    return outcome;
}

std::vector<std::string> StratumFileList;
std::function<void(std::vector<std::string>&)> ChooseKeySampleSizeGroups;
std::function<bool(int&, int&)> ChooseStratumFileOptions;

bool SelectStrata() {
    const auto& factory = DialogFactories().CStrataList;
    if (!factory) return false;
    std::unique_ptr<IStrataList> dialog = factory();
    dialog->mode = 0;
    dialog->list = StratumFileList;
    dialog->count = static_cast<int>(StratumFileList.size());
    if (dialog->DoModal() == static_cast<int>(IDOK)) {
        dialog->list.resize(static_cast<std::size_t>(std::max(dialog->count, 0)));
        StratumFileList = std::move(dialog->list);
    }
    return true;
}

bool IsStratifiedRunCommand(int id) {
    switch (id) {
    case ID_PREPARE_CURRENT_STRATIFIED_REPORT:
    case ID_PREPARE_FUTURE_STRATIFIED_REPORT:
    case ID_PREPARE_CURRENT_COMBINED_STRATIFIED_REPORT:
    case ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT:
    case ID_STRATIFIED_EXPORT_WITHOUT_REPORTS:
    case ID_STRATIFIED_EXPORT_WITH_REPORTS:
    case ID_STRATIFY_CURRENT_DOCUMENT:
        return true;
    default:
        return false;
    }
}

bool IsStratifiedRunCommandEnabled(int id) {
    switch (id) {
    case ID_STRATIFY_CURRENT_DOCUMENT: return true;
    default: return !StratumFileList.empty();
    }
}

namespace {

StratifiedTractRequest RequestFromOptions() {
    StratifiedTractRequest r;
    r.Tract.chooseKeyGroups = ChooseKeySampleSizeGroups;
    r.Files = StratumFileList;
    r.PrintEachStratum = static_cast<int>(StratifyOptions[StratResultsForEachStratum]);
    r.PostStratification = static_cast<int>(StratifyOptions[StratAreasEstimatedFromSample]);
    r.Tract.DoNotPrintCombinedReport = static_cast<int>(StratifyOptions[StratNoCombinedReport]);
    r.Tract.CustomReportFromLastDocument = static_cast<int>(StratifyOptions[StratPrintCustomReport]);
    if (StratifyOptions[StratAllowableErrorPercent] > 0)
        r.AllowableErrorPercent = static_cast<double>(StratifyOptions[StratAllowableErrorPercent]);
    return r;
}

// The growth options of a future report, from and back into the program's
// stratification options; false when the dialog is cancelled or missing.
bool AskStratifyGrowthOptions(StratifiedTractRequest& r) {
    const auto& factory = DialogFactories().CStratifyGrowthOptions;
    if (!factory) return false;
    std::unique_ptr<IStratifyGrowthOptions> dialog = factory();
    dialog->type = static_cast<int>(StratifyOptions[StratGrowthProjectionType]);
    dialog->years = static_cast<int>(StratifyOptions[StratYearsToGrow]);
    dialog->endYear = static_cast<int>(StratifyOptions[StratGrowToYear]);
    dialog->backwards = static_cast<int>(StratifyOptions[StratGrowBackwards]);
    if (dialog->DoModal() != static_cast<int>(IDOK)) return false;
    StratifyOptions[StratGrowthProjectionType] = static_cast<std::uint32_t>(dialog->type);
    StratifyOptions[StratYearsToGrow] = static_cast<std::uint32_t>(dialog->years);
    StratifyOptions[StratGrowToYear] = static_cast<std::uint32_t>(dialog->endYear);
    StratifyOptions[StratGrowBackwards] = static_cast<std::uint32_t>(dialog->backwards);
    r.Future = 1;
    r.GrowBackwards = dialog->backwards != 0 ? 1 : 0;
    r.GrowthYears = dialog->years;
    r.GrowToYear = dialog->type == 1 ? 1 : 0;
    r.TargetYear = dialog->endYear;
    return true;
}

}  // namespace

bool OnStratifiedRunCommand(CRunDriver& driver, int id) {
    if (!IsStratifiedRunCommand(id)) return false;
    if (!IsStratifiedRunCommandEnabled(id) || driver.Document() == nullptr) return true;
    StratifiedTractRequest request = RequestFromOptions();
    switch (id) {
    case ID_PREPARE_CURRENT_COMBINED_STRATIFIED_REPORT: request.Combined = 1; break;
    case ID_PREPARE_FUTURE_STRATIFIED_REPORT:
    case ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT:
        if (!AskStratifyGrowthOptions(request)) return true;
        request.Combined = id == ID_PREPARE_FUTURE_COMBINED_STRATIFIED_REPORT ? 1 : 0;
        break;
    case ID_STRATIFIED_EXPORT_WITHOUT_REPORTS: request.ReportMode = 1; break;
    case ID_STRATIFIED_EXPORT_WITH_REPORTS: request.ReportMode = 2; break;
    case ID_STRATIFY_CURRENT_DOCUMENT: {
        CQuorvelDoc& doc = *driver.Document();
        if (doc.GetPathName().empty()) {
            QuietMessageBox(kMsgNamedDocumentRequired);
            return true;
        }
        if (doc.IsModified()) {
            QuietMessageBox(kMsgDocumentModified);
            return true;
        }
        request.Files = {doc.GetPathName()};
        request.FromDocument = true;
        break;
    }
    default: break;
    }
    if (!request.FromDocument && ChooseStratumFileOptions &&
        !ChooseStratumFileOptions(request.SplitChoice, request.UseTractArea))
        return true;
    CStratifiedTractRun(driver).Run(request);
    return true;
}
