#pragma once
// Stand and stock tables by dbh class of one species group (or of the
// stratified tract), and the two helpers other tables share: which dbh class
// rows are printed and how many cruise variables are selected for printing.
#include "reports/ReportContext.h"

#include <cstdint>

// Class width the dbh class tables pass: larger than any class number, so
// exactly the classes with trees are printed.
constexpr std::uint16_t kEveryClassWithTrees = 65437;

// k the class number (index + 1 in the dbh class tables), trees the class's
// all-products number of trees, width the class width W. 1 when the row is
// printed: it holds trees, or its number falls on the class width (with odd
// midpoints and an even width: k mod W == 1).
int IsDbhClassPrinted(const ReportContext& ctx, int k, double trees, std::uint16_t width);

// Counts the cruise variables whose mask bit is clear: volume (bits 0, 1,
// 3-17) and value (bits 18-20) variables, and their sum.
void CountPrintedVolumeVariables(std::uint32_t mask, int& total, int& volumeCount, int& valueCount);
int CountUnitAreaVolumeTableLines(const ReportContext& ctx);
int CountTotalVolumeTableLines(const ReportContext& ctx);

void WriteDbhClassTreeLengthTables(ReportContext& ctx);
void WriteDbhClassTreeLengthTable(ReportContext& ctx, int part);
void WriteDbhClassUnitAreaVolumeTable(ReportContext& ctx);
void WriteDbhClassTotalVolumeTable(ReportContext& ctx);
void WriteDbhClassUnitAreaProductTable(ReportContext& ctx, std::uint16_t pulpwoodUnit, std::uint16_t sawlogUnit);
void WriteDbhClassTotalProductTable(ReportContext& ctx, std::uint16_t pulpwoodUnit, std::uint16_t sawlogUnit);
void WriteDbhClassUnitAreaValueTable(ReportContext& ctx);
void WriteDbhClassTotalValueTable(ReportContext& ctx);
// The log distribution option: writes nothing.
void WriteUnusedTablePair(ReportContext& ctx);
void WriteUnusedTable(ReportContext& ctx, int variant);

// All dbh class tables of a group in their order, each under its options;
// logDistribution is the "Print log distribution table" option of a stratum
// compilation (false in the stratified tract run).
void WriteDbhClassTables(ReportContext& ctx, bool logDistribution);
