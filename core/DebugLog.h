#pragma once
// The developer's debug log: lines appended to "C:\QuorvelInfo\Debug.txt"
// (mapped below the program root). The log never creates its folder; without
// the folder the lines are dropped.
#include <string>

// The file the log appends to.
std::string DebugLogFilePath();

// Appends the text and a line feed; opens and closes the file for every line.
// Failures are silent.
void WriteDebugLogLine(const std::string& text);
