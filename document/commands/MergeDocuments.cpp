#include "document/commands/MergeDocuments.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/file/CruiseTextRewrite.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/QuorvelDoc.h"
#include "document/commands/SplitDocuments.h"

namespace {

constexpr const char* kMsgSaveBeforeImport =
    "The current document must be saved to disk or the import will abort. Save the current document now?";
constexpr const char* kMsgBlankSource = "Cannot import a blank document. Original document will be restored.";
constexpr const char* kMsgNotImported = "Could not import the qvd document. Original document will be restored.";
constexpr const char* kMsgCheckImported =
    "Make sure you specified the correct tract acres species codes, and other settings for the imported data.";
// The most sample units or reproduction plots the cruise parameters take.
constexpr std::uint32_t kMaxPlannedCount = 32000;

std::string ChooseWithFileOpenDialog() {
    FileDialogRequest request;
    request.title = "Open";
    request.filters = ParseFileDialogFilter("Doc(*.qvd)\0*.qvd\0All Files(*.*)\0*.*\0\0");
    request.initialFolder = CQuorvelDoc::DocumentFolder();
    request.openDialog = true;
    request.fileMustExist = true;
    std::string path;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider == nullptr || !provider->ChooseFile(request, &path)) return {};
    return path;
}

// The planned sample units and reproduction plots of the documents merged,
// which the cruise text does not carry. A count of 0 stands for the
// document's own number of plots.
struct PlannedCounts {
    std::uint32_t points = 0, repro = 0;
    bool ownPoints = false, ownRepro = false;  // some document set the count
    int documents = 0;

    void Add(const CQuorvelDoc& d) {
        points += d.NumberOfPoints != 0 ? d.NumberOfPoints : d.PlotCount;
        repro += d.ReproPlotCount != 0 ? d.ReproPlotCount : d.PlotCount;
        ownPoints = ownPoints || d.NumberOfPoints != 0;
        ownRepro = ownRepro || d.ReproPlotCount != 0;
        ++documents;
    }
};

// Loads one source document in a document of its own and writes it as text.
// Returns the message of a failure, empty when the text was written.
std::string SourceToText(const std::string& source, const std::string& textPath, bool refuseBlank,
                         PlannedCounts& counts) {
    PrivateDocument reader;
    CQuorvelDoc& d = reader.doc();
    if (d.LoadDocumentChecked(source, 1) != 1) return "Unable to read document file " + source;
    if (refuseBlank && d.PlotCount == 0) return kMsgBlankSource;
    counts.Add(d);
    const CruiseTextCodec& codec = GetCruiseTextCodec();
    if (!codec.write || codec.write(d, textPath, CruiseTextSelection{}) != kTextDone) return kMsgTempNotWritten;
    return {};
}

// Reads the texts into a copy of the saved document at start and writes the
// result to merged. False on failure, with the message to show (none when
// the append step reported its own). The planned counts of the merged
// documents add up (a split scaled each piece's down to its share), as long
// as one of them set its own; cruise texts bring none.
bool ReadTextsIntoCopy(const std::string& start, const std::vector<std::string>& texts, const std::string& merged,
                       PlannedCounts counts, std::string& message) {
    PrivateDocument copy;
    CQuorvelDoc& d = copy.doc();
    if (d.LoadDocumentChecked(start, 1) != 1) {
        message = kMsgOriginalNotRestored;
        return false;
    }
    // Cruise texts alone leave the counts as they are.
    const bool fromDocuments = counts.documents > 0;
    if (fromDocuments) counts.Add(d);
    const CruiseTextCodec& codec = GetCruiseTextCodec();
    if (texts.size() == 1) {
        const int read = codec.read ? codec.read(d, texts[0]) : kTextContentFailed;
        if (read != kTextDone) {
            message = read == kTextFileFailed ? kMsgTempNotOpened : kMsgNotImported;
            return false;
        }
    } else if (!codec.append) {
        message = kMsgNotImported;
        return false;
    } else if (codec.append(d, texts) != 0) {
        return false;
    }
    if (fromDocuments) {
        if (counts.ownPoints)
            d.NumberOfPoints = static_cast<std::uint16_t>(std::min<std::uint32_t>(counts.points, kMaxPlannedCount));
        if (counts.ownRepro)
            d.ReproPlotCount = static_cast<std::uint16_t>(std::min<std::uint32_t>(counts.repro, kMaxPlannedCount));
    }
    if (d.WriteDocumentToPath(merged) != 1) {
        message = WriteFailureText(d.LastSaveResult(), kMsgNotImported, kMsgNotImported);
        return false;
    }
    return true;
}

}  // namespace

std::function<std::string()> ChooseMergeSourceDocument = ChooseWithFileOpenDialog;

std::string MergeTemporaryFolder() {
    std::string root = DocumentRoot;
    if (!root.empty() && (root.back() == '/' || root.back() == '\\')) root.pop_back();
    return root + "/Qvr_PDRExportImport/" + InstanceFilePrefix + kSplitBatchFolderName;
}

void ImportDocumentData(CQuorvelDoc& doc, int mode) {
    // The merge rewrites the open document's file, so it asks first; No and
    // Cancel leave the document and its file as they are.
    const int answer = QuietMessageBox(kMsgSaveBeforeImport, MB_YESNOCANCEL | MB_ICONQUESTION, IDYES);
    if (answer == static_cast<int>(IDNO) || answer == static_cast<int>(IDCANCEL)) return;
    doc.SetModifiedFlag();
    doc.OnFileSave();
    if (doc.IsModified()) return;
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->RequireDbhPrecision(doc);
    const std::string start = doc.GetPathName();
    if (start.empty()) return;

    std::vector<std::string> texts;
    std::string failure;
    PlannedCounts counts;
    const std::string tempFolder = MergeTemporaryFolder();
    // Only the single-document merge works unasked once its source is chosen.
    std::optional<CommandWaitCursor> wait;
    if (mode == 0) {
        const std::string source = ChooseMergeSourceDocument ? ChooseMergeSourceDocument() : std::string();
        if (source.empty()) return;
        wait.emplace();
        const std::string text = doc.WorkFilePath("QVESAVEPROCDATAFILE.txt");
        failure = SourceToText(source, text, true, counts);
        texts.push_back(text);
    } else {
        CreateDirectoryPath(GetFolderPart(tempFolder));
        DeleteFilesByMask(tempFolder, "*.*", 1);
        CreateDirectoryPath(tempFolder);
        if (!CruiseDialogs().CStrataList) return;
        std::unique_ptr<IStrataList> dlg = CruiseDialogs().CStrataList();
        dlg->mode = mode == -1 ? 0 : 2;
        if (dlg->DoModal() != static_cast<int>(IDOK) || dlg->list.empty()) return;
        if (mode == -2) {
            texts = dlg->list;
        } else {
            for (std::size_t i = 0; i < dlg->list.size() && failure.empty(); ++i) {
                const std::string text = tempFolder + "/Tmp" + std::to_string(i + 1) + ".qvr";
                failure = SourceToText(dlg->list[i], text, false, counts);
                texts.push_back(text);
            }
        }
    }
    const std::string merged = doc.WorkFilePath("QVEMERGEDDOCUMENT.qvd");
    const bool read = failure.empty() && ReadTextsIntoCopy(start, texts, merged, counts, failure);
    if (texts.size() > 1) DeleteFilesByMask(tempFolder, "*.*", 1);
    wait.reset();
    if (!read) {
        if (!failure.empty()) QuietMessageBox(failure);
        return;
    }
    // Every source was read: the open document takes the merged cruise over.
    if (doc.OnOpenDocument(merged) != 1) {
        QuietMessageBox(kMsgOriginalNotRestored);
        return;
    }
    CFile::Remove(merged);
    doc.SetPathName(start);
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->AddToRecentFiles(start);
    doc.SetModifiedFlag();
    QuietMessageBox(kMsgCheckImported);
}
