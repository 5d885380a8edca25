#include "io/imports/MultipleCruiseImport.h"

#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/PluginRecords.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/DocumentFile.h"
#include "document/ImportRollback.h"
#include "document/MainFrameLink.h"
#include "document/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/BatchImport.h"
#include "io/imports/CruiseFileAppend.h"
#include "io/imports/TextLineFile.h"
#include "io/writers/PluginRecordFill.h"
#include "platform/ModuleLoader.h"
#include "platform/StringTable.h"

namespace fs = std::filesystem;

namespace {

using ConvertEntry = int (*)(QvString* path, QvString* output, PluginFileInfo* info, PluginCruiseParams* cruise,
                             PluginRunOptions* run, void* application);

// Frees the module however the import ends.
struct ModuleHandle {
    void* module = nullptr;
    ~ModuleHandle() { FreeModule(module); }
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return text;
}

void DeletePlainFiles(const std::string& folder) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file(ec)) fs::remove(entry.path(), ec);
}

// The conversion module a batch job names: a bare name only, looked up in
// the program's module folders; a name with a folder part is refused.
bool IsBareModuleName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find(':') == std::string::npos;
}

}  // namespace

bool IsStandSignatureLine(const std::string& line) {
    const std::size_t n = std::char_traits<char>::length(kStandSignature);
    return line.size() >= n && Upper(line.substr(0, n)) == kStandSignature;
}

std::string DataFileOfList(const std::string& listPath) {
    const std::string ext = fs::path(listPath).extension().string();
    if (Upper(ext) == ".FLS") return listPath.substr(0, listPath.size() - ext.size()) + ".qvr";
    return listPath + ".qvr";
}

std::string InstanceTempStore() { return DocumentRoot + "/Qvd_Temp_Store/" + InstanceFilePrefix + "store"; }

int ImportSingleCruiseFile(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
                           const std::string& path) {
    std::FILE* in = std::fopen(path.c_str(), "rb");
    if (in == nullptr) {
        QuietMessageBoxId(kMsgIdCannotOpenAsciiFile, MB_OK);
        return 1;
    }
    if (doc.PlotCount > 0 &&
        QuietMessageBoxId(kMsgIdAppendWarning, MB_OKCANCEL, IDOK) == static_cast<int>(IDCANCEL)) {
        std::fclose(in);
        return 1;
    }
    doc.SetModifiedFlag(true);
    ImportRollback rollback(doc);
    const std::uint32_t start = doc.PlotCount;
    if (ReadCruiseFileOnSettings(doc, in, errorFile, errorCount) != 0) {
        QuietMessageBoxId(kMsgIdAsciiReadFailed);
        rollback.Restore();
        return 1;
    }
    AddStrataOfPlots(doc, start > 0 ? start - 1 : 0);
    return 0;
}

int SplitStandsToDocuments(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
                           const std::string& listPath, const std::string& dataPath) {
    doc.InputFile = nullptr;
    if (doc.TemplatePath.empty()) {
        QuietMessageBox(kMsgNeedsNamedTemplate);
        return 1;
    }
    const std::string store = InstanceTempStore();
    CreateDirectoryPath(store);
    DeletePlainFiles(store);
    const std::string templateCopy = store + "/ImportTemplate.qvd";
    const std::string standFile = store + "/ImportQVRX.qvr";
    const std::string pathName = doc.GetPathName(), title = doc.GetTitle();
    if (doc.WriteDocumentToPath(templateCopy) != 1) {
        QuietMessageBox("Could not create template file.");
        return 1;
    }
    doc.SetPathName(pathName);
    CFileExt list, data;
    if (!list.Open(listPath, CFile::modeRead)) {
        QuietMessageBox("Could not import open file list.");
        return 1;
    }
    if (!data.Open(dataPath, CFile::modeRead)) {
        list.Close();
        QuietMessageBox("Could not import open qvr data.");
        return 1;
    }

    int failed = 0;
    std::FILE* stand = nullptr;
    std::size_t standLines = 0;
    const auto processStand = [&]() {
        std::fclose(stand);
        stand = nullptr;
        std::string target;
        if (CFileExt::ReadTextLine(list, target, 1) != 1 || target.empty()) {
            QuietMessageBox("Error reading import qvd file list.");
            return false;
        }
        CreateDirectoryPath(GetFolderPart(target));
        std::FILE* in = std::fopen(standFile.c_str(), "rb");
        if (in == nullptr) {
            QuietMessageBox("Could not open temporary qvr import file.");
            return false;
        }
        if (errorCount != nullptr) *errorCount = 0;
        doc.LoadDocumentChecked(templateCopy, 0);
        doc.RestoreDocumentSettings(0);
        doc.InputFile = in;
        const int read = ReadCruiseTextFile(doc, errorFile, errorCount, 1);
        doc.InputFile = nullptr;
        std::fclose(in);
        if (read == 0) {
            doc.StratumNames.clear();
            doc.StratumAreas.clear();
            AddStrataOfPlots(doc, 0);
            doc.WriteDocumentToPath(target);
        }
        doc.RestoreDocumentSettings(0);
        if (errorCount != nullptr) *errorCount = 0;
        return true;
    };

    if (doc.LoadDocumentChecked(templateCopy, 0) != 1) {
        QuietMessageBox("Could not reopen temporary template file.");
        failed = 1;
    } else if ((stand = std::fopen(standFile.c_str(), "wb")) == nullptr) {
        QuietMessageBox("Could not create temporary qvr file.");
        failed = 1;
    }
    bool signatureSeen = false;
    std::string line;
    while (failed == 0 && CFileExt::ReadTextLine(data, line, 1) == 1) {
        if (IsStandSignatureLine(line)) {
            if (signatureSeen) {
                if (!processStand()) {
                    failed = 1;
                    break;
                }
                standLines = 0;
                if ((stand = std::fopen(standFile.c_str(), "wb")) == nullptr) {
                    QuietMessageBox("Could not create temporary qvr file.");
                    failed = 1;
                    break;
                }
            }
            signatureSeen = true;
        }
        std::fputs(line.c_str(), stand);
        std::fputs("\r\n", stand);
        ++standLines;
    }
    if (failed == 0 && stand != nullptr && standLines > 0 && !processStand()) failed = 1;
    if (stand != nullptr) std::fclose(stand);
    list.Close();
    data.Close();
    if (errorCount != nullptr) *errorCount = 0;
    doc.InputFile = nullptr;
    // The open document comes back as it was: from its own file, or from the copy.
    if (!pathName.empty()) {
        doc.LoadDocumentChecked(pathName, 1);
    } else {
        doc.LoadDocumentChecked(templateCopy, 1);
    }
    doc.SetPathName(pathName);
    doc.SetTitle(title);
    DeletePlainFiles(store);
    return failed;
}

int ImportMultipleCruises(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount, int kind,
                          const std::string* path, int variant) {
    if (doc.TemplatePath.empty()) {
        QuietMessageBox(kMsgNeedsNamedTemplate);
        return 1;
    }
    struct stat st {};
    if (::stat((DocumentRoot + "/Qvd_Temp_Store").c_str(), &st) != 0) {
        QuietMessageBox(kMsgNoDocumentFolder);
        return 1;
    }
    if (RunMode == 0 && path != nullptr) return ImportSingleCruiseFile(doc, errorFile, errorCount, *path);
    if (RunMode != 0 && path == nullptr) return 1;
    // The worksheet and database sources of the standard-import module are
    // chosen in a dialog this program does not have yet.
    if (variant != 0) return 1;

    std::string moduleName = MainFrameSettings != nullptr ? MainFrameSettings->ImportDll : "QuorvelImport_x64.dll";
    if (RunMode != 0) {
        moduleName = doc.BatchJobText2;
        if (!IsBareModuleName(moduleName)) return 1;
    }
    ModuleHandle module;
    module.module = LoadModuleByName(moduleName);
    const auto convert =
        module.module != nullptr ? reinterpret_cast<ConvertEntry>(GetModuleEntry(module.module, "QVImportFileConvert"))
                                 : nullptr;

    std::string input;
    if (RunMode != 0) {
        input = path != nullptr ? *path : std::string();
    } else {
        FileDialogRequest request;
        request.title = LoadStringResource(kind == 2 ? 33158 : 33157);
        request.initialFileName = "QuorvelPDR.qvr";
        request.initialFolder = DocumentRoot + (InforceSubDirs != 0 ? "/Qvr_PDRExportImport" : "");
        request.filters = {{"PDR(*.qvr)", "*.qvr"}, {"Text(*.txt)", "*.txt"}, {"All Files(*.*)", "*.*"}};
        request.openDialog = true;
        request.fileMustExist = kind == 2;
        FileDialogProvider* provider = GetFileDialogProvider();
        if (provider == nullptr || !provider->ChooseFile(request, &input) || input.empty()) return 1;
    }
    if (convert == nullptr) return ImportSingleCruiseFile(doc, errorFile, errorCount, input);

    PluginRecordSet records;
    records.Fill(doc, 0);
    // The batch job record carries the document's batch context.
    std::array<QvString, 5> context{};
    const std::string* texts[5] = {&doc.BatchJobText1, &doc.BatchJobText2, &doc.BatchJobText3, &doc.BatchJobText4,
                                   &doc.BatchJobText5};
    for (std::size_t i = 0; i < context.size(); ++i) context[i].Text = records.Keep(*texts[i]);
    BatchJobRecord& job = records.BatchJob;
    job.ConnectionText = &context[0];
    job.ModuleText = &context[1];
    job.DatabaseNumber = doc.BatchJobNumber;
    job.TextA = &context[2];
    job.OptionKeyword = &context[3];
    job.OutputOption = &context[4];
    job.OptionCode = doc.BatchJobWord;
    job.BatchFlag = BatchRunActive() ? 1 : 0;
    // The module may point both texts at its own characters: they are
    // copied before anything else runs.
    QvString pathText{records.Keep(input)};
    QvString outputText{records.Keep(std::string())};
    const int r = convert(&pathText, &outputText, &records.FileInfo, &records.CruiseParams, &records.RunOptions,
                          nullptr);
    const std::string list = pathText.Text != nullptr ? pathText.Text : "";
    const std::string dataFile = outputText.Text != nullptr ? outputText.Text : "";
    if (r <= 0) return 1;
    if (r >= 2 && RunMode == 0) return SplitStandsToDocuments(doc, errorFile, errorCount, list, dataFile);
    return ImportSingleCruiseFile(doc, errorFile, errorCount, dataFile);
}
