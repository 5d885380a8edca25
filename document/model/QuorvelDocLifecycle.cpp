// Construction and destruction of the document: its folders, the instance's
// copies of the shared side stores, the scratch and run files, and the
// removal of every file the instance made.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/RunFiles.h"
#include "document/model/QuorvelDoc.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/File.h"

namespace {

// Files of the instance in its Work folder (scratch, run files).
constexpr const char* kAuxFileName = "aux_rec.tmp";
constexpr const char* kPlotHeaderFileName = "plot_rec.tmp";
constexpr const char* kTreePageFileName = "plot_dat.tmp";
constexpr const char* kStratumFileName = "stratum_rec.tmp";
constexpr const char* kCustomDataFileName = "custom_dat.tmp";
constexpr const char* kVolumeEquationTempStore = "VolumeEquationNewTmp.bin";

void CloseStream(std::FILE*& file) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}

std::FILE* OpenFreshStream(const std::string& path) { return std::fopen(path.c_str(), "w+b"); }

}  // namespace

std::string CQuorvelDoc::WorkFilePath(const std::string& name) const {
    return std::string(BaseFolder.data()) + "/Work/" + InstanceFilePrefix + name;
}

std::string CQuorvelDoc::HandheldWorkFilePath(const std::string& name) {
    return HandheldAppDataProgramFolder + "/Work/" + InstanceFilePrefix + name;
}

std::array<std::string, 4> CQuorvelDoc::MakeHelperExchangeFileNames() {
    return {HandheldWorkFilePath("QVESAVEPROCCODEFILE.txt"),
            HandheldWorkFilePath("QVESAVEPROCDATAFILE.txt"),
            HandheldWorkFilePath("QVESAVEPROCDOCDIRFILE.txt"),
            HandheldWorkFilePath("QV_ScratchTempQVD.qvd")};
}

void CQuorvelDoc::CloseScratchFiles() {
    CloseStream(AuxFile);
    CloseStream(PlotHeaderFile);
    CloseStream(TreePageFile);
    CloseStream(StratumFile);
    CustomDataFile.Close();
    CustomDataFile2.Close();
    ScratchFilesOpen = 0;
    for (const std::string& path : ownScratchPaths_) CFile::Remove(path);
    ownScratchPaths_.clear();
}

int CQuorvelDoc::OpenScratchFiles() {
    CloseScratchFiles();
    // The instance's files go by fixed names; a working copy's are new files
    // under names of their own beside them, so that copies loading side by
    // side never meet in one file (nor open one planted under a name).
    const auto open = [this](const char* name) -> std::FILE* {
        if (!workingCopy_) return OpenFreshStream(WorkFilePath(name));
        std::string path;
        std::FILE* file = OpenNewFileBeside(WorkFilePath(name), &path);
        if (file != nullptr) ownScratchPaths_.push_back(path);
        return file;
    };
    AuxFile = open(kAuxFileName);
    PlotHeaderFile = open(kPlotHeaderFileName);
    TreePageFile = open(kTreePageFileName);
    StratumFile = open(kStratumFileName);
    // Two handles on one custom data file: the first carries the custom data
    // stream, the second the blocks of single fields.
    bool customOk = false;
    if (!workingCopy_) {
        const std::string custom = WorkFilePath(kCustomDataFileName);
        customOk = CustomDataFile.Open(custom, CFile::modeCreate | CFile::modeReadWrite) &&
                   CustomDataFile2.Open(custom, CFile::modeReadWrite);
    } else if (CustomDataFile.OpenNewBeside(WorkFilePath(kCustomDataFileName))) {
        ownScratchPaths_.push_back(CustomDataFile.GetFilePath());
        customOk = CustomDataFile2.Open(CustomDataFile.GetFilePath(), CFile::modeReadWrite);
    }
    const bool ok = AuxFile && PlotHeaderFile && TreePageFile && StratumFile && customOk;
    if (!ok && SuppressMessages == 0) {
        QuietMessageBox("The scratch files of this document could not be created in the folder\n" +
                        std::string(BaseFolder.data()) + "/Work");
    }
    return ok ? 1 : 0;
}

int CQuorvelDoc::CreateRunFiles() {
    int ok = 1;
    for (const char* name : {run_files::kReport, run_files::kErrors}) {
        CFile file;
        if (!file.Open(WorkFilePath(name), CFile::modeCreate | CFile::modeWrite) || !file.Close()) ok = 0;
    }
    return ok;
}

CQuorvelDoc::CQuorvelDoc() {
    ClearExportInitBlock(ExportInit);
    ClearExportReportLevelBlock(ExportReportLevel);
    InitPluginCruiseParams(PluginParams);
    // The way-point name tables are filled by the way-point work; both
    // way-point lists start empty.
    TargetWaypoints.clear();
    VisitedWaypoints.clear();

    ActiveDocument = this;

    OutputFile = InputFile = TextFile = nullptr;
    RunText.clear();
    BatchJobText1.clear();
    BatchJobText2.clear();
    BatchJobText3.clear();
    BatchJobText4.clear();
    BatchJobText5.clear();
    BatchJobNumber = static_cast<std::int16_t>(0x8000);
    BatchJobWord = 0;
    SuppressMessages = 0;

    // The instance's files lie below the application-data folder; its
    // sub-folders are made there (an existing or unmakeable folder is passed
    // over), so that the scratch files have their Work folder.
    const std::string base = AppDataProgramFolder.substr(0, BaseFolder.size() - 1);
    std::copy(base.begin(), base.end(), BaseFolder.begin());
    BaseFolder[base.size()] = '\0';
    for (const char* sub : {"Work", "Docs", "Template", "Text", "Import", "Export", "Parameter"})
        CreateDirectoryPath(base + "/" + sub);

    ScratchFilesOpen = 0;
    LoadFailed = 1;
    LoadSettingsOnly = 0;
    StoreSettingsOnly = 0;
    MultiDocumentRun = 0;
    VisitedOnlySave = 0;
    AlternateMeasurement = 0;
    SkipAlternatePlotBlock = 0;
    SplitByPerson = 0;
    SplitKind = 0;

    CopySharedTablesToWork(*this);
    ResetDocumentDefaults(1);

    UseDefaultTemplate = 1;
    SaveFilter = 0;
    NewPlotClearsIdentity = 1;
    EntryState = 0;

    OpenVolumeTableStores(*this, 0, 1);
    OpenVolumeEquationStore(*this, 0, 1);
    OpenVolumeRatioEquationStore(*this, 0, 1);
    OpenVolumeTariffStore(*this, 0, 1);
}

CQuorvelDoc::~CQuorvelDoc() {
    // A compilation's working copy owns no file of the instance, only
    // scratch files of its own, if any.
    if (compilationCopy_) {
        CloseScratchFiles();
        return;
    }
    CloseScratchFiles();
    // Every file the instance made is removed; failures are passed over. The
    // instance's copy of the imported-profile store stays.
    for (const char* name : {kAuxFileName, kPlotHeaderFileName, kTreePageFileName, kCustomDataFileName,
                             kStratumFileName, run_files::kErrors, run_files::kBatchErrors, run_files::kReport})
        CFile::Remove(WorkFilePath(name));
    for (const std::string& path : MakeHelperExchangeFileNames()) CFile::Remove(path);
    for (const char* name : {kVolumeTableHeaderStore, kVolumeTableDataStore, kVolumeEquationStore,
                             kVolumeEquationTempStore, kVolumeRatioEquationStore, kVolumeTariffStore})
        CFile::Remove(WorkFilePath(name));
    if (!SharedTempFilePath.empty()) CFile::Remove(SharedTempFilePath);
    if (ActiveDocument == this) ActiveDocument = nullptr;
}
