#pragma once
// The names of the run files in the instance's Work folder: the report of a
// compilation, its error file and the batch import's error file. The view
// shows the first two; a file's full path is CQuorvelDoc::WorkFilePath(name).
namespace run_files {

inline constexpr const char* kReport = "tables.xxx";
inline constexpr const char* kErrors = "error.tab";
inline constexpr const char* kBatchErrors = "errorX.tab";

}  // namespace run_files
