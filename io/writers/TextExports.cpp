#include "io/writers/TextExports.h"

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/DocumentTextOutput.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "io/writers/CodeFileWriter.h"
#include "io/writers/XmlCruiseWriter.h"

namespace {

ExportInstructionsPresenter* Instructions = nullptr;

// Asks for a target file; empty when the user cancelled or nobody can answer.
std::string ChooseTarget(const char* title, const char* filter, const char* fileName, const char* subFolder,
                         const char* defaultExtension = "") {
    FileDialogRequest request;
    request.title = title;
    request.filters = ParseFileDialogFilter(filter);
    request.openDialog = false;
    request.overwritePrompt = true;
    request.initialFileName = fileName;
    request.initialFolder = ExportStartFolder(subFolder);
    request.defaultExtension = defaultExtension;
    std::string chosen;
    if (!ChooseFileName(request, &chosen)) return std::string();
    return chosen;
}

// Writes the document through its text output handle by the one writer;
// shows the message of a failure.
void WriteThroughDocument(UserFileWriter id, CQuorvelDoc& doc, const std::string& path,
                          const std::function<int()>& writer) {
    const UserFileResult result = WriteThroughTextFile(id, doc, path, [&writer] { return writer() == 0; });
    ShowWriteFailureId(result, kMsgCouldNotOpenAsciiPlotFile, kMsgAsciiDataWriteFailed);
}

}  // namespace

std::string ExportStartFolder(const char* subFolder) {
    return InforceSubDirs != 0 ? DocumentRoot + subFolder : DocumentRoot;
}

const CodeExportCommand* FindCodeExportCommand(int id) {
    for (const CodeExportCommand& c : kCodeExportCommands)
        if (c.id == id) return &c;
    return nullptr;
}

bool IsCodeExportEnabled(int variant, int settingsLocked) {
    if (variant >= 2 && variant <= 5) return false;
    return settingsLocked == 0;
}

void SetExportInstructionsPresenter(ExportInstructionsPresenter* presenter) { Instructions = presenter; }

void ExportCodeFile(CQuorvelDoc& doc, int variant) {
    // The export goes on whatever the precision check ends with.
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->RequireDbhPrecision(doc);
    if (Instructions != nullptr) Instructions->ShowExportInstructions(variant);
    const char* fileName = "QVCode.qvc";
    for (const CodeExportCommand& c : kCodeExportCommands)
        if (c.variant == variant) fileName = c.defaultFileName;
    const std::string path = ChooseTarget("Ostrand Solutions Quorvel Code Export",
                                          "Codes(*.qvc)\0*.qvc\0Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0", fileName,
                                          "/Qvc_CodesExportImport");
    if (path.empty()) return;
    WriteThroughDocument(UserFileWriter::CodeFileExport, doc, path,
                         [&doc, variant] { return WriteCodeTextFile(doc, variant); });
}

int SaveDataKindOfCommand(int id) {
    switch (id) {
    case kSaveDataListingCommand: return 1;
    case kSaveDataAsciiCommand: return 2;
    case kSaveDataXmlCommand: return 3;
    default: return 0;
    }
}

void SaveDataInTextFormat(CQuorvelDoc& doc, int kind, const std::function<int()>& requireSavedDocument) {
    if (requireSavedDocument && requireSavedDocument() == 0) return;
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->RequireDbhPrecision(doc);
    const char* fileName = "QuorvelDat.txt";
    const char* filter = "Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0";
    const char* folder = "/Txt_Misc";
    // A name typed without an extension gets the type's, as Save As gives a document its own.
    const char* extension = "txt";
    if (kind == 2) {
        fileName = "QuorvelPDR.qvr";
        filter = "PDR(*.qvr)\0*.qvr\0Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0";
        folder = "/Qvr_PDRExportImport";
        extension = "qvr";
    } else if (kind == 3) {
        fileName = "QuorvelXML.xml";
        filter = "XML(*.xml)\0*.xml\0Text(*.txt)\0*.txt\0All Files(*.*)\0*.*\0\0";
        folder = "/Qvr_PDRExportImport";
        extension = "xml";
    } else {
        kind = 1;
    }
    const std::string path =
        ChooseTarget("Ostrand Solutions Cruise ASCII Save As", filter, fileName, folder, extension);
    if (path.empty()) return;
    WriteThroughDocument(UserFileWriter::TextExport, doc, path, [&doc, kind] {
        return kind == 3 ? WriteCruiseXmlFile(doc) : WriteCruiseTextFile(doc, kind, 0, 0, nullptr, 0, nullptr, 1, 1, 0, 0);
    });
}
