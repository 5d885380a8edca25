#include "document/commands/ImportCommands.h"

#include "core/FileDialogs.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/commands/MergeDocuments.h"
#include "document/model/QuorvelDoc.h"

ImportCommandHooks& ImportCommands() {
    static ImportCommandHooks hooks;
    return hooks;
}

void ImportParameterCodeFileCommand(CQuorvelDoc& doc) {
    if (doc.PlotCount > 0) {
        QuietMessageBox(kMsgParameterFileWithPlots);
        return;
    }
    FileDialogRequest request;
    request.title = "Ostrand Solutions Quorvel Parameter/Code import";
    request.initialFileName = "QVCode.qvc";
    request.filters = {{"PDR(*.qvc)", "*.qvc"}, {"Text(*.txt)", "*.txt"}, {"All Files(*.*)", "*.*"}};
    request.initialFolder = DocumentRoot + (InforceSubDirs != 0 ? "/Qvc_CodesExportImport" : "");
    request.openDialog = true;
    std::string chosen;
    FileDialogProvider* provider = GetFileDialogProvider();
    if (provider == nullptr || !provider->ChooseFile(request, &chosen) || chosen.empty()) return;
    const auto& read = ImportCommands().readParameterCodeFile;
    if (!read || read(doc, chosen) != 1) QuietMessageBox(kMsgParameterFileFailed);
}

void ProcessBatchImportFileCommand(CQuorvelDoc& doc) {
    const auto& run = ImportCommands().processBatchImportFile;
    if (run) run(doc, 1, std::string(), std::string());
}

void RunStandardImportCommand(CQuorvelDoc& doc, int mode) {
    const auto& run = ImportCommands().runImport;
    if (run) run(doc, mode);
}

// The list imports mark the document when their merge replaces it.
void BatchDocumentImportCommand(CQuorvelDoc& doc, bool cruiseTexts) { ImportDocumentData(doc, cruiseTexts ? -2 : -1); }
