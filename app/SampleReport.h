#pragma once
// The program's headless job: compiles the bundled sample cruise and prints
// its report to standard output, keeping a copy in the user's Text folder.
// Runs after start-up has settled the folders and the instance's prefix.
#include <string>

inline constexpr const char* kSampleReportSwitch = "--sample-report";
inline constexpr const char* kSampleCruiseName = "resources/samples/small_cruise.qvr";

// The sample beside the program, or in the source tree the program was built
// in (a build folder lies below it); "" when not found.
std::string FindSampleCruise();

// Returns the process exit status (0 success).
int RunSampleReport();
