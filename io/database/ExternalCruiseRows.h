#pragma once
// The rows of an imported exchange cruise applied to the open document: the
// column map of each table (standard, key and custom columns), and what the
// values of a Tract, Strata, Plots or Trees row do to the document's fields,
// with metric values brought to English units and the segment values
// limited before they are packed into the tree's segment string.
#include <cstdint>
#include <string>
#include <vector>

#include "io/database/ExchangeSchema.h"

class CQuorvelDoc;

// Kinds of a column map entry: a standard column's kind (0 up), a key column
// (negative: -1 FILENO, -2 PLOTNO, -3 TREENO, -4 STTOP, -5 PWTOP), or a
// custom column: field number n as n + kCustomColumnKindBase.
inline constexpr int kCustomColumnKindBase = 999;
// A Meta column whose name is not one of the five.
inline constexpr int kUnknownMetaColumn = -100;

// The column map of a table from its column names (matched ignoring case).
// False when a name is neither standard nor a custom name within the table's
// capacity (75 Tract, 50 Strata, Plots and Trees); in Meta unknown names are
// kept as kUnknownMetaColumn.
bool BuildImportColumnMap(ExchangeTable table, const std::vector<std::string>& names, std::vector<int>& kinds);
// The kind of a standard column of the table; kUnknownMetaColumn when the name is not one.
int StandardColumnKind(ExchangeTable table, const std::string& name);

// Standard kinds used by the import's checks.
namespace importkind {
inline constexpr int FileNo = -1, PlotNo = -2, TreeNo = -3;
inline constexpr int MetaFileNo = 0, MetaGuid = 1, MetaDocPath = 2, MetaTemplatePath = 3, MetaTemplateId = 4;
inline constexpr int TractMeasureSys = 0, TractCruiseType = 7, TractLandArea = 8, TractMeasureType = 11;
inline constexpr int PlotStSize = 6, PlotStType = 7, PlotPwSize = 8, PlotPwType = 9, PlotDbhPrecision = 19;
}  // namespace importkind

// The missing mark of a column: the byte at index, 0 when the array is empty
// or too short. ClearColumnFlags zeroes every mark and returns the count.
int GetColumnFlag(int index, const std::vector<std::uint8_t>& flags);
int ClearColumnFlags(std::vector<std::uint8_t>& flags);

// One row with its column map.
struct ImportRow {
    const std::vector<std::string>& values;
    const std::vector<std::uint8_t>& missing;
    const std::vector<int>& kinds;
};

// What the rows of one import share: the document, the metric flag of the
// cruise and the limits of the segment values that flag fixes.
struct ImportRowContext {
    CQuorvelDoc& doc;
    bool metric = false;
    double stumpHeightLimit = 24.5;  // GSHT
    unsigned lengthCap = 99;         // each GLNnn
    unsigned breakTopCap = 100;      // GBRKTOP
    // The stratum name a STRATUM column set last; an ACRES before the next
    // STRATUM applies to it.
    std::string stratumName;
    ImportRowContext(CQuorvelDoc& d, bool isMetric);
};

void ApplyTractRow(ImportRowContext& context, const ImportRow& row);
void ApplyStratumRow(ImportRowContext& context, const ImportRow& row);
void ApplyPlotRow(ImportRowContext& context, const ImportRow& row);
void ApplyTreeRow(ImportRowContext& context, const ImportRow& row, int rowIndex);

// The segment values of one tree as its row gave them.
struct ImportedSegments {
    int grade[20] = {}, defectType[20] = {}, sortCode[20] = {}, defect[20] = {};
    unsigned length[20] = {};
    int stopTop = 0, format = 0;
    float breakTop = 0.0f, stumpHeight = 0.0f;
    double lengthSum = 0.0;
};
// Packs the values into tree row rowIndex's segment string when their
// lengths add up to more than 0; otherwise the row keeps its string.
void BuildImportedSegmentString(ImportRowContext& context, const ImportedSegments& segments, int rowIndex);
