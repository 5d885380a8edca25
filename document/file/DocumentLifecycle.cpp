// Construction and destruction of the document: its folders, the instance's
// copies of the shared side stores, and the removal of every file the
// instance made; and the copies a compilation works on.
#include <algorithm>
#include <memory>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/RunFiles.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/WayPoint.h"
#include "document/model/ScratchFileNames.h"
#include "document/stores/SideStoreFiles.h"
#include "platform/File.h"

namespace {

// A scratch copy of the volume equation store an instance may leave in its Work folder.
constexpr const char* kVolumeEquationTempStore = "VolumeEquationNewTmp.bin";

}  // namespace

CQuorvelDoc::CQuorvelDoc() {
    HoldFilePrefix();
    ClearExportInitBlock(ExportInit);
    ClearExportReportLevelBlock(ExportReportLevel);
    InitPluginCruiseParams(PluginParams);
    // The way-point name tables filled, both way-point lists empty.
    InitWaypointNameTables(*this);

    ActiveDocument = this;

    OutputFile = InputFile = TextFile = nullptr;
    ClearOutputView = 1;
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
    // Every file the document made is removed; failures are passed over. The
    // instance's copy of the imported-profile store stays.
    for (const char* name : {kAuxFileName, kPlotHeaderFileName, kTreePageFileName, kCustomDataFileName,
                             kStratumFileName, run_files::kErrors, run_files::kBatchErrors, run_files::kReport})
        CFile::Remove(WorkFilePath(name));
    for (const char* name : {kVolumeTableHeaderStore, kVolumeTableDataStore, kVolumeEquationStore,
                             kVolumeEquationTempStore, kVolumeRatioEquationStore, kVolumeTariffStore})
        CFile::Remove(WorkFilePath(name));
    // The instance's own files go with the document that holds its names.
    if (filePrefix_ == InstanceFilePrefix) {
        for (const std::string& path : MakeHelperExchangeFileNames()) CFile::Remove(path);
        if (!SharedTempFilePath.empty()) CFile::Remove(SharedTempFilePath);
    }
    ReleaseFilePrefix();
    if (ActiveDocument == this) ActiveDocument = nullptr;
}

std::unique_ptr<CQuorvelDoc> CQuorvelDoc::CloneForCompilation() const {
    std::unique_ptr<CQuorvelDoc> copy(new CQuorvelDoc(*this));
    copy->compilationCopy_ = true;
    copy->holdsFilePrefix_ = false;
    copy->OutputFile = copy->InputFile = copy->TextFile = nullptr;
    copy->PlotHeaderFile = copy->AuxFile = copy->TreePageFile = copy->StratumFile = nullptr;
    copy->ScratchFilesOpen = 0;
    copy->workingCopy_ = false;
    copy->ownScratchPaths_.clear();
    return copy;
}

std::unique_ptr<CQuorvelDoc> CQuorvelDoc::NewWorkingCopy() const {
    std::unique_ptr<CQuorvelDoc> copy = CloneForCompilation();
    copy->workingCopy_ = true;
    if (copy->OpenScratchFiles() != 1) return nullptr;
    copy->ScratchFilesOpen = 1;
    return copy;
}
