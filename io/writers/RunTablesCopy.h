#pragma once
// "Save Output As ASCII": a copy of the run file the output view shows, in a
// text file the user chooses, with Windows line ends.
#include <cstdio>
#include <string>

#include "platform/UserFile.h"

class CQuorvelDoc;

inline constexpr const char* kRunTablesOpenFailure = "Could not open Quorvel program table file.";
inline constexpr const char* kRunTablesTargetFailure = "Could not open ASCII out file";

// Asks for the target in a save dialog (starting in DocumentRoot's
// "Txt_Output") and copies the file there, every LF written as CR LF (a CR
// already in the report stays). The target is replaced only after a clean
// write. An empty or unreadable source shows kRunTablesOpenFailure, a target
// that cannot be made kRunTablesTargetFailure, a failed write "Error writing
// to ASCII file". Returns 1 when a copy was written.
int CopyRunTablesToTextFile(CQuorvelDoc* doc, const std::string& runFilePath);

// The copy itself, without dialogs, from the open source, by the one writer.
UserFileResult CopyReportWithCrLf(std::FILE* source, const std::string& target);
