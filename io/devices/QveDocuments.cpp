#include "io/devices/QveDocuments.h"

#include "document/commands/ImportRollback.h"
#include "core/PathHelpers.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "core/WriteFailureMessage.h"
#include "document/commands/dialogs/CruiseDialogs.h"
#include "document/commands/ImportRollback.h"
#include "document/file/DocumentFile.h"
#include "document/file/DocumentViewCallbacks.h"
#include "document/model/DocumentTextOutput.h"
#include "document/model/QuorvelDoc.h"
#include "io/writers/AsciiCruiseWriter.h"
#include "io/writers/CodeFileWriter.h"
#include "platform/NumericLocale.h"
#include "platform/UserFile.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr const char* kCouldNotOpenCode = "Could not open ASCII out file";
constexpr const char* kErrorWritingCode = "Error writing to ASCII Code file";
constexpr const char* kCouldNotOpenData = "Could not open ASCII Data file";
constexpr const char* kErrorWritingData = "Error writing to ASCII file";

// The batch import's scratch folder below the data folder; the instance
// prefix keeps two running instances out of each other's files.
constexpr const char* kBatchScratchName = "5120B2124BDD432197021C0D4A4F4DAC";

void RequirePrecision(CQuorvelDoc& doc) {
    if (DocumentViewCallbacks* view = GetDocumentViewCallbacks()) view->RequireDbhPrecision(doc);
}

// Writes one exchange file through the document's text output. 1 written;
// 0 when it could not be opened (openMessage) or written (writeMessage).
int WriteExchangeFile(CQuorvelDoc& doc, const std::string& path, const char* openMessage, const char* writeMessage,
                      const std::function<int()>& writer) {
    const UserFileResult written =
        WriteThroughTextFile(UserFileWriter::ExchangeFiles, doc, path, [&writer] { return writer() == 0; });
    ShowWriteFailure(written, openMessage, writeMessage);
    return written.Ok() ? 1 : 0;
}

// Writes the document-path file's lines, each ending in a line feed, blanks
// as "^". A file that cannot be written is left out silently.
void WriteDocumentPathFile(const std::string& path, const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += EncodeHelperText(line) + "\n";
    (void)WriteUserFileBytes(UserFileWriter::ExchangeFiles, path, text);
}

void RemoveFolder(const std::string& folder) {
    std::error_code error;
    std::filesystem::remove_all(folder, error);
}

// After an import: a document without plots whose .qve names another
// template may be restarted from that template.
void CheckImportedTemplate(CQuorvelDoc& doc, const std::string& docDirFile) {
    const std::string line = ReadHelperDocumentPathLine(docDirFile);
    if (doc.PlotCount != 0 || line.empty()) return;
    if (line == doc.GetPathName() || line == doc.TemplatePath) return;
    if (QuietMessageBox(kQveTemplateQuestion, MB_YESNO, IDNO) != static_cast<int>(IDYES)) return;
    // A .qve made on Windows names its template with backslashes.
    const std::size_t slash = line.find_last_of("/\\");
    const std::string folder = slash == std::string::npos ? std::string() : line.substr(0, slash);
    const std::string name = slash == std::string::npos ? line : line.substr(slash + 1);
    doc.LoadTemplateForNewDocument(folder, name);
}

}  // namespace

std::vector<std::string> CurrentTemplateCreatorArguments() {
    return TemplateCreatorArguments(MeasurementSystem == 1 ? 1 : 0, DisplayStore == 1 ? 1 : 0);
}

std::string QveDocumentPathLine(const CQuorvelDoc& doc) {
    return doc.TemplatePath.empty() ? doc.GetPathName() : doc.TemplatePath;
}

void CreateQveDocument(CQuorvelDoc& doc) {
    RequirePrecision(doc);
    CreateDirectoryPath(AppDataProgramFolder + "/Work");
    if (FindTemplateCreatorProgram().empty()) {
        QuietMessageBox(kTemplateCreatorStartFailed, MB_OK);
        return;
    }
    // A program that cannot be started, or that ends before its handshake or
    // window, is said as well; nothing was made, so the document is as it was.
    TemplateCreatorProcess helper;
    if (StartTemplateCreator(1, helper, CurrentTemplateCreatorArguments()) == 0) return;
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(TemplateCreatorExchangeFolder(), "");
    if (WriteExchangeFile(doc, files.codeFile, kCouldNotOpenCode, kErrorWritingCode,
                          [&doc] { return WriteCodeTextFile(doc, -5); }) == 0 ||
        WriteExchangeFile(doc, files.dataFile, kCouldNotOpenData, kErrorWritingData,
                          [&doc] { return WriteCruiseTextFile(doc, 2); }) == 0) {
        CloseTemplateCreator(helper);
        return;
    }
    WriteDocumentPathFile(files.docDirFile, {QveDocumentPathLine(doc)});
    const std::int64_t reply = SendTemplateCreatorCommand(helper, BuildTemplateCreatorCommand("QVESAVEPROC", files));
    CloseTemplateCreator(helper);
    if (reply == 0) QuietMessageBox(kQveNotCreated, MB_OK);
    doc.SetModifiedFlag(true);
}

void ImportQveDocument(CQuorvelDoc& doc, int mode, const QveImportHost& host) {
    RequirePrecision(doc);
    CreateDirectoryPath(AppDataProgramFolder + "/Work");
    const bool showWait = RunMode != 1 && host.waitCursor;
    if (showWait) host.waitCursor(true);
    TemplateCreatorProcess helper;
    const int started = StartTemplateCreator(1, helper, CurrentTemplateCreatorArguments());
    if (showWait) host.waitCursor(false);
    if (started == 0) return;

    const std::string exchangeFolder = TemplateCreatorExchangeFolder();
    const HelperExchangeFiles files = MakeHelperExchangeFileNames(exchangeFolder, "");
    const std::string dataFolder = DocumentRoot + "/Qvr_PDRExportImport";
    CreateDirectoryPath(dataFolder);

    std::vector<std::string> lines{QveDocumentPathLine(doc)};
    std::string scratch;
    std::vector<std::string> chosen;
    if (mode == -1) {
        scratch = dataFolder + "/" + InstanceFilePrefix + kBatchScratchName;
        RemoveFolder(scratch);
        CreateDirectoryPath(scratch);
        scratch += "/";
        std::unique_ptr<IStrataList> list =
            CruiseDialogs().CStrataList ? CruiseDialogs().CStrataList() : nullptr;
        if (list != nullptr) list->mode = 1;
        if (list == nullptr || list->DoModal() != static_cast<int>(IDOK)) {
            CloseTemplateCreator(helper);
            RemoveFolder(scratch);
            return;
        }
        chosen = list->list;
        lines.push_back(scratch);
        lines.insert(lines.end(), chosen.begin(), chosen.end());
    }
    WriteDocumentPathFile(files.docDirFile, lines);

    const char* keyword = mode == 1 || mode == -1 ? "QVEIMPORTDATAPROC" : "QVEIMPORTQVEDOCPROC";
    const std::int64_t reply = SendTemplateCreatorCommand(helper, BuildTemplateCreatorCommand(keyword, files));
    CloseTemplateCreator(helper);

    if (reply == 0) {
        QuietMessageBox(kQveNotImported, MB_OK);
    } else {
        if (mode == 2) {
            const int loaded = host.readParameterCodeFile ? host.readParameterCodeFile(doc, files.codeFile) : 0;
            if (loaded != 1) QuietMessageBox(kQveParametersNotImported, MB_OK);
        }
        CheckImportedTemplate(doc, files.docDirFile);
        if (mode == -1) {
            std::vector<std::string> parts;
            for (std::size_t i = 1; i <= chosen.size(); ++i)
                parts.push_back(scratch + "Tmp" + std::to_string(i) + ".qvr");
            if (host.appendCruiseTextFiles) host.appendCruiseTextFiles(doc, parts);
        } else if (host.runCruiseImport) {
            host.runCruiseImport(doc, files.dataFile);
        }
    }
    if (!scratch.empty()) RemoveFolder(scratch);
    MakeHelperExchangeFileNames(exchangeFolder, "");
}

bool IsQveCommand(int id) {
    switch (id) {
    case ID_CREATE_QVE_DOCUMENT:
    case ID_IMPORT_QVE_AS_DOCUMENT:
    case ID_IMPORT_QVE_DATA:
    case ID_BATCH_QVE_IMPORT:
    case ID_TEMPLATE_REPLACEMENT: return true;
    default: return false;
    }
}

bool IsQveCommandEnabled(const CQuorvelDoc& doc, int id) {
    if (id == ID_IMPORT_QVE_AS_DOCUMENT) return doc.PlotCount == 0;
    if (id == ID_TEMPLATE_REPLACEMENT) return SettingsLocked == 0;
    return true;
}

bool RunQveCommand(CQuorvelDoc& doc, int id, const QveImportHost& host) {
    switch (id) {
    case ID_CREATE_QVE_DOCUMENT: CreateQveDocument(doc); return true;
    case ID_IMPORT_QVE_AS_DOCUMENT:
        QuietMessageBox(kQveAsDocumentWarning, MB_OK);
        ImportQveDocument(doc, 2, host);
        doc.SetModifiedFlag(true);
        return true;
    case ID_IMPORT_QVE_DATA:
    case ID_BATCH_QVE_IMPORT: {
        const int imported = RunImportGuarded(doc, [&] {
            ImportQveDocument(doc, id == ID_IMPORT_QVE_DATA ? 1 : -1, host);
            return 1;
        }, 0);
        if (imported == 1) doc.SetModifiedFlag(true);
        return true;
    }
    case ID_TEMPLATE_REPLACEMENT: ImportQveDocument(doc, -11, host); return true;
    default: return false;
    }
}

int StartBatchTemplateCreator(TemplateCreatorProcess& helper) {
    return StartTemplateCreator(1, helper, CurrentTemplateCreatorArguments());
}

std::int64_t SendQveSaveToDocument(const TemplateCreatorProcess& helper, const HelperExchangeFiles& files,
                                   const std::string& targetQve, int replace) {
    return SendTemplateCreatorCommand(
        helper, BuildTemplateCreatorCommand("QVESAVEPROC", files,
                                            {replace == 1 ? "REPLACEDOCUMENT" : "APPENDTODOCUMENT", targetQve}));
}

std::int64_t SendQveNamedFileLoad(const TemplateCreatorProcess& helper, const HelperExchangeFiles& files,
                                  const std::string& qvePath, const std::string& tractId,
                                  const std::string& tractAreaText) {
    const double area = StrtodC(tractAreaText.c_str(), nullptr);
    return SendTemplateCreatorCommand(
        helper, BuildTemplateCreatorCommand("QVEIMPORTQVEDOCPROC", files,
                                            {"NAMEDFILELOAD", qvePath, tractId.empty() ? "^" : tractId,
                                             area > 0 ? tractAreaText : "^"}));
}
