#pragma once
// The batch export for outside consumers: every chosen cruise document,
// split stratum by stratum, written into the exchange schema as CSV files
// and, by choice, a SQLite database, an ODBC database or a workbook. The
// open document is borrowed for the loads and restored at the end.
#include <string>
#include <vector>

class CQuorvelDoc;

// The export options dialog's choices.
struct BatchExportOptions {
    int target = 1;              // 0..6: CSV, SQLite, CSV+SQLite, Access, CSV+Access, Excel, CSV+Excel
    bool volumeTable = true;     // compile each stratum and write its Volumes rows
    bool pknFormat = true;       // typed custom columns and reduced custom values
    bool extendedMeta = false;   // SQLite: DataModel, Domain, TreeColMap, product and grade lists
    bool standardReport = false; // SQLite: each stratum's report workbook as a Reports row
    int package = 1;             // SQLite: 0 none, 1 the settings as a package, 2 as a template
};

enum class ExportTargetKind { None, Sqlite, Access, Excel };
ExportTargetKind ExportTargetOf(int target);
// Whether the target leaves the CSV files in the export folder.
bool ExportKeepsCsv(int target);

// The output names of one document: folder/base_Table-n.csv and the database.
struct BatchExportNames {
    std::string meta, tract, plots, trees, strata, volumes, database;
};
BatchExportNames MakeBatchExportNames(const std::string& folder, const std::string& base, int fileNo,
                                      ExportTargetKind kind);
// The document file's name with every occurrence of its extension removed.
std::string BatchExportBaseName(const std::string& path);

// What the export asks of the application.
class BatchExportHost {
public:
    virtual ~BatchExportHost() = default;
    // The export options dialog; false on Cancel.
    virtual bool ChooseOptions(BatchExportOptions& options) = 0;
    // The folder browser; empty when cancelled.
    virtual std::string ChooseFolder(const std::string& title, const std::string& suggestion) = 0;
    // The File Save command on the open document; false when it was not saved.
    virtual bool SaveDocument(CQuorvelDoc& doc) = 0;
    // 1 when the file is a cruise document (no messages).
    virtual int CheckDocumentHeader(const std::string& path) = 0;
    virtual void WaitCursor(bool on) { (void)on; }
    // Opens the document's own file again, or, with an empty path, makes
    // a new untitled document.
    virtual void RestoreDocument(CQuorvelDoc& doc, const std::string& path) = 0;
};

// The report workbook that the report module writes beside a stratum
// subfile: the subfile's name with the workbook's extension.
std::string StandardReportWorkbook(const std::string& subfile);

// The command's messages.
inline constexpr const char* kMsgBatchExportSelect = "Please select files to export from the Select Strata menu dialog.";
inline constexpr const char* kMsgBatchExportLandArea =
    "Tract land area is kept for single stratum qvds and for multiple stratum qvds, tract land area is set to the "
    "area in the stratum acres list. CONTINUE?";
inline constexpr const char* kMsgBatchExportSaveFirst =
    "The open document has changes that are not saved. The export loads other documents into it. Save the "
    "changes first?";

// Runs the export of files (in order; FILENO is the 1-based position) with
// the open document. 1 when every entry was processed (skipped ones
// included), 0 when the user cancelled or the run stopped; *failure then
// holds the cause shown to the user (empty on cancel).
int BatchExportExternalData(CQuorvelDoc& doc, const std::vector<std::string>& files, BatchExportHost& host,
                            std::string* failure = nullptr);
