#pragma once
// The developer's debug log: lines appended to "C:\QuorvelInfo\Debug.txt"
// (mapped below the program root). The log never creates its folder; without
// the folder the lines are dropped.
#include <string>

#include "platform/UserFile.h"

// The file the log appends to.
std::string DebugLogFilePath();

// Appends the text and a line feed through the one writer (a link is never
// followed; a line that cannot be written whole leaves the log as it was);
// opens and closes the file for every line. The log has no one to tell: the
// result says what became of the line, and nothing is shown.
UserFileResult WriteDebugLogLine(const std::string& text);
