#pragma once
// The program's main job on the bundled sample cruise: the sample is read
// onto its template in the open document, saved as small_cruise.qvd in the
// document folder (a run needs a named document) and compiled through the
// run driver, which shows the report. Without a window the report is printed
// instead, with where the document and a copy of the report went.
#include <string>

#include "run/RunDriver.h"

class CQuorvelDoc;

inline constexpr const char* kRunSampleSwitch = "--run-sample";
inline constexpr const char* kSampleCruiseName = "resources/samples/small_cruise.qvr";
inline constexpr const char* kSampleDocumentName = "small_cruise.qvd";

// The sample beside the program, or in the source tree the program was built
// in (a build folder lies below it); "" when not found.
std::string FindSampleCruise();

// Reads the cruise file onto the sample template into doc; "" when read,
// else the reason it was not.
std::string ImportSampleCruise(CQuorvelDoc& doc, const std::string& path);

struct SampleJobResult {
    int Status = 1;            // the process exit status: 0 when the run succeeded
    std::string Failure;       // why the job stopped before or in the run
    std::string DocumentPath;  // the saved small_cruise.qvd
    std::string ReportCopy;    // the report kept in the user's Text folder; "" when not written
    std::string ReportCopyFailure;  // why the report copy was not written; "" when it was
    RunOutcome Run;
};

// Imports, saves and runs the sample in doc through driver (the driver's
// document is set to doc).
SampleJobResult RunSampleJob(CQuorvelDoc& doc, CRunDriver& driver);

// Prints the shown run file to standard output, then one line naming the
// saved document and the report copy (or the failure on standard error).
void PrintSampleJob(const SampleJobResult& result);
