#pragma once
// Small helpers shared by the text readers, dialogs and data-entry forms:
// clean-up of a comma-separated line, look-ups in lists of texts, the texts
// that fill a combo box or a grid's header row, heights typed in logs, and
// the classification a new way point starts with.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Cleans the zero-terminated line in buffer (bufferSize bytes) in place:
// tabs become four blanks; every byte outside printable ASCII 32..126 is
// removed; commas inside double quotes become '^'; double quotes are removed.
// Returns the new length, or -1 when the cleaned line is not shorter than
// bufferSize - 1 (the buffer is then left empty).
int CleanCsvLine(char* buffer, int bufferSize);

// 0 when text equals one of the first count entries of list, else 1.
// caseFlag 1 compares with case, any other value without case.
int IsNotInStringList(int count, const char* const* list, const char* text, int caseFlag);

// Index of the first entry equal to text. Here caseFlag 1 compares WITHOUT
// case, any other value with case. A negative count searches -count entries
// and gives -1 when nothing matches; a count of 0 or more gives 0 (the first
// entry) when nothing matches.
int FindStringInList(int count, const char* const* list, const char* text, int caseFlag);

// The items a combo box gets from a list, in list order (the dialog resets
// the control, adds these and selects none). A null entry gives an empty item.
std::vector<std::string> ComboBoxItemsFromList(const char* const* list, int count);

// The texts written into a grid's column-header row (row 0), the first to
// column 1: the first count texts, cut to the grid's number of columns.
std::vector<std::string> GridColumnHeaderTexts(const std::string* texts, int count, int maxCols);

// A tree height typed into a height grid, in whole feet. While the logs
// switch is on (and the log length above 0), a value below maxLogs counts as
// logs: the digit after the point counts quarter logs (.1 .2 .3; any larger
// digit a half log), and a non-zero height is at least half a log. Other
// values are feet already and are only rounded.
double ConvertLogsToFeet(double value, std::uint16_t maxLogs, double logLengthFeet, std::int16_t logsSwitch);

// The source, kind and visit-state indexes a new way point of each of the
// two way-point lists starts with (index 0 for list flag 0, 1 for list flag 1).
struct WayPointClassDefaults {
    std::int32_t sourceIndex0 = 0;
    std::int32_t kindIndex0 = 0;
    std::int32_t visitStateIndex0 = 0;
    std::int32_t sourceIndex1 = 0;
    std::int32_t kindIndex1 = 0;
    std::int32_t visitStateIndex1 = 0;
};
extern WayPointClassDefaults WayPointDefaults;
