#pragma once
// The external cruise import: a cruise in the exchange schema (a CSV file
// set, a SQLite database, an Access database or a workbook) appended to the
// open document. The source is checked whole before anything is written, so
// a refused cruise leaves the document as it was; the end offers Save As and
// reloads the document from its file.
#include <functional>
#include <string>

class CQuorvelDoc;

// What the import asks of the application; each may be empty.
struct CruiseImportHooks {
    // The view's check that a document with plots is saved under a name (1 go on).
    std::function<int(CQuorvelDoc&)> requireSavedDocument;
    // The view's check that a dbh precision is chosen (the LIDAR import).
    std::function<void(CQuorvelDoc&)> requireDbhPrecision;
    // Sends the main window File Save As and waits for it.
    std::function<void(CQuorvelDoc&)> sendSaveAs;
    std::function<void(bool)> waitCursor;
};
void SetCruiseImportHooks(CruiseImportHooks hooks);
CruiseImportHooks& GetCruiseImportHooks();
// Asked now and then while a source is read: true (the user cancelled) stops
// the read and the import. Empty: never.
void SetCruiseImportCancel(std::function<bool()> cancelled);

// The import's messages.
inline constexpr const char* kIllegalCruiseFileTypeMessage =
    "Illegal file type. The file type must be csv, db, mdb, accdb or xlsm";
inline constexpr const char* kImportFailedMessageFormat =
    "The import failed. Please report the error code %d to technical support.";
// A text of the source holds a character the cruise document cannot hold;
// the message goes on with the place and the character.
inline constexpr int kCruiseTextRefusedCode = 160;
inline constexpr const char* kCruiseTextRefusedMessage =
    "The import failed: the cruise document's text cannot hold a character of the source. ";
// A table of the source is not a plain table, holds more than the import can
// hold, or its read was cancelled; the message goes on with which.
inline constexpr int kCruiseSourceRefusedCode = 161;
inline constexpr const char* kCruiseSourceRefusedMessage = "The import failed: ";
inline constexpr const char* kUseLocalTemplateQuestion =
    "Use loaded local qvt/qvd instead of qvt embedded in the SQL Lite .db?";
inline constexpr const char* kLoadEmbeddedTemplateQuestion = "Load embedded template file?";
inline constexpr const char* kBrowseTemplateQuestion = "Could not load embedded template file. Browse for template file?";
inline constexpr const char* kTemplateNotLoadedMessage = "Could not load template file. Aborting import.";
// Said after the command has imported plots: what the exchange tables leave out.
inline constexpr const char* kExchangeLimitsNote =
    "The exchange tables do not carry the plots' start and end times, their logs-to-feet factors or the "
    "species and product of their new trees: the imported plots have none of their own. The cruise's "
    "pulpwood plot type and the strata's plot size settings come only with the set's template.";

// The folder of an unpacked package while the import runs (empty otherwise);
// the volume store openers read their stores from it while it is set.
const std::string& PackageStoreFolder();
void SetPackageStoreFolder(const std::string& folder);

// The source kind of a chosen file by its extension: 0 CSV, 1 SQLite, 2 an
// Access database through ODBC, 3 a workbook; -1 for any other extension.
int CruiseSourceKindOfPath(const std::string& path);

// Steps after the file choice, up to and including the failure message and
// the clean-up; not the Save As. 0 when the cruise was imported, else the
// error code the message reported.
int ImportExternalCruiseFromPath(CQuorvelDoc& doc, const std::string& path);

// The whole command: the start checks, the file dialog, the import, Save As
// and the reload. The argument is not used. Returns the code (0 success);
// a cancelled file dialog returns kImportFileNotChosen without a message or
// the Save As.
inline constexpr int kImportFileNotChosen = 3;
int ImportExternalCruiseFile(CQuorvelDoc& doc, int unused);

// Kind 0 the Terrain Navigator import, 1 the external cruise import; any
// other kind does nothing and comes back. Clears PackageStoreFolder after 0 and 1.
int DispatchCruiseImport(CQuorvelDoc& doc, int kind);

// Document commands of the imports.
inline constexpr int kImportTerrainNavigatorCommand = 40129;
inline constexpr int kImportPknCruiseCommand = 40133;
inline constexpr int kImportLidarTreesCommand = 40158;
bool IsCruiseImportCommand(int id);
// Runs the command's handler; false when the id is not one of the three.
bool RunCruiseImportCommand(CQuorvelDoc& doc, int id);
