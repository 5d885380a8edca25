#pragma once
// Hands the results of a compilation to the report tables: the statistics
// and tallies of the species group just computed, and the run settings the
// computation object holds.
#include "reports/ReportContext.h"

class CCruiseCalc;

// Copies the group's statistics (after its statistics pass) and its dbh
// class, reproduction, sub-merchantable and cull tallies.
void FillReportStatistics(const CCruiseCalc& calc, ReportStatistics& out);

// Copies the run settings the computation object holds: report file, land
// and tract area, cruise method, confidence, allowable error, tract-run
// flag, the group name and the plot counts of the reproduction and
// sub-merchantable tables. Options that the object does not hold stay as
// they are in ctx.
void FillReportContext(const CCruiseCalc& calc, ReportContext& ctx);
