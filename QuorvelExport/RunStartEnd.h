#pragma once
// The run's start at every document and its ends: a stand's end at every
// document and the run's end, where the workbook is finished and saved.
#include "QuorvelExport/ModuleState.h"

namespace qx {

void StartDocument(ModuleState& s, ExportInitBlock& init, ExportSamplingBlock& sampling,
                   const ExportReportLevelBlock& level);
void EndStand(ModuleState& s, ExportTerminateRecord& record);
// The run end; returns the export status: 0 when everything asked was
// written, the database module's own nonzero result, or 3 for a refused or
// broken run.
int EndRun(ModuleState& s, ExportTerminateRecord* record);
// A run that broke (a spreadsheet-layer error, anything thrown): nothing is
// saved, the temporary files go, the run is disabled with status 3 and the
// reason is shown.
void BreakRun(ModuleState& s, const std::string& reason);

// Statistics target unit to its name and value-unit indexes (general, sawtimber, pulpwood).
void StatisticsTarget(int unit, std::string& name, int& general, int& sawtimber, int& pulpwood);
// Worksheet selection (1..41) from the report flags.
void BuildSheetSelection(ModuleState& s);

}  // namespace qx
