#pragma once
// "Save Output As ASCII": a copy of the run file the output view shows, in a
// text file the user chooses.
#include <string>

class CQuorvelDoc;

inline constexpr const char* kRunTablesOpenFailure = "Could not open Quorvel program table file.";

// Asks for the target in a save dialog (starting in the document's folder)
// and copies the file there byte for byte. An empty or unreadable source
// shows kRunTablesOpenFailure. Returns 1 when a copy was written.
int CopyRunTablesToTextFile(CQuorvelDoc* doc, const std::string& runFilePath);
