#pragma once
// The reader of the ASCII cruise file (.qvr): tract and cruise parameters,
// custom fields, strata, stratum plot parameters, plots and trees, read
// record by record into the open document.
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "document/model/DocumentCapacities.h"

class CQuorvelDoc;

// What one read leaves beside the document.
struct AsciiCruiseReadInfo {
    std::uint32_t linesRead = 0;  // import record number at the end
    int fileMetric = 0;           // the file's header said "-Metric"
    int unitsDiffer = 0;          // the file's units differ from MeasurementSystem
    std::uint32_t plotsRead = 0;
    // The land areas the file gave its strata ("Unknown" for the empty
    // name), in the order read.
    std::vector<std::pair<std::string, double>> stratumAreas;
};

// What one read may put into the document: what the document can store.
// Tests lower them to reach them.
struct AsciiCruiseReadLimits {
    std::uint64_t plots = kPlotCapacity;         // plots of the document, those before the read included
    std::uint64_t treePages = kTreePageCapacity;  // tree pages of the document
};

// Reads doc.InputFile from its position to its end into the document. Error
// lines go to errorFile (none: errors are only counted in *errorCount, which
// may be null). mode: 0 or 1, read alike. Returns 0 when the end of the file
// was reached, 1 after a fatal error; a fatal error leaves the document as it
// was before the read (the error file and count keep its lines). info, when
// given, receives the figures of the read.
int ReadCruiseTextFile(CQuorvelDoc& doc, std::FILE* errorFile, std::int32_t* errorCount, int mode,
                       AsciiCruiseReadInfo* info = nullptr, const AsciiCruiseReadLimits* limits = nullptr);
