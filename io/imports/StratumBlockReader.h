#pragma once
// Reads the value lines of an "@@ StratumPS" block of the ASCII cruise file
// into a stratum parameter record.
#include <cstdint>
#include <cstdio>

class StratumPlotSizes;

// The file is positioned after the header line. Reads the value lines of the
// record's version (72, 83, 123 or 124), raising *lineCounter for each line,
// and converts the sizes, dbh limits and elevation to English units
// (programSystem and fileMetric: 1 metric). Returns 1 when the block was read
// whole, 0 when the file ended first or a line was longer than 126 characters
// (the record then holds the lines read, unconverted). Identifiers follow the
// two case rules.
int ReadStratumParameterBlock(StratumPlotSizes& record, std::FILE* file, std::uint32_t* lineCounter,
                              int programSystem, int fileMetric, int stratumCaseRule, int plotCaseRule);
