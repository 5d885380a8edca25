// The document's files in the instance's Work folder: their paths, the
// scratch files and the run files. Making and removing them with the
// document is document/file/DocumentLifecycle.cpp.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <string>

#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "core/RunFiles.h"
#include "document/model/QuorvelDoc.h"
#include "document/model/ScratchFileNames.h"
#include "platform/File.h"
#include "platform/UserFile.h"

namespace {

void CloseStream(std::FILE*& file) {
    if (file != nullptr) std::fclose(file);
    file = nullptr;
}

// A scratch file made afresh; the first that cannot be made is kept in *failed.
std::FILE* OpenFreshStream(const std::string& path, UserFileResult* failed) {
    UserFileResult opened;
    std::FILE* file = OpenWorkingFile(UserFileWriter::DocumentScratch, path, &opened);
    if (file == nullptr && failed->Ok()) *failed = opened;
    return file;
}

}  // namespace

namespace {

// The file prefixes the documents alive hold.
std::mutex heldPrefixesLock;
std::set<std::string> heldPrefixes;

}  // namespace

void CQuorvelDoc::HoldFilePrefix() {
    const std::lock_guard<std::mutex> hold(heldPrefixesLock);
    filePrefix_ = InstanceFilePrefix;
    for (unsigned n = 2; heldPrefixes.count(filePrefix_) != 0; ++n)
        filePrefix_ = InstanceFilePrefix + "Doc" + std::to_string(n) + "_";
    heldPrefixes.insert(filePrefix_);
    holdsFilePrefix_ = true;
}

void CQuorvelDoc::ReleaseFilePrefix() {
    if (!holdsFilePrefix_) return;
    const std::lock_guard<std::mutex> hold(heldPrefixesLock);
    heldPrefixes.erase(filePrefix_);
    holdsFilePrefix_ = false;
}

std::string CQuorvelDoc::WorkFilePath(const std::string& name) const {
    return std::string(BaseFolder.data()) + "/Work/" + filePrefix_ + name;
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
    UserFileResult failed;
    failed.status = UserFileStatus::Written;
    const auto open = [this, &failed](const char* name) -> std::FILE* {
        if (!workingCopy_) return OpenFreshStream(WorkFilePath(name), &failed);
        std::string path;
        std::FILE* file = OpenNewWorkingFile(WorkFilePath(name), &path);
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
        std::FILE* made = OpenFreshStream(custom, &failed);
        customOk = made != nullptr && std::fclose(made) == 0 && CustomDataFile.Open(custom, CFile::modeReadWrite) &&
                   CustomDataFile2.Open(custom, CFile::modeReadWrite);
    } else {
        std::string custom;
        std::FILE* made = OpenNewWorkingFile(WorkFilePath(kCustomDataFileName), &custom);
        if (made != nullptr) {
            ownScratchPaths_.push_back(custom);
            customOk = std::fclose(made) == 0 && CustomDataFile.Open(custom, CFile::modeReadWrite) &&
                       CustomDataFile2.Open(custom, CFile::modeReadWrite);
        }
    }
    const bool ok = AuxFile && PlotHeaderFile && TreePageFile && StratumFile && customOk;
    if (!ok && SuppressMessages == 0) {
        // A link or a file the user may not write is named in the rule's words.
        const std::string text =
            "The scratch files of this document could not be created in the folder\n" + std::string(BaseFolder.data()) + "/Work";
        if (failed.Ok())
            QuietMessageBox(text);
        else
            ShowWriteFailure(failed, text, text);
    }
    return ok ? 1 : 0;
}

int CQuorvelDoc::CreateRunFiles() {
    const bool report = WriteUserFileBytes(UserFileWriter::RunReport, WorkFilePath(run_files::kReport), {}).Ok();
    const bool errors = WriteUserFileBytes(UserFileWriter::RunErrors, WorkFilePath(run_files::kErrors), {}).Ok();
    return report && errors ? 1 : 0;
}
