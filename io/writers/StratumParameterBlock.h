#pragma once
// The "@@ StratumPS" block of the ASCII cruise file: one stratum parameter
// record, a header line and one value per line. The number of lines depends
// only on the record's version (73 for version 0, 84, 124 and 125 for
// versions 1 to 3), so a reader can take the block by its version alone.
#include <cstdio>

class StratumPlotSizes;
class TextOutput;

// Writes the block of one record to an open file (CR LF line ends, values
// converted to metric when the program runs metric). 1 when every line was
// written, 0 when a write failed.
int WriteTextBlock(const StratumPlotSizes& record, std::FILE* file);
// The same into the writers' line output.
void WriteTextBlock(const StratumPlotSizes& record, TextOutput& out);
