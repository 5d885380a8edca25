#pragma once
// The species composite stand and stock tables: for every product class and
// printed cruise variable, a table of species groups by dbh class, per unit
// land area and for the whole tract, in a space-delimited text file for
// spreadsheets. The rows come from the composite scratch file, one record
// per species group as its statistics left it.
#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/UserFile.h"

inline constexpr const char* kMsgCompositeFileNotCreated =
    "Quorvel could not create the species composite stand table output file.";

struct CompositeStandSettings {
    int MinDbh = 1;            // class numbers
    int MaxDbh = 200;
    int ClassWidthIndex = 0;   // 0 to 4: widths one to five
    int OddMidpoints = 0;      // even widths: midpoints moved to odd classes
    std::uint32_t PrintMask = 0;  // bit j set: label entry j is left out
    int ProductGroupCounts[4] = {1, 1, 1, 1};  // groups using product classes 1 to 4
    int DbhClassCount = 50;
    double LandArea = 0.0;
};

// The columns' first and last class indexes (class number - 1).
void CompositeClassRange(const CompositeStandSettings& s, int& first, int& last);

// The file: "<name>_SCST.txt" beside a titled document, else
// "Untitled_SCST.txt" (or "UntitledStratified_SCST.txt" for a tract pass
// that prints no stratum of its own) in txtOutputFolder.
std::string CompositeStandTablePath(const std::string& documentPath, bool stratifiedWithoutStrata,
                                    const std::string& txtOutputFolder);

// Writes the tables from scratch into path by the one writer (a new file
// that replaces the old one when complete; a link or a read-only file is
// refused), holding the program-wide "QVDT_Mutex_Sync" lock while it writes
// (going on without it after 60 s). What became of the file. A short scratch
// record ends the tables where it is met.
UserFileResult WriteCompositeStandTables(std::FILE* scratch, const CompositeStandSettings& settings,
                                         const std::string& path);
