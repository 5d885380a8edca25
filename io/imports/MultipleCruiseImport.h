#pragma once
// The multiple cruise import: a cruise text file (.qvr) of one stand is
// appended to the open document; a file of several stands, each opened by
// the signature line, becomes one new cruise document per stand, made on
// the open document's settings and written to the paths of the file list
// that the conversion module wrote beside it.
#include <cstdint>
#include <cstdio>
#include <string>

class CQuorvelDoc;

inline constexpr const char* kStandSignature = "QUORVELSTANDARDASCIIPLOTPOINTDATAIMPORTFILESTANDARDCRUISE";
inline constexpr const char* kMsgNeedsNamedTemplate =
    "The multiple cruise import procedure requires a named empty template (qvd or qvt) physically stored to disk.";
inline constexpr const char* kMsgNoDocumentFolder =
    "The Quorvel document directory was not found. Create a new one or restore the old one.";
inline constexpr const char* kStandardImportModule = "QVStandardImport_x64.dll";
inline constexpr const char* kMsgNoStandardImportModule = "Could not load QVStandardImport_x64.dll.";
inline constexpr const char* kMsgEmptyImportConnection = "Empty import database connection string:";
inline constexpr const char* kMsgFilesAreInDirectory = "Your files are in the directory ";
// Where the standard-import module expects its cruise text and the stand
// documents are reported.
inline constexpr const char* kImportedDataFolder = "C:\\QuorvelFixedDatabases\\ImportedData";

// The standard-import module's entry for a variant: 2 and 3 the partner
// programs' entries, any other the standard one.
const char* StandardImportEntryName(int variant);

// The packed choices of the import data source (the LastImportOptions
// setting and the standard-import module's options word).
struct ImportSourceChoice {
    int source = 0;  // bits 0-7: 0 Excel, 1 CSV, 2-8 databases
    int legacy = 0, stand = 0, plot = 0, tree = 0, stratum = 0;  // bits 8-12
    static ImportSourceChoice Unpack(std::int32_t word);
    std::int32_t Pack() const;
};

// Whether a line opens a stand: its first 57 characters, upper-cased, are
// the signature.
bool IsStandSignatureLine(const std::string& line);

// The data file beside a module's file list: only a final ".fls" extension
// (any case) becomes ".qvr"; a list without it names its data file by
// adding ".qvr".
std::string DataFileOfList(const std::string& listPath);

// The instance's own temporary store, below DocumentRoot's "Qvd_Temp_Store",
// so that instances running at once never empty each other's files.
std::string InstanceTempStore();

// Appends the cruise text file at path to the open document (the user is
// warned first when the document has plots); the stratum list follows.
// 0 when read, 1 when it could not be opened, was refused or failed.
int ImportSingleCruiseFile(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
                           const std::string& path);

// Splits the data file at its signature lines into one document per stand,
// written to the paths of the file list in order; the open document is
// reloaded afterwards, and then endMessage (when not empty) is shown. 0 when
// every step ran (a stand the reader refused gets no document), 1 when the
// split stopped.
int SplitStandsToDocuments(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount,
                           const std::string& listPath, const std::string& dataPath,
                           const std::string& endMessage = std::string());

// The import behind the run driver's import modes and the batch's database
// imports. kind 1 any source, 2 Excel and 3 CSV worksheets; path: the file
// given by the caller (none: the user picks it); variant 0 the conversion
// module (the ImportDll setting, or in server mode the batch job's module
// text), 1 and more the standard-import module, whose source the user
// chooses in the import data source dialog (kinds 2 and 3 fix it). 0 when
// the import ran, 1 when it stopped, kCruiseImportCancelled when the user
// cancelled the source or the file (nothing said, nothing changed).
int ImportMultipleCruises(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount, int kind,
                          const std::string* path, int variant);
