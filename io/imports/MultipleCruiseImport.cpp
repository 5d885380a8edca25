#include "io/imports/MultipleCruiseImport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>
#include <filesystem>
#include <system_error>

#include "core/FileDialogs.h"
#include "core/PathHelpers.h"
#include "core/PluginRecords.h"
#include "core/ProgramGlobals.h"
#include "core/QuietMessageBox.h"
#include "document/file/DocumentFile.h"
#include "document/commands/ImportRollback.h"
#include "document/model/MainFrameLink.h"
#include "document/commands/ImportDataSource.h"
#include "document/model/QuorvelDoc.h"
#include "io/imports/AsciiCruiseReader.h"
#include "io/imports/BatchImport.h"
#include "io/imports/CruiseFileAppend.h"
#include "io/imports/ImportHost.h"
#include "io/imports/TextLineFile.h"
#include "io/writers/PluginRecordFill.h"
#include "platform/Folders.h"
#include "platform/ModuleLoader.h"
#include "platform/SettingsStore.h"
#include "platform/StringTable.h"
#include "platform/UserFile.h"
#include "run/RunDriver.h"

namespace fs = std::filesystem;

namespace {

using ConvertEntry = int (*)(QvString* path, QvString* output, PluginFileInfo* info, PluginCruiseParams* cruise,
                             PluginRunOptions* run, void* application);
using DirectoryAndFilterEntry = int (*)(QvString* folder, QvString* filter, QvString* fileName, void* application);
using StandardImportEntry = int (*)(char* input, char* output, char* connection, std::int32_t options,
                                    PluginFileInfo* info, PluginCruiseParams* cruise, PluginRunOptions* run);

// The standard-import module's buffers.
constexpr std::size_t kPathBufferSize = 261;
constexpr std::size_t kConnectionBufferSize = 2048;
// LastImportPath keeps at most this many characters.
constexpr std::size_t kLastImportPathLimit = 260;

// Frees the module however the import ends.
struct ModuleHandle {
    void* module = nullptr;
    ~ModuleHandle() { FreeModule(module); }
};

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return text;
}

// True when the folder is a folder of the user's own, not a link to one
// somewhere else: the store's folder lies in a folder others may share.
bool IsOwnFolder(const std::string& folder) {
    struct stat st {};
    return ::lstat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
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

// The batch job record carries the document's batch context; the
// standard import puts the connection text it used in the first text.
struct BatchContextTexts {
    std::array<QvString, 5> texts{};
    void Fill(PluginRecordSet& records, const CQuorvelDoc& doc, const std::string& connection) {
        const std::string* sources[5] = {&connection, &doc.BatchJobText2, &doc.BatchJobText3, &doc.BatchJobText4,
                                         &doc.BatchJobText5};
        for (std::size_t i = 0; i < texts.size(); ++i) texts[i].Text = records.Keep(*sources[i]);
        BatchJobRecord& job = records.BatchJob;
        job.ConnectionText = &texts[0];
        job.ModuleText = &texts[1];
        job.DatabaseNumber = doc.BatchJobNumber;
        job.TextA = &texts[2];
        job.OptionKeyword = &texts[3];
        job.OutputOption = &texts[4];
        job.OptionCode = doc.BatchJobWord;
        job.BatchFlag = BatchRunActive() ? 1 : 0;
    }
};

// A file-dialog filter as the module returns it: pairs of NUL-ended texts
// closed by an empty one, read no further than a bound.
std::vector<std::pair<std::string, std::string>> ModuleFilter(const char* filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (filter == nullptr) return pairs;
    constexpr std::size_t kMaxFilterText = 4096;
    std::size_t i = 0;
    while (i < kMaxFilterText && filter[i] != '\0') {
        const std::string description(filter + i, ::strnlen(filter + i, kMaxFilterText - i));
        i += description.size() + 1;
        if (i >= kMaxFilterText || filter[i] == '\0') break;
        const std::string pattern(filter + i, ::strnlen(filter + i, kMaxFilterText - i));
        i += pattern.size() + 1;
        pairs.emplace_back(description, pattern);
    }
    return pairs;
}

std::int32_t LastImportOptionsSetting() { return MainFrameSettings != nullptr ? MainFrameSettings->LastImportOptions : 1; }
std::string LastImportPathSetting() { return MainFrameSettings != nullptr ? MainFrameSettings->LastImportPath : ""; }

// The source choices are kept where the main window reads them and written
// to the profile of the run mode.
void StoreImportChoices(const std::string& path, std::int32_t options) {
    if (MainFrameSettings != nullptr) {
        MainFrameSettings->LastImportPath = path;
        MainFrameSettings->LastImportOptions = options;
    }
    CSettingsStore store = CSettingsStore::ForRunMode(RunMode);
    store.WriteString("Options", "LastImportPath", path);
    store.WriteInt("Options", "LastImportOptions", options);
}

}  // namespace

const char* StandardImportEntryName(int variant) {
    switch (variant) {
    case 2: return "QVStandardImportBrackwell";
    case 3: return "QVStandardImport_Tallyvane";
    default: return "QVStandardImport";
    }
}

ImportSourceChoice ImportSourceChoice::Unpack(std::int32_t word) {
    ImportSourceChoice c;
    c.source = word & 0xFF;
    c.legacy = (word >> 8) & 1;
    c.stand = (word >> 9) & 1;
    c.plot = (word >> 10) & 1;
    c.tree = (word >> 11) & 1;
    c.stratum = (word >> 12) & 1;
    return c;
}

std::int32_t ImportSourceChoice::Pack() const {
    return (source & 0xFF) | (legacy != 0) << 8 | (stand != 0) << 9 | (plot != 0) << 10 | (tree != 0) << 11 |
           (stratum != 0) << 12;
}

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
    const std::string unlisted = ReportUnlistedSpecies(doc, start, errorFile, errorCount);
    if (!unlisted.empty()) QuietMessageBox(unlisted);
    return 0;
}

int SplitStandsToDocuments(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
                           const std::string& listPath, const std::string& dataPath, const std::string& endMessage) {
    doc.InputFile = nullptr;
    if (doc.TemplatePath.empty()) {
        QuietMessageBox(kMsgNeedsNamedTemplate);
        return 1;
    }
    const std::string store = InstanceTempStore();
    CreateDirectoryPath(store);
    if (!IsOwnFolder(store)) {
        QuietMessageBox("The temporary store " + store +
                        " is a link or a folder of another user; nothing was written there.");
        return 1;
    }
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
        const bool written = std::fclose(stand) == 0;
        stand = nullptr;
        if (!written) {
            QuietMessageBox("Could not create temporary qvr file.");
            return false;
        }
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
        AsciiCruiseReadInfo info;
        const int read = ReadCruiseTextFile(doc, errorFile, errorCount, 1, &info);
        doc.InputFile = nullptr;
        std::fclose(in);
        if (read == 0) {
            doc.StratumNames.clear();
            doc.StratumAreas.clear();
            AddStrataOfPlots(doc, 0);
            // The stand's strata keep the land areas its file gave them.
            std::unordered_map<std::string, std::size_t> strata;
            for (std::size_t i = 0; i < doc.StratumNames.size(); ++i) strata.emplace(doc.StratumNames[i], i);
            for (const auto& [name, area] : info.stratumAreas)
                if (const auto at = strata.find(name); at != strata.end()) doc.StratumAreas[at->second] = area;
            doc.WriteDocumentToPath(target);
        }
        doc.RestoreDocumentSettings(0);
        if (errorCount != nullptr) *errorCount = 0;
        return true;
    };

    if (doc.LoadDocumentChecked(templateCopy, 0) != 1) {
        QuietMessageBox("Could not reopen temporary template file.");
        failed = 1;
    } else if ((stand = OpenWorkingFile(UserFileWriter::ImportScratch, standFile)) == nullptr) {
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
                if ((stand = OpenWorkingFile(UserFileWriter::ImportScratch, standFile)) == nullptr) {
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
    if (!endMessage.empty()) QuietMessageBox(endMessage);
    return failed;
}

namespace {

// The standard import's source: chosen in the import data source dialog,
// then a worksheet file or the document's import database. Fills the
// connection text, whether it is used as given and the options word. 1 when
// chosen, kCruiseImportCancelled when the user cancelled, 0 when no dialog
// can be shown.
int ChooseStandardImportSource(CQuorvelDoc& doc, int kind, std::string& connection, int& useAsGiven,
                                std::int32_t& options) {
    ImportSourceChoice choice = ImportSourceChoice::Unpack(LastImportOptionsSetting());
    if (choice.source >= kImportSourceCount) choice.source = 0;
    int locked = 0;
    if (kind == 2 || kind == 3) {
        choice.source = kind == 2 ? 0 : 1;
        locked = 1;
    }
    connection = LastImportPathSetting();
    if (choice.source > 1) connection = doc.GetImportConnectString();
    useAsGiven = 0;

    const auto& factory = ImportDataSourceFactory();
    std::unique_ptr<IImportDataSource> dialog = factory ? factory() : nullptr;
    if (dialog == nullptr) return 0;
    dialog->sourceIndex = choice.source;
    dialog->sourceLocked = locked;
    dialog->legacyFormat = choice.legacy;
    dialog->customStand = choice.stand;
    dialog->customPlot = choice.plot;
    dialog->customTree = choice.tree;
    dialog->customStratum = choice.stratum;
    dialog->connectionText = connection;
    dialog->useAsGiven = useAsGiven;
    dialog->document = &doc;
    if (dialog->DoModal() != static_cast<int>(IDOK)) return kCruiseImportCancelled;
    choice.source = dialog->sourceIndex >= 0 && dialog->sourceIndex < kImportSourceCount ? dialog->sourceIndex : 0;
    choice.legacy = dialog->legacyFormat;
    choice.stand = dialog->customStand;
    choice.plot = dialog->customPlot;
    choice.tree = dialog->customTree;
    choice.stratum = dialog->customStratum;
    connection = dialog->connectionText;
    useAsGiven = dialog->useAsGiven;

    std::string lastPath = LastImportPathSetting();
    if (choice.source <= 1) {
        if (useAsGiven != 0) {
            connection = connection.substr(0, kLastImportPathLimit);
            lastPath = connection;
        } else {
            const bool excel = choice.source == 0;
            const std::string chosen =
                excel ? PromptForFileName(connection, "Pathname of standard import EXCEL data",
                                          "EXCEL(*.xls;*.xlsx;*.xlsm)\0*.xls;*.xlsx;*.xlsm\0\0", 1, nullptr, 1)
                      : PromptForFileName(connection, "Pathname of standard import CSV data",
                                          "CSV(*.csv)\0*.csv\0\0", 1, nullptr, 1);
            if (chosen.empty()) return kCruiseImportCancelled;
            connection = chosen;
            useAsGiven = 1;
        }
    } else if (useAsGiven == 0) {
        if (doc.EditImportDatabaseConnection() != 1) return kCruiseImportCancelled;
        connection = doc.GetImportConnectString();
    }
    options = choice.Pack();
    StoreImportChoices(lastPath, options);
    return 1;
}

// Copies text into a module buffer, cut to fit with its closing NUL.
template <std::size_t N>
void ToModuleBuffer(std::array<char, N>& buffer, const std::string& text) {
    buffer.fill('\0');
    text.copy(buffer.data(), N - 1);
}

}  // namespace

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

    FileDialogRequest request;
    request.initialFileName = "QuorvelPDR.qvr";
    request.initialFolder = DocumentRoot + (InforceSubDirs != 0 ? "/Qvr_PDRExportImport" : "");
    request.filters = {{"PDR(*.qvr)", "*.qvr"}, {"Text(*.txt)", "*.txt"}, {"All Files(*.*)", "*.*"}};

    ModuleHandle module;
    ConvertEntry convert = nullptr;
    StandardImportEntry standard = nullptr;
    std::string connection;
    int useAsGiven = 0;
    std::int32_t options = 0;
    if (variant == 0) {
        std::string moduleName =
            MainFrameSettings != nullptr ? MainFrameSettings->ImportDll : "QuorvelImport_x64.dll";
        if (RunMode != 0) {
            moduleName = doc.BatchJobText2;
            if (!IsBareModuleName(moduleName)) return 1;
        }
        // A missing conversion module is no error: the file is read as it is.
        module.module = LoadModuleByName(moduleName);
        if (module.module != nullptr) {
            convert = reinterpret_cast<ConvertEntry>(GetModuleEntry(module.module, "QVImportFileConvert"));
            const auto directory = reinterpret_cast<DirectoryAndFilterEntry>(
                GetModuleEntry(module.module, "QVImportFileGetDirectoryAndFilter"));
            if (RunMode == 0 && convert != nullptr && directory != nullptr) {
                QvString folder{""}, filter{""}, name{""};
                if (directory(&folder, &filter, &name, ApplicationObject) == 1) {
                    request.initialFolder = folder.Text != nullptr ? folder.Text : "";
                    request.filters = ModuleFilter(filter.Text);
                    request.initialFileName = name.Text != nullptr ? name.Text : "";
                }
            }
        }
    } else {
        const int chosen = ChooseStandardImportSource(doc, kind, connection, useAsGiven, options);
        if (chosen != 1) return chosen == kCruiseImportCancelled ? kCruiseImportCancelled : 1;
        module.module = LoadModuleByName(kStandardImportModule);
        if (module.module != nullptr)
            standard =
                reinterpret_cast<StandardImportEntry>(GetModuleEntry(module.module, StandardImportEntryName(variant)));
        if (standard == nullptr) {
            QuietMessageBox(kMsgNoStandardImportModule);
            return 1;
        }
    }
    request.title = LoadStringResource(kind == 2 ? 33158 : 33157);
    request.openDialog = true;
    request.fileMustExist = kind == 2;

    const std::string importedData = MapWindowsPath(kImportedDataFolder);
    std::string input;
    if (RunMode != 0) {
        input = *path;
    } else if (variant == 0) {
        FileDialogProvider* provider = GetFileDialogProvider();
        if (provider == nullptr) return 1;
        if (!provider->ChooseFile(request, &input) || input.empty()) return kCruiseImportCancelled;
    } else {
        input = importedData + "/ImportPDR.qvr";
    }
    if (convert == nullptr && standard == nullptr) return ImportSingleCruiseFile(doc, errorFile, errorCount, input);

    PluginRecordSet records;
    records.Fill(doc, 0);
    BatchContextTexts context;
    int r = 0;
    std::string list, dataFile;
    if (standard != nullptr) {
        if (useAsGiven == 0) connection = doc.GetImportConnectString();
        if (connection.empty()) {
            QuietMessageBox(kMsgEmptyImportConnection);
            return 1;
        }
        context.Fill(records, doc, connection);
        std::array<char, kPathBufferSize> inputBuffer{}, outputBuffer{};
        std::array<char, kConnectionBufferSize> connectionBuffer{};
        ToModuleBuffer(inputBuffer, input);
        ToModuleBuffer(connectionBuffer, connection);
        CreateDirectoryPath(importedData);
        r = standard(inputBuffer.data(), outputBuffer.data(), connectionBuffer.data(), options, &records.FileInfo,
                     &records.CruiseParams, &records.RunOptions);
        // The module's answer is read no further than its buffer.
        outputBuffer.back() = '\0';
        list = outputBuffer.data();
        dataFile = list.empty() ? std::string() : DataFileOfList(list);
    } else {
        context.Fill(records, doc, doc.BatchJobText1);
        // The module may point both texts at its own characters: they are
        // copied before anything else runs.
        QvString pathText{records.Keep(input)};
        QvString outputText{records.Keep(std::string())};
        r = convert(&pathText, &outputText, &records.FileInfo, &records.CruiseParams, &records.RunOptions,
                    ApplicationObject);
        list = pathText.Text != nullptr ? pathText.Text : "";
        dataFile = outputText.Text != nullptr ? outputText.Text : "";
    }
    if (RunMode == 0) ActiveImportHost().EndWaitCursor();
    if (r <= 0) return 1;
    if (standard != nullptr)
        return SplitStandsToDocuments(doc, errorFile, errorCount, list.empty() ? input : list, dataFile,
                                      kMsgFilesAreInDirectory + importedData);
    if (r >= 2 && RunMode == 0) return SplitStandsToDocuments(doc, errorFile, errorCount, list, dataFile);
    return ImportSingleCruiseFile(doc, errorFile, errorCount, dataFile);
}
