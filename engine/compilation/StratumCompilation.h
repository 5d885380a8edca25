#pragma once
// Compiling one stratum of a cruise document: a check pass over every plot
// and tree (validation and the sums of the local regressions), the fits,
// then one compute pass per species group that has trees, each ending with
// the group's sampling statistics. The report tables are written by the
// report sink the caller installs; the export module is not bound here.
#include <cstdio>
#include <string>
#include <vector>

class CCruiseCalc;
class CompilationPlots;
class CQuorvelDoc;
class ReportSink;

// Copies the document's run settings into calc, compiles, and writes the
// continued error count back through errorCount. errorFile may be null.
// tractRun is 1 when the stratified tract run owns calc. reports, when
// given, writes the report tables (calc.ReportFile is the report file).
// stratumId, when given and not blank, limits the run to the plots of that
// stratum, whose land area (from the document's stratum list) then stands
// for the tract's. A run file that fails (calc.RunFilesFailed) ends the
// compilation after the pass that met it. plots, when given, are the run's
// plots read once for all its strata; otherwise the compilation reads them.
void CompileStratum(CQuorvelDoc& doc, CCruiseCalc& calc, std::FILE* errorFile, int* errorCount,
                    unsigned char tractRun, ReportSink* reports = nullptr, const std::string* stratumId = nullptr,
                    CompilationPlots* plots = nullptr);

// The built-in profile functions of the document's listed species that are
// fitted inside bark only (numbers from 0, ascending, each once).
std::vector<int> InsideBarkFitNumbers(const CQuorvelDoc& doc);

// A tree row that holds nothing to compute (only a form class, or only the
// plot's default count).
bool IsBlankTreeRow(const CQuorvelDoc& doc, int row, int pointKind);

// A tree row of an audit cruise's previous measurement (the cruiser's
// record, measurement-time code 2): the audit holds each tree twice, and its
// run compiles the audit's own current records, so no tree counts twice.
bool IsAuditPreviousRecord(const CQuorvelDoc& doc, int row);

// Index of a species code in the document's list (blanks around the code
// ignored); -1 when the code is empty or not listed.
int FindSpeciesIndex(const CQuorvelDoc& doc, const std::string& code);
