#pragma once
// Appending ASCII cruise files (.qvr) to the open document, one after the
// other, with the stratum list brought up to date after each.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

class CQuorvelDoc;

// Message string numbers of the appends.
inline constexpr unsigned kMsgIdAppendWarning = 33122;
inline constexpr unsigned kMsgIdAsciiReadFailed = 33123;
// A file that cannot be opened is said so; the append warning would tell of
// plots being appended when nothing was.
inline constexpr unsigned kMsgIdCannotOpenAsciiFile = 33124;
inline constexpr unsigned kMsgIdInputErrors = 33067;
inline constexpr unsigned kMsgIdNoImportErrorFile = 33068;

// Adds every plot's stratum (from plot `firstPlot` to the last, names put
// through the document's stratum-case rule) to the stratum list; a new one
// gets the area 1.0, an existing one keeps its area.
void AddStrataOfPlots(CQuorvelDoc& doc, std::uint32_t firstPlot);

// The species codes of the trees of the plots from `firstPlot` on that the
// document's species list does not hold, each with the number of trees that
// carry it, in the order first met. For each code an error entry naming its
// first tree ("Error @ Plot %u, Page %u, Record %u") goes to the error file
// (when given, and while the import's error count is below its limit) and
// raises *errorCount. The text for the user: "" when every code is listed.
std::string ReportUnlistedSpecies(CQuorvelDoc& doc, std::uint32_t firstPlot, std::FILE* errorFile,
                                  std::int32_t* errorCount);

// Reads the open file `in` into the document between two restores of the
// document's settings copy, then closes it; the reader's result.
int ReadCruiseFileOnSettings(CQuorvelDoc& doc, std::FILE* in, std::FILE* errorFile, std::int32_t* errorCount);

// Reads the files of `paths` in order into the open document, its data
// errors going to the instance's "error.tab". A file that cannot be opened
// or read stops the loop and withdraws everything this call appended (a
// document with plots first asks whether to append at all). The error file
// is shown when the reading found data errors. `kind` is accepted from the
// callers and does not change the reading. 0 once the list was worked
// through or stopped, 1 when the error file could not be opened.
int AppendCruiseTextFiles(CQuorvelDoc& doc, const std::vector<std::string>& paths, int kind = 0);
