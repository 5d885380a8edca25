#pragma once
// Point shapefile sets (.shp, .shx, .dbf, .prj) of plot records: the export
// writes one point and one 45-column table row per record, in geographic
// WGS 84; the import reads such sets (or any point set in a projection the
// installed projection set-up knows) into plot records.
#include <functional>
#include <string>
#include <vector>

#include "document/model/StratumPlotSizes.h"

class CQuorvelDoc;

// The stored WGS 84 geographic text written as every exported .prj.
extern const char* const kWgs84GeographicPrj;
// The type letters of the 45 columns, in column order.
extern const char* const kPointShapeColumnTypes;
inline constexpr int kMaxShapePoints = 25000;

// Writes the set beside `path` (its folder and name without the final
// extension). 1 when all four files were written; 0 after a message, with
// any older set at that place left as it was.
int ExportPointShapeFile(const std::vector<StratumPlotSizes>& records, const std::string& path);

// A projected set's .prj text turned into an inverse transformation to
// decimal degrees. The installed set-up is SetUpMapProjectionInverse unless
// another is set; an empty one leaves only geographic sets readable.
using ShapeInverseProjection = std::function<bool(double x, double y, double* longitude, double* latitude)>;
using ShapeProjectionSetup = std::function<bool(const std::string& prjText, ShapeInverseProjection* inverse)>;
void SetShapeProjectionSetup(ShapeProjectionSetup setup);
// The set-up on the projection-file parser and the map projection
// dispatcher (through the program's one projection record): false when the
// text is not understood or its projection cannot be inverted.
bool SetUpMapProjectionInverse(const std::string& prjText, ShapeInverseProjection* inverse);

// Reads the set beside `path` into `scratch` (one record per point), then
// puts the records into `target`: replaced without asking when mode is
// below 0, else after the question "Replace existing way point list?" when
// interactive is not 0 (yes replaces, no appends); duplicates are removed
// and counted in *merged when given. Mode 7 reads only identifiers and
// elevation from the table. 1 when imported; 0 after its messages, with the
// target unchanged.
int ImportPointShapeFile(const std::string& path, int mode, int interactive, CQuorvelDoc& doc,
                         std::vector<StratumPlotSizes>& scratch, std::vector<StratumPlotSizes>& target,
                         int* merged = nullptr);
