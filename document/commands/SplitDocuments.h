#pragma once
// Splitting a cruise into one document per plot key: the stratum id, the plot
// id, a custom plot column, the cruiser or the auditor. Each output is the
// whole document written with a save filter that keeps the plots of one
// value; the open document is not changed.
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

inline constexpr int kSaveByStratumCommand = 32851;
inline constexpr int kSaveByAuditorCommand = 40126;
inline constexpr int kSaveByCruiserCommand = 40128;

// The fixed batch folder below "Qvd_Docs" that mode 2 empties and refills;
// each instance gets its own copy through its scratch-file prefix.
inline constexpr const char* kSplitBatchFolderName = "5120B2124BDD432197021C0D4A4F4DAC";

// The batch mode of the next split, set by a batch caller before it calls
// SaveSplitDocuments and put back to 0 by it afterwards:
//   0 interactive (the split dialog), 2 the fixed batch folder emptied first,
//   3 a new UUID folder (returned), 4 the caller's sub-folder (kept);
//   -3 and -4 as 3 and 4 with the keep-area rule (a single value keeps the
//   tract area). During a batch split it holds 1.
extern std::int32_t SplitBatchMode;

// The tract area a batch split by stratum writes into the file of one
// stratum: the stratum's area from the stratum list (names compared
// ignoring case; 1.0 when the list lacks it), or the tract's own under the
// keep-area rule when at most one stratum has plots.
double BatchStratumFileArea(const CQuorvelDoc& doc, const std::string& stratum, bool keepArea, int strataWithPlots);

// The text without the characters a file name must not carry:
// \ / : * ? " < > | + @ ! # % ^ & = { } ~ ` [ ] $ ' , and blank.
std::string SanitizeFileName(const std::string& text);

// One sub-folder name for batch mode 4: not empty, no separator, not "." or "..".
bool IsSingleFolderName(const std::string& name);

// The split of the document into one file per plot key (stratum, plot id,
// custom plot column; cruiser or auditor with SplitByPerson 1 or 2), written
// through the document file with SaveFilter 1. Batch callers set
// SplitBatchMode and get the written paths (and values, when asked) back;
// mode 3 returns its new folder name in subFolder. index >= 0 adds
// "_<index + 1>" to each file name. Returns 1 when every file was written
// (also when there was nothing to write), 0 on cancel or failure. Every
// output is written beside its target and renamed over it, so a failed write
// leaves an existing file as it was.
int SaveSplitDocuments(CQuorvelDoc& doc, std::vector<std::string>* paths, int* areaFlag, std::string* folder,
                       std::string* subFolder, std::vector<std::string>* values, int index);
// The crew commands: SplitByPerson set by the caller, an interactive split,
// then SplitByPerson back to 0. Returns 1.
int SaveSplitByCrew(CQuorvelDoc& doc);
// Counts one plot's key: an empty value is the Unknown word; a value equal
// to an entry (exact case) adds 1 to its count, else it is appended.
void CountSplitValue(std::vector<std::string>& values, std::vector<std::uint32_t>& counts, std::string value);
// Empties the document's value lists; Reset then puts the Unknown word with
// count 0 first into the stratum and plot-id lists.
void ResetSplitLists(CQuorvelDoc& doc);
void ClearSplitLists(CQuorvelDoc& doc);
