#pragma once
// The report module's options of a run with every list and statistics
// sheet: the default reports, the pivot data, the row grade sheets, every
// line of the grade tables and, when asked, the two tree lists (a line a
// tree). Written where the module reads them, the machine's settings.
#include "QuorvelExport/ReportOptions.h"
#include "platform/SettingsStore.h"

inline void WriteEveryListAndStatisticsSheet(bool treeLists)
{
    qx::ReportOptions options;
    options.ReportTreeSum = options.ReportBiomass = treeLists ? 1 : 0;
    options.ReportPivotTableData = 1;
    options.ReportStandRowGrade = options.ReportTractRowGrade = 1;
    options.GradeTableCubicLine = options.GradeTableTonsCordsLines = options.GradeTableValueLine = 1;
    options.StandListerByGroup = 1;
    CSettingsStore store(SettingsScope::Machine);
    qx::WriteReportOptionInts(options, store);
}
