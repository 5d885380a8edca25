#pragma once
// The FVS input database build: every stratum of the chosen cruise documents
// becomes one FVS stand of a SQLite database made from the blank template.
// Each document is loaded into the open document object and each of its
// strata compiled in place on its own land area with the build mode set, so
// the compilation's plot and tree passes write the rows; the build adds the
// rows of plots without trees and the stand row, and ends with a summary.
// The rows are written in one transaction: a stand whose settings name no
// FVS variant, or a tree whose species has no FVS code, stops the build
// with a message saying which, and the target keeps what it held.
#include <functional>
#include <string>
#include <vector>

class CQuorvelDoc;

// The program's FVS database folder (QuorvelPC/Databases) and its default
// input database, FVS_Submit with the given extension.
std::string FvsDatabasesFolder();
std::string FvsSubmitPath(const std::string& extension);

struct FvsBuildRequest {
    std::vector<std::string> files;  // the chosen cruise documents
    int mode = 1;                    // 1 a new database, 2 append to the target
    int plotTable = 0;               // 1 writes FVS_PlotInit rows too
    std::string target;              // empty: FvsSubmitPath(".db")
    std::string messageFile;         // empty: FVS_SubmitMsgs.txt beside the default target
    // The application's check that a file is a cruise document; without one
    // the load decides.
    std::function<bool(const std::string&)> isCruiseDocument;
    // Gives the document back at the end: the starting file again, or (empty
    // path) a new default document. Without one the document reloads itself.
    std::function<void(CQuorvelDoc&, const std::string&)> restoreDocument;
    bool openMessageFile = true;     // shows the summary with the desktop's handler
};

struct FvsBuildOutcome {
    bool reachedEnd = false;              // the build wrote its summary
    std::vector<std::string> imported;    // summary lines of the stands
    std::vector<std::string> notImported; // summary lines of the refused files and stands
    int stands = 0;                       // stand rows written
    int refusedRows = 0;                  // statements the database refused
    std::string stopped;                  // why the build stopped and wrote nothing; empty when it ran through
};

// Labels of the refused files and stands in the summary.
inline constexpr const char* kFvsNotQvdLabel = "File is not a qvd doc    : ";
inline constexpr const char* kFvsBadQvdLabel = "The qvd document is bad  : ";
inline constexpr const char* kFvsEmptyQvdLabel = "The qvd document is empty: ";
inline constexpr const char* kFvsDoublePointLabel = "Double point cruise      : ";
inline constexpr const char* kFvsNoUsablePlotsLabel = "No useable plots foumd    : ";
inline constexpr const char* kFvsNotCompiledLabel = "Stand could not be compiled: ";

// The build; mode 0 does nothing. Everything it reports goes through
// message boxes and the summary file. The open document's unsaved changes
// are offered for saving first; a cancel there stops the build.
FvsBuildOutcome ExportStrataToFvsDatabase(CQuorvelDoc& doc, const FvsBuildRequest& request);
