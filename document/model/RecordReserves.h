#pragma once
// The export and plug-in records that the document embeds (layouts in
// core/ExportInterface.h and core/PluginRecords.h). The document only clears their reserve areas at
// construction; the computation fills its own copies for the report workbook
// module, and the plug-in clients fill these.
#include "core/ExportInterface.h"
#include "core/PluginRecords.h"

// Zero bytes 224-343 and 880-1007 and the 64-bit word at 448.
void ClearExportInitBlock(ExportInitBlock& block);
// Zero bytes 48-167 and 288-415.
void ClearExportReportLevelBlock(ExportReportLevelBlock& block);
// The plug-in records' initialisers; each returns its record.
// Zero bytes 224-351 and 992-1103; the pointer at 408 becomes none.
PluginFileInfo& InitPluginFileInfo(PluginFileInfo& record);
// Zero the 120-byte text area, bytes 280-399.
PluginCruiseParams& InitPluginCruiseParams(PluginCruiseParams& record);
// Zero bytes 32-151.
PluginRunOptions& InitPluginRunOptions(PluginRunOptions& record);
