#pragma once
// The ASCII cruise file (.qvr): the document written record by record as the
// line-oriented text that field programs and the program's own import read.
// Lines end in CR LF; numbers are written in the C locale; plot times in UTC.
#include <array>
#include <cstdint>
#include <string>

#include "document/model/DocumentCapacities.h"
#include "platform/UserFile.h"

class CQuorvelDoc;
class TextOutput;
class CruiseTextSideRows;

// Writes the document into doc.TextFile, which the caller opened (in binary
// mode: the writer writes the CR LF itself) and closes.
//   mode: 2 and 0 the record format, 99 the single-plot conversion (all kept
//         plots become one plot); 1 the readable listing (CruiseListing.h)
//         in place of the record header, then the same record body.
//   selector: 0 as stored, 1 the first measurement, 2 the second
//         measurement, -1 / -2 every tree as a first/second measurement
//         pair (building a remeasurement / audit cruise).
//   category filters: only when both arrays (20 entries each) are given.
//   keepZeroDbhSecond / keepZeroDbhFirst: 0 drops trees of the selected
//         measurement whose dbh is not above 0; clearStatus 1 writes the
//         selected trees with status 0; carryDbh 1 gives a second
//         measurement without dbh the dbh of the first measurement before it.
//   sideRows: when given, called back for the tract, strata, plots and
//         written trees (CruiseTextSideRows.h).
// Returns 0 when everything was written, 1 when there was no output file, a
// side row failed, a write failed or a plot or tree page could not be read from the scratch
// files. Leaves in the document the traces the format asks for (tract texts
// without "|", cleaned species codes, converted segment strings, set plot
// times, LargestPlotTreeRecordCount).
int WriteCruiseTextFile(CQuorvelDoc& doc, int mode, int selector = 0, int categoryAOn = 0,
                        const std::uint8_t* categoryASelected = nullptr, int categoryBOn = 0,
                        const std::uint8_t* categoryBSelected = nullptr, int keepZeroDbhSecond = 1,
                        int keepZeroDbhFirst = 1, int clearStatus = 0, int carryDbh = 0,
                        CruiseTextSideRows* sideRows = nullptr);

// Writes the document as the whole file at path by the one writer (mode and
// selector as above, no filters). Returns 0 when the file was written;
// otherwise 1, the old file as it was, and *result says why.
int ExportCruiseTextFile(CQuorvelDoc& doc, const std::string& path, int mode = 2, int selector = 0,
                         UserFileResult* result = nullptr);

// Number of tree records (0, 1 or 2) written for row `row` of the current
// tree page under the selector and filters of WriteCruiseTextFile.
int WriteTreeIfSelected(CQuorvelDoc& doc, TextOutput& out, int row, int mode, int selector,
                        int categoryAOn, const std::uint8_t* categoryASelected, int categoryBOn,
                        const std::uint8_t* categoryBSelected, int keepZeroDbhSecond,
                        int keepZeroDbhFirst, int clearStatus, int carryDbh);
// One tree record: the tree line, "&", the "+" grade lines and "%" custom lines.
void WriteTreeRecord(CQuorvelDoc& doc, TextOutput& out, int row);
// The two custom field definition records of level 0 tract, 1 plot, 2 tree
// or 3 stratum.
void WriteCustomFieldDefinitions(const CQuorvelDoc& doc, TextOutput& out, int level);

// The name a tree record's extension carries after tree category
// `category`'s number: the category's name without blanks (the first
// category's name when it has none), in five characters, blank-padded.
std::string TreeCategoryNameOnFile(const std::array<std::string, kTreeCategoryCapacity>& names, unsigned category);

// "index type value": one custom value as the cruise formats carry it.
std::string FormatCustomValueEntry(int type, int index, int decimals, double number,
                                   const std::string& text, int listIndex, int listFlag);
// The time broken down in UTC and formatted with the strftime pattern; empty
// when the time cannot be broken down, the text does not fit 127 characters
// or the pattern is null.
std::string FormatUtcTime(std::int64_t time, const char* pattern);
